// Undo files restore what they hold byte for byte, through Wine's real registry
// editor. The entries live in the real registry of the test prefix (the editor
// sees no sandbox), under a key of this process's own.

#include "backup/RegFile.h"
#include "backup/RegistryBackup.h"
#include "registry/EntrySnapshot.h"
#include "support/RegistrySandbox.h"
#include "support/TempFolder.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zarnex {
namespace {

using Bytes = std::vector<unsigned char>;
using test::Utf16Bytes;

// Every test works under a key named after this process's id. Deleting that tree when the fixture
// is built and again when it is destroyed removes leftovers from earlier runs and keeps this run's
// entries out of later ones.
class RegFileTest : public ::testing::Test {
protected:
    const std::string base = "Software\\ZarnexUndoTest\\" + std::to_string(::GetCurrentProcessId());
    test::TempFolder folder;

    RegFileTest() { ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str()); }
    ~RegFileTest() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str()); }

    // Creates the key if it is missing and stores the raw bytes under the given type. Empty data
    // is passed as a null pointer with size 0, so a zero-length value is stored. A failed ASSERT
    // here returns only from Set, not from the test.
    static void Set(const std::string& path, const std::wstring& name, DWORD type, const Bytes& data)
    {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, Widen(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(::RegSetValueExW(key, name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                                   static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
};

TEST_F(RegFileTest, EveryValueTypeComesBackByteForByte)
{
    const std::string key = base + "\\\xD0\x9A\xD0\xBB\xD1\x8E\xD1\x87 \xE6\x97\xA5\xE6\x9C\xAC"; // Ключ 日本
    const std::string emptyKey = base + "\\.abc";
    Bytes big(5000);
    // Each byte is the index times 7, cut to one byte. For example, i = 37 gives 259, which is
    // stored as 3, so all 256 byte values occur.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i * 7);
    Bytes multi = Utf16Bytes(L"a");
    for (const unsigned char b : Utf16Bytes(L"b\"c\\d"))
        multi.push_back(b);
    // The list is made of "a" and then a string with a quote and a backslash, each with its own
    // terminator. The two added zero bytes end the REG_MULTI_SZ list.
    multi.insert(multi.end(), {0, 0});

    struct Case {
        std::wstring name;
        DWORD type;
        Bytes data;
    };
    // The cases cover the unnamed default value and every type, each with and without data. They
    // also cover quotes and backslashes in names and data, non-Latin text, CR LF inside a string,
    // a string without its terminator, and values long enough to wrap across lines.
    const std::vector<Case> cases = {
        {L"", REG_SZ, Utf16Bytes(L"default")},
        {L"quotes \"and\" back\\slashes", REG_SZ, Utf16Bytes(L"C:\\Program Files\\\"x\".txt")},
        {L"\x0395\x03BB\x03BB\x03B7\x03BD\x03B9\x03BA\x03AC", REG_SZ, Utf16Bytes(L"\x540D\x524D \x0444\x0430\x0439\x043B")},
        {L"empty", REG_SZ, Utf16Bytes(L"")},
        {L"unterminated", REG_SZ, Utf16Bytes(L"abc", false)},
        {L"two lines", REG_SZ, Utf16Bytes(L"a\r\nb")},
        {L"expand", REG_EXPAND_SZ, Utf16Bytes(L"%SystemRoot%\\x.dll")},
        {L"multi", REG_MULTI_SZ, multi},
        {L"binary", REG_BINARY, {0x00, 0x01, 0xFE, 0xFF}},
        {L"binary empty", REG_BINARY, {}},
        {L"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {L"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {L"none", REG_NONE, {9, 8, 7}},
        {L"none empty", REG_NONE, {}},
        {L"big", REG_BINARY, big},
        {L"big string", REG_SZ, Utf16Bytes(std::wstring(2500, L'x'))},
    };
    for (const auto& c : cases)
        Set(key, c.name, c.type, c.data);
    // This key holds only an empty default string and an empty REG_NONE value, and it is captured
    // whole as a key rather than value by value.
    Set(emptyKey, L"", REG_SZ, Utf16Bytes(L""));
    Set(emptyKey, L"progid", REG_NONE, {});

    std::vector<EntrySnapshot> before;
    // One snapshot per value, taken before anything is written. Dereferencing assumes that Set has
    // just created each of them.
    for (const auto& c : cases)
        before.push_back(*SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", key, Narrow(c.name)));
    before.push_back(*SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", emptyKey));

    const std::string undo = folder.Path() + "\\Removed(12-12-2026)'23-59-0.reg";
    // An empty result means the file was written. The name, with its parentheses and apostrophe,
    // must be accepted.
    ASSERT_EQ(WriteRegFile(undo, RegFileText(before)), "");
    EXPECT_TRUE(IsRegistryExport(undo));
    EXPECT_NE(WriteRegFile(undo, RegFileText(before)), "") << "an existing file is never overwritten";

    ::RegDeleteTreeA(HKEY_CURRENT_USER, base.c_str());
    // Only the fact that the editor ran is checked here. The comparison below shows what it
    // restored.
    const auto exitCode = RunRegistryEditor("/s " + Quoted(undo), nullptr);
    ASSERT_TRUE(exitCode.has_value());

    for (const EntrySnapshot& entry : before) {
        SCOPED_TRACE(Narrow(entry.Values.empty() ? entry.Key : entry.Values[0].Name));
        // Snapshot keys carry their root name, so the prefix is dropped to get the sub-key path.
        // For example, "HKEY_CURRENT_USER\Software\ZarnexUndoTest\42\.abc" becomes
        // "Software\ZarnexUndoTest\42\.abc".
        const std::string path = Narrow(entry.Key).substr(std::string("HKEY_CURRENT_USER\\").size());
        // Entries captured whole are compared as a whole key. All others are compared by their
        // single value's name.
        const auto after = entry.WholeKey
                               ? SnapshotKey(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", path)
                               : SnapshotValue(HKEY_CURRENT_USER, "HKEY_CURRENT_USER", path,
                                               Narrow(entry.Values[0].Name));
        ASSERT_TRUE(after.has_value());
        EXPECT_EQ(*after, entry);
    }
}

TEST_F(RegFileTest, TheTextIsTheEditorsFormat)
{
    // Each entry gives its key, whether the key goes whole, its values and its sub-keys. Three
    // entries on the same key stay three separate sections.
    const std::vector<EntrySnapshot> entries = {
        {L"HKEY_CLASSES_ROOT\\.abc", true, {}, {}},
        {L"HKEY_LOCAL_MACHINE\\Software\\A",
         false,
         {{L"name \"q\"", REG_SZ, Utf16Bytes(L"C:\\x.txt")}},
         {}},
        {L"HKEY_LOCAL_MACHINE\\Software\\A", false, {{L"", REG_DWORD, {1, 0, 0, 0}}}, {}},
        {L"HKEY_LOCAL_MACHINE\\Software\\A", false, {{L"e", REG_EXPAND_SZ, {0x41, 0, 0, 0}}}, {}},
    };
    // Each section is followed by an empty line, and a whole key with no values is only its
    // bracketed line. Quotes and backslashes are escaped and the unnamed value is written as @.
    // The DWORD bytes 1,0,0,0 are read little-endian, giving dword:00000001, and REG_EXPAND_SZ is
    // written as its bytes in hex(2).
    EXPECT_EQ(RegFileText(entries), L"Windows Registry Editor Version 5.00\r\n\r\n"
                                    L"[HKEY_CLASSES_ROOT\\.abc]\r\n\r\n"
                                    L"[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                    L"\"name \\\"q\\\"\"=\"C:\\\\x.txt\"\r\n\r\n"
                                    L"[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                    L"@=dword:00000001\r\n\r\n"
                                    L"[HKEY_LOCAL_MACHINE\\Software\\A]\r\n"
                                    L"\"e\"=hex(2):41,00,00,00\r\n\r\n");
}

TEST_F(RegFileTest, TheParserReadsBackWhatTheWriterWrote)
{
    Bytes big(300);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i);
    const std::vector<EntrySnapshot> entries = {
        {L"HKEY_CURRENT_USER\\Software\\A b\\\x0416[x]",
         true,
         {{L"", REG_SZ, Utf16Bytes(L"default")},
          {L"q\"uo\\te", REG_SZ, Utf16Bytes(L"\"C:\\x.exe\" /s")},
          {L"unterminated", REG_SZ, Utf16Bytes(L"abc", false)},
          {L"two lines", REG_SZ, Utf16Bytes(L"a\r\nb")},
          {L"dword", REG_DWORD, {1, 2, 3, 4}},
          {L"short dword", REG_DWORD, {1, 2}},
          {L"big", REG_BINARY, big},
          {L"none", REG_NONE, {}},
          {L"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}}},
         {{L"HKEY_CURRENT_USER\\Software\\A b\\\x0416[x]\\Sub", true, {{L"v", REG_EXPAND_SZ, Utf16Bytes(L"%x%")}}, {}}}},
        {L"HKEY_LOCAL_MACHINE\\Software\\B", false, {{L"m", REG_MULTI_SZ, Utf16Bytes(std::wstring(L"a\0b\0", 4))}}, {}},
    };
    // Text written and parsed again must give the same sections that RegFileSections builds. There
    // are three: the whole key, its Sub key, and B. They include a two-byte DWORD and a string
    // without a terminator.
    const auto sections = ParseRegFileText(RegFileText(entries));
    ASSERT_TRUE(sections.has_value());
    EXPECT_EQ(*sections, RegFileSections(entries));
    EXPECT_EQ(sections->size(), 3u);

    // A name the text form cannot carry does not read back as itself: the proof of an
    // undo file catches it before anything is removed.
    const std::vector<EntrySnapshot> broken = {
        {L"HKEY_CURRENT_USER\\Software\\C", false, {{L"line\nbreak", REG_SZ, Utf16Bytes(L"x")}}, {}}};
    const auto reread = ParseRegFileText(RegFileText(broken));
    // A line break in a name makes the text either fail to parse or parse to different sections.
    // Either way it is not equal.
    EXPECT_TRUE(!reread || *reread != RegFileSections(broken));
    // A file with the older REGEDIT4 header is rejected.
    EXPECT_FALSE(ParseRegFileText(L"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n").has_value());
}

// A file cut short anywhere, or with anything but the editor's lines in it, is not
// whole; what the editor and the undo files write is.
TEST(WholeRegFileTest, OnlyAFileFromItsHeaderToItsLastEmptyLineIsWhole)
{
    test::TempFolder folder;
    const std::wstring header = L"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::wstring key = L"[HKEY_CURRENT_USER\\Software\\App]\r\n";
    struct Case {
        const char* name;
        std::wstring text;
        bool whole;
    };
    // The first case continues a hex value with a trailing backslash and an indented next line. A
    // file is whole only once the empty line after its last section is present.
    const Case cases[] = {
        {"whole", header + key + L"\"a\"=\"text\"\r\n\"b\"=hex:01,02,\\\r\n  03,04\r\n\r\n", true},
        {"no values", header + key + L"\r\n", true},
        {"cut in a string", header + key + L"\"a\"=\"te", false},
        {"cut in a hex value's continued lines", header + key + L"\"b\"=hex:01,02,\\\r\n  03,\\\r\n", false},
        {"cut after a comma", header + key + L"\"b\"=hex:01,02,", false},
        {"cut between two lines", header + key + L"\"a\"=\"text\"\r\n", false},
        {"cut in a key's name", header + L"[HKEY_CURRENT_USER\\Soft", false},
        {"garbage after the header", header + L"PK\x03\x04 garbage\r\n\r\n", false},
        {"no header", key + L"\"a\"=\"text\"\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path() + "\\" + c.name + ".reg";
        // Each case is written to its own file named after the case, so a failure's trace names
        // the case.
        ASSERT_EQ(WriteRegFile(path, c.text), "");
        EXPECT_EQ(IsWholeRegFile(path), c.whole);
    }
    // A file that does not exist is not whole.
    EXPECT_FALSE(IsWholeRegFile(folder.Path() + "\\nothing here.reg"));
}

// The undo file is written and read back a piece at a time: the same text as
// RegFileText, a value far larger than a piece included, and a file that differs from
// the entries anywhere (a byte, a cut, an entry more) does not hold them.
TEST(StreamedRegFileTest, WritesWhatRegFileTextSaysAndHoldsOnlyExactlyTheEntries)
{
    test::TempFolder folder;
    StoredValue large{L"large", REG_BINARY, {}};
    // Three MiB of binary data, far more than one piece of the streamed write or read.
    for (size_t i = 0; i < 3 * 1024 * 1024; ++i)
        large.Bytes.push_back(static_cast<unsigned char>(i * 7));
    // The name mimics the file's own syntax. The REG_SZ data holds an embedded UTF-16 NUL and has
    // no terminator.
    const StoredValue odd{L"odd \"name\" \\ =hex:", REG_SZ, Bytes{'a', 0, 0, 0, 'b', 0}};
    // An unnamed string of 600 Ki characters that ends in a backslash and a quote, both of which
    // need escaping.
    const StoredValue text{L"", REG_SZ, Utf16Bytes(std::wstring(600 * 1024, L'x') + L"\\end\"")};
    const std::vector<EntrySnapshot> entries = {
        {L"HKEY_CURRENT_USER\\Software\\Big", false, {large}, {}},
        {L"HKEY_CURRENT_USER\\Software\\Tree", true, {odd, text},
         {{L"HKEY_CURRENT_USER\\Software\\Tree\\Sub", true, {}, {}}}},
    };
    // The streamed writer and RegFileHolds take pointers into `entries`, which must outlive `all`.
    std::vector<const EntrySnapshot*> all;
    for (const EntrySnapshot& entry : entries)
        all.push_back(&entry);

    const std::string path = folder.Path() + "\\streamed.reg";
    ASSERT_EQ(WriteRegFile(path, all), "");
    // The streamed output must match RegFileText character for character.
    EXPECT_EQ(ReadRegFile(path), RegFileText(entries));
    EXPECT_TRUE(RegFileHolds(path, all));
    EXPECT_NE(WriteRegFile(path, all), "") << "an existing file is never overwritten";

    std::vector<EntrySnapshot> other = entries;
    // Flips the lowest bit of the byte at 2 MiB in the copy's large value. That byte lies inside
    // its 3 MiB of data.
    other[0].Values[0].Bytes[2 * 1024 * 1024] ^= 1;
    EXPECT_FALSE(RegFileHolds(path, {&other[0], &other[1]})) << "one byte differs";
    EXPECT_FALSE(RegFileHolds(path, {&entries[0]})) << "an entry more in the file";
    const EntrySnapshot extra{L"HKEY_CURRENT_USER\\Software\\Extra", true, {}, {}};
    EXPECT_FALSE(RegFileHolds(path, {&entries[0], &entries[1], &extra})) << "an entry less";

    // Cut anywhere: within the large value's lines, between two lines, before the last
    // empty line.
    const std::wstring whole = *ReadRegFile(path);
    // A third of the way in falls inside the large value's hex lines. The first "\r\n[" follows
    // the header's empty line, so adding 2 cuts just before the first "[" and leaves only the
    // header. Removing the last two characters drops the final empty line.
    for (const size_t cut : {whole.size() / 3, whole.find(L"\r\n[") + 2, whole.size() - 2}) {
        SCOPED_TRACE(cut);
        const std::string piece = folder.Path() + "\\cut" + std::to_string(cut) + ".reg";
        ASSERT_EQ(WriteRegFile(piece, whole.substr(0, cut)), "");
        EXPECT_FALSE(RegFileHolds(piece, all));
    }
    // A file that does not exist holds no entries.
    EXPECT_FALSE(RegFileHolds(folder.Path() + "\\nothing here.reg", all));
}

} // namespace
} // namespace zarnex

// RegistryRoutines against Wine's real registry, in a sandbox that stands in for
// the predefined roots.

#include "registry/RegistryRoutines.h"
#include "support/RegistrySandbox.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using Bytes = std::vector<unsigned char>;

// Each test gets a fresh sandbox and RegistryRoutines. The sandbox is declared first, so it is
// built before the routines and destroyed after them.
class RegistryRoutinesTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    RegistryRoutines registry;
};

RegistryValue Text(const std::string& s) { return RegistryValue(s); }
RegistryValue Int(std::int32_t n) { return RegistryValue(n); }
RegistryValue Nothing() { return RegistryValue(); }

// Narrow bytes plus one NUL unless terminated is false: "abc" gives 4 bytes, or 3 when
// unterminated.
Bytes StringBytes(const std::string& s, bool terminated = true)
{
    Bytes b(s.begin(), s.end());
    if (terminated)
        b.push_back(0);
    return b;
}

// Each string gets its own NUL, then one more ends the list: {"a", "b"} gives a, 0, b, 0, 0.
Bytes MultiString(std::initializer_list<std::string> strings)
{
    Bytes b;
    for (const auto& s : strings) {
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
    }
    b.push_back(0);
    return b;
}

// Raw type and bytes to plant, with the result expected from each of the two readers.
struct ValueCase {
    const char* name;
    DWORD type;
    Bytes data;
    RegistryValue byGetRegValue;
    RegistryValue byEnumRegistryValues;
};

// One value of each kind, read both ways: GetRegValue keeps texts raw and gives
// binary data as an integer; EnumRegistryValues expands, joins and shows hex.
TEST_F(RegistryRoutinesTest, ReadsEachValueTypeBothWays)
{
    ::SetEnvironmentVariableA("ZARNEX_TEST_ROOT", "C:\\windows");
    // 4999 characters plus the terminator make 5000 bytes, so a long text must also read back
    // whole.
    const std::string big(4999, 'x');
    // Binary data read as an integer is little-endian: {1, 2} is 0x0201 = 513. The expand case
    // relies on ZARNEX_TEST_ROOT being set above. Data that is missing, of type REG_NONE or
    // REG_QWORD, or a multi-string whose first entry is empty gives Nothing from GetRegValue,
    // while EnumRegistryValues still gives text for some of these.
    const std::vector<ValueCase> cases = {
        {"sz", REG_SZ, StringBytes("English.lng"), Text("English.lng"), Text("English.lng")},
        {"empty", REG_SZ, StringBytes(""), Text(""), Text("")},
        {"nodata", REG_SZ, {}, Nothing(), Text("")},
        {"unterminated", REG_SZ, StringBytes("abc", false), Text("abc"), Text("abc")},
        {"expand", REG_EXPAND_SZ, StringBytes("%ZARNEX_TEST_ROOT%\\x"), Text("%ZARNEX_TEST_ROOT%\\x"),
         Text("C:\\windows\\x")},
        {"multi", REG_MULTI_SZ, MultiString({"a", "b"}), Text(std::string("a\0b", 3)), Text("a,b")},
        {"multiEmptyFirst", REG_MULTI_SZ, MultiString({"", "b"}), Nothing(), Text(",b")},
        {"dword", REG_DWORD, {7, 0, 0, 0}, Int(7), Int(7)},
        {"negative", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, Int(-1), Int(-1)},
        {"binary2", REG_BINARY, {1, 2}, Int(513), Text("01 02")},
        {"binaryHex", REG_BINARY, {0x01, 0x0A, 0xFF}, Int(0xFF0A01), Text("01 0A FF")},
        {"binaryEmpty", REG_BINARY, {}, Int(0), Text("")},
        {"none", REG_NONE, {1, 2, 3}, Nothing(), Nothing()},
        {"qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, Nothing(), Nothing()},
        {"big", REG_SZ, StringBytes(big), Text(big), Text(big)},
    };
    // Values are planted byte for byte, so the readers also see data SetRegValue would never
    // write, such as an unterminated text or no data at all.
    for (const auto& c : cases)
        RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, "Software\\Values", c.name, c.type, c.data);

    // Wine lists values sorted by name, Windows in the order they were written.
    std::map<std::string, RegistryValue> listed;
    // emplace keeps only the first entry for a name, so a duplicate would lower the size checked
    // next, just as a missing entry would.
    for (auto& entry : registry.EnumRegistryValues(HKEY_LOCAL_MACHINE, "Software\\Values"))
        listed.emplace(entry.Name, std::move(entry.Data));
    ASSERT_EQ(listed.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Values", c.name), c.byGetRegValue);
        // The count is checked before operator[], which would otherwise insert a default value and
        // hide the absence.
        ASSERT_EQ(listed.count(c.name), 1u);
        EXPECT_EQ(listed[c.name], c.byEnumRegistryValues);
    }
}

// Only Nothing and "" count as empty text; a space and the integer 0 do not.
TEST_F(RegistryRoutinesTest, OnlyNothingAndTheEmptyTextCompareEqualToEmpty)
{
    EXPECT_TRUE(IsEmptyText(Nothing()));
    EXPECT_TRUE(IsEmptyText(Text("")));
    EXPECT_FALSE(IsEmptyText(Text(" ")));
    EXPECT_FALSE(IsEmptyText(Int(0)));
}

TEST_F(RegistryRoutinesTest, SetRegValueWritesTextWithOneTerminatorAndNumbersAsFourBytes)
{
    RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, "Software\\Zarnex");
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language", Text("English.lng"), REG_SZ);
    // The trailing backslash still reaches the same key, and reading Flag the same way below
    // confirms it.
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex\\", "Flag", Text("true"), REG_SZ);
    // -2 as a DWORD is stored little-endian as FE FF FF FF.
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Count", Int(-2), REG_DWORD);
    // The text already ends in a NUL after each entry, and the stored data gains just the final
    // one, giving a, 0, b, 0, 0.
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Multi", Text(std::string("a\0b\0", 4)),
                         REG_MULTI_SZ);
    // Text that is not a number is not written as a DWORD, and REG_QWORD is not written at all;
    // both values stay absent.
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "NotANumber", Text("12x"), REG_DWORD);
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Other", Text("x"), REG_QWORD);

    const auto language = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language");
    EXPECT_EQ(language.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(language.data, StringBytes("English.lng"));
    EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language"), Text("English.lng"));
    EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex\\", "Flag"), Text("true"));
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Count").data,
              (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Multi").data, MultiString({"a", "b"}));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "NotANumber"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Other"));
}

TEST_F(RegistryRoutinesTest, MissingKeysAndValuesReadAsNothing)
{
    RegistrySandbox::CreateKey(HKEY_LOCAL_MACHINE, "Software\\Present");
    // A missing key and a missing value in an existing key both read as Nothing, and listing a
    // missing key gives empty results.
    EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Absent", "x"), Nothing());
    EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Present", "x"), Nothing());
    EXPECT_TRUE(registry.EnumRegistryKeys(HKEY_LOCAL_MACHINE, "Software\\Absent").empty());
    EXPECT_TRUE(registry.EnumRegistryValues(HKEY_LOCAL_MACHINE, "Software\\Absent").empty());
}

TEST_F(RegistryRoutinesTest, GetRegValueRemembersTheCurrentKeyAndReadsTheDefaultValue)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, ".txt", "", "txtfile");
    // An empty value name reads the key's default value.
    EXPECT_EQ(registry.GetRegValue(HKEY_CLASSES_ROOT, ".txt", ""), Text("txtfile"));
    // After a read the routines keep the root handle, the path as KeyRoot and an empty SubKey.
    EXPECT_EQ(registry.hKey(), HKEY_CLASSES_ROOT);
    EXPECT_EQ(registry.KeyRoot(), ".txt");
    EXPECT_EQ(registry.SubKey(), "");
}

TEST_F(RegistryRoutinesTest, SetRegValueNeverCreatesAKey)
{
    // Writing into a key that does not exist fails silently and does not create the key.
    registry.SetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language", Text("English.lng"), REG_SZ);
    EXPECT_FALSE(registry.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Zarnex"));

    // CreateKey reports success as the text "0", and a trailing backslash does not change which
    // key KeyExists finds.
    EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Zarnex"), "0");
    EXPECT_TRUE(registry.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Zarnex"));
    EXPECT_TRUE(registry.KeyExists(HKEY_LOCAL_MACHINE, "Software\\Zarnex\\"));
}

TEST_F(RegistryRoutinesTest, CreateKeyOnAnExistingKeyKeepsItsValues)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language", "Russian.lng");
    // Creating a key that already exists still gives "0" and leaves its values in place.
    EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, "Software\\Zarnex"), "0");
    EXPECT_EQ(registry.GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language"), Text("Russian.lng"));
}

TEST_F(RegistryRoutinesTest, CreateKeyThatCannotBeCreatedGivesEmptyText)
{
    // This handle is expected to make creation fail, and failure gives empty text rather than "0".
    EXPECT_EQ(registry.CreateKey(reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x1234)), "x"), "");
}

TEST_F(RegistryRoutinesTest, DeletesValuesAndKeysAndSaysWhatHappened)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\A", "v", "1");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\A", "", "default");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Tree\\Below", "v", "1");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Locked", "v", "1");
    // Read-only access lets the value be seen but not deleted, which gives ERROR_ACCESS_DENIED
    // below.
    sandbox.Lock(HKEY_LOCAL_MACHINE, "Software\\Locked", KEY_READ);
    // A path longer than the narrow functions take, opened from its parent.
    std::string deep = "Software\\Deep";
    // Each of the 30 levels adds 18 or 19 characters, so the path comes to 573 characters.
    for (int i = 0; i < 30; ++i)
        deep += "\\level " + std::to_string(i) + std::string(10, 'x');
    ASSERT_GT(deep.size(), 400u);
    HKEY key = nullptr;
    // RegCreateKeyExW makes every missing level in one call. The value is L"1" with its
    // terminator: two wide characters, 4 bytes.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, Widen(deep).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"1"), 4);
    ::RegCloseKey(key);

    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, "Software\\A", "v"), ERROR_SUCCESS);
    // The default value is deleted by the empty name, and the key itself stays.
    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, "Software\\A", ""), ERROR_SUCCESS);
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\A", "v"));
    EXPECT_FALSE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\A", ""));
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\A"));
    // Deleting the same value again, or a value in a key that never existed, gives
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, "Software\\A", "v"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, "Software\\NeverThere", "v"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, "Software\\Locked", "v"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RegistrySandbox::ValueExists(HKEY_LOCAL_MACHINE, "Software\\Locked", "v"));
    EXPECT_EQ(registry.DeleteValue(HKEY_LOCAL_MACHINE, deep, "v"), ERROR_SUCCESS);

    // A key goes with everything below it.
    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, "Software\\Tree"), ERROR_SUCCESS);
    EXPECT_FALSE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Tree"));
    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, "Software\\NeverThere"), ERROR_FILE_NOT_FOUND);
    // Only the deepest level is removed; Software\Deep stays.
    EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, deep), ERROR_SUCCESS);
    EXPECT_TRUE(RegistrySandbox::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Deep"));
}

TEST_F(RegistryRoutinesTest, EnumeratesSubKeysInOrderAndListsAnOpenKeyItself)
{
    // The keys are created out of order, and listing returns them sorted by name.
    for (const char* name : {"b", "a", "c"})
        RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, std::string("Parent\\") + name);

    const auto byPath = registry.EnumRegistryKeys(HKEY_CLASSES_ROOT, "Parent");
    EXPECT_EQ(byPath, (std::vector<std::string>{"a", "b", "c"}));

    HKEY parent = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_CLASSES_ROOT, "Parent", 0, KEY_READ, &parent), ERROR_SUCCESS);
    // An open handle with an empty path lists the subkeys of that key itself.
    EXPECT_EQ(registry.EnumRegistryKeys(parent, ""), byPath);
    EXPECT_EQ(registry.EnumRegistryValues(parent, "").size(), 0u);
    // The caller's key is still open and usable.
    DWORD subKeys = 0;
    // Querying the handle after both calls shows the routines did not close it.
    EXPECT_EQ(::RegQueryInfoKeyA(parent, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    ::RegCloseKey(parent);
}

// TrimNull returns the text before the first NUL and shortens its argument in place; text without
// a NUL is left as it is.
TEST_F(RegistryRoutinesTest, TrimNullCutsAtTheFirstNul)
{
    std::string withNul("ab\0cd", 5);
    EXPECT_EQ(RegistryRoutines::TrimNull(withNul), "ab");
    EXPECT_EQ(withNul, "ab");
    std::string plain = "abc";
    EXPECT_EQ(RegistryRoutines::TrimNull(plain), "abc");
    EXPECT_EQ(plain, "abc");
}

} // namespace
} // namespace zarnex

// The search engine over a planted sandbox registry.

#include "registry/cRegSearch.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using test::Utf16Bytes;
using Bytes = std::vector<unsigned char>;

// Every event, as one line of text, in the order it arrived.
class Recorder : public cRegSearchEvents {
public:
    // Each event as one line, in arrival order; Take drains it, so a check sees only what came
    // since the previous Take.
    std::vector<std::string> events;
    // Set by a test to act on a match while the search is still inside its walk, for example to
    // stop it or to throw.
    std::function<void(const std::string&)> onFound; // runs inside SearchFound

    // In the expectations below, lFound is 0 for a matched key name (reported with an empty value
    // name and "*" as value), 1 for a matched value name and 2 for matched value data.
    void SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                     const std::string& sValue, long lFound) override
    {
        // Fields are joined with '|', so a line reads found <n> root|key|value name|value text;
        // the tests that cut out key and name rely on the first and last '|' bounding them.
        const std::string line =
            "found " + std::to_string(lFound) + " " + sRootKey + "|" + sKey + "|" + sValueN + "|" + sValue;
        events.push_back(line);
        if (onFound)
            onFound(line);
    }
    // The reasons expected below are 0 for a walk that ran to its end and 1 for one ended by
    // StopSearch; a failure gives some other number.
    void SearchFinished(long lReason) override { events.push_back("finished " + std::to_string(lReason)); }
    // The root name and the key path are joined by a backslash; in the expectations below neither
    // a root nor a start key is announced itself.
    void SearchKeyChanged(const std::string& sFullKeyName) override { events.push_back("key " + sFullKeyName); }

    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// Each test gets a fresh sandbox, recorder and search object; the search reports to the recorder
// and calls the counting lambda when it yields.
class cRegSearchTest : public ::testing::Test {
protected:
    // Declared first, so it is built before, and destroyed after, the search that reads the
    // registry it plants.
    RegistrySandbox sandbox;
    Recorder recorder;
    // Counts the calls the search makes to its yield callback; checked in
    // YieldsBeforeEverySubKeyEnumeration.
    int yields = 0;
    // Declared after recorder and yields because members are built in declaration order: the
    // search is handed the recorder and a lambda that uses yields, and both must exist first.
    cRegSearch search{recorder, [this] { ++yields; }};

    // The scan most tests run: every root (a null root key), value data only, looking for a drive
    // path such as C:\.
    void ScanForDrivePaths()
    {
        search.RootKey(nullptr);
        search.SearchFlags(cRegSearch::kValueData);
        search.SearchString(":\\");
        // DoSearch returns only after SearchFinished has been sent, so a test can check the
        // recorder straight after it.
        search.DoSearch();
    }
};

TEST_F(cRegSearchTest, ValueTextRendersEachType)
{
    struct Case {
        DWORD type;
        Bytes data;
        const char* text;
    };
    // Strings come as the wide API gives them: UTF-16.
    const Case cases[] = {
        {REG_SZ, {'a', 0, 'b', 0, 0, 0, 'c', 0, 0, 0}, "ab"},
        {REG_SZ, {'a', 0, 'b', 0}, "ab"},                       // stored without its NUL
        {REG_SZ, {'a', 0, 'b'}, "a"},                           // an odd byte at the end
        {REG_SZ, {0x44, 0x04, 0x3B, 0x04, 0, 0}, "\xD1\x84\xD0\xBB"}, // фл
        {REG_DWORD, {16, 0, 0, 0}, "0x00000010(16)"},
        {REG_DWORD, {255, 0, 0, 0}, "0x000000FF(255)"},
        {REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, "0xFFFFFFFF(-1)"},
        {REG_DWORD, {0, 0, 0, 0x80}, "0x80000000(-2147483648)"},
        {REG_DWORD, {1, 2}, "0x00000201(513)"},
        {REG_BINARY, {0x01, 0xAB, 0x00}, "01 AB 00"},
        {REG_BINARY, {0}, "00"},
        {REG_EXPAND_SZ, {'C', ':', '\\', 0}, "Temporary unsupported"},
        {REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, "Temporary unsupported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Strings come back as UTF-8 up to the first NUL or the last whole UTF-16 unit; a DWORD as
        // eight hex digits and its signed value, read little-endian, so FF FF FF FF gives -1 and
        // the short {1, 2} gives 0x0201 = 513; binary data as upper-case hex bytes; expandable
        // strings and QWORDs as a fixed placeholder.
        EXPECT_EQ(cRegSearch::ValueText(c.type, c.data.data(), c.data.size()), c.text);
    }
    // A multi-string's strings, the NULs between them kept; an expandable string's text when asked for.
    const Bytes multi = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
    // The bytes are a, NUL, b, NUL, NUL in UTF-16: the inner NUL stays as a separator and the
    // closing pair is dropped, giving three characters.
    EXPECT_EQ(cRegSearch::ValueText(REG_MULTI_SZ, multi.data(), multi.size()), std::string("a\0b", 3));
    const Bytes expandable = {'%', 0, 'x', 0, '%', 0, 0, 0};
    // The fourth argument true makes an expandable string render its stored text, unexpanded,
    // instead of the placeholder.
    EXPECT_EQ(cRegSearch::ValueText(REG_EXPAND_SZ, expandable.data(), expandable.size(), true), "%x%");
}

TEST_F(cRegSearchTest, TheScanFindsDrivePathsInStringsAndEveryStringOfAList)
{
    const std::string key = "Software\\App";
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "a", "C:\\Windows\\x.exe");
    // The same path stored as an expandable string is not expected among the finds.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "b", "C:\\Windows\\x.exe", REG_EXPAND_SZ);
    // A list whose match is only in its second string; it is still found, and its reported value
    // keeps the NUL between the strings.
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, key, "c", REG_MULTI_SZ, {'x', 0, 'C', ':', '\\', 0, 0});
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, key, "d", REG_MULTI_SZ, {'d', ':', '\\', 'y', 0, 'z', 0, 0});
    // A drive path in a value name alone is not found, since only value data is searched here.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "e:\\name", "no path");
    // The default value, with an empty name, is expected first and shows up with nothing between
    // the key's '|' separators.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "", "c:\\lower.txt");
    // Values held by a root itself are not compared.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "", "rootValue", "C:\\root.txt");

    ScanForDrivePaths();
    // Software and Software\App are announced before the values under them; HKEY_LOCAL_MACHINE
    // itself is not, and its rootValue is never reported.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "key HKEY_LOCAL_MACHINE\\Software",
                                   "key HKEY_LOCAL_MACHINE\\Software\\App",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App||c:\\lower.txt",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App|a|C:\\Windows\\x.exe",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App|c|x" + std::string(1, '\0') + "C:\\",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App|d|d:\\y" + std::string(1, '\0') + "z",
                                   "finished 0",
                               }));
}

TEST_F(cRegSearchTest, WalksAllRootsDepthFirstInTheirOrder)
{
    RegistrySandbox::SetString(HKEY_CURRENT_CONFIG, "Z", "v", "C:\\cc.txt");
    RegistrySandbox::SetString(HKEY_USERS, "U\\Deep\\Deeper", "v", "C:\\u.txt");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "B", "v", "C:\\b.txt");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "A\\Child");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Cu", "v", "C:\\cu.txt");

    ScanForDrivePaths();
    // Depth first: a key is announced, its values reported, then its sub keys walked, so A\Child
    // comes before B; the roots follow in the order HKEY_CLASSES_ROOT, HKEY_CURRENT_USER,
    // HKEY_USERS, HKEY_CURRENT_CONFIG.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "key HKEY_CLASSES_ROOT\\A",
                                   "key HKEY_CLASSES_ROOT\\A\\Child",
                                   "key HKEY_CLASSES_ROOT\\B",
                                   "found 2 HKEY_CLASSES_ROOT|B|v|C:\\b.txt",
                                   "key HKEY_CURRENT_USER\\Cu",
                                   "found 2 HKEY_CURRENT_USER|Cu|v|C:\\cu.txt",
                                   "key HKEY_USERS\\U",
                                   "key HKEY_USERS\\U\\Deep",
                                   "key HKEY_USERS\\U\\Deep\\Deeper",
                                   "found 2 HKEY_USERS|U\\Deep\\Deeper|v|C:\\u.txt",
                                   "key HKEY_CURRENT_CONFIG\\Z",
                                   "found 2 HKEY_CURRENT_CONFIG|Z|v|C:\\cc.txt",
                                   "finished 0",
                               }));
}

TEST_F(cRegSearchTest, FlagsChooseWhatIsCompared)
{
    // One value whose name and data both hold a drive path, so the flags decide which of the two
    // can match.
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Tool", "C:\\name", "C:\\");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Tool", "other", "C:\\x");
    // A key whose name is c:, matched by the search text C: below, which shows that comparison
    // ignores case.
    RegistrySandbox::CreateKey(HKEY_CURRENT_USER, "Software\\c:");
    // Only the root is set here; the loop below changes flags and search text between searches on
    // the same object.
    search.RootKey(HKEY_CURRENT_USER);

    struct Case {
        DWORD flags;
        const char* searchString;
        std::vector<std::string> found;
    };
    const std::vector<Case> cases = {
        {0, ":\\", {}},
        {0, "C:", {"found 0 HKEY_CURRENT_USER|Software\\c:||*"}},
        {cRegSearch::kValueNames, ":\\",
         {"found 1 HKEY_CURRENT_USER|Software\\Tool|C:\\name|C:\\"}},
        {cRegSearch::kValueNames | cRegSearch::kValueData, "c:\\",
         {"found 1 HKEY_CURRENT_USER|Software\\Tool|C:\\name|C:\\",
          "found 2 HKEY_CURRENT_USER|Software\\Tool|C:\\name|C:\\",
          "found 2 HKEY_CURRENT_USER|Software\\Tool|other|C:\\x"}},
        {cRegSearch::kValueData | cRegSearch::kWholeText, "c:\\",
         {"found 2 HKEY_CURRENT_USER|Software\\Tool|C:\\name|C:\\"}},
        // An empty search text matches every non-empty name, and key names are always compared.
        {cRegSearch::kValueData, "",
         {"found 0 HKEY_CURRENT_USER|Software||*", "found 0 HKEY_CURRENT_USER|Software\\c:||*",
          "found 0 HKEY_CURRENT_USER|Software\\Tool||*", "found 2 HKEY_CURRENT_USER|Software\\Tool|C:\\name|C:\\",
          "found 2 HKEY_CURRENT_USER|Software\\Tool|other|C:\\x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + c.searchString);
        search.SearchFlags(c.flags);
        search.SearchString(c.searchString);
        // Each case runs a full search; Take then clears the recorder, so no case sees the events
        // of another.
        search.DoSearch();
        std::vector<std::string> found;
        for (const auto& e : recorder.Take())
            if (e.rfind("found", 0) == 0)
                found.push_back(e);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(cRegSearchTest, EveryKeyAndValueIsReadWhateverItsSize)
{
    const std::string longKey = std::string(255, 'k'); // the longest a key name may be
    std::string cjk;                                    // 90 CJK letters, 270 bytes of UTF-8
    for (int i = 0; i < 90; ++i)
        cjk += "\xE6\x97\xA5"; // 日
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "a", "C:\\a.txt");
    // Data of 5000 characters and a value name of 300 characters, past the 255 a key name may
    // have, both still have to be read whole.
    const std::string bigData = std::string("C:\\").append(4997, 'b');
    const std::string longName = std::string("c").append(299, 'c');
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "b", bigData);
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", longName, "C:\\c.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "d", "C:\\d.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K\\" + longKey, "e", "C:\\e.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K\\" + cjk, "f", "C:\\f.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K\\zz", "g", "C:\\g.txt");

    ScanForDrivePaths();
    std::vector<std::string> found;
    for (const auto& e : recorder.Take())
        if (e.rfind("found", 0) == 0)
            found.push_back(e.substr(e.find('|') + 1, e.rfind('|') - e.find('|') - 1));
    // The values of K come before its sub keys, and the CJK key is expected last, after zz.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "K|a",
                         "K|b",
                         "K|" + longName,
                         "K|d",
                         "K\\" + longKey + "|e",
                         "K\\zz|g",
                         "K\\" + cjk + "|f",
                     }));
    // No key or value was skipped, however long its name or data.
    EXPECT_EQ(search.EntriesNotRead(), 0);
}

// Registry content that programs (and malware) can write with the native API but
// the registry editor cannot.
class HostileRegistryTest : public cRegSearchTest {
protected:
    // The values found, as "key|name".
    std::vector<std::string> Found()
    {
        // Only value data matches ("found 2") are kept; key announcements, name matches and the
        // finished line are drained and dropped.
        std::vector<std::string> found;
        for (const auto& e : recorder.Take())
            if (e.rfind("found 2", 0) == 0)
                found.push_back(e.substr(e.find('|') + 1, e.rfind('|') - e.find('|') - 1));
        return found;
    }
};

TEST_F(HostileRegistryTest, LinksThatLeadBackIntoTheWalkAreNotFollowed)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\App", "v", "C:\\x.txt");
    // To an ancestor of their own, to a tree that holds the walk, to a key walked elsewhere.
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\Loop", HKEY_CURRENT_USER, "");
    // A link to its own parent key: following it would reach Software\App again from inside
    // Software\App.
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\App\\Parent", HKEY_CURRENT_USER, "Software\\App");
    sandbox.CreateLinkTo(HKEY_CURRENT_USER, "Software\\Users", L"\\REGISTRY\\USER");
    // The target is deleted at once, leaving a link that leads nowhere; it yields no finds.
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\Dangling", HKEY_CURRENT_USER, "Software\\NotThere");
    ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\NotThere");
    // A link to a tree walked nowhere else is followed, once.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Elsewhere", "w", "C:\\w.txt");
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\Out", HKEY_LOCAL_MACHINE, "Elsewhere");
    // Two links to the same tree outside HKEY_CURRENT_USER: only the first, Out, is expected, so a
    // tree reached once is not walked again through a second link.
    sandbox.CreateLink(HKEY_CURRENT_USER, "Software\\Out2", HKEY_LOCAL_MACHINE, "Elsewhere");

    search.RootKey(HKEY_CURRENT_USER);
    search.SearchFlags(cRegSearch::kValueData);
    search.SearchString(":\\");
    search.DoSearch();
    // Finds under a link are reported by the link's own path, Software\Out, not by the target's.
    EXPECT_EQ(Found(), (std::vector<std::string>{"Software\\App|v", "Software\\Out|w"}));
}

TEST_F(HostileRegistryTest, AKeyIsALinkOnlyWhenThePlatformSaysSo)
{
    // A plain key holding the value a link holds: its sub keys are walked as any others.
    const std::wstring target = L"\\REGISTRY\\MACHINE\\Software";
    // The wide string's bytes, with no terminating NUL, stored as REG_LINK data under the name
    // SymbolicLinkValue.
    RegistrySandbox::SetBytes(HKEY_CURRENT_USER, "Software\\Plain", "SymbolicLinkValue", REG_LINK,
                              Bytes(reinterpret_cast<const unsigned char*>(target.data()),
                                    reinterpret_cast<const unsigned char*>(target.data() + target.size())));
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Plain\\Below", "v", "C:\\x.txt");
    ScanForDrivePaths();
    // Below is reached because Plain is an ordinary key; the link value stored in it is not acted
    // on.
    EXPECT_EQ(Found(), (std::vector<std::string>{"Software\\Plain\\Below|v"}));
}

TEST_F(HostileRegistryTest, NamesThatCannotBeShownExactlyAreWalkedCountedAndNeverCutOrMerged)
{
    // A key name with an embedded NUL, beside the plain key k: it must not be cut at the NUL and
    // mistaken for k.
    const std::wstring nul(L"k\0x", 3);
    // Keys: "k", and "k<NUL>x" beside it; a line feed; a lone surrogate; each with a path below.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "S\\k", "v", "C:\\k.txt");
    // Each of these three names is expected to be counted as not read rather than reported, one
    // count per key.
    for (const std::wstring& name : {nul, std::wstring(L"a\nb"), std::wstring(L"s\xD800")}) {
        RegistrySandbox::CreateNativeKey(HKEY_LOCAL_MACHINE, "S", name);
        HKEY key = nullptr;
        // Opening S after each native create confirms the parent key is still there and usable
        // through the wide API.
        ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"S", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        ::RegCloseKey(key);
    }
    // Values with such names, and one whose data holds a lone surrogate; a plain one after them.
    const std::wstring_view badNames[] = {std::wstring_view(L"v\0w", 3), L"line\r\nbreak", L"tab\there", L"\xDC00"};
    for (const std::wstring_view name : badNames)
        RegistrySandbox::SetNativeValue(HKEY_LOCAL_MACHINE, "T", name, REG_SZ, Utf16Bytes(L"C:\\bad.txt"));
    // A value whose name is fine but whose data holds a lone surrogate; it is counted as not read
    // too.
    RegistrySandbox::SetNativeValue(HKEY_LOCAL_MACHINE, "T", L"data", REG_SZ, Utf16Bytes(L"C:\\\xD800.txt"));
    // A plain value named v, beside v<NUL>w: only this one may be reported as T|v.
    RegistrySandbox::SetNativeValue(HKEY_LOCAL_MACHINE, "T", L"v", REG_SZ, Utf16Bytes(L"C:\\v.txt"));
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Z", "after", "C:\\after.txt");

    ScanForDrivePaths();
    // Z|after shows that the walk goes on past every entry it could not read.
    EXPECT_EQ(Found(), (std::vector<std::string>{"S\\k|v", "T|v", "Z|after"}));
    // Three key names, four value names and one value's data: eight entries not read.
    EXPECT_EQ(search.EntriesNotRead(), 3 + 4 + 1);
}

TEST_F(HostileRegistryTest, AKeyThatCannotBeReadIsSkippedAndCounted)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "A\\Locked", "v", "C:\\locked.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "A\\Open", "v", "C:\\open.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "B", "v", "C:\\b.txt");
    // A\Locked is locked so that the search cannot read it; its sibling and B after it are still
    // searched.
    sandbox.Lock(HKEY_LOCAL_MACHINE, "A\\Locked", 0);
    ScanForDrivePaths();
    EXPECT_EQ(Found(), (std::vector<std::string>{"A\\Open|v", "B|v"}));
    // The locked key counts once; the value under it adds no count of its own.
    EXPECT_EQ(search.EntriesNotRead(), 1);
    EXPECT_EQ(recorder.events.size(), 0u); // Found() took them all, "finished 0" among them
}

TEST_F(HostileRegistryTest, KeysNestedDeeperThanThePlatformAllowsAreCountedNotWalked)
{
    // Each level below the last: no path that long fits one call.
    HKEY key = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // Running from 1 to kDeepestKey + 2, the loop adds that many keys named d below Deep, each
    // created relative to the handle of the one above.
    for (size_t depth = 1; depth < cRegSearch::kDeepestKey + 3; ++depth) {
        HKEY below = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(key, L"d", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr), ERROR_SUCCESS);
        ::RegCloseKey(key);
        key = below;
    }
    ::RegSetValueExW(key, L"v", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"C:\\deep.txt"), 24);
    ::RegCloseKey(key);
    // A value at Deep itself, well inside the limit, shows that the shallow part is still
    // searched.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Deep", "v", "C:\\top.txt");
    ScanForDrivePaths();
    EXPECT_EQ(Found(), (std::vector<std::string>{"Deep|v"}));
    // One count for the whole chain past the limit, not one per level; the value at its bottom is
    // never reported.
    EXPECT_EQ(search.EntriesNotRead(), 1);
}

TEST_F(cRegSearchTest, OneRootWithAStartKeyComparesTheStartKeyItself)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software", "own", "C:\\own.txt");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Below", "v", "C:\\below.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", "v", "C:\\no.txt");
    search.RootKey(HKEY_CURRENT_USER);
    // The start key's own values are compared without a key announcement for it, and
    // HKEY_LOCAL_MACHINE is left alone.
    search.SubKey("Software");
    search.SearchFlags(cRegSearch::kValueData);
    search.SearchString(":\\");
    search.DoSearch();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "found 2 HKEY_CURRENT_USER|Software|own|C:\\own.txt",
                                   "key HKEY_CURRENT_USER\\Software\\Below",
                                   "found 2 HKEY_CURRENT_USER|Software\\Below|v|C:\\below.txt",
                                   "finished 0",
                               }));

    search.RootKey(nullptr);
    // A start key that exists under no root: the search ends normally with reason 0 and reports
    // nothing.
    search.SubKey("Nowhere\\At\\All");
    search.DoSearch();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"finished 0"}));
}

TEST_F(cRegSearchTest, ARootThatIsNoPredefinedKeyHasAnEmptyName)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Mine\\Inner", "v", "C:\\v.txt");
    HKEY mine = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Mine", 0, KEY_READ, &mine), ERROR_SUCCESS);
    // A handle opened here, not a predefined root: events carry an empty root name, as in "key
    // \Inner" and "|Inner|v|...".
    search.RootKey(mine);
    search.SearchFlags(cRegSearch::kValueData);
    search.SearchString(":\\");
    // The search runs to its end before the handle is closed just after it.
    search.DoSearch();
    ::RegCloseKey(mine);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"key \\Inner", "found 2 |Inner|v|C:\\v.txt", "finished 0"}));
}

TEST_F(cRegSearchTest, AStopInsideAnEventWindsTheWalkDown)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "Ax", "v1", "x1");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "Ax", "v2", "x2");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "Ax\\Below", "v", "x3");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "Bx", "v", "x4");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "C");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "D", "v", "x5");

    // Stops at the first value data match, from inside the SearchFound callback.
    recorder.onFound = [this](const std::string& line) {
        if (line.rfind("found 2", 0) == 0)
            search.StopSearch();
    };
    search.SearchFlags(cRegSearch::kValueData);
    // "x" is in the key names Ax and Bx and in every value, so both key-name and data matches
    // occur.
    search.SearchString("x");
    search.DoSearch();
    // No key is announced or opened after the stop, no value compared and no root
    // begun, but the names of the remaining sub keys on the stack are still compared.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "key HKEY_CLASSES_ROOT\\Ax",
                                   "found 0 HKEY_CLASSES_ROOT|Ax||*",
                                   "found 2 HKEY_CLASSES_ROOT|Ax|v1|x1",
                                   "found 0 HKEY_CLASSES_ROOT|Bx||*",
                                   "finished 1",
                               }));

    recorder.onFound = nullptr;
    // With the handler cleared the same search runs to the end: the earlier stop does not carry
    // over.
    search.DoSearch();
    EXPECT_EQ(recorder.Take().size(), 13u); // 5 keys, 2 names and 5 values found, finished 0
}

TEST_F(cRegSearchTest, AStopWhileIdleEndsTheNextSearchAtOnceAndOnlyThat)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "v", "C:\\1.txt");
    // A stop asked for while no search runs is kept for the next DoSearch, which ends with reason
    // 1 before announcing any key.
    search.StopSearch();
    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"finished 1"}));
    // That search used the stop up, so this one walks as normal.
    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"key HKEY_CLASSES_ROOT\\A",
                                                         "found 2 HKEY_CLASSES_ROOT|A|v|C:\\1.txt", "finished 0"}));
}

TEST_F(cRegSearchTest, YieldsBeforeEverySubKeyEnumeration)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "A\\B");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "C");
    search.RootKey(HKEY_CLASSES_ROOT);
    // Only HKEY_CLASSES_ROOT, with flags and search text as a fresh search object has them; every
    // yield counted comes from this one DoSearch.
    search.DoSearch();
    // Root: A, C, end (3); A: B, end (2); B: end (1); C: end (1).
    EXPECT_EQ(yields, 7);
}

TEST_F(cRegSearchTest, AFailureInsideTheWalkEndsTheSearchWithItsCode)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "v", "C:\\1.txt");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "B", "v", "C:\\2.txt");
    // A throwing handler on the first match: the exception must not leave DoSearch, which ends the
    // search instead.
    recorder.onFound = [](const std::string&) { throw std::runtime_error("handler failed"); };
    ScanForDrivePaths();
    const auto events = recorder.Take();
    // Key A announced, its match, then the finished event; B is never reached.
    ASSERT_EQ(events.size(), 3u);
    // The reason is neither completion nor a stop: a failure gets a code of its own.
    EXPECT_NE(events.back(), "finished 0");
    EXPECT_NE(events.back(), "finished 1");

    recorder.onFound = nullptr;
    ScanForDrivePaths();
    // A failed search leaves the object usable: the next one completes with reason 0.
    EXPECT_EQ(recorder.Take().back(), "finished 0");
}

} // namespace
} // namespace zarnex

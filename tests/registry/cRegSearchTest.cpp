// The search engine over a planted sandbox registry.

#include "registry/cRegSearch.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zarnex {
namespace {

using test::RegistrySandbox;
using Bytes = std::vector<unsigned char>;

// Every event, as one line of text, in the order it arrived.
class Recorder : public cRegSearchEvents {
public:
    std::vector<std::string> events;
    std::function<void(const std::string&)> onFound; // runs inside SearchFound

    void SearchFound(const std::string& sRootKey, const std::string& sKey, const std::string& sValueN,
                     const std::string& sValue, long lFound) override
    {
        const std::string line =
            "found " + std::to_string(lFound) + " " + sRootKey + "|" + sKey + "|" + sValueN + "|" + sValue;
        events.push_back(line);
        if (onFound)
            onFound(line);
    }
    void SearchFinished(long lReason) override { events.push_back("finished " + std::to_string(lReason)); }
    void SearchKeyChanged(const std::string& sFullKeyName) override { events.push_back("key " + sFullKeyName); }

    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class cRegSearchTest : public ::testing::Test {
protected:
    RegistrySandbox sandbox;
    Recorder recorder;
    int yields = 0;
    cRegSearch search{recorder, [this] { ++yields; }};

    void ScanForDrivePaths()
    {
        search.RootKey(nullptr);
        search.SearchFlags(cRegSearch::kValueData);
        search.SearchString(":\\");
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
    const Case cases[] = {
        {REG_SZ, {'a', 'b', 0, 'c', 0}, "ab"},
        {REG_MULTI_SZ, {'a', 0, 'b', 0, 0}, "a"},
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
        EXPECT_EQ(cRegSearch::ValueText(c.type, c.data.data(), c.data.size()), c.text);
    }
}

TEST_F(cRegSearchTest, TheScanFindsDrivePathsInStringsAndFirstStringsOnly)
{
    const std::string key = "Software\\App";
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "a", "C:\\Windows\\x.exe");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "b", "C:\\Windows\\x.exe", REG_EXPAND_SZ);
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, key, "c", REG_MULTI_SZ, {'x', 0, 'C', ':', '\\', 0, 0});
    RegistrySandbox::SetBytes(HKEY_LOCAL_MACHINE, key, "d", REG_MULTI_SZ, {'d', ':', '\\', 'y', 0, 'z', 0, 0});
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "e:\\name", "no path");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, key, "", "c:\\lower.txt");
    // Values held by a root itself are not compared.
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "", "rootValue", "C:\\root.txt");

    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                   "key HKEY_LOCAL_MACHINE\\Software",
                                   "key HKEY_LOCAL_MACHINE\\Software\\App",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App||c:\\lower.txt",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App|a|C:\\Windows\\x.exe",
                                   "found 2 HKEY_LOCAL_MACHINE|Software\\App|d|d:\\y",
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
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Tool", "C:\\name", "C:\\");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Tool", "other", "C:\\x");
    RegistrySandbox::CreateKey(HKEY_CURRENT_USER, "Software\\c:");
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
        search.DoSearch();
        std::vector<std::string> found;
        for (const auto& e : recorder.Take())
            if (e.rfind("found", 0) == 0)
                found.push_back(e);
        EXPECT_EQ(found, c.found);
    }
}

TEST_F(cRegSearchTest, AValueTooLargeEndsTheValuesOfItsKey)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "a", "C:\\a.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "b", "C:\\b.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "c", "C:\\c.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "d", "C:\\" + std::string(4997, 'd'));
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K", "e", "C:\\e.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "K\\Sub", "f", "C:\\f.txt");

    ScanForDrivePaths();
    std::vector<std::string> names;
    for (const auto& e : recorder.Take())
        if (e.rfind("found", 0) == 0)
            names.push_back(e.substr(e.rfind('|') - 1, 1));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "f"}));
}

TEST_F(cRegSearchTest, OneRootWithAStartKeyComparesTheStartKeyItself)
{
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software", "own", "C:\\own.txt");
    RegistrySandbox::SetString(HKEY_CURRENT_USER, "Software\\Below", "v", "C:\\below.txt");
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Elsewhere", "v", "C:\\no.txt");
    search.RootKey(HKEY_CURRENT_USER);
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
    search.SubKey("Nowhere\\At\\All");
    search.DoSearch();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"finished 0"}));
}

TEST_F(cRegSearchTest, ARootThatIsNoPredefinedKeyHasAnEmptyName)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Mine\\Inner", "v", "C:\\v.txt");
    HKEY mine = nullptr;
    ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Mine", 0, KEY_READ, &mine), ERROR_SUCCESS);
    search.RootKey(mine);
    search.SearchFlags(cRegSearch::kValueData);
    search.SearchString(":\\");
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

    recorder.onFound = [this](const std::string& line) {
        if (line.rfind("found 2", 0) == 0)
            search.StopSearch();
    };
    search.SearchFlags(cRegSearch::kValueData);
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
    search.DoSearch();
    EXPECT_EQ(recorder.Take().size(), 13u); // 5 keys, 2 names and 5 values found, finished 0
}

TEST_F(cRegSearchTest, AStopWhileIdleEndsTheNextSearchAtOnceAndOnlyThat)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "v", "C:\\1.txt");
    search.StopSearch();
    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"finished 1"}));
    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"key HKEY_CLASSES_ROOT\\A",
                                                         "found 2 HKEY_CLASSES_ROOT|A|v|C:\\1.txt", "finished 0"}));
}

TEST_F(cRegSearchTest, YieldsBeforeEverySubKeyEnumeration)
{
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "A\\B");
    RegistrySandbox::CreateKey(HKEY_CLASSES_ROOT, "C");
    search.RootKey(HKEY_CLASSES_ROOT);
    search.DoSearch();
    // Root: A, C, end (3); A: B, end (2); B: end (1); C: end (1).
    EXPECT_EQ(yields, 7);
}

TEST_F(cRegSearchTest, AFailureInsideTheWalkEndsTheSearchWithItsCode)
{
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "A", "v", "C:\\1.txt");
    RegistrySandbox::SetString(HKEY_CLASSES_ROOT, "B", "v", "C:\\2.txt");
    recorder.onFound = [](const std::string&) { throw std::runtime_error("handler failed"); };
    ScanForDrivePaths();
    const auto events = recorder.Take();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_NE(events.back(), "finished 0");
    EXPECT_NE(events.back(), "finished 1");

    recorder.onFound = nullptr;
    ScanForDrivePaths();
    EXPECT_EQ(recorder.Take().back(), "finished 0");
}

} // namespace
} // namespace zarnex

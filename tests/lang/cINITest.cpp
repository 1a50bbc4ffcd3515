// cINI through Wine's real profile functions.

#include "lang/cINI.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zarnex {
namespace {

class cINITest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

// A missing key, an empty value, a missing section and a missing file all read as empty text.
TEST_F(cINITest, ReadsKeysAndGivesEmptyTextForWhatIsMissing)
{
    const std::string file = folder.WriteFile("English.lng", "[Main]\r\n0=Start Clean\r\n1=\r\n[Localizator]\r\n"
                                                             "Name=Ann Lee\r\n");
    cINI ini;
    ini.INIFile(file);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Main", "0", "Start Clean"}, {"Main", "1", ""},          {"Main", "2", ""},
        {"Localizator", "Name", "Ann Lee"}, {"Nowhere", "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.GetValue(c.section, c.key), c.expected);
    }

    // Pointing at a file that does not exist is not an error; reads just return empty text.
    ini.INIFile(folder.Path() + "\\Missing.lng");
    EXPECT_EQ(ini.GetValue("Main", "0"), "");
}

// Only the first 499 characters of a 600-character value come back.
TEST_F(cINITest, CutsLongValuesAt499Characters)
{
    const std::string longText(600, 'a');
    cINI ini;
    ini.INIFile(folder.WriteFile("Long.lng", "[Main]\r\n0=" + longText + "\r\n"));
    EXPECT_EQ(ini.GetValue("Main", "0"), std::string(499, 'a'));
}

// Each GetValue reads from the file set most recently, with nothing kept from the previous file.
// Multi-byte text comes back byte for byte.
TEST_F(cINITest, EachReadGoesToTheFileNamedAtThatMoment)
{
    const std::string english = folder.WriteFile("English.lng", "[Main]\r\n0=Start Clean\r\n");
    const std::string russian = folder.WriteFile("Russian.lng", "[Main]\r\n0=\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA\r\n");
    cINI ini;
    ini.INIFile(english);
    EXPECT_EQ(ini.GetValue("Main", "0"), "Start Clean");
    ini.INIFile(russian);
    EXPECT_EQ(ini.GetValue("Main", "0"), "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA"); // UTF-8, read back whole
    // The getter returns the path given in the last call.
    EXPECT_EQ(ini.INIFile(), russian);
}

// CreateIni only records the path; the file appears only once WriteValue writes to it, and
// GetValue then reads that value back.
TEST_F(cINITest, CreateIniTouchesNoFileAndWriteValueWrites)
{
    const std::string path = folder.Path() + "\\New.ini";
    cINI ini;
    ini.CreateIni(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ini.GetValue("Main", "0"), "");

    ini.WriteValue("Main", "7", "Remove Selected");
    EXPECT_EQ(ini.GetValue("Main", "7"), "Remove Selected");
}

} // namespace
} // namespace zarnex

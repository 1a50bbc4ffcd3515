// The About panel: title, translator and links.

#include "app/ProgramInfo.h"
#include "support/MainWindowFixture.h"

#include <fstream>

namespace zarnex {
namespace {

TEST(AboutTitleTest, JoinsTitleAndVersion)
{
    EXPECT_EQ(AboutTitle({1, 2, 0}), "Zarnex 1.2.0");
    EXPECT_EQ(AboutTitle({10, 0, 3}), "Zarnex 10.0.3");
}

class AboutTest : public test::MainWindowFixture {
protected:
    AboutTest() : MainWindowFixture(true) {}

    std::vector<std::pair<std::string, std::string>> opened;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window.SetLinkOpener([this](const std::string& address, const std::string& folder) {
            opened.emplace_back(address, folder);
        });
    }

    void UseLanguage(const std::string& localizator)
    {
        std::ofstream(program->Path() + "\\Language\\Test.lng") << "[Main]\r\n23=Title from file\r\n[Localizator]\r\n"
                                                                << localizator;
        ClickCommand(2);
        Choose(ControlId::kLangCombo, "Test.lng");
        Click(ControlId::kCmdLang);
    }
};

TEST_F(AboutTest, ShowsTheVersionAndTheTranslatorOfTheChosenLanguage)
{
    UseLanguage("Name=Ann Lee\r\nEmail=E-mail: ann@example.org\r\n");
    EXPECT_EQ(Text(ControlId::kLblTitle), "Title from file");
    ClickCommand(7);
    EXPECT_EQ(Text(ControlId::kLblTitle), "Zarnex 1.2.0"); // the test program's version resource
    EXPECT_EQ(Text(ControlId::kLblLocName), "Ann Lee");
    EXPECT_EQ(Text(ControlId::kLblEmailc + 1), "E-mail: ann@example.org");
    EXPECT_TRUE(::GetWindowLongA(window.Control(ControlId::kXpf + 3), GWL_STYLE) & WS_VISIBLE);
}

TEST_F(AboutTest, LinksOpenTheReadmeAndTheTranslatorsAddress)
{
    UseLanguage("Email=E-mail: ann@example.org\r\n");
    ClickCommand(7);
    Click(ControlId::kLblWWW + 2);
    Click(ControlId::kLblWWW + 0);
    Click(ControlId::kLblEmailc + 1);
    Click(ControlId::kLblEmail);
    const std::string readme = program->Path() + "\\README.txt";
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                          {readme, "c:\\"},
                          {readme, "c:\\"},
                          {"mailto:ann@example.org", ""},
                          {"mailto:ann@example.org", ""},
                      }));
}

TEST_F(AboutTest, AShortEmailTextGivesAnEmptyAddress)
{
    // With nothing after "E-mail", the address part is empty, so the link opened is just
    // "mailto:".
    UseLanguage("Email=E-mail\r\n");
    ClickCommand(7);
    Click(ControlId::kLblEmailc + 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].first, "mailto:");
}

} // namespace
} // namespace zarnex

// The About panel: title, translator and links.

#include "program/ProgramInfo.h"
#include "support/MainWindowFixture.h"

#include <fstream>

namespace zarnex {
namespace {

TEST(AboutTitleTest, JoinsTitleAndVersion)
{
    // The three numbers are joined with dots as they are, so 10 stays "10", with no padding.
    EXPECT_EQ(AboutTitle({1, 2, 0}), "Zarnex 1.2.0");
    EXPECT_EQ(AboutTitle({10, 0, 3}), "Zarnex 10.0.3");
}

class AboutTest : public test::MainWindowFixture {
protected:
    AboutTest() : MainWindowFixture(true) {}

    // Each (address, folder) pair the window asked to open, in order.
    std::vector<std::pair<std::string, std::string>> opened;
    bool opens = true; // whether a program opens what is clicked

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The fake opener keeps tests from launching programs; its result tells the window whether
        // anything opened, and false makes the window report the failure in messages.
        window.SetLinkOpener([this](const std::string& address, const std::string& folder) {
            opened.emplace_back(address, folder);
            return opens;
        });
    }

    void UseLanguage(const std::string& localizator)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Options lists the languages; key 23 of [Main] replaces the title text.
        std::ofstream(program->Path() + "\\Language\\Test.lng") << "[Main]\r\n23=Title from file\r\n[Localizator]\r\n"
                                                                << localizator;
        ClickCommand(2);
        Choose(ControlId::kLangCombo, "Test");
        Click(ControlId::kCmdLang);
    }
};

TEST_F(AboutTest, ShowsTheVersionAndTheTranslatorOfTheChosenLanguage)
{
    UseLanguage("Name=Ann Lee\r\nEmail=E-mail: ann@example.org\r\n");
    EXPECT_EQ(Text(ControlId::kLblTitle), "Title from file");
    // Command 7 shows About, whose title then comes from the version resource, not from the
    // language file.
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
    Click(ControlId::kLblWWW + 0); // the pictures' credit is a text, not a link
    Click(ControlId::kLblEmailc + 1);
    Click(ControlId::kLblEmail);
    const std::string readme = program->Path() + "\\README.txt";
    // The README opens with "c:\\" as its folder; the address after "E-mail: " opens as a mailto
    // link, once from the text and once from the link, while the credit adds nothing.
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                          {readme, "c:\\"},
                          {"mailto:ann@example.org", ""},
                          {"mailto:ann@example.org", ""},
                      }));
    EXPECT_TRUE(messages.empty());

    // Where nothing opens it, the user is told why the click did nothing.
    opens = false;
    Click(ControlId::kLblWWW + 2);
    // The one message names the README path that could not be opened.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(readme), std::string::npos) << messages[0];
}

TEST_F(AboutTest, AnEmailTextWithoutAnAddressShowsNoLink)
{
    // The cases are an empty address, a label without a colon, and no Email line at all; opened is
    // kept across them, so a stray open fails that check and every later one.
    for (const char* email : {"Email=E-mail: \r\n", "Email=E-mail\r\n", ""}) {
        SCOPED_TRACE(email);
        UseLanguage(email);
        ClickCommand(7);
        for (const int link : {ControlId::kLblEmail, ControlId::kLblEmailc + 1}) {
            EXPECT_FALSE(::IsWindowVisible(window.Control(link))) << link;
            Click(link);
        }
        EXPECT_TRUE(opened.empty()); // no empty "mailto:"
    }
}

TEST_F(AboutTest, TheTranslatorsNameStartsAfterItsLabelAtAnyLength)
{
    // Where a control lies within the panel, in pixels.
    const auto place = [this](int id) {
        RECT r{};
        ::GetWindowRect(window.Control(id), &r);
        ::MapWindowPoints(nullptr, window.Control(ControlId::kXpf + 3), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    // With the long key 44 text the label's width changes while the name stays short; the other
    // two files vary the name's length.
    const std::string longLabel = "[Main]\r\n44=Localisation and proofreading of this translation:\r\n";
    for (const std::string& file :
         {std::string("[Localizator]\r\nName=Ann\r\nEmail=E-mail: ann@example.org\r\n"),
          std::string("[Localizator]\r\nName=Anna-Maria Lee-Konstantinopoulou and friends\r\nEmail=E-mail: a@b.c\r\n"),
          longLabel + "[Localizator]\r\nName=Ann\r\nEmail=E-mail: ann@example.org\r\n"}) {
        SCOPED_TRACE(file);
        // Each file overwrites Row.lng and is chosen again, so every case is a fresh switch of
        // language.
        std::ofstream(program->Path() + "\\Language\\Row.lng") << file;
        ClickCommand(2);
        Choose(ControlId::kLangCombo, "Row");
        Click(ControlId::kCmdLang);
        ClickCommand(7);
        const RECT label = place(ControlId::kLblpinfc1);
        const RECT name = place(ControlId::kLblLocName);
        const RECT email = place(ControlId::kLblEmailc + 1);
        // Each control is at least as wide as its text, and label, name and email follow left to
        // right without touching.
        EXPECT_GE(label.right - label.left, TextExtent(window.Control(ControlId::kLblpinfc1)).cx);
        EXPECT_GT(name.left, label.right);
        EXPECT_GE(name.right - name.left, TextExtent(window.Control(ControlId::kLblLocName)).cx);
        EXPECT_GT(email.left, name.right);
    }
}

} // namespace
} // namespace zarnex

// Language files applied to the main window: at start-up and by Apply.

#include "program/Settings.h"
#include "support/MainWindowFixture.h"

#include <commctrl.h>

#include <fstream>

namespace zarnex {
namespace {

using test::RegistrySandbox;

class LanguageTest : public test::MainWindowFixture {
protected:
    LanguageTest() : MainWindowFixture(true) {}

    std::string Heading(int column) const
    {
        wchar_t text[100] = {};
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT;
        lvc.pszText = text;
        lvc.cchTextMax = 100;
        ::SendMessageW(window.Control(ControlId::kCList), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&lvc));
        return Narrow(text);
    }

    std::string Caption(int id) const
    {
        return WindowText(window.Control(id));
    }

    // Chooses a language by the name the list shows, and applies it.
    void Apply(const std::string& language)
    {
        ClickCommand(2);
        Choose(ControlId::kLangCombo, language);
        Click(ControlId::kCmdLang);
    }

    static std::string StoredLanguage()
    {
        const auto raw = RegistrySandbox::ReadRaw(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language");
        return raw.data.empty() ? std::string() : std::string(raw.data.begin(), raw.data.end() - 1);
    }
};

TEST_F(LanguageTest, StartUpAppliesEnglish)
{
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {ControlId::kCmdClean + 0, "&Start Scan"}, {ControlId::kCmdClean + 5, "&Remove Selected"},
        {ControlId::kXpf + 4, "Menu"},              {ControlId::kXpf + 5, "Info"},
        {ControlId::kChAutoClean, "&Automatic cleanup"}, {ControlId::kLblie, "Invalid entries:"},
        {ControlId::kCmdBackup + 2, "&Delete"},    {ControlId::kLbl, "Backup folder:"},
        {ControlId::kLblpinfc1, "Translation:"},   {ControlId::kXpf + 9, "Software Information"},
        // Quoted in the file, so that its trailing blank survives.
        {ControlId::kLblEmailc + 1, "E-mail: "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Caption(c.id), c.text) << c.id;
    EXPECT_EQ(Heading(0), "Root Key");
    EXPECT_EQ(Heading(3), "Value");
}

TEST_F(LanguageTest, ApplyingRussianRelabelsEverythingAndIsRemembered)
{
    Apply("Русский");
    EXPECT_EQ(StoredLanguage(), "Russian.lng");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 0), "&Начать поиск");
    EXPECT_EQ(Caption(ControlId::kXpf + 0), "Список очистки");
    EXPECT_EQ(Caption(ControlId::kChAutoClean), "&Автоматическая очистка");
    EXPECT_EQ(Heading(0), "Корневой раздел");
    EXPECT_EQ(Heading(3), "Значение");
    EXPECT_EQ(Heading(4), "Тип");
    EXPECT_EQ(Caption(ControlId::kXpf + 9), "Сведения о программе");
    // The status bar speaks the new language at once.
    EXPECT_EQ(WindowText(window.Control(ControlId::kStatusBar)), "Готово");
    EXPECT_EQ(window.Ini().INIFile(), program->Path() + "\\Language\\Russian.lng");

    // Texts read when shown come from the new file.
    ClickCommand(0);
    ClickCommand(0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Поиск завершён.");

    // The Options panel offers each language by its own name, the stored one chosen,
    // and English brings it all back.
    ClickCommand(2);
    EXPECT_EQ(Entries(ControlId::kLangCombo), (std::vector<std::string>{"English", "Русский"}));
    EXPECT_EQ(Chosen(ControlId::kLangCombo), "Русский");
    Apply("English");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 0), "&Start Scan");
    EXPECT_EQ(Heading(0), "Root Key");
}

TEST_F(LanguageTest, ApplyWithNothingChosenFallsBackToEnglish)
{
    Apply("Русский");
    ClickCommand(2);
    ::SendMessageA(window.Control(ControlId::kLangCombo), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    Click(ControlId::kCmdLang);
    EXPECT_EQ(StoredLanguage(), "");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 1), "&Backup");
    EXPECT_EQ(Heading(1), "Key");
    EXPECT_EQ(Caption(ControlId::kXpf + 2), "Options");
}

// A language file cut short, of an older version or not one at all leaves no caption
// blank: what it lacks is English's.
TEST_F(LanguageTest, WhatALanguageFileLacksIsEnglish)
{
    std::ofstream(program->Path() + "\\Language\\Partial.lng") << "[Main]\r\n0=Go\r\n15=Counter\r\n";
    std::ofstream(program->Path() + "\\Language\\Garbage.lng") << "\x01\x02 not a language file at all \xff\xfe";
    Apply("Partial");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 0), "Go");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 1), "&Backup");
    EXPECT_EQ(Caption(ControlId::kXpf + 5), "Counter"); // key 15 labels the counter frame
    EXPECT_EQ(Heading(2), "Value Name");
    EXPECT_EQ(Heading(3), "Value");
    EXPECT_EQ(Caption(ControlId::kXpf + 9), "Software Information");
    Apply("Garbage");
    EXPECT_EQ(Caption(ControlId::kCmdClean + 0), "&Start Scan");
    EXPECT_EQ(Heading(4), "Kind");
    // Texts read when shown, too.
    ClickCommand(0);
    ClickCommand(0);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "The scan has finished.");
}

TEST(LanguageFileNameTest, TheSettingNamesAFileInsideTheLanguageFolderOrEnglish)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Russian.lng", "Russian.lng"},
        {"", "English.lng"},
        {"..\\..\\evil.lng", "English.lng"},
        {"C:\\Temp\\evil.lng", "English.lng"},
        {"sub/evil.lng", "English.lng"},
        {"notes.txt", "English.lng"},
    };
    for (const auto& [stored, loaded] : cases)
        EXPECT_EQ(Settings::LanguageFileName(stored), loaded) << stored;
}

TEST_F(LanguageTest, TheOptionsPanelChoosesNothingForALanguageItDoesNotHave)
{
    RegistrySandbox::SetString(HKEY_LOCAL_MACHINE, "Software\\Zarnex", "Language", "Klingon.lng");
    ClickCommand(2);
    EXPECT_EQ(Chosen(ControlId::kLangCombo), "");
    EXPECT_EQ(Entries(ControlId::kLangCombo).size(), 2u);
}

} // namespace
} // namespace zarnex

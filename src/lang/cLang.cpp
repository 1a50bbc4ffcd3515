#include "lang/cLang.h"

namespace zarnex {

cLang::cLang(std::string languageFolder, std::span<const LanguageCaption> captions, cLangTarget& target)
    : languageFolder_(std::move(languageFolder)), captions_(captions), target_(target)
{
}

void cLang::LoadLanguage(const std::string& FileName)
{
    ini_.INIFile(languageFolder_ + FileName);
    // A text the file lacks (cut short, garbage, of an older version) is English's:
    // no caption is ever left blank by a language file.
    cINI english;
    english.INIFile(languageFolder_ + kEnglishFile);
    for (const LanguageCaption& caption : captions_) {
        std::string text = ini_.GetValue(caption.section, caption.key);
        if (text.empty())
            text = english.GetValue(caption.section, caption.key);
        if (caption.added && text.empty())
            continue;
        if (caption.control <= kColumnHeading)
            target_.SetColumnHeading(kColumnHeading - caption.control, text);
        else
            target_.SetCaption(caption.control, text);
    }
}

} // namespace zarnex

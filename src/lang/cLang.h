#pragma once
// Relabels a window from a language file in one pass, by a table of which text
// labels which control that the window hands it.

#include "lang/cINI.h"

#include <span>
#include <string>

namespace zarnex {

// What a language load writes into.
class cLangTarget {
public:
    virtual void SetCaption(int controlId, const std::string& text) = 0;
    virtual void SetColumnHeading(int column, const std::string& text) = 0;

protected:
    ~cLangTarget() = default;
};

// One text of a language file and the control it labels.
struct LanguageCaption {
    const char* section;
    const char* key;
    int control; // a control id, or kColumnHeading - n for the heading of the results list's column n
    // Keys added after the first language files: a file without one keeps the
    // control's design text.
    bool added = false;
};
inline constexpr int kColumnHeading = -1;

class cLang {
public:
    // languageFolder ends in a backslash; the captions are applied in their order.
    cLang(std::string languageFolder, std::span<const LanguageCaption> captions, cLangTarget& target);

    // FileName is the language file's bare name inside the Language folder. Every
    // text is set as read; a text the file lacks is English's (kEnglishFile in the same
    // folder), and an added key that neither has leaves the control's design text.
    void LoadLanguage(const std::string& FileName);
    static constexpr char kEnglishFile[] = "English.lng";

private:
    std::string languageFolder_;
    std::span<const LanguageCaption> captions_;
    cLangTarget& target_;
    cINI ini_;
};

} // namespace zarnex

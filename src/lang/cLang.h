#pragma once
// Relabels the main window from a language file in one pass.

#include "lang/cINI.h"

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

class cLang {
public:
    cLang(std::string programFolder, cLangTarget& target);

    // FileName is the language file's bare name inside the Language folder. Every
    // text is set as read, the empty text included.
    void LoadLanguage(const std::string& FileName);

private:
    std::string programFolder_;
    cLangTarget& target_;
    cINI ini_;
};

} // namespace zarnex

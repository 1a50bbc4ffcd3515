#pragma once
// Reads and writes one string at a time of the INI file named by INIFile, through the
// platform's profile functions. Nothing is cached: each call goes to the file named
// at that moment. A missing file, section or key reads as the empty text.

#include <string>

namespace zarnex {

class cINI {
public:
    [[nodiscard]] const std::string& INIFile() const noexcept { return iniFile_; }
    void INIFile(std::string New_IniPath) noexcept { iniFile_ = std::move(New_IniPath); }

    // Only remembers the path; no file is created or touched.
    void CreateIni(std::string strFile) noexcept { iniFile_ = std::move(strFile); }

    // At most 499 characters of the stored value; the empty text when there is none.
    [[nodiscard]] std::string GetValue(const std::string& strSection, const std::string& strKey) const;

    void WriteValue(const std::string& strSection, const std::string& strKey,
                    const std::string& strValue) const;

private:
    std::string iniFile_;
};

} // namespace zarnex

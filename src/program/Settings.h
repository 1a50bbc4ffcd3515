#pragma once
// The program's settings: values under one key of HKEY_LOCAL_MACHINE.

#include <string>
#include <string_view>

namespace zarnex::Settings {

inline constexpr char kKey[] = "Software\\Zarnex";
inline constexpr char kAutoClean[] = "AutoClean";       // "true" or "false"
inline constexpr char kBackUpFolder[] = "BackUpFolder"; // program folder + "\Backups"
inline constexpr char kLanguage[] = "Language";         // file name inside Language
inline constexpr char kIgnored[] = "Ignored";           // REG_MULTI_SZ: the entries the user keeps
inline constexpr char kDefaultLanguage[] = "English.lng";

// Tails that data paths append to the program folder, as they stand.
inline constexpr char kBackupsTail[] = "\\Backups";
inline constexpr char kLanguageTail[] = "\\Language";
inline constexpr char kLanguageFileTail[] = "\\Language\\";

// The stored Language value as a file to load: a bare "*.lng" name inside the
// Language folder, or the default English for anything else (a path, "..", another
// kind of file). Settings are data, never a way to read a file elsewhere.
[[nodiscard]] inline std::string LanguageFileName(std::string_view stored)
{
    const bool bare = !stored.empty() && stored.find_first_of("\\/:") == std::string_view::npos &&
                      stored.find("..") == std::string_view::npos && stored.size() > 4 &&
                      (stored.substr(stored.size() - 4) == ".lng" || stored.substr(stored.size() - 4) == ".LNG");
    return bare ? std::string(stored) : std::string(kDefaultLanguage);
}

} // namespace zarnex::Settings

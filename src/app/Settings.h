#pragma once
// The program's settings: values under one key of HKEY_LOCAL_MACHINE.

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

} // namespace zarnex::Settings

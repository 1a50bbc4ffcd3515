#pragma once
// The program's gateway to the registry for everything but the recursive search:
// read, write and delete one value, delete, test and create one key, list the sub
// keys or values of one key. Nothing here reports a failure: a failed operation
// yields an empty value, an empty list, false, an empty text or nothing at all.
// Every operation opens the keys it needs and releases them before it returns.

#include "registry/RegistryValue.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zarnex {

// One value of a key as EnumRegistryValues renders it.
struct RegistryEntry {
    std::string Name; // empty for the key's default value
    RegistryValue Data;
};

class RegistryRoutines {
public:
    // The current key: root (or open key) and its path, replaced by every GetRegValue.
    [[nodiscard]] HKEY hKey() const noexcept { return hKey_; }
    void hKey(HKEY vData) noexcept { hKey_ = vData; }
    [[nodiscard]] const std::string& KeyRoot() const noexcept { return keyRoot_; }
    void KeyRoot(std::string vData) noexcept { keyRoot_ = std::move(vData); }
    // A further path that reads append to KeyRoot after a backslash; empty unless set.
    [[nodiscard]] const std::string& SubKey() const noexcept { return subKey_; }
    void SubKey(std::string vData) noexcept { subKey_ = std::move(vData); }

    // The value ValueName (empty: the default value) of sSubKey below hRoot. REG_SZ and
    // REG_EXPAND_SZ give their text unexpanded, REG_MULTI_SZ its strings with the NULs
    // between them, REG_DWORD and REG_BINARY the integer of their first four bytes;
    // a missing key or value, or any other type, gives nothing.
    [[nodiscard]] RegistryValue GetRegValue(HKEY hRoot, const std::string& sSubKey,
                                            const std::string& ValueName);

    // Writes into an existing key only; types 1, 2, 7 as text, 3 and 4 as an integer,
    // others not at all. The outcome is not reported.
    void SetRegValue(HKEY lPredefinedKey, const std::string& sKeyName, const std::string& sValueName,
                     const RegistryValue& vValueSetting, DWORD lValueType);

    // The platform's answer: ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when the key or value
    // is not there, ERROR_ACCESS_DENIED, ...
    LONG DeleteValue(HKEY lPredefinedKey, const std::string& sKeyName, const std::string& sValueName);

    // Deletes the key with everything below it, opened below its parent's handle, so
    // that a path of any length is reached. The platform's answer, as DeleteValue.
    LONG DeleteKey(HKEY lPredefinedKey, const std::string& sSubKey);

    [[nodiscard]] bool KeyExists(HKEY lPredefinedKey, const std::string& sSubKey);

    // Creates the key, or opens it when it exists: "0" on success, empty on failure.
    std::string CreateKey(HKEY lPredefinedKey, const std::string& sSubKey);

    // The sub key names of KeyName below hParent (hParent itself when KeyName is empty),
    // in the platform's order.
    [[nodiscard]] std::vector<std::string> EnumRegistryKeys(HKEY hParent, const std::string& KeyName);

    // The values of KeyName below hParent, in the platform's order: REG_EXPAND_SZ expanded,
    // REG_BINARY as hexadecimal pairs, REG_MULTI_SZ joined by commas, REG_DWORD as integer.
    [[nodiscard]] std::vector<RegistryEntry> EnumRegistryValues(HKEY hParent, const std::string& KeyName);

    // item up to its first NUL; item itself is cut the same way.
    static std::string TrimNull(std::string& item);

private:
    [[nodiscard]] RegistryValue QueryRegValue(const std::string& ValueName,
                                              const RegistryValue& vDefault = {});
    static LONG PutRegValue(HKEY hOpenKey, const std::string& sValueName, DWORD lValueType,
                            const RegistryValue& vValueSetting);

    HKEY hKey_ = nullptr;
    std::string keyRoot_;
    std::string subKey_;
    // All zero: new keys get the default security and a handle that is not inherited.
    SECURITY_ATTRIBUTES security_{};
};

} // namespace zarnex

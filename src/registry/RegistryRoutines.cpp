/*
 * Implements RegistryRoutines over the ANSI registry calls, with the wide native opener used for
 * deletes. Reads go through the stored hKey_/keyRoot_/subKey_ state: GetRegValue sets the first
 * two and QueryRegValue builds its path from all three. Every other operation takes its key
 * explicitly and opens and closes it locally through UniqueHKey. Value bytes become text through
 * StringData and HexPairs, and integers through LittleEndianInt32.
 */
#include "registry/RegistryRoutines.h"

#include "registry/NativeKey.h"
#include "registry/RegKey.h"
#include "registry/RegistryText.h"
#include "win/Text.h"

#include <charconv>

namespace zarnex {

namespace {

// Name buffer size in characters, the NUL included, for both enumerations.
constexpr DWORD kNameChars = 260;
// First guess for one value's data; a larger value gets a second call with the size the platform
// reports.
constexpr DWORD kQueryBufferBytes = 1024;
constexpr DWORD kEnumBufferBytes = 4096;

std::string ExpandEnvironment(const std::string& text)
{
    // The first call returns the size in characters that the expansion needs, terminator included;
    // 0 means failure, and the text is then returned unexpanded.
    const DWORD needed = ::ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (needed == 0)
        return text;
    // The buffer keeps the terminating NUL within its size, so callers cut the text with TrimNull.
    std::string expanded(needed, '\0');
    const DWORD written = ::ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed);
    // A result above needed means the environment grew between the two calls; the unexpanded text
    // is returned then too.
    if (written == 0 || written > needed)
        return text;
    return expanded;
}

} // namespace

RegistryValue RegistryRoutines::GetRegValue(HKEY hRoot, const std::string& sSubKey,
                                            const std::string& ValueName)
{
    hKey_ = hRoot;
    keyRoot_ = sSubKey;
    return QueryRegValue(ValueName);
}

RegistryValue RegistryRoutines::QueryRegValue(const std::string& ValueName, const RegistryValue& vDefault)
{
    RegistryValue result = vDefault;
    // With SubKey empty the path ends in a backslash, which opens the same key as keyRoot_ alone.
    const UniqueHKey key = OpenKey(hKey_, keyRoot_ + "\\" + subKey_, KEY_READ);
    if (!key)
        return result;

    std::vector<unsigned char> data(kQueryBufferBytes, 0);
    DWORD type = REG_NONE;
    DWORD length = static_cast<DWORD>(data.size());
    LONG answer = ::RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, &type, data.data(), &length);
    // ERROR_MORE_DATA leaves the required size in length, so one resized retry is enough unless
    // the value grows in between.
    if (answer == ERROR_MORE_DATA) {
        data.assign(length, 0);
        answer = ::RegQueryValueExA(key.get(), ValueName.c_str(), nullptr, &type, data.data(), &length);
    }
    if (answer != ERROR_SUCCESS)
        return result;
    // length is clamped so that no later read runs past the buffer.
    length = std::min<DWORD>(length, static_cast<DWORD>(data.size()));

    switch (type) {
    case REG_DWORD:
    case REG_BINARY:
        // The buffer is zero-filled and at least four bytes long, so a shorter
        // value reads as if padded with zeros.
        result = LittleEndianInt32(data.data(), data.size());
        break;
    case REG_SZ:
    case REG_EXPAND_SZ:
        if (length > 0)
            result = StringData(data.data(), length);
        break;
    case REG_MULTI_SZ:
        // The strings stay separated by their NULs; only the list's two final
        // terminators go. A list whose first string is empty reads as empty.
        if (length >= 2 && data[0] != '\0')
            result = std::string(reinterpret_cast<const char*>(data.data()), length - 2);
        break;
    default:
        break;
    }
    return result;
}

void RegistryRoutines::SetRegValue(HKEY lPredefinedKey, const std::string& sKeyName,
                                   const std::string& sValueName, const RegistryValue& vValueSetting,
                                   DWORD lValueType)
{
    // KEY_ALL_ACCESS is requested, so a key that cannot be opened that way is not written.
    const UniqueHKey key = OpenKey(lPredefinedKey, sKeyName, KEY_ALL_ACCESS);
    if (key)
        PutRegValue(key.get(), sValueName, lValueType, vValueSetting);
}

LONG RegistryRoutines::PutRegValue(HKEY hOpenKey, const std::string& sValueName, DWORD lValueType,
                                   const RegistryValue& vValueSetting)
{
    switch (lValueType) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
        std::string text;
        // A monostate leaves text empty, which is written as a single NUL; the integer 42 becomes
        // "42" and is written as three bytes.
        if (const auto* s = std::get_if<std::string>(&vValueSetting))
            text = *s;
        else if (const auto* n = std::get_if<std::int32_t>(&vValueSetting))
            text = std::to_string(*n);
        // The text's bytes and one NUL; a multi-string brings its inner NULs itself.
        return ::RegSetValueExA(hOpenKey, sValueName.c_str(), 0, lValueType,
                                reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1));
    }
    case REG_DWORD:
    case REG_BINARY: {
        std::int32_t number = 0;
        if (const auto* n = std::get_if<std::int32_t>(&vValueSetting)) {
            number = *n;
        } else if (const auto* s = std::get_if<std::string>(&vValueSetting)) {
            // Only a text that is wholly a number is written; anything else is not.
            const auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), number);
            if (error != std::errc() || end != s->data() + s->size())
                return ERROR_INVALID_PARAMETER;
        } else {
            return ERROR_INVALID_PARAMETER;
        }
        // Little-endian, as REG_DWORD is stored: -2 gives FE FF FF FF.
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
            static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
        return ::RegSetValueExA(hOpenKey, sValueName.c_str(), 0, lValueType, bytes, sizeof bytes);
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

LONG RegistryRoutines::DeleteValue(HKEY lPredefinedKey, const std::string& sKeyName,
                                   const std::string& sValueName)
{
    LONG answer = ERROR_SUCCESS;
    // Only KEY_SET_VALUE is asked for. When the open fails, the function returns the code that
    // OpenKeyPath left in answer.
    const UniqueHKey key = OpenKeyPath(lPredefinedKey, Widen(sKeyName), KEY_SET_VALUE, 0, &answer);
    if (!key)
        return answer;
    return ::RegDeleteValueW(key.get(), Widen(sValueName).c_str());
}

LONG RegistryRoutines::DeleteKey(HKEY lPredefinedKey, const std::string& sSubKey)
{
    LONG answer = ERROR_SUCCESS;
    // The parent needs only KEY_ENUMERATE_SUB_KEYS here. For a path without a backslash the parent
    // is lPredefinedKey itself.
    const std::optional<ParentAndName> key = OpenParentOf(lPredefinedKey, sSubKey, KEY_ENUMERATE_SUB_KEYS, &answer);
    return key ? ::RegDeleteTreeW(key->parent, key->name.c_str()) : answer;
}

bool RegistryRoutines::KeyExists(HKEY lPredefinedKey, const std::string& sSubKey)
{
    // The temporary owner closes the key again before the function returns.
    return static_cast<bool>(OpenKey(lPredefinedKey, sSubKey, KEY_READ));
}

std::string RegistryRoutines::CreateKey(HKEY lPredefinedKey, const std::string& sSubKey)
{
    HKEY created = nullptr;
    DWORD disposition = 0;
    char emptyClass[] = "";
    // security_ is all zero, so the new key gets default security and a handle that is not
    // inherited.
    if (::RegCreateKeyExA(lPredefinedKey, sSubKey.c_str(), 0, emptyClass, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, &security_, &created, &disposition) != ERROR_SUCCESS)
        return {};
    // Owning the handle closes it on return, because only the success text is handed back.
    const UniqueHKey key(created);
    return "0";
}

std::vector<std::string> RegistryRoutines::EnumRegistryKeys(HKEY hParent, const std::string& KeyName)
{
    std::vector<std::string> names;
    UniqueHKey opened;
    // An empty KeyName enumerates hParent directly; opened stays empty, so nothing is closed that
    // the caller owns.
    if (!KeyName.empty()) {
        opened = OpenKey(hParent, KeyName, KEY_READ);
        if (!opened)
            return names;
    }
    const HKEY key = opened ? opened.get() : hParent;

    // The loop ends on ERROR_NO_MORE_ITEMS or on any error other than a name too long for the
    // buffer.
    for (DWORD index = 0;; ++index) {
        char name[kNameChars] = {};
        DWORD nameLength = kNameChars;
        // Class names are not wanted; a one-character buffer is passed.
        char className[1] = {};
        DWORD classLength = 1;
        FILETIME lastWrite{};
        const LONG answer = ::RegEnumKeyExA(key, index, name, &nameLength, nullptr, className,
                                            &classLength, &lastWrite);
        if (answer == ERROR_SUCCESS)
            names.emplace_back(name);
        else if (answer != ERROR_MORE_DATA) // a name too long for the buffer is skipped
            break;
    }
    return names;
}

std::vector<RegistryEntry> RegistryRoutines::EnumRegistryValues(HKEY hParent, const std::string& KeyName)
{
    std::vector<RegistryEntry> entries;
    UniqueHKey opened;
    if (!KeyName.empty()) {
        opened = OpenKey(hParent, KeyName, KEY_READ);
        if (!opened)
            return entries;
    }
    const HKEY key = opened ? opened.get() : hParent;

    std::vector<unsigned char> data;
    for (DWORD index = 0;; ++index) {
        char name[kNameChars] = {};
        DWORD nameLength = kNameChars;
        DWORD type = REG_NONE;
        // The buffer is refilled with zeros for each value, so bytes of an earlier, longer value
        // never show in a shorter one.
        data.assign(kEnumBufferBytes, 0);
        DWORD length = kEnumBufferBytes;
        LONG answer = ::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &length);
        if (answer == ERROR_MORE_DATA) {
            data.assign(length, 0);
            // The first call overwrote nameLength, so it is reset before the retry.
            nameLength = kNameChars;
            answer = ::RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data.data(), &length);
        }
        if (answer != ERROR_SUCCESS)
            break;
        length = std::min<DWORD>(length, static_cast<DWORD>(data.size()));

        // nameLength is clamped to the buffer; an empty name is the key's default value.
        RegistryEntry entry{std::string(name, std::min<DWORD>(nameLength, kNameChars)), {}};
        switch (type) {
        case REG_SZ:
            entry.Data = StringData(data.data(), length);
            break;
        case REG_EXPAND_SZ: {
            // The expanded text carries its terminator, and TrimNull cuts it.
            std::string text = ExpandEnvironment(StringData(data.data(), length));
            entry.Data = TrimNull(text);
            break;
        }
        case REG_BINARY:
            entry.Data = HexPairs(data.data(), length);
            break;
        case REG_DWORD:
            // Only length bytes are read, so a value shorter than four bytes reads as padded with
            // zeros.
            entry.Data = LittleEndianInt32(data.data(), length);
            break;
        case REG_MULTI_SZ: {
            std::string text;
            // For "a\0b\0\0" this gives "a,b"; unlike QueryRegValue, a list starting with an empty
            // string still yields text.
            if (length >= 2)
                text.assign(reinterpret_cast<const char*>(data.data()), length - 2);
            for (char& c : text)
                if (c == '\0')
                    c = ',';
            entry.Data = std::move(text);
            break;
        }
        default:
            break;
        }
        // Values of any other type are listed too, with Data left empty.
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string RegistryRoutines::TrimNull(std::string& item)
{
    // "ab\0cd" becomes "ab", both in item and in the returned copy.
    const size_t nul = item.find('\0');
    if (nul != std::string::npos)
        item.erase(nul);
    return item;
}

} // namespace zarnex

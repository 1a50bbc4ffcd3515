#include "readings/EmptyExtensionKey.h"

#include "registry/NativeKey.h"
#include "registry/RegKey.h"

#include <algorithm>

namespace zarnex {

namespace {

// A value reads as text when it is a string with a character in it, or a number or
// binary data (which never read as the empty text); other types carry none.
bool HoldsText(const StoredValue& value)
{
    switch (value.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:
        return std::any_of(value.Bytes.begin(), value.Bytes.end(), [](unsigned char b) { return b != 0; });
    case REG_DWORD:
    case REG_BINARY:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsEmptyExtensionKey(HKEY root, const std::string& path)
{
    const std::string name = path.substr(path.rfind('\\') + 1);
    if (name.empty() || name.front() != '.')
        return false;
    const UniqueHKey key = OpenKey(root, path, KEY_READ);
    DWORD subKeys = 0;
    if (!key || ::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        subKeys != 0)
        return false;
    for (DWORD index = 0;; ++index) {
        StoredValue value;
        const LONG answer = EnumStoredValue(key.get(), index, value);
        if (answer == ERROR_NO_MORE_ITEMS)
            return true;
        if (answer != ERROR_SUCCESS || HoldsText(value))
            return false;
    }
}

} // namespace zarnex

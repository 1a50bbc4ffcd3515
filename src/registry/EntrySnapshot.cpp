#include "registry/EntrySnapshot.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

namespace zarnex {

namespace {

UniqueHKey OpenForReading(HKEY root, const std::string& keyPath)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, Widen(keyPath).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    return UniqueHKey(key);
}

std::optional<ValueData> ReadValue(HKEY key, const std::wstring& name)
{
    ValueData value{name, REG_NONE, {}};
    DWORD length = 0;
    for (int attempt = 0; attempt < 8; ++attempt) {
        value.Bytes.resize(length);
        const LONG answer = ::RegQueryValueExW(key, name.c_str(), nullptr, &value.Type,
                                               value.Bytes.empty() ? nullptr : value.Bytes.data(), &length);
        if (answer == ERROR_SUCCESS && length <= value.Bytes.size()) {
            value.Bytes.resize(length);
            return value;
        }
        if (answer != ERROR_SUCCESS && answer != ERROR_MORE_DATA)
            return std::nullopt;
    }
    return std::nullopt; // the value kept changing while it was read
}

} // namespace

std::optional<EntrySnapshot> SnapshotValue(HKEY root, const std::string& rootName, const std::string& keyPath,
                                           const std::string& valueName)
{
    const UniqueHKey key = OpenForReading(root, keyPath);
    if (!key)
        return std::nullopt;
    std::optional<ValueData> value = ReadValue(key.get(), Widen(valueName));
    if (!value)
        return std::nullopt;
    return EntrySnapshot{Widen(rootName + "\\" + keyPath), false, {std::move(*value)}};
}

std::optional<EntrySnapshot> SnapshotKey(HKEY root, const std::string& rootName, const std::string& keyPath)
{
    const UniqueHKey key = OpenForReading(root, keyPath);
    if (!key)
        return std::nullopt;
    DWORD subKeys = 0;
    DWORD longestName = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, &longestName,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        subKeys != 0)
        return std::nullopt;

    EntrySnapshot snapshot{Widen(rootName + "\\" + keyPath), true, {}};
    std::wstring name(longestName + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        const LONG answer =
            ::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (answer == ERROR_NO_MORE_ITEMS)
            break;
        if (answer != ERROR_SUCCESS)
            return std::nullopt;
        std::optional<ValueData> value = ReadValue(key.get(), std::wstring(name.data(), nameLength));
        if (!value)
            return std::nullopt;
        snapshot.Values.push_back(std::move(*value));
    }
    return snapshot;
}

} // namespace zarnex

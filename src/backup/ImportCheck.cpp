/*
 * Checks each section against the live registry: its key is opened read-only and every value the
 * section holds is read back and compared. A key that cannot be opened is reported once and its
 * values are skipped. yield runs at most once per 20 milliseconds of tick count.
 */
#include "backup/ImportCheck.h"

#include "registry/NativeKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <windows.h>

namespace zarnex {

std::vector<std::string> NotAsTheFileHolds(const std::vector<RegFileSection>& sections,
                                           const std::function<void()>& yield)
{
    std::vector<std::string> differing;
    unsigned long long yieldedAt = ::GetTickCount64();
    for (const RegFileSection& section : sections) {
        if (yield && ::GetTickCount64() - yieldedAt >= 20) {
            yield();
            yieldedAt = ::GetTickCount64();
        }
        const std::wstring_view key(section.Key);
        const size_t slash = key.find(L'\\');
        const std::optional<HKEY> root = RootKeyFromName(Narrow(key.substr(0, slash)));
        const UniqueHKey opened = root && slash != std::wstring_view::npos
                                      ? OpenKeyPath(*root, key.substr(slash + 1), KEY_QUERY_VALUE)
                                      : UniqueHKey();
        // A name with no backslash, such as a bare root, is read from the root itself; an unknown
        // root name or an unopenable key leaves holder null.
        const HKEY holder = opened ? opened.get() : slash == std::wstring_view::npos && root ? *root : nullptr;
        if (holder == nullptr) {
            differing.push_back(Narrow(key));
            continue;
        }
        for (const StoredValue& value : section.Values) {
            StoredValue there;
            // A value that cannot be read counts the same as one that reads back different.
            if (ReadStoredValue(holder, value.Name, there) != ERROR_SUCCESS || there != value)
                differing.push_back(Narrow(key) + " \"" + Narrow(value.Name) + "\"");
        }
    }
    return differing;
}

} // namespace zarnex

/*
 * Turns an undo file's sections into the entries a removal took, and checks those entries against
 * the live registry. UndoEntriesOf groups the sections in file order, using IsBelow and
 * HoldsNothingByDefault to tell a whole key from a single value. ExistsNow and IsAsTheFileHoldsIt
 * resolve each key name through PlaceOfKeyName and open the key only to query it.
 */
#include "backup/UndoEntries.h"

#include "registry/NativeKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <windows.h>

#include <algorithm>

namespace zarnex {

namespace {

// True when `key` lies below `above` (letter case ignored, as the registry does).
bool IsBelow(std::wstring_view key, std::wstring_view above) noexcept
{
    // The character after the prefix must be a backslash: HKEY_CURRENT_USER\Software\App\Sub is
    // below ...\App, but ...\Apple is not; nothing is below an empty name.
    return !above.empty() && key.size() > above.size() && key[above.size()] == L'\\' &&
           ::CompareStringOrdinal(key.data(), static_cast<int>(above.size()), above.data(),
                                  static_cast<int>(above.size()), TRUE) == CSTR_EQUAL;
}

// A key's default value that holds nothing: no removal takes one as a value of its own
// (it names no file), so a section of it alone is a key that went whole (an empty
// extension key, as the registry editor leaves them).
bool HoldsNothingByDefault(const StoredValue& value) noexcept
{
    const bool text = value.Type == REG_SZ || value.Type == REG_EXPAND_SZ;
    // Empty data of any type counts, and so does a string of zero bytes only, such as the lone
    // terminator 00 00 of an empty REG_SZ.
    return value.Name.empty() &&
           (value.Bytes.empty() || (text && std::all_of(value.Bytes.begin(), value.Bytes.end(), [](unsigned char b) {
                                        return b == 0;
                                    })));
}

} // namespace

std::optional<KeyPlace> PlaceOfKeyName(std::wstring_view key)
{
    // The root is everything before the first backslash: HKEY_CURRENT_USER\Software\App gives the
    // root name HKEY_CURRENT_USER and the path Software\App.
    const size_t slash = key.find(L'\\');
    if (slash == std::wstring_view::npos)
        return std::nullopt;
    std::string rootName = Narrow(key.substr(0, slash));
    const std::optional<HKEY> root = RootKeyFromName(rootName);
    if (!root)
        return std::nullopt;
    return KeyPlace{*root, std::move(rootName), Narrow(key.substr(slash + 1))};
}

std::vector<UndoEntry> UndoEntriesOf(std::vector<RegFileSection> sections)
{
    std::vector<UndoEntry> entries;
    for (RegFileSection& section : sections) {
        // The test is against the entry's own key, not the previous section's, so sub keys at any
        // depth join the same entry.
        if (!entries.empty() && IsBelow(section.Key, entries.back().Key)) {
            entries.back().WholeKey = true;
            entries.back().Sections.push_back(std::move(section));
            continue;
        }
        UndoEntry entry;
        // A section with no value, several values, or only an empty default starts a whole key;
        // one other value starts a value entry, which a following sub key section still makes
        // whole.
        entry.WholeKey = section.Values.size() != 1 || HoldsNothingByDefault(section.Values.front());
        entry.Key = section.Key;
        entry.Program = Narrow(section.Program);
        entry.Sections.push_back(std::move(section));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string UndoEntryName(const UndoEntry& entry)
{
    const StoredValue* value = entry.Value();
    // The default value shows as empty quotes after the key.
    return value == nullptr ? Narrow(entry.Key) : Narrow(entry.Key) + " \"" + Narrow(value->Name) + "\"";
}

bool IsUndoFileName(std::string_view name) noexcept
{
    return name.rfind("Removed(", 0) == 0 || name.rfind(std::string(kReplacedPrefix) + "(", 0) == 0;
}

bool ExistsNow(const UndoEntry& entry)
{
    const std::optional<KeyPlace> place = PlaceOfKeyName(entry.Key);
    // A key name with an unknown root, or a key that does not open, counts as not there.
    const UniqueHKey key = place ? OpenKeyPath(place->root, Widen(place->path), KEY_QUERY_VALUE) : UniqueHKey();
    if (!key)
        return false;
    const StoredValue* value = entry.Value();
    if (value == nullptr)
        return true;
    StoredValue there;
    return ReadStoredValue(key.get(), value->Name, there) == ERROR_SUCCESS;
}

bool IsAsTheFileHoldsIt(const UndoEntry& entry)
{
    for (const RegFileSection& section : entry.Sections) {
        const std::optional<KeyPlace> place = PlaceOfKeyName(section.Key);
        const UniqueHKey key = place ? OpenKeyPath(place->root, Widen(place->path), KEY_QUERY_VALUE) : UniqueHKey();
        if (!key)
            return false;
        for (const StoredValue& value : section.Values) {
            StoredValue there;
            // Each value must read back equal to the file's, by StoredValue's !=; values the
            // registry holds beyond the file's are not looked at.
            if (ReadStoredValue(key.get(), value.Name, there) != ERROR_SUCCESS || there != value)
                return false;
            if (!entry.WholeKey)
                return true; // a value's entry is that value alone
        }
    }
    return true;
}

} // namespace zarnex

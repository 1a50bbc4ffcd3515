/*
 * Finds the extension keys under a classes key whose default value names a file type being
 * removed, and works out what of each must go. ExtensionsNaming enumerates the sub keys that start
 * with a dot and reads only each one's default value. It reads the whole key and hands it to
 * JudgeExtension only when that value names a removed type. JudgeExtension turns the matching
 * values into result rows and records whether anything beyond descriptive values would remain.
 * Names in `removed` are compared after lower-casing, so callers must pass them in lower case.
 */
#include "leftovers/ExtensionLeftovers.h"

#include "registry/cRegSearch.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

// What an extension's values say of its files, without doing anything with them: they
// go with the file type when nothing else is left.
constexpr std::array<std::string_view, 2> kDescriptions = {"Content Type", "PerceivedType"};

} // namespace

ExtensionLeftover JudgeExtension(const std::string& rootName, const EntrySnapshot& extension,
                                 const std::set<std::string>& removed)
{
    ExtensionLeftover leftover;
    const std::string path = PathOf(extension, rootName);
    // Appends two zero bytes, a wide terminator, so text read from the copy ends even when the
    // stored data has none. The length passed stays the stored size, but at least 1.
    const auto row = [&](const std::string& keyPath, const StoredValue& value) {
        std::vector<unsigned char> bytes = value.Bytes;
        bytes.insert(bytes.end(), {0, 0});
        return ResultRow{RowKind::Value,
                         RootKeyFromName(rootName).value_or(nullptr),
                         rootName,
                         keyPath,
                         Narrow(value.Name),
                         cRegSearch::ValueText(value.Type, bytes.data(), std::max<size_t>(value.Bytes.size(), 1), true),
                         false,
                         EntryKind::FileType};
    };
    bool defaultGoes = false;
    bool othersLeft = false;
    for (const StoredValue& value : extension.Values) {
        // Only a REG_SZ default counts. For example, ".foo" with default "FooFile" goes when
        // "foofile" is in `removed`.
        if (value.Name.empty() && value.Type == REG_SZ && removed.count(LowerAscii(TextOf(value)))) {
            leftover.values.push_back(row(path, value));
            defaultGoes = true;
        } else if (!value.Bytes.empty() && !IsAmongIgnoringAsciiCase(Narrow(value.Name), kDescriptions) &&
                   std::any_of(value.Bytes.begin(), value.Bytes.end(), [](unsigned char b) { return b != 0; })) {
            othersLeft = true;
        }
    }
    // With no default going, the result has no rows and nothingElse stays false, so sub keys are
    // never looked at.
    if (!defaultGoes)
        return leftover;
    for (const EntrySnapshot& sub : extension.SubKeys) {
        const std::string name = SubKeyName(sub);
        const bool openWith = EqualIgnoringAsciiCase(name, "OpenWithProgids") || EqualIgnoringAsciiCase(name, "OpenWithList");
        // Any other sub key, or an OpenWith key with sub keys of its own, keeps the extension.
        if (!openWith || !sub.SubKeys.empty()) {
            othersLeft = true;
            continue;
        }
        for (const StoredValue& value : sub.Values) {
            // A named value not in `removed`, or a default value with data, keeps the extension.
            if (!value.Name.empty() && removed.count(LowerAscii(Narrow(value.Name))))
                leftover.values.push_back(row(path + "\\" + name, value));
            else if (!value.Name.empty() || !value.Bytes.empty())
                othersLeft = true;
        }
    }
    leftover.nothingElse = !othersLeft;
    return leftover;
}

std::vector<std::pair<Place, ExtensionLeftover>> ExtensionsNaming(const std::string& rootName,
                                                                  const std::string& classesRoot,
                                                                  const std::set<std::string>& removed)
{
    std::vector<std::pair<Place, ExtensionLeftover>> found;
    const std::optional<HKEY> root = RootKeyFromName(rootName);
    // An unknown root name yields nothing.
    if (!root)
        return found;
    const UniqueHKey classes = OpenKey(*root, classesRoot, KEY_READ);
    if (!classes)
        return found;
    std::vector<wchar_t> name(256);
    for (DWORD index = 0;; ++index) {
        // The length is reset on every pass because the enumeration call overwrites it with the
        // name's length.
        DWORD length = static_cast<DWORD>(name.size());
        // The loop ends at the first failure, including when no sub keys remain.
        if (::RegEnumKeyExW(classes.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        // Skips keys that do not start with a dot, and a lone ".".
        if (length < 2 || name[0] != L'.')
            continue;
        // Only the default value first: most extensions name no file type that goes.
        HKEY extension = nullptr;
        if (::RegOpenKeyExW(classes.get(), name.data(), 0, KEY_QUERY_VALUE, &extension) != ERROR_SUCCESS)
            continue;
        StoredValue byDefault;
        // The result is kept before the handle is closed so that the close cannot hide a failed
        // read.
        const LONG answer = ReadStoredValue(extension, L"", byDefault);
        ::RegCloseKey(extension);
        if (answer != ERROR_SUCCESS || byDefault.Type != REG_SZ || !removed.count(LowerAscii(TextOf(byDefault))))
            continue;
        const Place place{rootName, classesRoot + "\\" + Narrow(std::wstring_view(name.data(), length))};
        // A key that can no longer be read whole is skipped.
        if (const std::optional<EntrySnapshot> snapshot = Read(place))
            found.emplace_back(place, JudgeExtension(rootName, *snapshot, removed));
    }
    return found;
}

} // namespace zarnex

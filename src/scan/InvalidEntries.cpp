#include "scan/InvalidEntries.h"

#include "leftovers/Leftovers.h"
#include "readings/EmptyExtensionKey.h"
#include "readings/KnownKeys.h"
#include "readings/Places.h"
#include "readings/ValueReadings.h"
#include "registry/RegistryText.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <algorithm>

namespace zarnex {

namespace {

constexpr long kValueNameMatched = 1;
constexpr long kValueDataMatched = 2;

} // namespace

namespace {

// The empty extension keys of one classes key, in the order the registry lists them.
void AddEmptyExtensions(HKEY root, const std::string& rootName, const std::string& classesPath,
                        std::vector<ResultRow>& rows)
{
    const UniqueHKey classes = OpenKey(root, classesPath, KEY_READ);
    if (!classes)
        return;
    std::vector<wchar_t> name(256);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        const LONG answer = ::RegEnumKeyExW(classes.get(), index, name.data(), &length, nullptr, nullptr, nullptr,
                                            nullptr);
        if (answer == ERROR_MORE_DATA) {
            name.resize(name.size() * 2);
            --index;
            continue;
        }
        if (answer != ERROR_SUCCESS)
            break;
        // Only what can be named again exactly is listed (the walk counts the rest).
        const std::wstring_view wide(name.data(), length);
        if (wide.empty() || wide.front() != L'.' || !IsShowableName(wide))
            continue;
        std::string path = (classesPath.empty() ? std::string() : classesPath + "\\") + Narrow(wide);
        if (IsEmptyExtensionKey(root, path))
            rows.push_back(ResultRow{RowKind::Key, root, rootName, std::move(path), {}, {}, false,
                                     EntryKind::EmptyExtension});
    }
}

} // namespace

std::vector<ResultRow> FindEmptyExtensionRows()
{
    std::vector<ResultRow> rows;
    AddEmptyExtensions(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "", rows);
    // Another account's classes, which HKEY_CLASSES_ROOT does not show (the current
    // user's own are merged into it).
    const UniqueHKey users = OpenKey(HKEY_USERS, "", KEY_READ);
    std::vector<wchar_t> name(256);
    for (DWORD index = 0; users; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        if (::RegEnumKeyExW(users.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        const std::string account = Narrow(std::wstring_view(name.data(), length));
        const bool classes = account.size() > 8 && EqualIgnoringAsciiCase(account.substr(account.size() - 8), "_Classes");
        if (classes && !IsCurrentUserKey("HKEY_USERS", account))
            AddEmptyExtensions(HKEY_USERS, "HKEY_USERS", account, rows);
    }
    return rows;
}

void SetUpScanSearch(cRegSearch& search)
{
    search.RootKey(nullptr);
    search.StoredKeysOnce(true);
    search.SearchFlags(cRegSearch::kValueNames | cRegSearch::kValueData | cRegSearch::kExpandableText |
                       cRegSearch::kAnyCharacter);
    search.SearchString("\\:.");
}

bool IsSkippedByScan(const std::string& rootName, const std::string& keyPath) noexcept
{
    try {
        return IsNeverJudgedTree(rootName, keyPath);
    } catch (...) {
        return false; // out of memory: walked and judged value by value
    }
}

std::optional<ResultRow> MissingFileRow(Reading reading, const std::string& sRootKey, const std::string& sKey,
                                        const std::string& sValueN, const std::string& sValue, long lFound,
                                        PathLookup& lookup)
{
    // A value whose name and data both match is reported twice: only the report of
    // what its place judges makes a row.
    const bool byName = reading == Reading::NameIsFile || reading == Reading::NameIsSystemFile;
    if (NeverListed(reading) || lFound != (byName ? kValueNameMatched : kValueDataMatched))
        return std::nullopt;
    if (!IsMissingFileValue(reading, sRootKey, sKey, sValueN, sValue, lookup))
        return std::nullopt;
    return ResultRow{RowKind::Value, RootKeyFromName(sRootKey).value_or(nullptr), sRootKey, sKey, sValueN, sValue,
                     false, KindOfEntry(sRootKey, sKey)};
}

std::string WhyListed(const ResultRow& row, const LanguageText& text)
{
    const EntryKindName kind = NameOf(row.Type);
    std::string problem;
    if (row.Type == EntryKind::EmptyExtension) {
        problem = FillPlaceholders(text("76", "%1 holds nothing"), {row.KeyPath});
    } else if (const std::optional<LeftoverEvidence> evidence = EvidenceOf(row)) {
        // A program's leftover, or a registration: what made it one.
        switch (evidence->Why) {
        case Because::FileTypeGoes:
            problem = FillPlaceholders(text("84", "names the file type %1, which goes with it"), {evidence->Name});
            break;
        case Because::ClassGone:
            problem = FillPlaceholders(text("96", "names the class %1, which is gone or goes with it"), {evidence->Name});
            break;
        case Because::EntryGone:
            problem = FillPlaceholders(text("119", "names %1, which is gone or goes with it"), {evidence->Name});
            break;
        case Because::FileMissing:
            problem = FillPlaceholders(text("75", "%1 does not exist"), {evidence->Name});
            break;
        }
    } else if (row.Kind == RowKind::Key) {
        problem = FillPlaceholders(text("76", "%1 holds nothing"), {row.KeyPath});
    } else {
        // The file the scan missed, found again: a row keeps only what it shows.
        PathLookup lookup;
        std::string missing;
        if (!IsMissingFileValue(row.RootName, row.KeyPath, row.ValueName, row.ValueText, lookup, &missing))
            missing = row.Column(3);
        problem = FillPlaceholders(text("75", "%1 does not exist"), {missing});
    }
    // Named with the program that left it, when the scan can tell.
    const std::string what = row.Program.empty()
                                 ? text(kind.LanguageKey, kind.English)
                                 : FillPlaceholders(text("135", "%1 of %2"), {text(kind.LanguageKey, kind.English), row.Program});
    return what + ": " + problem;
}

} // namespace zarnex

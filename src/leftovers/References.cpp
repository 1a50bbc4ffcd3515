/*
 * Decides whether the classes and ProgIDs that COM and shell keys name still work, within one
 * classes root and one removal. ReferencesIn walks the reference table against a key snapshot and
 * returns each class or ProgID name it finds. ReferenceTargets reads a named entry from its own
 * root's classes first, then from HKEY_CLASSES_ROOT. ClassWorks follows TreatAs chains and then
 * checks the server files. IsCurrentVersionOfAWorkingProgId builds an index of every CurVer
 * pointer on its first call and reuses it for every later call.
 */
#include "leftovers/References.h"

#include "readings/KnownKeys.h"
#include "readings/MissingFileRule.h"
#include "readings/PathLookup.h"
#include "registry/cRegSearch.h"
#include "registry/RegKey.h"
#include "registry/RootKeys.h"
#include "win/Text.h"

#include <windows.h>

namespace zarnex {

namespace {

// A reference: in a key of `kind`, the value `value` of the sub key `at` ("" the key
// itself; "@" the default value) names a class or a ProgID. A newcomer adds a line.
struct Reference {
    // Compared exactly, with case, against the kind passed to ReferencesIn.
    std::string_view kind;
    std::string_view at;
    std::string_view value;
    Referred to;
    std::string_view why;
};

// Rows are tried in order, so ReferencesIn returns them in this order, and ClassWorks follows
// TreatAs before AutoTreatAs.
constexpr Reference kReferences[] = {
    {"verb", "", "ExplorerCommandHandler", Referred::Class, "the class that runs the verb (IExplorerCommand)"},
    {"verb", "command", "DelegateExecute", Referred::Class, "the class the command delegates to"},
    {"verb", "DropTarget", "CLSID", Referred::Class, "the class that takes the verb's files (IDropTarget)"},
    {"progid", "CurVer", "@", Referred::ProgId, "a version-independent ProgID's current version"},
    {"progid", "CLSID", "@", Referred::Class, "the class a ProgID creates"},
    {"class", "TreatAs", "@", Referred::Class, "the class that emulates this one"},
    {"class", "AutoTreatAs", "@", Referred::Class, "the class that emulates this one by default"},
};

// Returns the first value whose name matches ignoring ASCII case, is REG_SZ or REG_EXPAND_SZ, and
// has non-empty text; a value with empty text does not end the search.
std::optional<std::string> StringValue(const EntrySnapshot& key, std::string_view name)
{
    for (const StoredValue& value : key.Values)
        if (EqualIgnoringAsciiCase(Narrow(value.Name), name) && (value.Type == REG_SZ || value.Type == REG_EXPAND_SZ)) {
            // Two zero bytes are appended so the text ends even when the stored data has no
            // terminator; the length passed on is still the stored size.
            std::vector<unsigned char> bytes = value.Bytes;
            bytes.insert(bytes.end(), {0, 0});
            std::string text = cRegSearch::ValueText(value.Type, bytes.data(), value.Bytes.size(), true);
            if (!text.empty())
                return text;
        }
    return std::nullopt;
}

} // namespace

std::vector<ReferenceFound> ReferencesIn(std::string_view kind, const EntrySnapshot& key)
{
    std::vector<ReferenceFound> found;
    for (const Reference& reference : kReferences) {
        if (reference.kind != kind)
            continue;
        // A row whose sub key is absent yields nothing for this key.
        const EntrySnapshot* holder = reference.at.empty() ? &key : SubKeyNamed(key, reference.at);
        if (holder == nullptr)
            continue;
        // "@" stands for the default value, whose name is empty.
        if (std::optional<std::string> name = StringValue(*holder, reference.value == "@" ? "" : reference.value))
            found.push_back(ReferenceFound{reference.to, std::move(*name)});
    }
    return found;
}

ReferenceTargets::ReferenceTargets(std::string rootName, std::string classesRoot, std::set<std::string> going,
                                   PathLookup& lookup)
    : rootName_(std::move(rootName)), classesRoot_(std::move(classesRoot)), going_(std::move(going)), lookup_(lookup)
{
}

std::optional<EntrySnapshot> ReferenceTargets::Read(const std::string& below)
{
    // An unknown root name or an empty path reads nothing.
    const std::optional<HKEY> root = RootKeyFromName(rootName_);
    if (!root || below.empty())
        return std::nullopt;
    // For example, classesRoot_ "Software\Classes" and below "CLSID\{…}" give
    // "Software\Classes\CLSID\{…}"; an empty classesRoot_ leaves below unchanged.
    const std::string path = classesRoot_.empty() ? below : classesRoot_ + "\\" + below;
    if (std::optional<EntrySnapshot> own = SnapshotKey(*root, rootName_, path))
        return own;
    // The merged view: a user's class may refer to the machine's and the other way.
    return SnapshotKey(HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", below);
}

bool ReferenceTargets::Works(const ReferenceFound& target)
{
    return target.to == Referred::Class ? ClassWorks(target.name, 0) : ProgIdWorks(target.name);
}

bool ReferenceTargets::ClassWorks(std::string_view clsid, int depth)
{
    // going_ is looked up lower-cased, so it must hold lower-case names. Depth stops a TreatAs
    // chain after five hops, so a cycle counts as not working.
    if (going_.count(LowerAscii(clsid)) || clsid.empty() || clsid.front() != '{' || depth > 4)
        return false;
    const std::optional<EntrySnapshot> key = Read("CLSID\\" + std::string(clsid));
    if (!key)
        return false;
    // The first class reference naming another class decides alone; this class's own servers are
    // then never checked. A TreatAs naming the class itself is skipped.
    for (const ReferenceFound& treatAs : ReferencesIn("class", *key))
        if (treatAs.to == Referred::Class && !EqualIgnoringAsciiCase(treatAs.name, clsid))
            return ClassWorks(treatAs.name, depth + 1);
    bool server = false;
    // For example, an InprocServer32 default of "ole32.dll" has no '\' or ':' and counts as there;
    // "C:\App\x.dll" counts only if it may exist. A server key without a string default is
    // ignored.
    for (const std::string_view kind : {"InprocServer32", "LocalServer32"})
        if (const EntrySnapshot* sub = SubKeyNamed(*key, kind))
            if (const std::optional<std::string> path = StringValue(*sub, "")) {
                server = true;
                const ValueScope scope = ScopeOf(rootName_, Narrow(sub->Key));
                if (MayNameExistingFile(*path, scope, lookup_) || path->find_first_of("\\:") == std::string::npos)
                    return true; // there, or named bare (a system library)
            }
    // Servers were named, but none of them may exist.
    return !server;
}

bool ReferenceTargets::ProgIdWorks(std::string_view progId)
{
    return !going_.count(LowerAscii(progId)) && Read(std::string(progId)).has_value();
}

bool ReferenceTargets::IsCurrentVersionOfAWorkingProgId(std::string_view progId)
{
    // Built once per object, and only from this root's own classes, not the merged view.
    if (!currentVersions_) {
        // Every ProgID's CurVer, read once: which version-independent ProgIDs lead where.
        currentVersions_.emplace();
        const std::optional<HKEY> root = RootKeyFromName(rootName_);
        const UniqueHKey classes = root ? OpenKey(*root, classesRoot_, KEY_READ) : UniqueHKey();
        std::vector<wchar_t> name(256);
        for (DWORD index = 0; classes; ++index) {
            DWORD length = static_cast<DWORD>(name.size());
            if (::RegEnumKeyExW(classes.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            const std::wstring curVer = std::wstring(name.data(), length) + L"\\CurVer";
            HKEY key = nullptr;
            // Keys starting with '.' are extensions, not ProgIDs.
            if (name[0] == L'.' || ::RegOpenKeyExW(classes.get(), curVer.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
                continue;
            StoredValue value;
            if (ReadStoredValue(key, L"", value) == ERROR_SUCCESS && value.Type == REG_SZ) {
                std::vector<unsigned char> bytes = value.Bytes;
                bytes.insert(bytes.end(), {0, 0});
                // Keyed by the lower-cased CurVer target; the mapped value is the ProgID as
                // enumerated, so one version can have several referrers.
                currentVersions_->emplace(LowerAscii(cRegSearch::ValueText(REG_SZ, bytes.data(), value.Bytes.size())),
                                          Narrow(std::wstring_view(name.data(), length)));
            }
            ::RegCloseKey(key);
        }
    }
    const auto [first, last] = currentVersions_->equal_range(LowerAscii(progId));
    for (auto referrer = first; referrer != last; ++referrer) {
        if (going_.count(LowerAscii(referrer->second)))
            continue;
        // The version-independent ProgID works when it holds more than its pointer.
        if (const std::optional<EntrySnapshot> key = Read(referrer->second);
            key && (key->SubKeys.size() > 1 || !key->Values.empty()))
            return true;
    }
    return false;
}

} // namespace zarnex

/*
 * Decides whether a key snapshot is a leftover for the pattern it was given. Is hands each pattern
 * to a check that looks for evidence: a value naming a missing file, or references to classes or
 * ProgIDs in `going_`. Every check except Extension also requires NothingWorks, which fails when
 * any string value in the tree may name an existing file. Some checks call Is again on sub keys.
 * Reference lookups go through one ReferenceTargets, built for a key's classes root and reused
 * while later keys share that root. `lookup_` is held by reference, so it must outlive the check.
 */
#include "leftovers/LeftoverCheck.h"

#include "readings/KnownKeys.h"
#include "readings/MissingFileRule.h"
#include "readings/ValueReadings.h"
#include "win/Text.h"

#include <algorithm>
#include <array>

namespace zarnex {

namespace {

// A file type's own sub keys that say what it is but make nothing work.
// Its CurVer and CLSID are references, judged as such (References.h).
constexpr std::array<std::string_view, 6> kFileTypeParts = {"shell", "DefaultIcon", "SupportedTypes", "Capabilities",
                                                            "CurVer", "CLSID"};

} // namespace

bool LeftoverCheck::Is(Pattern pattern, const EntrySnapshot& key)
{
    switch (pattern) {
    case Pattern::Uninstall:
        return Uninstall(key);
    case Pattern::AppPath:
    case Pattern::Icon:
        // App paths and icons share one test: the default names a missing file and nothing in the
        // tree names a file that is there.
        return DefaultNamesMissingFile(key) && NothingWorks(key);
    case Pattern::Verb:
        return Verb(key);
    case Pattern::Shell:
        // A shell key with no verbs is not a leftover, because EverySubKeyIs rejects an empty
        // holder.
        return EverySubKeyIs(key, Pattern::Verb) && NothingWorks(key);
    case Pattern::FileType:
        return FileType(key);
    case Pattern::ComClass:
        // A class emulated by one that works is served by it.
        return (Names(key, "InprocServer32") || Names(key, "LocalServer32")) && !ReferencesWorking("class", key) &&
               NothingWorks(key);
    case Pattern::TypeLibVersion:
        return TypeLibVersion(key);
    case Pattern::TypeLib:
        return EverySubKeyIs(key, Pattern::TypeLibVersion);
    case Pattern::Extension:
        return false; // judged by what it names, see ExtensionLeftover
    case Pattern::Capabilities:
        return Capabilities(key);
    }
    // Reached only for a value outside the enum.
    return false;
}

// Depth first: the key's own values are tried before its sub keys, and the first missing file
// found is returned.
std::optional<std::string> LeftoverCheck::MissingFileIn(const EntrySnapshot& key)
{
    const std::string path = PathOf(key, rootName_);
    for (const StoredValue& value : key.Values) {
        std::string missing;
        if (IsString(value) &&
            IsMissingFileValue(rootName_, path, Narrow(value.Name), TextOf(value), lookup_, &missing))
            return missing;
    }
    for (const EntrySnapshot& sub : key.SubKeys)
        if (std::optional<std::string> missing = MissingFileIn(sub))
            return missing;
    return std::nullopt;
}

bool LeftoverCheck::ValueNamesMissingFile(const EntrySnapshot& key, std::string_view name)
{
    const StoredValue* value = ValueOf(key, name);
    // Only string values can name a file. A missing value, or one of another type, gives false.
    return value && IsString(*value) &&
           IsMissingFileValue(rootName_, PathOf(key, rootName_), std::string(name), TextOf(*value), lookup_);
}

bool LeftoverCheck::DefaultNamesMissingFile(const EntrySnapshot& key)
{
    return ValueNamesMissingFile(key, "");
}

bool LeftoverCheck::Names(const EntrySnapshot& key, std::string_view name)
{
    // An absent sub key gives false.
    const EntrySnapshot* sub = SubKeyNamed(key, name);
    return sub && DefaultNamesMissingFile(*sub);
}

// A tree without string values counts as one where nothing works.
bool LeftoverCheck::NothingWorks(const EntrySnapshot& key)
{
    const std::string path = PathOf(key, rootName_);
    const ValueScope scope = ScopeOf(rootName_, path);
    for (const StoredValue& value : key.Values)
        if (IsString(value) && MayNameExistingFile(TextOf(value), scope, lookup_))
            return false;
    for (const EntrySnapshot& sub : key.SubKeys)
        if (!NothingWorks(sub))
            return false;
    return true;
}

bool LeftoverCheck::EverySubKeyIs(const EntrySnapshot& key, Pattern pattern)
{
    // An empty holder shows nothing gone, so it is not a leftover.
    if (key.SubKeys.empty())
        return false;
    for (const EntrySnapshot& sub : key.SubKeys)
        if (!Is(pattern, sub))
            return false;
    return NothingWorks(key);
}

// A WindowsInstaller DWORD of 1 is stored as bytes 1,0,0,0, and only the first byte is read.
bool LeftoverCheck::Uninstall(const EntrySnapshot& key)
{
    // The Windows Installer's products are removed by uninstalling them.
    if (const StoredValue* installer = ValueOf(key, "WindowsInstaller");
        installer && installer->Type == REG_DWORD && !installer->Bytes.empty() && installer->Bytes[0] == 1)
        return false;
    // Any string value mentioning msiexec, in any ASCII case, also marks an Installer product.
    for (const StoredValue& value : key.Values)
        if (IsString(value)) {
            std::string text = TextOf(value);
            std::transform(text.begin(), text.end(), text.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
            if (text.find("msiexec") != std::string::npos)
                return false;
        }
    return ValueNamesMissingFile(key, "UninstallString") && NothingWorks(key);
}

bool LeftoverCheck::Verb(const EntrySnapshot& key)
{
    // A handler class that works serves the verb, whatever its command names.
    if (ReferencesWorking("verb", key))
        return false;
    // Reaching here, any reference the verb has is to something that does not work.
    const bool handled = !ReferencesIn("verb", key).empty(); // by classes gone, or going
    const EntrySnapshot* command = SubKeyNamed(key, "command");
    // Without a command sub key, only such references can show the verb is gone.
    if (command == nullptr)
        return handled && NothingWorks(key);
    if (const StoredValue* descriptor = ValueOf(*command, "command"); descriptor && descriptor->Type == REG_MULTI_SZ)
        return false; // the Installer's: it installs the program when the verb is used
    const StoredValue* program = ValueOf(*command, "");
    const bool noProgram = program == nullptr || !IsString(*program) || TextOf(*program).empty();
    // With no program named, the references decide. Otherwise the command's default must name a
    // missing file.
    if (!(noProgram ? handled : DefaultNamesMissingFile(*command)))
        return false;
    return NothingWorks(key);
}

bool LeftoverCheck::FileType(const EntrySnapshot& key)
{
    // Its current version or its class still works; or a ProgID that works leads
    // here as its current version.
    if (ReferencesWorking("progid", key) || TargetsFor(key).IsCurrentVersionOfAWorkingProgId(SubKeyName(key)))
        return false;
    // A ProgID whose class, or current version, goes with the removal.
    bool evidence = false;
    // Evidence, for example, is a CurVer naming "app.doc.2" while "app.doc.2" is in `going_`.
    for (const ReferenceFound& reference : ReferencesIn("progid", key))
        evidence = evidence || going_.count(LowerAscii(reference.name)) > 0;
    for (const EntrySnapshot& sub : key.SubKeys) {
        const std::string name = SubKeyName(sub);
        const bool known = std::any_of(kFileTypeParts.begin(), kFileTypeParts.end(),
                                       [&](std::string_view part) { return EqualIgnoringAsciiCase(name, part); });
        if (!known)
            return false; // a class, a handler, something this program's files do not decide
        // An empty shell key neither blocks nor counts as evidence. A shell key with verbs must be
        // a leftover shell and then counts.
        if (EqualIgnoringAsciiCase(name, "shell")) {
            if (!sub.SubKeys.empty() && !Is(Pattern::Shell, sub))
                return false;
            evidence = evidence || !sub.SubKeys.empty();
        } else if (EqualIgnoringAsciiCase(name, "DefaultIcon")) {
            if (!Is(Pattern::Icon, sub))
                return false;
            evidence = true;
        }
    }
    return evidence && NothingWorks(key);
}

bool LeftoverCheck::Capabilities(const EntrySnapshot& key)
{
    size_t associations = 0;
    for (const std::string_view list : {"FileAssociations", "URLAssociations", "MIMEAssociations"})
        if (const EntrySnapshot* sub = SubKeyNamed(key, list))
            for (const StoredValue& value : sub->Values) {
                // Non-string and empty association values are neither counted nor checked.
                if (!IsString(value) || TextOf(value).empty())
                    continue;
                ++associations;
                if (TargetsFor(key).Works(ReferenceFound{Referred::ProgId, TextOf(value)}))
                    return false;
            }
    // A registration with no associations shows nothing gone.
    return associations > 0 && NothingWorks(key);
}

bool LeftoverCheck::TypeLibVersion(const EntrySnapshot& key)
{
    bool missing = false;
    // One language's win32 or win64 file gone is enough evidence. NothingWorks still rejects a
    // tree that names another file that is there.
    for (const EntrySnapshot& language : key.SubKeys)
        for (const std::string_view platform : {"win32", "win64"})
            missing = missing || Names(language, platform);
    return missing && NothingWorks(key);
}

ReferenceTargets& LeftoverCheck::TargetsFor(const EntrySnapshot& key)
{
    const std::string path = PathOf(key, rootName_);
    const std::optional<std::string_view> classes = ClassesPath(rootName_, path);
    // Outside the classes (a Capabilities key), the classes of the same root.
    std::string root = classes ? path.substr(0, path.size() - classes->size()) : std::string("Software\\Classes");
    while (!root.empty() && root.back() == '\\')
        root.pop_back();
    // Targets are rebuilt only when the classes root changes, so keys that alternate between roots
    // rebuild them each time.
    if (!targets_ || targetsRoot_ != root) {
        targets_.emplace(rootName_, root, going_, lookup_);
        targetsRoot_ = root;
    }
    return *targets_;
}

// Stops at the first reference that works.
bool LeftoverCheck::ReferencesWorking(std::string_view kind, const EntrySnapshot& key)
{
    for (const ReferenceFound& reference : ReferencesIn(kind, key))
        if (TargetsFor(key).Works(reference))
            return true;
    return false;
}

} // namespace zarnex

#pragma once
// Judges one key, read whole, against the pattern its shape gives it (LeftoverShapes.h):
// the evidence the pattern asks for (an uninstaller, a program, an icon, a server that
// is gone), and nothing in its tree that still works, with the references COM and the
// shell follow (References.h).

#include "leftovers/LeftoverShapes.h"
#include "leftovers/References.h"
#include "readings/PathLookup.h"
#include "registry/EntrySnapshot.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zarnex {

class LeftoverCheck {
public:
    // `going`: lower-case names of the classes and ProgIDs the same removal takes.
    LeftoverCheck(std::string rootName, PathLookup& lookup, std::set<std::string> going = {})
        : rootName_(std::move(rootName)), lookup_(lookup), going_(std::move(going))
    {
    }

    // True when the key, of that pattern, is a leftover: the evidence its pattern asks
    // for is there, and nothing in its tree still works.
    [[nodiscard]] bool Is(Pattern pattern, const EntrySnapshot& key);

    // The first file a value of the tree names that is gone.
    [[nodiscard]] std::optional<std::string> MissingFileIn(const EntrySnapshot& key);

private:
    // True when the key's value `name` names a missing file.
    [[nodiscard]] bool ValueNamesMissingFile(const EntrySnapshot& key, std::string_view name);
    [[nodiscard]] bool DefaultNamesMissingFile(const EntrySnapshot& key);

    // True when the sub key `name` has a default value that names a missing file.
    [[nodiscard]] bool Names(const EntrySnapshot& key, std::string_view name);

    // No value of the tree may name a file that is there.
    [[nodiscard]] bool NothingWorks(const EntrySnapshot& key);

    // A holder (a shell key, a type library) with sub keys, every one a leftover.
    [[nodiscard]] bool EverySubKeyIs(const EntrySnapshot& key, Pattern pattern);

    // An uninstall entry whose uninstaller is gone, not one the Windows Installer holds.
    [[nodiscard]] bool Uninstall(const EntrySnapshot& key);

    // A verb whose program is gone, or that only handler classes gone or going ran.
    [[nodiscard]] bool Verb(const EntrySnapshot& key);

    // A file type with nothing that works: no verb, no icon, no class or current version
    // that works, only descriptive values; and something that shows it is gone: a verb
    // or an icon gone, or its class or current version going.
    [[nodiscard]] bool FileType(const EntrySnapshot& key);

    // A default-programs registration: every file, URL and MIME association names a
    // type that is gone or goes, and nothing in it works.
    [[nodiscard]] bool Capabilities(const EntrySnapshot& key);

    // A type library version whose every file is gone.
    [[nodiscard]] bool TypeLibVersion(const EntrySnapshot& key);

    // The classes and ProgIDs the key's references name, in the key's own classes.
    [[nodiscard]] ReferenceTargets& TargetsFor(const EntrySnapshot& key);

    // True when one of the key's references of `kind` names something that works.
    [[nodiscard]] bool ReferencesWorking(std::string_view kind, const EntrySnapshot& key);

    std::string rootName_;
    PathLookup& lookup_;
    std::set<std::string> going_;
    std::optional<ReferenceTargets> targets_;
    std::string targetsRoot_;
};

} // namespace zarnex

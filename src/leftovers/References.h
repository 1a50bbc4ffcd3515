#pragma once
// The references between keys of the classes that COM and the shell follow: a verb
// run by a handler class, a version-independent ProgID's current version, a class
// emulated by another. A key that refers to a class or ProgID that is registered and
// works keeps working through it; one that refers only to what is gone, or goes in
// the same removal, works no more. And a key that something working refers to is
// needed, whatever its own values say. The table is in References.cpp.

#include "registry/EntrySnapshot.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

class PathLookup;

enum class Referred { Class, ProgId };

// What one reference in a key's tree names.
struct ReferenceFound {
    Referred to;
    std::string name; // "{CLSID}" or a ProgID
};

// The references a key of the given kind holds ("verb", "progid", "class"), from the
// table: the values a key of that kind, or its sub keys, hold.
[[nodiscard]] std::vector<ReferenceFound> ReferencesIn(std::string_view kind, const EntrySnapshot& key);

// Answers whether the classes and ProgIDs that references name still work, in one
// classes key (the machine's, a user's) and knowing what the removal takes with it.
class ReferenceTargets {
public:
    // `classesRoot`: the path of the classes below the root ("Software\Classes").
    // `going`: lower-case names of the classes and ProgIDs the same removal takes.
    ReferenceTargets(std::string rootName, std::string classesRoot, std::set<std::string> going, PathLookup& lookup);

    // A class works when it is registered and not going, and its server (or the
    // class it is treated as) may be there; a class with no server of its own
    // counts as working (the shell's, a system's).
    [[nodiscard]] bool Works(const ReferenceFound& target);

    // True when a ProgID that works names this one as its current version (CurVer).
    [[nodiscard]] bool IsCurrentVersionOfAWorkingProgId(std::string_view progId);

private:
    [[nodiscard]] bool ClassWorks(std::string_view clsid, int depth);
    [[nodiscard]] bool ProgIdWorks(std::string_view progId);
    [[nodiscard]] std::optional<EntrySnapshot> Read(const std::string& below);

    std::string rootName_;
    std::string classesRoot_;
    std::set<std::string> going_;
    PathLookup& lookup_;
    std::optional<std::multimap<std::string, std::string>> currentVersions_; // CurVer target -> ProgID
};

} // namespace zarnex

#pragma once
// The entries the user keeps: no scan lists them again (the window's, the automatic
// cleanup's, /scan's or /clean's). They are kept with the settings, as a multi-string
// of entry names (see EntryName) a person can read, one an entry:
//   HKEY_CURRENT_USER\Software\App "Path"
//   HKEY_CLASSES_ROOT\.abc

#include "entries/ResultRow.h"
#include "registry/RegistryRoutines.h"

#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

class IgnoredEntries {
public:
    // Reads the list from the multi-string value `value` of HKEY_LOCAL_MACHINE\key:
    // one entry a string or a line; lines that name no entry are skipped.
    IgnoredEntries(RegistryRoutines& registry, std::string key, std::string value);

    // Why the list is there but could not be read at all (no access, no text in it);
    // empty when it was read, or is not there. Nothing may then be removed unasked:
    // what the user chose to keep is not known.
    [[nodiscard]] const std::string& ReadError() const noexcept { return readError_; }

    // True for a line in the form EntryName writes: a root, a key path and perhaps a
    // quoted value name, without control characters.
    [[nodiscard]] static bool IsEntryName(std::string_view line);

    [[nodiscard]] bool Contains(const ResultRow& row) const;
    [[nodiscard]] const std::vector<std::string>& Names() const noexcept { return names_; }

    // Each changes the list and writes it back at once.
    void Add(const ResultRow& row);
    void Remove(const std::string& name);

private:
    void Save();

    RegistryRoutines& registry_;
    std::string key_;
    std::string value_;
    std::vector<std::string> names_;
    std::string readError_;
};

} // namespace zarnex

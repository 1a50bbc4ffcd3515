#pragma once
// The keys a removal has set aside, written down in the registry beside the settings
// before each is renamed and crossed out once it is gone or has its name back. A removal
// cut short (the program killed, the machine switched off) leaves its lines, and the
// next removal or scan gives those keys their names back (FinishInterruptedRemovals).
// The journal lives in the registry, as the keys do: both are kept, or neither.

#include <string>
#include <vector>

namespace zarnex {

struct SetAsideKey {
    std::string RootName;   // "HKEY_CURRENT_USER"
    std::string ParentPath; // the parent's path below the root; empty right below it
    std::wstring Name;      // the key's own name
    std::wstring Aside;     // the name it is set aside under, below the same parent
    std::string UndoFile;   // the undo file that holds the key
    friend bool operator==(const SetAsideKey&, const SetAsideKey&) = default;
};

class SetAsideJournal {
public:
    // The journal: the multi-string value "SetAside" of HKEY_LOCAL_MACHINE\key.
    explicit SetAsideJournal(std::string key = "Software\\Zarnex");

    // Writes the line down before the key is renamed; false when it could not be, and
    // then the key must not be set aside.
    [[nodiscard]] bool Add(const SetAsideKey& key) const;
    // Crosses the line out.
    void Remove(const SetAsideKey& key) const;
    // The lines written down and not crossed out.
    [[nodiscard]] std::vector<SetAsideKey> Entries() const;

private:
    [[nodiscard]] bool Write(const std::vector<SetAsideKey>& entries) const;

    std::string key_;
};

} // namespace zarnex

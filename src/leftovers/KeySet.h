#pragma once
// A set of keys that stays small however many it holds: each key is kept as a 64-bit
// hash of its root's name and path. A key that only shares another's hash counts as
// held, so it serves where holding one key too many errs on the safe side (the keys the
// walk saw holding more than a deleted program's paths, which are no husk of it).

#include "leftovers/LeftoverShapes.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace zarnex {

class KeySet {
public:
    void Add(std::string_view rootName, std::string_view path);
    [[nodiscard]] bool Contains(const Place& place) const;
    void Clear() noexcept { hashes_.clear(); }

private:
    [[nodiscard]] static std::uint64_t HashOf(std::string_view rootName, std::string_view path) noexcept;

    std::unordered_set<std::uint64_t> hashes_;
};

} // namespace zarnex

#include "leftovers/KeySet.h"

namespace zarnex {

void KeySet::Add(std::string_view rootName, std::string_view path)
{
    hashes_.insert(HashOf(rootName, path));
}

bool KeySet::Contains(const Place& place) const
{
    return hashes_.count(HashOf(place.rootName, place.path)) > 0;
}

// FNV-1a over the root's name, a backslash and the path, as they are spelt.
std::uint64_t KeySet::HashOf(std::string_view rootName, std::string_view path) noexcept
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    add(rootName);
    add("\\");
    add(path);
    return hash;
}

} // namespace zarnex

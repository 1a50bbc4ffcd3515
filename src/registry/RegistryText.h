#pragma once
// How registry data bytes become text, shared by the registry layer and the search.

#include <string>

namespace zarnex {

// String data of n bytes: the terminating NUL is dropped when there is one. Data
// written without a terminator keep their last character.
[[nodiscard]] std::string StringData(const unsigned char* data, size_t n);

// Each byte as two upper-case hexadecimal digits, the pairs separated by single spaces.
[[nodiscard]] std::string HexPairs(const unsigned char* data, size_t n);

} // namespace zarnex

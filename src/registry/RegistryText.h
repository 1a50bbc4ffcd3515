#pragma once
// How registry data bytes become text, shared by the registry layer and the search.

#include <string>
#include <string_view>

namespace zarnex {

// String data of n bytes: the terminating NUL is dropped when there is one. Data
// written without a terminator keep their last character.
[[nodiscard]] std::string StringData(const unsigned char* data, size_t n);

// Each byte as two upper-case hexadecimal digits, the pairs separated by single spaces.
[[nodiscard]] std::string HexPairs(const unsigned char* data, size_t n);
// The same, appended to `text`.
void AppendHexPairs(const unsigned char* data, size_t n, std::string& text);

// True when the text holds half of a surrogate pair without its other half: such a
// text has no UTF-8 form and comes back changed from any conversion.
[[nodiscard]] bool HasLoneSurrogate(std::wstring_view text) noexcept;

// True when a key or value name can be shown, written to a .reg file and named again
// exactly: no control character (a NUL, a line break, a tab) and no lone surrogate.
[[nodiscard]] bool IsShowableName(std::wstring_view name) noexcept;

} // namespace zarnex

/*
 * Turns raw registry data and names into text and checks wide names. The helpers hold no state of
 * their own and read only the bytes passed to them.
 */
#include "registry/RegistryText.h"

namespace zarnex {

std::string StringData(const unsigned char* data, size_t n)
{
    // Only one terminating NUL is dropped.
    if (n > 0 && data[n - 1] == '\0')
        --n;
    return std::string(reinterpret_cast<const char*>(data), n);
}

std::string HexPairs(const unsigned char* data, size_t n)
{
    std::string text;
    AppendHexPairs(data, n, text);
    return text;
}

void AppendHexPairs(const unsigned char* data, size_t n, std::string& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The reserve assumes three characters per byte, which covers the spaces.
    text.reserve(text.size() + n * 3);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
}

bool HasLoneSurrogate(std::wstring_view text) noexcept
{
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A high surrogate followed by a low one is skipped as a pair. Any other value from D800
        // to DFFF, such as a lone DE00, is reported.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i; // a whole pair
        else if (c >= 0xD800 && c <= 0xDFFF)
            return true;
    }
    return false;
}

bool IsShowableName(std::wstring_view name) noexcept
{
    // Only C0 control characters are rejected; 0x7F passes.
    for (const wchar_t c : name)
        if (c < 0x20)
            return false;
    return !HasLoneSurrogate(name);
}

} // namespace zarnex

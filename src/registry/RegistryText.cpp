#include "registry/RegistryText.h"

namespace zarnex {

std::string StringData(const unsigned char* data, size_t n)
{
    if (n > 0 && data[n - 1] == '\0')
        --n;
    return std::string(reinterpret_cast<const char*>(data), n);
}

std::string HexPairs(const unsigned char* data, size_t n)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(n * 3);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            text += ' ';
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 0x0F];
    }
    return text;
}

} // namespace zarnex

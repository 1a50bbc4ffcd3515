#pragma once
// What a registry read yields: nothing, a text, or a signed 32-bit integer.

#include <cstdint>
#include <string>
#include <variant>

namespace zarnex {

using RegistryValue = std::variant<std::monostate, std::string, std::int32_t>;

// Only "nothing" and the empty text compare equal to the empty text; an integer never does.
[[nodiscard]] inline bool IsEmptyText(const RegistryValue& v) noexcept
{
    if (std::holds_alternative<std::monostate>(v))
        return true;
    const auto* text = std::get_if<std::string>(&v);
    return text != nullptr && text->empty();
}

} // namespace zarnex

#include "win/ControlLook.h"

namespace zarnex {

namespace {
constexpr char kColour[] = "Zarnex.TextColour";
constexpr char kHand[] = "Zarnex.HandCursor";
} // namespace

void SetTextColour(HWND control, COLORREF colour) noexcept
{
    // Stored one above the colour, so that black is not taken for "none".
    ::SetPropA(control, kColour, reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(colour) + 1));
}

std::optional<COLORREF> TextColour(HWND control) noexcept
{
    const auto stored = reinterpret_cast<ULONG_PTR>(::GetPropA(control, kColour));
    if (stored == 0)
        return std::nullopt;
    return static_cast<COLORREF>(stored - 1);
}

void SetHandCursor(HWND control) noexcept
{
    ::SetPropA(control, kHand, reinterpret_cast<HANDLE>(1));
}

void PrepareChildText(HDC dc, HWND child) noexcept
{
    ::SetBkMode(dc, TRANSPARENT);
    if (const auto colour = TextColour(child))
        ::SetTextColor(dc, *colour);
}

bool SetChildCursor(HWND child) noexcept
{
    if (::GetPropA(child, kHand) == nullptr)
        return false;
    ::SetCursor(::LoadCursorA(nullptr, IDC_HAND));
    return true;
}

} // namespace zarnex

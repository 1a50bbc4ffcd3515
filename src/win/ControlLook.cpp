#include "win/ControlLook.h"

#include "resource.h"

namespace zarnex {

namespace {
constexpr char kColour[] = "Zarnex.TextColour";
constexpr char kHand[] = "Zarnex.HandCursor";
constexpr char kBackground[] = "Zarnex.Background"; // a brush the control owns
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

void SetBackgroundColour(HWND control, COLORREF colour) noexcept
{
    // The brush lives as long as the control, or until the next colour replaces it.
    if (const HANDLE old = ::RemovePropA(control, kBackground))
        ::DeleteObject(old);
    ::SetPropA(control, kBackground, ::CreateSolidBrush(colour));
}

void SetHandCursor(HWND control) noexcept
{
    ::SetPropA(control, kHand, reinterpret_cast<HANDLE>(1));
}

HBRUSH PrepareChildText(HDC dc, HWND child) noexcept
{
    ::SetBkMode(dc, TRANSPARENT);
    // A child with no colour of its own writes in the scheme's text colour (the device
    // context starts black, which a dark scheme hides).
    ::SetTextColor(dc, TextColour(child).value_or(::GetSysColor(COLOR_WINDOWTEXT)));
    return static_cast<HBRUSH>(::GetPropA(child, kBackground));
}

bool SetChildCursor(HWND child) noexcept
{
    if (::GetPropA(child, kHand) == nullptr)
        return false;
    static const HCURSOR hand = [] {
        const HCURSOR own = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_HAND_POINTER));
        return own ? own : ::LoadCursorA(nullptr, IDC_HAND);
    }();
    ::SetCursor(hand);
    return true;
}

bool UsesDefaultColours() noexcept
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0)
        return false;
    return ::GetSysColor(COLOR_WINDOW) == RGB(255, 255, 255) && ::GetSysColor(COLOR_WINDOWTEXT) == RGB(0, 0, 0);
}

COLORREF DesignColour(COLORREF design, int schemeRole) noexcept
{
    return UsesDefaultColours() ? design : ::GetSysColor(schemeRole);
}

} // namespace zarnex

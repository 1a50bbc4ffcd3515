#pragma once
// The program keeps its texts in UTF-8, the process code page its manifest selects;
// GDI draws with the wide functions.

#include <windows.h>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zarnex {

[[nodiscard]] std::wstring Widen(std::string_view utf8);
[[nodiscard]] std::string Narrow(std::wstring_view wide);
// The same into `utf8`, which keeps its room: for a loop that narrows name after name.
void NarrowInto(std::wstring_view wide, std::string& utf8);

// A window's text, read with the wide function and returned as UTF-8.
[[nodiscard]] std::string WindowText(HWND hwnd);
void SetWindowTextUtf8(HWND hwnd, std::string_view text);

// True when the texts are equal, letter case of A-Z ignored (names such as
// "Wow6432Node" or "SystemRoot"; other bytes compare as they are).
// Inline: the scan compares names of keys and values with it millions of times.
[[nodiscard]] inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// True when the text starts, or ends, with the other, compared as EqualIgnoringAsciiCase compares.
[[nodiscard]] inline bool StartsWithNoCase(std::string_view text, std::string_view start) noexcept
{
    return text.size() >= start.size() && EqualIgnoringAsciiCase(text.substr(0, start.size()), start);
}
[[nodiscard]] inline bool EndsWithNoCase(std::string_view text, std::string_view end) noexcept
{
    return text.size() >= end.size() && EqualIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

// True when the text is one of the names, compared as EqualIgnoringAsciiCase compares.
[[nodiscard]] bool IsAmongIgnoringAsciiCase(std::string_view text, std::span<const std::string_view> names) noexcept;

// The text without the given characters at its ends (blanks and tabs by default).
[[nodiscard]] std::string_view Trimmed(std::string_view text, std::string_view characters = " \t") noexcept;

// The text with A-Z in lower case, as EqualIgnoringAsciiCase compares it (for sets of names).
[[nodiscard]] std::string LowerAscii(std::string_view text);
// The same in place.
void LowerAsciiInPlace(std::string& text) noexcept;

// The pattern with "%1", "%2", ... replaced by the values, in one pass.
[[nodiscard]] std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values);

// The text as it fits `room` pixels in the font selected into dc: whole, or cut in the
// middle with an ellipsis, so that its end (a program's name, what is said of it)
// stays: "C:\Program Files\…\app.exe does not exist".
[[nodiscard]] std::wstring MiddleCutText(HDC dc, const std::wstring& text, int room);

// The text as it fits the control's client width in the control's own font (see
// MiddleCutText).
[[nodiscard]] std::wstring FittedText(HWND control, std::wstring text);

// The size of a control's text in the control's own font, in pixels.
[[nodiscard]] SIZE TextExtent(HWND control);

// The system's description of an error code, as UTF-8.
[[nodiscard]] std::string SystemErrorText(unsigned long error);

// The text of one entry of a combo box, as UTF-8.
[[nodiscard]] std::string ComboText(HWND combo, int index);

// The text of the combo box's chosen entry; empty when none is chosen.
[[nodiscard]] std::string ChosenText(HWND combo);

} // namespace zarnex

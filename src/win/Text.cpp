/*
 * Converts between UTF-8 and the wide texts of the Win32 calls, and builds on that to read and set
 * window and combo box texts. It also compares and trims ASCII names, fills numbered placeholders,
 * describes system errors and shortens a text to a pixel width. Narrow goes through NarrowInto,
 * which copies ASCII without a system call. MiddleCutText measures in the DC's selected font;
 * FittedText and TextExtent first select the control's font.
 */
#include "win/Text.h"

#include <windows.h>

namespace zarnex {

std::wstring Widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // The first call only measures. An empty input returns early because a zero length would make
    // the call fail.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide)
{
    std::string utf8;
    NarrowInto(wide, utf8);
    return utf8;
}

void NarrowInto(std::wstring_view wide, std::string& utf8)
{
    // Most names are ASCII, which is its own UTF-8.
    utf8.resize(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        // At the first non-ASCII character the system converts the whole text again, overwriting
        // the bytes copied so far.
        if (wide[i] >= 0x80) {
            const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                                     0, nullptr, nullptr);
            utf8.resize(static_cast<size_t>(length));
            ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                                  nullptr, nullptr);
            return;
        }
        utf8[i] = static_cast<char>(wide[i]);
    }
}

bool IsAmongIgnoringAsciiCase(std::string_view text, std::span<const std::string_view> names) noexcept
{
    for (const std::string_view name : names)
        if (EqualIgnoringAsciiCase(text, name))
            return true;
    return false;
}

std::string_view Trimmed(std::string_view text, std::string_view characters) noexcept
{
    // When the text is made only of the given characters, the result is empty.
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    LowerAsciiInPlace(lower);
    return lower;
}

void LowerAsciiInPlace(std::string& text) noexcept
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
}

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    text.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Only '%' followed by '1' to '9' picks a value: "%1 of %2" with {"3", "5"} gives "3 of
        // 5". "%0" wraps below zero as size_t and stays literal, like a '%' with no matching value
        // or at the end.
        const size_t number = i + 1 < pattern.size() && pattern[i] == '%' ? static_cast<size_t>(pattern[i + 1] - '1') : values.size();
        if (number < values.size()) {
            text += values.begin()[number];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

SIZE TextExtent(HWND control)
{
    const std::wstring text = Widen(WindowText(control));
    SIZE size{0, 0};
    const HDC dc = ::GetDC(control);
    if (dc == nullptr)
        return size;
    // The control's font is selected so the size matches what the control draws. Without a DC the
    // size is 0 by 0.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size;
}

std::string WindowText(HWND hwnd)
{
    const HWND window = hwnd;
    const int length = ::GetWindowTextLengthW(window);
    // One more place holds the terminator GetWindowTextW writes. The copied count trims the
    // string, down to empty on failure.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return Narrow(text);
}

void SetWindowTextUtf8(HWND hwnd, std::string_view text)
{
    ::SetWindowTextW(hwnd, Widen(text).c_str());
}

} // namespace zarnex

namespace zarnex {

std::string ChosenText(HWND combo)
{
    const LRESULT chosen = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return chosen == CB_ERR ? std::string() : ComboText(combo, static_cast<int>(chosen));
}

std::string ComboText(HWND combo, int index)
{
    // The length excludes the terminator, hence the extra place. An index out of range gives
    // CB_ERR and an empty text.
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT copied =
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return Narrow(text);
}

} // namespace zarnex

namespace zarnex {

std::string SystemErrorText(unsigned long error)
{
    wchar_t* message = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    // Without a system description the text is "error" and the number, such as "error 123456".
    std::wstring text = length ? std::wstring(message, length) : L"error " + std::to_wstring(error);
    if (message)
        ::LocalFree(message);
    // System descriptions end in a line break, which is removed here along with trailing blanks.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

std::wstring MiddleCutText(HDC dc, const std::wstring& text, int room)
{
    const auto width = [&](const std::wstring& candidate) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
        return static_cast<int>(size.cx);
    };
    // The longest start of `whole` that fits with `end` after it.
    const auto longestStart = [&](const std::wstring& whole, const std::wstring& end) {
        size_t low = 0;
        size_t high = whole.size();
        while (low < high) {
            // Rounding the middle up keeps the search moving when low and high are one apart: with
            // low 3 and high 4, middle is 4, not 3 again.
            const size_t middle = (low + high + 1) / 2;
            if (width(whole.substr(0, middle) + end) <= room)
                low = middle;
            else
                high = middle - 1;
        }
        return whole.substr(0, low) + end;
    };
    // A room of zero or less gives the text back whole.
    if (room <= 0 || width(text) <= room)
        return text;
    const std::wstring ellipsis = L"\u2026";
    const size_t slash = text.rfind(L'\\');
    if (slash == std::wstring::npos)
        return longestStart(text, ellipsis); // no path in it: its end goes
    // The end stays, from the last backslash on (a program's name, what is said of it),
    // and as much of the start as fits before it.
    const std::wstring tail = ellipsis + text.substr(slash);
    // For example, if "C:\Program Files\X\app.exe" is too wide, "…\app.exe" is kept and the rest
    // is filled from the start of "C:\Program Files\X".
    if (width(tail) <= room)
        return longestStart(text.substr(0, slash), tail);
    // Even the name is too long: it shows from its start.
    return longestStart(tail, ellipsis);
}

std::wstring FittedText(HWND control, std::wstring text)
{
    RECT client{};
    ::GetClientRect(control, &client);
    // client.right is the width, since a client rectangle starts at 0.
    constexpr int kMargin = 12; // the bar's own border and padding
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    text = MiddleCutText(dc, text, client.right - kMargin);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return text;
}

} // namespace zarnex

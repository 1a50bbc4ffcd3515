#include "readings/PathForms.h"

#include "win/Text.h"

namespace zarnex {

namespace {

bool IsDriveStart(std::string_view text) noexcept
{
    return text.size() >= 3 && ((text[0] | 0x20) >= 'a' && (text[0] | 0x20) <= 'z') && text[1] == ':' &&
           (text[2] == '\\' || text[2] == '/');
}

int HexDigit(char c) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(c | 0x20);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%20" and the other escapes of an address, as the characters they stand for.
std::string Unescaped(std::string_view address)
{
    std::string text;
    for (size_t i = 0; i < address.size(); ++i) {
        if (address[i] == '%' && i + 2 < address.size() && HexDigit(address[i + 1]) >= 0 &&
            HexDigit(address[i + 2]) >= 0) {
            text += static_cast<char>(HexDigit(address[i + 1]) * 16 + HexDigit(address[i + 2]));
            i += 2;
        } else {
            text += address[i];
        }
    }
    return text;
}

// True when the text holds "\Sysnative\", letter case ignored.
bool NamesSysnative(std::string_view text) noexcept
{
    for (size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1))
        if (StartsWithNoCase(text.substr(at), "\\Sysnative\\"))
            return true;
    return false;
}

} // namespace

std::optional<std::string> UsualPathSpelling(std::string_view text)
{
    // What may stand before the path: a quote, or the "@" of an indirect string.
    const size_t start = text.find_first_not_of(" \t\"@");
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view lead = text.substr(0, start);
    std::string_view rest = text.substr(start);
    // Most texts are spelt the usual way already: nothing is copied for them.
    const bool other = StartsWithNoCase(rest, "file:///") || StartsWithNoCase(rest, "res://") ||
                       rest.substr(0, 4) == "\\\\?\\" ||
                       rest.substr(0, 4) == "\\??\\" || (IsDriveStart(rest) && rest[2] == '/') ||
                       NamesSysnative(rest);
    if (!other)
        return std::nullopt;

    std::string spelt;
    bool changed = false;
    if (StartsWithNoCase(rest, "file:///") && IsDriveStart(rest.substr(8))) {
        spelt = Unescaped(rest.substr(8));
        changed = true;
    } else if (StartsWithNoCase(rest, "res://") && IsDriveStart(rest.substr(6))) {
        // A resource in a program or library: "res://C:\App\app.dll/page.htm" names the
        // library, which ends at the first slash after a name with a dot.
        spelt = Unescaped(rest.substr(6));
        for (size_t slash = spelt.find('/', 3); slash != std::string::npos; slash = spelt.find('/', slash + 1)) {
            const size_t nameStart = spelt.find_last_of("\\/", slash - 1) + 1;
            if (spelt.find('.', nameStart) < slash) {
                spelt.resize(slash);
                break;
            }
        }
        changed = true;
    } else if ((rest.substr(0, 4) == "\\\\?\\" || rest.substr(0, 4) == "\\??\\") && IsDriveStart(rest.substr(4))) {
        spelt = rest.substr(4);
        changed = true;
    } else {
        spelt = rest;
    }
    if (IsDriveStart(spelt) && spelt[2] == '/') {
        for (char& c : spelt)
            if (c == '/')
                c = '\\';
        changed = true;
    }
    for (size_t at = 0; (at = spelt.find('\\', at)) != std::string::npos; ++at)
        if (StartsWithNoCase(std::string_view(spelt).substr(at), "\\Sysnative\\")) {
            spelt.replace(at + 1, 9, "System32");
            changed = true;
        }
    if (!changed)
        return std::nullopt;
    return std::string(lead) + spelt;
}

std::optional<std::string> LongPathSpelling(std::string_view path)
{
    if (path.find('~') == std::string_view::npos || !IsDriveStart(path))
        return std::nullopt;
    // The deepest folder that is there, written long by the file system; the rest as it is.
    for (size_t end = path.size(); end > 3; end = path.rfind('\\', end - 1)) {
        const std::wstring there = Widen(path.substr(0, end));
        if (::GetFileAttributesW(there.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        std::wstring longName(MAX_PATH, L'\0');
        DWORD length = ::GetLongPathNameW(there.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
        if (length >= longName.size()) {
            longName.resize(length);
            length = ::GetLongPathNameW(there.c_str(), longName.data(), static_cast<DWORD>(longName.size()));
        }
        if (length == 0 || length >= longName.size())
            return std::nullopt;
        longName.resize(length);
        const std::string rest(path.substr(end));
        if (rest.find('~') != std::string::npos)
            return std::nullopt; // a short name below what is there cannot be read
        return Narrow(longName) + rest;
    }
    return std::nullopt;
}

} // namespace zarnex

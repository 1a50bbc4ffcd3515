#include "backup/RegFile.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <cwchar>

namespace zarnex {

namespace {

std::wstring Escaped(const std::wstring& text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\\' || c == L'"')
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

// A REG_SZ value can be written as a quoted string only when that string reads
// back as the same bytes: one terminating NUL, no other, no line breaks.
bool IsPlainString(const ValueData& value)
{
    if (value.Type != REG_SZ || value.Bytes.size() < 2 || value.Bytes.size() % 2 != 0)
        return false;
    const size_t chars = value.Bytes.size() / 2;
    for (size_t i = 0; i < chars; ++i) {
        const wchar_t c = static_cast<wchar_t>(value.Bytes[2 * i] | (value.Bytes[2 * i + 1] << 8));
        if ((c == L'\0') != (i == chars - 1) || c == L'\r' || c == L'\n')
            return false;
    }
    return true;
}

std::wstring StringOf(const ValueData& value)
{
    std::wstring text(value.Bytes.size() / 2 - 1, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(value.Bytes[2 * i] | (value.Bytes[2 * i + 1] << 8));
    return text;
}

// hex:01,02,... (hex(N): for types other than REG_BINARY), wrapped as the editor
// wraps it: lines of at most 80 characters, continued by a backslash.
std::wstring HexData(const ValueData& value, size_t column)
{
    wchar_t prefix[16];
    if (value.Type == REG_BINARY)
        std::swprintf(prefix, 16, L"hex:");
    else
        std::swprintf(prefix, 16, L"hex(%lx):", static_cast<unsigned long>(value.Type));
    std::wstring text = prefix;
    column += text.size();
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    for (size_t i = 0; i < value.Bytes.size(); ++i) {
        if (column + 3 > 79) {
            text += L"\\\r\n  ";
            column = 2;
        }
        text += kDigits[value.Bytes[i] >> 4];
        text += kDigits[value.Bytes[i] & 0x0F];
        column += 2;
        if (i + 1 < value.Bytes.size()) {
            text += L',';
            ++column;
        }
    }
    return text;
}

std::wstring ValueLine(const ValueData& value)
{
    std::wstring line = value.Name.empty() ? std::wstring(L"@") : L"\"" + Escaped(value.Name) + L"\"";
    line += L'=';
    if (IsPlainString(value)) {
        line += L"\"" + Escaped(StringOf(value)) + L"\"";
    } else if (value.Type == REG_DWORD && value.Bytes.size() == 4) {
        wchar_t dword[16];
        std::swprintf(dword, 16, L"dword:%08lx",
                      static_cast<unsigned long>(value.Bytes[0] | (value.Bytes[1] << 8) | (value.Bytes[2] << 16) |
                                                 (static_cast<unsigned long>(value.Bytes[3]) << 24)));
        line += dword;
    } else {
        line += HexData(value, line.size());
    }
    return line + L"\r\n";
}

} // namespace

std::wstring RegFileText(const std::vector<EntrySnapshot>& entries)
{
    std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n";
    for (const EntrySnapshot& entry : entries) {
        text += L"[" + entry.Key + L"]\r\n";
        for (const ValueData& value : entry.Values)
            text += ValueLine(value);
        text += L"\r\n";
    }
    return text;
}

std::string WriteRegFile(const std::string& path, const std::wstring& text)
{
    const std::wstring widePath = Widen(path);
    UniqueFile file(::CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file)
        return SystemErrorText(::GetLastError());

    std::vector<unsigned char> bytes = {0xFF, 0xFE};
    bytes.reserve(2 + text.size() * 2);
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    DWORD written = 0;
    const bool whole = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                       written == bytes.size() && ::FlushFileBuffers(file.get());
    const DWORD error = whole ? ERROR_SUCCESS : ::GetLastError();
    file.reset();
    if (!whole) {
        ::DeleteFileW(widePath.c_str()); // a partial undo file would promise what it cannot give back
        return SystemErrorText(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
    }
    return {};
}

} // namespace zarnex

#include "backup/RegFile.h"

#include "registry/RegistryText.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <cwchar>
#include <fstream>
#include <iterator>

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

constexpr wchar_t kHeader[] = L"Windows Registry Editor Version 5.00";

std::wstring StringOf(const StoredValue& value);

// A REG_SZ value can be written as a quoted string only when that string reads
// back as the same bytes: one terminating NUL, no other, no line breaks, no lone
// surrogate. Any other is written as its bytes.
bool IsPlainString(const StoredValue& value)
{
    if (value.Type != REG_SZ || value.Bytes.size() < 2 || value.Bytes.size() % 2 != 0)
        return false;
    const size_t chars = value.Bytes.size() / 2;
    for (size_t i = 0; i < chars; ++i) {
        const wchar_t c = static_cast<wchar_t>(value.Bytes[2 * i] | (value.Bytes[2 * i + 1] << 8));
        if ((c == L'\0') != (i == chars - 1) || c == L'\r' || c == L'\n')
            return false;
    }
    return !HasLoneSurrogate(StringOf(value));
}

std::wstring StringOf(const StoredValue& value)
{
    std::wstring text(value.Bytes.size() / 2 - 1, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(value.Bytes[2 * i] | (value.Bytes[2 * i + 1] << 8));
    return text;
}

// hex:01,02,... (hex(N): for types other than REG_BINARY), wrapped as the editor
// wraps it: lines of at most 80 characters, continued by a backslash.
std::wstring HexData(const StoredValue& value, size_t column)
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

std::wstring ValueLine(const StoredValue& value)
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


void AppendSections(const EntrySnapshot& entry, std::vector<RegFileSection>& sections)
{
    sections.push_back(RegFileSection{entry.Key, entry.Values});
    for (const EntrySnapshot& sub : entry.SubKeys)
        AppendSections(sub, sections);
}

} // namespace

std::vector<RegFileSection> RegFileSections(const std::vector<EntrySnapshot>& entries)
{
    std::vector<RegFileSection> sections;
    for (const EntrySnapshot& entry : entries)
        AppendSections(entry, sections);
    return sections;
}

std::wstring RegFileText(const std::vector<EntrySnapshot>& entries)
{
    std::wstring text = std::wstring(kHeader) + L"\r\n\r\n";
    for (const RegFileSection& section : RegFileSections(entries)) {
        text += L"[" + section.Key + L"]\r\n";
        for (const StoredValue& value : section.Values)
            text += ValueLine(value);
        text += L"\r\n";
    }
    return text;
}

namespace {

// Reads the text of one of RegFileText's lines, left to right.
class LineReader {
public:
    explicit LineReader(std::wstring_view line) : line_(line) {}

    [[nodiscard]] bool AtEnd() const noexcept { return at_ >= line_.size(); }
    bool Take(std::wstring_view expected)
    {
        if (line_.substr(at_, expected.size()) != expected)
            return false;
        at_ += expected.size();
        return true;
    }
    // A quoted text with the editor's escapes, from its opening quote on.
    std::optional<std::wstring> Quoted()
    {
        if (!Take(L"\""))
            return std::nullopt;
        std::wstring text;
        while (at_ < line_.size()) {
            wchar_t c = line_[at_++];
            if (c == L'"')
                return text;
            if (c == L'\\' && at_ < line_.size()) {
                c = line_[at_++];
                if (c == L'n')
                    c = L'\n';
                else if (c == L'r')
                    c = L'\r';
                else if (c == L'0')
                    c = L'\0';
                else if (c != L'\\' && c != L'"')
                    text += L'\\';
            }
            text += c;
        }
        return std::nullopt;
    }
    std::optional<unsigned long> Hex(size_t maxDigits)
    {
        unsigned long number = 0;
        size_t digits = 0;
        for (; digits < maxDigits && at_ < line_.size(); ++digits, ++at_) {
            const wchar_t c = line_[at_];
            const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                              : c >= L'a' && c <= L'f' ? c - L'a' + 10
                              : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                       : -1;
            if (digit < 0)
                break;
            number = number * 16 + static_cast<unsigned long>(digit);
        }
        if (digits == 0)
            return std::nullopt;
        return number;
    }

private:
    std::wstring_view line_;
    size_t at_ = 0;
};

std::vector<unsigned char> Utf16Bytes(const std::wstring& text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::optional<StoredValue> ParseValueLine(std::wstring_view line)
{
    LineReader reader(line);
    StoredValue value;
    if (!reader.Take(L"@")) {
        std::optional<std::wstring> name = reader.Quoted();
        if (!name)
            return std::nullopt;
        value.Name = std::move(*name);
    }
    if (!reader.Take(L"="))
        return std::nullopt;
    if (std::optional<std::wstring> text = reader.Quoted()) {
        value.Type = REG_SZ;
        value.Bytes = Utf16Bytes(*text);
    } else if (reader.Take(L"dword:")) {
        const std::optional<unsigned long> number = reader.Hex(8);
        if (!number)
            return std::nullopt;
        value.Type = REG_DWORD;
        for (int i = 0; i < 4; ++i)
            value.Bytes.push_back(static_cast<unsigned char>(*number >> (8 * i)));
    } else if (reader.Take(L"hex")) {
        value.Type = REG_BINARY;
        if (reader.Take(L"(")) {
            const std::optional<unsigned long> type = reader.Hex(8);
            if (!type || !reader.Take(L")"))
                return std::nullopt;
            value.Type = *type;
        }
        if (!reader.Take(L":"))
            return std::nullopt;
        while (!reader.AtEnd()) {
            const std::optional<unsigned long> byte = reader.Hex(2);
            if (!byte)
                return std::nullopt;
            value.Bytes.push_back(static_cast<unsigned char>(*byte));
            // A comma promises another byte: a value cut after one is no whole value.
            if (!reader.AtEnd() && (!reader.Take(L",") || reader.AtEnd()))
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    if (!reader.AtEnd())
        return std::nullopt;
    return value;
}

} // namespace

bool ImportsExactly(const StoredValue& value) noexcept
{
    if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ && value.Type != REG_MULTI_SZ)
        return true;
    const std::vector<unsigned char>& bytes = value.Bytes;
    const size_t chars = bytes.size() / 2;
    if (chars == 0 || (bytes[2 * chars - 2] == 0 && bytes[2 * chars - 1] == 0))
        return true;
    // The platform looks at the character after the data: a NUL there (the end of
    // the editor's buffer, or an odd last byte of 0) makes it add one.
    return bytes.size() % 2 != 0 && bytes.back() != 0;
}

bool ImportsExactly(const EntrySnapshot& entry) noexcept
{
    for (const StoredValue& value : entry.Values)
        if (!ImportsExactly(value))
            return false;
    for (const EntrySnapshot& sub : entry.SubKeys)
        if (!ImportsExactly(sub))
            return false;
    return true;
}

std::optional<std::vector<RegFileSection>> ParseRegFileText(std::wstring_view text)
{
    // Lines, a value's continuation lines ("\" at the end) joined to it.
    std::vector<std::wstring> lines;
    bool continued = false;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.remove_suffix(1);
        if (continued) {
            line.remove_prefix(std::min(line.find_first_not_of(L' '), line.size()));
            lines.back() += line;
        } else {
            lines.emplace_back(line);
        }
        continued = !lines.back().empty() && lines.back().back() == L'\\' && lines.back().front() != L'[';
        if (continued)
            lines.back().pop_back();
        start = end + 1;
    }

    if (continued)
        return std::nullopt; // cut in the middle of a value's continued lines

    std::vector<RegFileSection> sections;
    bool header = false;
    for (const std::wstring& line : lines) {
        if (line.empty())
            continue;
        if (!header) {
            if (line != kHeader)
                return std::nullopt;
            header = true;
        } else if (line.front() == L'[') {
            const size_t close = line.rfind(L']');
            if (close == std::wstring::npos || close != line.size() - 1)
                return std::nullopt;
            sections.push_back(RegFileSection{line.substr(1, close - 1), {}});
        } else {
            std::optional<StoredValue> value = ParseValueLine(line);
            if (!value || sections.empty())
                return std::nullopt;
            sections.back().Values.push_back(std::move(*value));
        }
    }
    if (!header)
        return std::nullopt;
    return sections;
}

bool IsWholeRegFile(const std::string& path)
{
    const std::optional<std::wstring> text = ReadRegFile(path);
    if (!text)
        return false;
    // The editor and RegFileText end every key with an empty line: a file cut between
    // two lines ends without one.
    const std::wstring_view whole(*text);
    const bool endsWhole = whole.size() >= 4 && (whole.substr(whole.size() - 3) == L"\n\r\n" ||
                                                 whole.substr(whole.size() - 2) == L"\n\n");
    return endsWhole && ParseRegFileText(whole).has_value();
}

std::optional<std::wstring> ReadRegFile(const std::string& path)
{
    const UniqueFile file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return std::nullopt;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF || size.QuadPart % 2 != 0)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return std::nullopt;
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(bytes[2 + 2 * i] | (bytes[3 + 2 * i] << 8));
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

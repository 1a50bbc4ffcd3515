#include "backup/RegFile.h"

#include "registry/RegistryText.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <cwchar>
#include <functional>
#include <fstream>
#include <iterator>
#include <utility>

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
// A comment line, which the registry editor passes over, naming the program that left
// the entry after it.
constexpr wchar_t kProgramNote[] = L"; Program: ";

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

// Text handed on a piece at a time, so that a value of any size is never held as
// text whole: into a string, or straight into a file.
class TextOut {
public:
    using Write = std::function<bool(std::wstring_view)>;
    explicit TextOut(Write write) : write_(std::move(write)) {}

    void Put(wchar_t c)
    {
        buffer_ += c;
        if (buffer_.size() >= kPiece)
            Flush();
    }
    void Put(std::wstring_view text)
    {
        buffer_ += text;
        if (buffer_.size() >= kPiece)
            Flush();
    }
    // False once any piece could not be written.
    bool Flush()
    {
        if (ok_ && !buffer_.empty())
            ok_ = write_(buffer_);
        buffer_.clear();
        return ok_;
    }

private:
    static constexpr size_t kPiece = 256 * 1024;
    Write write_;
    std::wstring buffer_;
    bool ok_ = true;
};

void PutEscaped(std::wstring_view text, TextOut& out)
{
    for (const wchar_t c : text) {
        if (c == L'\\' || c == L'"')
            out.Put(L'\\');
        out.Put(c);
    }
}

// hex:01,02,... (hex(N): for types other than REG_BINARY), wrapped as the editor
// wraps it: lines of at most 80 characters, continued by a backslash.
void PutHexData(const StoredValue& value, size_t column, TextOut& out)
{
    wchar_t prefix[16];
    if (value.Type == REG_BINARY)
        std::swprintf(prefix, 16, L"hex:");
    else
        std::swprintf(prefix, 16, L"hex(%lx):", static_cast<unsigned long>(value.Type));
    out.Put(prefix);
    column += std::wcslen(prefix);
    static constexpr wchar_t kDigits[] = L"0123456789abcdef";
    for (size_t i = 0; i < value.Bytes.size(); ++i) {
        if (column + 3 > 79) {
            out.Put(L"\\\r\n  ");
            column = 2;
        }
        out.Put(kDigits[value.Bytes[i] >> 4]);
        out.Put(kDigits[value.Bytes[i] & 0x0F]);
        column += 2;
        if (i + 1 < value.Bytes.size()) {
            out.Put(L',');
            ++column;
        }
    }
}

void PutValueLine(const StoredValue& value, TextOut& out)
{
    const std::wstring name = value.Name.empty() ? std::wstring(L"@") : L"\"" + Escaped(value.Name) + L"\"";
    out.Put(name);
    out.Put(L'=');
    if (IsPlainString(value)) {
        out.Put(L'"');
        PutEscaped(StringOf(value), out);
        out.Put(L'"');
    } else if (value.Type == REG_DWORD && value.Bytes.size() == 4) {
        wchar_t dword[16];
        std::swprintf(dword, 16, L"dword:%08lx",
                      static_cast<unsigned long>(value.Bytes[0] | (value.Bytes[1] << 8) | (value.Bytes[2] << 16) |
                                                 (static_cast<unsigned long>(value.Bytes[3]) << 24)));
        out.Put(dword);
    } else {
        PutHexData(value, name.size() + 1, out);
    }
    out.Put(L"\r\n");
}

// The entry's key and values, then each sub key's the same way.
void PutSections(const EntrySnapshot& entry, TextOut& out)
{
    out.Put(L"[");
    out.Put(entry.Key);
    out.Put(L"]\r\n");
    for (const StoredValue& value : entry.Values)
        PutValueLine(value, out);
    out.Put(L"\r\n");
    for (const EntrySnapshot& sub : entry.SubKeys)
        PutSections(sub, out);
}

// The comment line before an entry that names its program.
std::wstring ProgramNote(const std::string& program)
{
    // One line, whatever the name holds.
    std::wstring note = std::wstring(kProgramNote) + Widen(program);
    for (wchar_t& c : note)
        if (c < L' ')
            c = L' ';
    return note;
}

void PutRegFileText(const std::vector<const EntrySnapshot*>& entries, TextOut& out,
                    const std::function<void()>& yield = {}, const std::vector<std::string>& programs = {})
{
    out.Put(kHeader);
    out.Put(L"\r\n\r\n");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i < programs.size() && !programs[i].empty()) {
            out.Put(ProgramNote(programs[i]));
            out.Put(L"\r\n");
        }
        PutSections(*entries[i], out);
        if (yield)
            yield();
    }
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
    std::vector<const EntrySnapshot*> all;
    for (const EntrySnapshot& entry : entries)
        all.push_back(&entry);
    std::wstring text;
    TextOut out([&](std::wstring_view piece) {
        text += piece;
        return true;
    });
    PutRegFileText(all, out);
    out.Flush();
    return text;
}

namespace {

// Reads the text of one of RegFileText's lines, left to right.
class LineReader {
public:
    explicit LineReader(std::wstring_view line) : line_(line) {}

    [[nodiscard]] bool AtEnd() const noexcept { return at_ >= line_.size(); }
    [[nodiscard]] std::wstring_view Rest() const noexcept { return line_.substr(std::min(at_, line_.size())); }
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
    // The platform looks at the last whole character: when it is no NUL, it adds one
    // (an odd last byte after it is lost on the way, under Wine).
    const size_t chars = bytes.size() / 2;
    if (chars == 0)
        return bytes.empty();
    return bytes[2 * chars - 2] == 0 && bytes[2 * chars - 1] == 0;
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

std::optional<std::vector<RegFileSection>> ParseRegFileText(std::wstring_view text,
                                                            const std::function<void()>& yield)
{
    constexpr size_t kLinesBetweenYields = 4096;
    size_t sinceYield = 0;
    const auto counted = [&] {
        if (yield && ++sinceYield == kLinesBetweenYields) {
            sinceYield = 0;
            yield();
        }
    };
    // Lines, a value's continuation lines ("\" at the end) joined to it.
    std::vector<std::wstring> lines;
    bool continued = false;
    for (size_t start = 0; start <= text.size();) {
        counted();
        size_t end = text.find(L'\n', start);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view piece = text.substr(start, end - start);
        if (!piece.empty() && piece.back() == L'\r')
            piece.remove_suffix(1);
        if (continued) {
            piece.remove_prefix(std::min(piece.find_first_not_of(L' '), piece.size()));
            lines.back() += piece;
        } else {
            lines.emplace_back(piece);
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
    std::wstring program; // the note before the next section
    for (const std::wstring& line : lines) {
        counted();
        if (line.empty())
            continue;
        if (header && line.front() == L';') {
            if (line.rfind(kProgramNote, 0) == 0)
                program = line.substr(std::wstring_view(kProgramNote).size());
            continue; // a comment
        }
        if (!header) {
            if (line != kHeader)
                return std::nullopt;
            header = true;
        } else if (line.front() == L'[') {
            const size_t close = line.rfind(L']');
            if (close == std::wstring::npos || close != line.size() - 1)
                return std::nullopt;
            sections.push_back(RegFileSection{line.substr(1, close - 1), {}, std::exchange(program, {})});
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

bool IsWholeRegFile(const std::string& path, const std::function<void()>& yield)
{
    const std::optional<std::wstring> text = ReadRegFile(path);
    if (!text)
        return false;
    // The editor and RegFileText end every key with an empty line: a file cut between
    // two lines ends without one.
    const std::wstring_view whole(*text);
    const bool endsWhole = whole.size() >= 4 && (whole.substr(whole.size() - 3) == L"\n\r\n" ||
                                                 whole.substr(whole.size() - 2) == L"\n\n");
    return endsWhole && ParseRegFileText(whole, yield).has_value();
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

namespace {

// A file of RegFileText's form, a line at a time ("\r\n" taken off), read a piece at
// a time.
class LineSource {
public:
    explicit LineSource(const std::string& path)
        : file_(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        ok_ = file_ && Fill() && buffer_.size() >= 1 && buffer_[0] == 0xFEFF;
        at_ = 1;
    }

    // The next line; false at the end of the file, or when it cannot be read (Failed).
    bool Next(std::wstring& line)
    {
        line.clear();
        while (ok_) {
            if (at_ == buffer_.size() && (!Fill() || buffer_.empty()))
                return ok_ && !line.empty();
            const size_t end = std::wstring_view(buffer_).find(L'\n', at_);
            line.append(buffer_, at_, (end == std::wstring::npos ? buffer_.size() : end) - at_);
            if (end != std::wstring::npos) {
                at_ = end + 1;
                if (!line.empty() && line.back() == L'\r')
                    line.pop_back();
                return true;
            }
            at_ = buffer_.size();
        }
        return false;
    }
    [[nodiscard]] bool Failed() const noexcept { return !ok_; }

private:
    bool Fill()
    {
        std::vector<unsigned char> bytes(1024 * 1024);
        DWORD read = 0;
        if (!::ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
            read % 2 != 0)
            return ok_ = false;
        buffer_.resize(read / 2);
        for (size_t i = 0; i < buffer_.size(); ++i)
            buffer_[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        at_ = 0;
        return true;
    }

    UniqueFile file_;
    std::wstring buffer_;
    size_t at_ = 0;
    bool ok_ = false;
};

// Bytes written as "01,02,..", a line of them at a time: a line continued on the next
// ends with a comma, the last one does not.
bool TakeHexBytes(std::wstring_view text, bool continued, std::vector<unsigned char>& bytes)
{
    LineReader reader(text);
    while (!reader.AtEnd()) {
        const std::optional<unsigned long> byte = reader.Hex(2);
        if (!byte)
            return false;
        bytes.push_back(static_cast<unsigned char>(*byte));
        if (!reader.AtEnd() && (!reader.Take(L",") || (reader.AtEnd() && !continued)))
            return false;
        if (reader.AtEnd() && continued && text.back() != L',')
            return false;
    }
    return true;
}

// A value from its first line on; a hex value's continued lines are read one by one.
std::optional<StoredValue> ReadValue(const std::wstring& first, LineSource& lines)
{
    if (first.empty() || first.back() != L'\\')
        return ParseValueLine(first);
    // The name and type as ParseValueLine reads them, from the line with no bytes.
    LineReader name(first);
    if (!name.Take(L"@") && !name.Quoted())
        return std::nullopt;
    const size_t data = first.size() - name.Rest().size();
    const size_t colon = first.find(L':', data);
    if (colon == std::wstring::npos)
        return std::nullopt;
    std::optional<StoredValue> value = ParseValueLine(first.substr(0, colon + 1));
    if (!value)
        return std::nullopt;
    std::wstring_view piece = std::wstring_view(first).substr(colon + 1);
    std::wstring line;
    for (bool continued = true; continued;) {
        continued = !piece.empty() && piece.back() == L'\\';
        if (continued)
            piece.remove_suffix(1);
        if (!TakeHexBytes(piece, continued, value->Bytes))
            return std::nullopt;
        if (continued) {
            if (!lines.Next(line))
                return std::nullopt;
            piece = line;
            piece.remove_prefix(std::min(piece.find_first_not_of(L' '), piece.size()));
        }
    }
    return value;
}

// The entry's key, its values and its sub keys, read as PutSections wrote them.
bool HoldsSections(const EntrySnapshot& entry, LineSource& lines)
{
    std::wstring line;
    while (lines.Next(line) && line.empty()) {
    }
    if (line != L"[" + entry.Key + L"]")
        return false;
    for (const StoredValue& expected : entry.Values) {
        if (!lines.Next(line))
            return false;
        const std::optional<StoredValue> value = ReadValue(line, lines);
        if (!value || *value != expected)
            return false;
    }
    if (!lines.Next(line) || !line.empty())
        return false; // a key ends with an empty line
    for (const EntrySnapshot& sub : entry.SubKeys)
        if (!HoldsSections(sub, lines))
            return false;
    return true;
}

// Writes a new file: the byte-order mark, then what `put` hands on, a piece at a time;
// whole, or not at all. The empty text on success, otherwise what went wrong.
std::string WriteNewRegFile(const std::string& path, const std::function<void(TextOut&)>& put)
{
    static_assert(sizeof(wchar_t) == 2, "the file is UTF-16LE, as wchar_t is here");
    const std::wstring widePath = Widen(path);
    UniqueFile file(::CreateFileW(widePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!file)
        return SystemErrorText(::GetLastError());
    DWORD error = ERROR_SUCCESS;
    const auto write = [&](const void* data, size_t size) {
        DWORD written = 0;
        if (::WriteFile(file.get(), data, static_cast<DWORD>(size), &written, nullptr) && written == size)
            return true;
        error = ::GetLastError();
        return false;
    };
    const unsigned char mark[] = {0xFF, 0xFE};
    TextOut out([&](std::wstring_view piece) { return write(piece.data(), piece.size() * sizeof(wchar_t)); });
    bool whole = write(mark, sizeof mark);
    if (whole) {
        put(out);
        whole = out.Flush();
    }
    if (whole && !::FlushFileBuffers(file.get())) {
        whole = false;
        error = ::GetLastError();
    }
    file.reset();
    if (!whole) {
        ::DeleteFileW(widePath.c_str()); // a partial undo file would promise what it cannot give back
        return SystemErrorText(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
    }
    return {};
}

} // namespace

std::string WriteRegFile(const std::string& path, const std::vector<const EntrySnapshot*>& entries,
                         const std::function<void()>& yield, const std::vector<std::string>& programs)
{
    return WriteNewRegFile(path, [&](TextOut& out) { PutRegFileText(entries, out, yield, programs); });
}

bool RegFileHolds(const std::string& path, const std::vector<const EntrySnapshot*>& entries,
                  const std::function<void()>& yield, const std::vector<std::string>& programs)
{
    LineSource lines(path);
    std::wstring line;
    if (!lines.Next(line) || line != kHeader)
        return false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i < programs.size() && !programs[i].empty()) {
            while (lines.Next(line) && line.empty()) {
            }
            if (line != ProgramNote(programs[i]))
                return false;
        }
        const EntrySnapshot* entry = entries[i];
        if (!HoldsSections(*entry, lines))
            return false;
        if (yield)
            yield();
    }
    while (lines.Next(line))
        if (!line.empty())
            return false; // anything after the last entry
    return !lines.Failed();
}

std::string WriteRegFile(const std::string& path, const std::wstring& text)
{
    return WriteNewRegFile(path, [&](TextOut& out) { out.Put(text); });
}

} // namespace zarnex

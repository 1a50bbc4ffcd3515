#include "readings/VariableExpansion.h"

#include "registry/RegKey.h"
#include "win/Text.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>

namespace zarnex {

namespace {

// The same for every account on the machine, besides those of the machine's
// environment block (MachineBlockDefines).
constexpr std::array<std::string_view, 12> kMachineVariables = {
    "SystemRoot",   "windir",  "SystemDrive", "ProgramFiles",       "ProgramFiles(x86)",       "ProgramW6432",
    "ProgramData", "PUBLIC", "ALLUSERSPROFILE", "CommonProgramFiles", "CommonProgramFiles(x86)", "CommonProgramW6432",
};

// What a 32-bit program reads for these.
struct Wow64Variable {
    std::string_view name;
    std::string_view wow64Name;
};
constexpr std::array<Wow64Variable, 2> kWow64Variables = {{
    {"ProgramFiles", "ProgramFiles(x86)"},
    {"CommonProgramFiles", "CommonProgramFiles(x86)"},
}};

bool IsNameCharacter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '(' ||
           c == ')';
}

// The length of the variable name that starts at text[from] and is closed by "%", or 0
// when text[from - 1] is a plain percent sign ("%1", "100%").
size_t VariableNameLength(std::string_view text, size_t from) noexcept
{
    size_t end = from;
    while (end < text.size() && IsNameCharacter(text[end]))
        ++end;
    if (end == from || end >= text.size() || text[end] != '%')
        return 0;
    const char first = text[from];
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_'))
        return 0;
    return end - from;
}

std::optional<std::string> EnvironmentValue(std::string_view name)
{
    const std::wstring key = Widen(name);
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0)
            return std::nullopt;
        if (length < value.size())
            return Narrow(std::wstring_view(value.data(), length));
        value.resize(length);
    }
}

// The variables of the machine's environment block (what an administrator added to
// the system variables) that mean the same for every account: a user's own block may
// override one (TEMP, TMP), and then what a machine key's value means depends on who
// reads it. Read once.
bool MachineBlockDefines(std::string_view name)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        const UniqueHKey key = OpenKey(HKEY_LOCAL_MACHINE,
                                       "System\\CurrentControlSet\\Control\\Session Manager\\Environment", KEY_READ);
        if (!key)
            return found;
        std::vector<wchar_t> valueName(16384);
        std::vector<wchar_t> data(32768);
        for (DWORD index = 0;; ++index) {
            DWORD nameLength = static_cast<DWORD>(valueName.size());
            DWORD type = REG_NONE;
            DWORD bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
            const LONG answer = ::RegEnumValueW(key.get(), index, valueName.data(), &nameLength, nullptr, &type,
                                                reinterpret_cast<BYTE*>(data.data()), &bytes);
            if (answer == ERROR_NO_MORE_ITEMS)
                break;
            if (answer != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
                continue;
            data[bytes / sizeof(wchar_t)] = L'\0';
            wchar_t expanded[32768];
            const DWORD length = ::ExpandEnvironmentStringsW(data.data(), expanded, 32768);
            const std::string defined = Narrow(std::wstring_view(valueName.data(), nameLength));
            const std::optional<std::string> value = EnvironmentValue(defined);
            if (length > 0 && length <= 32768 && value &&
                EqualIgnoringAsciiCase(*value, Narrow(std::wstring_view(expanded, length - 1))))
                found.push_back(defined);
        }
        return found;
    }();
    for (const std::string& defined : names)
        if (EqualIgnoringAsciiCase(name, defined))
            return true;
    return false;
}

// True when Windows expands the variable for a value in this scope the way this
// process does: the machine's variables anywhere, and in the current user's own keys
// whatever their environment defines (the user's variables, the profile's folders).
bool IsKnownVariable(std::string_view name, const ValueScope& scope)
{
    return IsAmongIgnoringAsciiCase(name, kMachineVariables) || scope.CurrentUser || MachineBlockDefines(name);
}

// A string value of root\path, its variables expanded by `known`; nothing when it is not
// there or names a variable `known` does not hold.
using Variables = std::vector<std::pair<std::string, std::string>>;
std::optional<std::string> ExpandWith(const std::string& text, const Variables& known);

std::optional<std::string> AccountValue(const std::string& path, const wchar_t* name, const Variables& known)
{
    const UniqueHKey key = OpenKey(HKEY_USERS, path, KEY_QUERY_VALUE);
    std::vector<wchar_t> data(32768);
    DWORD bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    DWORD type = REG_NONE;
    if (!key ||
        ::RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    data[bytes / sizeof(wchar_t)] = L'\0';
    return ExpandWith(Narrow(data.data()), known);
}

// Another account's variables, as Windows makes them when that account logs on: its
// profile's folder (from the machine's profile list), the folders its shell folders
// name, and what its own environment defines. Read once an account.
const Variables& AccountVariables(std::string_view sid)
{
    static std::map<std::string, Variables, std::less<>> accounts;
    if (const auto found = accounts.find(sid); found != accounts.end())
        return found->second;
    Variables known;
    for (const std::string_view machine : kMachineVariables)
        if (const std::optional<std::string> value = EnvironmentValue(machine))
            known.emplace_back(std::string(machine), *value);
    const std::string account(sid);
    const UniqueHKey list = OpenKey(
        HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + account, KEY_QUERY_VALUE);
    std::vector<wchar_t> data(32768);
    DWORD bytes = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
    DWORD type = REG_NONE;
    if (list && ::RegQueryValueExW(list.get(), L"ProfileImagePath", nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        data[bytes / sizeof(wchar_t)] = L'\0';
        if (const std::optional<std::string> profile = ExpandWith(Narrow(data.data()), known)) {
            known.emplace_back("USERPROFILE", *profile);
            if (profile->size() > 2 && (*profile)[1] == ':') {
                known.emplace_back("HOMEDRIVE", profile->substr(0, 2));
                known.emplace_back("HOMEPATH", profile->substr(2));
            }
            const std::string folders = account + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
            if (const std::optional<std::string> roaming = AccountValue(folders, L"AppData", known))
                known.emplace_back("APPDATA", *roaming);
            if (const std::optional<std::string> local = AccountValue(folders, L"Local AppData", known)) {
                known.emplace_back("LOCALAPPDATA", *local);
                // What Windows sets when the account's environment does not.
                known.emplace_back("TEMP", *local + "\\Temp");
                known.emplace_back("TMP", *local + "\\Temp");
            }
            // The account's own variables override the defaults above.
            for (const wchar_t* name : {L"TEMP", L"TMP"})
                if (const std::optional<std::string> value = AccountValue(account + "\\Environment", name, known))
                    known.insert(known.begin(), {Narrow(name), *value});
        }
    }
    return accounts.emplace(std::string(sid), std::move(known)).first->second;
}

std::optional<std::string> ExpandWith(const std::string& text, const Variables& known)
{
    std::string expanded;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = text[i] == '%' ? VariableNameLength(text, i + 1) : 0;
        if (length == 0) {
            expanded += text[i];
            continue;
        }
        const std::string_view name = std::string_view(text).substr(i + 1, length);
        const auto variable = std::find_if(known.begin(), known.end(),
                                           [&](const auto& pair) { return EqualIgnoringAsciiCase(pair.first, name); });
        if (variable == known.end())
            return std::nullopt;
        expanded += variable->second;
        i += length + 1;
    }
    return expanded;
}

// One expansion; wow64 reads the program folders as a 32-bit program does.
std::optional<std::string> Expand(std::string_view text, const ValueScope& scope, bool wow64)
{
    if (!scope.Account.empty()) {
        if (!wow64)
            return ExpandWith(std::string(text), AccountVariables(scope.Account));
        Variables known = AccountVariables(scope.Account);
        for (auto& [name, value] : known)
            for (const Wow64Variable& variable : kWow64Variables)
                if (EqualIgnoringAsciiCase(name, variable.name))
                    value = EnvironmentValue(variable.wow64Name).value_or(value);
        return ExpandWith(std::string(text), known);
    }
    std::string expanded;
    expanded.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = text[i] == '%' ? VariableNameLength(text, i + 1) : 0;
        if (length == 0) {
            expanded += text[i];
            continue;
        }
        std::string_view name = text.substr(i + 1, length);
        if (!IsKnownVariable(name, scope))
            return std::nullopt;
        if (wow64)
            for (const Wow64Variable& variable : kWow64Variables)
                if (EqualIgnoringAsciiCase(name, variable.name))
                    name = variable.wow64Name;
        const std::optional<std::string> value = EnvironmentValue(name);
        if (!value)
            return std::nullopt;
        expanded += *value;
        i += length + 1;
    }
    return expanded;
}

bool NamesWow64Variable(std::string_view text) noexcept
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%')
            if (const size_t length = VariableNameLength(text, i + 1); length > 0) {
                for (const Wow64Variable& variable : kWow64Variables)
                    if (EqualIgnoringAsciiCase(text.substr(i + 1, length), variable.name))
                        return true;
                i += length + 1;
            }
    return false;
}

} // namespace

std::string ScopeName(const ValueScope& scope)
{
    std::string name{scope.Wow64 ? 'w' : '-', scope.CurrentUser ? 'u' : '-', scope.SharedViews ? 's' : '-',
                     scope.VirtualStore ? 'v' : '-'};
    return name.append(scope.Account);
}

std::optional<std::vector<std::string>> ExpandVariables(std::string_view text, const ValueScope& scope)
{
    if (text.find('%') == std::string_view::npos)
        return std::vector<std::string>{std::string(text)};
    std::optional<std::string> native = Expand(text, scope, false);
    if (!native)
        return std::nullopt;
    std::vector<std::string> texts{std::move(*native)};
    if (scope.Wow64 && NamesWow64Variable(text)) {
        std::optional<std::string> wow64 = Expand(text, scope, true);
        if (!wow64)
            return std::nullopt; // what the 32-bit program reads is not known
        texts.push_back(std::move(*wow64));
    }
    return texts;
}

} // namespace zarnex

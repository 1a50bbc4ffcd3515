/*
 * Reaches ntdll's key functions by name to read a key's stored name and flags, and to read, write
 * and enumerate values with counted names and exact bytes. ReadStoredValue and WriteStoredValue
 * fall back to the documented Reg calls when the native function is missing or the handle is a
 * predefined root. EnumStoredValue has no such fallback. Native queries go through QueryGrowing,
 * which retries with a larger buffer until the answer fits. TakeBytes then moves the data out, and
 * DosError turns native status codes into Win32 errors. The path helpers compare stored names
 * ignoring case and split paths too long for one call.
 */
#include "registry/NativeKey.h"

#include <algorithm>
#include <cstddef>

namespace zarnex {

namespace {

using NTSTATUS_ = LONG;
constexpr NTSTATUS_ kStatusBufferOverflow = static_cast<NTSTATUS_>(0x80000005);
constexpr NTSTATUS_ kStatusBufferTooSmall = static_cast<NTSTATUS_>(0xC0000023);
constexpr NTSTATUS_ kStatusNoMoreEntries = static_cast<NTSTATUS_>(0x8000001A);

constexpr int kKeyNameInformation = 3;
constexpr int kKeyFlagsInformation = 5;
constexpr ULONG kKeyFlagLink = 2; // REG_FLAG_LINK among a key's flags
constexpr int kKeyValueFullInformation = 1;
constexpr int kKeyValuePartialInformation = 2;

// The platform takes a path of up to this many characters in one call (a counted
// string's limit, with room to spare).
constexpr size_t kLongestPathInOneCall = 32000;

// A counted UTF-16 string as the native calls take it: both lengths are in bytes and no
// terminating NUL is needed. Because the lengths are USHORTs, a name is limited to 0xFFFE bytes.
struct CountedName {
    USHORT Length;
    USHORT MaximumLength;
    const wchar_t* Buffer;
};

// The layout NtEnumerateValueKey fills: DataOffset counts from the start of the buffer, NameLength
// is in bytes, and Name runs past its one declared element.
struct KeyValueFull {
    ULONG TitleIndex;
    ULONG Type;
    ULONG DataOffset;
    ULONG DataLength;
    ULONG NameLength;
    wchar_t Name[1];
};

struct KeyValuePartial {
    ULONG TitleIndex;
    ULONG Type;
    ULONG DataLength;
    unsigned char Data[1];
};

using NtQueryKeyFunction = NTSTATUS_(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
using NtQueryValueKeyFunction = NTSTATUS_(NTAPI*)(HANDLE, const CountedName*, int, void*, ULONG, ULONG*);
using NtEnumerateValueKeyFunction = NTSTATUS_(NTAPI*)(HANDLE, ULONG, int, void*, ULONG, ULONG*);
using NtSetValueKeyFunction = NTSTATUS_(NTAPI*)(HANDLE, const CountedName*, ULONG, ULONG, const void*, ULONG);
using NtDeleteKeyFunction = NTSTATUS_(NTAPI*)(HANDLE);
using RtlNtStatusToDosErrorFunction = ULONG(NTAPI*)(NTSTATUS_);

// Looks up the export in the ntdll already loaded and gives null when it is missing. Each caller
// keeps the result in a function-local static, so every lookup happens once.
template <typename Function>
Function NtFunction(const char* name) noexcept
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

LONG DosError(NTSTATUS_ status) noexcept
{
    static const auto convert = NtFunction<RtlNtStatusToDosErrorFunction>("RtlNtStatusToDosError");
    return convert ? static_cast<LONG>(convert(status)) : ERROR_GEN_FAILURE;
}

// Predefined roots are constant pseudo-handle values, recognised here by range. StoredKeyName,
// ReadStoredValue, WriteStoredValue and DeleteOpenKey use this check to keep them away from the
// native calls.
bool IsPredefined(HKEY key) noexcept
{
    const auto value = reinterpret_cast<ULONG_PTR>(key);
    return value >= reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT) &&
           value <= reinterpret_cast<ULONG_PTR>(HKEY_DYN_DATA);
}

// Calls query(buffer, size, &needed) with a buffer grown until the answer fits.
template <typename Query>
NTSTATUS_ QueryGrowing(std::vector<unsigned char>& buffer, Query query)
{
    // At most eight calls. Each too-small answer grows the buffer to the larger of the reported
    // need and twice its size: with 256 bytes, a need of 1000 gives 1000 and a need of 300 gives
    // 512. Any other status, success included, is returned at once.
    if (buffer.size() < 256)
        buffer.resize(256);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS_ status = query(buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kStatusBufferOverflow && status != kStatusBufferTooSmall)
            return status;
        buffer.resize(std::max<size_t>(needed, buffer.size() * 2));
    }
    return kStatusBufferOverflow; // it kept growing while it was read
}

// Moves a value's bytes out of the buffer that read them. A large value keeps the
// buffer (its header shifted out): it is never held twice while it is read.
void TakeBytes(std::vector<unsigned char>& buffer, size_t offset, size_t bytes, std::vector<unsigned char>& out)
{
    // Requires offset + bytes to lie within buffer, which both callers ensure. Example: offset 12
    // and 100000 bytes erase the 12 header bytes, cut the buffer to 100000 and move it into out.
    constexpr size_t kLarge = 64 * 1024;
    if (bytes < kLarge) {
        out.assign(buffer.data() + offset, buffer.data() + offset + bytes);
        return;
    }
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(offset));
    buffer.resize(bytes);
    out = std::move(buffer);
}

UniqueHKey OpenOne(HKEY parent, std::wstring_view name, REGSAM access, DWORD options, LONG* error)
{
    const std::wstring path(name);
    HKEY opened = nullptr;
    const LONG answer = ::RegOpenKeyExW(parent, path.c_str(), options, access, &opened);
    if (error)
        *error = answer;
    return answer == ERROR_SUCCESS ? UniqueHKey(opened) : UniqueHKey();
}

} // namespace

std::wstring StoredKeyName(HKEY key)
{
    static const auto query = NtFunction<NtQueryKeyFunction>("NtQueryKey");
    if (query == nullptr || IsPredefined(key))
        return {};
    // KEY_NAME_INFORMATION: the name's length in bytes, then the name.
    std::vector<unsigned char> buffer;
    if (QueryGrowing(buffer, [&](void* data, ULONG size, ULONG* needed) {
            return query(key, kKeyNameInformation, data, size, needed);
        }) != 0)
        return {};
    // The leading ULONG gives the name's length in bytes. It is clamped to what the buffer holds,
    // and an odd count loses its last byte in the division.
    ULONG bytes = 0;
    std::copy_n(buffer.data(), sizeof bytes, reinterpret_cast<unsigned char*>(&bytes));
    bytes = std::min<ULONG>(bytes, static_cast<ULONG>(buffer.size() - sizeof bytes));
    std::wstring name(bytes / sizeof(wchar_t), L'\0');
    std::copy_n(buffer.data() + sizeof bytes, name.size() * sizeof(wchar_t),
                reinterpret_cast<unsigned char*>(name.data()));
    return name;
}

std::wstring StoredRootName(HKEY root)
{
    wchar_t first[256];
    DWORD length = 256;
    // A first sub key whose name does not fit 256 characters gives an empty result, just as a root
    // without sub keys does.
    if (::RegEnumKeyExW(root, 0, first, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    const UniqueHKey key = OpenOne(root, std::wstring_view(first, length), KEY_READ, 0, nullptr);
    if (!key)
        return {};
    const std::wstring name = StoredKeyName(key.get());
    // The stored name without its last part: "\REGISTRY\MACHINE\SOFTWARE" gives
    // "\REGISTRY\MACHINE". A name with no backslash, or only a leading one, gives empty.
    const size_t last = name.rfind(L'\\');
    if (last == std::wstring::npos || last == 0)
        return {};
    return name.substr(0, last);
}

bool IsWithinTree(std::wstring_view name, std::wstring_view tree) noexcept
{
    if (tree.empty() || name.size() < tree.size())
        return false;
    // Only the first tree.size() characters are compared, ignoring case. The boundary check below
    // keeps "\A\SOFT" from matching "\A\SOFTWARE", because the next character there is not a
    // backslash.
    if (::CompareStringOrdinal(name.data(), static_cast<int>(tree.size()), tree.data(), static_cast<int>(tree.size()),
                               TRUE) != CSTR_EQUAL)
        return false;
    return name.size() == tree.size() || name[tree.size()] == L'\\';
}

bool AreDisjointTrees(std::wstring_view a, std::wstring_view b) noexcept
{
    return !IsWithinTree(a, b) && !IsWithinTree(b, a);
}

std::optional<LinkKey> AsLink(HKEY parent, std::wstring_view name, HKEY openedAsItself)
{
    static const auto query = NtFunction<NtQueryKeyFunction>("NtQueryKey");
    // KEY_FLAGS_INFORMATION: Wow64Flags, KeyFlags, ControlFlags (Windows 8 and later).
    ULONG flags[3] = {};
    ULONG length = 0;
    // flags[1] holds the key flags. When the query fails, the name comparison below decides
    // instead.
    const bool flagsKnown =
        query != nullptr && query(openedAsItself, kKeyFlagsInformation, flags, sizeof flags, &length) == 0;
    if (flagsKnown && (flags[1] & kKeyFlagLink) == 0)
        return std::nullopt;

    // Opened through the link, a key carries its target's name; a plain key its own.
    const UniqueHKey followed = OpenOne(parent, name, KEY_QUERY_VALUE, 0, nullptr);
    if (!followed)
        return LinkKey{}; // a plain key opened a moment ago would open again
    std::wstring target = StoredKeyName(followed.get());
    // Without flags, the key counts as a link only when both stored names are known and differ,
    // ignoring case. With the link flag set, the target is returned without comparing.
    if (!flagsKnown) {
        const std::wstring own = StoredKeyName(openedAsItself);
        if (own.empty() || target.empty() || ::CompareStringOrdinal(own.data(), static_cast<int>(own.size()),
                                                                    target.data(), static_cast<int>(target.size()),
                                                                    TRUE) == CSTR_EQUAL)
            return std::nullopt;
    }
    return LinkKey{std::move(target)};
}

LONG ReadStoredValue(HKEY key, std::wstring_view name, StoredValue& value)
{
    static const auto query = NtFunction<NtQueryValueKeyFunction>("NtQueryValueKey");
    // Reset first, so after any failure the value holds the name, REG_NONE and no bytes.
    value.Name.assign(name);
    value.Type = REG_NONE;
    value.Bytes.clear();
    if (name.size() * sizeof(wchar_t) > 0xFFFE)
        return ERROR_INVALID_PARAMETER;
    if (query == nullptr || IsPredefined(key)) {
        // A value directly in a root: only the documented call can read it.
        const std::wstring terminated(name);
        DWORD length = 0;
        // The first call passes no buffer and length 0, so it reports the size. Example: 40 bytes
        // stored; attempt 0 answers ERROR_SUCCESS with 40, more than the empty buffer holds, so
        // attempt 1 reads into 40 bytes and returns. A value that keeps growing ends with
        // ERROR_MORE_DATA.
        for (int attempt = 0; attempt < 8; ++attempt) {
            value.Bytes.resize(length);
            const LONG answer = ::RegQueryValueExW(key, terminated.c_str(), nullptr, &value.Type,
                                                   value.Bytes.empty() ? nullptr : value.Bytes.data(), &length);
            if (answer == ERROR_SUCCESS && length <= value.Bytes.size()) {
                value.Bytes.resize(length);
                return ERROR_SUCCESS;
            }
            if (answer != ERROR_SUCCESS && answer != ERROR_MORE_DATA)
                return answer;
        }
        return ERROR_MORE_DATA;
    }

    const CountedName counted{static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                              static_cast<USHORT>(name.size() * sizeof(wchar_t)), name.data()};
    std::vector<unsigned char> buffer;
    const NTSTATUS_ status = QueryGrowing(buffer, [&](void* data, ULONG size, ULONG* needed) {
        return query(key, &counted, kKeyValuePartialInformation, data, size, needed);
    });
    if (status != 0)
        return DosError(status);
    const auto* info = reinterpret_cast<const KeyValuePartial*>(buffer.data());
    const size_t offset = offsetof(KeyValuePartial, Data);
    // Clamped to what follows the header, so TakeBytes never reads past the buffer.
    const size_t bytes = std::min<size_t>(info->DataLength, buffer.size() - offset);
    value.Type = info->Type;
    TakeBytes(buffer, offset, bytes, value.Bytes);
    return ERROR_SUCCESS;
}

LONG WriteStoredValue(HKEY key, const StoredValue& value)
{
    static const auto set = NtFunction<NtSetValueKeyFunction>("NtSetValueKey");
    if (value.Name.size() * sizeof(wchar_t) > 0xFFFE || value.Bytes.size() > MAXDWORD)
        return ERROR_INVALID_PARAMETER;
    const auto size = static_cast<DWORD>(value.Bytes.size());
    if (set == nullptr || IsPredefined(key))
        return ::RegSetValueExW(key, value.Name.c_str(), 0, value.Type, value.Bytes.data(), size);
    const CountedName counted{static_cast<USHORT>(value.Name.size() * sizeof(wchar_t)),
                              static_cast<USHORT>(value.Name.size() * sizeof(wchar_t)), value.Name.data()};
    const NTSTATUS_ status = set(key, &counted, 0, value.Type, value.Bytes.data(), size);
    return status == 0 ? ERROR_SUCCESS : DosError(status);
}

bool HoldsNothing(DWORD type, const unsigned char* data, size_t size) noexcept
{
    if (size == 0)
        return true;
    // Only the three string types count as empty when every byte is zero. A REG_DWORD of four zero
    // bytes holds something, but any type with no bytes holds nothing.
    return (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) &&
           std::all_of(data, data + size, [](unsigned char b) { return b == 0; });
}

LONG EnumStoredValue(HKEY key, DWORD index, StoredValue& value)
{
    static const auto enumerate = NtFunction<NtEnumerateValueKeyFunction>("NtEnumerateValueKey");
    if (enumerate == nullptr)
        return ERROR_GEN_FAILURE;
    std::vector<unsigned char> buffer;
    const NTSTATUS_ status = QueryGrowing(buffer, [&](void* data, ULONG size, ULONG* needed) {
        return enumerate(key, index, kKeyValueFullInformation, data, size, needed);
    });
    if (status == kStatusNoMoreEntries)
        return ERROR_NO_MORE_ITEMS;
    if (status != 0)
        return DosError(status);
    const auto* info = reinterpret_cast<const KeyValueFull*>(buffer.data());
    const size_t nameOffset = offsetof(KeyValueFull, Name);
    const size_t nameBytes = std::min<size_t>(info->NameLength, buffer.size() - nameOffset);
    value.Name.assign(nameBytes / sizeof(wchar_t), L'\0');
    std::copy_n(buffer.data() + nameOffset, value.Name.size() * sizeof(wchar_t),
                reinterpret_cast<unsigned char*>(value.Name.data()));
    // DataOffset is checked first, so the subtraction cannot wrap. When this check fails,
    // value.Name has already been replaced.
    if (info->DataOffset > buffer.size() || info->DataLength > buffer.size() - info->DataOffset)
        return ERROR_INVALID_DATA;
    value.Type = info->Type;
    TakeBytes(buffer, info->DataOffset, info->DataLength, value.Bytes);
    return ERROR_SUCCESS;
}

UniqueHKey OpenKeyPath(HKEY parent, std::wstring_view path, REGSAM access, DWORD options, LONG* error) noexcept
{
    try {
        // Key names cannot hold a backslash, so trailing ones are only separators.
        while (!path.empty() && path.back() == L'\\')
            path.remove_suffix(1);
        if (path.size() <= kLongestPathInOneCall)
            return OpenOne(parent, path, access, options, error);

        // Longer than one call takes: a part of it at a time, each below the last.
        UniqueHKey opened;
        HKEY below = parent;
        while (!path.empty()) {
            // Cuts at the last backslash within the first 32000 characters; with none there, at
            // the first backslash or the end. Example: 50000 characters with a backslash at 31990
            // open the first 31990, then the remaining 18009 in one more call. Only the last part
            // gets the requested access and options; the parts before it get
            // KEY_ENUMERATE_SUB_KEYS.
            size_t cut = path.size() <= kLongestPathInOneCall ? path.size() : path.rfind(L'\\', kLongestPathInOneCall);
            if (cut == std::wstring_view::npos || cut == 0)
                cut = std::min(path.find(L'\\'), path.size());
            const bool last = cut >= path.size();
            UniqueHKey next = OpenOne(below, path.substr(0, cut), last ? access : KEY_ENUMERATE_SUB_KEYS,
                                      last ? options : 0, error);
            if (!next)
                return {};
            opened = std::move(next);
            below = opened.get();
            path.remove_prefix(last ? path.size() : cut + 1);
        }
        return opened;
    } catch (...) {
        // The copies made for each part can throw; the exception becomes ERROR_OUTOFMEMORY because
        // the function is noexcept.
        if (error)
            *error = ERROR_OUTOFMEMORY;
        return {};
    }
}

LONG DeleteOpenKey(HKEY key) noexcept
{
    static const auto deleteKey = NtFunction<NtDeleteKeyFunction>("NtDeleteKey");
    // No documented fallback: a predefined handle or a missing NtDeleteKey gives
    // ERROR_NOT_SUPPORTED.
    if (deleteKey == nullptr || IsPredefined(key))
        return ERROR_NOT_SUPPORTED;
    const NTSTATUS_ status = deleteKey(key);
    return status == 0 ? ERROR_SUCCESS : DosError(status);
}

} // namespace zarnex

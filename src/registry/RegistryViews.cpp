#include "registry/RegistryViews.h"

#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <algorithm>

namespace zarnex {

namespace {

constexpr int kKeyNameInformation = 3;
using NtQueryKeyFunction = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);

// True when name is tree itself or a key below it, compared as stored names are
// (letter case ignored).
bool IsWithin(const std::wstring& name, const std::wstring& tree)
{
    if (tree.empty() || name.size() < tree.size())
        return false;
    if (::CompareStringOrdinal(name.data(), static_cast<int>(tree.size()), tree.data(),
                               static_cast<int>(tree.size()), TRUE) != CSTR_EQUAL)
        return false;
    return name.size() == tree.size() || name[tree.size()] == L'\\';
}

bool IsWithinAny(const std::wstring& name, const std::vector<std::wstring>& trees)
{
    return std::any_of(trees.begin(), trees.end(), [&](const std::wstring& tree) { return IsWithin(name, tree); });
}

UniqueHKey Open(HKEY parent, const wchar_t* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    return UniqueHKey(key);
}

// A predefined root has no stored name of its own; its first sub key's has, and
// the root's is that name without its last part. Empty for a root without sub keys.
std::wstring StoredRootName(HKEY root)
{
    wchar_t first[256];
    if (::RegEnumKeyW(root, 0, first, 256) != ERROR_SUCCESS)
        return {};
    const UniqueHKey key = Open(root, first);
    if (!key)
        return {};
    const std::wstring name = StoredKeyName(key.get());
    const size_t last = name.rfind(L'\\');
    if (last == std::wstring::npos || last == 0)
        return {};
    return name.substr(0, last);
}

} // namespace

std::wstring StoredKeyName(HKEY key)
{
    static const auto query = reinterpret_cast<NtQueryKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryKey")));
    if (query == nullptr)
        return {};
    // KEY_NAME_INFORMATION: the name's length in bytes, then the name.
    ULONG buffer[1024];
    ULONG length = 0;
    if (query(key, kKeyNameInformation, buffer, sizeof buffer, &length) != 0)
        return {};
    const ULONG bytes = std::min<ULONG>(buffer[0], sizeof buffer - sizeof(ULONG));
    return std::wstring(reinterpret_cast<const wchar_t*>(buffer + 1), bytes / sizeof(wchar_t));
}

std::wstring LinkTarget(const unsigned char* data, size_t n)
{
    std::wstring target(n / sizeof(wchar_t), L'\0');
    std::copy(data, data + target.size() * sizeof(wchar_t), reinterpret_cast<unsigned char*>(target.data()));
    while (!target.empty() && target.back() == L'\0')
        target.pop_back();
    return target;
}

RegistryViews::RegistryViews()
{
    const std::wstring machine = StoredRootName(HKEY_LOCAL_MACHINE);
    const std::wstring user = StoredRootName(HKEY_CURRENT_USER);
    // On Windows the user's classes key is a link to HKEY_USERS\<SID>_Classes; under
    // Wine it is an ordinary sub key.
    std::wstring userClasses;
    if (const UniqueHKey classes = Open(HKEY_CURRENT_USER, L"Software\\Classes"))
        userClasses = StoredKeyName(classes.get());
    walked_ = {machine, user};
    if (!IsWithin(userClasses, user))
        seenElsewhere_.push_back(userClasses);

    // Accounts under HKEY_USERS: those the walk meets under HKEY_CURRENT_USER, or
    // under an earlier name, are skipped.
    wchar_t name[256];
    for (DWORD index = 0; ::RegEnumKeyW(HKEY_USERS, index, name, 256) == ERROR_SUCCESS; ++index) {
        const UniqueHKey account = Open(HKEY_USERS, name);
        const std::wstring stored = account ? StoredKeyName(account.get()) : std::wstring();
        if (!stored.empty() && (IsWithinAny(stored, walked_) || IsWithinAny(stored, seenElsewhere_)))
            skippedUserKeys_.push_back(Narrow(name));
        else if (!stored.empty())
            walked_.push_back(stored);
    }

    // The other roots are views: left out when what they show is walked already.
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_PERFORMANCE_DATA, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA}) {
        const std::wstring stored = StoredRootName(root);
        if (!stored.empty() && (IsWithinAny(stored, walked_) || IsWithinAny(stored, seenElsewhere_)))
            skippedRoots_.push_back(root);
        else if (!stored.empty())
            walked_.push_back(stored);
    }
}

bool RegistryViews::WalksRoot(HKEY root) const
{
    return std::find(skippedRoots_.begin(), skippedRoots_.end(), root) == skippedRoots_.end();
}

bool RegistryViews::SkipsUserKey(const std::string& name) const
{
    return std::find(skippedUserKeys_.begin(), skippedUserKeys_.end(), name) != skippedUserKeys_.end();
}

bool RegistryViews::FollowsLink(const std::wstring& target) const
{
    return target.empty() || !IsWithinAny(target, walked_);
}

} // namespace zarnex

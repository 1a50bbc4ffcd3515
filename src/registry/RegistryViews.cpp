#include "registry/RegistryViews.h"

#include "registry/NativeKey.h"
#include "win/Text.h"
#include "win/UniqueHandle.h"

#include <algorithm>

namespace zarnex {

namespace {

bool IsWithinAny(const std::wstring& name, const std::vector<std::wstring>& trees)
{
    return std::any_of(trees.begin(), trees.end(), [&](const std::wstring& tree) { return IsWithinTree(name, tree); });
}

UniqueHKey Open(HKEY parent, const wchar_t* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    return UniqueHKey(key);
}

} // namespace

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
    if (!IsWithinTree(userClasses, user))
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

} // namespace zarnex

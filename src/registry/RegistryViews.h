#pragma once
// The seven roots show some stored keys more than once: HKEY_CURRENT_USER is the
// current user's key under HKEY_USERS, HKEY_CLASSES_ROOT merges the machine's and
// the user's classes keys, HKEY_CURRENT_CONFIG lies inside HKEY_LOCAL_MACHINE, and
// links (such as Wow6432Node's shared keys, or CurrentControlSet on Windows) lead
// into keys stored elsewhere. This tells a walk over all roots which of them to
// leave out, so that every stored key is visited once, under the name a user knows:
// HKEY_CURRENT_USER for the current user's keys, HKEY_LOCAL_MACHINE for the
// machine's, HKEY_USERS for other accounts. It asks the platform which key is
// which (the names the kernel gives opened keys, and links' targets); where the
// platform cannot tell, a key is walked twice rather than missed.

#include <windows.h>

#include <string>
#include <vector>

namespace zarnex {

class RegistryViews {
public:
    // Learns the roots' stored names; a few registry calls.
    RegistryViews();

    // True when the walk over all roots walks this root: HKEY_LOCAL_MACHINE,
    // HKEY_CURRENT_USER and HKEY_USERS always, another only when it shows keys that
    // those do not.
    [[nodiscard]] bool WalksRoot(HKEY root) const;

    // True when this direct sub key of HKEY_USERS is walked under another name (the
    // current user's key and their classes key).
    [[nodiscard]] bool SkipsUserKey(const std::string& name) const;

    // The stored trees the walk visits under their own names ("\REGISTRY\MACHINE", the
    // users' keys, ...): a link into one of them, or around one, leads nowhere new.
    [[nodiscard]] const std::vector<std::wstring>& WalkedTrees() const noexcept { return walked_; }

private:
    std::vector<std::wstring> walked_;        // the stored trees the walk visits under their own names
    std::vector<std::wstring> seenElsewhere_; // and those it reaches only through a link of HKEY_CURRENT_USER
    std::vector<std::string> skippedUserKeys_;
    std::vector<HKEY> skippedRoots_;
};

} // namespace zarnex

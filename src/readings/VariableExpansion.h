#pragma once
// %VARIABLE%s in value data, expanded as Windows expands them for the program that
// reads the value, where that can be known from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex {

// Where a value was found, which decides what its variables stand for.
struct ValueScope {
    bool Wow64 = false;        // a 32-bit program's key (below Wow6432Node)
    bool CurrentUser = false;  // the current user's own keys
    bool SharedViews = false;  // a key that 32- and 64-bit programs both read
    bool VirtualStore = false; // an old program's redirected write, in the user's virtual store
    std::string_view Account;  // another account's SID, for its own keys under HKEY_USERS (lives on)
};

// What sets the scope apart from another, as a short text: answers that depend on the
// scope are remembered by it.
[[nodiscard]] std::string ScopeName(const ValueScope& scope);

// The texts the value's data stands for once its variables are expanded: the data
// itself when it holds none; two texts under a 32-bit program's key when it names
// the program folders, which differ for 32-bit programs. The current user's variables
// are known in their keys; another account's profile variables in that account's keys,
// from its profile's folder and its own environment and shell folders. Nothing when it
// holds a variable whose meaning is not known here.
[[nodiscard]] std::optional<std::vector<std::string>> ExpandVariables(std::string_view text,
                                                                      const ValueScope& scope);

} // namespace zarnex

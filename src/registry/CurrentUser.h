#pragma once
// Who the program runs as, in the registry's terms.

#include <string>

namespace zarnex {

// The current user's security identifier as text ("S-1-5-21-..."): the name of their
// key under HKEY_USERS. Empty when the process token cannot tell.
[[nodiscard]] const std::string& CurrentUserSid();

} // namespace zarnex

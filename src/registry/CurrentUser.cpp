/*
 * Reads the security identifier of the account that owns this process's token and keeps it, as
 * text, for the rest of the run.
 */
#include "registry/CurrentUser.h"

#include "win/UniqueHandle.h"

#include <windows.h>

#include <sddl.h>

#include <vector>

namespace zarnex {

namespace {

std::string ReadCurrentUserSid()
{
    UniqueKernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return {};
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text))
        return {};
    std::string sid = text;
    ::LocalFree(text);
    return sid;
}

} // namespace

const std::string& CurrentUserSid()
{
    // The identifier is read once, on the first call. An empty result from a failed read is also
    // kept.
    static const std::string sid = ReadCurrentUserSid();
    return sid;
}

} // namespace zarnex

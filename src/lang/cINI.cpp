/*
 * Wraps the platform's private-profile read and write calls for the file named in iniFile_.
 */
#include "lang/cINI.h"

#include <windows.h>

namespace zarnex {

std::string cINI::GetValue(const std::string& strSection, const std::string& strKey) const
{
    char buffer[500] = {};
    const DWORD copied = ::GetPrivateProfileStringA(strSection.c_str(), strKey.c_str(), "", buffer,
                                                    sizeof buffer, iniFile_.c_str());
    // copied leaves out the terminating NUL; the min keeps the length within the 499 characters
    // the 500-byte buffer can hold.
    return std::string(buffer, std::min<DWORD>(copied, sizeof buffer - 1));
}

void cINI::WriteValue(const std::string& strSection, const std::string& strKey,
                      const std::string& strValue) const
{
    ::WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), strValue.c_str(), iniFile_.c_str());
}

} // namespace zarnex

#include "removal/RemovalLock.h"

namespace zarnex {

namespace {

// Every session of the machine sees the same name; where a session may not make a
// global object, its own will do.
constexpr wchar_t kGlobalName[] = L"Global\\ZarnexRemoval";
constexpr wchar_t kLocalName[] = L"Local\\ZarnexRemoval";

} // namespace

RemovalLock::RemovalLock(DWORD milliseconds)
{
    mutex_.reset(::CreateMutexW(nullptr, FALSE, kGlobalName));
    if (!mutex_)
        mutex_.reset(::CreateMutexW(nullptr, FALSE, kLocalName));
    if (!mutex_)
        return;
    const DWORD waited = ::WaitForSingleObject(mutex_.get(), milliseconds);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

RemovalLock::~RemovalLock()
{
    if (held_)
        ::ReleaseMutex(mutex_.get());
}

} // namespace zarnex

/*
 * Gives each test process its own registry: the six predefined roots are overridden to keys under
 * HKEY_CURRENT_USER\Software\ZarnexTests\<process id>, so code that opens those roots lands in the
 * sandbox. The planting helpers create keys and values through the overridden handles. Native
 * ntdll calls build keys and values whose names are counted rather than NUL-terminated, and
 * symbolic links whose targets are the stored names of sandbox keys. Locked keys and links are
 * recorded so the destructor can unlock and unlink them before it drops the overrides and deletes
 * the whole tree.
 */
#include "support/RegistrySandbox.h"

#include "registry/NativeKey.h"
#include "win/Text.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <cwchar>
#include <stdexcept>

namespace zarnex::test {

namespace {

// Pairs a predefined root with the subkey name it is redirected to. The first entries of opened_
// hold the sandbox keys in the same order as kMapped.
struct Mapped {
    HKEY predefined;
    const char* name;
};

const std::array<Mapped, 6> kMapped = {{
    {HKEY_CLASSES_ROOT, "HKCR"},
    {HKEY_CURRENT_USER, "HKCU"},
    {HKEY_LOCAL_MACHINE, "HKLM"},
    {HKEY_USERS, "HKU"},
    {HKEY_CURRENT_CONFIG, "HKCC"},
    {HKEY_DYN_DATA, "HKDD"},
}};

// Laid out like the native UNICODE_STRING: lengths are in bytes and no terminator is needed, so a
// name may hold NUL characters.
struct CountedName {
    USHORT Length;
    USHORT MaximumLength;
    const wchar_t* Buffer;
};
// Laid out like the native OBJECT_ATTRIBUTES, naming a key relative to RootDirectory.
struct ObjectAttributes {
    ULONG Length;
    HANDLE RootDirectory;
    const CountedName* ObjectName;
    ULONG Attributes;
    void* SecurityDescriptor;
    void* SecurityQualityOfService;
};
using NtCreateKeyFunction = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, const ObjectAttributes*, ULONG, const CountedName*,
                                         ULONG, ULONG*);
using NtSetValueKeyFunction = LONG(NTAPI*)(HANDLE, const CountedName*, ULONG, ULONG, const void*, ULONG);
using NtOpenKeyExFunction = LONG(NTAPI*)(HANDLE*, ACCESS_MASK, const ObjectAttributes*, ULONG);
using NtEnumerateKeyFunction = LONG(NTAPI*)(HANDLE, ULONG, int, void*, ULONG, ULONG*);
using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);

// Looks up an export of ntdll.dll, which every process already has loaded.
template <typename Function>
Function NtFunction(const char* name)
{
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name)));
}

CountedName Counted(std::wstring_view name)
{
    // Length and MaximumLength are both the byte size, e.g. 3 characters give 6.
    return CountedName{static_cast<USHORT>(name.size() * sizeof(wchar_t)),
                       static_cast<USHORT>(name.size() * sizeof(wchar_t)), name.data()};
}

void SetSecurity(HKEY key, const wchar_t* descriptor)
{
    PSECURITY_DESCRIPTOR security = nullptr;
    // The SDDL text is turned into a descriptor and only its DACL is applied. The conversion
    // allocates, hence the LocalFree.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(descriptor, SDDL_REVISION_1, &security, nullptr));
    EXPECT_EQ(::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, security), ERROR_SUCCESS);
    ::LocalFree(security);
}

// Deletes everything below key, whatever its names hold: the native API names keys
// with their lengths, where the documented one stops at a NUL. Links are deleted as
// themselves, never followed.
void DeleteBelow(HANDLE key)
{
    static const auto enumerate = NtFunction<NtEnumerateKeyFunction>("NtEnumerateKey");
    static const auto open = NtFunction<NtOpenKeyExFunction>("NtOpenKeyEx");
    static const auto remove = NtFunction<NtDeleteKeyFunction>("NtDeleteKey");
    // skipped is the index enumerated. Children are deleted from index 0, so the next child moves
    // into that index. Only a child that cannot be opened or removed advances the index, which
    // keeps the loop from spinning on it.
    for (ULONG skipped = 0;;) {
        // KEY_BASIC_INFORMATION: LastWriteTime, TitleIndex, NameLength, Name.
        alignas(8) unsigned char buffer[2048];
        ULONG length = 0;
        // Information class 0 asks for basic information. Any failure, including running out of
        // children, ends the loop.
        if (enumerate(key, skipped, 0, buffer, sizeof buffer, &length) != 0)
            return;
        ULONG nameBytes = 0;
        // NameLength lies after the 8-byte LastWriteTime and the 4-byte TitleIndex; the name
        // follows at offset 16.
        std::memcpy(&nameBytes, buffer + 12, sizeof nameBytes);
        const CountedName name{static_cast<USHORT>(nameBytes), static_cast<USHORT>(nameBytes),
                               reinterpret_cast<const wchar_t*>(buffer + 16)};
        // 0x40 makes the lookup case-insensitive.
        const ObjectAttributes attributes{sizeof(ObjectAttributes), key, &name, 0x40 | 0x100 /* OBJ_OPENLINK */,
                                          nullptr, nullptr};
        HANDLE child = nullptr;
        if (open(&child, KEY_ALL_ACCESS, &attributes, 0) != 0) {
            ++skipped;
            continue;
        }
        // A key with subkeys cannot be deleted, so the child is emptied first.
        DeleteBelow(child);
        if (remove(child) != 0)
            ++skipped;
        ::CloseHandle(child);
    }
}

void DeleteTree(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // A missing tree leaves nothing to delete.
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    DeleteBelow(key);
    ::RegCloseKey(key);
    ::RegDeleteKeyA(root, path.c_str());
}

// Throws rather than asserting, since gtest's fatal assertions only work in functions returning
// void, and the callers need the handle back. The caller closes the key.
HKEY CreateOrThrow(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    const LONG answer =
        ::RegCreateKeyExW(root, Widen(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (answer != ERROR_SUCCESS)
        throw std::runtime_error("cannot create sandbox key " + path + ": " + std::to_string(answer));
    return key;
}

} // namespace

RegistrySandbox::RegistrySandbox()
    : base_("Software\\ZarnexTests\\" + std::to_string(::GetCurrentProcessId()))
{
    // Clears what an earlier process with the same id may have left.
    DeleteTree(HKEY_CURRENT_USER, base_);
    // All six keys are created before any override. Overriding HKEY_CURRENT_USER, second in the
    // list, inside this loop would put the HKLM key and later ones under the sandbox's own HKCU
    // key.
    for (const Mapped& root : kMapped)
        opened_.push_back(CreateOrThrow(HKEY_CURRENT_USER, base_ + "\\" + root.name));
    for (size_t i = 0; i < kMapped.size(); ++i)
        if (::RegOverridePredefKey(kMapped[i].predefined, opened_[i]) != ERROR_SUCCESS)
            throw std::runtime_error("RegOverridePredefKey failed");
}

RegistrySandbox::~RegistrySandbox()
{
    for (HKEY key : locked_) {
        // A protected DACL granting full access to Everyone, so the tree deletion below can open
        // and remove the key.
        SetSecurity(key, L"D:P(A;;KA;;;WD)");
        ::RegCloseKey(key);
    }
    // A link is deleted as itself; deleting the tree would follow it.
    using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    const auto deleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    for (HKEY link : links_) {
        deleteKey(link);
        ::RegCloseKey(link);
    }
    // The overrides are dropped before the tree is deleted, so HKEY_CURRENT_USER there means the
    // real key again.
    for (const Mapped& root : kMapped)
        ::RegOverridePredefKey(root.predefined, nullptr);
    for (HKEY key : opened_)
        ::RegCloseKey(key);
    DeleteTree(HKEY_CURRENT_USER, base_);
}

std::string RegistrySandbox::RealPath(HKEY root, const std::string& path) const
{
    // With process id 1234, HKEY_LOCAL_MACHINE and "Software\\X" give
    // "Software\\ZarnexTests\\1234\\HKLM\\Software\\X". Any other root throws.
    for (const Mapped& mapped : kMapped)
        if (mapped.predefined == root)
            return base_ + "\\" + mapped.name + "\\" + path;
    throw std::invalid_argument("not a mapped root");
}

void RegistrySandbox::CreateKey(HKEY root, const std::string& path)
{
    ::RegCloseKey(CreateOrThrow(root, path));
}

void RegistrySandbox::SetBytes(HKEY root, const std::string& path, const std::string& name, DWORD type,
                               const std::vector<unsigned char>& data)
{
    const HKEY key = CreateOrThrow(root, path);
    // Empty data is written as a zero-length value. The handle is closed before the assertion, so
    // a failure does not leak it.
    const LONG answer = ::RegSetValueExA(key, name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                                         static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
    ASSERT_EQ(answer, ERROR_SUCCESS) << "planting " << path << "\\" << name;
}

void RegistrySandbox::SetString(HKEY root, const std::string& path, const std::string& name,
                                const std::string& text, DWORD type)
{
    // The text bytes plus one terminating zero: "ab" becomes 3 bytes.
    std::vector<unsigned char> data(text.begin(), text.end());
    data.push_back(0);
    SetBytes(root, path, name, type, data);
}

void RegistrySandbox::SetDword(HKEY root, const std::string& path, const std::string& name, std::uint32_t value)
{
    // Little-endian: 0x12345678 is stored as 78 56 34 12.
    SetBytes(root, path, name, REG_DWORD,
             {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)});
}

void RegistrySandbox::CreateLink(HKEY root, const std::string& path, HKEY targetRoot, const std::string& targetPath)
{
    CreateLinkTo(root, path, StoredName(targetRoot, targetPath));
}

void RegistrySandbox::SetNativeValue(HKEY root, const std::string& path, std::wstring_view name, DWORD type,
                                     const std::vector<unsigned char>& data)
{
    // Resolved once per process.
    static const auto setValue = NtFunction<NtSetValueKeyFunction>("NtSetValueKey");
    const HKEY key = CreateOrThrow(root, path);
    const CountedName counted = Counted(name);
    // The name is counted, so it may hold NULs at which the Win32 functions would stop.
    const LONG status = setValue(key, &counted, 0, type, data.data(), static_cast<ULONG>(data.size()));
    ::RegCloseKey(key);
    ASSERT_EQ(status, 0) << "planting a value under " << path;
}

void RegistrySandbox::CreateNativeKey(HKEY root, const std::string& path, std::wstring_view name)
{
    static const auto createKey = NtFunction<NtCreateKeyFunction>("NtCreateKey");
    const HKEY parent = CreateOrThrow(root, path);
    const CountedName counted = Counted(name);
    const ObjectAttributes attributes{sizeof(ObjectAttributes), parent, &counted, 0x40 /* OBJ_CASE_INSENSITIVE */,
                                      nullptr, nullptr};
    HANDLE key = nullptr;
    const LONG status = createKey(&key, KEY_ALL_ACCESS, &attributes, 0, nullptr, 0, nullptr);
    ::RegCloseKey(parent);
    ASSERT_EQ(status, 0) << "creating a key under " << path;
    ::RegCloseKey(static_cast<HKEY>(key));
}

void RegistrySandbox::Lock(HKEY root, const std::string& path, REGSAM access)
{
    // Created first so that it exists, then reopened asking for WRITE_DAC only. That handle stays
    // usable after the new DACL shuts everyone out, and the destructor uses it to open the key up
    // again.
    HKEY key = CreateOrThrow(root, path);
    ::RegCloseKey(key);
    ASSERT_EQ(::RegOpenKeyExA(root, path.c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
    locked_.push_back(key);
    wchar_t descriptor[64];
    // No access gives "D:P", a protected empty DACL that denies all. Otherwise Everyone gets just
    // the given mask, e.g. KEY_READ gives "D:P(A;;0x20019;;;WD)".
    if (access == 0)
        std::swprintf(descriptor, 64, L"D:P");
    else
        std::swprintf(descriptor, 64, L"D:P(A;;0x%lx;;;WD)", static_cast<unsigned long>(access));
    SetSecurity(key, descriptor);
}

void RegistrySandbox::CreateLinkTo(HKEY root, const std::string& path, const std::wstring& target)
{
    HKEY link = nullptr;
    // Volatile, so the link is never written to disk. The handle opened with KEY_CREATE_LINK
    // refers to the link itself.
    LONG answer = ::RegCreateKeyExW(root, Widen(path).c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr);
    ASSERT_EQ(answer, ERROR_SUCCESS) << "creating the link " << path;
    // Recorded before it is pointed, so the destructor removes it even if setting the target
    // fails.
    links_.push_back(link);
    // The target is written without a terminator.
    answer = ::RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                              static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    ASSERT_EQ(answer, ERROR_SUCCESS) << "pointing the link " << path;
}

void RegistrySandbox::MapRoot(HKEY predefined, HKEY root, const std::string& path)
{
    const HKEY key = CreateOrThrow(root, path);
    // Kept with the other sandbox keys so the destructor closes it.
    opened_.push_back(key);
    ASSERT_EQ(::RegOverridePredefKey(predefined, key), ERROR_SUCCESS);
}

std::wstring RegistrySandbox::StoredName(HKEY root, const std::string& path) const
{
    // A mapped predefined root is swapped for its sandbox key, so the name is that of the key the
    // root now stands for. Only the first six entries of opened_ line up with kMapped.
    for (size_t i = 0; i < kMapped.size(); ++i)
        if (kMapped[i].predefined == root)
            root = opened_[i];
    if (path.empty())
        return StoredKeyName(root);
    // The target is created if missing, so a new link never points at nothing.
    const HKEY key = CreateOrThrow(root, path);
    const std::wstring name = StoredKeyName(key);
    ::RegCloseKey(key);
    return name;
}

bool RegistrySandbox::KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    // Any failure to open, including a locked key's denial, reads as absent.
    if (::RegOpenKeyExW(root, Widen(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

bool RegistrySandbox::ValueExists(HKEY root, const std::string& path, const std::string& name)
{
    // Reads the whole value to answer.
    return ReadRaw(root, path, name).exists;
}

RegistrySandbox::RawValue RegistrySandbox::ReadRaw(HKEY root, const std::string& path, const std::string& name)
{
    RawValue value;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    DWORD length = 0;
    // The first call asks only for the size and the second fills the buffer. length is then the
    // size really returned, so the vector is cut to it.
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &length) == ERROR_SUCCESS) {
        value.data.resize(length);
        if (::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, value.data.data(), &length) ==
            ERROR_SUCCESS) {
            // exists is set only when both calls succeed. Otherwise data may already be sized, but
            // exists stays false.
            value.exists = true;
            value.data.resize(length);
        }
    }
    ::RegCloseKey(key);
    return value;
}

} // namespace zarnex::test

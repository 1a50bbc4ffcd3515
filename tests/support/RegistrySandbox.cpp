#include "support/RegistrySandbox.h"

#include "registry/RegistryViews.h"
#include "win/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace zarnex::test {

namespace {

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

HKEY CreateOrThrow(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    const LONG answer = ::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (answer != ERROR_SUCCESS)
        throw std::runtime_error("cannot create sandbox key " + path + ": " + std::to_string(answer));
    return key;
}

} // namespace

RegistrySandbox::RegistrySandbox()
    : base_("Software\\ZarnexTests\\" + std::to_string(::GetCurrentProcessId()))
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str());
    for (const Mapped& root : kMapped)
        opened_.push_back(CreateOrThrow(HKEY_CURRENT_USER, base_ + "\\" + root.name));
    for (size_t i = 0; i < kMapped.size(); ++i)
        if (::RegOverridePredefKey(kMapped[i].predefined, opened_[i]) != ERROR_SUCCESS)
            throw std::runtime_error("RegOverridePredefKey failed");
}

RegistrySandbox::~RegistrySandbox()
{
    // A link is deleted as itself; deleting the tree would follow it.
    using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);
    const auto deleteKey = reinterpret_cast<NtDeleteKeyFunction>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")));
    for (HKEY link : links_) {
        deleteKey(link);
        ::RegCloseKey(link);
    }
    for (const Mapped& root : kMapped)
        ::RegOverridePredefKey(root.predefined, nullptr);
    for (HKEY key : opened_)
        ::RegCloseKey(key);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str());
}

void RegistrySandbox::CreateKey(HKEY root, const std::string& path)
{
    ::RegCloseKey(CreateOrThrow(root, path));
}

void RegistrySandbox::SetBytes(HKEY root, const std::string& path, const std::string& name, DWORD type,
                               const std::vector<unsigned char>& data)
{
    const HKEY key = CreateOrThrow(root, path);
    const LONG answer = ::RegSetValueExA(key, name.c_str(), 0, type, data.empty() ? nullptr : data.data(),
                                         static_cast<DWORD>(data.size()));
    ::RegCloseKey(key);
    ASSERT_EQ(answer, ERROR_SUCCESS) << "planting " << path << "\\" << name;
}

void RegistrySandbox::SetString(HKEY root, const std::string& path, const std::string& name,
                                const std::string& text, DWORD type)
{
    std::vector<unsigned char> data(text.begin(), text.end());
    data.push_back(0);
    SetBytes(root, path, name, type, data);
}

void RegistrySandbox::SetDword(HKEY root, const std::string& path, const std::string& name, std::uint32_t value)
{
    SetBytes(root, path, name, REG_DWORD,
             {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)});
}

void RegistrySandbox::CreateLink(HKEY root, const std::string& path, HKEY targetRoot, const std::string& targetPath)
{
    const std::wstring target = StoredName(targetRoot, targetPath);
    HKEY link = nullptr;
    LONG answer = ::RegCreateKeyExW(root, Widen(path).c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr);
    ASSERT_EQ(answer, ERROR_SUCCESS) << "creating the link " << path;
    links_.push_back(link);
    answer = ::RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target.data()),
                              static_cast<DWORD>(target.size() * sizeof(wchar_t)));
    ASSERT_EQ(answer, ERROR_SUCCESS) << "pointing the link " << path;
}

void RegistrySandbox::MapRoot(HKEY predefined, HKEY root, const std::string& path)
{
    const HKEY key = CreateOrThrow(root, path);
    opened_.push_back(key);
    ASSERT_EQ(::RegOverridePredefKey(predefined, key), ERROR_SUCCESS);
}

std::wstring RegistrySandbox::StoredName(HKEY root, const std::string& path) const
{
    for (size_t i = 0; i < kMapped.size(); ++i)
        if (kMapped[i].predefined == root)
            root = opened_[i];
    if (path.empty())
        return StoredKeyName(root);
    const HKEY key = CreateOrThrow(root, path);
    const std::wstring name = StoredKeyName(key);
    ::RegCloseKey(key);
    return name;
}

bool RegistrySandbox::KeyExists(HKEY root, const std::string& path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

bool RegistrySandbox::ValueExists(HKEY root, const std::string& path, const std::string& name)
{
    return ReadRaw(root, path, name).exists;
}

RegistrySandbox::RawValue RegistrySandbox::ReadRaw(HKEY root, const std::string& path, const std::string& name)
{
    RawValue value;
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return value;
    DWORD length = 0;
    if (::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, nullptr, &length) == ERROR_SUCCESS) {
        value.data.resize(length);
        if (::RegQueryValueExA(key, name.c_str(), nullptr, &value.type, value.data.data(), &length) ==
            ERROR_SUCCESS) {
            value.exists = true;
            value.data.resize(length);
        }
    }
    ::RegCloseKey(key);
    return value;
}

} // namespace zarnex::test

#include "support/RegistrySandbox.h"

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

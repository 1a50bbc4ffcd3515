#pragma once
// A private registry for one test. Sandbox keys under
// HKEY_CURRENT_USER\Software\ZarnexTests\<process id> are wiped and made anew, and the predefined roots
// (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS and
// HKEY_CURRENT_CONFIG) are mapped onto them, so that everything the test runs sees
// only what the test planted. The destructor undoes the mapping and deletes the keys.

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarnex::test {

// A text as the registry stores string data: UTF-16 little-endian, with its
// terminating NUL unless asked not to (what only the native API can store).
[[nodiscard]] inline std::vector<unsigned char> Utf16Bytes(std::wstring_view text, bool terminated = true)
{
    std::vector<unsigned char> bytes;
    for (const wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // Planting, through the (mapped) predefined roots. Missing keys are created.
    static void CreateKey(HKEY root, const std::string& path);
    static void SetBytes(HKEY root, const std::string& path, const std::string& name, DWORD type,
                         const std::vector<unsigned char>& data);
    static void SetString(HKEY root, const std::string& path, const std::string& name, const std::string& text,
                          DWORD type = REG_SZ);
    static void SetDword(HKEY root, const std::string& path, const std::string& name, std::uint32_t value);

    // What only the native API writes: names with their lengths, so that a NUL, a
    // control character or a lone surrogate stays inside them. The key root\path is
    // created when missing; CreateNativeKey makes a sub key of it.
    static void SetNativeValue(HKEY root, const std::string& path, std::wstring_view name, DWORD type,
                               const std::vector<unsigned char>& data);
    static void CreateNativeKey(HKEY root, const std::string& path, std::wstring_view name);
    // Lets everyone do no more than `access` with root\path (0: nothing at all); the
    // sandbox gives the key back its access before it deletes it.
    void Lock(HKEY root, const std::string& path, REGSAM access);

    // Makes root\path a link to targetRoot\targetPath, as Windows links
    // CurrentControlSet or the user's classes key; removed with the sandbox.
    void CreateLink(HKEY root, const std::string& path, HKEY targetRoot, const std::string& targetPath);
    // The same to a stored name ("\REGISTRY\USER"), outside the sandbox as well.
    void CreateLinkTo(HKEY root, const std::string& path, const std::wstring& target);
    // Maps a predefined root onto a key of the sandbox, as HKEY_CLASSES_ROOT shows
    // HKEY_LOCAL_MACHINE\Software\Classes.
    void MapRoot(HKEY predefined, HKEY root, const std::string& path);
    // root\path as another process reaches it, which sees no mapped roots: a path below
    // the real HKEY_CURRENT_USER.
    [[nodiscard]] std::string RealPath(HKEY root, const std::string& path) const;
    // The stored name of root\path ("\REGISTRY\USER\...").
    [[nodiscard]] std::wstring StoredName(HKEY root, const std::string& path) const;

    // Reading back what a test left.
    [[nodiscard]] static bool KeyExists(HKEY root, const std::string& path);
    [[nodiscard]] static bool ValueExists(HKEY root, const std::string& path, const std::string& name);
    // Type and raw data of a value; type REG_NONE and no data when it is missing.
    struct RawValue {
        bool exists = false;
        DWORD type = REG_NONE;
        std::vector<unsigned char> data;
    };
    [[nodiscard]] static RawValue ReadRaw(HKEY root, const std::string& path, const std::string& name);

private:
    std::string base_;
    std::vector<HKEY> opened_;
    std::vector<HKEY> links_;  // opened as themselves, deleted first
    std::vector<HKEY> locked_; // opened to change their access, given it back first
};

} // namespace zarnex::test

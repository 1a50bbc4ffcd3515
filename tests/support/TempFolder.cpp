/*
 * Gives each test a directory under the system temp path, named from a prefix, the process id and
 * a per-process counter, so folders from one run or from parallel test processes do not collide.
 * The constructor empties and recreates it, WriteFile and MakeFolder build paths below it, and the
 * destructor makes entries writable and removes the tree, ignoring errors.
 */
#include "support/TempFolder.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zarnex::test {

namespace {

std::filesystem::path FromUtf8(const std::string& text)
{
    // Going through u8string makes the library read the bytes as UTF-8, not as the ANSI code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace

TempFolder::TempFolder(const std::string& name)
{
    char temp[MAX_PATH + 1] = {};
    ::GetTempPathA(sizeof temp, temp);
    static int counter = 0;
    // GetTempPathA ends its path with a backslash; process 4120 with the default name gets
    // "...\zarnex-4120-1", then "-2".
    path_ = std::string(temp) + name + "-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter);
    std::filesystem::remove_all(FromUtf8(path_));
    std::filesystem::create_directories(FromUtf8(path_));
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Read-only files left by a test must not keep the folder alive.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FromUtf8(path_), ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FromUtf8(path_), ignored);
}

std::string TempFolder::WriteFile(const std::string& relative, const std::string& content) const
{
    const std::string full = path_ + "\\" + relative;
    std::filesystem::create_directories(FromUtf8(full).parent_path());
    std::ofstream out(FromUtf8(full), std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot write " + full);
    out << content;
    return full;
}

std::string TempFolder::MakeFolder(const std::string& relative) const
{
    const std::string full = path_ + "\\" + relative;
    std::filesystem::create_directories(FromUtf8(full));
    return full;
}

} // namespace zarnex::test

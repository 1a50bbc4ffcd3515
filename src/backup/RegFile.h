#pragma once
// Files in the registry editor's own format ("Windows Registry Editor Version
// 5.00", UTF-16LE with a byte-order mark), which the editor imports as they are.

#include "registry/EntrySnapshot.h"

#include <string>
#include <vector>

namespace zarnex {

// Each entry under its key's header; every value with its exact type and data.
[[nodiscard]] std::wstring RegFileText(const std::vector<EntrySnapshot>& entries);

// Writes the text, with its byte-order mark, to a new file: whole, or not at all.
// The empty text on success, otherwise what went wrong.
[[nodiscard]] std::string WriteRegFile(const std::string& path, const std::wstring& text);

} // namespace zarnex

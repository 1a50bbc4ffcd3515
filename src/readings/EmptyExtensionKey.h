#pragma once
// An extension key that carries nothing.

#include <windows.h>

#include <string>

namespace zarnex {

// True when the key root\path, a file extension of a classes key (".abc" of
// HKEY_CLASSES_ROOT, "<SID>_Classes\.abc" of another account), carries nothing: no
// sub key, and every value read whole with none holding text (a string with a character
// in it, a number, binary data). A key with anything that cannot be read is not known
// to be empty.
[[nodiscard]] bool IsEmptyExtensionKey(HKEY root, const std::string& path);

} // namespace zarnex

#pragma once
// An extension key that carries nothing.

#include <string>

namespace zarnex {

// True when the direct sub key name of HKEY_CLASSES_ROOT is a file extension that
// carries nothing: no sub key, and every value read whole with none holding text (a
// string with a character in it, a number, binary data). A key with anything that
// cannot be read is not known to be empty.
[[nodiscard]] bool IsEmptyExtensionKey(const std::string& name);

} // namespace zarnex

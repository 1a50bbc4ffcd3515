#pragma once
// Which text of a language file labels which control of the main window.

#include "lang/cLang.h"

#include <span>

namespace zarnex {

// Every text a language load applies to the main window, in the order it applies them.
[[nodiscard]] std::span<const LanguageCaption> MainWindowCaptions() noexcept;

} // namespace zarnex

#pragma once
// The rules that move and size the main window's controls whenever the window's
// size changes (first showing, maximize, restore, minimize), as a table applied
// in order.

#include <windows.h>

#include <functional>
#include <span>

namespace zarnex {

enum class Edge { Left, Top, Width, Height };

// What a rule measures from: the window's outer width W or height H, in twips, or
// L, the results list's height as read back after rule 2.
enum class Base { W, H, L };

struct LayoutRule {
    int control;
    Edge edge;
    Base base;
    int offset; // twips
};

[[nodiscard]] std::span<const LayoutRule> LayoutRules() noexcept;

// Applies every rule for a window of W x H twips; control(id) finds a control. A
// negative width or height is refused and that one rule skipped.
void ApplyLayout(const std::function<HWND(int)>& control, int listId, double W, double H);

} // namespace zarnex

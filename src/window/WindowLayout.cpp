/*
 * Places the main window's controls for a given client size from a fixed list of rules. Each rule
 * sets one edge of one control to a base plus a twip offset. The base is the client width W, the
 * client height H, or L, the results list's height as the list's own rules just left it.
 * ApplyLayout walks the rules in order, so the list must be sized before anything placed by L.
 */
#include "window/WindowLayout.h"

#include "window/FormDesign.h"
#include "win/Twips.h"

#include <array>

namespace zarnex {

namespace {

namespace Id = ControlId;

// Rule order matters: the first two size the list, and L is read right after them. For W 10185 and
// H 6750, the list becomes 7535 by 4450 twips. Select All's top then becomes about 4450 + 330 =
// 4780, roughly 90 twips under the list's bottom at 240 + 4450.
constexpr auto kRules = std::to_array<LayoutRule>({
    {Id::kCList, Edge::Width, Base::W, -2650},          // 1
    {Id::kCList, Edge::Height, Base::H, -2300},         // 2
    {Id::kXpf + 0, Edge::Width, Base::W, -500},         // 3
    {Id::kXpf + 0, Edge::Height, Base::H, -740},        // 4
    {Id::kXpf + 4, Edge::Height, Base::H, -740},        // 5
    {Id::kCmdClean + 4, Edge::Top, Base::L, 330},       // 6: the list's buttons a few pixels below it
    {Id::kCmdClean + 6, Edge::Top, Base::L, 330},       // 7
    {Id::kCmdClean + 5, Edge::Top, Base::L, 330},       // 8
    {Id::kCmdClean + 5, Edge::Left, Base::W, -4470},    // 9
    {Id::kImage1 + 4, Edge::Left, Base::W, -3300},      // 10
    {Id::kImage1 + 4, Edge::Top, Base::L, 680},         // 11: below Remove Selected, not over it
    {Id::kXpf + 5, Edge::Top, Base::L, 600},            // 12
    {Id::kCmdClean + 3, Edge::Top, Base::L, 800},       // 13
    {Id::kImage1 + 2, Edge::Top, Base::L, 750},         // 14: centred on Exit beside it
    {Id::kCmdClean + 7, Edge::Top, Base::L, 100},       // 15
    {Id::kImage1 + 5, Edge::Top, Base::L, 20},          // 16
    {Id::kXpf + 1, Edge::Width, Base::W, -500},         // 17
    {Id::kXpf + 1, Edge::Height, Base::H, -740},        // 18
    {Id::kXpf + 2, Edge::Width, Base::W, -500},         // 19
    {Id::kXpf + 2, Edge::Height, Base::H, -740},        // 20
    {Id::kXpf + 3, Edge::Width, Base::W, -500},         // 21
    {Id::kXpf + 3, Edge::Height, Base::H, -740},        // 22
    {Id::kPicture2 + 0, Edge::Left, Base::W, -3500},    // 23
    {Id::kPicture2 + 0, Edge::Top, Base::L, 500},       // 24
    {Id::kPicture2 + 1, Edge::Left, Base::W, -3500},    // 25
    {Id::kPicture2 + 1, Edge::Top, Base::L, 500},       // 26
    {Id::kImage2, Edge::Left, Base::W, -3500},          // 27
    {Id::kImage2, Edge::Top, Base::L, -110},            // 28
    {Id::kXpf + 9, Edge::Top, Base::L, 600},            // 29
    // The chosen undo file's entries: as wide as the shield beside them leaves, as
    // tall as the panel leaves above Restore selected.
    {Id::kUndoList, Edge::Width, Base::W, -3860},       // 30
    {Id::kUndoList, Edge::Height, Base::H, -5540},      // 31
    {Id::kCmdBackup + 3, Edge::Top, Base::H, -1220},    // 32
});

// The control's rectangle in its container's client coordinates, in pixels.
RECT PlaceOf(HWND control) noexcept
{
    // Takes the screen rectangle, then maps both corners into the parent's client coordinates, the
    // frame SetWindowPos uses for a child.
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

std::span<const LayoutRule> LayoutRules() noexcept
{
    return kRules;
}

// control turns a ControlId into a window or nullptr; W and H are in twips, since each rule adds a
// twip offset before converting to pixels.
void ApplyLayout(const std::function<HWND(int)>& control, int listId, double W, double H)
{
    // Stays 0 for the first two rules, which use only W and H.
    double L = 0;
    for (size_t i = 0; i < kRules.size(); ++i) {
        const LayoutRule& rule = kRules[i];
        // Index 2 is the third rule, so by now the list has its new width and height; its real
        // height is read back from the window.
        if (i == 2) // after rule 2: the list's height as it now stands
            L = PixelsToTwips(PlaceOf(control(listId)).bottom - PlaceOf(control(listId)).top);
        const double base = rule.base == Base::W ? W : rule.base == Base::H ? H : L;
        const double twips = base + rule.offset;
        // A negative size is skipped rather than clamped, so a very small window leaves that
        // control at its previous size; negative Left or Top values still apply.
        if ((rule.edge == Edge::Width || rule.edge == Edge::Height) && twips < 0)
            continue; // refused: the control stays as it was
        // Ids the callback cannot resolve are skipped rule by rule.
        const HWND target = control(rule.control);
        if (target == nullptr)
            continue;
        RECT r = PlaceOf(target);
        const int value = TwipsToPixels(twips);
        switch (rule.edge) {
        // Left and Top move the whole rectangle and keep its size; Width and Height keep the left
        // or top edge where it is.
        case Edge::Left:
            ::OffsetRect(&r, value - r.left, 0);
            break;
        case Edge::Top:
            ::OffsetRect(&r, 0, value - r.top);
            break;
        case Edge::Width:
            r.right = r.left + value;
            break;
        case Edge::Height:
            r.bottom = r.top + value;
            break;
        }
        ::SetWindowPos(target, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace zarnex

// Tab bar painting: background, tabs with gradients by state, close buttons, check
// boxes, the bottom line, the fades at scrolled edges, scroll arrows and the new-tab
// button. Everything goes through the toolkit's painter.
#include <algorithm>

#include "controls/control_support.h"
#include "controls/tab_bar.h"

namespace controls {
namespace {

// Amounts that StopsFor adds to or subtracts from a tab's colour with tk::AddColors and
// tk::SubtractColors to build the lighter and darker gradient stops.
constexpr std::uint32_t kShadeLight = 0x202020;
constexpr std::uint32_t kShadeMid = 0x101010;
constexpr std::uint32_t kShadeDark = 0x303030;
// Alpha of the dragged tab's gradient, so what lies under it stays partly visible while it moves.
constexpr unsigned kDraggedAlpha = 0xC0;
constexpr unsigned kDisabledAlpha = 0x80;
constexpr unsigned kDisabledTextAlpha = 0x40;
// Opacity given to tk::DrawImage for a disabled tab's image, against 255 for an enabled one.
constexpr int kDisabledImageOpacity = 64;
constexpr unsigned kFadeMidAlpha = 0xA0;
// Glyph alpha for an arrow or new-tab button that is not hovered; the faint value is for an arrow
// that cannot scroll any further.
constexpr unsigned kGlyphIdleAlpha = 0x80;
constexpr unsigned kGlyphFaintAlpha = 0x20;
constexpr int kCheckRadius = 2;
constexpr int kCheckMarkInset = 2;
constexpr int kCloseCrossInset = 3;
constexpr int kGlyphLines = 5;

bool IsVertical(const TabBarGadget& bar) {
    return (bar.attributes & TabBarVertical) != 0;
}
bool IsMirrored(const TabBarGadget& bar) {
    return (bar.attributes & TabBarMirrored) != 0;
}
// True when positions along the bar are counted from its far canvas edge (right or bottom).
// Horizontal bars flip only when TabBarReversed is set. Vertical bars flip when TabBarMirrored and
// TabBarReversed are equal, so a plain vertical bar already flips: with neither flag set the
// expression is !(false != false), which is true.
bool FlipAlong(const TabBarGadget& bar) {
    const bool reversed = (bar.attributes & TabBarReversed) != 0;
    return IsVertical(bar) ? !(IsMirrored(bar) != reversed) : reversed;
}

// Unit steps in canvas coordinates: towards the bar's start, and towards the content.
void TowardsStart(const TabBarGadget& bar, int* dx, int* dy) {
    // When the bar is flipped its start lies at the larger coordinate, so the step is +1. A plain
    // horizontal bar gives (-1, 0), and a plain vertical bar, which FlipAlong counts as flipped,
    // gives (0, 1).
    const int sign = FlipAlong(bar) ? 1 : -1;
    *dx = IsVertical(bar) ? 0 : sign;
    *dy = IsVertical(bar) ? sign : 0;
}
void TowardsContent(const TabBarGadget& bar, int* dx, int* dy) {
    // A plain horizontal bar gives (0, 1), so the content lies below it. A plain vertical bar
    // gives (1, 0). TabBarMirrored turns either one around.
    const int sign = IsMirrored(bar) ? -1 : 1;
    *dx = IsVertical(bar) ? sign : 0;
    *dy = IsVertical(bar) ? 0 : sign;
}

// A filled triangle of five lines whose tip points along (ux, uy).
void DrawTriangle(tk::Painter& p, int cx, int cy, int ux, int uy, std::uint32_t color) {
    // (vx, vy) is the tip direction turned a quarter turn, so each of the five lines runs across
    // the tip direction. soft keeps a quarter of the colour's top-byte alpha.
    const int vx = -uy, vy = ux;
    const std::uint32_t soft = tk::WithAlpha(color, (color >> 24) / 4);
    for (int i = 0; i < kGlyphLines; ++i) {
        // Line i sits at along = 2 - i, from the tip (2) back to the base (-2). It spans -half to
        // half-1 across, so there are 2 pixels at the tip and 10 at the base.
        const int along = 2 - i;
        const int half = i + 1;
        const int x = cx + ux * along, y = cy + uy * along;
        tk::DrawLine(p, x - vx * half, y - vy * half, x + vx * (half - 1), y + vy * (half - 1), color);
    }
    // The slanted edges again, one pixel outside, for a softer outline.
    const int tipX = cx + ux * 2, tipY = cy + uy * 2;
    const int baseX = cx - ux * 2, baseY = cy - uy * 2;
    // Each soft edge starts one step past the tip line's ends (-1 and 0 across) and ends one step
    // past the base line's ends (-5 and 4), so it follows the filled shape just outside it.
    tk::DrawLine(p, tipX - vx * 2, tipY - vy * 2, baseX - vx * (kGlyphLines + 1),
                 baseY - vy * (kGlyphLines + 1), soft);
    tk::DrawLine(p, tipX + vx, tipY + vy, baseX + vx * kGlyphLines, baseY + vy * kGlyphLines, soft);
}

// Back arrows point towards the bar's start and forward arrows the other way. Any other value,
// here the new-tab button, points towards the content.
void DrawTabBarGlyph(const TabBarGadget& bar, tk::Painter& p, int cx, int cy, std::uint32_t which,
                     std::uint32_t color) {
    int dx = 0, dy = 0;
    if (which == TabButtonBack) {
        TowardsStart(bar, &dx, &dy);
    } else if (which == TabButtonForward) {
        TowardsStart(bar, &dx, &dy);
        dx = -dx;
        dy = -dy;
    } else {
        TowardsContent(bar, &dx, &dy);
    }
    DrawTriangle(p, cx, cy, dx, dy, color);
}

// Colours for the gradient stops at 0.0, 0.5, 0.6 and 1.0. hasMid says whether the 0.6 stop is
// used, and alpha is applied to every stop.
struct Stops {
    std::uint32_t s0, s5, s6, s10;
    bool hasMid;
    unsigned alpha;
};

// Hovered tabs start from backColor plus hoverShade. Selected and dragged tabs start from
// backColor plus selectedShade and use a flatter two-part gradient without the 0.6 stop. Every
// other state, disabled included, uses backColor itself, and disabled tabs get half alpha.
Stops StopsFor(const TabItem& tab) {
    const auto& d = GetTabBarDefaults();
    const std::uint32_t c = tab.backColor;
    switch (tab.drawState) {
        case TabDrawHovered: {
            std::uint32_t s = tk::AddColors(c, d.hoverShade);
            return {tk::AddColors(s, kShadeLight),     s,    tk::SubtractColors(s, kShadeMid),
                    tk::SubtractColors(s, kShadeDark), true, 0xFF};
        }
        case TabDrawSelected:
        case TabDrawDragged: {
            std::uint32_t s = tk::AddColors(c, d.selectedShade);
            return {tk::AddColors(s, kShadeMid),
                    s,
                    s,
                    tk::SubtractColors(s, kShadeMid),
                    false,
                    tab.drawState == TabDrawDragged ? kDraggedAlpha : 0xFFu};
        }
        default:
            return {tk::AddColors(c, kShadeLight),
                    c,
                    tk::SubtractColors(c, kShadeMid),
                    tk::SubtractColors(c, kShadeDark),
                    true,
                    tab.drawState == TabDrawDisabled ? kDisabledAlpha : 0xFFu};
    }
}

void DrawEditSelection(TabBarGadget& bar, tk::Painter& p, const TabItem& tab) {
    const int chars = CountCharacters(tab.text);
    // editSelection is a signed offset from the cursor to the anchor. For example, cursor 3 with
    // selection -2 gives from 1 and to 3. Both ends are clamped into 0..chars, so a stale range
    // cannot go past the text.
    const int from = std::clamp(std::min(bar.editCursor, bar.editCursor + bar.editSelection), 0, chars);
    const int to = std::clamp(std::max(bar.editCursor, bar.editCursor + bar.editSelection), 0, chars);
    const int a = MeasureWidth(bar.font, LeadingCharacters(tab.text, from));
    // An empty selection is drawn one pixel wide, which shows it as a caret at the cursor.
    const int b = to > from ? MeasureWidth(bar.font, LeadingCharacters(tab.text, to)) : a + 1;
    const TabRect& t = tab.textBox;
    if (!IsVertical(bar)) {
        // Horizontal text reads left to right in reversed bars too.
        tk::InvertBox(p, t.x + a, t.y, b - a, t.height);
    } else {
        const bool upwards = !IsMirrored(bar);
        // Text that is not mirrored is drawn rotated from the bottom of the text box, so offsets
        // are measured up from t.y + t.height. This matches BoundaryAtMouse.
        const int y = upwards ? t.y + t.height - b : t.y + a;
        tk::InvertBox(p, t.x, y, t.width, b - a);
    }
}

// isItem marks the new-tab item. It gets the same body, image and text, but no edit selection,
// close button or check box.
void DrawOneTab(TabBarGadget& bar, tk::Painter& p, TabItem& tab, bool isItem) {
    const auto& d = GetTabBarDefaults();
    const Stops st = StopsFor(tab);
    const int r = bar.cornerRadius;
    const bool disabled = tab.drawState == TabDrawDisabled;
    TabRect box = tab.rect;
    tk::LinearGradient g;
    int cx = 0, cy = 0;
    TowardsContent(bar, &cx, &cy);
    // From the outer side of the tab to its content side.
    if (!IsVertical(bar)) {
        // Equal x ends make the gradient vary only along y. It runs from the outer edge to the
        // content edge, whichever side TowardsContent picks.
        g.x1 = g.x2 = box.x;
        g.y1 = cy > 0 ? box.y : box.y + box.height - 1;
        g.y2 = cy > 0 ? box.y + box.height - 1 : box.y;
        // The box is stretched by the corner radius towards the content. This puts the rounded
        // corners on that side outside tab.rect, so only the outer corners are rounded within the
        // tab's own area.
        if (cy > 0)
            box.height += r;
        else {
            box.y -= r + 1;
            box.height += r + 1;
        }
    } else {
        g.y1 = g.y2 = box.y;
        g.x1 = cx > 0 ? box.x : box.x + box.width - 1;
        g.x2 = cx > 0 ? box.x + box.width - 1 : box.x;
        if (cx > 0)
            box.width += r;
        else {
            box.x -= r;
            box.width += r;
        }
    }
    g.stops.push_back({0.0, tk::WithAlpha(st.s0, st.alpha)});
    g.stops.push_back({0.5, tk::WithAlpha(st.s5, st.alpha)});
    if (st.hasMid) g.stops.push_back({0.6, tk::WithAlpha(st.s6, st.alpha)});
    g.stops.push_back({1.0, tk::WithAlpha(st.s10, st.alpha)});
    tk::FillGradientRoundBox(p, box.x, box.y, box.width, box.height, r, g);
    tk::OutlineRoundBox(p, box.x, box.y, box.width, box.height, r,
                        disabled ? tk::WithAlpha(d.borderColor, kDisabledAlpha) : d.borderColor);

    // Vertical bars take orientedImage instead of image. A negative index means the tab has no
    // image.
    const int image = IsVertical(bar) ? tab.orientedImage : tab.image;
    if (image >= 0)
        tk::DrawImage(p, image, tab.imageBox.x, tab.imageBox.y, tab.imageBox.width, tab.imageBox.height,
                      disabled ? kDisabledImageOpacity : 255);

    // The dimmed text colour is also used for the close cross, so a disabled tab's cross fades
    // with its text.
    const std::uint32_t textColor =
        disabled ? tk::WithAlpha(tab.textColor, kDisabledTextAlpha) : tab.textColor;
    const TabRect& t = tab.textBox;
    if (!IsVertical(bar))
        tk::DrawText(p, t.x, t.y, tab.shownText, textColor);
    else if (!IsMirrored(bar))
        tk::DrawRotatedText(p, t.x, t.y + t.height, tab.shownText, 90.0, textColor);
    else
        tk::DrawRotatedText(p, t.x + t.width, t.y, tab.shownText, 270.0, textColor);

    if (!isItem && tab.id == bar.edited) DrawEditSelection(bar, p, tab);

    if (!isItem && ShowsCloseButton(tab)) {
        const TabRect& c = tab.closeBox;
        // The gradient box appears only when this tab and its close box are both hovered. It gets
        // -1 instead of 1 while the close button is pressed.
        if (bar.hovered == tab.id && bar.hoveredClose == tab.id)
            DrawGradientBox(p, c.x, c.y, c.width, c.height, bar.closePressed == tab.id ? -1 : 1,
                            tab.backColor, IsVertical(bar), d.borderColor);
        DrawCloseCross(p, c.x + kCloseCrossInset, c.y + kCloseCrossInset,
                       d.closeButtonSize - 2 * kCloseCrossInset, textColor);
    }
    // Check boxes are enabled per tab through tabFlags, not through the bar's attributes. The
    // outline takes the text colour while its check box is hovered.
    if (!isItem && (tab.tabFlags & TabBarCheckBoxes)) {
        const TabRect& c = tab.checkBox;
        tk::OutlineRoundBox(p, c.x, c.y, c.width, c.height, kCheckRadius,
                            bar.hoveredCheck == tab.id ? tab.textColor : d.borderColor);
        if (tab.checked) {
            tk::LinearGradient mark;
            mark.x1 = c.x + kCheckMarkInset;
            mark.y1 = c.y + kCheckMarkInset;
            mark.x2 = c.x + c.width - kCheckMarkInset - 1;
            mark.y2 = c.y + c.height - kCheckMarkInset - 1;
            // The check mark is a diagonal gradient from the inset top-left to the inset
            // bottom-right corner, densest in the middle. Disabled tabs use the lower alphas,
            // since tab.textColor itself is not dimmed here.
            const unsigned a0 = disabled ? 0x20 : 0x80, a1 = disabled ? 0x30 : 0xC0;
            mark.stops = {{0.0, tk::WithAlpha(tab.textColor, a0)},
                          {0.5, tk::WithAlpha(tab.textColor, a1)},
                          {1.0, tk::WithAlpha(tab.textColor, a0)}};
            tk::FillGradientBox(p, mark.x1, mark.y1, c.width - 2 * kCheckMarkInset,
                                c.height - 2 * kCheckMarkInset, mark);
        }
    }
}

// A strip across the bar from `along` over `length` pixels, opaque at `opaqueEnd`.
void DrawFade(TabBarGadget& bar, tk::Painter& p, int opaqueFrom, int opaqueLength, int fadeFrom, int fadeTo) {
    // All four arguments are distances along the bar from its start. opaqueFrom and opaqueLength
    // give a solid strip of face colour. The gradient runs from fadeFrom (opaque) to fadeTo
    // (transparent), and fadeTo may lie on either side of fadeFrom.
    const auto& d = GetTabBarDefaults();
    const int L = TabBarLength(bar), H = TabBarCrossSize(bar);
    auto toCanvas = [&](int a, int len) {
        // On a flipped bar a span is mirrored within the bar length. For example, with L = 300, a
        // span at 0 of length 40 lands at 260..299 in canvas coordinates.
        const int a2 = FlipAlong(bar) ? L - a - len : a;
        return IsVertical(bar) ? TabRect{0, a2, H, len} : TabRect{a2, 0, len, H};
    };
    auto alongPoint = [&](int a) { return FlipAlong(bar) ? L - a : a; };
    TabRect solid = toCanvas(opaqueFrom, opaqueLength);
    tk::FillBox(p, solid.x, solid.y, solid.width, solid.height, d.faceColor);
    // The fade strip always has a non-negative length. For example, with fadeFrom 330 and fadeTo
    // 310 it covers 310..329.
    const int fadeStart = std::min(fadeFrom, fadeTo), fadeLength = std::abs(fadeTo - fadeFrom);
    TabRect fade = toCanvas(fadeStart, fadeLength);
    tk::LinearGradient g;
    // 0.0 (transparent) on the tabs' side, 1.0 (opaque) on the edge's side.
    const int transparentAt = alongPoint(fadeTo), opaqueAt = alongPoint(fadeFrom);
    if (IsVertical(bar)) {
        g.y1 = transparentAt;
        g.y2 = opaqueAt;
    } else {
        g.x1 = transparentAt;
        g.x2 = opaqueAt;
    }
    g.stops = {{0.0, tk::WithAlpha(d.faceColor, 0)},
               {0.5, tk::WithAlpha(d.faceColor, kFadeMidAlpha)},
               {1.0, tk::WithAlpha(d.faceColor, 0xFF)}};
    tk::FillGradientBox(p, fade.x, fade.y, fade.width, fade.height, g);
}

void DrawBottomLine(TabBarGadget& bar, tk::Painter& p) {
    const auto& d = GetTabBarDefaults();
    const int w = bar.width, h = bar.height;
    if (!IsVertical(bar)) {
        // The line is drawn on the edge that faces the content: the last row or column normally,
        // and row or column 0 when the bar is mirrored.
        const int y = IsMirrored(bar) ? 0 : h - 1;
        tk::DrawLine(p, 0, y, w - 1, y, d.borderColor);
    } else {
        const int x = IsMirrored(bar) ? 0 : w - 1;
        tk::DrawLine(p, x, 0, x, h - 1, d.borderColor);
    }
}

void DrawArrow(TabBarGadget& bar, tk::Painter& p, std::uint32_t which, int cx, int cy, bool faint) {
    const auto& d = GetTabBarDefaults();
    // HandleTabBarInput clears hoveredButton for an arrow that cannot scroll further, so such an
    // arrow gets no hover box and is drawn with the faint alpha.
    if (bar.hoveredButton == which) {
        DrawGradientBox(p, cx - bar.arrowWidth / 2, cy - bar.arrowHeight / 2, bar.arrowWidth, bar.arrowHeight,
                        bar.pressedButton == which ? -1 : 1, d.tabColor, IsVertical(bar), d.borderColor);
        DrawTabBarGlyph(bar, p, cx, cy, which, d.textColor);
    } else {
        DrawTabBarGlyph(bar, p, cx, cy, which,
                        tk::WithAlpha(d.textColor, faint ? kGlyphFaintAlpha : kGlyphIdleAlpha));
    }
}

}  // namespace

void DrawTab(TabBarGadget& bar, tk::Painter& p, TabItem& tab) {
    // The new-tab item is recognised by its address, so a copy of it would be drawn as an ordinary
    // tab.
    DrawOneTab(bar, p, tab, &tab == &bar.newTabItem);
}

void DrawTabBar(TabBarGadget& bar, tk::Painter& p) {
    const auto& d = GetTabBarDefaults();
    // While drawing is suspended in the defaults, nothing is painted at all, not even the
    // background.
    if (d.drawingSuspended) return;
    tk::SetPaintFont(p, bar.font);
    // PaintReplace fills the whole paint area, which clears whatever the previous frame left
    // behind.
    tk::FillBox(p, 0, 0, tk::PaintWidth(p), tk::PaintHeight(p), d.faceColor, tk::PaintReplace);
    const bool forward = (bar.attributes & TabBarForwardArrow) != 0;
    const bool item = (bar.attributes & TabBarNewTabItem) != 0;
    // A bar whose rowCount is 0 is still painted as one row.
    const int rows = std::max(1, bar.rowCount);
    const int count = static_cast<int>(bar.tabs.size());
    // Rows are painted from the last one down to row 0, so row 0 ends up on top. Within a row the
    // order is: unselected tabs from the last index to the first, so earlier tabs overlap later
    // ones; then the new-tab item; then the bottom line; then the selected tabs; and the dragged
    // tab last.
    for (int row = rows - 1; row >= 0; --row) {
        for (int i = count - 1; i >= 0; --i) {
            auto& t = bar.tabs[static_cast<std::size_t>(i)];
            if (t.visible && t.row == row && !t.selected && t.id != bar.dragged) DrawOneTab(bar, p, t, false);
        }
        // With a forward arrow, the new-tab item is drawn after the fades and arrows instead, so
        // the forward fade does not cover it.
        if (item && !forward && bar.newTabItem.row == row) DrawOneTab(bar, p, bar.newTabItem, true);
        // The line goes on after row 0's unselected tabs and before its selected ones, so selected
        // tabs paint over it.
        if (row == 0 && (bar.attributes & TabBarBottomLine)) DrawBottomLine(bar, p);
        for (int i = count - 1; i >= 0; --i) {
            auto& t = bar.tabs[static_cast<std::size_t>(i)];
            if (t.visible && t.row == row && t.selected && t.id != bar.dragged) DrawOneTab(bar, p, t, false);
        }
        if (TabItem* dragged = FindTabById(bar, bar.dragged); dragged && dragged->row == row)
            DrawOneTab(bar, p, *dragged, false);
    }
    // The back fade is solid over 0..edge and fades over the next fadeLength pixels. It appears
    // only once the bar has been scrolled.
    const int edge = d.margin + d.arrowButtonLength;
    if ((bar.attributes & TabBarBackArrow) && bar.scrollPosition > 0)
        DrawFade(bar, p, 0, edge, edge, edge + d.fadeLength);
    if (forward && bar.scrollPosition < bar.scrollMaximum) {
        // room also covers whatever sits beside the forward arrow. For example, with margin 4,
        // arrowButtonLength 16, an item of length 30 and a 16-pixel button, room = 20 + 34 + 16 =
        // 70. On a bar of length 400, that gives solid 330..399 and a fade from 330 back to 330 -
        // fadeLength.
        int room = edge + (item ? bar.newTabItem.length + d.margin : 0) +
                   ((bar.attributes & TabBarNewTabButton) ? d.newTabButtonSize : 0);
        const int L = TabBarLength(bar);
        DrawFade(bar, p, L - room, room, L - room, L - room - d.fadeLength);
    }
    // An arrow is drawn faint when it is at its scroll limit: back at position 0, forward at
    // scrollMaximum or beyond.
    if (bar.attributes & TabBarBackArrow)
        DrawArrow(bar, p, TabButtonBack, bar.backX, bar.backY, bar.scrollPosition == 0);
    if (forward)
        DrawArrow(bar, p, TabButtonForward, bar.forwardX, bar.forwardY,
                  bar.scrollPosition >= bar.scrollMaximum);
    if (item && forward) DrawOneTab(bar, p, bar.newTabItem, true);
    if (bar.attributes & TabBarNewTabButton) {
        const bool hovered = bar.hoveredButton == TabButtonNewTab;
        const int half = bar.newButtonSize / 2;
        // The new-tab button is given by its centre. The hover box is centred on it, and it is
        // drawn sunken while pressed.
        if (hovered)
            DrawGradientBox(p, bar.newButtonX - half, bar.newButtonY - half, bar.newButtonSize,
                            bar.newButtonSize, bar.pressedButton == TabButtonNewTab ? -1 : 1, d.tabColor,
                            IsVertical(bar), d.borderColor);
        DrawTabBarGlyph(bar, p, bar.newButtonX, bar.newButtonY, TabButtonNewTab,
                        hovered ? d.textColor : tk::WithAlpha(d.textColor, kGlyphIdleAlpha));
    }
}

}  // namespace controls

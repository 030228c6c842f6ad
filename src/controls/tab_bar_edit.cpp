// In-place editing of a tab's text (bars with TabBarEditTexts): a double click starts
// it, Return, a press elsewhere or losing the focus ends it, Escape restores the text.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/canvas.h"
#include "toolkit/clipboard.h"
#include "toolkit/shortcuts.h"

namespace controls {
namespace {

bool IsVertical(const TabBarGadget& bar) {
    return (bar.attributes & TabBarVertical) != 0;
}

std::string ClipboardText() {
    auto& h = Hooks();
    // An installed hook takes precedence over the toolkit clipboard, here and in SetClipboard.
    return h.clipboardText ? h.clipboardText() : tk::GetClipboardText();
}

void SetClipboard(const std::string& text) {
    auto& h = Hooks();
    if (h.setClipboardText)
        h.setClipboardText(text);
    else
        tk::SetClipboardText(text);
}

// Standard UTF-8 encoding of one code point, in one to four bytes. For example, 0xE9 becomes 0xC3
// 0xA9. Values of 0x110000 or more, and negative values, which cast to large unsigned numbers,
// give an empty string.
std::string EncodeUtf8(int cp) {
    std::string out;
    auto u = static_cast<unsigned>(cp);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x110000) {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

int SelectionStart(const TabBarGadget& bar) {
    // The cursor is where typing happens, and cursor + editSelection is the anchor. For example,
    // cursor 5 with selection -3 selects characters 2..5.
    return std::min(bar.editCursor, bar.editCursor + bar.editSelection);
}
int SelectionEnd(const TabBarGadget& bar) {
    return std::max(bar.editCursor, bar.editCursor + bar.editSelection);
}

// Replaces the selected characters (or inserts at the cursor) with `text`.
void ReplaceSelection(TabBarGadget& bar, TabItem& tab, const std::string& text) {
    const int from = SelectionStart(bar), to = SelectionEnd(bar);
    // Character indices are converted to byte offsets before splicing, so multi-byte characters
    // are kept whole. With an empty selection this inserts at the cursor. The cursor then lands
    // after the inserted text.
    const std::size_t a = CharacterOffset(tab.text, from), b = CharacterOffset(tab.text, to);
    tab.text = tab.text.substr(0, a) + text + tab.text.substr(b);
    tab.shownText = tab.text;
    bar.editCursor = from + CountCharacters(text);
    bar.editSelection = 0;
}

// The character boundary nearest to the mouse, along the reading direction.
int BoundaryAtMouse(const TabBarGadget& bar, const TabItem& tab) {
    const TabRect& t = tab.textBox;
    int offset;
    if (!IsVertical(bar)) {
        // Horizontal text reads left to right in reversed bars too.
        offset = bar.mouseX - t.x;
    } else {
        const bool upwards = !(bar.attributes & TabBarMirrored);
        // The offset is measured from the end where reading starts. For text that is not mirrored,
        // that is the bottom of the text box.
        offset = upwards ? t.y + t.height - bar.mouseY : bar.mouseY - t.y;
    }
    const int chars = CountCharacters(tab.text);
    int best = 0, bestDistance = INT_MAX;
    // Every prefix width is measured, and the closest one wins. Ties go to the earlier boundary
    // because the comparison is strict. For example, with prefix widths 0, 7 and 14 and offset 10,
    // the distances are 10, 3 and 4, so the result is 1.
    for (int i = 0; i <= chars; ++i) {
        const int distance = std::abs(MeasureWidth(bar.font, LeadingCharacters(tab.text, i)) - offset);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void MoveCursor(TabBarGadget& bar, int to, bool extend) {
    // The anchor stays put. For example, with cursor 5 and selection -3 the anchor is 2, and
    // extending to 6 gives selection -4.
    const int anchor = bar.editCursor + bar.editSelection;
    bar.editCursor = to;
    bar.editSelection = extend ? anchor - to : 0;
}

void HandleEditKey(TabBarGadget& bar, TabItem& tab, const tk::InputSnapshot& in) {
    const int chars = CountCharacters(tab.text);
    const bool shift = (in.modifiers & tk::InputShift) != 0;
    const bool control = (in.modifiers & tk::InputControl) != 0;
    const bool selection = bar.editSelection != 0;
    switch (in.key) {
        case tk::KeyReturn:
            EndTabTextEdit(bar, true);
            return;
        case tk::KeyEscape:
            EndTabTextEdit(bar, false);
            return;
        case tk::KeyBack:
            // Without a selection, one character before the cursor is selected and then removed.
            // At position 0 the empty replace leaves the text as it is.
            if (!selection && bar.editCursor > 0) bar.editSelection = -1;
            ReplaceSelection(bar, tab, "");
            return;
        case tk::KeyDelete:
            if (!selection && bar.editCursor < chars) bar.editSelection = 1;
            ReplaceSelection(bar, tab, "");
            return;
        case tk::KeyLeft:
            // Without shift, an existing selection collapses to its start (or, for Right, to its
            // end) instead of moving the cursor.
            if (!shift && selection)
                MoveCursor(bar, SelectionStart(bar), false);
            else
                MoveCursor(bar, std::max(0, bar.editCursor - 1), shift);
            return;
        case tk::KeyRight:
            if (!shift && selection)
                MoveCursor(bar, SelectionEnd(bar), false);
            else
                MoveCursor(bar, std::min(chars, bar.editCursor + 1), shift);
            return;
        case tk::KeyHome:
            MoveCursor(bar, 0, shift);
            return;
        case tk::KeyEnd:
            MoveCursor(bar, chars, shift);
            return;
        default:
            break;
    }
    // Copy does nothing without a selection. Paste replaces the selection, or inserts at the
    // cursor.
    if (control && in.key == 'C' && selection) {
        const std::size_t a = CharacterOffset(tab.text, SelectionStart(bar));
        const std::size_t b = CharacterOffset(tab.text, SelectionEnd(bar));
        SetClipboard(tab.text.substr(a, b - a));
    } else if (control && in.key == 'V') {
        std::string pasted = ClipboardText();
        // A tab text is one line.
        std::erase_if(pasted, [](char c) { return c == '\r' || c == '\n'; });
        ReplaceSelection(bar, tab, pasted);
    }
}

}  // namespace

void StartTabTextEdit(TabBarGadget& bar, TabItem& tab) {
    bar.edited = tab.id;
    bar.originalText = tab.text;
    const int chars = CountCharacters(tab.text);
    // The whole text starts out selected, with the cursor at its end. Any drag in progress is
    // dropped.
    bar.editCursor = chars;
    bar.editSelection = -chars;
    bar.mouseSelecting = false;
    bar.dragCandidate = 0;
    bar.dragged = 0;
    tab.shownText = tab.text;
}

void EndTabTextEdit(TabBarGadget& bar, bool keep) {
    TabItem* tab = FindTabById(bar, bar.edited);
    // The edit state is cleared before the tab is looked up, so editing ends even if the tab has
    // been removed.
    bar.edited = 0;
    bar.mouseSelecting = false;
    if (!tab) return;
    if (!keep) tab->text = bar.originalText;
    tab->shownText = tab->text;
    // An event is posted only when the text differs from the saved original. Escape, or Return
    // without changes, posts nothing.
    if (tab->text != bar.originalText) {
        const int index = IndexOfTab(bar, tab->id);
        bar.lastEventTab = index;
        PostControlEvent(bar.window, bar.canvas, TabEventTextEdited, index);
    }
}

void HandleTabTextEdit(TabBarGadget& bar, int subtype, const tk::InputSnapshot& in) {
    TabItem* tab = FindTabById(bar, bar.edited);
    int shape = tk::CursorDefault;
    if (!tab) {
        TabItem* hovered = FindTabById(bar, bar.hovered);
        // HandleTabBarInput runs HandleHoveredTab first, so hoveredClose is already set for this
        // event. A double click on the close button, on the new-tab item or on a disabled tab does
        // not start editing.
        if (subtype == tk::CanvasLeftDoubleClick && hovered && hovered != &bar.newTabItem &&
            !hovered->disabled && bar.hoveredClose != hovered->id)
            StartTabTextEdit(bar, *hovered);
    } else {
        const bool over = IsPointInTabRect(bar, tab->rect.x, tab->rect.y, tab->rect.width, tab->rect.height);
        if (over) shape = tk::CursorIBeam;
        switch (subtype) {
            case tk::CanvasLeftDown:
                if (over) {
                    bar.editCursor = BoundaryAtMouse(bar, *tab);
                    bar.editSelection = 0;
                    bar.mouseSelecting = true;
                } else {
                    // A press outside the tab being edited ends the edit and keeps the text.
                    EndTabTextEdit(bar, true);
                }
                break;
            case tk::CanvasLeftDoubleClick:
                if (over) {
                    const int chars = CountCharacters(tab->text);
                    bar.editCursor = chars;
                    bar.editSelection = -chars;
                }
                break;
            case tk::CanvasMouseMove:
                if (bar.mouseSelecting) MoveCursor(bar, BoundaryAtMouse(bar, *tab), true);
                break;
            case tk::CanvasLeftUp:
                bar.mouseSelecting = false;
                break;
            case tk::CanvasLostFocus:
                EndTabTextEdit(bar, true);
                break;
            case tk::CanvasKeyDown:
                HandleEditKey(bar, *tab, in);
                break;
            case tk::CanvasInput:
                // Characters below 32 are control characters and are not inserted.
                if (in.key >= 32) ReplaceSelection(bar, *tab, EncodeUtf8(in.key));
                break;
            default:
                break;
        }
        // If this event ended the edit, the I-beam cursor is dropped straight away.
        if (!bar.edited) shape = tk::CursorDefault;
    }
    // The canvas cursor is set only when the shape changes. The shape is still recorded while the
    // bar is detached.
    if (!bar.detached && shape != bar.editCursorShape) tk::SetCanvasCursor(bar.canvas, shape);
    bar.editCursorShape = shape;
}

}  // namespace controls

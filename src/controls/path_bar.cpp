/*
 * Keeps path bars in one process-wide map by widget number and turns a folder path into the text a
 * label shows. Setting a path splits it into folders, measures each folder, the separator and the
 * ellipsis once, and composes the full text. Fitting then tries elided forms by adding those
 * cached widths, and measures text again only to cut the last folder. A detached bar keeps its own
 * width and shown text instead of using a label's.
 */
#include "controls/path_bar.h"

#include <map>
#include <memory>

#include "controls/control_support.h"
#include "toolkit/fonts.h"

namespace controls {
namespace {

const char kEllipsis[] = "\xE2\x80\xA6";  // U+2026

struct PathBarState {
    std::map<int, std::unique_ptr<PathBar>> bars;
};

PathBarState& State() {
    static PathBarState state;
    return state;
}

// A detached bar has no widget, so the width stored at creation or resize is used.
int LabelWidth(const PathBar& bar) {
    return bar.detached ? bar.width : tk::WidgetWidth(bar.widget);
}

// Unchanged text is not set again, so a refit that picks the same form leaves the label alone.
void ShowText(PathBar& bar, const std::string& text) {
    if (text == bar.shownText) return;
    bar.shownText = text;
    if (!bar.detached) tk::SetWidgetText(bar.widget, text);
}

// A second registration under the same number replaces the earlier record and frees it.
PathBar* Register(int widget, bool detached, int width) {
    auto b = std::make_unique<PathBar>();
    b->widget = widget;
    b->detached = detached;
    b->width = width;
    b->font = tk::DefaultGuiFont();
    PathBar* raw = b.get();
    State().bars[widget] = std::move(b);
    return raw;
}

}  // namespace

PathBar* FindPathBar(int widget) {
    auto& bars = State().bars;
    auto it = bars.find(widget);
    if (it == bars.end()) return nullptr;
    // A label bar whose widget the toolkit no longer knows counts as absent, though its record
    // stays in the map until freed.
    if (!it->second->detached && !tk::IsWidget(widget)) return nullptr;
    return it->second.get();
}

int CreatePathBar(int number, const tk::WidgetParent& parent, int x, int y, int width, int height,
                  const std::string& path) {
    int label = tk::CreateLabel(number, parent, tk::Rect{x, y, width, height}, "");
    if (label < 0) return label;
    Register(label, false, width);
    SetPathBarPath(label, path);
    return label;
}

int CreateDetachedPathBar(int number, int width, const std::string& path) {
    if (number < 0) return -1;
    Register(number, true, width);
    SetPathBarPath(number, path);
    return number;
}

void FreePathBar(int widget) {
    auto& bars = State().bars;
    auto it = bars.find(widget);
    if (it == bars.end()) return;
    const bool detached = it->second->detached;
    bars.erase(it);
    if (!detached && tk::IsWidget(widget)) tk::FreeWidget(widget);
}

void ResetPathBarsForTests() {
    // The numbers are copied first because FreePathBar erases from the map being walked.
    std::vector<int> widgets;
    for (auto& [w, b] : State().bars) widgets.push_back(w);
    for (int w : widgets) FreePathBar(w);
}

void SetPathBarPath(int widget, const std::string& path) {
    PathBar* bar = FindPathBar(widget);
    if (!bar) return;
    // Everything derived from the previous path is cleared, so an empty path leaves no segments,
    // flags or full text.
    bar->segments.clear();
    bar->segmentWidths.clear();
    bar->flags = 0;
    bar->fullWidth = 0;
    bar->fullText.clear();
    if (path.empty()) {
        ShowText(*bar, "");
        return;
    }
    const std::size_t sep = path.find_first_of("\\/");
    // The first backslash or slash found becomes the only separator, and the other character stays
    // inside folder names. A path with neither is one folder, and a backslash is assumed.
    bar->separator = sep == std::string::npos ? "\\" : path.substr(sep, 1);
    const char s = bar->separator[0];
    if (path.front() == s) bar->flags |= PathStartsWithSeparator;
    if (path.back() == s) bar->flags |= PathEndsWithSeparator;
    std::size_t start = 0;
    // Leading, trailing and doubled separators give empty pieces, which are dropped; the flags
    // remember the outer ones. Example: "/a//b/" gives "a" and "b" with both flags set.
    while (start <= path.size()) {
        std::size_t end = path.find(s, start);
        if (end == std::string::npos) end = path.size();
        if (end > start) bar->segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (!bar->segments.empty()) {
        bar->separatorWidth = MeasureWidth(bar->font, bar->separator);
        bar->ellipsisWidth = MeasureWidth(bar->font, kEllipsis);
        for (const auto& segment : bar->segments)
            bar->segmentWidths.push_back(MeasureWidth(bar->font, segment));
        bar->fullWidth = MeasurePathBarText(bar, -1, -1);
    }
    bar->fullText = ComposePathBarText(*bar, -1, -1);
    FitPathBar(*bar);
}

void ResizePathBar(int widget, int width, int height, int x, int y) {
    PathBar* bar = FindPathBar(widget);
    if (!bar) return;
    if (bar->detached)
        bar->width = width;
    else
        tk::ResizeWidget(widget, x, y, width, height);
    FitPathBar(*bar);
}

// first = -1 composes the whole path. Otherwise segments first..last become one ellipsis and a
// separator, and the leading separator is dropped when first is 0. Example: C:, Users, me, docs
// with first 1 and last 2 gives "C:\…\docs"; first 0 and last 2 gives "…\docs".
std::string ComposePathBarText(const PathBar& bar, int first, int last) {
    const int count = static_cast<int>(bar.segments.size());
    std::string text;
    if ((bar.flags & PathStartsWithSeparator) && first != 0) text += bar.separator;
    for (int i = 0; i < count; ++i) {
        if (first == -1 || i < first || i > last) {
            text += bar.segments[static_cast<std::size_t>(i)];
            if (i < count - 1) text += bar.separator;
        } else {
            if (i == first) text += kEllipsis;
            if (i == last) text += bar.separator;
        }
    }
    if ((bar.flags & PathEndsWithSeparator) && count > 0) text += bar.separator;
    return text;
}

// Follows ComposePathBarText piece by piece, but adds the cached widths instead of joining
// strings. Returns -1 for a null bar.
int MeasurePathBarText(const PathBar* bar, int first, int last) {
    if (!bar) return -1;
    const int count = static_cast<int>(bar->segments.size());
    int width = 0;
    if ((bar->flags & PathStartsWithSeparator) && first != 0) width += bar->separatorWidth;
    for (int i = 0; i < count; ++i) {
        if (first == -1 || i < first || i > last) {
            width += bar->segmentWidths[static_cast<std::size_t>(i)];
            if (i < count - 1) width += bar->separatorWidth;
        } else {
            if (i == first) width += bar->ellipsisWidth;
            if (i == last) width += bar->separatorWidth;
        }
    }
    if (bar->flags & PathEndsWithSeparator) width += bar->separatorWidth;
    return width;
}

void FitPathBar(PathBar& bar) {
    const int count = static_cast<int>(bar.segments.size());
    const int room = LabelWidth(bar);
    if (count == 0) {
        ShowText(bar, bar.fullText == "/" ? "/" : "");
        return;
    }
    if (room >= bar.fullWidth) {
        ShowText(bar, bar.fullText);
        return;
    }
    int bestFirst = -1, bestLast = -1, bestWidth = -1;
    // Keeps the widest form that fits. On a tie the earliest form tried wins, since only a
    // strictly wider form replaces it.
    auto consider = [&](int first, int last) {
        const int w = MeasurePathBarText(&bar, first, last);
        if (w <= room && w > bestWidth) {
            bestFirst = first;
            bestLast = last;
            bestWidth = w;
        }
    };
    // First the forms that keep the first and the last folder.
    for (int first = 1; first <= count - 2; ++first)
        for (int last = first; last <= count - 2; ++last) consider(first, last);
    // The first folder is given up as well only when no middle elision fits.
    if (bestWidth < 0)
        for (int last = 0; last <= count - 2; ++last) consider(0, last);
    if (bestWidth >= 0) {
        ShowText(bar, ComposePathBarText(bar, bestFirst, bestLast));
        return;
    }
    // When no elided form fits, the last folder alone is shown if it fits; otherwise it is cut.
    const std::string& tail = bar.segments.back();
    if (bar.segmentWidths.back() <= room) {
        ShowText(bar, tail);
        return;
    }
    // When even the ellipsis does not fit, the label is left empty.
    if (bar.ellipsisWidth > room) {
        ShowText(bar, "");
        return;
    }
    // Drops code points from the end of the last folder one at a time and measures each candidate.
    // n = 0 gives the ellipsis alone, which the check above already showed fits.
    for (int n = CountCharacters(tail) - 1; n >= 0; --n) {
        std::string candidate = LeadingCharacters(tail, n) + kEllipsis;
        if (n == 0 || MeasureWidth(bar.font, candidate) <= room) {
            ShowText(bar, candidate);
            return;
        }
    }
}

std::string GetPathBarText(int widget) {
    PathBar* bar = FindPathBar(widget);
    return bar ? bar->shownText : std::string();
}

}  // namespace controls

// A one-line label that shows a folder path and, when the path is wider than the label,
// elides folders in the middle with "…" so that the most informative form fits. The path
// is split and measured once when set; fitting combines the cached widths.
#pragma once

#include <string>
#include <vector>

#include "toolkit/widgets.h"

namespace controls {

enum PathBarFlag : unsigned { PathStartsWithSeparator = 1, PathEndsWithSeparator = 2 };

struct PathBar {
    int widget = -1;
    std::string separator = "\\";
    std::vector<int> segmentWidths;
    std::vector<std::string> segments;
    unsigned flags = 0;
    int separatorWidth = 0;
    int ellipsisWidth = 0;
    int fullWidth = 0;
    std::string fullText;
    int font = 0;
    // A bar without a label (tests) keeps its own width and text.
    bool detached = false;
    int width = 0;
    std::string shownText;
};

int CreatePathBar(int number, const tk::WidgetParent& parent, int x, int y, int width, int height,
                  const std::string& path);
int CreateDetachedPathBar(int number, int width, const std::string& path);
void SetPathBarPath(int widget, const std::string& path);
void ResizePathBar(int widget, int width, int height, int x, int y);
void FreePathBar(int widget);
PathBar* FindPathBar(int widget);
std::string GetPathBarText(int widget);
std::string ComposePathBarText(const PathBar& bar, int first, int last);
int MeasurePathBarText(const PathBar* bar, int first, int last);
void FitPathBar(PathBar& bar);
void ResetPathBarsForTests();

}  // namespace controls

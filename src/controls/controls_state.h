// The controls' run-time state, all in one record: the tab bars, tree lists, canvas
// buttons and path bars that exist, the hooks the program gives them and the text
// measures they keep. Their files reach it through ControlsSubsystem().
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "controls/canvas_button.h"
#include "controls/control_support.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"

namespace controls {

struct CanvasButtonTable {
    std::map<int, std::unique_ptr<CanvasButton>> buttons;
};

struct PathBarState {
    std::map<int, std::unique_ptr<PathBar>> bars;
};

struct TabBarEntry {
    std::unique_ptr<TabBarGadget> bar;
    int binding = 0;
};

struct TabBarState {
    std::map<int, TabBarEntry> bars;
    TabBarDefaults defaults;
    int lockDepth = 0;
    TabItemId nextTabId = kFirstTabItemId;
};

struct TreeListSlot {
    std::unique_ptr<TreeListGadget> list;
    std::int64_t generation = 0;
    int canvasBinding = 0, vbarBinding = 0, hbarBinding = 0;
};

struct TreeListState {
    std::vector<TreeListSlot> slots;
};

// Texts measured in a font, kept: a bar of many tabs measures every tab's text at each
// layout, and a font's measures never change (a font number is not soon reused).
using MeasureTable = std::unordered_map<std::string, int>;
struct MeasureCache {
    std::unordered_map<int, MeasureTable> byFont;
    std::size_t size = 0;
};

struct ControlsSubsystemState {
    ControlHooks hooks;
    MeasureCache measuredWidths;
    MeasureCache measuredHeights;
    TabBarState tabBars;
    TabBarRepeatState tabBarRepeat;
    TreeListState treeLists;
    CanvasButtonTable canvasButtons;
    PathBarState pathBars;
};

ControlsSubsystemState& ControlsSubsystem();

}  // namespace controls

// Numbered widgets and the generic operations on them. Widget numbers are global;
// numbers picked for AnyNumber come from a range far above the fixed numbers the
// program chooses, and a freed number is not handed out again.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/widget_kinds.h"

namespace tk {

// Where a widget goes: directly into a window, into a container widget, or onto a
// page of a tabbed panel.
struct WidgetParent {
    int window = -1;
    int container = -1;  // a container or tabbed-panel widget, or -1 for the window itself
    int page = -1;       // page index when the container is a tabbed panel
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The first number handed out for AnyNumber.
inline constexpr int kFirstDynamicWidgetNumber = 0x100000;

int CreateContainer(int number, const WidgetParent& parent, const Rect& rect, bool border = false);
int CreateLabel(int number, const WidgetParent& parent, const Rect& rect, const std::string& text);
int CreateButton(int number, const WidgetParent& parent, const Rect& rect, const std::string& text,
                 bool isDefault = false);
int CreateCheckBox(int number, const WidgetParent& parent, const Rect& rect, const std::string& text);
int CreateEntry(int number, const WidgetParent& parent, const Rect& rect, const std::string& text);
int CreateComboBox(int number, const WidgetParent& parent, const Rect& rect, bool editable = false);
int CreateTabbedPanel(int number, const WidgetParent& parent, const Rect& rect);
int CreateListBox(int number, const WidgetParent& parent, const Rect& rect);

bool IsWidget(int widget);
int GetWidgetKind(int widget);
int GetWidgetWindow(int widget);
void FreeWidget(int widget);

void ResizeWidget(int widget, int x, int y, int width, int height);  // -1 keeps a value
int WidgetX(int widget);
int WidgetY(int widget);
int WidgetWidth(int widget);
int WidgetHeight(int widget);
void HideWidget(int widget, bool hide);
bool IsWidgetHidden(int widget);
void DisableWidget(int widget, bool disable);
bool IsWidgetDisabled(int widget);
void SetWidgetFocus(int widget);
// The widget that has the keyboard focus, or -1.
int FocusedWidget();

void SetWidgetText(int widget, const std::string& text);
std::string GetWidgetText(int widget);
// Check state, selected item or tab index depending on the kind.
void SetWidgetState(int widget, int state);
int GetWidgetState(int widget);
void SetWidgetTooltip(int widget, const std::string& text);
// A value the program keeps with the widget (records of owner-drawn controls, documents).
void SetWidgetTag(int widget, std::int64_t tag);
std::int64_t GetWidgetTag(int widget);

// Items of combo boxes, list boxes and tabbed panels (-1 appends).
int AddWidgetItem(int widget, int position, const std::string& text);
void RemoveWidgetItem(int widget, int index);
void ClearWidgetItems(int widget);
int CountWidgetItems(int widget);
std::string GetWidgetItemText(int widget, int index);
void SetWidgetItemText(int widget, int index, const std::string& text);
void SetWidgetItemData(int widget, int index, std::int64_t data);
std::int64_t GetWidgetItemData(int widget, int index);
// The image shown on a tab of a tabbed panel (-1: none).
void SetWidgetItemImage(int widget, int index, int image);
// The size of a tabbed panel's page area.
int TabPanelPageWidth(int widget);
int TabPanelPageHeight(int widget);

}  // namespace tk

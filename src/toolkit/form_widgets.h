// Widgets of the program's forms beyond the generic set: option (radio) buttons,
// a scrolled area that holds other widgets, and a column list (report
// view with column headers, optionally a check box per row). A compact style keeps the
// natural heights of GTK's widgets close to the fixed rows the forms are laid out in.
#pragma once

#include <string>

#include "toolkit/widgets.h"

namespace tk {

inline constexpr int RadioButtonWidget = 70;
inline constexpr int ScrollAreaWidget = 71;
inline constexpr int ColumnListWidget = 72;

// An option button; `startsGroup` begins a new group of exclusive options (the
// following options of the same parent join it). Get/SetWidgetState read and set it.
int CreateRadioButton(int number, const WidgetParent& parent, const Rect& rect, const std::string& text,
                      bool startsGroup);
// A bordered, scrolled area whose inner size is innerWidth x innerHeight; widgets go in
// with the area as their container.
int CreateScrollArea(int number, const WidgetParent& parent, const Rect& rect, int innerWidth,
                     int innerHeight, int step);
// The area's scroll position in pixels (vertical).
int ScrollAreaPosition(int widget);

// A report list with single selection and full-row selection. A double click reports
// WidgetLeftDoubleClick with the row as payload (-1 in a list without rows).
// `header` off leaves out the row of column titles.
int CreateColumnList(int number, const WidgetParent& parent, const Rect& rect, bool checkRows,
                     bool header = true);
void AddListColumn(int widget, const std::string& title, int width);
// Sizes every column to the widest of its texts and its title.
void FitListColumns(int widget);
int ListColumnWidth(int widget, int column);
// The room inside the list: its width less its border and its vertical scroll bar when
// that takes room.
int ListInnerWidth(int widget);
// The width the header row is drawn across (0 for a list without one).
int ListHeaderWidth(int widget);
// The column's title in the header row ("" for no such column).
std::string ListColumnTitle(int widget, int column);
// Gives the column the width the other columns leave in the list's rows, and keeps it so
// when the rows' width changes (the list shown, a vertical scroll bar coming or going).
void FillListColumn(int widget, int column);
// Appends a row with the first column's text; returns its index.
int AddListRow(int widget, const std::string& text);
void InsertListRow(int widget, int row, const std::string& text);
void RemoveListRow(int widget, int row);
void ClearListRows(int widget);
int CountListRows(int widget);
void SetListCell(int widget, int row, int column, const std::string& text);
std::string GetListCell(int widget, int row, int column);
void SetListRowData(int widget, int row, std::int64_t data);
std::int64_t GetListRowData(int widget, int row);
void SetListRowChecked(int widget, int row, bool checked);
bool IsListRowChecked(int widget, int row);
// Selects a row (-1: none) and makes it visible.
void SelectListRow(int widget, int row);
int SelectedListRow(int widget);

// Installs, once, a style that lowers the padding of buttons, entries, combo boxes and
// option buttons so that the forms' fixed rows hold them.
void InstallCompactStyle();

}  // namespace tk

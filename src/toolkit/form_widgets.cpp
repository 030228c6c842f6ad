#include "toolkit/form_widgets.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include "toolkit/events.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

wxListCtrl* ListOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w ? dynamic_cast<wxListCtrl*>(w->control) : nullptr;
}

bool ValidRow(wxListCtrl* list, int row) {
    return list && row >= 0 && row < list->GetItemCount();
}

// The width of the list's rows window: the list lays its header and rows out across its
// client area, which leaves out the vertical scroll bar while that takes room.
int RowsWidth(wxListCtrl* list) {
    wxWindow* rows = list->GetTargetWindow();
    return (rows ? rows : list)->GetClientSize().x;
}

void FillColumnToRows(wxListCtrl* list, int column) {
    if (column < 0 || column >= list->GetColumnCount()) return;
    int others = 0;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        if (c != column) others += list->GetColumnWidth(c);
    const int rest = RowsWidth(list) - others;
    if (rest > 0 && rest != list->GetColumnWidth(column)) list->SetColumnWidth(column, rest);
}

// A list laid out while hidden took its header and rows widths from a client size
// guessed without an allocation (a scroll bar counted that, once shown, takes no room),
// and no size event follows when the real allocation keeps the outer size. Once GTK has
// given the list its size, the inner windows are laid out again if they missed it.
void RelayOutWhenStale(GtkWidget*, GdkRectangle*, gpointer data) {
    auto* list = static_cast<wxListCtrl*>(data);
    list->CallAfter([list] {
        if (RowsWidth(list) != list->GetClientSize().x) list->Layout();
    });
}

// Lowers the padding GTK's default theme gives its controls; the forms are laid out in
// rows of 20 to 25 pixels.
constexpr const char* kCompactCss =
    "button { padding: 0px 6px; min-height: 18px; }\n"
    "entry { padding-top: 0px; padding-bottom: 0px; min-height: 18px; }\n"
    "combobox button, combobox entry { padding-top: 0px; padding-bottom: 0px; min-height: 18px; }\n"
    "checkbutton, radiobutton { padding-top: 0px; padding-bottom: 0px; min-height: 16px; }\n"
    "check, radio { min-height: 14px; min-width: 14px; }\n"
    "treeview.view header button { padding-top: 0px; padding-bottom: 0px; }\n";

}  // namespace

int CreateRadioButton(int number, const WidgetParent& parent, const Rect& rect, const std::string& text,
                      bool startsGroup) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* button = new wxRadioButton(host, wxID_ANY, internal::ToWx(text), wxPoint(rect.x, rect.y),
                                     wxSize(rect.width, rect.height), startsGroup ? wxRB_GROUP : 0);
    const int n = internal::RegisterWidget(number, button, RadioButtonWidget, window);
    if (n >= 0)
        button->Bind(wxEVT_RADIOBUTTON,
                     [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    return n;
}

int CreateScrollArea(int number, const WidgetParent& parent, const Rect& rect, int innerWidth,
                     int innerHeight, int step) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* area = new wxScrolledWindow(host, wxID_ANY, wxPoint(rect.x, rect.y),
                                      wxSize(rect.width, rect.height), wxVSCROLL | wxBORDER_SUNKEN);
    const int unit = step > 0 ? step : 1;
    area->SetScrollbars(unit, unit, (innerWidth + unit - 1) / unit, (innerHeight + unit - 1) / unit);
    area->SetVirtualSize(innerWidth, innerHeight);
    // The widgets go into one panel of the inner size. A scroll moves each child of the
    // area by setting its allocation, and those of the parts inside a child without a
    // window of its own: GTK refuses a hidden part (the label a check box without a
    // caption hides) with a warning each time. The panel has its own window and moves
    // whole, with everything in it.
    auto* inner = new wxPanel(area, wxID_ANY, wxPoint(0, 0), wxSize(innerWidth, innerHeight));
    // The wheel over the panel scrolls the area by lines, as it does over the area: GTK
    // gives the area's own wheel handling only what reaches the area's window.
    inner->Bind(wxEVT_MOUSEWHEEL, [area, turned = 0](wxMouseEvent& e) mutable {
        if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || e.GetWheelDelta() <= 0) {
            e.Skip();
            return;
        }
        turned += e.GetWheelRotation();
        const int notches = turned / e.GetWheelDelta();
        turned -= notches * e.GetWheelDelta();
        int x = 0, y = 0;
        area->GetViewStart(&x, &y);
        area->Scroll(x, std::max(0, y - notches * e.GetLinesPerAction()));
    });
    const int n = internal::RegisterWidget(number, area, ScrollAreaWidget, window);
    if (n >= 0) internal::FindWidgetRecord(n)->childHost = inner;
    return n;
}

int ScrollAreaPosition(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    auto* area = w ? dynamic_cast<wxScrolledWindow*>(w->control) : nullptr;
    if (!area) return 0;
    int x = 0, y = 0;
    area->CalcUnscrolledPosition(0, 0, &x, &y);
    return y;
}

int CreateColumnList(int number, const WidgetParent& parent, const Rect& rect, bool checkRows, bool header) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* list =
        new wxListCtrl(host, wxID_ANY, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height),
                       wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN | (header ? 0 : wxLC_NO_HEADER));
    if (checkRows) list->EnableCheckBoxes(true);
    const int n = internal::RegisterWidget(number, list, ColumnListWidget, window);
    if (n < 0) return -1;
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED,
               [n](wxListEvent& e) { internal::DeliverWidgetEvent(n, WidgetLeftDoubleClick, e.GetIndex()); });
    list->Bind(wxEVT_LIST_ITEM_SELECTED,
               [n](wxListEvent& e) { internal::DeliverWidgetEvent(n, WidgetLeftClick, e.GetIndex()); });
    list->Bind(wxEVT_LIST_ITEM_CHECKED,
               [n](wxListEvent& e) { internal::DeliverWidgetEvent(n, WidgetChanged, e.GetIndex()); });
    list->Bind(wxEVT_LIST_ITEM_UNCHECKED,
               [n](wxListEvent& e) { internal::DeliverWidgetEvent(n, WidgetChanged, e.GetIndex()); });
    g_signal_connect_after(list->GetHandle(), "size-allocate", G_CALLBACK(RelayOutWhenStale), list);
    // The column that fills the list follows the rows' width: the list's first showing and
    // a vertical scroll bar that comes or goes change it.
    if (wxWindow* rows = list->GetTargetWindow())
        rows->Bind(wxEVT_SIZE, [n, list](wxSizeEvent& e) {
            e.Skip();
            if (auto* w = internal::FindWidgetRecord(n)) FillColumnToRows(list, w->fillColumn);
        });
    // A double click on a list without rows reports row -1 (the list's own activation
    // needs a row). The clicks land in the list's inner windows.
    for (wxWindow* inner : list->GetChildren())
        inner->Bind(wxEVT_LEFT_DCLICK, [n, list](wxMouseEvent& e) {
            if (list->GetItemCount() == 0) internal::DeliverWidgetEvent(n, WidgetLeftDoubleClick, -1);
            e.Skip();
        });
    // The list keeps the colours of the look it was made in; a light/dark switch of the
    // desktop must reach its rows as well.
    list->Bind(wxEVT_SYS_COLOUR_CHANGED, [list](wxSysColourChangedEvent& e) {
        list->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
        list->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
        list->Refresh();
        e.Skip();
    });
    return n;
}

void AddListColumn(int widget, const std::string& title, int width) {
    if (auto* list = ListOf(widget)) list->AppendColumn(internal::ToWx(title), wxLIST_FORMAT_LEFT, width);
}

void FitListColumns(int widget) {
    auto* list = ListOf(widget);
    if (!list) return;
    for (int column = 0; column < list->GetColumnCount(); ++column) {
        // The title's width first, then the rows' when they need more.
        list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
        const int header = list->GetColumnWidth(column);
        list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        if (list->GetColumnWidth(column) < header) list->SetColumnWidth(column, header);
    }
}

void FillListColumn(int widget, int column) {
    auto* list = ListOf(widget);
    if (!list || column < 0 || column >= list->GetColumnCount()) return;
    internal::FindWidgetRecord(widget)->fillColumn = column;
    FillColumnToRows(list, column);
}

int ListColumnWidth(int widget, int column) {
    auto* list = ListOf(widget);
    return list && column >= 0 && column < list->GetColumnCount() ? list->GetColumnWidth(column) : 0;
}

int ListInnerWidth(int widget) {
    auto* list = ListOf(widget);
    return list ? list->GetClientSize().x : 0;
}

int ListHeaderWidth(int widget) {
    auto* list = ListOf(widget);
    if (!list || list->HasFlag(wxLC_NO_HEADER)) return 0;
    // The list's inner windows are its header and its rows.
    for (wxWindow* inner : list->GetChildren())
        if (inner != list->GetTargetWindow()) return inner->GetSize().x;
    return 0;
}

std::string ListColumnTitle(int widget, int column) {
    auto* list = ListOf(widget);
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    if (!list || column < 0 || column >= list->GetColumnCount() || !list->GetColumn(column, item)) return {};
    return internal::FromWx(item.GetText());
}

int AddListRow(int widget, const std::string& text) {
    auto* list = ListOf(widget);
    if (!list) return -1;
    return static_cast<int>(list->InsertItem(list->GetItemCount(), internal::ToWx(text)));
}

void InsertListRow(int widget, int row, const std::string& text) {
    if (auto* list = ListOf(widget)) list->InsertItem(row, internal::ToWx(text));
}

void RemoveListRow(int widget, int row) {
    if (auto* list = ListOf(widget); ValidRow(list, row)) list->DeleteItem(row);
}

void ClearListRows(int widget) {
    if (auto* list = ListOf(widget)) list->DeleteAllItems();
}

int CountListRows(int widget) {
    auto* list = ListOf(widget);
    return list ? list->GetItemCount() : 0;
}

void SetListCell(int widget, int row, int column, const std::string& text) {
    if (auto* list = ListOf(widget); ValidRow(list, row)) list->SetItem(row, column, internal::ToWx(text));
}

std::string GetListCell(int widget, int row, int column) {
    auto* list = ListOf(widget);
    if (!ValidRow(list, row)) return {};
    return internal::FromWx(list->GetItemText(row, column));
}

void SetListRowData(int widget, int row, std::int64_t data) {
    if (auto* list = ListOf(widget); ValidRow(list, row))
        list->SetItemPtrData(row, static_cast<wxUIntPtr>(data));
}

std::int64_t GetListRowData(int widget, int row) {
    auto* list = ListOf(widget);
    return ValidRow(list, row) ? static_cast<std::int64_t>(list->GetItemData(row)) : 0;
}

void SetListRowChecked(int widget, int row, bool checked) {
    if (auto* list = ListOf(widget); ValidRow(list, row)) list->CheckItem(row, checked);
}

bool IsListRowChecked(int widget, int row) {
    auto* list = ListOf(widget);
    return ValidRow(list, row) && list->IsItemChecked(row);
}

void SelectListRow(int widget, int row) {
    auto* list = ListOf(widget);
    if (!list) return;
    const long current = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (current >= 0 && current != row)
        list->SetItemState(current, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (!ValidRow(list, row)) return;
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(row);
}

int SelectedListRow(int widget) {
    auto* list = ListOf(widget);
    return list ? static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
}

void InstallCompactStyle() {
    static bool installed = false;
    if (installed) return;
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    installed = true;
}

}  // namespace tk

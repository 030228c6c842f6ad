/*
 * Keeps a global map from widget numbers to records holding the wx control, its kind, its window
 * and per-item data, and builds the creation and generic widget operations on it. Each Create
 * function resolves the parent (a window's content panel, a container's child host or a tabbed
 * panel's page), builds the wx control and registers it under a number. Registering also binds a
 * destroy handler, so a control that wx destroys with its parent drops its record. Generic
 * operations look the record up by number, return early or a neutral value when there is none, and
 * choose their behaviour by the control's wx class. Tabbed panels keep their page list, and item
 * containers their itemData, in step with the native items.
 */
#include "toolkit/widgets.h"

#include <wx/imaglist.h>
#include <wx/notebook.h>

#include <memory>

#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

struct WidgetState {
    std::map<int, std::unique_ptr<internal::WidgetRecord>> widgets;
    // Only ever incremented, so numbers picked for AnyNumber start at kFirstDynamicWidgetNumber
    // and a freed one is never given out again.
    int nextDynamic = kFirstDynamicWidgetNumber;
};

WidgetState& State() {
    // Never destroyed (internal.h).
    static auto* state = new WidgetState;
    return *state;
}

internal::WidgetRecord* Find(int widget) {
    return internal::FindWidgetRecord(widget);
}

wxPoint Pos(const Rect& r) {
    return wxPoint(r.x, r.y);
}
wxSize Size(const Rect& r) {
    return wxSize(r.width, r.height);
}

// Returns -1 when the parent cannot be resolved or make yields no control; the widget's window
// number comes from ResolveParent, so a widget inside a container belongs to the container's
// window.
template <typename Creator>
int Create(int number, const WidgetParent& parent, int kind, Creator make) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    wxWindow* control = make(host);
    if (!control) return -1;
    // A negative number other than AnyNumber makes RegisterWidget destroy the control just built,
    // and the result is still -1.
    return internal::RegisterWidget(number, control, kind, window);
}

}  // namespace

namespace internal {

WidgetRecord* FindWidgetRecord(int widget) {
    auto& widgets = State().widgets;
    auto it = widgets.find(widget);
    return it == widgets.end() ? nullptr : it->second.get();
}

int RegisterWidget(int number, wxWindow* control, int kind, int window) {
    auto& s = State();
    // AnyNumber takes the next dynamic number; an existing widget with a fixed number is freed and
    // destroyed first, so creating with a used number replaces that widget.
    if (number == AnyNumber) {
        number = s.nextDynamic++;
    } else if (number < 0) {
        control->Destroy();
        return -1;
    } else if (IsWidget(number)) {
        FreeWidget(number);
    }
    auto record = std::make_unique<WidgetRecord>();
    record->number = number;
    record->kind = kind;
    record->window = window;
    record->control = control;
    // A widget destroyed by wx (with its parent) must not stay reachable by number.
    control->Bind(wxEVT_DESTROY, [number, control](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == control) {
            auto& widgets = State().widgets;
            auto it = widgets.find(number);
            if (it != widgets.end() && it->second->control == control) widgets.erase(it);
        }
        // Skipping lets wx's own destroy handling and other handlers still run.
        e.Skip();
    });
    s.widgets[number] = std::move(record);
    return number;
}

// A container takes precedence over parent.window. For {window 3, container 7, page 1}, where 7 is
// a tabbed panel with two pages, the host is pages[1]; page 2 or -1 gives null. Other containers
// use childHost when set, else the control itself.
wxWindow* ResolveParent(const WidgetParent& parent, int* windowNumber) {
    if (parent.container >= 0) {
        auto* c = FindWidgetRecord(parent.container);
        if (!c) return nullptr;
        *windowNumber = c->window;
        if (c->kind == TabbedPanelWidget) {
            if (parent.page < 0 || parent.page >= static_cast<int>(c->pages.size())) return nullptr;
            return c->pages[static_cast<std::size_t>(parent.page)];
        }
        return c->childHost ? c->childHost : c->control;
    }
    auto* w = FindWindowRecord(parent.window);
    if (!w) return nullptr;
    *windowNumber = parent.window;
    return w->content;
}

// Walks from w up through its parents and scans the whole map at each level, so focus inside a
// native sub-window of a registered control maps to that control's number; null or an unregistered
// chain gives -1.
int WidgetNumberOf(const wxWindow* w) {
    for (; w; w = w->GetParent()) {
        for (auto& [n, r] : State().widgets)
            if (r->control == w) return n;
    }
    return -1;
}

// Only the records are dropped; the controls are left to be destroyed with the window's top-level
// wx window, which CloseWindow destroys right after this call.
void ForgetWidgetsOfWindow(int window) {
    std::erase_if(State().widgets, [window](const auto& entry) { return entry.second->window == window; });
}

}  // namespace internal

int CreateContainer(int number, const WidgetParent& parent, const Rect& rect, bool border) {
    return Create(number, parent, ContainerWidget, [&](wxWindow* host) {
        return new wxPanel(host, wxID_ANY, Pos(rect), Size(rect), border ? wxBORDER_SUNKEN : wxBORDER_NONE);
    });
}

int CreateLabel(int number, const WidgetParent& parent, const Rect& rect, const std::string& text) {
    return Create(number, parent, LabelWidget, [&](wxWindow* host) {
        // wxST_NO_AUTORESIZE keeps the label at the given rectangle instead of letting it resize
        // to fit its text.
        return new wxStaticText(host, wxID_ANY, internal::ToWx(text), Pos(rect), Size(rect),
                                wxST_NO_AUTORESIZE);
    });
}

int CreateButton(int number, const WidgetParent& parent, const Rect& rect, const std::string& text,
                 bool isDefault) {
    int n = Create(number, parent, ButtonWidget, [&](wxWindow* host) {
        auto* b = new wxButton(host, wxID_ANY, internal::ToWx(text), Pos(rect), Size(rect));
        if (isDefault) b->SetDefault();
        return b;
    });
    // Find(n) cannot be null here since the widget was just registered; the handler captures the
    // number, not the record.
    if (n >= 0) {
        Find(n)->control->Bind(wxEVT_BUTTON,
                               [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetLeftClick); });
    }
    return n;
}

int CreateCheckBox(int number, const WidgetParent& parent, const Rect& rect, const std::string& text) {
    int n = Create(number, parent, CheckBoxWidget, [&](wxWindow* host) {
        return new wxCheckBox(host, wxID_ANY, internal::ToWx(text), Pos(rect), Size(rect));
    });
    if (n >= 0) {
        Find(n)->control->Bind(wxEVT_CHECKBOX,
                               [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    }
    return n;
}

int CreateEntry(int number, const WidgetParent& parent, const Rect& rect, const std::string& text) {
    int n = Create(number, parent, EntryWidget, [&](wxWindow* host) {
        return new wxTextCtrl(host, wxID_ANY, internal::ToWx(text), Pos(rect), Size(rect));
    });
    if (n >= 0) {
        Find(n)->control->Bind(wxEVT_TEXT,
                               [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    }
    return n;
}

int CreateComboBox(int number, const WidgetParent& parent, const Rect& rect, bool editable) {
    // Editable boxes are wxComboBox and read-only ones wxChoice; the two emit different event
    // types, so both events are bound below and each reports WidgetChanged.
    int n = Create(number, parent, ComboBoxWidget, [&](wxWindow* host) -> wxWindow* {
        if (editable) return new wxComboBox(host, wxID_ANY, "", Pos(rect), Size(rect));
        return new wxChoice(host, wxID_ANY, Pos(rect), Size(rect));
    });
    if (n >= 0) {
        auto* c = Find(n)->control;
        c->Bind(wxEVT_CHOICE, [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
        c->Bind(wxEVT_COMBOBOX, [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    }
    return n;
}

int CreateTabbedPanel(int number, const WidgetParent& parent, const Rect& rect) {
    int n = Create(number, parent, TabbedPanelWidget,
                   [&](wxWindow* host) { return new wxNotebook(host, wxID_ANY, Pos(rect), Size(rect)); });
    if (n >= 0) {
        Find(n)->control->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [n](wxBookCtrlEvent& e) {
            // Page-change events of a tabbed panel nested inside this one reach this handler too;
            // only this panel's own changes are reported, with the new page index as payload.
            if (e.GetEventObject() == Find(n)->control)
                internal::DeliverWidgetEvent(n, WidgetChanged, e.GetSelection());
            e.Skip();
        });
    }
    return n;
}

int CreateListBox(int number, const WidgetParent& parent, const Rect& rect) {
    int n = Create(number, parent, ListBoxWidget,
                   [&](wxWindow* host) { return new wxListBox(host, wxID_ANY, Pos(rect), Size(rect)); });
    if (n >= 0) {
        auto* c = Find(n)->control;
        c->Bind(wxEVT_LISTBOX, [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
        c->Bind(wxEVT_LISTBOX_DCLICK,
                [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetLeftDoubleClick); });
    }
    return n;
}

bool IsWidget(int widget) {
    return Find(widget) != nullptr;
}
int GetWidgetKind(int widget) {
    auto* w = Find(widget);
    return w ? w->kind : NoWidget;
}
int GetWidgetWindow(int widget) {
    auto* w = Find(widget);
    return w ? w->window : -1;
}

// The record is erased before Destroy, so this control's destroy handler finds nothing left to
// remove; registered children are removed by their own destroy handlers as wx destroys them.
void FreeWidget(int widget) {
    auto& widgets = State().widgets;
    auto it = widgets.find(widget);
    if (it == widgets.end()) return;
    wxWindow* control = it->second->control;
    widgets.erase(it);
    control->Destroy();
}

// Each -1 keeps the current value: ResizeWidget(w, -1, 20, -1, -1) on a widget at (5, 8) sized
// 100×30 moves it to (5, 20) and keeps 100×30.
void ResizeWidget(int widget, int x, int y, int width, int height) {
    auto* w = Find(widget);
    if (!w) return;
    wxRect r = w->control->GetRect();
    w->control->SetSize(x == -1 ? r.x : x, y == -1 ? r.y : y, width == -1 ? r.width : width,
                        height == -1 ? r.height : height);
}
int WidgetX(int widget) {
    auto* w = Find(widget);
    return w ? w->control->GetPosition().x : 0;
}
int WidgetY(int widget) {
    auto* w = Find(widget);
    return w ? w->control->GetPosition().y : 0;
}
int WidgetWidth(int widget) {
    auto* w = Find(widget);
    return w ? w->control->GetSize().x : 0;
}
int WidgetHeight(int widget) {
    auto* w = Find(widget);
    return w ? w->control->GetSize().y : 0;
}
void HideWidget(int widget, bool hide) {
    if (auto* w = Find(widget)) w->control->Show(!hide);
}
// A number with no widget counts as hidden, and below as disabled.
bool IsWidgetHidden(int widget) {
    auto* w = Find(widget);
    return !w || !w->control->IsShown();
}
void DisableWidget(int widget, bool disable) {
    if (auto* w = Find(widget)) w->control->Enable(!disable);
}
bool IsWidgetDisabled(int widget) {
    auto* w = Find(widget);
    return !w || !w->control->IsEnabled();
}
void SetWidgetFocus(int widget) {
    if (auto* w = Find(widget)) w->control->SetFocus();
}
// FindFocus returns null when no window of the program has the focus, which gives -1.
int FocusedWidget() {
    return internal::WidgetNumberOf(wxWindow::FindFocus());
}

void SetWidgetText(int widget, const std::string& text) {
    auto* w = Find(widget);
    if (!w) return;
    // Entries and editable combo boxes are text entries; ChangeValue sets their text without a
    // text-change event, so text the program sets delivers no WidgetChanged.
    if (auto* t = dynamic_cast<wxTextEntry*>(w->control)) {
        t->ChangeValue(internal::ToWx(text));
    } else {
        w->control->SetLabel(internal::ToWx(text));
    }
}
std::string GetWidgetText(int widget) {
    auto* w = Find(widget);
    if (!w) return {};
    // The order matters: wxComboBox is both a text entry and an item container and reports its
    // typed text, while wxChoice reports the selected item's text; anything else reports its
    // label.
    if (auto* t = dynamic_cast<wxTextEntry*>(w->control)) return internal::FromWx(t->GetValue());
    if (auto* c = dynamic_cast<wxChoice*>(w->control)) return internal::FromWx(c->GetStringSelection());
    return internal::FromWx(w->control->GetLabel());
}

void SetWidgetState(int widget, int state) {
    auto* w = Find(widget);
    if (!w) return;
    // Check boxes and radio buttons treat any nonzero state as checked, item containers take it as
    // the item index, and tabbed panels switch page with ChangeSelection, which sends no
    // page-change event.
    if (auto* c = dynamic_cast<wxCheckBox*>(w->control))
        c->SetValue(state != 0);
    else if (auto* r = dynamic_cast<wxRadioButton*>(w->control))
        r->SetValue(state != 0);
    else if (auto* ch = dynamic_cast<wxItemContainer*>(w->control))
        ch->SetSelection(state);
    else if (auto* nb = dynamic_cast<wxNotebook*>(w->control))
        nb->ChangeSelection(static_cast<std::size_t>(state));
}
int GetWidgetState(int widget) {
    auto* w = Find(widget);
    if (!w) return -1;
    if (auto* c = dynamic_cast<wxCheckBox*>(w->control)) return c->GetValue() ? 1 : 0;
    if (auto* r = dynamic_cast<wxRadioButton*>(w->control)) return r->GetValue() ? 1 : 0;
    if (auto* ch = dynamic_cast<wxItemContainer*>(w->control)) return ch->GetSelection();
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) return nb->GetSelection();
    return -1;
}
void SetWidgetTooltip(int widget, const std::string& text) {
    if (auto* w = Find(widget)) w->control->SetToolTip(internal::ToWx(text));
}
void SetWidgetTag(int widget, std::int64_t tag) {
    if (auto* w = Find(widget)) w->tag = tag;
}
std::int64_t GetWidgetTag(int widget) {
    auto* w = Find(widget);
    return w ? w->tag : 0;
}

int AddWidgetItem(int widget, int position, const std::string& text) {
    auto* w = Find(widget);
    if (!w) return -1;
    // A new tab gets an empty panel as its page, which is also kept in pages so ResolveParent can
    // place widgets on it. Any position outside 0..count appends: with 3 pages, position 5 or -1
    // inserts at 3.
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) {
        auto* page = new wxPanel(nb, wxID_ANY);
        std::size_t at = position < 0 || position > static_cast<int>(w->pages.size())
                             ? w->pages.size()
                             : static_cast<std::size_t>(position);
        nb->InsertPage(at, page, internal::ToWx(text));
        w->pages.insert(w->pages.begin() + static_cast<std::ptrdiff_t>(at), page);
        return static_cast<int>(at);
    }
    if (auto* c = dynamic_cast<wxItemContainer*>(w->control)) {
        unsigned count = c->GetCount();
        unsigned at =
            position < 0 || static_cast<unsigned>(position) > count ? count : static_cast<unsigned>(position);
        c->Insert(internal::ToWx(text), at);
        // Each new item gets data 0 at the same index, keeping itemData parallel to the native
        // items.
        w->itemData.insert(w->itemData.begin() + at, 0);
        return static_cast<int>(at);
    }
    return -1;
}
void RemoveWidgetItem(int widget, int index) {
    auto* w = Find(widget);
    // Negative or out-of-range indexes are ignored, and the parallel pages or itemData entry goes
    // with the removed item.
    if (!w || index < 0) return;
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) {
        if (index < static_cast<int>(w->pages.size())) {
            nb->DeletePage(static_cast<std::size_t>(index));
            w->pages.erase(w->pages.begin() + index);
        }
    } else if (auto* c = dynamic_cast<wxItemContainer*>(w->control)) {
        if (static_cast<unsigned>(index) < c->GetCount()) {
            c->Delete(static_cast<unsigned>(index));
            w->itemData.erase(w->itemData.begin() + index);
        }
    }
}
void ClearWidgetItems(int widget) {
    auto* w = Find(widget);
    if (!w) return;
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) {
        nb->DeleteAllPages();
        w->pages.clear();
    } else if (auto* c = dynamic_cast<wxItemContainer*>(w->control)) {
        c->Clear();
        w->itemData.clear();
    }
}
int CountWidgetItems(int widget) {
    auto* w = Find(widget);
    if (!w) return 0;
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) return static_cast<int>(nb->GetPageCount());
    if (auto* c = dynamic_cast<wxItemContainer*>(w->control)) return static_cast<int>(c->GetCount());
    return 0;
}
std::string GetWidgetItemText(int widget, int index) {
    auto* w = Find(widget);
    if (!w || index < 0) return {};
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control))
        return index < static_cast<int>(nb->GetPageCount())
                   ? internal::FromWx(nb->GetPageText(static_cast<std::size_t>(index)))
                   : std::string();
    if (auto* c = dynamic_cast<wxItemContainer*>(w->control))
        return static_cast<unsigned>(index) < c->GetCount()
                   ? internal::FromWx(c->GetString(static_cast<unsigned>(index)))
                   : std::string();
    return {};
}
void SetWidgetItemText(int widget, int index, const std::string& text) {
    auto* w = Find(widget);
    if (!w || index < 0) return;
    if (auto* nb = dynamic_cast<wxNotebook*>(w->control)) {
        if (index < static_cast<int>(nb->GetPageCount()))
            nb->SetPageText(static_cast<std::size_t>(index), internal::ToWx(text));
    } else if (auto* c = dynamic_cast<wxItemContainer*>(w->control)) {
        if (static_cast<unsigned>(index) < c->GetCount())
            c->SetString(static_cast<unsigned>(index), internal::ToWx(text));
    }
}
void SetWidgetItemData(int widget, int index, std::int64_t data) {
    auto* w = Find(widget);
    // Data is stored only for existing item indexes; reading an index outside them gives 0.
    if (w && index >= 0 && index < static_cast<int>(w->itemData.size()))
        w->itemData[static_cast<std::size_t>(index)] = data;
}
std::int64_t GetWidgetItemData(int widget, int index) {
    auto* w = Find(widget);
    return w && index >= 0 && index < static_cast<int>(w->itemData.size())
               ? w->itemData[static_cast<std::size_t>(index)]
               : 0;
}

// Only tabbed panels take images; an image that yields no valid bitmap clears the tab's image.
void SetWidgetItemImage(int widget, int index, int image) {
    auto* w = Find(widget);
    auto* nb = w ? dynamic_cast<wxNotebook*>(w->control) : nullptr;
    if (!nb || index < 0 || index >= static_cast<int>(nb->GetPageCount())) return;
    // Each tab's image is kept in the panel's own image list, one slot per tab.
    wxImageList* list = nb->GetImageList();
    wxBitmap bitmap = internal::ImageBitmap(image);
    if (!bitmap.IsOk()) {
        nb->SetPageImage(static_cast<std::size_t>(index), -1);
        return;
    }
    if (!list) {
        // The image list is made on first use with the first bitmap's size and is owned by the
        // panel; each valid image is added as a new slot for the tab.
        list = new wxImageList(bitmap.GetWidth(), bitmap.GetHeight(), true);
        nb->AssignImageList(list);
    }
    int slot = list->Add(bitmap);
    nb->SetPageImage(static_cast<std::size_t>(index), slot);
}

int TabPanelPageWidth(int widget) {
    auto* w = Find(widget);
    auto* nb = w ? dynamic_cast<wxNotebook*>(w->control) : nullptr;
    if (!nb) return 0;
    // The first page's size stands for all pages; with no pages the panel's whole inner size is
    // returned instead.
    return nb->GetPageCount() > 0 ? nb->GetPage(0)->GetSize().x : nb->GetClientSize().x;
}

int TabPanelPageHeight(int widget) {
    auto* w = Find(widget);
    auto* nb = w ? dynamic_cast<wxNotebook*>(w->control) : nullptr;
    if (!nb) return 0;
    return nb->GetPageCount() > 0 ? nb->GetPage(0)->GetSize().y : nb->GetClientSize().y;
}

}  // namespace tk

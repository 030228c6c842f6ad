/*
 * Extra widget and window operations built on the toolkit's widget and window records from
 * internal.h. Each function looks up its widget or window by number and casts the wx control it
 * holds; an unknown number or a control of another kind makes it do nothing or return a neutral
 * value. The side tables are keyed by number: resize callbacks, choice-list rows and before-paint
 * hooks. They live in never-destroyed maps, and each entry is erased when its control's or frame's
 * destroy event arrives. Because a number may later name a new control, callbacks check that the
 * record still holds the same control before they run. Before-paint hooks ride on the GTK frame
 * clock of a frame's native window and raise a flag, reported by internal::IsPreparingFrame, while
 * they run.
 */
#include "toolkit/widget_extras.h"

#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/bookctrl.h>
#include <wx/checklst.h>
#include <wx/statbox.h>
#include <wx/treelist.h>
#include <wx/valtext.h>

#include <gtk/gtk.h>

#include <cstdint>
#include <map>

#include "toolkit/events.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

// Resize callbacks by widget number; an entry's presence also tells SetWidgetResizeCallback that
// the size handlers are already bound to that control.
struct ExtrasState {
    std::map<int, std::function<void(int)>> resizeCallbacks;
};

ExtrasState& State() {
    // Never destroyed (internal.h).
    static auto* state = new ExtrasState;
    return *state;
}

wxWindow* ControlOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w ? w->control : nullptr;
}

// Reads the low three bytes as red, green, blue from the lowest up, and ignores higher bits:
// 0x204080 gives red 128, green 64, blue 32.
wxColour ColourOf(std::int64_t color) {
    const auto c = static_cast<std::uint32_t>(color);
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The rows of a choice list kept beside its control (tree items are not indexable).
struct ChoiceRows {
    // Whether this is a list box, flat list or tree; only a tree honours the level given to
    // AddChoiceRow.
    int kind = ChoiceColumnList;
    // One entry per row in the order added, so a row number is an index here; for a list box the
    // entries are empty placeholders that only count rows.
    std::vector<wxTreeListItem> items;
    // Entry k is the latest row added at level k; AddChoiceRow cuts it back at each row, so a new
    // row at level k forgets deeper levels.
    std::vector<wxTreeListItem> parents;  // the last item of each level
};

std::map<int, ChoiceRows>& Choices() {
    // Never destroyed (internal.h).
    static auto* state = new std::map<int, ChoiceRows>;
    return *state;
}

// Also null when the widget record is gone, so an entry whose number was released is not used.
ChoiceRows* RowsOf(int widget) {
    auto it = Choices().find(widget);
    return it == Choices().end() || !internal::FindWidgetRecord(widget) ? nullptr : &it->second;
}

}  // namespace

// False when either the widget or the new parent is unknown; a widget already in that parent
// counts as moved.
bool MoveWidgetToParent(int widget, const WidgetParent& parent) {
    wxWindow* control = ControlOf(widget);
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!control || !host) return false;
    if (control->GetParent() != host) control->Reparent(host);
    return true;
}

void SetWidgetResizeCallback(int widget, std::function<void(int)> callback) {
    wxWindow* control = ControlOf(widget);
    if (!control) return;
    auto& callbacks = State().resizeCallbacks;
    // Checked before the callback is stored: binding the size handlers again would call the
    // callback once more per event.
    const bool bound = callbacks.count(widget) != 0;
    // An empty callback only drops the entry; the bound handlers then find nothing and return.
    if (!callback) {
        callbacks.erase(widget);
        return;
    }
    callbacks[widget] = std::move(callback);
    if (bound) return;
    // Looks the callback up at each event rather than capturing it, so a replacement takes effect,
    // and skips it when the number now names another control.
    auto run = [widget, control] {
        auto* record = internal::FindWidgetRecord(widget);
        if (!record || record->control != control) return;
        auto& all = State().resizeCallbacks;
        if (auto it = all.find(widget); it != all.end()) {
            auto callback = it->second;  // the callback may replace itself
            callback(widget);
        }
    };
    // A tabbed panel gives its pages their new size only after its own size event, so
    // its callback runs once the pages have settled.
    auto* book = dynamic_cast<wxBookCtrlBase*>(control);
    // Skip lets the normal size handling go on.
    control->Bind(wxEVT_SIZE, [run, book, control](wxSizeEvent& e) {
        e.Skip();
        if (book)
            control->CallAfter(run);
        else
            run();
    });
    // The pages also get their size when a hidden window is first shown, without a
    // size event of the panel itself.
    if (book) {
        // Only the pages present at this call get the handler.
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            book->GetPage(i)->Bind(wxEVT_SIZE, [run, control](wxSizeEvent& e) {
                e.Skip();
                control->CallAfter(run);
            });
    }
    // Destroy events of child windows also reach this handler, hence the check that the control
    // itself is going.
    control->Bind(wxEVT_DESTROY, [widget, control](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == control) State().resizeCallbacks.erase(widget);
        e.Skip();
    });
}

void SetWidgetBackground(int widget, std::int64_t color) {
    wxWindow* control = ControlOf(widget);
    if (!control) return;
    // A negative colour returns the control to its default background.
    control->SetBackgroundColour(color < 0 ? wxNullColour : ColourOf(color));
    control->Refresh();
}

int CreateImageComboBox(int number, const WidgetParent& parent, const Rect& rect) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* box = new wxBitmapComboBox(host, wxID_ANY, "", wxPoint(rect.x, rect.y),
                                     wxSize(rect.width, rect.height), 0, nullptr, wxCB_READONLY);
    // Marks the native GTK widget with the toolkit's compact style class.
    gtk_style_context_add_class(gtk_widget_get_style_context(box->GetHandle()), internal::kCompactBoxClass);
    // A negative number means registration failed; then no change event is bound.
    const int n = internal::RegisterWidget(number, box, ComboBoxWidget, window);
    if (n >= 0)
        box->Bind(wxEVT_COMBOBOX, [n](wxCommandEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    return n;
}

void SetComboItemImage(int widget, int index, int image) {
    auto* box = dynamic_cast<wxBitmapComboBox*>(ControlOf(widget));
    // An index outside the current items, or a negative one, is ignored.
    if (!box || index < 0 || static_cast<unsigned>(index) >= box->GetCount()) return;
    box->SetItemBitmap(static_cast<unsigned>(index), image < 0 ? wxNullBitmap : internal::ImageBitmap(image));
}

void SetEntryFlags(int widget, unsigned flags) {
    auto* entry = dynamic_cast<wxTextCtrl*>(ControlOf(widget));
    if (!entry) return;
    // Only the digits flag sets a filtering validator; any other flags clear it.
    if (flags & EntryDigitsOnly)
        entry->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    else
        entry->SetValidator(wxDefaultValidator);
}

void SelectEntryText(int widget) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(ControlOf(widget))) entry->SelectAll();
}

void ReplaceEntrySelection(int widget, const std::string& text) {
    if (auto* entry = dynamic_cast<wxTextEntry*>(ControlOf(widget))) entry->WriteText(internal::ToWx(text));
}

// 0 for an unknown widget.
int WidgetBestWidth(int widget) {
    wxWindow* control = ControlOf(widget);
    return control ? control->GetBestSize().x : 0;
}

int CreateChoiceList(int number, const WidgetParent& parent, const Rect& rect, int kind, bool checkMode,
                     bool showLevels) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    const wxPoint pos(rect.x, rect.y);
    const wxSize size(rect.width, rect.height);
    wxWindow* control = nullptr;
    // A list box stands for checks through selection (several at once in check mode); every other
    // kind becomes a one-column tree list with checkboxes in check mode.
    if (kind == ChoiceListBox) {
        control =
            new wxListBox(host, wxID_ANY, pos, size, 0, nullptr, checkMode ? wxLB_MULTIPLE : wxLB_SINGLE);
    } else {
        long style = wxTL_SINGLE | wxTL_NO_HEADER;
        if (checkMode) style |= wxTL_CHECKBOX;
        auto* tree = new wxTreeListCtrl(host, wxID_ANY, pos, size, style);
        // Column width is the rect width less 30, at least 10: 100 gives 70, 25 gives 10.
        tree->AppendColumn("", std::max(10, rect.width - 30));
        // A flat list or a tree without levels shows no expand buttons: every row is
        // at the top level.
        (void)showLevels;
        control = tree;
    }
    const int n = internal::RegisterWidget(number, control, ChoiceListWidget, window);
    if (n < 0) return -1;
    // A fresh row table replaces any left for a reused number.
    Choices()[n] = ChoiceRows{kind, {}, {}};
    if (auto* box = dynamic_cast<wxListBox*>(control)) {
        box->Bind(wxEVT_LISTBOX_DCLICK, [n](wxCommandEvent& e) {
            internal::DeliverWidgetEvent(n, WidgetLeftDoubleClick, e.GetSelection());
        });
    } else if (auto* tree = dynamic_cast<wxTreeListCtrl*>(control)) {
        tree->Bind(wxEVT_TREELIST_ITEM_ACTIVATED, [n](wxTreeListEvent& e) {
            // Finds the activated item's row by linear search; -1 when it is not in the table.
            auto* rows = RowsOf(n);
            int index = -1;
            if (rows) {
                for (std::size_t i = 0; i < rows->items.size(); ++i)
                    if (rows->items[i] == e.GetItem()) index = static_cast<int>(i);
            }
            internal::DeliverWidgetEvent(n, WidgetLeftDoubleClick, index);
        });
    }
    // Frees the row table with the control; the object check ignores children being destroyed.
    control->Bind(wxEVT_DESTROY, [n, control](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == control) Choices().erase(n);
        e.Skip();
    });
    return n;
}

int AddChoiceRow(int widget, const std::string& text, int image, int level) {
    auto* rows = RowsOf(widget);
    if (!rows) return -1;
    wxWindow* control = ControlOf(widget);
    // List box rows take neither image nor level.
    if (auto* box = dynamic_cast<wxListBox*>(control)) {
        box->Append(internal::ToWx(text));
        rows->items.emplace_back();
        return static_cast<int>(rows->items.size()) - 1;
    }
    auto* tree = dynamic_cast<wxTreeListCtrl*>(control);
    if (!tree) return -1;
    (void)image;
    // Flat kinds force level 0 and negatives become 0; a level deeper than the known parents
    // becomes a child of the latest row. With parents holding two items, level 5 becomes 2, under
    // parents[1].
    level = rows->kind == ChoiceTree ? std::max(0, level) : 0;
    if (level > static_cast<int>(rows->parents.size())) level = static_cast<int>(rows->parents.size());
    const wxTreeListItem parent =
        level == 0 ? tree->GetRootItem() : rows->parents[static_cast<std::size_t>(level - 1)];
    const wxTreeListItem item = tree->AppendItem(parent, internal::ToWx(text));
    // Cut back then append, so parents[level] is now the new item.
    rows->parents.resize(static_cast<std::size_t>(level));
    rows->parents.push_back(item);
    // Expands the parent so the new child is visible.
    if (level > 0) tree->Expand(parent);
    rows->items.push_back(item);
    return static_cast<int>(rows->items.size()) - 1;
}

int CountChoiceRows(int widget) {
    auto* rows = RowsOf(widget);
    return rows ? static_cast<int>(rows->items.size()) : 0;
}

// For a list box, checked means selected; out-of-range rows are ignored.
void SetChoiceRowChecked(int widget, int row, bool checked) {
    auto* rows = RowsOf(widget);
    if (!rows || row < 0 || row >= static_cast<int>(rows->items.size())) return;
    wxWindow* control = ControlOf(widget);
    if (auto* box = dynamic_cast<wxListBox*>(control)) {
        if (checked)
            box->SetSelection(row);
        else
            box->Deselect(row);
    } else if (auto* tree = dynamic_cast<wxTreeListCtrl*>(control)) {
        tree->CheckItem(rows->items[static_cast<std::size_t>(row)],
                        checked ? wxCHK_CHECKED : wxCHK_UNCHECKED);
    }
}

bool IsChoiceRowChecked(int widget, int row) {
    auto* rows = RowsOf(widget);
    if (!rows || row < 0 || row >= static_cast<int>(rows->items.size())) return false;
    wxWindow* control = ControlOf(widget);
    if (auto* box = dynamic_cast<wxListBox*>(control)) return box->IsSelected(row);
    if (auto* tree = dynamic_cast<wxTreeListCtrl*>(control))
        return tree->GetCheckedState(rows->items[static_cast<std::size_t>(row)]) == wxCHK_CHECKED;
    return false;
}

void SelectChoiceRow(int widget, int row) {
    auto* rows = RowsOf(widget);
    if (!rows || row < 0 || row >= static_cast<int>(rows->items.size())) return;
    wxWindow* control = ControlOf(widget);
    if (auto* box = dynamic_cast<wxListBox*>(control))
        box->SetSelection(row);
    else if (auto* tree = dynamic_cast<wxTreeListCtrl*>(control))
        tree->Select(rows->items[static_cast<std::size_t>(row)]);
}

// -1 when nothing is selected or the widget is unknown; a tree selection is mapped back to its row
// by linear search.
int SelectedChoiceRow(int widget) {
    auto* rows = RowsOf(widget);
    if (!rows) return -1;
    wxWindow* control = ControlOf(widget);
    if (auto* box = dynamic_cast<wxListBox*>(control)) return box->GetSelection();
    if (auto* tree = dynamic_cast<wxTreeListCtrl*>(control)) {
        const wxTreeListItem selected = tree->GetSelection();
        if (!selected.IsOk()) return -1;
        for (std::size_t i = 0; i < rows->items.size(); ++i)
            if (rows->items[i] == selected) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace tk

namespace tk {

// Freeze calls nest: Thaw runs only while frozen, and the refresh comes only when the last freeze
// is lifted. Freezing twice and unfreezing once leaves the frame frozen and unrefreshed.
void FreezeWindowRedraw(int window, bool freeze) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return;
    if (freeze) {
        record->frame->Freeze();
    } else if (record->frame->IsFrozen()) {
        record->frame->Thaw();
        if (!record->frame->IsFrozen()) record->frame->Refresh();
    }
}

// With an application the task runs at a later pass of the event loop; without one it runs at
// once.
void RunAfterNativeEvent(std::function<void()> task) {
    if (!task) return;
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(task));
    else
        task();
}

// Screen position plus client-area origin gives the content's left edge on screen; 0 for an
// unknown window.
int WindowInnerX(int window) {
    auto* record = internal::FindWindowRecord(window);
    return record && record->frame
               ? record->frame->GetScreenPosition().x + record->frame->GetClientAreaOrigin().x
               : 0;
}

int WindowInnerY(int window) {
    auto* record = internal::FindWindowRecord(window);
    return record && record->frame
               ? record->frame->GetScreenPosition().y + record->frame->GetClientAreaOrigin().y
               : 0;
}

}  // namespace tk

namespace tk {

// Each call adds another handler and earlier ones keep running; Skip lets other handlers see the
// event.
void SetSystemColorsChangedCallback(int window, std::function<void()> callback) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame || !callback) return;
    record->frame->Bind(wxEVT_SYS_COLOUR_CHANGED, [callback](wxSysColourChangedEvent& e) {
        callback();
        e.Skip();
    });
}

}  // namespace tk

namespace tk {

int CreateCenteredLabel(int number, const WidgetParent& parent, const Rect& rect, const std::string& text) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    // No auto-resize keeps the given width, so the text is centred across the whole rect.
    auto* label =
        new wxStaticText(host, wxID_ANY, internal::ToWx(text), wxPoint(rect.x, rect.y),
                         wxSize(rect.width, rect.height), wxST_NO_AUTORESIZE | wxALIGN_CENTRE_HORIZONTAL);
    return internal::RegisterWidget(number, label, LabelWidget, window);
}

int WidgetBestHeight(int widget) {
    wxWindow* control = ControlOf(widget);
    return control ? control->GetBestSize().y : 0;
}

}  // namespace tk

namespace tk {

namespace {

// Grabs the area from the root window, so whatever lies on screen there is captured; false when
// the grab or the PNG save fails.
bool SaveScreenArea(int x, int y, int width, int height, const std::string& path) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
    if (!shot) return false;
    const bool saved = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    g_object_unref(shot);
    return saved;
}

}  // namespace

bool SaveWindowScreenshot(int window, const std::string& path) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return false;
    const wxRect r = record->frame->GetScreenRect();
    // A frame with no area on screen gives no picture.
    if (r.width <= 0 || r.height <= 0) return false;
    // Read from the screen itself each time: a copy through the toolkit's screen device
    // context kept showing the picture of its first use in the process.
    return SaveScreenArea(r.x, r.y, r.width, r.height, path);
}

// The whole root window, at its full size.
bool SaveScreenScreenshot(const std::string& path) {
    GdkWindow* root = gdk_get_default_root_window();
    return SaveScreenArea(0, 0, gdk_window_get_width(root), gdk_window_get_height(root), path);
}

}  // namespace tk

namespace tk {

// An unknown window counts as not disabled.
bool IsWindowDisabled(int window) {
    auto* record = internal::FindWindowRecord(window);
    return record && record->frame && !record->frame->IsEnabled();
}

}  // namespace tk

namespace tk {

// The widget's position relative to its window's content area; x or y may be null to skip it.
bool GetWidgetWindowPosition(int widget, int* x, int* y) {
    auto* record = internal::FindWidgetRecord(widget);
    auto* window = record ? internal::FindWindowRecord(record->window) : nullptr;
    if (!window || !window->content) return false;
    const wxPoint at = window->content->ScreenToClient(record->control->GetScreenPosition());
    if (x) *x = at.x;
    if (y) *y = at.y;
    return true;
}

}  // namespace tk

namespace tk {

int CreateFrame(int number, const WidgetParent& parent, const Rect& rect, const std::string& text) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* box = new wxStaticBox(host, wxID_ANY, internal::ToWx(text), wxPoint(rect.x, rect.y),
                                wxSize(rect.width, rect.height));
    return internal::RegisterWidget(number, box, FrameWidget, window);
}

}  // namespace tk

namespace tk {
namespace {

// One before-paint hook per window number.
struct BeforePaintHook {
    std::function<void()> callback;
    // The frame whose clock reports to the hook (a window's number may be given to a
    // new frame later).
    wxFrame* connected = nullptr;
};

// Set while a window's before-paint callback runs.
bool& PreparingFrame() {
    // True only while RunBeforePaint calls a callback.
    static bool preparing = false;
    return preparing;
}

std::map<int, BeforePaintHook>& BeforePaintHooks() {
    // Never destroyed (internal.h).
    static auto* state = new std::map<int, BeforePaintHook>;
    return *state;
}

// The window number travels as the signal's user-data pointer, so there is nothing to allocate or
// free.
gpointer WindowNumberData(int window) {
    return reinterpret_cast<gpointer>(static_cast<std::intptr_t>(window));
}

int WindowNumberOf(gpointer data) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

// Returns early when there is no hook or callback, or when the window record no longer holds the
// frame the hook was connected for.
void RunBeforePaint(GdkFrameClock*, gpointer data) {
    const int window = WindowNumberOf(data);
    auto& hooks = BeforePaintHooks();
    const auto it = hooks.find(window);
    const auto* record = internal::FindWindowRecord(window);
    if (it == hooks.end() || !it->second.callback || !record || record->frame != it->second.connected) return;
    const auto callback = it->second.callback;  // the callback may replace itself
    PreparingFrame() = true;
    callback();
    PreparingFrame() = false;
}

// Used both at once and as the realize handler: connects to the clock of the widget's current GDK
// window, if it has one.
void ConnectFrameClock(GtkWidget* widget, gpointer data) {
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    GdkFrameClock* clock = gdkWindow ? gdk_window_get_frame_clock(gdkWindow) : nullptr;
    if (clock) g_signal_connect(clock, "before-paint", G_CALLBACK(RunBeforePaint), data);
}

// The frame clock comes with the native window, which a frame gets when it is realised.
void ConnectBeforePaint(int window, wxFrame* frame) {
    GtkWidget* widget = frame->GetHandle();
    if (!widget) return;
    // An already realised frame has its clock now; the realize handler covers later native
    // windows.
    if (gtk_widget_get_realized(widget)) ConnectFrameClock(widget, WindowNumberData(window));
    // Realised again, it has a new native window with its own clock.
    g_signal_connect(widget, "realize", G_CALLBACK(ConnectFrameClock), WindowNumberData(window));
    // Erases the hook only if it still belongs to this frame, so a hook made for a new frame under
    // the same number survives.
    frame->Bind(wxEVT_DESTROY, [window, frame](wxWindowDestroyEvent& e) {
        auto& hooks = BeforePaintHooks();
        if (const auto it = hooks.find(window);
            e.GetEventObject() == frame && it != hooks.end() && it->second.connected == frame)
            hooks.erase(it);
        e.Skip();
    });
}

}  // namespace

bool internal::IsPreparingFrame() {
    return PreparingFrame();
}

void SetWindowBeforePaintCallback(int window, std::function<void()> callback) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return;
    // The map creates the hook on first use.
    BeforePaintHook& hook = BeforePaintHooks()[window];
    hook.callback = std::move(callback);
    // Already connected to this frame: only the callback changes, and no second signal connection
    // is made.
    if (hook.connected == record->frame) return;
    hook.connected = record->frame;
    ConnectBeforePaint(window, record->frame);
}

}  // namespace tk

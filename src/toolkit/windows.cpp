#include "toolkit/windows.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <wx/display.h>
#include <wx/dnd.h>

#include <memory>

#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace internal {
void RemoveTimersOfWindow(int window);
}
namespace {

constexpr int kFirstDynamicWindowNumber = 1000;

struct WindowRecords {
    std::map<int, std::unique_ptr<internal::WindowRecord>> windows;
    int nextDynamic = kFirstDynamicWindowNumber;
};

WindowRecords& State() {
    // Never destroyed (internal.h).
    static auto* state = new WindowRecords;
    return *state;
}

class FileDrop : public wxFileDropTarget {
  public:
    explicit FileDrop(int window) : window_(window) {}
    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& names) override {
        std::vector<std::string> files;
        for (const auto& n : names) files.push_back(internal::FromWx(n));
        DeliverEvent(ToolkitEvent{WidgetDropEvent, window_, -1, 0, 0}, std::move(files));
        return true;
    }

  private:
    int window_;
};

bool FocusInOverlayOf(int parent);

// Every paint inside a window (a caret's blink included) draws each of its ancestors'
// backgrounds first. With wx's default style that makes a drawing context for an erase
// event nobody handles here, and for a frame the context reads the theme's default font
// anew each time; the background GTK draws is the same without it.
void DrawOnlyTheSystemBackground(wxWindow* window) {
    window->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
}

class ToolkitFrame : public wxFrame {
  public:
    ToolkitFrame(int number, wxWindow* parent, const wxString& title, const wxPoint& pos, long style)
        : wxFrame(parent, wxID_ANY, title, pos, wxDefaultSize, style), number_(number), defaults_(this) {
        Bind(wxEVT_CLOSE_WINDOW, &ToolkitFrame::OnClose, this);
        Bind(wxEVT_ACTIVATE, &ToolkitFrame::OnActivate, this);
        Bind(wxEVT_MOVE, &ToolkitFrame::OnMove, this);
        Bind(wxEVT_SIZE, &ToolkitFrame::OnSize, this);
        Bind(wxEVT_ICONIZE, &ToolkitFrame::OnIconize, this);
        Bind(wxEVT_MAXIMIZE, &ToolkitFrame::OnMaximize, this);
        Bind(wxEVT_CHAR_HOOK, &ToolkitFrame::OnCharHook, this);
        // Items of the window's menu bar report their command.
        Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            DeliverEvent(ToolkitEvent{MenuChoiceEvent, number_, e.GetId(), 0, 0});
        });
    }

    // The frame's background is erased with a drawing context made for each paint in it.
    wxVisualAttributes GetDefaultAttributes() const override {
        return defaults_.Get([this] { return wxFrame::GetDefaultAttributes(); });
    }

  private:
    void Post(int kind) { DeliverEvent(ToolkitEvent{kind, number_, -1, 0, 0}); }
    void OnClose(wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            Post(CloseRequestEvent);
        } else {
            e.Skip();
        }
    }
    void OnActivate(wxActivateEvent& e) {
        Post(e.GetActive() ? WindowActivateEvent : WindowDeactivateEvent);
        e.Skip();
    }
    void OnMove(wxMoveEvent& e) {
        Post(WindowMoveEvent);
        e.Skip();
    }
    void OnSize(wxSizeEvent& e) {
        // The content panel follows the frame; widgets inside are placed by the program.
        if (auto* w = internal::FindWindowRecord(number_); w && w->content)
            w->content->SetSize(GetClientSize());
        Post(WindowResizeEvent);
        e.Skip();
    }
    void OnIconize(wxIconizeEvent& e) {
        Post(e.IsIconized() ? WindowMinimizeEvent : WindowRestoreEvent);
        e.Skip();
    }
    void OnMaximize(wxMaximizeEvent& e) {
        Post(WindowMaximizeEvent);
        e.Skip();
    }
    void OnCharHook(wxKeyEvent& e) {
        // A key typed into an overlay was its own table's (and went no further when it
        // was there), and an open menu of the menu bar takes the keys (Escape, Return,
        // arrows): the window's shortcuts must not act on either.
        GtkWidget* grab = gtk_grab_get_current();
        if (FocusInOverlayOf(number_) || (grab && GTK_IS_MENU_SHELL(grab))) {
            e.Skip();
            return;
        }
        if (internal::DispatchWindowShortcut(number_, e.GetKeyCode(), e.ShiftDown(), e.ControlDown(),
                                             e.AltDown()))
            return;  // consumed: the focused widget never sees the key
        e.Skip();
    }
    int number_;
    internal::KeptDefaultAttributes defaults_;
};

wxFrame* FrameOf(int window) {
    auto* w = internal::FindWindowRecord(window);
    return w ? w->frame : nullptr;
}

// The panel of an overlay window, null for a top-level one.
wxPanel* OverlayOf(int window) {
    auto* w = internal::FindWindowRecord(window);
    return w && !w->frame ? w->content : nullptr;
}

bool HoldsFocus(const wxWindow* overlay) {
    for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
        if (w == overlay) return true;
    return false;
}

bool FocusInOverlayOf(int parent) {
    for (auto& [n, w] : State().windows)
        if (!w->frame && w->overlayParent == parent && w->content->IsShown() && HoldsFocus(w->content))
            return true;
    return false;
}

void ReleaseKeptFocus(internal::WindowRecord& record) {
    if (!record.focusWhileDisabled) return;
    g_object_unref(record.focusWhileDisabled);
    record.focusWhileDisabled = nullptr;
}

// GTK takes the keyboard focus from a window's widget when the window is disabled and
// gives it to none when the window is enabled again: after a requester over the disabled
// main window, every key pressed there would be lost (the shortcuts too, which only a
// focused widget passes on). The widget is kept while the window is disabled.
void KeepFocusWhileDisabled(internal::WindowRecord& record) {
    ReleaseKeptFocus(record);
    if (GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(record.frame->GetHandle())))
        record.focusWhileDisabled = GTK_WIDGET(g_object_ref(focus));
}

// The kept widget has the keyboard in its window again, unless the program put it
// elsewhere meanwhile or the widget has left the window or can take no focus now.
void RestoreKeptFocus(internal::WindowRecord& record) {
    GtkWidget* kept = record.focusWhileDisabled;
    if (!kept) return;
    GtkWidget* window = record.frame->GetHandle();
    if (!gtk_window_get_focus(GTK_WINDOW(window)) && gtk_widget_get_toplevel(kept) == window &&
        gtk_widget_is_visible(kept) && gtk_widget_is_sensitive(kept))
        gtk_window_set_focus(GTK_WINDOW(window), kept);
    ReleaseKeptFocus(record);
}

// Every shown overlay of the window that no longer holds the keyboard focus reports
// that it was left, as a top-level window reports its deactivation.
void ReportOverlaysLeft(int parent, const wxWindow* focused) {
    std::vector<int> left;
    for (auto& [n, w] : State().windows) {
        if (w->frame || w->overlayParent != parent || !w->content->IsShown()) continue;
        bool inside = false;
        for (const wxWindow* p = focused; p && !inside; p = p->GetParent()) inside = p == w->content;
        if (!inside) left.push_back(n);
    }
    for (int n : left) DeliverEvent(ToolkitEvent{WindowDeactivateEvent, n, -1, 0, 0});
}

void WatchOverlayFocus(internal::WindowRecord& parent) {
    if (parent.watchesOverlays || !parent.frame) return;
    parent.watchesOverlays = true;
    const int number = parent.number;
    parent.frame->Bind(wxEVT_CHILD_FOCUS, [number](wxChildFocusEvent& e) {
        ReportOverlaysLeft(number, e.GetWindow());
        e.Skip();
    });
    parent.frame->Bind(wxEVT_ACTIVATE, [number](wxActivateEvent& e) {
        if (!e.GetActive()) ReportOverlaysLeft(number, nullptr);
        e.Skip();
    });
}

// A key pressed inside an overlay is looked up in the overlay's own table only: the
// parent window's shortcuts (Delete, Ctrl+A, Return...) must not act on the parent's
// widgets while the user types into the overlay (the parent lets such keys pass).
void HandleOverlayKey(int number, wxKeyEvent& e) {
    if (internal::DispatchWindowShortcut(number, e.GetKeyCode(), e.ShiftDown(), e.ControlDown(), e.AltDown()))
        return;
    e.Skip();
}

}  // namespace

namespace internal {

WindowRecord* FindWindowRecord(int window) {
    auto& windows = State().windows;
    auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second.get();
}

WindowRecord* FindWindowOfFrame(const wxWindow* frame) {
    for (auto& [n, w] : State().windows)
        if (w->frame == frame) return w.get();
    return nullptr;
}

}  // namespace internal

int OpenWindow(int number, int x, int y, int innerWidth, int innerHeight, const std::string& title,
               unsigned flags, int parentWindow) {
    if (!IsToolkitStarted()) return -1;
    auto& s = State();
    if (number == AnyNumber) {
        number = s.nextDynamic++;
    } else if (number < 0) {
        return -1;
    } else if (IsWindow(number)) {
        CloseWindow(number);
    }
    long style = wxCLIP_CHILDREN;
    if (flags & WindowTitleBar) style |= wxCAPTION;
    if (flags & WindowSystemMenu) style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (flags & WindowSizeable) style |= wxRESIZE_BORDER;
    if (flags & WindowMinimizeBox) style |= wxMINIMIZE_BOX;
    if (flags & WindowMaximizeBox) style |= wxMAXIMIZE_BOX;
    if (flags & WindowToolWindow) style |= wxFRAME_TOOL_WINDOW;
    wxWindow* parent = FrameOf(parentWindow);
    if (parent) style |= wxFRAME_FLOAT_ON_PARENT;
    auto record = std::make_unique<internal::WindowRecord>();
    record->number = number;
    auto* frame = new ToolkitFrame(number, parent, internal::ToWx(title), wxPoint(x, y), style);
    record->frame = frame;
    record->content = new wxPanel(frame, wxID_ANY);
    DrawOnlyTheSystemBackground(frame);
    DrawOnlyTheSystemBackground(record->content);
    if (flags & WindowDialog)
        gtk_window_set_type_hint(GTK_WINDOW(frame->GetHandle()), GDK_WINDOW_TYPE_HINT_DIALOG);
    s.windows[number] = std::move(record);
    frame->SetClientSize(innerWidth, innerHeight);
    if (flags & WindowScreenCentered) frame->CentreOnScreen();
    if ((flags & WindowParentCentered) && parent) frame->CentreOnParent();
    if (flags & WindowMaximized) frame->Maximize(true);
    if (!(flags & WindowInvisible)) frame->Show(true);
    return number;
}

int OpenOverlayWindow(int number, int parentWindow, int x, int y, int width, int height) {
    auto* parent = internal::FindWindowRecord(parentWindow);
    if (!IsToolkitStarted() || !parent || !parent->frame) return -1;
    auto& s = State();
    if (number == AnyNumber) {
        number = s.nextDynamic++;
    } else if (number < 0 || number == parentWindow) {
        return -1;
    } else if (IsWindow(number)) {
        CloseWindow(number);
    }
    auto record = std::make_unique<internal::WindowRecord>();
    record->number = number;
    record->overlayParent = parentWindow;
    record->content =
        new wxPanel(parent->content, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxBORDER_NONE);
    record->content->Hide();
    DrawOnlyTheSystemBackground(record->content);
    record->content->Bind(wxEVT_CHAR_HOOK, [number](wxKeyEvent& e) { HandleOverlayKey(number, e); });
    s.windows[number] = std::move(record);
    WatchOverlayFocus(*parent);
    return number;
}

void CloseWindow(int window) {
    auto& windows = State().windows;
    auto it = windows.find(window);
    if (it == windows.end()) return;
    // Overlays go with the window they lie on.
    std::vector<int> overlays;
    for (auto& [n, w] : windows)
        if (w->overlayParent == window) overlays.push_back(n);
    for (int n : overlays) CloseWindow(n);
    it = windows.find(window);
    internal::RemoveTimersOfWindow(window);
    internal::ForgetWidgetsOfWindow(window);
    internal::ForgetMenuBarsOfWindow(window);
    wxWindow* top = it->second->frame ? static_cast<wxWindow*>(it->second->frame) : it->second->content;
    ReleaseKeptFocus(*it->second);
    windows.erase(it);
    top->Destroy();
}

bool IsWindow(int window) {
    return internal::FindWindowRecord(window) != nullptr;
}

namespace {

std::uint64_t NativeIdOf(wxWindow* control) {
    GtkWidget* widget = control ? control->GetHandle() : nullptr;
    GdkWindow* native = widget ? gtk_widget_get_window(widget) : nullptr;
#ifdef GDK_WINDOWING_X11
    // Asking a window without its own native window for an id would make it one.
    if (native && GDK_IS_X11_WINDOW(native) && gdk_window_has_native(native))
        return static_cast<std::uint64_t>(gdk_x11_window_get_xid(native));
#endif
    (void)native;
    return 0;
}

}  // namespace

std::uint64_t NativeWindowId(int window) {
    const auto* record = internal::FindWindowRecord(window);
    return record ? NativeIdOf(record->frame) : 0;
}

std::uint64_t NativeWidgetId(int widget) {
    const auto* record = internal::FindWidgetRecord(widget);
    return record ? NativeIdOf(record->control) : 0;
}
bool IsOverlayWindow(int window) {
    return OverlayOf(window) != nullptr;
}

void internal::CloseAllWindows() {
    std::vector<int> numbers;
    for (auto& [n, w] : State().windows) numbers.push_back(n);
    for (int n : numbers) CloseWindow(n);
}

void HideWindow(int window, bool hide) {
    if (auto* f = FrameOf(window)) {
        f->Show(!hide);
    } else if (auto* o = OverlayOf(window)) {
        if (!hide) o->Raise();
        o->Show(!hide);
    }
}
bool IsWindowHidden(int window) {
    if (auto* o = OverlayOf(window)) return !o->IsShown();
    auto* f = FrameOf(window);
    return !f || !f->IsShown();
}
void SetActiveWindow(int window) {
    if (auto* f = FrameOf(window)) {
        f->Raise();
        f->SetFocus();
    } else if (auto* o = OverlayOf(window)) {
        if (!HoldsFocus(o)) o->SetFocus();
    }
}
int GetActiveWindow() {
    // An overlay holding the focus is the active window of its active parent.
    for (auto& [n, w] : State().windows)
        if (!w->frame && w->content->IsShown() && HoldsFocus(w->content) && FrameOf(w->overlayParent) &&
            FrameOf(w->overlayParent)->IsActive())
            return n;
    for (auto& [n, w] : State().windows)
        if (w->frame && w->frame->IsActive()) return n;
    return -1;
}
void DisableWindow(int window, bool disable) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return;
    if (disable && record->frame->IsEnabled()) KeepFocusWhileDisabled(*record);
    record->frame->Enable(!disable);
    if (!disable) RestoreKeptFocus(*record);
}
void SetWindowTitle(int window, const std::string& title) {
    if (auto* f = FrameOf(window)) f->SetTitle(internal::ToWx(title));
}
std::string GetWindowTitle(int window) {
    auto* f = FrameOf(window);
    return f ? internal::FromWx(f->GetTitle()) : std::string();
}
void SetWindowStayOnTop(int window, bool onTop) {
    if (auto* f = FrameOf(window)) {
        long style = f->GetWindowStyleFlag();
        f->SetWindowStyleFlag(onTop ? style | wxSTAY_ON_TOP : style & ~wxSTAY_ON_TOP);
    }
}
bool IsWindowStayOnTop(int window) {
    auto* f = FrameOf(window);
    return f && (f->GetWindowStyleFlag() & wxSTAY_ON_TOP);
}
void SetWindowState(int window, int state) {
    auto* f = FrameOf(window);
    if (!f) return;
    if (state == WindowStateMinimized) {
        f->Iconize(true);
    } else if (state == WindowStateMaximized) {
        f->Maximize(true);
    } else {
        if (f->IsIconized()) f->Iconize(false);
        if (f->IsMaximized()) f->Maximize(false);
    }
}
int GetWindowState(int window) {
    auto* f = FrameOf(window);
    if (!f) return WindowStateNormal;
    if (f->IsIconized()) return WindowStateMinimized;
    return f->IsMaximized() ? WindowStateMaximized : WindowStateNormal;
}
void SetWindowFullScreen(int window, bool on) {
    if (auto* f = FrameOf(window)) f->ShowFullScreen(on);
}
bool IsWindowFullScreen(int window) {
    auto* f = FrameOf(window);
    return f && f->IsFullScreen();
}

int WindowX(int window) {
    if (auto* o = OverlayOf(window)) return o->GetPosition().x;
    auto* f = FrameOf(window);
    return f ? f->GetPosition().x : 0;
}
int WindowY(int window) {
    if (auto* o = OverlayOf(window)) return o->GetPosition().y;
    auto* f = FrameOf(window);
    return f ? f->GetPosition().y : 0;
}
int WindowInnerWidth(int window) {
    if (auto* o = OverlayOf(window)) return o->GetClientSize().x;
    auto* f = FrameOf(window);
    return f ? f->GetClientSize().x : 0;
}
int WindowInnerHeight(int window) {
    if (auto* o = OverlayOf(window)) return o->GetClientSize().y;
    auto* f = FrameOf(window);
    return f ? f->GetClientSize().y : 0;
}
int WindowOuterWidth(int window) {
    auto* f = FrameOf(window);
    return f ? f->GetSize().x : 0;
}
int WindowOuterHeight(int window) {
    auto* f = FrameOf(window);
    return f ? f->GetSize().y : 0;
}
void SetWindowMinSize(int window, int innerWidth, int innerHeight) {
    if (auto* f = FrameOf(window)) f->SetMinClientSize(wxSize(innerWidth, innerHeight));
}
void ResizeWindow(int window, int x, int y, int innerWidth, int innerHeight) {
    if (auto* o = OverlayOf(window)) {
        const wxRect r = o->GetRect();
        o->SetSize(x == -1 ? r.x : x, y == -1 ? r.y : y, innerWidth == -1 ? r.width : innerWidth,
                   innerHeight == -1 ? r.height : innerHeight);
        return;
    }
    auto* f = FrameOf(window);
    if (!f) return;
    wxPoint pos = f->GetPosition();
    if (x != -1 || y != -1) f->Move(x == -1 ? pos.x : x, y == -1 ? pos.y : y);
    wxSize size = f->GetClientSize();
    if (innerWidth != -1 || innerHeight != -1)
        f->SetClientSize(innerWidth == -1 ? size.x : innerWidth, innerHeight == -1 ? size.y : innerHeight);
}

void EnableWindowFileDrop(int window, bool enable) {
    if (auto* f = FrameOf(window)) f->SetDropTarget(enable ? new FileDrop(window) : nullptr);
}

int CountDesktops() {
    return static_cast<int>(wxDisplay::GetCount());
}

DesktopRect GetDesktopRect(int desktop) {
    if (desktop < 0 || desktop >= CountDesktops()) return {};
    wxRect r = wxDisplay(static_cast<unsigned>(desktop)).GetGeometry();
    return DesktopRect{r.x, r.y, r.width, r.height};
}

}  // namespace tk

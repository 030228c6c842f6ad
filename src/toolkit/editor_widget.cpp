#include "toolkit/editor_widget.h"

#include <gtk/gtk.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "toolkit/editor_messages.h"
#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/scintilla_ids.h"

namespace tk {
namespace {

// The editing component with scroll bars that change only when it matters. The
// component sets its bars' values whenever its width or line count may have changed (a
// key that widens a line, a wheel step). Each change of a bar's values makes GTK lay the
// window out again, and in that layout the text area passes through another size
// (without the vertical bar, then with it), which the component answers by repainting
// all of its text: a second, full repaint after a key. A bar that is not needed before
// and after is left as it is, and a needed one gets its values in one step (wx sets
// page, range and position one after another, each a layout of its own).
//
// Its caret blinks as the desktop asks of text carets: at the desktop's rate, not at all
// when blinking is off, and only for the desktop's time after the last input in it
// (a key, a button, the focus coming in); then it stays shown, and a window at rest
// does no work at all. The desktop's settings are read again at each input.
class EditorControl : public wxStyledTextCtrl {
  public:
    // One made hidden is never realised, mapped or sized until it is first shown: a
    // document loaded behind the one in view costs no window-system work.
    EditorControl(wxWindow* parent, const wxPoint& pos, const wxSize& size, bool shown) : defaults_(this) {
        if (!shown) Hide();
        Create(parent, wxID_ANY, pos, size);
        UseScrollBarsBesideText();
        // Create places the native window at the size asked without passing it through
        // DoSetSize; the least size counts the bars beside the text, set just above.
        if (const wxSize kept = AtLeastLeastSize(size.x, size.y); kept != size) SetSize(kept);
        restTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RestCaret(); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            WakeCaret();
            e.Skip();
        });
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN}) {
            Bind(type, [this](wxMouseEvent& e) {
                WakeCaret();
                e.Skip();
            });
        }
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            WakeCaret();
            e.Skip();
        });
        WakeCaret();
    }

    // wx walks every window at each idle pass; a hidden component has nothing to lay
    // out or draw, and its idle styling goes on from where it was once it is shown. So
    // the cost of a pass does not grow with the documents kept behind the one in view.
    bool SendIdleEvents(wxIdleEvent& event) override {
        if (!IsShown()) return false;
        return wxStyledTextCtrl::SendIdleEvents(event);
    }

    // A caret period the program asks for (0: steady) replaces the desktop's blinking,
    // its timeout included.
    void AskCaretPeriod(int ms) {
        periodAsked_ = std::max(ms, 0);
        ApplyCaretPeriod();
    }
    int GetCaretPeriodShown() const { return periodAsked_ ? *periodAsked_ : desktop_.period; }

    // Each paint's drawing context takes the control's default font and colours; the
    // component sets its own for everything it draws.
    wxVisualAttributes GetDefaultAttributes() const override {
        return defaults_.Get([this] { return wxStyledTextCtrl::GetDefaultAttributes(); });
    }

    void SetScrollbar(int orient, int pos, int thumbVisible, int range, bool refresh) override {
        const ScrollDir dir = ScrollDirFromOrient(orient);
        GtkRange* bar = m_scrollBar[dir];
        if (!bar) {
            wxStyledTextCtrl::SetScrollbar(orient, pos, thumbVisible, range, refresh);
            return;
        }
        // As wx does: a range needs an upper end above its lower one.
        if (range <= 0) range = thumbVisible = 1;
        GtkAdjustment* adjustment = gtk_range_get_adjustment(bar);
        // A bar that is not needed before and after shows nothing of its values: any
        // change would still lay the window out again.
        const bool neededBefore =
            gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_lower(adjustment) >
            gtk_adjustment_get_page_size(adjustment);
        if (!neededBefore && range <= thumbVisible) return;
        // wx's own handlers would report the program's change as the user's scrolling.
        g_signal_handlers_block_matched(bar, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
        gtk_adjustment_configure(adjustment, pos, 0, range, 1, thumbVisible, thumbVisible);
        g_signal_handlers_unblock_matched(bar, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
        m_scrollPos[dir] = gtk_adjustment_get_value(adjustment);
    }

  protected:
    // A view never gets less room than its scroll bars need: GTK would give a bar the
    // difference as a negative size and complain about it at every layout. A panel that
    // has less room shows the view's top left part. Sizes left as they are (-1) pass.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override {
        const wxSize kept = AtLeastLeastSize(width, height);
        wxStyledTextCtrl::DoSetSize(x, y, kept.x, kept.y, sizeFlags);
    }

  private:
    // GTK's overlay scroll bars lie over the text and fade in, grow and fade out whenever
    // the pointer comes in, the view scrolls or a key moves the caret; every frame of that
    // animation repaints the scrolled area under them, which here is the whole text. Scroll
    // bars beside the text change only when their values do. Only this widget is set so;
    // the desktop's setting stays as the user has it for everything else.
    void UseScrollBarsBesideText() {
        GtkWidget* native = GetHandle();
        if (native && GTK_IS_SCROLLED_WINDOW(native))
            gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(native), FALSE);
    }

    // The least size GTK lays the native scrolled window out in: room for both bars at
    // their least length beside each other's thickness, shown or not yet. Asked of the
    // widget's class itself: gtk_widget_get_preferred_size counts in a size request wx
    // may have set from the size it last gave, and the view could then never shrink.
    wxSize LeastSize() const {
        GtkWidget* native = GetHandle();
        if (!native) return wxSize(0, 0);
        int width = 0, height = 0, natural = 0;
        GtkWidgetClass* nativeClass = GTK_WIDGET_GET_CLASS(native);
        nativeClass->get_preferred_width(native, &width, &natural);
        nativeClass->get_preferred_height(native, &height, &natural);
        return wxSize(width, height);
    }

    wxSize AtLeastLeastSize(int width, int height) const {
        const wxSize least = LeastSize();
        return wxSize(width < 0 ? width : std::max(width, least.x),
                      height < 0 ? height : std::max(height, least.y));
    }

    struct DesktopCaret {
        int period = 0;        // ms between showing and hiding; 0: steady
        int restAfterMs = -1;  // the blinking stops this long after the last input; -1: never
    };

    // GTK's cursor settings: a blink cycle (shown and hidden) in ms, and the seconds of
    // blinking after an input.
    static DesktopCaret ReadDesktopCaret() {
        gboolean blink = TRUE;
        gint cycle = kGtkDefaultBlinkCycleMs;
        gint timeout = kGtkDefaultBlinkTimeoutS;
        if (GtkSettings* settings = gtk_settings_get_default())
            g_object_get(settings, "gtk-cursor-blink", &blink, "gtk-cursor-blink-time", &cycle,
                         "gtk-cursor-blink-timeout", &timeout, nullptr);
        DesktopCaret caret;
        caret.period = blink ? std::max(cycle / 2, 1) : 0;
        if (timeout > 0 && timeout < kNeverRestS) caret.restAfterMs = timeout * kMsPerS;
        return caret;
    }

    void ApplyCaretPeriod() {
        const int period = periodAsked_ ? *periodAsked_ : resting_ ? 0 : desktop_.period;
        if (period != periodApplied_) {
            periodApplied_ = period;
            SendMsg(sci::SCI_SETCARETPERIOD, static_cast<wxUIntPtr>(period));
        }
    }

    void WakeCaret() {
        desktop_ = ReadDesktopCaret();
        resting_ = false;
        ApplyCaretPeriod();
        if (desktop_.restAfterMs >= 0)
            restTimer_.StartOnce(desktop_.restAfterMs);
        else
            restTimer_.Stop();
    }

    void RestCaret() {
        resting_ = true;
        ApplyCaretPeriod();
    }

    static constexpr gint kGtkDefaultBlinkCycleMs = 1200;
    static constexpr gint kGtkDefaultBlinkTimeoutS = 10;
    // GTK's way of saying "blink for ever".
    static constexpr gint kNeverRestS = G_MAXINT / 1000;
    static constexpr int kMsPerS = 1000;

    internal::KeptDefaultAttributes defaults_;
    wxTimer restTimer_;
    DesktopCaret desktop_;
    std::optional<int> periodAsked_;
    bool resting_ = false;
    int periodApplied_ = -1;
};

struct NotificationBinding {
    wxEventType type;
    int code;
};

wxStyledTextCtrl* EditorOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w && w->kind == EditorWidget ? static_cast<wxStyledTextCtrl*>(w->control) : nullptr;
}

EditorNotification ToNotification(int code, const wxStyledTextEvent& e) {
    EditorNotification n;
    n.code = code;
    n.position = e.GetPosition();
    n.ch = e.GetKey();
    n.modifiers = e.GetModifiers();
    n.modificationType = e.GetModificationType();
    // A change's report would carry all its text, converted twice, and nothing reads it.
    if (code != sci::SCN_MODIFIED) n.text = internal::FromWx(e.GetString());
    n.length = e.GetLength();
    n.linesAdded = e.GetLinesAdded();
    n.message = e.GetMessage();
    n.line = e.GetLine();
    n.foldLevelNow = e.GetFoldLevelNow();
    n.foldLevelPrev = e.GetFoldLevelPrev();
    n.margin = e.GetMargin();
    n.listType = e.GetListType();
    n.x = e.GetX();
    n.y = e.GetY();
    n.updated = e.GetUpdated();
    return n;
}

struct EditorState {
    std::map<int, EditorNotifyCallback> callbacks;
};

EditorState& State() {
    // Never destroyed (internal.h).
    static auto* state = new EditorState;
    return *state;
}

void BindNotifications(int number, wxStyledTextCtrl* stc) {
    static const NotificationBinding kBindings[] = {
        {wxEVT_STC_STYLENEEDED, sci::SCN_STYLENEEDED},
        {wxEVT_STC_CHARADDED, sci::SCN_CHARADDED},
        {wxEVT_STC_SAVEPOINTREACHED, sci::SCN_SAVEPOINTREACHED},
        {wxEVT_STC_SAVEPOINTLEFT, sci::SCN_SAVEPOINTLEFT},
        {wxEVT_STC_ROMODIFYATTEMPT, sci::SCN_MODIFYATTEMPTRO},
        {wxEVT_STC_DOUBLECLICK, sci::SCN_DOUBLECLICK},
        {wxEVT_STC_UPDATEUI, sci::SCN_UPDATEUI},
        {wxEVT_STC_MODIFIED, sci::SCN_MODIFIED},
        {wxEVT_STC_MARGINCLICK, sci::SCN_MARGINCLICK},
        {wxEVT_STC_NEEDSHOWN, sci::SCN_NEEDSHOWN},
        {wxEVT_STC_PAINTED, sci::SCN_PAINTED},
        {wxEVT_STC_USERLISTSELECTION, sci::SCN_USERLISTSELECTION},
        {wxEVT_STC_DWELLSTART, sci::SCN_DWELLSTART},
        {wxEVT_STC_DWELLEND, sci::SCN_DWELLEND},
        {wxEVT_STC_ZOOM, sci::SCN_ZOOM},
        {wxEVT_STC_HOTSPOT_CLICK, sci::SCN_HOTSPOTCLICK},
        {wxEVT_STC_HOTSPOT_DCLICK, sci::SCN_HOTSPOTDOUBLECLICK},
        {wxEVT_STC_CALLTIP_CLICK, sci::SCN_CALLTIPCLICK},
        {wxEVT_STC_AUTOCOMP_SELECTION, sci::SCN_AUTOCSELECTION},
        {wxEVT_STC_INDICATOR_CLICK, sci::SCN_INDICATORCLICK},
        {wxEVT_STC_INDICATOR_RELEASE, sci::SCN_INDICATORRELEASE},
        {wxEVT_STC_AUTOCOMP_CANCELLED, sci::SCN_AUTOCCANCELLED},
        {wxEVT_STC_AUTOCOMP_CHAR_DELETED, sci::SCN_AUTOCCHARDELETED},
        {wxEVT_STC_AUTOCOMP_COMPLETED, sci::SCN_AUTOCCOMPLETED},
        {wxEVT_STC_MARGIN_RIGHT_CLICK, sci::SCN_MARGINRIGHTCLICK},
    };
    for (const auto& b : kBindings) {
        int code = b.code;
        stc->Bind(wxEventTypeTag<wxStyledTextEvent>(b.type), [number, code](wxStyledTextEvent& e) {
            auto& callbacks = State().callbacks;
            auto it = callbacks.find(number);
            if (it != callbacks.end() && it->second) {
                auto callback = it->second;  // the callback may replace itself
                callback(number, ToNotification(code, e));
            }
            e.Skip();
        });
    }
    // The editor's context menu is the program's: report the right click instead. It is
    // reported when the button is released over the editor (the native context-menu
    // event comes with the press): a menu opened while the button is still down takes
    // the release for a choice made outside it and closes at once.
    stc->UsePopUp(wxSTC_POPUP_NEVER);
    auto rightPressed = std::make_shared<bool>(false);
    stc->Bind(wxEVT_RIGHT_DOWN, [rightPressed](wxMouseEvent& e) {
        *rightPressed = true;
        e.Skip();
    });
    stc->Bind(wxEVT_RIGHT_UP, [number, rightPressed, stc](wxMouseEvent& e) {
        const bool click = *rightPressed && stc->GetClientRect().Contains(e.GetPosition());
        *rightPressed = false;
        if (click) internal::DeliverWidgetEvent(number, WidgetRightClick);
        e.Skip();
    });
    stc->Bind(wxEVT_CONTEXT_MENU, [number](wxContextMenuEvent& e) {
        // The menu key and Shift+F10 ask for the menu without a mouse button.
        if (e.GetPosition() == wxDefaultPosition) internal::DeliverWidgetEvent(number, WidgetRightClick);
    });
    stc->Bind(wxEVT_SET_FOCUS, [number](wxFocusEvent& e) {
        internal::DeliverWidgetEvent(number, WidgetFocus);
        e.Skip();
    });
    stc->Bind(wxEVT_KILL_FOCUS, [number](wxFocusEvent& e) {
        internal::DeliverWidgetEvent(number, WidgetLostFocus);
        e.Skip();
    });
    stc->Bind(wxEVT_DESTROY, [number, stc](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == stc) State().callbacks.erase(number);
        e.Skip();
    });
}

}  // namespace

int CreateEditorWidget(int number, const WidgetParent& parent, const Rect& rect, bool shown) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* stc = new EditorControl(host, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height), shown);
    // Idle events go only to windows that ask for them (toolkit start-up): the component
    // styles, wraps and lays out in idle time.
    stc->SetExtraStyle(stc->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    int n = internal::RegisterWidget(number, stc, EditorWidget, window);
    if (n >= 0) BindNotifications(n, stc);
    return n;
}

bool IsEditorWidget(int widget) {
    return EditorOf(widget) != nullptr;
}

std::intptr_t SendEditorMessage(int widget, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == sci::SCI_SETCARETPERIOD || message == sci::SCI_GETCARETPERIOD) {
        auto* control = dynamic_cast<EditorControl*>(EditorOf(widget));
        if (!control) return 0;
        if (message == sci::SCI_GETCARETPERIOD) return control->GetCaretPeriodShown();
        control->AskCaretPeriod(static_cast<int>(wParam));
        return 0;
    }
    auto* stc = EditorOf(widget);
    return stc ? stc->SendMsg(static_cast<int>(message), static_cast<wxUIntPtr>(wParam),
                              static_cast<wxIntPtr>(lParam))
               : 0;
}

std::intptr_t SendEditorMessageText(int widget, unsigned message, std::uintptr_t wParam,
                                    const std::string& text) {
    return SendEditorMessage(widget, message, wParam, reinterpret_cast<std::intptr_t>(text.c_str()));
}

void SetEditorNotifyCallback(int widget, EditorNotifyCallback callback) {
    if (!EditorOf(widget)) return;
    if (callback)
        State().callbacks[widget] = std::move(callback);
    else
        State().callbacks.erase(widget);
}

}  // namespace tk

/*
 * Turns a read-only text field into a key-capture field: each field's current code and optional
 * formatter sit in a map keyed by its widget number. Its key-down handler turns a native key with
 * its modifiers into a shortcut code and passes it to FeedKeyCapture, which stores it, redraws the
 * text through Show and reports WidgetChanged. The record is erased when the field is destroyed,
 * so a number found here always has a live widget.
 */
#include "toolkit/key_capture.h"

#include <map>

#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/shortcuts.h"

namespace tk {
namespace {

struct CaptureRecord {
    int code = 0;
    KeyCaptureFormatter formatter;
};

std::map<int, CaptureRecord>& Captures() {
    // Never destroyed (internal.h).
    static auto* state = new std::map<int, CaptureRecord>;
    return *state;
}

// A record counts only while the widget record also exists.
CaptureRecord* Find(int widget) {
    auto it = Captures().find(widget);
    return it == Captures().end() || !internal::FindWidgetRecord(widget) ? nullptr : &it->second;
}

// Without a formatter the code is shown as its decimal number, and code 0 as an empty field (65
// shows "65"). ChangeValue sets the text without a text-changed event, and the caret goes to the
// end.
void Show(int widget) {
    auto* record = Find(widget);
    auto* w = internal::FindWidgetRecord(widget);
    auto* text = w ? dynamic_cast<wxTextCtrl*>(w->control) : nullptr;
    if (!record || !text) return;
    const std::string shown = record->formatter
                                  ? record->formatter(record->code)
                                  : (record->code ? std::to_string(record->code) : std::string());
    text->ChangeValue(internal::ToWx(shown));
    text->SetInsertionPointEnd();
}

// A modifier pressed alone is ignored, so holding Ctrl before S captures Ctrl+S rather than a bare
// Ctrl.
bool IsModifierKey(int keyCode) {
    return keyCode == WXK_SHIFT || keyCode == WXK_CONTROL || keyCode == WXK_ALT ||
           keyCode == WXK_RAW_CONTROL || keyCode == WXK_WINDOWS_LEFT || keyCode == WXK_WINDOWS_RIGHT ||
           keyCode == WXK_COMMAND;
}

}  // namespace

int CreateKeyCapture(int number, const WidgetParent& parent, const Rect& rect, int code,
                     KeyCaptureFormatter formatter) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* field =
        new wxTextCtrl(host, wxID_ANY, "", wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height),
                       wxTE_READONLY | wxTE_CENTRE | wxWANTS_CHARS | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB);
    const int n = internal::RegisterWidget(number, field, KeyCaptureWidget, window);
    if (n < 0) return -1;
    Captures()[n] = CaptureRecord{code, std::move(formatter)};
    field->Bind(wxEVT_KEY_DOWN, [n](wxKeyEvent& e) {
        if (IsModifierKey(e.GetKeyCode())) return;
        // A key that ShortcutFromNativeKey maps to 0 leaves the held code as it was.
        const int captured = ShortcutFromNativeKey(e.GetKeyCode(), e.ShiftDown(),
                                                   e.RawControlDown() || e.ControlDown(), e.AltDown());
        if (captured != 0) FeedKeyCapture(n, captured);
        // Nothing else sees the key: not the text, not the window's default button.
    });
    // These handlers do not call Skip, so typed characters and Enter get no default handling.
    field->Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
    field->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});
    // Destroy events of child windows also arrive here; only the field's own destruction drops its
    // record.
    field->Bind(wxEVT_DESTROY, [n, field](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == field) Captures().erase(n);
        e.Skip();
    });
    Show(n);
    return n;
}

// Unlike FeedKeyCapture, this sets the value without reporting WidgetChanged.
void SetKeyCaptureValue(int widget, int code) {
    if (auto* record = Find(widget)) {
        record->code = code;
        Show(widget);
    }
}

int GetKeyCaptureValue(int widget) {
    auto* record = Find(widget);
    return record ? record->code : 0;
}

void FeedKeyCapture(int widget, int code) {
    auto* record = Find(widget);
    if (!record) return;
    record->code = code;
    Show(widget);
    internal::DeliverWidgetEvent(widget, WidgetChanged, code);
}

}  // namespace tk

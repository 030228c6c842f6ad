/*
 * Keeps one process-wide clipboard watch on GTK, while direct reads and writes go through the
 * wxWidgets clipboard. WatchClipboard connects to the clipboard's owner-change signal. Each notice
 * sends an asynchronous text request tagged with a counter, and the reply is stored, with the
 * changed flag raised, only if the watch is still on and the tag is still the newest.
 * TakeClipboardChange hands that text over once and lowers the flag. All of this state lives in a
 * single ClipboardWatchState that is never freed.
 */
#include "toolkit/clipboard.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>

#include "toolkit/internal.h"

namespace tk {

namespace {

struct ClipboardWatchState {
    bool on = false;
    gulong ownerChangeHandler = 0;
    // Each request carries the number it was made with; an answer to an older request
    // (the owner changed again meanwhile, or the watch was stopped) is dropped.
    guint request = 0;
    bool changed = false;
    std::string text;
};

ClipboardWatchState& Watch() {
    // Never destroyed (internal.h).
    static auto* state = new ClipboardWatchState;
    return *state;
}

GtkClipboard* SystemClipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void ReceiveClipboardText(GtkClipboard*, const gchar* text, gpointer data) {
    ClipboardWatchState& watch = Watch();
    if (!watch.on || GPOINTER_TO_UINT(data) != watch.request) return;
    // A null text (the clipboard holds no text) is kept as "" so the taker still sees that a
    // change happened.
    watch.text = text ? text : "";
    watch.changed = true;
}

void RequestClipboardText(GtkClipboard* clipboard) {
    ClipboardWatchState& watch = Watch();
    // The counter is raised before sending, so each request has its own tag: if request 3 is still
    // in flight when request 4 goes out, the answer tagged 3 fails the check in
    // ReceiveClipboardText and is dropped.
    ++watch.request;
    gtk_clipboard_request_text(clipboard, ReceiveClipboardText, GUINT_TO_POINTER(watch.request));
}

void NoteOwnerChange(GtkClipboard* clipboard, GdkEvent*, gpointer) {
    if (Watch().on) RequestClipboardText(clipboard);
}

}  // namespace

bool SetClipboardText(const std::string& text) {
    wxClipboardLocker lock;
    if (!lock) return false;
    if (text.empty()) {
        wxTheClipboard->Clear();
        return true;
    }
    // The clipboard takes ownership of the new wxTextDataObject.
    return wxTheClipboard->SetData(new wxTextDataObject(internal::ToWx(text)));
}

std::string GetClipboardText() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return {};
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return {};
    return internal::FromWx(data.GetText());
}

void WatchClipboard(bool on) {
    ClipboardWatchState& watch = Watch();
    if (on == watch.on) return;
    GtkClipboard* clipboard = SystemClipboard();
    watch.on = on;
    // Starting or stopping the watch discards any text not yet taken.
    watch.changed = false;
    watch.text.clear();
    ++watch.request;  // answers still on their way belong to the watch before
    if (!clipboard) return;
    if (on) {
        watch.ownerChangeHandler =
            g_signal_connect(clipboard, "owner-change", G_CALLBACK(NoteOwnerChange), nullptr);
        RequestClipboardText(clipboard);
    } else if (watch.ownerChangeHandler != 0) {
        g_signal_handler_disconnect(clipboard, watch.ownerChangeHandler);
        watch.ownerChangeHandler = 0;
    }
}

bool IsClipboardWatched() {
    return Watch().on;
}

bool TakeClipboardChange(std::string& text) {
    ClipboardWatchState& watch = Watch();
    if (!watch.changed) return false;
    watch.changed = false;
    // A moved-from string is left in an unspecified state, so the next line clears it to keep the
    // stored text empty.
    text = std::move(watch.text);
    watch.text.clear();
    return true;
}

}  // namespace tk

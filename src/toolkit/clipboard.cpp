#include "toolkit/clipboard.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>

#include "toolkit/internal.h"
#include "toolkit/toolkit_state.h"

namespace tk {

namespace {

ClipboardWatchState& Watch() {
    return ToolkitSubsystem().clipboardWatch;
}

GtkClipboard* SystemClipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

void ReceiveClipboardText(GtkClipboard*, const gchar* text, gpointer data) {
    if (!Watch().on || GPOINTER_TO_UINT(data) != Watch().request) return;
    Watch().text = text ? text : "";
    Watch().changed = true;
}

void RequestClipboardText(GtkClipboard* clipboard) {
    ++Watch().request;
    gtk_clipboard_request_text(clipboard, ReceiveClipboardText, GUINT_TO_POINTER(Watch().request));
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
    if (on == Watch().on) return;
    GtkClipboard* clipboard = SystemClipboard();
    Watch().on = on;
    Watch().changed = false;
    Watch().text.clear();
    ++Watch().request;  // answers still on their way belong to the watch before
    if (!clipboard) return;
    if (on) {
        Watch().ownerChangeHandler =
            g_signal_connect(clipboard, "owner-change", G_CALLBACK(NoteOwnerChange), nullptr);
        RequestClipboardText(clipboard);
    } else if (Watch().ownerChangeHandler != 0) {
        g_signal_handler_disconnect(clipboard, Watch().ownerChangeHandler);
        Watch().ownerChangeHandler = 0;
    }
}

bool IsClipboardWatched() {
    return Watch().on;
}

bool TakeClipboardChange(std::string& text) {
    if (!Watch().changed) return false;
    Watch().changed = false;
    text = std::move(Watch().text);
    Watch().text.clear();
    return true;
}

}  // namespace tk

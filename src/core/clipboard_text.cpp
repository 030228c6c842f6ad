/*
 * Keeps one process-wide record holding the status hook and the clipboard writer. CopyToClipboard
 * hands the text to the writer and reports through the hook only when the writer accepted it.
 */
#include "core/clipboard_text.h"

#include "logic/translations.h"
#include "toolkit/clipboard.h"

namespace core {

namespace {

constexpr const char* kClearedKey = "Messages.Cleared";
constexpr const char* kCopiedKey = "Messages.Copied";
constexpr const char* kTextPlaceholder = "TEXT";

}  // namespace

ClipboardTextState& ClipboardText() {
    // A function-local static is built on first use, so the record exists before any hook is
    // registered, whatever the call order.
    static ClipboardTextState state;
    return state;
}

void ResetClipboardText() {
    ClipboardText() = ClipboardTextState{};
}

void SetStatusTextHook(std::function<void(const std::string& text)> hook) {
    ClipboardText().showStatus = std::move(hook);
}

bool CopyToClipboard(const std::string& text) {
    ClipboardTextState& state = ClipboardText();
    // When no writer is set, taken is false and nothing is called or shown.
    const bool taken = state.setClipboard && state.setClipboard(text);
    // Reporting "copied" after a refused copy would tell the user something false.
    if (!taken || !state.showStatus) return taken;
    state.showStatus(text.empty() ? Translate(kClearedKey)
                                  : TranslateWithValue(kTextPlaceholder, text, kCopiedKey));
    return true;
}

}  // namespace core

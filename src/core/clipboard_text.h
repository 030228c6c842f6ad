// Putting a text on the clipboard with a status message. The status bar belongs to the
// main window, which registers where the message goes; before that (or without a
// status bar) nothing is shown.
#pragma once

#include <functional>
#include <string>

#include "logic/hook_slots.h"
#include "toolkit/clipboard.h"

namespace core {

#define VOSTREL_CLIPBOARD_TEXT_HOOKS(HOOK)                                              \
    /* Shows a text in the first field of the status bar; empty while there is none. */ \
    HOOK(std::function<void(const std::string& text)>, showStatus)

struct ClipboardTextState {
    VOSTREL_CLIPBOARD_TEXT_HOOKS(VOSTREL_DECLARE_SLOT)
    // Seam for tests: puts the text on the clipboard (an empty text clears it).
    std::function<bool(const std::string& text)> setClipboard = tk::SetClipboardText;
};

ClipboardTextState& ClipboardText();
// Drops the status hook and restores the real clipboard.
void ResetClipboardText();
void SetStatusTextHook(std::function<void(const std::string& text)> hook);

// An empty text empties the clipboard and shows "Messages.Cleared"; any other text is
// put on the clipboard and "Messages.Copied" shows it (placeholder TEXT). Nothing is
// shown when the clipboard refused the text. True when the clipboard took it.
bool CopyToClipboard(const std::string& text);

}  // namespace core

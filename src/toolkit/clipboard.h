#pragma once

#include <string>

namespace tk {

// UTF-8 text; an empty text clears the clipboard.
bool SetClipboardText(const std::string& text);
// Reads the clipboard now. On GTK this waits for the clipboard's owner in a nested main
// loop, so it is for commands the user gives, never for a poll.
std::string GetClipboardText();

// Following the clipboard without reading it synchronously: the watch listens to the
// window system's notices that the clipboard has a new owner and then asks for its text
// asynchronously; the text arrives later, while events are handled, and waits for
// TakeClipboardChange. Starting the watch asks for the text the clipboard holds now.
void WatchClipboard(bool on);
bool IsClipboardWatched();
// True once for each text that arrived since the last call; `text` is then that text
// ("" for a clipboard without text). Only the newest text is kept.
bool TakeClipboardChange(std::string& text);

}  // namespace tk

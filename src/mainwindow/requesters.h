// The program's own modal requesters: a one-line text requester and a choice requester
// over a list, a checked list or a tree. Each opens its own window over a disabled
// parent and reads only its own window's events until answered; events of other
// windows (posted commands, the single-instance hand-over, timers) stay queued and are
// handled by the main loop afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mainwindow {

struct ChoiceEntry {
    std::string text;
    // In: tree level (tree with levels) or initial check state (check mode).
    // Out (check mode): 1 checked, 0 not.
    std::int32_t value = 0;
    int image = -1;
    bool disabled = false;
};

enum ChoiceFlag : unsigned {
    ChoiceReturnValue = 0x1,
    ChoiceCheckMode = 0x4,
    ChoiceAllowNone = 0x8,
    ChoiceTreeLevels = 0x10,
    ChoiceOkLeft = 0x20,
    ChoiceStayOnTop = 0x40,
    ChoiceListBox = 0x100,
    ChoiceTree = 0x200,
};

inline constexpr int kChoiceCancelled = -2;
inline constexpr int kChoiceWindowFailed = -3;

// What a requester shows, for tests that answer it by posting events.
struct OpenRequester {
    int window = -1;
    int entry = -1;  // text entry, choice list or key-capture field
    int ok = -1;
    int cancel = -1;
    int remove = -1;  // shortcut capture only
    int label = -1;   // the text of a wait
};
struct RequesterState {
    std::string requesterText;  // the text of the last accepted AskForText
    // Called once the requester is shown (a seam for tests).
    std::function<void(const OpenRequester&)> onShown;
};
RequesterState& Requesters();

// 1 accepted (text in RequesterText), 0 cancelled.
int AskForText(const std::string& title, const std::string& message, const std::string& defaultText,
               unsigned entryFlags, int parentWindow);
const std::string& RequesterText();

int AskForChoice(const std::string& title, const std::string& message, std::vector<ChoiceEntry>& rows,
                 unsigned flags, int defaultRow, int parentWindow, int width, int height);

inline int ChooseText(bool flag, int a, int b) {
    return flag ? a : b;
}
inline std::string ChooseText(bool flag, const std::string& a, const std::string& b) {
    return flag ? a : b;
}

// A wait that keeps the program answering without letting anything else of it run: the
// text and a Stop button (Escape and the close box stop too) over the disabled parent
// until `ended` holds, asked every few milliseconds. True when it ended, false when the
// user stopped it. The requester's Stop button is OpenRequester::cancel. With
// `progress`, `ended` is a slice of work done by the wait itself, and the caller has made
// the first slice: the requester shows at once, each slice runs as soon as the windows
// have had their turn, and the text shown is `progress()`, read after each.
bool WaitWithStop(const std::string& title, const std::string& text, const std::string& stopCaption,
                  const std::function<bool()>& ended, int parentWindow,
                  const std::function<std::string()>& progress = {});

// Shared by the requesters: waits for the next event of `window` (others stay queued).
struct ToolkitEventView {
    int kind = 0;
    std::int64_t object = -1;
    int subtype = 0;
    std::int64_t payload = 0;
};
ToolkitEventView WaitRequesterEvent(int window);

}  // namespace mainwindow

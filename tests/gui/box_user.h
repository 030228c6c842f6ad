// A user at a box of the program, for display tests: a thread with a connection of its
// own that, once the box stands on the screen, moves the pointer (when given a point) and
// closes the box as its close button does, while the program waits inside the box. The
// move reaches the program before the close, so the program sees the pointer go while
// the box is up. Include it last: it brings Xlib's macros (None, Status).
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "real_program.h"
// After real_program.h, which brings Xlib itself.
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace box_user {

struct ScreenPoint {
    int x = 0, y = 0;
};

class BoxUser {
  public:
    // The box is a window titled `title` that stands over another window of the program.
    BoxUser(std::string title, std::optional<ScreenPoint> moveTo)
        : thread_([this, title = std::move(title), moveTo] { Use(title, moveTo); }) {}
    ~BoxUser() { thread_.join(); }
    bool closedTheBox() const { return closed_; }

  private:
    static Window FindBox(Display* display, const std::string& title) {
        for (Window w : real_program::TopLevelWindows(display)) {
            Window owner = 0;
            if (real_program::WindowTitle(display, w) == title && real_program::IsShownOnScreen(display, w) &&
                XGetTransientForHint(display, w, &owner) && owner != 0)
                return w;
        }
        return 0;
    }

    void Use(const std::string& title, std::optional<ScreenPoint> moveTo) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        Window box = 0;
        for (int waited = 0; !box && waited < real_program::kWaitLimitMs; waited += real_program::kPollMs) {
            box = FindBox(display, title);
            if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(real_program::kPollMs));
        }
        if (box) {
            if (moveTo) XTestFakeMotionEvent(display, -1, moveTo->x, moveTo->y, CurrentTime);
            real_program::SendCloseRequest(display, box);
            closed_ = true;
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> closed_{false};
    std::thread thread_;
};

}  // namespace box_user

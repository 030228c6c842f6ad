// The auto-repeat thread of held scroll arrows. It only posts TabEventRepeat to the bar
// whose arrow is held; the GUI thread scrolls when the event arrives.
#include <chrono>

#include "controls/control_support.h"
#include "controls/tab_bar.h"
#include "toolkit/toolkit.h"

namespace controls {

TabBarRepeatState& GetTabBarRepeatState() {
    Hooks();  // made first, so they outlive the thread this state stops when it ends
    static TabBarRepeatState state;
    return state;
}

void SetTabBarRepeatTarget(int canvas, int window) {
    auto& r = GetTabBarRepeatState();
    std::lock_guard lock(r.mutex);
    r.targetCanvas.store(canvas);
    r.targetWindow.store(canvas < 0 ? -1 : window);
    if (canvas >= 0) ++r.targetSerial;
    WakeTabBarRepeat();
}

void WakeTabBarRepeat() {
    auto& r = GetTabBarRepeatState();
    // Taking the wake lock orders the target before the thread's look at it.
    { std::lock_guard lock(r.wakeMutex); }
    r.wake.notify_all();
}

void SetTabBarRepeatArrow(std::uint32_t arrow) {
    auto& r = GetTabBarRepeatState();
    std::lock_guard lock(r.mutex);
    r.arrow.store(arrow);
}

int RepeatTabBarStep(std::int64_t now) {
    auto& r = GetTabBarRepeatState();
    // Deciding whether to start needs no lock: the target is atomic.
    if (r.targetCanvas.load() < 0) {
        r.armed = false;
        return kRepeatIdleLookMs;
    }
    const std::uint64_t serial = r.targetSerial.load();
    if (!r.armed || r.armedSerial != serial) {
        r.armed = true;
        r.armedSerial = serial;
        r.nextPostAt = now + kRepeatFirstDelayMs;
        return kRepeatFirstDelayMs;
    }
    if (now < r.nextPostAt) return static_cast<int>(r.nextPostAt - now);
    {
        std::lock_guard lock(r.mutex);
        const int canvas = r.targetCanvas.load();
        if (canvas < 0) {
            r.armed = false;
            return 0;
        }
        PostControlEvent(r.targetWindow.load(), canvas, TabEventRepeat, r.arrow.load());
    }
    r.nextPostAt = now + kRepeatIntervalMs;
    return kRepeatIntervalMs;
}

void StartTabBarAutoRepeat() {
    auto& r = GetTabBarRepeatState();
    if (r.thread.joinable()) return;
    r.stop.store(false);
    r.armed = false;
    r.thread = std::thread([&r] {
        while (!r.stop.load()) {
            const int wait = RepeatTabBarStep(tk::ElapsedMs());
            std::unique_lock lock(r.wakeMutex);
            if (r.targetCanvas.load() < 0)
                r.wake.wait(lock, [&r] { return r.stop.load() || r.targetCanvas.load() >= 0; });
            else
                r.wake.wait_for(lock, std::chrono::milliseconds(wait), [&r] { return r.stop.load(); });
        }
    });
}

namespace {
void StopRepeatThread(TabBarRepeatState& r) {
    if (!r.thread.joinable()) return;
    {
        std::lock_guard lock(r.wakeMutex);
        r.stop.store(true);
    }
    r.wake.notify_all();
    r.thread.join();
    r.armed = false;
}
}  // namespace

TabBarRepeatState::~TabBarRepeatState() {
    StopRepeatThread(*this);
}

void StopTabBarAutoRepeat() {
    StopRepeatThread(GetTabBarRepeatState());
}

bool IsTabBarAutoRepeatRunning() {
    return GetTabBarRepeatState().thread.joinable();
}

}  // namespace controls

#include "toolkit/events.h"

#include <glib.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

// How soon the loop looks again when a window of wx asked for more idle handling.
constexpr std::int64_t kNativeIdleRetryMs = 10;
// A wait without a limit handles what its wake-up made ready (the paint a timer's tick
// asked for) before it returns, so that one wake is one pass of the caller; at most this
// many rounds, as a native source that is always ready must not hold the wait.
constexpr int kMostNativeRoundsPerWait = 8;
// The longest turn kWaitReady gives the native loop's ready rounds, a source that is
// always ready included.
constexpr std::int64_t kMostReadyTurnMs = 40;

struct QueuedEvent {
    ToolkitEvent event;
    std::vector<std::string> droppedFiles;
    bool bindingsDone = false;  // native events ran their bindings when they happened
    InputSnapshot input;
};

struct TimerKey {
    int window;
    int timer;
    bool operator<(const TimerKey& o) const {
        return window != o.window ? window < o.window : timer < o.timer;
    }
};

class WindowTimer : public wxTimer {
  public:
    explicit WindowTimer(TimerKey key) : key_(key) {}
    void Notify() override;
    bool pending = false;

  private:
    TimerKey key_;
};

struct Binding {
    int id = 0;
    bool isWidget = false;
    int window = -1;
    int kind = -1;
    std::int64_t object = -1;
    EventCallback windowCallback;
    WidgetCallback widgetCallback;
};

struct EventState {
    std::mutex mutex;                // guards `queue` only
    std::condition_variable posted;  // wakes a wait that runs without the native loop
    std::deque<QueuedEvent> queue;
    ToolkitEvent current;
    std::vector<std::string> currentFiles;
    InputSnapshot currentInput;
    const InputSnapshot* deliveringInput = nullptr;  // set while bindings run
    std::map<TimerKey, std::unique_ptr<WindowTimer>> timers;
    std::vector<Binding> bindings;
    int nextBinding = 1;
    std::uint64_t wakeUps = 0;      // WakeEventWait calls (under `mutex`)
    std::uint64_t wakeUpsSeen = 0;  // of them, those a wait has taken (under `mutex`)
    std::uint64_t sleeps = 0;       // waits that blocked in the native loop
    // wx's idle handling is due after native activity; a window asked for more of it.
    bool nativeIdleDue = true;
    bool nativeIdleMore = false;
};

EventState& State() {
    // Never destroyed (internal.h).
    static auto* state = new EventState;
    return *state;
}

void Enqueue(QueuedEvent item) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        s.queue.push_back(std::move(item));
    }
    s.posted.notify_all();
    // Thread-safe: makes a blocked native loop iteration return.
    g_main_context_wakeup(nullptr);
}

}  // namespace

void WindowTimer::Notify() {
    if (pending) return;
    pending = true;
    DeliverEvent(ToolkitEvent{TimerTickEvent, key_.window, key_.timer, 0, 0});
}

namespace {

// Runs the bindings of an event on the GUI thread; false when a widget binding
// consumed it. Bindings may add or remove bindings, so walk a copy.
bool RunBindingsNow(const ToolkitEvent& event) {
    auto bindings = State().bindings;
    for (const auto& b : bindings) {
        if (!b.isWidget && b.window == event.window && (b.kind == -1 || b.kind == event.kind))
            b.windowCallback(event);
    }
    if (event.kind == WidgetEvent) {
        for (const auto& b : bindings) {
            if (b.isWidget && b.object == event.object && b.widgetCallback(event)) return false;
        }
    }
    return true;
}

// Bindings read the snapshot of the event they are given through EventInput().
bool RunBindings(const ToolkitEvent& event, const InputSnapshot& input = InputSnapshot{}) {
    auto& s = State();
    const InputSnapshot* outer = s.deliveringInput;
    s.deliveringInput = &input;
    bool keep = RunBindingsNow(event);
    s.deliveringInput = outer;
    return keep;
}

bool TakeEvent(int onlyWindow, QueuedEvent& out) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
        if (onlyWindow >= 0 && it->event.window != onlyWindow) continue;
        out = std::move(*it);
        s.queue.erase(it);
        return true;
    }
    return false;
}

void ClearTimerPending(const ToolkitEvent& event) {
    if (event.kind != TimerTickEvent) return;
    auto& timers = State().timers;
    auto it = timers.find(TimerKey{event.window, static_cast<int>(event.object)});
    if (it != timers.end()) it->second->pending = false;
}

}  // namespace

void DeliverEvent(const ToolkitEvent& event, std::vector<std::string> droppedFiles) {
    if (!RunBindings(event)) return;
    Enqueue(QueuedEvent{event, std::move(droppedFiles), true, InputSnapshot{}});
}

void DeliverEventWithInput(const ToolkitEvent& event, const InputSnapshot& input) {
    if (!RunBindings(event, input)) return;
    QueuedEvent item{event, {}, true, input};
    Enqueue(std::move(item));
}

const InputSnapshot& EventInput() {
    auto& s = State();
    return s.deliveringInput ? *s.deliveringInput : s.currentInput;
}

void EventPost(const ToolkitEvent& event) {
    Enqueue(QueuedEvent{event, {}, false, InputSnapshot{}});
}

void PostMenuChoice(int window, int command) {
    EventPost(ToolkitEvent{MenuChoiceEvent, window, command, 0, 0});
}

namespace {

// Takes the next event for the window filter that its bindings let through.
bool TakeDeliverableEvent(int onlyWindow, QueuedEvent& item) {
    while (TakeEvent(onlyWindow, item)) {
        ClearTimerPending(item.event);
        if (item.bindingsDone || RunBindings(item.event, item.input)) return true;
    }
    return false;
}

// wx's idle handling (deferred deletes, size updates, update events); remembers
// whether a window asked for more of it.
void RunNativeIdle(wxGUIEventLoop* loop) {
    auto& s = State();
    s.nativeIdleDue = false;
    s.nativeIdleMore = loop && wxTheApp && wxTheApp->ProcessIdle();
}

// One round of the native loop when something in it is ready; false when nothing was.
// wx's Pending() leaves wx's own idle source out (and removes it): our loop runs wx's
// idle handling itself, and that source, added after every timer tick, would make each
// tick a second round and a second walk of all windows.
bool DispatchReadyNative(wxGUIEventLoop* loop) {
    if (!loop->Pending()) return false;
    loop->Dispatch();
    return true;
}

// Makes the item the current event (an empty item: no event) and returns it.
const ToolkitEvent& MakeCurrent(QueuedEvent item) {
    auto& s = State();
    s.current = item.event;
    s.currentFiles = std::move(item.droppedFiles);
    s.currentInput = item.input;
    return s.current;
}

// True once for each batch of wake-ups since the last one a wait took. The count, not
// the native loop's own signal, says whether one came: a look for ready native work
// takes that signal without telling anyone, so a wake-up that arrives just before a
// sleep would otherwise be lost and the sleep would last until the next native event.
bool TakeWakeUp() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.wakeUps == s.wakeUpsSeen) return false;
    s.wakeUpsSeen = s.wakeUps;
    return true;
}

}  // namespace

ToolkitEvent EventWait(int timeoutMs, int onlyWindow) {
    auto& s = State();
    const bool readyOnly = timeoutMs == kWaitReady;
    const bool forever = timeoutMs < 0 && !readyOnly;
    const std::int64_t deadline = ElapsedMs() + (readyOnly ? kMostReadyTurnMs : forever ? 0 : timeoutMs);
    wxGUIEventLoop* loop = internal::ToolkitLoop();
    // Waiting without a limit ends after one round of the native loop that found
    // nothing queued for us: whatever woke it (a native event, a wake-up) may have left
    // work for the caller's idle tasks.
    bool woken = false;
    int nativeRounds = 0;
    for (;;) {
        QueuedEvent item;
        if (TakeDeliverableEvent(onlyWindow, item)) return MakeCurrent(std::move(item));
        if (wxTheApp && wxTheApp->HasPendingEvents()) {
            wxTheApp->ProcessPendingEvents();
            continue;
        }
        const std::int64_t remaining = deadline - ElapsedMs();
        const bool timeUp = !forever && remaining <= 0;
        const bool mayDispatch = forever ? nativeRounds < kMostNativeRoundsPerWait : !timeUp;
        if (loop && mayDispatch && DispatchReadyNative(loop)) {
            ++nativeRounds;
            s.nativeIdleDue = true;
            woken = true;
            continue;
        }
        // After the look for native work: a wake-up from now on leaves the native
        // loop's signal set for the sleep below. So does a task another thread queues
        // for after the native event from now on (wx adds its idle source again, which
        // that look removed); one queued before it is taken here.
        if (TakeWakeUp()) woken = true;
        if (wxTheApp && wxTheApp->HasPendingEvents()) continue;
        if (readyOnly || (forever ? woken : timeUp)) {
            // Let wx run its idle-time housekeeping (deferred deletes, size updates).
            RunNativeIdle(loop);
            if (TakeDeliverableEvent(onlyWindow, item)) return MakeCurrent(std::move(item));
            return MakeCurrent(QueuedEvent{});
        }
        if (!loop) {
            // Without a display (unit tests) only posted events and wake-ups can arrive.
            std::unique_lock lock(s.mutex);
            const std::size_t queued = s.queue.size();
            auto arrived = [&] { return s.queue.size() != queued || s.wakeUps != s.wakeUpsSeen; };
            if (forever)
                s.posted.wait(lock, arrived);
            else
                s.posted.wait_for(lock, std::chrono::milliseconds(remaining), arrived);
            woken = true;
            continue;
        }
        // Before sleeping, wx's idle handling once after native activity; a window that
        // wants more of it keeps the sleep short instead of waking the loop for nothing.
        if (s.nativeIdleDue) {
            RunNativeIdle(loop);
            continue;  // it may have queued events
        }
        ++s.sleeps;
        if (s.nativeIdleMore)
            loop->DispatchTimeout(static_cast<unsigned long>(
                forever ? kNativeIdleRetryMs : std::min(remaining, kNativeIdleRetryMs)));
        else if (forever)
            loop->Dispatch();
        else
            loop->DispatchTimeout(static_cast<unsigned long>(remaining));
        s.nativeIdleDue = true;
        woken = true;
    }
}

void WakeEventWait() {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        ++s.wakeUps;
    }
    s.posted.notify_all();
    g_main_context_wakeup(nullptr);
}

std::uint64_t EventWaitSleepCount() {
    return State().sleeps;
}

const ToolkitEvent& CurrentEvent() {
    return State().current;
}
int EventWindowNumber() {
    return State().current.window;
}
std::int64_t EventObjectNumber() {
    return State().current.object;
}
int EventSubtype() {
    return State().current.subtype;
}
std::int64_t EventPayload() {
    return State().current.payload;
}
const std::vector<std::string>& EventDroppedFiles() {
    return State().currentFiles;
}

std::size_t PendingEventCount() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.queue.size();
}

namespace {
int AddBinding(Binding b) {
    auto& s = State();
    b.id = s.nextBinding++;
    s.bindings.push_back(std::move(b));
    return s.bindings.back().id;
}
}  // namespace

int BindWindowEvent(int window, int kind, EventCallback callback) {
    Binding b;
    b.window = window;
    b.kind = kind;
    b.windowCallback = std::move(callback);
    return AddBinding(std::move(b));
}

int BindWidgetEvent(std::int64_t object, WidgetCallback callback) {
    Binding b;
    b.isWidget = true;
    b.object = object;
    b.widgetCallback = std::move(callback);
    return AddBinding(std::move(b));
}

void Unbind(int binding) {
    auto& b = State().bindings;
    std::erase_if(b, [binding](const Binding& x) { return x.id == binding; });
}

bool AddWindowTimer(int window, int timer, int intervalMs) {
    if (intervalMs <= 0) return false;
    auto& timers = State().timers;
    TimerKey key{window, timer};
    auto it = timers.find(key);
    if (it == timers.end()) it = timers.emplace(key, std::make_unique<WindowTimer>(key)).first;
    it->second->Start(intervalMs, wxTIMER_CONTINUOUS);
    return true;
}

void RemoveWindowTimer(int window, int timer) {
    auto& s = State();
    auto it = s.timers.find(TimerKey{window, timer});
    if (it == s.timers.end()) return;
    it->second->Stop();
    s.timers.erase(it);
    // A tick already queued for a removed timer is dropped.
    std::lock_guard lock(s.mutex);
    std::erase_if(s.queue, [&](const QueuedEvent& q) {
        return q.event.kind == TimerTickEvent && q.event.window == window && q.event.object == timer;
    });
}

bool IsWindowTimerRunning(int window, int timer) {
    auto& timers = State().timers;
    auto it = timers.find(TimerKey{window, timer});
    return it != timers.end() && it->second->IsRunning();
}

namespace internal {
void RemoveTimersOfWindow(int window) {
    std::vector<int> numbers;
    for (auto& [key, t] : State().timers)
        if (key.window == window) numbers.push_back(key.timer);
    for (int n : numbers) RemoveWindowTimer(window, n);
}
void DeliverWidgetEvent(int widget, int subtype, std::int64_t payload) {
    auto* w = FindWidgetRecord(widget);
    DeliverEvent(ToolkitEvent{WidgetEvent, w ? w->window : -1, widget, subtype, payload});
}
}  // namespace internal

}  // namespace tk

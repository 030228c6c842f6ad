// The toolkit's run-time state, all in one record: the windows, widgets, fonts, images
// and menus it made, the event queue and bindings, the dialogs' scripted answers, the
// child processes, the network library's functions and the session's end. Its files
// reach their part through ToolkitSubsystem(); no other subsystem sees it.
#pragma once

#include <glib.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <wx/font.h>
#include <wx/timer.h>
#include <wx/treelist.h>

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/handed_files.h"
#include "toolkit/internal.h"
#include "toolkit/key_capture.h"
#include "toolkit/process.h"
#include "toolkit/session_end.h"
#include "toolkit/webview.h"
#include "toolkit/widget_extras.h"

class wxBitmap;
class wxFrame;
class wxGUIEventLoop;
class wxMemoryDC;
class wxMenu;
class wxMenuBar;
class wxMessageDialog;
// Xlib's display, named as Xlib declares it: its header's macros must not reach the
// files that include this one.
struct _XDisplay;

namespace tk {

namespace webview_module {
struct Functions;
}

// toolkit.cpp
struct ToolkitState {
    bool started = false;
    OpenFilesHandler openFiles = nullptr;
    std::vector<std::string> args;
    std::function<std::int64_t()> clock;
    wxGUIEventLoop* loop = nullptr;
};

// windows.cpp
constexpr int kFirstDynamicWindowNumber = 1000;

struct WindowRecords {
    std::map<int, std::unique_ptr<internal::WindowRecord>> windows;
    int nextDynamic = kFirstDynamicWindowNumber;
};

// widgets.cpp
struct WidgetState {
    std::map<int, std::unique_ptr<internal::WidgetRecord>> widgets;
    int nextDynamic = kFirstDynamicWidgetNumber;
};

// widget_extras.cpp
struct ExtrasState {
    std::map<int, std::function<void(int)>> resizeCallbacks;
};

// The rows of a choice list kept beside its control (tree items are not indexable).
struct ChoiceRows {
    int kind = ChoiceColumnList;
    std::vector<wxTreeListItem> items;
    std::vector<wxTreeListItem> parents;  // the last item of each level
};

struct BeforePaintHook {
    std::function<void()> callback;
    // The frame whose clock reports to the hook (a window's number may be given to a
    // new frame later).
    wxFrame* connected = nullptr;
};

// events.cpp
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
    std::uint64_t wakeUps = 0;  // WakeEventWait calls (under `mutex`)
    std::uint64_t sleeps = 0;   // waits that blocked in the native loop
    // wx's idle handling is due after native activity; a window asked for more of it.
    bool nativeIdleDue = true;
    bool nativeIdleMore = false;
};

// fonts.cpp
constexpr int kFirstDynamicFontNumber = 0x100000;

struct FontEntry {
    FontRecord record;
    wxFont font;
};

struct FontState {
    std::map<int, FontEntry> fonts;
    int nextDynamic = kFirstDynamicFontNumber;
    int defaultFont = -1;
    // Measuring needs a device context; one is kept for the life of the process.
    wxMemoryDC* measure = nullptr;
    wxBitmap* measureBitmap = nullptr;
};

// images.cpp
// Numbers picked for AnyNumber start far above the program's fixed image ids, and a
// freed number is not handed out again.
constexpr int kFirstDynamicImageNumber = 0x100000;

struct ImageState {
    std::map<int, internal::ImagePixels> images;
    int nextDynamic = kFirstDynamicImageNumber;
};

// menus.cpp
struct MenuRecord {
    int number = -1;
    int window = -1;                // the window of a menu bar; of a popup, the one it was last shown for
    wxMenuBar* bar = nullptr;       // owned by the frame once attached
    std::unique_ptr<wxMenu> popup;  // popups are ours
    gulong hiddenHandler = 0;       // a popup's "hide" signal
    std::function<void()> opening;  // a menu bar's: runs as one of its menus opens
    std::vector<wxMenu*> open;      // the menu being filled and its open submenus
};

struct MenuState {
    std::map<int, MenuRecord> menus;
    int shownPopup = -1;  // the popup menu on the screen now
};

// key_capture.cpp
struct CaptureRecord {
    int code = 0;
    KeyCaptureFormatter formatter;
};

// dialogs.cpp
struct DialogScript {
    bool on = false;
    std::deque<ScriptedAnswer> answers;
    std::vector<ShownDialog> shown;
    int unexpected = 0;
};

struct NoticeState {
    bool answeredAlone = false;
    // The notice on the screen (its native dialog exists only while it is shown).
    wxMessageDialog* showing = nullptr;
};

// clipboard.cpp
struct ClipboardWatchState {
    bool on = false;
    gulong ownerChangeHandler = 0;
    // Each request carries the number it was made with; an answer to an older request
    // (the owner changed again meanwhile, or the watch was stopped) is dropped.
    guint request = 0;
    bool changed = false;
    std::string text;
};

// system_colors.cpp
struct SystemValueState {
    std::map<int, std::uint32_t> colorOverrides;
    // The desktop's own wish for dark chrome, kept when the program first changes it.
    std::optional<bool> desktopPrefersDark;
};

// editor_widget.cpp
struct EditorState {
    std::map<int, EditorNotifyCallback> callbacks;
};

// process.cpp
struct StreamState {
    int fd = -1;
    std::deque<QueuedLine> lines;
    std::size_t queuedBytes = 0;
    bool ended = false;
    std::thread reader;
};

struct Child {
    pid_t pid = 0;
    int inputFd = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    std::atomic<int>* workerCount = nullptr;

    std::mutex mutex;  // guards everything below
    std::condition_variable changed;
    StreamState streams[2];  // 0 standard output, 1 standard error
    std::uint64_t nextSequence = 0;
    bool closing = false;
    bool reaped = false;
    int exitCode = 0;
};

struct ProcessState {
    std::mutex mutex;
    std::map<ChildProcess, std::shared_ptr<Child>> children;
    ChildProcess nextHandle = 1;
    // Variables the program put into its own environment for its own libraries, where
    // the environment it was started with had none; no child gets them. Written once
    // before any thread runs.
    std::vector<std::string> ownVariables;
};

// http.cpp
// Filled once by StartNetwork on the GUI thread before any transfer runs.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

struct NetworkState {
    std::atomic<bool> started{false};
    CurlFunctions curl;
};

// session_end.cpp
struct SessionEndState {
    int window = -1;
    guint termSource = 0;
    guint hangUpSource = 0;
    DisplayLostHandler displayLost = nullptr;
    int (*previousIoHandler)(_XDisplay*) = nullptr;  // Xlib's XIOErrorHandler
    bool ioHandlerSet = false;
    // Set from Xlib's error handler once the display connection is gone.
    std::atomic<bool> displayGone{false};
};

// webview.cpp
// What loading the module found: its table, or why there is none.
struct LoadedModule {
    const webview_module::Functions* functions = nullptr;
    std::string error;
};

// The engine's module, loaded once (at the first view, or ahead of it on a worker
// thread); a failure is kept, not retried.
struct ModuleState {
    bool tried = false;
    const webview_module::Functions* functions = nullptr;
    std::string error;
    std::string file;  // "" for the one beside the program
    // A load ahead of the first view: the worker fills `loaded` and then sets `done`;
    // only the GUI thread joins it and takes the result.
    std::thread loader;
    std::atomic<bool> done{false};
    LoadedModule loaded;
    bool engineStarted = false;
};

struct WebViewState {
    ModuleState module;
    std::map<int, NavigationCallback> callbacks;
    std::map<int, std::string> loadedUrls;
};

// file_io_seams.cpp: the file size limit a test set, and the one it replaced.
struct WriteLimitSeam {
    bool limited = false;
    rlimit saved{};
};

struct ToolkitSubsystemState {
    ToolkitState toolkit;
    WindowRecords windows;
    WidgetState widgets;
    ExtrasState extras;
    std::map<int, ChoiceRows> choiceRows;
    std::map<int, BeforePaintHook> beforePaintHooks;
    bool preparingFrame = false;
    EventState events;
    FontState fonts;
    ImageState images;
    MenuState menus;
    std::map<int, CaptureRecord> keyCaptures;
    DialogScript dialogScript;
    NoticeState notices;
    ClipboardWatchState clipboardWatch;
    SystemValueState systemValues;
    EditorState editors;
    // Off only to compare with wx's own drawing.
    bool ownTextLayer = true;
    bool compactStyleInstalled = false;
    std::map<int, long> windowPaintPasses;
    OpenFailedHandler openFailedHandler = nullptr;
    ProcessState processes;
    NetworkState network;
    SessionEndState sessionEnd;
    WebViewState webView;
    WriteLimitSeam writeLimit;
};

ToolkitSubsystemState& ToolkitSubsystem();

}  // namespace tk

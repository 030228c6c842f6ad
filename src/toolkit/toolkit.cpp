#include "toolkit/toolkit.h"

#include <gtk/gtk.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "toolkit/handed_files.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

class ToolkitApp : public wxApp {
  public:
    bool OnInit() override {
        SetExitOnFrameDelete(false);
        SetAppName("vostrel");
        SetAppDisplayName("Vostrel");
        return true;
    }
    // Our own loop reads events; wx's main loop never runs.
    int OnRun() override { return 0; }
    // wx adds an idle source of its own after every timer tick and queued event, for its
    // idle handling and pending events. Our loop runs both itself and looks at them
    // before every sleep (events.cpp), so while it is the active loop only a wake-up
    // from another thread is needed. wx's own loops (a modal dialog's) keep wx's way.
    void WakeUpIdle() override {
        if (wxEventLoopBase::GetActive() != internal::ToolkitLoop()) {
            wxApp::WakeUpIdle();
            return;
        }
        if (!wxThread::IsMain()) g_main_context_wakeup(nullptr);
    }
#if defined(__WXOSX__)
    // The system's request to open files (a double click in the Finder, a drop on the
    // Dock icon), also before the program's windows exist.
    void MacOpenFiles(const wxArrayString& names) override {
        std::vector<std::string> paths;
        for (const wxString& name : names) paths.push_back(internal::FromWx(name));
        internal::HandOverFiles(paths);
    }
#endif
};

struct ToolkitState {
    bool started = false;
    OpenFilesHandler openFiles = nullptr;
    std::vector<std::string> args;
    std::function<std::int64_t()> clock;
    wxGUIEventLoop* loop = nullptr;
};

ToolkitState& State() {
    // Never destroyed (internal.h).
    static auto* state = new ToolkitState;
    return *state;
}

// Tabbed panels in the sidebar and the log panel hold four and two tabs in a few hundred
// pixels; GTK's default tab padding would push them behind scroll arrows. Image combo
// boxes sit in a toolbar row lower than GTK's own combo box: with its padding the text
// is cut at the bottom, which hides underscores ("transcc_linux" read "transcc linux").
// No widget fades between its states: the box has its compact size from the start, and a
// window disabled under a requester and enabled again does not take every widget in it
// through the theme's fade, repainting the whole window frame after frame for a quarter
// of a second after each requester.
void ApplyCompactWidgets() {
    const std::string css =
        "* { transition: none; } "
        "notebook tab { padding: 2px 4px; min-height: 0; min-width: 0; } notebook header tabs { margin: 0; } "
        "combobox." +
        std::string(internal::kCompactBoxClass) +
        " button { padding-top: 0; padding-bottom: 0; min-height: 0; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    if (gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr))
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

std::int64_t RealClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace internal {
wxGUIEventLoop* ToolkitLoop() {
    return State().loop;
}
wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}
std::string FromWx(const wxString& text) {
    auto utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}
void HandOverFiles(const std::vector<std::string>& paths) {
    const OpenFilesHandler handler = State().openFiles;
    if (!handler || paths.empty()) return;
    std::string joined = paths.front();
    for (std::size_t i = 1; i < paths.size(); ++i) joined += '\t' + paths[i];
    handler(joined);
}
}  // namespace internal

void SetOpenFilesHandler(OpenFilesHandler handler) {
    State().openFiles = handler;
}

namespace {
#if defined(__GLIBC__)
// The allocator's own default: blocks from this size up get a mapping of their own.
constexpr int kOwnMappingBytes = 128 * 1024;
#endif

// Keeps large blocks in mappings of their own, so that they go back to the system as
// soon as they are freed. Left to itself, glibc raises that limit to the size of each
// such block freed, and the medium blocks a large document's load frees then stay
// resident as holes in the heap until the trim after start-up, raising the peak.
void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

// The help's browser engine probes the graphics driver for buffers it can share with the
// display the first time it starts, in one call on the GUI thread that held the window for
// half a second and more; help pages are plain documents that draw as fast without them.
// Set before any thread runs (the environment is not safe to change later), and only when
// the user has not chosen otherwise; the programs the user runs from here never see it.
constexpr const char* kNoGraphicsBuffersVariable = "WEBKIT_DISABLE_DMABUF_RENDERER";

void DrawHelpPagesWithoutGraphicsBuffers() {
    internal::SetOwnEnvironmentVariable(kNoGraphicsBuffersVariable, "1");
}
}  // namespace

bool StartToolkit(int argc, char** argv) {
    auto& s = State();
    if (s.started) return true;
    KeepLargeBlocksMapped();
    DrawHelpPagesWithoutGraphicsBuffers();
    s.args.clear();
    for (int i = 1; i < argc; ++i) s.args.emplace_back(argv[i]);
    wxApp::SetInstance(new ToolkitApp);
    int wxArgc = argc > 0 ? 1 : 0;  // our parameters are ours, not GTK's
    if (!wxEntryStart(wxArgc, argv)) return false;
    if (!wxTheApp || !wxTheApp->CallOnInit()) {
        wxEntryCleanup();
        return false;
    }
    wxInitAllImageHandlers();
    internal::UseEditorPaintContexts();
    ApplyCompactWidgets();
    // After every wake of the loop wx walks all windows of every top-level window with
    // an idle event and an update-UI event. Only the editing widget handles idle events
    // (idle styling and its other idle work): it asks for them itself. The program sets
    // its menus and buttons itself and handles no update-UI events.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    s.loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(s.loop);
    s.started = true;
    return true;
}

void StopToolkit() {
    auto& s = State();
    if (!s.started) return;
    internal::StopEndingWatches();
    SetOpenFilesHandler(nullptr);
    internal::FinishWebViewModuleLoad();
    internal::CloseAllWindows();
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    wxEventLoopBase::SetActive(nullptr);
    delete s.loop;
    s.loop = nullptr;
    wxEntryCleanup();
    s.started = false;
}

bool IsToolkitStarted() {
    return State().started;
}

int ProgramArgCount() {
    return static_cast<int>(State().args.size());
}

std::string ProgramArg(int index) {
    const auto& args = State().args;
    return index >= 0 && index < static_cast<int>(args.size()) ? args[static_cast<std::size_t>(index)]
                                                               : std::string();
}

void SetProgramArgs(const std::vector<std::string>& args) {
    State().args = args;
}

std::string ProgramPath() {
    std::string path(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    path.resize(static_cast<std::size_t>(n));
    return path;
}

std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::int64_t ElapsedMs() {
    auto& clock = State().clock;
    return clock ? clock() : RealClockMs();
}

void SetClockForTests(std::function<std::int64_t()> clock) {
    State().clock = std::move(clock);
}

void SleepMs(int milliseconds) {
    if (milliseconds <= 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int TodayAsNumber() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string UserName() {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    if (const char* user = std::getenv("USER")) return user;
    return {};
}

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tk

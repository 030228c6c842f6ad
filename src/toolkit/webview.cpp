#include "toolkit/webview.h"

#include <gmodule.h>

#include <atomic>
#include <map>
#include <string_view>
#include <thread>

#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/toolkit.h"
#include "toolkit/webview_module.h"

namespace tk {
namespace {

namespace module = webview_module;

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

ModuleState& Module() {
    // Never destroyed (internal.h).
    static auto* state = new ModuleState;
    return *state;
}

std::string ModuleFile() {
    if (!Module().file.empty()) return Module().file;
    const std::string program = ProgramPath();
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash + 1) + module::kFileName;
}

// Touches no shared state: it runs on the loading thread too.
LoadedModule LoadModuleFile(const std::string& file) {
    LoadedModule result;
    if (file.empty()) {
        result.error =
            std::string("the program's own folder is unknown, so ") + module::kFileName + " was not found";
        return result;
    }
    // By absolute path only: the module is never looked up on the library search path.
    // Through GLib's module loader rather than dlopen itself: a library the engine pulls
    // in opens modules from its constructor through that loader, whose lock GTK holds on
    // the GUI thread while it looks symbols up (making a tooltip, say). Taking that lock
    // before the system loader's, as GTK does, keeps a load on the worker thread from
    // deadlocking with the GUI thread.
    GModule* handle = g_module_open(file.c_str(), G_MODULE_BIND_LOCAL);
    if (!handle) {
        const char* why = g_module_error();
        result.error = why ? why : file + ": cannot be loaded";
        return result;
    }
    gpointer entry = nullptr;
    const module::Functions* functions = g_module_symbol(handle, module::kEntryName, &entry)
                                             ? reinterpret_cast<module::EntryPoint>(entry)()
                                             : nullptr;
    if (!functions || functions->version != module::kInterfaceVersion) {
        result.error = file + ": not a web view module of this version of the program";
        g_module_close(handle);
        return result;
    }
    g_module_make_resident(handle);
    // Kept loaded to the end: the engine's threads and handlers outlive any one view.
    result.functions = functions;
    return result;
}

// Takes what the loading thread found, waiting for it when it is still at work.
void TakeLoaderResult() {
    ModuleState& state = Module();
    if (!state.loader.joinable()) return;
    state.loader.join();
    state.functions = state.loaded.functions;
    state.error = std::move(state.loaded.error);
}

const module::Functions* LoadModule() {
    ModuleState& state = Module();
    TakeLoaderResult();
    if (state.tried) return state.functions;
    state.tried = true;
    LoadedModule loaded = LoadModuleFile(ModuleFile());
    state.functions = loaded.functions;
    state.error = std::move(loaded.error);
    return state.functions;
}

void StartLoadingModule() {
    ModuleState& state = Module();
    state.tried = true;
    state.done = false;
    state.loader = std::thread([&state, file = ModuleFile()] {
        state.loaded = LoadModuleFile(file);
        if (state.loaded.functions) state.loaded.functions->prepareOffThread();
        state.done.store(true, std::memory_order_release);
        // The idle task takes the next step: the loop, asleep at rest, must look.
        WakeEventWait();
    });
}

std::map<int, NavigationCallback>& Callbacks() {
    // Never destroyed (internal.h).
    static auto* state = new std::map<int, NavigationCallback>;
    return *state;
}

std::map<int, std::string>& LoadedUrls() {
    // Never destroyed (internal.h).
    static auto* state = new std::map<int, std::string>;
    return *state;
}

// A text as a script's string literal: quotes, backslashes, control characters and the
// two line separators that end a script line are escaped.
std::string QuoteScriptText(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    static constexpr std::string_view kLineSeparator = "\xE2\x80\xA8", kParagraphSeparator = "\xE2\x80\xA9";
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::string_view rest = std::string_view(text).substr(i);
        if (rest.starts_with(kLineSeparator) || rest.starts_with(kParagraphSeparator)) {
            quoted += rest.starts_with(kLineSeparator) ? "\\u2028" : "\\u2029";
            i += kLineSeparator.size() - 1;
        } else if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            quoted += "\\u00";
            quoted += kHex[c >> 4];
            quoted += kHex[c & 0xF];
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

wxWindow* ViewOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w && w->kind == WebViewWidget && Module().functions ? w->control : nullptr;
}

const module::Functions& Call() {
    return *Module().functions;
}

bool AskNavigation(int widget, const std::string& url) {
    auto it = Callbacks().find(widget);
    return it == Callbacks().end() || !it->second || it->second(widget, url);
}

void NoteLoaded(int widget, const std::string& url) {
    LoadedUrls()[widget] = url;
    internal::DeliverWidgetEvent(widget, WidgetChanged);
}

}  // namespace

void SetWebViewModuleFile(const std::string& file) {
    ModuleState& state = Module();
    if (state.loader.joinable()) state.loader.join();
    state.tried = false;
    state.functions = nullptr;
    state.error.clear();
    state.loaded = LoadedModule{};
    state.done = false;
    state.engineStarted = false;
    state.file = file;
}

std::string WebViewModuleError() {
    ModuleState& state = Module();
    if (state.done.load(std::memory_order_acquire)) TakeLoaderResult();
    return state.error;
}

WebViewEngineStep PrepareWebViewEngine() {
    ModuleState& state = Module();
    if (!state.tried) {
        StartLoadingModule();
        return WebViewEngineStep::Waiting;
    }
    if (state.loader.joinable()) {
        if (!state.done.load(std::memory_order_acquire)) return WebViewEngineStep::Waiting;
        TakeLoaderResult();
        // The engine starts at the next pass, so input that came meanwhile goes first.
        if (state.functions) return WebViewEngineStep::MoreToDo;
    }
    if (state.functions && !state.engineStarted) {
        state.engineStarted = true;
        state.functions->startEngine();
        // And the view at the next pass: each is a long step of its own.
        return WebViewEngineStep::MoreToDo;
    }
    return WebViewEngineStep::Ready;
}

namespace internal {
void FinishWebViewModuleLoad() {
    TakeLoaderResult();
}
}  // namespace internal

int CreateWebView(int number, const WidgetParent& parent, const Rect& rect) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    const module::Functions* functions = LoadModule();
    if (!functions) return -1;
    wxWindow* view = functions->create(host, rect.x, rect.y, rect.width, rect.height);
    if (!view) return -1;
    Module().engineStarted = true;
    int n = internal::RegisterWidget(number, view, WebViewWidget, window);
    if (n < 0) return -1;
    functions->watch(view, n, AskNavigation, NoteLoaded);
    view->Bind(wxEVT_DESTROY, [n, view](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == view) {
            Callbacks().erase(n);
            LoadedUrls().erase(n);
        }
        e.Skip();
    });
    return n;
}

bool IsWebView(int widget) {
    return ViewOf(widget) != nullptr;
}

void WebViewLoadUrl(int widget, const std::string& url) {
    if (auto* v = ViewOf(widget)) Call().loadUrl(v, url);
}

void WebViewSetHtml(int widget, const std::string& html, const std::string& baseUrl) {
    if (auto* v = ViewOf(widget)) Call().setHtml(v, html, baseUrl);
}

std::string WebViewCurrentUrl(int widget) {
    auto* v = ViewOf(widget);
    return v ? Call().currentUrl(v) : std::string();
}

bool WebViewIsLoading(int widget) {
    auto* v = ViewOf(widget);
    return v && Call().isBusy(v);
}

std::string WebViewLoadedUrl(int widget) {
    const auto found = LoadedUrls().find(widget);
    return ViewOf(widget) && found != LoadedUrls().end() ? found->second : std::string();
}

bool WebViewCanGoBack(int widget) {
    auto* v = ViewOf(widget);
    return v && Call().canGoBack(v);
}

bool WebViewCanGoForward(int widget) {
    auto* v = ViewOf(widget);
    return v && Call().canGoForward(v);
}

void WebViewGoBack(int widget) {
    if (auto* v = ViewOf(widget); v && Call().canGoBack(v)) Call().goBack(v);
}

void WebViewGoForward(int widget) {
    if (auto* v = ViewOf(widget); v && Call().canGoForward(v)) Call().goForward(v);
}

void WebViewRunScript(int widget, const std::string& script) {
    if (auto* v = ViewOf(widget)) Call().runScript(v, script);
}

bool WebViewFind(int widget, const std::string& text, bool forward, bool matchCase, bool wrap) {
    auto* v = ViewOf(widget);
    if (!v || text.empty()) return false;
    // The page's own find selects the match (and scrolls to it) and answers at once.
    const std::string script = "window.find(" + QuoteScriptText(text) + "," + (matchCase ? "true" : "false") +
                               "," + (forward ? "false" : "true") + "," + (wrap ? "true" : "false") +
                               ",false,true,false)";
    std::string result;
    return Call().runScriptForResult(v, script, &result) && result == "true";
}

std::string WebViewSelectedText(int widget) {
    auto* v = ViewOf(widget);
    std::string result;
    if (!v || !Call().runScriptForResult(v, "window.getSelection().toString()", &result)) return {};
    return result;
}

void SetWebViewNavigationCallback(int widget, NavigationCallback callback) {
    if (!ViewOf(widget)) return;
    if (callback)
        Callbacks()[widget] = std::move(callback);
    else
        Callbacks().erase(widget);
}

}  // namespace tk

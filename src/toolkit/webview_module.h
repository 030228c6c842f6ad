// The half of the web view that links the browser engine. It is built as a shared
// module of its own (vostrel-webview.so, beside the program) and loaded by webview.cpp
// when the first view is made, so a session that never shows a page never maps the
// engine's libraries nor pays for loading them at start-up. The program reaches it only
// through this table; the module knows nothing of widget numbers beyond what it is
// handed.
#pragma once

#include <string>

class wxWindow;

namespace tk::webview_module {

// Raised whenever the table changes, so a stale module is refused instead of called.
inline constexpr int kInterfaceVersion = 2;
inline constexpr const char* kFileName = "vostrel-webview.so";
inline constexpr const char* kEntryName = "vostrel_webview_functions";

// Called before each navigation of the view watched as `widget`; false refuses it.
using NavigatingHandler = bool (*)(int widget, const std::string& url);
// Called when the view watched as `widget` finished loading `url`.
using LoadedHandler = void (*)(int widget, const std::string& url);

struct Functions {
    int version = kInterfaceVersion;
    // The engine's first-use work that may run on any thread, done before the first view
    // so that the GUI thread does not wait for it there.
    void (*prepareOffThread)();
    // The engine's shared state, made on the GUI thread before the first view: that view
    // then costs only itself.
    void (*startEngine)();
    // A view inside `host`, or nullptr when the engine cannot make one.
    wxWindow* (*create)(wxWindow* host, int x, int y, int width, int height);
    void (*watch)(wxWindow* view, int widget, NavigatingHandler navigating, LoadedHandler loaded);
    void (*loadUrl)(wxWindow* view, const std::string& url);
    void (*setHtml)(wxWindow* view, const std::string& html, const std::string& baseUrl);
    std::string (*currentUrl)(wxWindow* view);
    bool (*isBusy)(wxWindow* view);
    bool (*canGoBack)(wxWindow* view);
    bool (*canGoForward)(wxWindow* view);
    void (*goBack)(wxWindow* view);
    void (*goForward)(wxWindow* view);
    // Runs the script without waiting for it.
    void (*runScript)(wxWindow* view, const std::string& script);
    // Runs the script and waits for its result; false when it failed.
    bool (*runScriptForResult)(wxWindow* view, const std::string& script, std::string* result);
};

using EntryPoint = const Functions* (*)();

}  // namespace tk::webview_module

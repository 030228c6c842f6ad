// The embedded browser that shows the language's HTML documentation.
#pragma once

#include <functional>
#include <string>

#include "toolkit/widgets.h"

namespace tk {

// The browser engine lives in a module of its own, loaded when the first view is made
// (a failed load is not retried). By default it is the one beside the program; a test
// build names its own file. Resets what an earlier load found.
void SetWebViewModuleFile(const std::string& file);
// Why the module could not be loaded ("" when it was, or was not tried yet).
std::string WebViewModuleError();

// Making the first view loads the engine, which holds the loop up for long. Prepared
// ahead instead, the loop keeps answering: the module's libraries (and what of the
// engine's first use may run on any thread) load on a worker thread, which wakes the
// loop when done; then one step on the GUI thread starts the engine, and a view costs
// only itself.
enum class WebViewEngineStep {
    Waiting,   // the worker is at work; the loop is woken when it ends
    MoreToDo,  // call again at the next pass
    Ready,     // a view is made at once, or refused at once when the engine is missing
};
// Called from the idle task until Ready: starts the preparation, then takes its next step.
WebViewEngineStep PrepareWebViewEngine();

// -1 when no view can be made: no such parent, the module missing, no engine.
int CreateWebView(int number, const WidgetParent& parent, const Rect& rect);
bool IsWebView(int widget);
void WebViewLoadUrl(int widget, const std::string& url);
void WebViewSetHtml(int widget, const std::string& html, const std::string& baseUrl = "");
std::string WebViewCurrentUrl(int widget);
// Whether the view is still loading its page.
bool WebViewIsLoading(int widget);
// The address of the page the view finished loading last ("" before the first).
std::string WebViewLoadedUrl(int widget);
bool WebViewCanGoBack(int widget);
bool WebViewCanGoForward(int widget);
void WebViewGoBack(int widget);
void WebViewGoForward(int widget);
// Runs a script in the page.
void WebViewRunScript(int widget, const std::string& script);
// Finds the text in the shown page and selects the match (the page scrolls to it),
// searching forward or backward from the current selection, wrapping round when asked.
// False when there is no further match (then the selection stays).
bool WebViewFind(int widget, const std::string& text, bool forward, bool matchCase, bool wrap);
// The text selected in the page ("" when none).
std::string WebViewSelectedText(int widget);
// Asked before every navigation (links, scripts and the loads above); returning false refuses it. Runs
// synchronously.
using NavigationCallback = std::function<bool(int widget, const std::string& url)>;
void SetWebViewNavigationCallback(int widget, NavigationCallback callback);

}  // namespace tk

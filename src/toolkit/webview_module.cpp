// The browser engine's side of the web view, built into vostrel-webview.so (see
// webview_module.h). It links wx's web view library and through it the engine; it must
// not link the rest of the toolkit, whose state lives in the program.
#include "toolkit/webview_module.h"

#include <dlfcn.h>
#include <gio/gio.h>
#include <wx/webview.h>

namespace {

using tk::webview_module::Functions;

constexpr int kAccessibilityBusWaitMs = 5000;
constexpr const char* kDefaultContextFunction = "webkit_web_context_get_default";

// The engine asks the session bus for the accessibility bus's address when it makes its
// first view, and waits for the answer on the GUI thread; where that bus is started on
// demand, the answer takes long. Asked here first (on the loading thread), the bus is
// up by then. Without a session bus there is nothing to start.
void PrepareOffThread() {
    if (!g_getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr, G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NONE, kAccessibilityBusWaitMs, nullptr, &error);
    if (reply) g_variant_unref(reply);
    g_clear_error(&error);
    g_object_unref(bus);
}

// The engine's default context, which every view shares: its first use starts the
// engine's own threads and probes the display's graphics, the larger part of what the
// first view would otherwise cost. Looked up by name, as wx does not offer it.
void StartEngine() {
    using DefaultContext = void* (*)();
    if (auto context = reinterpret_cast<DefaultContext>(dlsym(RTLD_DEFAULT, kDefaultContextFunction)))
        context();
}

wxString ToWx(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

std::string FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

wxWebView* ViewOf(wxWindow* view) {
    return static_cast<wxWebView*>(view);
}

wxWindow* Create(wxWindow* host, int x, int y, int width, int height) {
    if (!host || !wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return nullptr;
    wxWebView* view =
        wxWebView::New(host, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(x, y), wxSize(width, height));
    if (view) view->EnableContextMenu(false);
    return view;
}

void Watch(wxWindow* window, int widget, tk::webview_module::NavigatingHandler navigating,
           tk::webview_module::LoadedHandler loaded) {
    wxWebView* view = ViewOf(window);
    view->Bind(wxEVT_WEBVIEW_NAVIGATING, [widget, navigating](wxWebViewEvent& e) {
        if (!navigating(widget, FromWx(e.GetURL()))) e.Veto();
    });
    view->Bind(wxEVT_WEBVIEW_LOADED,
               [widget, loaded](wxWebViewEvent& e) { loaded(widget, FromWx(e.GetURL())); });
}

bool RunScriptForResult(wxWindow* view, const std::string& script, std::string* result) {
    wxString answer;
    const bool ran = ViewOf(view)->RunScript(ToWx(script), &answer);
    if (result) *result = FromWx(answer);
    return ran;
}

const Functions kFunctions{
    tk::webview_module::kInterfaceVersion,
    PrepareOffThread,
    StartEngine,
    Create,
    Watch,
    [](wxWindow* view, const std::string& url) { ViewOf(view)->LoadURL(ToWx(url)); },
    [](wxWindow* view, const std::string& html, const std::string& baseUrl) {
        ViewOf(view)->SetPage(ToWx(html), ToWx(baseUrl));
    },
    [](wxWindow* view) { return FromWx(ViewOf(view)->GetCurrentURL()); },
    [](wxWindow* view) { return ViewOf(view)->IsBusy(); },
    [](wxWindow* view) { return ViewOf(view)->CanGoBack(); },
    [](wxWindow* view) { return ViewOf(view)->CanGoForward(); },
    [](wxWindow* view) { ViewOf(view)->GoBack(); },
    [](wxWindow* view) { ViewOf(view)->GoForward(); },
    [](wxWindow* view, const std::string& script) { ViewOf(view)->RunScriptAsync(ToWx(script)); },
    RunScriptForResult,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const Functions* vostrel_webview_functions() {
    return &kFunctions;
}

// The browser engine's side of the web view, built into vostrel-webview.so (see
// webview_module.h). It links wx's web view library and through it the engine; it must
// not link the rest of the toolkit, whose state lives in the program.
#include "toolkit/webview_module.h"

#include <wx/webview.h>

namespace {

using tk::webview_module::Functions;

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

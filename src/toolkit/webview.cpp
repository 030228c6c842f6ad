#include "toolkit/webview.h"

#include <wx/webview.h>

#include <map>

#include "toolkit/internal.h"

namespace tk {
namespace {

std::map<int, NavigationCallback>& Callbacks() {
    static std::map<int, NavigationCallback> callbacks;
    return callbacks;
}

wxWebView* ViewOf(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    return w && w->kind == WebViewWidget ? static_cast<wxWebView*>(w->control) : nullptr;
}

}  // namespace

int CreateWebView(int number, const WidgetParent& parent, const Rect& rect) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host || !wxWebView::IsBackendAvailable(wxWebViewBackendDefault)) return -1;
    wxWebView* view = wxWebView::New(host, wxID_ANY, wxWebViewDefaultURLStr, wxPoint(rect.x, rect.y),
                                     wxSize(rect.width, rect.height));
    if (!view) return -1;
    int n = internal::RegisterWidget(number, view, WebViewWidget, window);
    if (n < 0) return -1;
    view->EnableContextMenu(false);
    view->Bind(wxEVT_WEBVIEW_NAVIGATING, [n](wxWebViewEvent& e) {
        auto it = Callbacks().find(n);
        if (it != Callbacks().end() && it->second && !it->second(n, internal::FromWx(e.GetURL()))) e.Veto();
    });
    view->Bind(wxEVT_WEBVIEW_LOADED, [n](wxWebViewEvent&) { internal::DeliverWidgetEvent(n, WidgetChanged); });
    view->Bind(wxEVT_DESTROY, [n, view](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == view) Callbacks().erase(n);
        e.Skip();
    });
    return n;
}

bool IsWebView(int widget) { return ViewOf(widget) != nullptr; }

void WebViewLoadUrl(int widget, const std::string& url) {
    if (auto* v = ViewOf(widget)) v->LoadURL(internal::ToWx(url));
}

void WebViewSetHtml(int widget, const std::string& html, const std::string& baseUrl) {
    if (auto* v = ViewOf(widget)) v->SetPage(internal::ToWx(html), internal::ToWx(baseUrl));
}

std::string WebViewCurrentUrl(int widget) {
    auto* v = ViewOf(widget);
    return v ? internal::FromWx(v->GetCurrentURL()) : std::string();
}

bool WebViewCanGoBack(int widget) {
    auto* v = ViewOf(widget);
    return v && v->CanGoBack();
}

bool WebViewCanGoForward(int widget) {
    auto* v = ViewOf(widget);
    return v && v->CanGoForward();
}

void WebViewGoBack(int widget) {
    if (auto* v = ViewOf(widget); v && v->CanGoBack()) v->GoBack();
}

void WebViewGoForward(int widget) {
    if (auto* v = ViewOf(widget); v && v->CanGoForward()) v->GoForward();
}

void WebViewRunScript(int widget, const std::string& script) {
    if (auto* v = ViewOf(widget)) v->RunScriptAsync(internal::ToWx(script));
}

void SetWebViewNavigationCallback(int widget, NavigationCallback callback) {
    if (!ViewOf(widget)) return;
    if (callback) Callbacks()[widget] = std::move(callback);
    else Callbacks().erase(widget);
}

}  // namespace tk

#include "toolkit/webview.h"

#include <wx/webview.h>

#include <map>
#include <string_view>

#include "toolkit/internal.h"

namespace tk {
namespace {

std::map<int, NavigationCallback>& Callbacks() {
    static std::map<int, NavigationCallback> callbacks;
    return callbacks;
}

std::map<int, std::string>& LoadedUrls() {
    static std::map<int, std::string> urls;
    return urls;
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
    view->Bind(wxEVT_WEBVIEW_LOADED, [n](wxWebViewEvent& e) {
        LoadedUrls()[n] = internal::FromWx(e.GetURL());
        internal::DeliverWidgetEvent(n, WidgetChanged);
    });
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
    if (auto* v = ViewOf(widget)) v->LoadURL(internal::ToWx(url));
}

void WebViewSetHtml(int widget, const std::string& html, const std::string& baseUrl) {
    if (auto* v = ViewOf(widget)) v->SetPage(internal::ToWx(html), internal::ToWx(baseUrl));
}

std::string WebViewCurrentUrl(int widget) {
    auto* v = ViewOf(widget);
    return v ? internal::FromWx(v->GetCurrentURL()) : std::string();
}

bool WebViewIsLoading(int widget) {
    auto* v = ViewOf(widget);
    return v && v->IsBusy();
}

std::string WebViewLoadedUrl(int widget) {
    const auto found = LoadedUrls().find(widget);
    return ViewOf(widget) && found != LoadedUrls().end() ? found->second : std::string();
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

bool WebViewFind(int widget, const std::string& text, bool forward, bool matchCase, bool wrap) {
    auto* v = ViewOf(widget);
    if (!v || text.empty()) return false;
    // The page's own find selects the match (and scrolls to it) and answers at once.
    const std::string script = "window.find(" + QuoteScriptText(text) + "," + (matchCase ? "true" : "false") +
                               "," + (forward ? "false" : "true") + "," + (wrap ? "true" : "false") +
                               ",false,true,false)";
    wxString result;
    return v->RunScript(internal::ToWx(script), &result) && result == "true";
}

std::string WebViewSelectedText(int widget) {
    auto* v = ViewOf(widget);
    wxString result;
    if (!v || !v->RunScript("window.getSelection().toString()", &result)) return {};
    return internal::FromWx(result);
}

void SetWebViewNavigationCallback(int widget, NavigationCallback callback) {
    if (!ViewOf(widget)) return;
    if (callback)
        Callbacks()[widget] = std::move(callback);
    else
        Callbacks().erase(widget);
}

}  // namespace tk

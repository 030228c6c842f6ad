/*
 * Connects the help web views to the program. FindInHelpPage forwards a text search to the view.
 * InstallHelpNavigationPolicy adds DecideNavigationPolicy to the application delegate's class, and
 * WatchHelpNavigation makes that delegate each help view's policy delegate. Every link followed in
 * a help view then goes through the followHelpNavigation hook.
 */
#include "platform/macos/help_view.h"

#include "platform/platform_roles.h"

namespace macplat {

namespace {

constexpr const char* kPolicySelector =
    "webView:decidePolicyForNavigationAction:request:frame:decisionListener:";
// Encodes a void result, then self, the selector, and five object arguments, matching
// DecideNavigationPolicy.
constexpr const char* kPolicyTypes = "v@:@@@@@";

// The unnamed parameters are self, the selector, the web view, the action information and the
// frame; only the request and the listener are used.
void DecideNavigationPolicy(macrt::Object, macrt::Selector, macrt::Object, macrt::Object,
                            macrt::Object request, macrt::Object, macrt::Object listener) {
    macrt::Object url = macrt::Send<macrt::Object>(request, "URL");
    const std::string address = macrt::ReadString(macrt::Send<macrt::Object>(url, "absoluteString"));
    const auto& follows = platform::Hooks().followHelpNavigation;
    const bool follow = !follows || follows(address);
    // Without "use" the view stays where it is.
    if (follow) macrt::Send<void>(listener, "use");
}

macrt::Object ApplicationDelegate() {
    macrt::Object application = macrt::SendToClass<macrt::Object>("NSApplication", "sharedApplication");
    return macrt::Send<macrt::Object>(application, "delegate");
}

}  // namespace

bool FindInHelpPage(macrt::Object webView, const std::string& text, bool forward, bool matchCase, bool wrap) {
    // Converts each C++ bool to the YES or NO the message expects.
    auto flag = [](bool on) { return on ? macrt::kYes : macrt::kNo; };
    return macrt::Send<macrt::ObjcBool>(webView,
                                        "searchFor:direction:caseSensitive:wrap:", macrt::MakeString(text),
                                        flag(forward), flag(matchCase), flag(wrap)) != macrt::kNo;
}

bool InstallHelpNavigationPolicy() {
    macrt::Object delegateClass = macrt::ClassOf(ApplicationDelegate());
    if (!delegateClass) return false;
    const macrt::Selector selector = macrt::SelectorNamed(kPolicySelector);
    const auto policy = macrt::AsImplementation(&DecideNavigationPolicy);
    // Compares against the implementation including inherited ones, so a second call returns true.
    // AddMethod fails when the class already has its own, different method.
    if (macrt::ClassMethodImplementation(delegateClass, selector) == policy) return true;
    return macrt::AddMethod(delegateClass, selector, policy, kPolicyTypes);
}

void WatchHelpNavigation(macrt::Object webView) {
    macrt::Send<void>(webView, "setPolicyDelegate:", ApplicationDelegate());
}

}  // namespace macplat

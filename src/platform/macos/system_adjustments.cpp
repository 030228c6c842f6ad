#include "platform/macos/system_adjustments.h"

#include <map>
#include <utility>
#include <vector>

namespace macplat {

namespace {

constexpr const char* kTileSelector = "tile";
constexpr const char* kTileTypes = "v@:";
constexpr const char* kStringFromUtf8Selector = "stringWithUTF8String:";
constexpr const char* kStringFromUtf8Types = "@@:r*";
constexpr const char* kFunctionBarKey = "NSFunctionBarAPIEnabled";
constexpr long kRegularActivationPolicy = 0;

struct AdjustmentState {
    // Each handled scroll view class and the tile implementation it ran before (its own
    // or the one it inherited).
    std::map<macrt::Object, macrt::Implementation> originalTiles;
    macrt::Implementation previousStringFromUtf8 = nullptr;
};

AdjustmentState& Adjustments() {
    static AdjustmentState state;
    return state;
}

using TileMethod = void (*)(macrt::Object self, macrt::Selector selector);
using StringFromUtf8Method = macrt::Object (*)(macrt::Object stringClass, macrt::Selector selector,
                                               const char* text);

// The tile calls running on this thread: which scroll view, and the handled class whose
// original runs for it. A handled subclass whose tile calls its superclass's handled
// tile reaches TileWithRuler twice for one view; each call must run its own class's
// original.
struct TileFrame {
    macrt::Object view;
    macrt::Object handledClass;
};
thread_local std::vector<TileFrame> tileFrames;

void MakeRoomForRuler(macrt::Object scrollView) {
    macrt::Object content = macrt::Send<macrt::Object>(scrollView, "contentView");
    if (!content) return;
    macrt::Rect frame = macrt::Send<macrt::Rect>(content, "frame");
    macrt::Object ruler = macrt::Send<macrt::Object>(scrollView, "verticalRulerView");
    const double thickness = macrt::Send<double>(ruler, "requiredThickness");
    frame.x = thickness;
    frame.width -= thickness;
    macrt::Send<void>(content, "setFrame:", frame);
}

void TileWithRuler(macrt::Object self, macrt::Selector selector) {
    macrt::Object from = macrt::ClassOf(self);
    bool outermost = true;
    for (auto frame = tileFrames.rbegin(); frame != tileFrames.rend(); ++frame) {
        if (frame->view != self) continue;
        from = macrt::SuperclassOf(frame->handledClass);
        outermost = false;
        break;
    }
    // The instance may be of a subclass of the handled class.
    for (macrt::Object someClass = from; someClass; someClass = macrt::SuperclassOf(someClass)) {
        auto found = Adjustments().originalTiles.find(someClass);
        if (found == Adjustments().originalTiles.end()) continue;
        tileFrames.push_back({self, someClass});
        reinterpret_cast<TileMethod>(found->second)(self, selector);
        tileFrames.pop_back();
        break;
    }
    if (outermost && IsSystemAtLeast(10, 14, 0)) MakeRoomForRuler(self);
}

void WrapTileMethod(macrt::Object scrollViewClass) {
    if (!scrollViewClass || Adjustments().originalTiles.contains(scrollViewClass)) return;
    const macrt::Selector tile = macrt::SelectorNamed(kTileSelector);
    const auto wrapper = macrt::AsImplementation(&TileWithRuler);
    // Looked up before replacing: an inherited tile is not the class's own method, and
    // replacing would hand back nothing to call.
    const macrt::Implementation original = macrt::ClassMethodImplementation(scrollViewClass, tile);
    // Nothing to wrap; or the class inherits a wrapped tile, which finds its original.
    if (!original || original == wrapper) return;
    macrt::ReplaceMethod(scrollViewClass, tile, wrapper, kTileTypes);
    Adjustments().originalTiles[scrollViewClass] = original;
}

macrt::Object SafeStringWithUTF8String(macrt::Object stringClass, macrt::Selector selector,
                                       const char* text) {
    if (!text || !Adjustments().previousStringFromUtf8) return nullptr;
    return reinterpret_cast<StringFromUtf8Method>(Adjustments().previousStringFromUtf8)(stringClass, selector,
                                                                                        text);
}

}  // namespace

bool LoadEditingComponent() {
    return true;
}

bool IsSystemAtLeast(long major, long minor, long patch) {
    macrt::Object info = macrt::SendToClass<macrt::Object>("NSProcessInfo", "new");
    if (!info) return false;
    const macrt::ObjcBool atLeast = macrt::Send<macrt::ObjcBool>(
        info, "isOperatingSystemAtLeastVersion:", macrt::OperatingSystemVersion{major, minor, patch});
    macrt::Send<void>(info, "release");
    return atLeast != macrt::kNo;
}

void FixEditorScrollView(macrt::Object editorView) {
    // The editing component's view keeps its scroll view in an instance variable of its
    // superclass.
    macrt::Object scrollView =
        macrt::ReadObjectIvar(editorView, macrt::SuperclassOf(macrt::ClassOf(editorView)), "scrollView");
    if (!scrollView || !macrt::Send<macrt::Object>(scrollView, "contentView")) return;
    if (!IsSystemAtLeast(10, 14, 0)) return;
    macrt::Send<void>(scrollView, "setAutomaticallyAdjustsContentInsets:", macrt::kNo);
    macrt::Send<void>(scrollView, "setContentInsets:", macrt::EdgeInsets{});
    WrapTileMethod(macrt::ClassOf(scrollView));
}

void ActivateRegularApp() {
    macrt::Object application = macrt::SendToClass<macrt::Object>("NSApplication", "sharedApplication");
    macrt::Send<macrt::ObjcBool>(application, "setActivationPolicy:", kRegularActivationPolicy);
}

void SetFunctionBarDefault(bool flag) {
    macrt::Object defaults = macrt::SendToClass<macrt::Object>("NSUserDefaults", "standardUserDefaults");
    macrt::Object key = macrt::MakeString(kFunctionBarKey);
    const long value = macrt::Send<long>(defaults, "integerForKey:", key);
    if (flag && value != 0) macrt::Send<void>(defaults, "setBool:forKey:", macrt::kNo, key);
    if (!flag && value == 0) macrt::Send<void>(defaults, "setBool:forKey:", macrt::kYes, key);
}

bool InstallSafeStringFromUtf8() {
    if (Adjustments().previousStringFromUtf8) return true;
    macrt::Object metaclass = macrt::ClassOf(macrt::LookUpClass("NSString"));
    const macrt::Selector selector = macrt::SelectorNamed(kStringFromUtf8Selector);
    const macrt::Implementation previous = macrt::ClassMethodImplementation(metaclass, selector);
    if (!previous) return false;
    macrt::ReplaceMethod(metaclass, selector, macrt::AsImplementation(&SafeStringWithUTF8String),
                         kStringFromUtf8Types);
    Adjustments().previousStringFromUtf8 = previous;
    return true;
}

}  // namespace macplat

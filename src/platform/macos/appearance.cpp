/*
 * Tracks the macOS appearance and reads system colours as packed integers with red in the low
 * byte. InstallAppearanceObserver registers an Objective-C class made at run time as a key-value
 * observer of the application's effectiveAppearance. Its callback makes the new appearance current
 * and sets a flag that TakeAppearanceChanged reads and clears, so recolouring happens later.
 * NamedSystemColor and WindowBackgroundColor choose the colour source by system version, and
 * SetScrollViewBackground turns a packed colour back into an NSColor.
 */
#include "platform/macos/appearance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/macos/system_adjustments.h"

namespace macplat {

namespace {

// Process-wide observation state: the flag the callback sets, whether the observer is registered,
// the change-dictionary key for the new value, and the observer object.
struct AppearanceState {
    bool changed = false;
    bool observing = false;
    macrt::Object changeNewKey = nullptr;
    macrt::Object observer = nullptr;
};

AppearanceState& Observation() {
    static AppearanceState state;
    return state;
}

constexpr const char* kObserverClassName = "VostrelAppearanceObserver";
constexpr const char* kObserveSelector = "observeValueForKeyPath:ofObject:change:context:";
constexpr const char* kObserveTypes = "v@:@@@^v";
constexpr const char* kAppearanceKeyPath = "effectiveAppearance";
constexpr unsigned long kObserveNewValue = 1;  // NSKeyValueObservingOptionNew
constexpr std::string_view kSystemPrefix = "system";
constexpr short kWindowBackgroundBrush = 3;
constexpr std::size_t kGreyComponents = 2;   // grey and alpha
constexpr std::size_t kColorComponents = 4;  // red, green, blue and alpha
constexpr double kChannelMax = 255.0;
constexpr int kChannelMask = 0xFF;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 16;

int Channel(double fraction) {
    // Rounds and clamps to 0..255: 0.5 gives lround(127.5) = 128, and values outside 0..1 stay at
    // the ends.
    return static_cast<int>(
        std::clamp(std::lround(fraction * kChannelMax), 0L, static_cast<long>(kChannelMask)));
}

int PackColor(double red, double green, double blue) {
    // Red is the low byte, so PackColor(1.0, 0.5, 0.0) gives 255 | 128 << 8 = 33023 (0x0080FF).
    return Channel(red) | Channel(green) << kGreenShift | Channel(blue) << kBlueShift;
}

void ObserveAppearance(macrt::Object, macrt::Selector, macrt::Object keyPath, macrt::Object,
                       macrt::Object change, void*) {
    // Notifications for other key paths are ignored.
    if (macrt::ReadString(keyPath) != kAppearanceKeyPath) return;
    macrt::Object appearance =
        macrt::Send<macrt::Object>(change, "objectForKey:", Observation().changeNewKey);
    macrt::SendToClass<void>("NSAppearance", "setCurrentAppearance:", appearance);
    // The idle task recolours; observers must stay quick.
    Observation().changed = true;
}

macrt::Object ObserverClass() {
    // An existing class of the same name is reused, since the runtime holds one class per name for
    // the whole process.
    if (macrt::Object existing = macrt::LookUpClass(kObserverClassName)) return existing;
    macrt::Object made = macrt::AllocateClass(macrt::LookUpClass("NSObject"), kObserverClassName);
    if (!made) return nullptr;
    macrt::AddMethod(made, macrt::SelectorNamed(kObserveSelector),
                     macrt::AsImplementation(&ObserveAppearance), kObserveTypes);
    macrt::RegisterClass(made);
    return made;
}

// The appearance names of systems older than 10.10: "systemGrayColor" was grayColor.
std::string ColorSelector(const std::string& name) {
    // Names that are only the prefix or lack it pass unchanged, as does every name on 10.10 or
    // later. Only older systems get the name with the prefix stripped and the first letter
    // lower-cased.
    if (name.size() <= kSystemPrefix.size() || !name.starts_with(kSystemPrefix) || IsSystemAtLeast(10, 10, 0))
        return name;
    std::string older = name.substr(kSystemPrefix.size());
    older[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(older[0])));
    return older;
}

// The window background of systems before 10.14, from the theme brush.
int ThemeBrushBackground() {
    using CreateBrushColor = int (*)(short brush, void** color);
    using CountComponents = std::size_t (*)(void* color);
    using ReadComponents = const double* (*)(void* color);
    using ReleaseColor = void (*)(void* color);
    auto create = reinterpret_cast<CreateBrushColor>(macrt::LookUpFunction("HIThemeBrushCreateCGColor"));
    auto count = reinterpret_cast<CountComponents>(macrt::LookUpFunction("CGColorGetNumberOfComponents"));
    auto read = reinterpret_cast<ReadComponents>(macrt::LookUpFunction("CGColorGetComponents"));
    auto release = reinterpret_cast<ReleaseColor>(macrt::LookUpFunction("CGColorRelease"));
    if (!create || !count || !read || !release) return 0;
    void* color = nullptr;
    // Zero is the success status, and it must come with a colour; otherwise 0 is returned.
    if (create(kWindowBackgroundBrush, &color) != 0 || !color) return 0;
    const std::size_t components = count(color);
    const double* values = read(color);
    int result = 0;
    // Two components are grey and alpha, so the grey is used for all three channels. Any other
    // count leaves the result at 0.
    if (values && components == kGreyComponents) result = PackColor(values[0], values[0], values[0]);
    if (values && components == kColorComponents) result = PackColor(values[0], values[1], values[2]);
    release(color);
    return result;
}

}  // namespace

bool InstallAppearanceObserver() {
    // A second call returns at once while the observer is registered.
    if (Observation().observing) return true;
    Observation().changeNewKey = macrt::LookUpObjectConstant("NSKeyValueChangeNewKey");
    macrt::Object observerClass = ObserverClass();
    // The observer object is created once and kept even when the application cannot be reached, so
    // a later call reuses it.
    if (!Observation().observer) Observation().observer = macrt::Send<macrt::Object>(observerClass, "new");
    macrt::Object application = macrt::SendToClass<macrt::Object>("NSApplication", "sharedApplication");
    if (!Observation().observer || !application) return false;
    macrt::Send<void>(application, "addObserver:forKeyPath:options:context:", Observation().observer,
                      macrt::MakeString(kAppearanceKeyPath), kObserveNewValue, static_cast<void*>(nullptr));
    Observation().observing = true;
    // Clears any flag left over from before registration.
    Observation().changed = false;
    return true;
}

bool TakeAppearanceChanged() {
    // Reads and clears in one step, so each change is reported once.
    return std::exchange(Observation().changed, false);
}

int NamedSystemColor(const std::string& name) {
    // Before 10.14 this name is not asked of NSColor; the fixed accent value is returned.
    if (name == "controlAccentColor" && !IsSystemAtLeast(10, 14, 0)) return kFixedAccentColor;
    const std::string selector = ColorSelector(name);
    macrt::Object color = macrt::SendToClass<macrt::Object>("NSColor", selector.c_str());
    macrt::Object space = macrt::SendToClass<macrt::Object>("NSColorSpace", "deviceRGBColorSpace");
    macrt::Object rgb = macrt::Send<macrt::Object>(color, "colorUsingColorSpace:", space);
    // The result is 0 when the colour cannot be converted to device RGB.
    if (!rgb) return 0;
    return PackColor(macrt::Send<double>(rgb, "redComponent"), macrt::Send<double>(rgb, "greenComponent"),
                     macrt::Send<double>(rgb, "blueComponent"));
}

int WindowBackgroundColor() {
    if (IsSystemAtLeast(10, 14, 0)) return NamedSystemColor("windowBackgroundColor");
    return ThemeBrushBackground();
}

void SetScrollViewBackground(macrt::Object editorView, int color) {
    // Reverses PackColor: 0x0080FF gives red 1.0, green 128/255 (about 0.502) and blue 0.0.
    const double red = (color & kChannelMask) / kChannelMax;
    const double green = (color >> kGreenShift & kChannelMask) / kChannelMax;
    const double blue = (color >> kBlueShift & kChannelMask) / kChannelMax;
    constexpr double kOpaque = 1.0;
    macrt::Object background = macrt::SendToClass<macrt::Object>(
        "NSColor", "colorWithDeviceRed:green:blue:alpha:", red, green, blue, kOpaque);
    macrt::Object scrollView = macrt::Send<macrt::Object>(editorView, "scrollView");
    macrt::Send<void>(scrollView, "setBackgroundColor:", background);
}

void ResetAppearance() {
    // Forgets the flag, the key and the observer, so the next InstallAppearanceObserver makes a
    // new observer and registers it again.
    Observation() = AppearanceState{};
}

}  // namespace macplat

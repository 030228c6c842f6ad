/*
 * Fakes the part of Cocoa the macOS layer calls: Objective-C classes are built at run time through
 * macrt, and each method is a plain C++ function that logs the message into one shared CocoaState
 * and answers from that state's fields. Reset registers the classes once per process, then
 * replaces the state so every test starts with an empty log and default answers. Per-object data
 * such as text, colour parts, frames and dictionary entries lives in a map keyed by the object
 * pointer, not in the instances. The exported C functions at the end read and log through the same
 * state.
 */
#include "fake_cocoa.h"

#include <cstdio>
#include <filesystem>

using macrt::ObjcBool;
using macrt::Object;
using macrt::Selector;

// What the system's libraries export by name; the macOS layer finds these with dlsym.
extern "C" {
// Starts null. Reset makes a new string each time, and ChangeNewKey hands it to tests.
// ObjectForKey matches keys by pointer, so a change dictionary built by a test must use this same
// object as its key.
Object NSKeyValueChangeNewKey = nullptr;
int HIThemeBrushCreateCGColor(short brush, void** color);
std::size_t CGColorGetNumberOfComponents(void* color);
const double* CGColorGetComponents(void* color);
void CGColorRelease(void* color);
}

namespace fakecocoa {

namespace {

// Holds every logged message and every answer a test can set. Reset replaces it as a whole, which
// also drops the data of every object.
CocoaState state;

// Shared instances made once in RegisterClasses and handed out by the class methods that return a
// shared object. Reset clears only observer, so these objects outlive every test.
struct Singletons {
    Object application = nullptr;
    Object delegate = nullptr;
    Object colorSpace = nullptr;
    Object defaults = nullptr;
    Object fileManager = nullptr;
    Object fileManagerWithoutTrash = nullptr;
    Object observer = nullptr;
};
Singletons singletons;

// "%g" drops trailing zeros, so 1.0 is logged as "1" and 0.5 as "0.5"; tests compare the logged
// lines in this form.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Flag(ObjcBool value) {
    return value ? "YES" : "NO";
}

// Appends one log line of the form "<class name> <selector> <arguments>". The arguments part and
// its space are left out when it is empty.
void Record(Object self, Selector selector, const std::string& arguments = "") {
    std::string line = macrt::ClassName(macrt::ClassOf(self)) + " " + macrt::SelectorName(selector);
    if (!arguments.empty()) line += " " + arguments;
    state.sent.push_back(line);
}

// The types string is the Objective-C type encoding: the return type first, then @ for self and :
// for the selector, then one code per argument.
template <typename Function>
void AddInstanceMethod(Object someClass, const char* selector, Function* function, const char* types) {
    macrt::AddMethod(someClass, macrt::SelectorNamed(selector), macrt::AsImplementation(function), types);
}

// Class methods are instance methods of the metaclass, so they are added to ClassOf of the class
// object.
template <typename Function>
void AddClassMethod(Object someClass, const char* selector, Function* function, const char* types) {
    AddInstanceMethod(macrt::ClassOf(someClass), selector, function, types);
}

// Allocates the class but does not register it, so callers can add ivars and methods before
// calling RegisterClass. A null superclass gives a root class.
Object Define(const char* name, const char* superclass) {
    Object made = macrt::AllocateClass(superclass ? macrt::LookUpClass(superclass) : nullptr, name);
    return made;
}

// ---- NSObject ----
Object ObjectNew(Object self, Selector) {
    // Serves both new and alloc. Since init returns self, [[X alloc] init] and [X new] each give
    // one fresh instance.
    return macrt::CreateInstance(self);
}
Object ObjectInit(Object self, Selector) {
    return self;
}
// Only logs the release and frees nothing, so tests can count releases and the object stays usable
// afterwards.
void ObjectRelease(Object self, Selector selector) {
    Record(self, selector);
}

// ---- NSString ----
Object StringWithUtf8(Object self, Selector selector, const char* text) {
    // The returned string's text is a copy of the UTF-8 argument.
    Record(self, selector, text);
    return NewString(text);
}
const char* StringUtf8(Object self, Selector) {
    // Points into the text stored in the object's data, so it stays valid only until Reset
    // replaces the state.
    return Data(self).text.c_str();
}

// ---- NSProcessInfo ----
ObjcBool AtLeastVersion(Object, Selector, macrt::OperatingSystemVersion version) {
    // Compares major, then minor, then patch. For example, a system of 10.14.0 asked about 10.13.6
    // has equal majors and minor 14 > 13, so the answer is yes; asked about 10.14.1, the answer is
    // 0 >= 1, which is no.
    const auto& system = state.system;
    if (system.major != version.major) return system.major > version.major;
    if (system.minor != version.minor) return system.minor > version.minor;
    return system.patch >= version.patch;
}

// ---- NSColor and NSColorSpace ----
Object NewColor(double red, double green, double blue, double alpha) {
    Object color = New("NSColor");
    FakeData& data = Data(color);
    data.red = red;
    data.green = green;
    data.blue = blue;
    data.alpha = alpha;
    return color;
}
// One function serves every named-colour class method: the selector's name picks the entry in
// namedColors, and a missing entry gives nil. The low byte is red, the next byte green and the
// third byte blue, each divided by 255. For example, 0x0080FF gives red 1, green 128/255 and blue
// 0, with alpha fixed at 1.
Object NamedColor(Object self, Selector selector) {
    Record(self, selector);
    auto found = state.namedColors.find(macrt::SelectorName(selector));
    if (found == state.namedColors.end()) return nullptr;
    const int value = found->second;
    constexpr double kMax = 255.0;
    return NewColor((value & 0xFF) / kMax, (value >> 8 & 0xFF) / kMax, (value >> 16 & 0xFF) / kMax, 1.0);
}
Object DeviceColor(Object self, Selector selector, double red, double green, double blue, double alpha) {
    Record(self, selector, Number(red) + " " + Number(green) + " " + Number(blue) + " " + Number(alpha));
    return NewColor(red, green, blue, alpha);
}
// Returns the same colour unchanged, but only for the device RGB singleton; any other colour space
// gives nil.
Object ColorInSpace(Object self, Selector, Object space) {
    return space == singletons.colorSpace ? self : nullptr;
}
double Red(Object self, Selector) {
    return Data(self).red;
}
double Green(Object self, Selector) {
    return Data(self).green;
}
double Blue(Object self, Selector) {
    return Data(self).blue;
}
Object DeviceRgbSpace(Object, Selector) {
    return singletons.colorSpace;
}

// ---- NSApplication, NSAppearance, NSDictionary, NSUserDefaults ----
Object SharedApplication(Object, Selector) {
    return singletons.application;
}
// Keeps the observer so AppearanceObserver can return it and tests can send it change notices. The
// log line shows the key path's text and the options as a decimal number.
void AddObserver(Object self, Selector selector, Object observer, Object keyPath, unsigned long options,
                 void*) {
    singletons.observer = observer;
    Record(self, selector, Data(keyPath).text + " " + std::to_string(options));
}
// Always answers YES, whatever the policy.
ObjcBool SetActivationPolicy(Object self, Selector selector, long policy) {
    Record(self, selector, std::to_string(policy));
    return 1;
}
Object Delegate(Object, Selector) {
    return singletons.delegate;
}
void SetCurrentAppearance(Object self, Selector selector, Object appearance) {
    Record(self, selector, Data(appearance).text);
}
// The dictionary's std::map compares keys as pointers, not by their text.
Object ObjectForKey(Object self, Selector, Object key) {
    auto& entries = Data(self).entries;
    auto found = entries.find(key);
    return found == entries.end() ? nullptr : found->second;
}
Object StandardDefaults(Object, Selector) {
    return singletons.defaults;
}
// Answers functionBarValue for any key; only the key's text is logged.
long IntegerForKey(Object self, Selector selector, Object key) {
    Record(self, selector, Data(key).text);
    return state.functionBarValue;
}
void SetBoolForKey(Object self, Selector selector, ObjcBool value, Object key) {
    Record(self, selector, Flag(value) + " " + Data(key).text);
}

// ---- NSURL and NSFileManager ----
Object FileUrl(Object self, Selector selector, Object path, ObjcBool folder) {
    Record(self, selector, Data(path).text + " " + Flag(folder));
    Object url = New("NSURL");
    Data(url).text = Data(path).text;
    Data(url).flag = folder != 0;
    return url;
}
Object AbsoluteString(Object self, Selector) {
    return NewString(Data(self).text);
}
Object DefaultManager(Object, Selector) {
    // When trashCallExists is false, this returns an object of a class registered with no methods
    // at all.
    return state.trashCallExists ? singletons.fileManager : singletons.fileManagerWithoutTrash;
}
// On failure it sets the error to the string "cannot" and answers NO. On success it moves the item
// into trashFolder under its own name. A path ending in a separator, such as "/a/b/", has no file
// name, so its parent "/a/b" is moved as "b". A failed rename answers NO without setting the
// error.
ObjcBool TrashItem(Object self, Selector selector, Object url, Object* resulting, Object* error) {
    const std::string path = Data(url).text;
    Record(self, selector, path);
    if (resulting) *resulting = nullptr;
    if (!state.trashSucceeds) {
        if (error) *error = NewString("cannot");
        return 0;
    }
    std::filesystem::path item(path);
    if (!item.has_filename()) item = item.parent_path();
    std::error_code failed;
    std::filesystem::rename(item, std::filesystem::path(state.trashFolder) / item.filename(), failed);
    return failed ? 0 : 1;
}

// ---- Scroll views and the editing component's view ----
Object scrollViewBaseClass = nullptr;
void BaseTile(Object, Selector) {
    // A fixed text, so tests can tell that the base class's tile ran, whatever the receiver's
    // class.
    state.sent.push_back("FakeScrollView tile");
}
void OwnTile(Object self, Selector) {
    state.sent.push_back(macrt::ClassName(macrt::ClassOf(self)) + " own tile");
}
// The one class whose tile calls [super tile], as subclasses of a scroll view do.
Object superCallingClass = nullptr;
// Looks up tile on the superclass of superCallingClass, not of the receiver's class, so the chain
// stops there. Only the latest class made by MakeScrollViewClassCallingSuper is held, and the log
// line names that class, not the receiver.
void TileCallingSuper(Object self, Selector selector) {
    state.sent.push_back(macrt::ClassName(superCallingClass) + " tile calling super");
    using Tile = void (*)(Object, Selector);
    reinterpret_cast<Tile>(
        macrt::ClassMethodImplementation(macrt::SuperclassOf(superCallingClass), selector))(self, selector);
}
Object ContentView(Object self, Selector) {
    return Data(self).contentView;
}
Object VerticalRuler(Object self, Selector) {
    return Data(self).ruler;
}
void SetAdjustsInsets(Object self, Selector selector, ObjcBool on) {
    Record(self, selector, Flag(on));
}
void SetContentInsets(Object self, Selector selector, macrt::EdgeInsets insets) {
    // Logged in the order top, left, bottom, right.
    Record(self, selector,
           Number(insets.top) + " " + Number(insets.left) + " " + Number(insets.bottom) + " " +
               Number(insets.right));
}
void SetBackgroundColor(Object self, Selector selector, Object color) {
    const FakeData& data = Data(color);
    // Logs only red, green and blue; the colour's alpha is not recorded.
    Record(self, selector, Number(data.red) + " " + Number(data.green) + " " + Number(data.blue));
}
macrt::Rect Frame(Object self, Selector) {
    return Data(self).frame;
}
void SetFrame(Object self, Selector selector, macrt::Rect frame) {
    // Logs the new frame and keeps it, so a later frame call returns it.
    Record(self, selector,
           Number(frame.x) + " " + Number(frame.y) + " " + Number(frame.width) + " " + Number(frame.height));
    Data(self).frame = frame;
}
double RequiredThickness(Object self, Selector) {
    return Data(self).thickness;
}
Object EditorScrollView(Object self, Selector) {
    // Reads the ivar declared on FakeScintillaBase, which MakeEditorView fills for its
    // FakeScintillaView.
    return macrt::ReadObjectIvar(self, macrt::LookUpClass("FakeScintillaBase"), "scrollView");
}

// ---- Web views ----
ObjcBool SearchFor(Object self, Selector selector, Object text, ObjcBool forward, ObjcBool matchCase,
                   ObjcBool wrap) {
    // Logs the search text and the three flags; the answer is whatever searchFinds holds.
    Record(self, selector, Data(text).text + " " + Flag(forward) + " " + Flag(matchCase) + " " + Flag(wrap));
    return state.searchFinds;
}
void SetPolicyDelegate(Object self, Selector selector, Object delegate) {
    // Logs only whether the delegate is the shared application delegate, never which object it is.
    Record(self, selector, delegate == singletons.delegate ? "the application delegate" : "another object");
}
Object RequestUrl(Object self, Selector) {
    return Data(self).url;
}
void Use(Object self, Selector selector) {
    Record(self, selector);
}

// The order matters. Define finds superclasses by name, so NSObject and FakeScintillaBase are
// registered before their subclasses. The singletons are made last because New needs their classes
// to be registered.
void RegisterClasses() {
    Object root = Define("NSObject", nullptr);
    // A root class made at run time has no room for its instances' class pointer yet.
    macrt::AddObjectIvar(root, "isa");
    AddClassMethod(root, "new", &ObjectNew, "@@:");
    AddClassMethod(root, "alloc", &ObjectNew, "@@:");
    AddInstanceMethod(root, "init", &ObjectInit, "@@:");
    AddInstanceMethod(root, "release", &ObjectRelease, "v@:");
    macrt::RegisterClass(root);

    Object string = Define("NSString", "NSObject");
    AddClassMethod(string, "stringWithUTF8String:", &StringWithUtf8, "@@:r*");
    AddInstanceMethod(string, "UTF8String", &StringUtf8, "r*@:");
    macrt::RegisterClass(string);

    Object processInfo = Define("NSProcessInfo", "NSObject");
    AddInstanceMethod(processInfo, "isOperatingSystemAtLeastVersion:", &AtLeastVersion, "c@:{?=qqq}");
    macrt::RegisterClass(processInfo);

    Object color = Define("NSColor", "NSObject");
    // The same NamedColor function serves all six names; NamedColor tells them apart by the
    // selector.
    for (const char* name : {"windowBackgroundColor", "controlBackgroundColor", "controlAccentColor",
                             "systemGrayColor", "grayColor", "textColor"})
        AddClassMethod(color, name, &NamedColor, "@@:");
    AddClassMethod(color, "colorWithDeviceRed:green:blue:alpha:", &DeviceColor, "@@:dddd");
    AddInstanceMethod(color, "colorUsingColorSpace:", &ColorInSpace, "@@:@");
    AddInstanceMethod(color, "redComponent", &Red, "d@:");
    AddInstanceMethod(color, "greenComponent", &Green, "d@:");
    AddInstanceMethod(color, "blueComponent", &Blue, "d@:");
    macrt::RegisterClass(color);

    Object space = Define("NSColorSpace", "NSObject");
    AddClassMethod(space, "deviceRGBColorSpace", &DeviceRgbSpace, "@@:");
    macrt::RegisterClass(space);

    Object application = Define("NSApplication", "NSObject");
    AddClassMethod(application, "sharedApplication", &SharedApplication, "@@:");
    AddInstanceMethod(application, "addObserver:forKeyPath:options:context:", &AddObserver, "v@:@@Q^v");
    AddInstanceMethod(application, "setActivationPolicy:", &SetActivationPolicy, "c@:q");
    AddInstanceMethod(application, "delegate", &Delegate, "@@:");
    macrt::RegisterClass(application);

    Object appearance = Define("NSAppearance", "NSObject");
    AddClassMethod(appearance, "setCurrentAppearance:", &SetCurrentAppearance, "v@:@");
    macrt::RegisterClass(appearance);

    Object dictionary = Define("NSDictionary", "NSObject");
    AddInstanceMethod(dictionary, "objectForKey:", &ObjectForKey, "@@:@");
    macrt::RegisterClass(dictionary);

    Object defaults = Define("NSUserDefaults", "NSObject");
    AddClassMethod(defaults, "standardUserDefaults", &StandardDefaults, "@@:");
    AddInstanceMethod(defaults, "integerForKey:", &IntegerForKey, "q@:@");
    AddInstanceMethod(defaults, "setBool:forKey:", &SetBoolForKey, "v@:c@");
    macrt::RegisterClass(defaults);

    Object url = Define("NSURL", "NSObject");
    AddClassMethod(url, "fileURLWithPath:isDirectory:", &FileUrl, "@@:@c");
    AddInstanceMethod(url, "absoluteString", &AbsoluteString, "@@:");
    macrt::RegisterClass(url);

    Object fileManager = Define("NSFileManager", "NSObject");
    AddClassMethod(fileManager, "defaultManager", &DefaultManager, "@@:");
    AddInstanceMethod(fileManager, "trashItemAtURL:resultingItemURL:error:", &TrashItem, "c@:@^@^@");
    macrt::RegisterClass(fileManager);
    // Has no methods, so nothing sent to it is answered by this fake.
    macrt::RegisterClass(Define("FakeFileManagerWithoutTrash", "NSObject"));

    scrollViewBaseClass = Define("FakeScrollView", "NSObject");
    AddInstanceMethod(scrollViewBaseClass, "tile", &BaseTile, "v@:");
    AddInstanceMethod(scrollViewBaseClass, "contentView", &ContentView, "@@:");
    AddInstanceMethod(scrollViewBaseClass, "verticalRulerView", &VerticalRuler, "@@:");
    AddInstanceMethod(scrollViewBaseClass, "setAutomaticallyAdjustsContentInsets:", &SetAdjustsInsets,
                      "v@:c");
    AddInstanceMethod(scrollViewBaseClass, "setContentInsets:", &SetContentInsets, "v@:{?=dddd}");
    AddInstanceMethod(scrollViewBaseClass, "setBackgroundColor:", &SetBackgroundColor, "v@:@");
    macrt::RegisterClass(scrollViewBaseClass);

    Object clip = Define("FakeClipView", "NSObject");
    AddInstanceMethod(clip, "frame", &Frame, "{?=dddd}@:");
    AddInstanceMethod(clip, "setFrame:", &SetFrame, "v@:{?=dddd}");
    macrt::RegisterClass(clip);

    Object ruler = Define("FakeRulerView", "NSObject");
    AddInstanceMethod(ruler, "requiredThickness", &RequiredThickness, "d@:");
    macrt::RegisterClass(ruler);

    Object editorBase = Define("FakeScintillaBase", "NSObject");
    macrt::AddObjectIvar(editorBase, "scrollView");
    AddInstanceMethod(editorBase, "scrollView", &EditorScrollView, "@@:");
    macrt::RegisterClass(editorBase);
    // Inherits the scrollView ivar and its accessor from FakeScintillaBase.
    macrt::RegisterClass(Define("FakeScintillaView", "FakeScintillaBase"));

    Object webView = Define("FakeWebView", "NSObject");
    AddInstanceMethod(webView, "searchFor:direction:caseSensitive:wrap:", &SearchFor, "c@:@ccc");
    AddInstanceMethod(webView, "setPolicyDelegate:", &SetPolicyDelegate, "v@:@");
    macrt::RegisterClass(webView);

    Object request = Define("FakeRequest", "NSObject");
    AddInstanceMethod(request, "URL", &RequestUrl, "@@:");
    macrt::RegisterClass(request);

    Object listener = Define("FakeListener", "NSObject");
    AddInstanceMethod(listener, "use", &Use, "v@:");
    macrt::RegisterClass(listener);

    // These classes have no methods; their objects exist only to have a class of their own.
    macrt::RegisterClass(Define("FakeAppDelegate", "NSObject"));
    macrt::RegisterClass(Define("FakeCGColor", "NSObject"));

    singletons.application = New("NSApplication");
    singletons.delegate = New("FakeAppDelegate");
    singletons.colorSpace = New("NSColorSpace");
    singletons.defaults = New("NSUserDefaults");
    singletons.fileManager = New("NSFileManager");
    singletons.fileManagerWithoutTrash = New("FakeFileManagerWithoutTrash");
}

}  // namespace

CocoaState& State() {
    return state;
}

void Reset() {
    // Classes persist across tests, so they are registered only when NSObject is not yet known.
    if (!macrt::LookUpClass("NSObject")) RegisterClasses();
    // Dropping the old state also drops every object's data, including the singletons' data.
    state = CocoaState{};
    singletons.observer = nullptr;
    // A new key string is made each time, because the previous one's text went with the old state.
    NSKeyValueChangeNewKey = NewString("NSKeyValueChangeNewKey");
}

FakeData& Data(Object object) {
    // operator[] creates an empty entry on first use, so reading an object that has no data gives
    // empty text, zero colours and null views.
    return state.objects[object];
}

Object New(const char* className) {
    return macrt::CreateInstance(macrt::LookUpClass(className));
}

Object NewString(const std::string& text) {
    Object string = New("NSString");
    Data(string).text = text;
    return string;
}

Object NewDictionary(const std::map<Object, Object>& entries) {
    Object dictionary = New("NSDictionary");
    Data(dictionary).entries = entries;
    return dictionary;
}

// Filters the log by prefix; for example, "NSUserDefaults " returns every message sent to the
// defaults object.
std::vector<std::string> SentStartingWith(std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& line : state.sent)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

Object MakeScrollViewClass(const std::string& name, const char* superclass, bool ownTile) {
    // An existing class is returned unchanged, even if this call asks for another superclass or
    // ownTile setting.
    if (Object existing = macrt::LookUpClass(name.c_str())) return existing;
    // With no superclass given, the class derives from FakeScrollView.
    Object made = Define(name.c_str(), superclass ? superclass : "FakeScrollView");
    if (ownTile) AddInstanceMethod(made, "tile", &OwnTile, "v@:");
    macrt::RegisterClass(made);
    return made;
}

Object MakeScrollViewClassCallingSuper(const std::string& name, const char* superclass) {
    if (Object existing = macrt::LookUpClass(name.c_str())) return existing;
    // superCallingClass changes only when a new class is made, never for a name that already
    // exists.
    superCallingClass = Define(name.c_str(), superclass);
    AddInstanceMethod(superCallingClass, "tile", &TileCallingSuper, "v@:");
    macrt::RegisterClass(superCallingClass);
    return superCallingClass;
}

Object MakeScrollView(const char* className, macrt::Rect contentFrame, double rulerThickness) {
    Object scrollView = New(className);
    Object content = New("FakeClipView");
    Data(content).frame = contentFrame;
    Data(scrollView).contentView = content;
    // A clip view is always attached. A ruler is attached only for a thickness above zero;
    // otherwise verticalRulerView answers nil.
    if (rulerThickness > 0) {
        Object ruler = New("FakeRulerView");
        Data(ruler).thickness = rulerThickness;
        Data(scrollView).ruler = ruler;
    }
    return scrollView;
}

Object MakeEditorView(Object scrollView) {
    Object view = New("FakeScintillaView");
    macrt::WriteObjectIvar(view, "scrollView", scrollView);
    return view;
}

Object AppearanceObserver() {
    // Null until addObserver:forKeyPath:options:context: has been sent in the current test.
    return singletons.observer;
}
Object ChangeNewKey() {
    return NSKeyValueChangeNewKey;
}
Object ApplicationDelegate() {
    return singletons.delegate;
}

}  // namespace fakecocoa

// The theme brush colour of systems before 10.14.
extern "C" int HIThemeBrushCreateCGColor(short brush, void** color) {
    // Logs the brush number. It fails with -1 when no brushComponents are set; otherwise it hands
    // out a new FakeCGColor and returns 0. The CGColor functions below ignore which colour they
    // get and answer from brushComponents.
    auto& state = fakecocoa::State();
    state.sent.push_back("HIThemeBrushCreateCGColor " + std::to_string(brush));
    if (state.brushComponents.empty()) return -1;
    *color = fakecocoa::New("FakeCGColor");
    return 0;
}
extern "C" std::size_t CGColorGetNumberOfComponents(void*) {
    return fakecocoa::State().brushComponents.size();
}
extern "C" const double* CGColorGetComponents(void*) {
    return fakecocoa::State().brushComponents.data();
}
extern "C" void CGColorRelease(void*) {
    // Releases are only logged, so tests can check that each created colour is released.
    fakecocoa::State().sent.push_back("CGColorRelease");
}

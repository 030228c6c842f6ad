// Stand-ins for the Cocoa classes the macOS procedures talk to, registered with GCC's
// Objective-C runtime under the system's class names. Each method records what it was
// sent ("Class selector args") and answers from the state below, so the procedures run
// here through the very runtime calls they make on macOS.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/macos/objc_runtime.h"

namespace fakecocoa {

using macrt::Object;

// What a fake object holds.
struct FakeData {
    std::string text;   // strings, URLs, web addresses
    bool flag = false;  // a URL's folder flag
    double red = 0, green = 0, blue = 0, alpha = 0;
    macrt::Rect frame;
    double thickness = 0;
    Object contentView = nullptr;
    Object ruler = nullptr;
    std::map<Object, Object> entries;  // a dictionary
    Object url = nullptr;              // a request's URL
};

struct CocoaState {
    std::vector<std::string> sent;
    macrt::OperatingSystemVersion system{10, 15, 0};
    std::map<std::string, int> namedColors;  // selector -> 0xBBGGRR; others answer nil
    long functionBarValue = 0;
    bool trashCallExists = true;
    bool trashSucceeds = true;
    std::string trashFolder;  // where a successful trash call moves the item
    bool searchFinds = true;
    // The theme brush of systems before 10.14: its components.
    std::vector<double> brushComponents;
    std::map<Object, FakeData> objects;
};

CocoaState& State();
// Registers the classes (once per process) and clears the state.
void Reset();

FakeData& Data(Object object);
// A new instance of a registered class.
Object New(const char* className);
Object NewString(const std::string& text);
Object NewDictionary(const std::map<Object, Object>& entries);

// The recorded messages that begin with the prefix.
std::vector<std::string> SentStartingWith(std::string_view prefix);

// A scroll view class under `superclass` (FakeScrollView by default); with `ownTile` it
// has its own tile method, which records "<name> tile".
Object MakeScrollViewClass(const std::string& name, const char* superclass, bool ownTile);
// A scroll view class whose own tile records "<name> tile calling super" and then runs
// the tile its superclass has. One such class per process.
Object MakeScrollViewClassCallingSuper(const std::string& name, const char* superclass);
// A scroll view of that class with a content view at the frame and, for a thickness
// above 0, a vertical ruler.
Object MakeScrollView(const char* className, macrt::Rect contentFrame, double rulerThickness);
// An editing component's view holding the scroll view the way the real one does (in an
// instance variable of its superclass).
Object MakeEditorView(Object scrollView);

// The object registered with NSApplication as appearance observer, and the value the
// system's NSKeyValueChangeNewKey constant stands for.
Object AppearanceObserver();
Object ChangeNewKey();
Object ApplicationDelegate();

}  // namespace fakecocoa

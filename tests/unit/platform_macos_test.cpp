// The macOS procedures, run through the Objective-C runtime against stand-in Cocoa
// classes (fake_cocoa.h) that record what they are sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../common/required_program.h"
#include "build_fixture.h"
#include "core/language_files.h"
#include "fake_cocoa.h"
#include "logic/translations.h"
#include "platform/macos/appearance.h"
#include "platform/macos/handed_files.h"
#include "platform/macos/help_view.h"
#include "platform/macos/mac_roles.h"
#include "platform/macos/shell_mac.h"
#include "platform/macos/system_adjustments.h"
#include "toolkit/dialogs.h"
#include "toolkit/process.h"

namespace {

using fakecocoa::Object;
using Lines = std::vector<std::string>;

// Every test starts from a cleared recorder, appearance state and list of handed files. TearDown
// also empties the Shell and platform hook tables, so no lambda that captured a finished test's
// fixture stays installed.
class MacPlatform : public ::testing::Test {
  protected:
    void SetUp() override {
        fakecocoa::Reset();
        macplat::ResetAppearance();
        macplat::ResetHandedFiles();
    }
    void TearDown() override {
        macplat::ResetHandedFiles();
        macplat::Shell() = {};
        platform::Hooks() = {};
    }
    // Sets the system version that IsSystemAtLeast compares against, always with patch 0.
    static void SetSystem(long major, long minor) { fakecocoa::State().system = {major, minor, 0}; }
};

// ---- Appearance ----

void SendAppearanceChange(const std::string& keyPath, Object newAppearance) {
    // The new appearance goes under the key that fakecocoa::ChangeNewKey gives, as key-value
    // observing delivers a change; the object and the context are left nil.
    Object change = fakecocoa::NewDictionary({{fakecocoa::ChangeNewKey(), newAppearance}});
    macrt::Send<void>(fakecocoa::AppearanceObserver(),
                      "observeValueForKeyPath:ofObject:change:context:", fakecocoa::NewString(keyPath),
                      Object{}, change, static_cast<void*>(nullptr));
}

// Installing registers the observer on NSApplication for effectiveAppearance with options 1. The
// changed flag stays down until a change arrives.
TEST_F(MacPlatform, TheAppearanceObserverWatchesTheApplicationsEffectiveAppearance) {
    ASSERT_TRUE(macplat::InstallAppearanceObserver());
    EXPECT_EQ(fakecocoa::SentStartingWith("NSApplication addObserver"),
              Lines{"NSApplication addObserver:forKeyPath:options:context: effectiveAppearance 1"});
    ASSERT_NE(fakecocoa::AppearanceObserver(), nullptr);
    EXPECT_FALSE(macplat::TakeAppearanceChanged());
}

TEST_F(MacPlatform, AnAppearanceChangeIsAdoptedAndRaisesTheFlagOnce) {
    ASSERT_TRUE(macplat::InstallAppearanceObserver());
    // Each change is adopted at once through setCurrentAppearance:, but the flag is a single bool,
    // so two changes raise it only once.
    SendAppearanceChange("effectiveAppearance", fakecocoa::NewString("dark"));
    SendAppearanceChange("effectiveAppearance", fakecocoa::NewString("light"));
    EXPECT_EQ(fakecocoa::SentStartingWith("NSAppearance"),
              (Lines{"NSAppearance setCurrentAppearance: dark", "NSAppearance setCurrentAppearance: light"}));
    // Two changes before the idle task ran make one recolouring.
    EXPECT_TRUE(macplat::TakeAppearanceChanged());
    EXPECT_FALSE(macplat::TakeAppearanceChanged());

    // A key path other than effectiveAppearance is ignored: no appearance is set and the flag
    // stays down.
    SendAppearanceChange("frame", fakecocoa::NewString("dark"));
    EXPECT_FALSE(macplat::TakeAppearanceChanged());
    EXPECT_EQ(fakecocoa::SentStartingWith("NSAppearance").size(), 2u);
}

TEST_F(MacPlatform, NamedColoursFollowTheSystemVersion) {
    // Only names in this table have a colour. windowBackgroundColor is left out so that asking for
    // it shows a missing colour yields 0.
    fakecocoa::State().namedColors = {
        {"controlAccentColor", 0x2060C0}, {"systemGrayColor", 0x8E8E93},        {"grayColor", 0x808080},
        {"textColor", 0x000000},          {"controlBackgroundColor", 0x7F0080},
    };
    struct Case {
        long minor;
        const char* name;
        int color;
        Lines asked;  // what NSColor was asked
    };
    // On 10.13 the accent colour is kFixedAccentColor and NSColor is not asked; from 10.14 it is
    // asked. Below 10.10, systemGrayColor falls back to grayColor. A name outside the known set
    // returns 0 and sends no message.
    const Case cases[] = {
        {13, "controlAccentColor", macplat::kFixedAccentColor, {}},
        {14, "controlAccentColor", 0x2060C0, {"NSColor controlAccentColor"}},
        {9, "systemGrayColor", 0x808080, {"NSColor grayColor"}},
        {10, "systemGrayColor", 0x8E8E93, {"NSColor systemGrayColor"}},
        {15, "windowBackgroundColor", 0, {"NSColor windowBackgroundColor"}},  // the system lacks it
        {15, "noSuchColor", 0, {}},
        {15, "controlBackgroundColor", 0x7F0080, {"NSColor controlBackgroundColor"}},
    };
    for (const auto& test : cases) {
        fakecocoa::State().sent.clear();
        SetSystem(10, test.minor);
        // The minor version is part of the failure text because one name is checked on several
        // systems.
        EXPECT_EQ(macplat::NamedSystemColor(test.name), test.color) << test.name << " on 10." << test.minor;
        EXPECT_EQ(fakecocoa::SentStartingWith("NSColor "), test.asked)
            << test.name << " on 10." << test.minor;
    }
}

TEST_F(MacPlatform, TheWindowBackgroundComesFromTheThemeBrushOnOlderSystems) {
    // From 10.14 the window background is read as the named colour.
    fakecocoa::State().namedColors = {{"windowBackgroundColor", 0xECECEC}};
    SetSystem(10, 14);
    EXPECT_EQ(macplat::WindowBackgroundColor(), 0xECECEC);

    SetSystem(10, 13);
    struct Case {
        std::vector<double> components;
        int color;
    };
    // On 10.13 the colour comes from HIThemeBrushCreateCGColor with brush 3 and its components.
    // Two components are gray and alpha, so 0.5 gives 0x80 in every channel, 0x808080. Four are
    // red, green, blue and alpha with red in the low byte, so 1.0, 0.5, 0.0 gives 0x0080FF. Three
    // components, or none, give 0.
    const Case cases[] = {
        {{0.5, 1.0}, 0x808080},
        {{1.0, 0.5, 0.0, 1.0}, 0x0080FF},
        {{0.1, 0.2, 1.0}, 0},
        {{}, 0},  // no brush colour at all
    };
    for (const auto& test : cases) {
        fakecocoa::State().sent.clear();
        fakecocoa::State().brushComponents = test.components;
        EXPECT_EQ(macplat::WindowBackgroundColor(), test.color) << test.components.size();
        EXPECT_EQ(fakecocoa::SentStartingWith("HIThemeBrushCreateCGColor"),
                  Lines{"HIThemeBrushCreateCGColor 3"});
        // The CGColor is released exactly once when the brush produced components, and not at all
        // when it produced none.
        EXPECT_EQ(fakecocoa::SentStartingWith("CGColorRelease").size(), test.components.empty() ? 0u : 1u);
    }
}

TEST_F(MacPlatform, TheEditorsScrollViewTakesTheBackgroundColour) {
    Object scrollView = fakecocoa::MakeScrollView("FakeScrollView", {}, 0);
    // The expected arguments show the colour int read with red in the low byte: 0x3366FF gives red
    // 0xFF as 1, green 0x66 as 0.4 and blue 0x33 as 0.2.
    macplat::SetScrollViewBackground(fakecocoa::MakeEditorView(scrollView), 0x3366FF);
    EXPECT_EQ(fakecocoa::SentStartingWith("NSColor colorWithDevice"),
              Lines{"NSColor colorWithDeviceRed:green:blue:alpha: 1 0.4 0.2 1"});
    EXPECT_EQ(fakecocoa::SentStartingWith("FakeScrollView setBackgroundColor:"),
              Lines{"FakeScrollView setBackgroundColor: 1 0.4 0.2"});
}

// ---- The editor's scroll view ----

constexpr macrt::Rect kContent{0, 0, 500, 300};

// Sends tile through the runtime, so it reaches whatever implementation the object's class holds
// at that moment, wrapped or not.
void Tile(Object scrollView) {
    macrt::Send<void>(scrollView, "tile");
}

// What the views were sent, without the version checks.
Lines ViewMessages() {
    // IsSystemAtLeast records NSProcessInfo messages; leaving them out keeps the view expectations
    // independent of how often the version is checked.
    Lines lines;
    for (const auto& line : fakecocoa::State().sent)
        if (!line.starts_with("NSProcessInfo")) lines.push_back(line);
    return lines;
}

// Below 10.14, FixEditorScrollView changes nothing: no setter is sent, tile runs only the class's
// own code, and the clip view keeps its frame.
TEST_F(MacPlatform, BeforeMacOS1014TheScrollViewIsLeftAsTheSystemMadeIt) {
    SetSystem(10, 13);
    // With true as the third argument the class has a tile of its own, recorded as own tile. With
    // false it inherits FakeScrollView's tile.
    fakecocoa::MakeScrollViewClass("ScrollBefore1014", nullptr, true);
    Object scrollView = fakecocoa::MakeScrollView("ScrollBefore1014", kContent, 20);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(scrollView));
    Tile(scrollView);
    EXPECT_TRUE(fakecocoa::SentStartingWith("ScrollBefore1014 set").empty());
    EXPECT_EQ(fakecocoa::SentStartingWith("ScrollBefore1014"), Lines{"ScrollBefore1014 own tile"});
    EXPECT_TRUE(fakecocoa::SentStartingWith("FakeClipView setFrame:").empty());
}

// From 10.14, automatic content insets are turned off and set to zero. The wrapped tile then moves
// the clip view right by the ruler's width: with 500 by 300 content and a ruler of 20, the frame
// becomes 20 0 480 300.
TEST_F(MacPlatform, TheScrollViewLosesItsInsetsAndItsTileMakesRoomForTheRuler) {
    SetSystem(10, 14);
    fakecocoa::MakeScrollViewClass("ScrollOwnTile", nullptr, true);
    Object scrollView = fakecocoa::MakeScrollView("ScrollOwnTile", kContent, 20);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(scrollView));
    EXPECT_EQ(fakecocoa::SentStartingWith("ScrollOwnTile set"),
              (Lines{"ScrollOwnTile setAutomaticallyAdjustsContentInsets: NO",
                     "ScrollOwnTile setContentInsets: 0 0 0 0"}));
    fakecocoa::State().sent.clear();
    Tile(scrollView);
    EXPECT_EQ(ViewMessages(), (Lines{"ScrollOwnTile own tile", "FakeClipView setFrame: 20 0 480 300"}));
}

// When the class only inherits tile, the wrapper goes on that class and not on FakeScrollView, so
// a plain FakeScrollView still tiles without any clip view change. The ruler here is 30, giving 30
// 0 470 300.
TEST_F(MacPlatform, AnInheritedTileIsWrappedWithoutTouchingTheClassItComesFrom) {
    SetSystem(10, 15);
    fakecocoa::MakeScrollViewClass("ScrollInherited", nullptr, false);
    Object scrollView = fakecocoa::MakeScrollView("ScrollInherited", kContent, 30);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(scrollView));
    fakecocoa::State().sent.clear();
    Tile(scrollView);
    EXPECT_EQ(ViewMessages(), (Lines{"FakeScrollView tile", "FakeClipView setFrame: 30 0 470 300"}));

    // A plain scroll view of the superclass tiles as before.
    fakecocoa::State().sent.clear();
    Tile(fakecocoa::MakeScrollView("FakeScrollView", kContent, 30));
    EXPECT_EQ(ViewMessages(), Lines{"FakeScrollView tile"});
}

// Fixing two editors of the same class wraps its tile only once, so each tile call runs the
// original one time and sets the frame once. The second view has no ruler, so its clip view keeps
// x 0 and the full width of 500.
TEST_F(MacPlatform, TheTileOfAClassIsWrappedOnceForAllItsEditors) {
    SetSystem(10, 15);
    fakecocoa::MakeScrollViewClass("ScrollShared", nullptr, true);
    Object first = fakecocoa::MakeScrollView("ScrollShared", kContent, 20);
    Object second = fakecocoa::MakeScrollView("ScrollShared", kContent, 0);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(first));
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(second));
    fakecocoa::State().sent.clear();
    Tile(first);
    Tile(second);
    // Without a ruler the content stays at x 0.
    EXPECT_EQ(ViewMessages(), (Lines{"ScrollShared own tile", "FakeClipView setFrame: 20 0 480 300",
                                     "ScrollShared own tile", "FakeClipView setFrame: 0 0 500 300"}));
}

// Both the parent and the child class get wrappers. The child's tile calls super, and the lines
// show a single own tile and a single setFrame, so neither the nested call nor the two wrappers
// repeat the original or the adjustment.
TEST_F(MacPlatform, WrappedTilesOfAClassAndItsSubclassEachRunTheirOwnOriginal) {
    SetSystem(10, 15);
    fakecocoa::MakeScrollViewClass("ScrollParent", nullptr, true);
    fakecocoa::MakeScrollViewClassCallingSuper("ScrollChild", "ScrollParent");
    Object parent = fakecocoa::MakeScrollView("ScrollParent", kContent, 20);
    Object child = fakecocoa::MakeScrollView("ScrollChild", kContent, 20);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(parent));
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(child));
    fakecocoa::State().sent.clear();
    Tile(child);
    EXPECT_EQ(ViewMessages(), (Lines{"ScrollChild tile calling super", "ScrollChild own tile",
                                     "FakeClipView setFrame: 20 0 480 300"}));
}

// A nil scroll view and a view not made by MakeEditorView both leave FakeScrollView without any
// message.
TEST_F(MacPlatform, AViewWithoutAScrollViewIsLeftAlone) {
    SetSystem(10, 15);
    macplat::FixEditorScrollView(fakecocoa::MakeEditorView(nullptr));
    macplat::FixEditorScrollView(fakecocoa::New("FakeWebView"));
    EXPECT_TRUE(fakecocoa::SentStartingWith("FakeScrollView").empty());
}

// Against 10.14.0, the comparison goes by major, then minor, then patch: 10.14.0 and 10.9.5 pass,
// while 10.14.1 and 11.0.0 do not. Each of the four calls makes its own NSProcessInfo and releases
// it, hence four releases.
TEST_F(MacPlatform, TheVersionCheckAsksANewProcessInfoAndReleasesIt) {
    SetSystem(10, 14);
    EXPECT_TRUE(macplat::IsSystemAtLeast(10, 14, 0));
    EXPECT_FALSE(macplat::IsSystemAtLeast(10, 14, 1));
    EXPECT_FALSE(macplat::IsSystemAtLeast(11, 0, 0));
    EXPECT_TRUE(macplat::IsSystemAtLeast(10, 9, 5));
    EXPECT_EQ(fakecocoa::SentStartingWith("NSProcessInfo release").size(), 4u);
}

TEST_F(MacPlatform, StringFromNullUtf8IsNilAndOtherStringsAreMadeAsBefore) {
    ASSERT_TRUE(macplat::InstallSafeStringFromUtf8());
    ASSERT_TRUE(macplat::InstallSafeStringFromUtf8());  // a second install changes nothing
    // A null argument returns nil before the original stringWithUTF8String: runs, so nothing is
    // recorded for NSString. Any other string passes through to the original once, unchanged.
    Object none =
        macrt::SendToClass<Object>("NSString", "stringWithUTF8String:", static_cast<const char*>(nullptr));
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(fakecocoa::SentStartingWith("NSString").empty());
    Object made = macrt::SendToClass<Object>("NSString", "stringWithUTF8String:", "héllo");
    EXPECT_EQ(macrt::ReadString(made), "héllo");
    EXPECT_EQ(fakecocoa::SentStartingWith("NSString"), Lines{"NSString stringWithUTF8String: héllo"});
}

// The default is always read with integerForKey: and written only when it disagrees. A true flag
// wants the stored value 0 and writes NO when it finds 1; a false flag wants 1 and writes YES when
// it finds 0.
TEST_F(MacPlatform, TheTouchBarDefaultIsSwitchedOnlyWhenItDiffers) {
    struct Case {
        bool flag;
        long value;
        Lines set;
    };
    const Case cases[] = {
        {true, 1, {"NSUserDefaults setBool:forKey: NO NSFunctionBarAPIEnabled"}},
        {true, 0, {}},
        {false, 0, {"NSUserDefaults setBool:forKey: YES NSFunctionBarAPIEnabled"}},
        {false, 1, {}},
    };
    for (const auto& test : cases) {
        fakecocoa::State().sent.clear();
        fakecocoa::State().functionBarValue = test.value;
        macplat::SetFunctionBarDefault(test.flag);
        EXPECT_EQ(fakecocoa::SentStartingWith("NSUserDefaults integerForKey:"),
                  Lines{"NSUserDefaults integerForKey: NSFunctionBarAPIEnabled"});
        EXPECT_EQ(fakecocoa::SentStartingWith("NSUserDefaults setBool"), test.set) << test.flag << test.value;
    }
}

TEST_F(MacPlatform, FileDialogsComeWithARegularApplication) {
    // Setting the activation policy to 0, the regular one, is the only message sent.
    macplat::ActivateRegularApp();
    EXPECT_EQ(fakecocoa::State().sent, Lines{"NSApplication setActivationPolicy: 0"});
    EXPECT_TRUE(macplat::LoadEditingComponent());
}

// ---- Files handed over by the system ----

struct OpenRecord {
    // One entry per openFiles call, holding the paths that call was given.
    std::vector<Lines> opened;
    // The window indices passed to bringToFront, in call order.
    std::vector<int> fronts;
    // How many times pumpEvents ran.
    int pumps = 0;
};

class HandedFiles : public MacPlatform {
  protected:
    // Two real files exist because handed paths that are missing or are folders get dropped. The
    // hooks record opening, pumping and bringing forward, and they report the settings and find
    // windows from the two flags.
    void SetUp() override {
        MacPlatform::SetUp();
        file = folder.path + "/a.monkey";
        other = folder.path + "/b.monkey";
        testfixture::WriteText(file, "a");
        testfixture::WriteText(other, "b");
        auto& hooks = platform::Hooks();
        hooks.openFiles = [this](const Lines& paths) { record.opened.push_back(paths); };
        hooks.isSettingsOpen = [this] { return settingsOpen; };
        hooks.isFindReplaceShown = [this] { return findShown; };
        hooks.pumpEvents = [this] { ++record.pumps; };
        macplat::HandedFiles().hooks.bringToFront = [this](int window) { record.fronts.push_back(window); };
    }
    testfixture::TempFolder folder;
    std::string file;
    std::string other;
    OpenRecord record;
    bool settingsOpen = false;
    bool findShown = false;
};

TEST_F(HandedFiles, FilesRequestedDuringStartUpJoinTheStartUpListsAndTheLastIsActive) {
    // Paths arrive separated by tabs. The folder and the missing file are dropped, and nothing
    // opens while the start-up runs.
    macplat::HandleOpenFiles(file + "\t" + folder.path);
    macplat::HandleOpenFiles(folder.path + "/missing.monkey\t" + other);
    EXPECT_TRUE(record.opened.empty());

    macplat::StartupOpenLists lists;
    lists.commandLineFiles = {"/given.monkey"};
    lists.sessionFiles = {"/remembered.monkey"};
    lists.activeFile = "/remembered.monkey";
    lists.mainSource = "/main.monkey";
    // Taking the start-up lists pumps events once and appends every kept path to both the
    // command-line list and the session list. It also makes the last path active and clears
    // mainSource.
    macplat::OpenPendingFiles(lists);
    EXPECT_EQ(record.pumps, 1);
    EXPECT_EQ(lists.commandLineFiles, (Lines{"/given.monkey", file, other}));
    EXPECT_EQ(lists.sessionFiles, (Lines{"/remembered.monkey", file, other}));
    EXPECT_EQ(lists.activeFile, other);
    EXPECT_EQ(lists.mainSource, "");

    // Already in the lists: becoming ready opens nothing twice.
    macplat::SetEditorReady(true);
    EXPECT_TRUE(record.opened.empty());
}

TEST_F(HandedFiles, FilesRequestedAfterTheStartUpListsWereTakenOpenWhenTheEditorIsReady) {
    macplat::StartupOpenLists lists;
    // The lists are taken before anything was handed over, so the later file waits for
    // SetEditorReady. It then opens and window 0 is brought forward.
    macplat::OpenPendingFiles(lists);
    macplat::HandleOpenFiles(file);
    EXPECT_TRUE(record.opened.empty());
    macplat::SetEditorReady(true);
    EXPECT_EQ(record.opened, std::vector<Lines>{Lines{file}});
    EXPECT_EQ(record.fronts, std::vector<int>{0});
}

TEST_F(HandedFiles, AReadyEditorOpensRequestedFilesAtOnceAndBringsTheRightWindowForward) {
    macplat::SetEditorReady(true);
    struct Case {
        bool settings;
        bool find;
        int front;
    };
    // The window brought forward is 1 while settings are open, even when find is also shown; it is
    // 2 when only find is shown, and 0 otherwise. The folder in each request is dropped.
    for (const auto& test : {Case{false, false, 0}, Case{true, true, 1}, Case{false, true, 2}}) {
        record = {};
        settingsOpen = test.settings;
        findShown = test.find;
        macplat::HandleOpenFiles(folder.path + "\t" + file);
        EXPECT_EQ(record.opened, std::vector<Lines>{Lines{file}});
        EXPECT_EQ(record.fronts, std::vector<int>{test.front});
    }
    record = {};
    // A folder alone or an empty string opens nothing and brings no window forward.
    macplat::HandleOpenFiles(folder.path);
    macplat::HandleOpenFiles("");
    EXPECT_TRUE(record.opened.empty());
    EXPECT_TRUE(record.fronts.empty());
}

// ---- Start-up, events and shut-down ----

TEST_F(HandedFiles, TheBuildsRolesCallTheMacProceduresAtEachPointInOrder) {
    // The help hook refuses, so the navigation further down is reported to it but the listener
    // gets no message.
    Lines followed;
    platform::Hooks().followHelpNavigation = [&followed](const std::string& address) {
        followed.push_back(address);
        return false;
    };
    SetSystem(10, 15);
    fakecocoa::State().functionBarValue = 1;
    // Roles returns the table the macOS build uses; the calls below follow it from preparing the
    // process to the windows closing.
    const platform::PlatformRoles& roles = macplat::Roles();

    // Before the settings: the Touch Bar default, the appearance observer, the safe
    // string method and the help views' navigation policy.
    roles.prepareProcess();
    // With the stored value 1, prepareProcess writes NO, registers one appearance observer, and
    // makes a null UTF-8 string yield nil.
    EXPECT_EQ(fakecocoa::SentStartingWith("NSUserDefaults setBool"),
              Lines{"NSUserDefaults setBool:forKey: NO NSFunctionBarAPIEnabled"});
    EXPECT_EQ(fakecocoa::SentStartingWith("NSApplication addObserver").size(), 1u);
    EXPECT_EQ(
        macrt::SendToClass<Object>("NSString", "stringWithUTF8String:", static_cast<const char*>(nullptr)),
        nullptr);
    EXPECT_TRUE(roles.loadEditingComponent());

    // A file the system hands over while the start-up runs joins its lists; one handed
    // over once the program is ready opens at once.
    roles.filesHandedOver(file);
    // The file was handed over before the start-up lists were taken, so it waits. It then joins
    // the command-line list and becomes active when takeEarlyOpenRequests pumps once.
    EXPECT_TRUE(record.opened.empty());
    platform::StartupOpenLists lists;
    roles.takeEarlyOpenRequests(lists);
    EXPECT_EQ(record.pumps, 1);
    EXPECT_EQ(lists.commandLineFiles, Lines{file});
    EXPECT_EQ(lists.activeFile, file);
    // After programReady, a handed file opens at once and window 0 comes forward.
    roles.programReady();
    roles.filesHandedOver(other);
    EXPECT_EQ(record.opened, std::vector<Lines>{Lines{other}});
    EXPECT_EQ(record.fronts, std::vector<int>{0});

    // An editing component's scroll view is adjusted as it is made.
    fakecocoa::MakeScrollViewClass("ScrollOfRoles", nullptr, true);
    Object editorView =
        fakecocoa::MakeEditorView(fakecocoa::MakeScrollView("ScrollOfRoles", {0, 0, 500, 300}, 20));
    // Views are passed to the roles as uintptr_t handles, so the object pointer is reinterpreted.
    roles.editorCreated(reinterpret_cast<std::uintptr_t>(editorView));
    EXPECT_EQ(fakecocoa::SentStartingWith("ScrollOfRoles setAutomaticallyAdjustsContentInsets:"),
              Lines{"ScrollOfRoles setAutomaticallyAdjustsContentInsets: NO"});
    // Its background colours the scroll view around it.
    roles.editorBackgroundSet(reinterpret_cast<std::uintptr_t>(editorView), 0x3366FF);
    // editorBackgroundSet colours the same scroll view, with the components worked out for
    // 0x3366FF above.
    EXPECT_EQ(fakecocoa::SentStartingWith("ScrollOfRoles setBackgroundColor:"),
              Lines{"ScrollOfRoles setBackgroundColor: 1 0.4 0.2"});
    // A field's insertion is the toolkit's, through the window's field editor.
    EXPECT_FALSE(roles.insertAtCaret(reinterpret_cast<std::uintptr_t>(editorView), "%File%"));

    // A help view's navigations come through the application delegate's policy, which
    // asks the program: the toolkit's own report must not come too.
    Object webView = fakecocoa::New("FakeWebView");
    // helpViewCreated makes the application delegate the web view's policy delegate. The
    // delegate's policy method then passes the request's URL text to followHelpNavigation.
    EXPECT_TRUE(roles.helpViewCreated(reinterpret_cast<std::uintptr_t>(webView)));
    EXPECT_EQ(fakecocoa::SentStartingWith("FakeWebView"),
              Lines{"FakeWebView setPolicyDelegate: the application delegate"});
    Object url = fakecocoa::New("NSURL");
    fakecocoa::Data(url).text = "file:///docs/demo.monkey";
    Object request = fakecocoa::New("FakeRequest");
    fakecocoa::Data(request).url = url;
    macrt::Send<void>(fakecocoa::ApplicationDelegate(),
                      "webView:decidePolicyForNavigationAction:request:frame:decisionListener:", webView,
                      Object{}, request, Object{}, fakecocoa::New("FakeListener"));
    EXPECT_EQ(followed, Lines{"file:///docs/demo.monkey"});
    // The hook returned false, so the listener is sent nothing.
    EXPECT_TRUE(fakecocoa::SentStartingWith("FakeListener").empty());

    // The idle task takes the appearance flag the observer raised.
    EXPECT_FALSE(roles.takeAppearanceChanged());
    SendAppearanceChange("effectiveAppearance", fakecocoa::NewString("dark"));
    // One appearance change raises the flag, and the first take lowers it again.
    EXPECT_TRUE(roles.takeAppearanceChanged());
    EXPECT_FALSE(roles.takeAppearanceChanged());

    fakecocoa::State().sent.clear();
    // Before a file requester the application is made regular again, and that one message is all
    // that is sent.
    roles.beforeFileRequester();
    EXPECT_EQ(fakecocoa::State().sent, Lines{"NSApplication setActivationPolicy: 0"});

    // From the exit on, nothing more is opened.
    roles.programEnding();
    // windowsClosed runs after programEnding, and record.opened still holds only the one entry
    // from the earlier handed file.
    roles.windowsClosed();
    roles.filesHandedOver(file);
    EXPECT_EQ(record.opened.size(), 1u);
}

// ---- The Trash ----

class Trash : public MacPlatform {
  protected:
    // Translations come from the English language file so dialog texts can be compared word for
    // word. Dialogs are scripted, and any already recorded are taken away. The folder where
    // trashed items are expected is created before its path is handed to the recorder state.
    void SetUp() override {
        MacPlatform::SetUp();
        core::ResetTranslations();
        core::SetEnglishLanguageDocument(core::LoadLanguageFile(VOSTREL_SOURCE_DIR "/resources/english.ini"));
        tk::ScriptDialogs(true);
        tk::TakeShownDialogs();
        std::filesystem::create_directory(trashFolder);
        fakecocoa::State().trashFolder = trashFolder;
        file = folder.path + "/old.monkey";
        testfixture::WriteText(file, "x");
        auto& hooks = platform::Hooks();
        hooks.refreshExplorer = [this] { refreshes.push_back("explorer"); };
        hooks.refreshProjects = [this] { refreshes.push_back("projects"); };
    }
    // Scripting is switched off and translations are reset before the base TearDown clears the
    // hooks.
    void TearDown() override {
        tk::ScriptDialogs(false);
        core::ResetTranslations();
        MacPlatform::TearDown();
    }
    // Queues the answer for the next dialog shown.
    static void Answer(int answer) {
        tk::ScriptedAnswer scripted;
        scripted.answer = answer;
        tk::PushDialogAnswer(scripted);
    }
    // Takes the recorded dialogs, which empties the record, and returns their texts in order.
    static Lines ShownTexts() {
        Lines texts;
        for (const auto& shown : tk::TakeShownDialogs()) texts.push_back(shown.text);
        return texts;
    }
    testfixture::TempFolder folder;
    // Built from folder.path, so folder must stay declared before this member, since members are
    // initialised in declaration order.
    std::string trashFolder = folder.path + "/Trash";
    std::string file;
    Lines refreshes;
};

// The explorer's delete is the Trash's, refreshing the program's lists through its hooks.
TEST_F(Trash, TheExplorersDeleteThroughTheBuildsRolesRefreshesTheProgramsLists) {
    // The hooks are replaced after SetUp so the recorded refreshes show they arrive through the
    // roles.
    auto& hooks = platform::Hooks();
    hooks.refreshExplorer = [this] { refreshes.push_back("program's explorer"); };
    hooks.refreshProjects = [this] { refreshes.push_back("program's projects"); };
    macplat::Roles().prepareProcess();
    Answer(tk::AnswerYes);
    // deleteToRecycleBin reports through an optional: true after moving a confirmed file, and
    // false when the answer is No.
    EXPECT_EQ(macplat::Roles().deleteToRecycleBin(file), std::optional<bool>(true));
    EXPECT_TRUE(std::filesystem::exists(trashFolder + "/old.monkey"));
    EXPECT_EQ(refreshes, (Lines{"program's explorer", "program's projects"}));
    Answer(tk::AnswerNo);
    EXPECT_EQ(macplat::Roles().deleteToRecycleBin(trashFolder + "/old.monkey"), std::optional<bool>(false));
}

TEST_F(Trash, AConfirmedFileGoesToTheTrashAndTheListsAreRefreshed) {
    Answer(tk::AnswerYes);
    // After Yes, the file URL is made with isDirectory NO. The file then moves into the trash
    // folder, and the explorer and then the projects are refreshed.
    EXPECT_TRUE(macplat::DeleteToRecycleBin(file));
    EXPECT_EQ(ShownTexts(), Lines{"Do you really want to delete the file 'old.monkey'?"});
    EXPECT_EQ(fakecocoa::SentStartingWith("NSURL"),
              Lines{"NSURL fileURLWithPath:isDirectory: " + file + " NO"});
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(trashFolder + "/old.monkey"));
    EXPECT_EQ(refreshes, (Lines{"explorer", "projects"}));
}

TEST_F(Trash, AFolderIsAskedForByItsNameAndTrashedAsAFolder) {
    const std::string sub = folder.path + "/Build";
    std::filesystem::create_directory(sub);
    Answer(tk::AnswerYes);
    // The trailing slash stays in the URL path, while the question names the folder by its last
    // component, Build, without the slash; isDirectory is YES.
    EXPECT_TRUE(macplat::DeleteToRecycleBin(sub + "/"));
    EXPECT_EQ(ShownTexts(), Lines{"Do you really want to delete the folder 'Build'?"});
    EXPECT_EQ(fakecocoa::SentStartingWith("NSURL"),
              Lines{"NSURL fileURLWithPath:isDirectory: " + sub + "/ YES"});
}

TEST_F(Trash, ARefusedMoveIsReportedAsAFailureAndTheFileStays) {
    // Here the trash call refuses: the error follows the question, the file stays and nothing is
    // refreshed.
    fakecocoa::State().trashSucceeds = false;
    Answer(tk::AnswerYes);
    EXPECT_FALSE(macplat::DeleteToRecycleBin(file));
    EXPECT_EQ(ShownTexts(),
              (Lines{"Do you really want to delete the file 'old.monkey'?", "Could not delete file!"}));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(refreshes.empty());
}

// After No, nothing moves. A missing path returns false without asking, which is why only one
// question was shown, and NSFileManager is never messaged.
TEST_F(Trash, AnsweringNoOrAMissingPathDeletesNothing) {
    Answer(tk::AnswerNo);
    EXPECT_FALSE(macplat::DeleteToRecycleBin(file));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(macplat::DeleteToRecycleBin(folder.path + "/missing.monkey"));
    EXPECT_EQ(ShownTexts(), Lines{"Do you really want to delete the file 'old.monkey'?"});
    EXPECT_TRUE(fakecocoa::SentStartingWith("NSFileManager").empty());
    EXPECT_TRUE(refreshes.empty());
}

TEST_F(Trash, WithoutATrashCallTheFileIsDeletedForGoodAndThatIsSaid) {
    // Without the trash method, the confirmed file is removed for good, File deleted. is shown,
    // and the lists are still refreshed.
    fakecocoa::State().trashCallExists = false;
    Answer(tk::AnswerYes);
    EXPECT_TRUE(macplat::DeleteToRecycleBin(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ShownTexts(), (Lines{"Do you really want to delete the file 'old.monkey'?", "File deleted."}));
    EXPECT_EQ(refreshes, (Lines{"explorer", "projects"}));
}

// ---- The program folder ----

TEST(MacProgramFolder, TheSecurityToolsAnswerIsItsSecondField) {
    // The answer is split at tabs and the second field is taken, up to the next tab or the line
    // end. An answer with no tab gives its single line without the newline, and an empty answer
    // gives empty text.
    const std::pair<std::string, std::string> cases[] = {
        {"translocated\t/Applications/Vostrel.app/Contents/MacOS/Vostrel\n",
         "/Applications/Vostrel.app/Contents/MacOS/Vostrel"},
        {"a\t/b c/d\tmore\n", "/b c/d"},
        {"/Applications/Vostrel.app/Contents/MacOS/Vostrel\n",
         "/Applications/Vostrel.app/Contents/MacOS/Vostrel"},
        {"", ""},
    };
    for (const auto& [output, path] : cases)
        EXPECT_EQ(macplat::ReadTranslocationAnswer(output), path) << output;
}

class ProgramFolder : public MacPlatform {
  protected:
    // programPath returns kRunningCopy. Every run of the security tool is recorded and answered
    // with toolAnswer, exit code 0, and toolStarts as the started flag.
    void SetUp() override {
        MacPlatform::SetUp();
        auto& system = macplat::HandedFiles().system;
        system.programPath = [] { return std::string(kRunningCopy); };
        system.runTool = [this](const std::string& program, const Lines& args) {
            Lines call{program};
            call.insert(call.end(), args.begin(), args.end());
            toolCalls.push_back(call);
            tk::CollectedOutput output;
            output.started = toolStarts;
            output.exitCode = 0;
            output.output = toolAnswer;
            return output;
        };
    }
    static constexpr const char* kRunningCopy =
        "/private/var/folders/x/T/AppTranslocation/1A2B/d/Vostrel.app/Contents/MacOS/Vostrel";
    testfixture::TempFolder folder;
    std::vector<Lines> toolCalls;
    bool toolStarts = true;
    std::string toolAnswer;
};

TEST_F(ProgramFolder, ATranslocatedProgramReportsTheFolderOfItsOriginalBundleAndLeavesItsQuarantine) {
    const std::string original = folder.path + "/My Apps/Vostrel.app/Contents/MacOS/Vostrel";
    testfixture::WriteText(original, "binary");
    toolAnswer = std::string(kRunningCopy) + "\t" + original + "\n";
    // The tool names an existing, non-empty binary, so the folder holding its .app bundle is
    // returned with a trailing slash: .../My Apps/Vostrel.app/Contents/MacOS/Vostrel gives .../My
    // Apps/.
    EXPECT_EQ(macplat::GetProgramFolder(), folder.path + "/My Apps/");
    // The start-up asks the build's roles where the settings may lie.
    EXPECT_EQ(macplat::Roles().programFolder(), folder.path + "/My Apps/");
    // Asked once, with the path as an argument of its own, and no other tool run.
    const Lines query{"/usr/bin/security", "translocate-original-path", kRunningCopy};
    // toolCalls holds a single call after two lookups, so the answer is kept after the first one.
    EXPECT_EQ(toolCalls, std::vector<Lines>{query});
}

TEST_F(ProgramFolder, WithoutAUsableAnswerTheRunningCopysFolderCounts) {
    // The folder that holds the running copy's .app bundle, with its trailing slash.
    const std::string running = "/private/var/folders/x/T/AppTranslocation/1A2B/d/";
    struct Case {
        bool starts;
        std::string answer;
    };
    const std::string empty = folder.path + "/Empty.app/Contents/MacOS/Vostrel";
    testfixture::WriteText(empty, "");
    // In turn, the tool does not start, names a missing binary, names an empty one, or names a
    // relative path; each time the running copy's folder is used.
    for (const auto& test :
         {Case{false, ""}, Case{true, "x\t" + folder.path + "/Gone.app/Contents/MacOS/Vostrel\n"},
          Case{true, "x\t" + empty + "\n"}, Case{true, "x\trelative/Vostrel\n"}}) {
        // translocationChecked is cleared so that each case asks the tool again.
        macplat::HandedFiles().translocationChecked = false;
        toolStarts = test.starts;
        toolAnswer = test.answer;
        EXPECT_EQ(macplat::GetProgramFolder(), running) << test.answer;
    }
}

// ---- Help views ----

TEST_F(MacPlatform, FindingInTheHelpPageAsksTheWebViewWithTheBoxesSettings) {
    Object webView = fakecocoa::New("FakeWebView");
    // The three flags reach searchFor:direction:caseSensitive:wrap: in that order, with true as
    // YES. The result is whatever the web view's search returns.
    EXPECT_TRUE(macplat::FindInHelpPage(webView, "Print", true, false, true));
    fakecocoa::State().searchFinds = false;
    EXPECT_FALSE(macplat::FindInHelpPage(webView, "Print", false, true, false));
    EXPECT_EQ(fakecocoa::State().sent,
              (Lines{"NSString stringWithUTF8String: Print",
                     "FakeWebView searchFor:direction:caseSensitive:wrap: Print YES NO YES",
                     "NSString stringWithUTF8String: Print",
                     "FakeWebView searchFor:direction:caseSensitive:wrap: Print NO YES NO"}));
}

TEST_F(MacPlatform, HelpNavigationIsDecidedByTheProgram) {
    Lines asked;
    bool allow = true;
    platform::Hooks().followHelpNavigation = [&](const std::string& address) {
        asked.push_back(address);
        return allow;
    };
    // The policy method is installed on the application delegate, and WatchHelpNavigation makes
    // that delegate the view's policy delegate.
    ASSERT_TRUE(macplat::InstallHelpNavigationPolicy());
    Object webView = fakecocoa::New("FakeWebView");
    macplat::WatchHelpNavigation(webView);
    EXPECT_EQ(fakecocoa::SentStartingWith("FakeWebView"),
              Lines{"FakeWebView setPolicyDelegate: the application delegate"});

    // Builds a request whose URL carries the address and sends it through the delegate's policy
    // method, as a navigation would.
    auto navigate = [&](const std::string& address) {
        Object url = fakecocoa::New("NSURL");
        fakecocoa::Data(url).text = address;
        Object request = fakecocoa::New("FakeRequest");
        fakecocoa::Data(request).url = url;
        macrt::Send<void>(fakecocoa::ApplicationDelegate(),
                          "webView:decidePolicyForNavigationAction:request:frame:decisionListener:", webView,
                          Object{}, request, Object{}, fakecocoa::New("FakeListener"));
    };
    navigate("file:///docs/index.html");
    allow = false;
    navigate("file:///src/main.monkey");
    EXPECT_EQ(asked, (Lines{"file:///docs/index.html", "file:///src/main.monkey"}));
    // Both addresses were asked about, but only the allowed one told the listener to use the
    // request.
    EXPECT_EQ(fakecocoa::SentStartingWith("FakeListener"), Lines{"FakeListener use"});
}

// ---- The shell ----

TEST_F(MacPlatform, TheOpenToolGetsTheTextOrPathAsAnArgumentOfItsOwn) {
    std::vector<Lines> started;
    // Started programs are recorded and not run.
    macplat::Shell().startProgram = [&](const std::string& program, const Lines& args) {
        Lines call{program};
        call.insert(call.end(), args.begin(), args.end());
        started.push_back(call);
        return true;
    };
    testfixture::TempFolder folder;
    // The quotes and spaces in the name must reach the tool unchanged, as a single argument.
    const std::string file = folder.path + "/a \"quoted\" name.monkey";
    testfixture::WriteText(file, "x");

    macplat::OpenWithShell("example.com", false);
    macplat::OpenWithShell("/Users/me/docs/index.html", false);
    macplat::OpenWithShell("-a", true);
    macplat::ShowInExplorer(file);
    macplat::ShowInExplorer(folder.path + "/missing");
    macplat::ShowInExplorer("");
    EXPECT_EQ(started, (std::vector<Lines>{{"/usr/bin/open", "http://example.com"},
                                           {"/usr/bin/open", "/Users/me/docs/index.html"},
                                           {"/usr/bin/open", "-R", file}}));
}

// The macOS build picks the macOS roles; that choice is compiled only there, so it is
// compiled here as the macOS build sees it.
TEST(MacRolesBuild, TheMacBuildsChoiceOfRolesCompiles) {
    const std::string compiler = "/usr/bin/g++";
    REQUIRE_PACKAGED_PROGRAM(compiler, "build-essential");
    const std::string source = VOSTREL_SOURCE_DIR;
    // Runs a syntax-only compile of build_roles.cpp with __APPLE__ defined and the source tree on
    // the include path. Warnings from -Wall and -Wextra would show up in errorOutput, which must
    // be empty.
    auto result = tk::RunAndCollectOutput(compiler,
                                          {"-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-D__APPLE__",
                                           "-I" + source + "/src", source + "/src/platform/build_roles.cpp"},
                                          {}, 60000);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.errorOutput;
    EXPECT_EQ(result.errorOutput, "");
}

}  // namespace

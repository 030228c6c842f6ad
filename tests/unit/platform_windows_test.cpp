// The Windows build's own procedures, run here over a recording stand-in for the Win32
// desktop (winos), and compiled for Windows by the MinGW cross-compiler.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "build_fixture.h"
#include "logic/paths.h"
#include "platform/windows/editing_component.h"
#include "platform/windows/win_desktop_os.h"
#include "platform/windows/windows_integration.h"
#include "platform/windows/windows_roles.h"
#include "toolkit/events.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"
#include "windows_syntax_check.h"

namespace {

struct FakeEdit {
    std::u16string text;
    winos::EditSelection selection;
};

// What the procedures did to the desktop, in order.
struct FakeDesktop {
    // Each recording procedure appends one readable line here, so a test can compare the exact
    // sequence of desktop calls its procedure made.
    std::vector<std::string> calls;
    // Read by IsControlKeyDown, so tests decide whether the key filters see Control held.
    bool controlDown = false;
    // Returned by SystemVersion; the Control+A test switches it between 60 and 61 to choose
    // whether the field filter acts.
    int version = 100;
    // Edit fields by handle. Reads go through operator[], so asking about an unknown handle
    // inserts an empty field with a zero selection rather than failing.
    std::map<winos::Handle, FakeEdit> edits;
    // The window holding keyboard focus; FocusWindow sets it and HasKeyboardFocus compares against
    // it.
    winos::Handle focus = nullptr;
    // Message filters in installation order, so tests can check which filter function went onto
    // which window.
    std::vector<winos::MessageFilter> filters;
    // The single installed key hook, or null once RemoveKeyHook runs; installing again overwrites
    // it.
    winos::KeyFilter keyFilter = nullptr;
    std::string resource;  // the program's carried data
    // Returned whole by ListTopLevelWindows in the order given, which the exit test treats as
    // front-to-back order.
    std::vector<winos::TopLevelWindow> topLevel;
};
// One global desktop shared by every test; the fixture's SetUp replaces it so no recorded call or
// field carries over between tests.
FakeDesktop desktop;

// Truncates each UTF-16 unit to one char, which keeps ASCII text readable in assertions and
// failure messages.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// Names a handle by its pointer value in decimal, so 0x30 becomes "48"; the expected call lists
// build their names the same way.
std::string HandleName(winos::Handle handle) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(handle));
}

}  // namespace

namespace winos {

// Records the window and the filter but never delivers messages; tests call the stored filter
// themselves.
bool FilterWindowMessages(Handle window, MessageFilter filter) {
    desktop.calls.push_back("filter " + HandleName(window));
    desktop.filters.push_back(filter);
    return true;
}
bool InstallKeyHook(KeyFilter filter) {
    desktop.calls.push_back("key hook");
    desktop.keyFilter = filter;
    return true;
}
void RemoveKeyHook() {
    desktop.calls.push_back("no key hook");
    desktop.keyFilter = nullptr;
}
bool IsControlKeyDown() {
    return desktop.controlDown;
}
int SystemVersion() {
    return desktop.version;
}
EditSelection ReadEditSelection(Handle edit) {
    return desktop.edits[edit].selection;
}
std::u16string ReadEditText(Handle edit) {
    return desktop.edits[edit].text;
}
// Records the range and moves the selection, so the ReplaceEditSelection that follows acts on it,
// as in "select 6 12" before a word is deleted.
void SelectEditRange(Handle edit, int start, int end) {
    desktop.calls.push_back("select " + std::to_string(start) + " " + std::to_string(end));
    desktop.edits[edit].selection = {start, end};
}
// Splices the text into the selected range and leaves a caret after it: "run " with caret 4 and
// "%File%" gives "run %File%" with caret 10. Each byte becomes one UTF-16 unit, so offsets line up
// only for single-byte text.
void ReplaceEditSelection(Handle edit, const std::string& text, bool undoable) {
    desktop.calls.push_back("replace '" + text + "'" + (undoable ? " undoable" : ""));
    FakeEdit& field = desktop.edits[edit];
    const auto start = static_cast<std::size_t>(field.selection.start);
    const auto end = static_cast<std::size_t>(field.selection.end);
    field.text =
        field.text.substr(0, start) + std::u16string(text.begin(), text.end()) + field.text.substr(end);
    const int caret = static_cast<int>(start + text.size());
    field.selection = {caret, caret};
}
// Only logs; the fake selection is left as it was.
void PostSelectAll(Handle) {
    desktop.calls.push_back("select all");
}
bool HasKeyboardFocus(Handle window) {
    return desktop.focus == window;
}
// Moves focus in the fake, so a later HasKeyboardFocus on that window reports true.
void FocusWindow(Handle window) {
    desktop.calls.push_back("focus");
    desktop.focus = window;
}
// Logs the key, value name and value on one line; no state is kept.
bool WriteVolatileUserValue(const std::string& keyPath, const std::string& valueName, std::uint32_t value) {
    desktop.calls.push_back("registry " + keyPath + " " + valueName + "=" + std::to_string(value));
    return true;
}
bool ShellOpen(const std::string& target) {
    desktop.calls.push_back("open " + target);
    return true;
}
bool RevealInFileManager(const std::string& path) {
    desktop.calls.push_back("reveal " + path);
    return true;
}
void TurnOffCriticalErrorBoxes() {
    desktop.calls.push_back("no critical-error boxes");
}
// Returns the test's resource text whatever name is asked for, and logs the name so the start-up
// test can see which resource was requested.
std::string_view ReadProgramResource(const std::string& name) {
    desktop.calls.push_back("resource " + name);
    return desktop.resource;
}
std::vector<TopLevelWindow> ListTopLevelWindows() {
    desktop.calls.push_back("list windows");
    return desktop.topLevel;
}
// Only logs; the listed windows stay in topLevel, so each windowsClosed call sees the same list.
void PostCloseRequest(Handle window) {
    desktop.calls.push_back("close " + HandleName(window));
}
// Always fails after logging, so a load through the desktop procedures never succeeds here.
bool LoadLibraryAt(const std::string& path) {
    desktop.calls.push_back("load " + path);
    return false;
}

}  // namespace winos

namespace {

// The toolkit window number that help-view commands are posted to, checked on each menu-choice
// event.
constexpr int kMainWindow = 0;
// Distinct pointer values used only as map keys and names; nothing dereferences them.
winos::Handle const kField = reinterpret_cast<winos::Handle>(0x10);
winos::Handle const kOtherWindow = reinterpret_cast<winos::Handle>(0x20);

class WindowsIntegration : public ::testing::Test {
  protected:
    void SetUp() override {
        desktop = FakeDesktop{};
        winplat::ResetIntegration();
        // Drains the toolkit's queue until it reports NoEvent, so commands posted by an earlier
        // test are not read as this one's.
        while (tk::EventWait(0).kind != tk::NoEvent) {
        }
    }
    void TearDown() override {
        winplat::ResetIntegration();
        // Clearing the platform hooks matters because RecordHooks installs lambdas that capture a
        // test's local Recorded by reference; left installed they would refer to a destroyed
        // object.
        platform::Hooks() = {};
    }
};

// ---- Loading the editing component ----

constexpr std::string_view kLibraryBytes = "MZ carried library bytes";
constexpr const char* kProgramFolder = "C:\\Program Files\\Vostrel\\";
constexpr const char* kSettingsFolder = "C:\\Users\\me\\AppData\\Roaming\\Vostrel\\";

// Files, loads and writes in memory.
struct FakeFiles {
    // Path to contents; a path counts as present only when it is a key here.
    std::map<std::string, std::string> files;
    // Paths that exist but that loadLibrary reports as failing to load.
    std::set<std::string> unloadable;
    // When false, every write fails and nothing is added to written or files.
    bool settingsWritable = true;
    // Every load attempt in order, failed ones included, so tests see which places were tried.
    std::vector<std::string> loaded;
    std::vector<std::string> written;

    // Builds a loader whose reads, writes and loads all go through this object's containers; the
    // settings folder is fixed and ignores the flag passed to it.
    winplat::ComponentLoader Loader(const std::string& programFolder = kProgramFolder) {
        winplat::ComponentLoader loader;
        loader.programFolder = programFolder;
        loader.settingsFolder = [](bool) { return std::string(kSettingsFolder); };
        loader.readFile = [this](const std::string& path, std::string& bytes) {
            auto found = files.find(path);
            if (found == files.end()) return false;
            bytes = found->second;
            return true;
        };
        loader.writeFile = [this](const std::string& path, std::string_view bytes) {
            if (!settingsWritable) return false;
            written.push_back(path);
            files[path] = std::string(bytes);
            return true;
        };
        // A load succeeds only for a present path not marked unloadable; the attempt is recorded
        // either way.
        loader.loadLibrary = [this](const std::string& path) {
            loaded.push_back(path);
            return files.contains(path) && !unloadable.contains(path);
        };
        return loader;
    }
};

// The carried library the loading tests expect to find or write: its file name and its bytes.
winplat::CarriedLibrary Library() {
    return {"Scintilla.dll", kLibraryBytes};
}

// With nothing on disk the carried bytes are written once to the settings folder, and that copy is
// the only load attempt.
TEST(EditingComponent, WithNoCopyAnywhereTheLibraryIsWrittenToTheSettingsFolderAndLoadedFromThere) {
    FakeFiles disk;
    ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    const std::string ownCopy = std::string(kSettingsFolder) + "Scintilla.dll";
    EXPECT_EQ(disk.written, std::vector<std::string>{ownCopy});
    EXPECT_EQ(disk.files[ownCopy], kLibraryBytes);
    EXPECT_EQ(disk.loaded, std::vector<std::string>{ownCopy});
}

// A copy under Resources in the program folder whose bytes equal the carried ones is loaded
// directly, with no write.
TEST(EditingComponent, AnIdenticalCopyBesideTheProgramIsLoadedAndNothingIsWritten) {
    FakeFiles disk;
    const std::string beside = std::string(kProgramFolder) + "Resources\\Scintilla.dll";
    disk.files[beside] = std::string(kLibraryBytes);
    ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    EXPECT_EQ(disk.loaded, std::vector<std::string>{beside});
    EXPECT_TRUE(disk.written.empty());
}

// Contents are compared before loading: the mismatching copy in the program folder is never tried
// and is left unchanged, and the library comes from the settings folder instead.
TEST(EditingComponent, ADifferentCopyIsNeitherLoadedNorOverwritten) {
    FakeFiles disk;
    const std::string foreign = std::string(kProgramFolder) + "Scintilla.dll";
    disk.files[foreign] = "MZ something else";
    ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    EXPECT_EQ(disk.files[foreign], "MZ something else");
    for (const auto& path : disk.loaded) EXPECT_NE(path, foreign);
    EXPECT_EQ(disk.loaded, std::vector<std::string>{std::string(kSettingsFolder) + "Scintilla.dll"});
}

// The copy directly in the program folder is tried before the one under Contents\Resources; when
// the first fails to load the search moves on and the second succeeds, giving two load attempts.
TEST(EditingComponent, ACopyThatDoesNotLoadIsPassedOverForTheNextPlace) {
    FakeFiles disk;
    const std::string locked = std::string(kProgramFolder) + "Scintilla.dll";
    const std::string next = std::string(kProgramFolder) + "Contents\\Resources\\Scintilla.dll";
    disk.files[locked] = disk.files[next] = std::string(kLibraryBytes);
    disk.unloadable.insert(locked);
    ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    EXPECT_EQ(disk.loaded, (std::vector<std::string>{locked, next}));
}

// An existing settings copy with different bytes is overwritten with the carried bytes before it
// is loaded.
TEST(EditingComponent, AStaleCopyInTheSettingsFolderIsReplaced) {
    FakeFiles disk;
    const std::string ownCopy = std::string(kSettingsFolder) + "Scintilla.dll";
    disk.files[ownCopy] = "MZ an older version";
    ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    EXPECT_EQ(disk.files[ownCopy], kLibraryBytes);
    EXPECT_EQ(disk.loaded, std::vector<std::string>{ownCopy});
}

// With no copy anywhere and the write refused, loading fails without a single load attempt.
TEST(EditingComponent, AReadOnlySettingsFolderAndNoLoadableCopyFail) {
    FakeFiles disk;
    disk.settingsWritable = false;
    EXPECT_FALSE(winplat::LoadEditingComponent(disk.Loader(), Library()));
    EXPECT_TRUE(disk.loaded.empty());
}

// Copies sit both under the relative folder and bare in the current folder; the load still
// succeeds through the absolute settings folder, and no attempt may use a relative path.
TEST(EditingComponent, OnlyAbsolutePathsAreEverLoaded) {
    // A relative program folder would mean whatever lies in the current folder.
    for (const std::string programFolder : {"", ".\\", "Vostrel\\"}) {
        FakeFiles disk;
        disk.files[programFolder + "Scintilla.dll"] = std::string(kLibraryBytes);
        disk.files["Scintilla.dll"] = std::string(kLibraryBytes);
        ASSERT_TRUE(winplat::LoadEditingComponent(disk.Loader(programFolder), Library()));
        for (const auto& path : disk.loaded)
            EXPECT_TRUE(core::IsAbsolutePath(path, core::kWindowsRules)) << programFolder << ": " << path;
    }
}

TEST(EditingComponent, TheCarriedDataIsReadAsANameAndTheBytesAfterIt) {
    using namespace std::string_literals;
    // The name takes two bytes per character, each character byte followed by a zero, and ends
    // with a zero pair; the library bytes follow. This one reads as "Sci.dll".
    const std::string name = "S\0c\0i\0.\0d\0l\0l\0\0\0"s;
    struct Case {
        std::string blob;
        bool valid;
        std::string fileName;
        std::string bytes;
    };
    // Besides the one valid blob, each case fails: nothing after the name, no terminating zero
    // pair, an empty name, a name containing a backslash, and a name of two dots.
    const Case cases[] = {
        {name + "MZ\0\1"s, true, "Sci.dll", "MZ\0\1"s},
        {name, false, "", ""},                 // no library after the name
        {"S\0c\0i\0"s, false, "", ""},         // the name never ends
        {"\0\0MZ"s, false, "", ""},            // no name
        {"a\0\\\0b\0\0\0MZ"s, false, "", ""},  // a path, not a file name
        {".\0.\0\0\0MZ"s, false, "", ""},
    };
    for (const auto& test : cases) {
        winplat::CarriedLibrary library;
        EXPECT_EQ(winplat::ReadCarriedLibrary(test.blob, library), test.valid) << test.fileName;
        // Fields are checked only for valid blobs; after a failed read they are not asserted.
        if (!test.valid) continue;
        EXPECT_EQ(library.fileName, test.fileName);
        EXPECT_EQ(library.bytes, test.bytes);
    }
}

// The settings copy takes its file name from the carried data, "Sci.dll", not from Library().
TEST(EditingComponent, TheStartUpLoadsTheCarriedDataOnlyWhenItHoldsALibrary) {
    using namespace std::string_literals;
    const std::string carried = "S\0c\0i\0.\0d\0l\0l\0\0\0"s + std::string(kLibraryBytes);
    FakeFiles disk;
    ASSERT_TRUE(winplat::LoadCarriedEditingComponent(disk.Loader(), carried));
    EXPECT_EQ(disk.loaded, std::vector<std::string>{std::string(kSettingsFolder) + "Sci.dll"});
    EXPECT_EQ(disk.files[std::string(kSettingsFolder) + "Sci.dll"], kLibraryBytes);

    // Without carried data (a program built without it) nothing is written or loaded.
    for (const std::string& broken : {""s, "S\0c\0i\0"s, "S\0c\0i\0.\0d\0l\0l\0\0\0"s}) {
        FakeFiles empty;
        // Empty data, an unterminated name or a name with no bytes after it make this return false
        // before any write or load.
        EXPECT_FALSE(winplat::LoadCarriedEditingComponent(empty.Loader(), broken));
        EXPECT_TRUE(empty.written.empty());
        EXPECT_TRUE(empty.loaded.empty());
    }
}

// ---- The main window's raw messages ----

struct Recorded {
    std::vector<std::string> hooks;
};

// Points each platform hook and the integration's writeSettings hook at a lambda that appends a
// label, so a test sees which hooks a message triggered and in what order.
void RecordHooks(Recorded& recorded) {
    auto& hooks = platform::Hooks();
    hooks.noteCloseRequest = [&] { recorded.hooks.push_back("close request"); };
    hooks.noteAppearanceChanged = [&] { recorded.hooks.push_back("appearance"); };
    hooks.closeAllForQuit = [&] { recorded.hooks.push_back("close all"); };
    winplat::Integration().hooks.writeSettings = [&] { recorded.hooks.push_back("write settings"); };
}

// The table: close only notes the request and stays unhandled; the end-session query is answered
// with 1; the end of the session with first set to 1 closes everything, then writes settings;
// colour and theme changes note an appearance change but stay unhandled; a key press does nothing.
TEST_F(WindowsIntegration, MainWindowMessagesNoteWhatHappenedAndAnswerTheSession) {
    struct Case {
        unsigned message;
        std::uintptr_t first;
        bool handled;
        std::intptr_t result;
        std::vector<std::string> hooks;
    };
    const Case cases[] = {
        {winplat::kMessageClose, 0, false, 0, {"close request"}},
        {winplat::kMessageQueryEndSession, 0, true, 1, {}},
        {winplat::kMessageEndSession, 1, true, 0, {"close all", "write settings"}},
        // Another program cancelled the end of the session: we keep running as we were.
        {winplat::kMessageEndSession, 0, true, 0, {}},
        {winplat::kMessageSystemColorChange, 0, false, 0, {"appearance"}},
        {winplat::kMessageThemeChanged, 0, false, 0, {"appearance"}},
        {winplat::kMessageKeyDown, 0, false, 0, {}},
    };
    for (const auto& test : cases) {
        Recorded recorded;
        RecordHooks(recorded);
        // Starts at -1 so a handled message must set it; the result is checked only when handled
        // is true.
        std::intptr_t result = -1;
        const bool handled =
            winplat::HandleMainWindowMessage(kOtherWindow, test.message, test.first, 0, result);
        EXPECT_EQ(handled, test.handled) << test.message;
        if (handled) {
            EXPECT_EQ(result, test.result) << test.message;
        }
        EXPECT_EQ(recorded.hooks, test.hooks) << test.message;
    }
}

// ---- Keys in the help web view ----

TEST_F(WindowsIntegration, HelpViewKeysBecomeCommandsOrAreSwallowed) {
    // kRepeat adds bit 30 to kFresh, and kRelease sets bits 31 and 30 over the same low bits; in
    // the cases only kFresh posts a command.
    constexpr std::intptr_t kFresh = 0x001F0001;
    constexpr std::intptr_t kRepeat = kFresh | (1 << 30);
    constexpr std::intptr_t kRelease = static_cast<std::intptr_t>(0xC01F0001u);
    struct Case {
        const char* what;
        bool control;
        int code;
        std::uintptr_t key;
        std::intptr_t data;
        bool swallowed;
        int command;  // posted to the main window, or kNoCommand
    };
    // With Control held and code 0, N and O post New and Open; S, L and P are swallowed with no
    // command; C passes through. Repeats and releases are swallowed silently, while N without
    // Control and code 3 pass through.
    const Case cases[] = {
        {"Ctrl+N", true, 0, 'N', kFresh, true, core::SWM_New},
        {"Ctrl+O", true, 0, 'O', kFresh, true, core::SWM_Open},
        {"Ctrl+S has no command", true, 0, 'S', kFresh, true, winplat::kNoCommand},
        {"Ctrl+N repeated", true, 0, 'N', kRepeat, true, winplat::kNoCommand},
        {"Ctrl+N released", true, 0, 'N', kRelease, true, winplat::kNoCommand},
        {"Ctrl+L", true, 0, 'L', kFresh, true, winplat::kNoCommand},
        {"Ctrl+P", true, 0, 'P', kFresh, true, winplat::kNoCommand},
        {"Ctrl+C", true, 0, 'C', kFresh, false, winplat::kNoCommand},
        {"N alone", false, 0, 'N', kFresh, false, winplat::kNoCommand},
        {"a peek, not an action", true, 3, 'N', kFresh, false, winplat::kNoCommand},
    };
    for (const auto& test : cases) {
        desktop.controlDown = test.control;
        EXPECT_EQ(winplat::FilterHelpKeys(test.code, test.key, test.data), test.swallowed) << test.what;
        // Commands arrive as toolkit events, so reading the queue right after each call shows
        // whether this key posted one; SetUp's draining makes an empty queue mean none.
        const tk::ToolkitEvent event = tk::EventWait(0);
        if (test.command == winplat::kNoCommand) {
            EXPECT_EQ(event.kind, tk::NoEvent) << test.what;
            continue;
        }
        EXPECT_EQ(event.kind, tk::MenuChoiceEvent) << test.what;
        EXPECT_EQ(event.window, kMainWindow) << test.what;
        EXPECT_EQ(event.object, test.command) << test.what;
    }
}

// The installed hook must be FilterHelpKeys itself, and removing it leaves no hook.
TEST_F(WindowsIntegration, TheHelpKeyFilterIsTheHookThatIsInstalled) {
    winplat::InstallHelpKeyFilter();
    EXPECT_EQ(desktop.keyFilter, &winplat::FilterHelpKeys);
    winplat::RemoveHelpKeyFilter();
    EXPECT_EQ(desktop.keyFilter, nullptr);
}

// ---- Browser emulation ----

TEST_F(WindowsIntegration, BrowserEmulationWritesTheVersionValueUnderTheProgramsName) {
    // Pairs shown: 8 through 11 map to 8888, 9999, 10001 and 11001; 7, 12 and 6999 give 7000; 7000
    // and 11000 pass through unchanged.
    const std::pair<int, std::uint32_t> values[] = {{11, 11001},  {10, 10001},  {9, 9999},
                                                    {8, 8888},    {12, 7000},   {7, 7000},
                                                    {6999, 7000}, {7000, 7000}, {11000, 11000}};
    for (const auto& [version, value] : values)
        EXPECT_EQ(winplat::BrowserEmulationValue(version), value) << version;

    // Writes one value, named after the program's file name, under the feature-control key;
    // version 10 gives 10001.
    winplat::SetBrowserEmulation(10);
    const std::string programName = core::PathFileName(tk::ProgramPath(), false, core::kWindowsRules);
    EXPECT_EQ(desktop.calls,
              std::vector<std::string>{"registry SOFTWARE\\Microsoft\\Internet Explorer\\Main\\"
                                       "FeatureControl\\FEATURE_BROWSER_EMULATION " +
                                       programName + "=10001"});
}

// ---- One-line fields ----

TEST_F(WindowsIntegration, ControlBackspaceDeletesTheWordBeforeTheCaret) {
    struct Case {
        std::u16string text;
        int start;
        int end;
        std::string after;
    };
    // Caret 12 in "first second" removes "second"; trailing spaces go with the word; a tab stops
    // it like a space; caret 8 removes only "se", giving "first cond"; caret 0 removes nothing;
    // the selection 2 to 9 removes "rst sec", giving "fiond".
    const Case cases[] = {
        {u"first second", 12, 12, "first "},   {u"first second  ", 14, 14, "first "},
        {u"first\tsecond", 12, 12, "first\t"}, {u"   ", 3, 3, ""},
        {u"first second", 8, 8, "first cond"}, {u"first second", 0, 0, "first second"},
        {u"first second", 2, 9, "fiond"},  // a selection goes, and only it
    };
    for (const auto& test : cases) {
        desktop.edits[kField] = {test.text, {test.start, test.end}};
        std::intptr_t result = -1;
        EXPECT_TRUE(winplat::HandleEditKeys(kField, winplat::kMessageChar, winplat::kControlBackspaceChar, 0,
                                            result));
        EXPECT_EQ(Narrow(desktop.edits[kField].text), test.after) << Narrow(test.text) << " at " << test.end;
    }
    // The deletion is one undoable replacement.
    desktop.calls.clear();
    desktop.edits[kField] = {u"first second", {12, 12}};
    std::intptr_t result = -1;
    winplat::HandleEditKeys(kField, winplat::kMessageChar, winplat::kControlBackspaceChar, 0, result);
    // Selecting 6 to 12 and replacing it with empty text makes the whole deletion a single
    // undoable replacement.
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"select 6 12", "replace '' undoable"}));
}

TEST_F(WindowsIntegration, ControlASelectsAllOnlyWhereTheFieldLacksIt) {
    constexpr std::intptr_t kRepeatBit = 1 << 30;
    struct Case {
        int version;
        bool control;
        std::intptr_t data;
        bool consumed;
    };
    // Only version 60 with Control held and no repeat bit consumes the key and posts select-all;
    // version 61, a repeat or no Control leaves the key to the field and makes no call.
    const Case cases[] = {
        {60, true, 0, true},
        {61, true, 0, false},
        {60, true, kRepeatBit, false},
        {60, false, 0, false},
    };
    for (const auto& test : cases) {
        desktop.calls.clear();
        desktop.version = test.version;
        desktop.controlDown = test.control;
        std::intptr_t result = -1;
        EXPECT_EQ(
            winplat::HandleEditKeys(kField, winplat::kMessageKeyDown, winplat::kKeyA, test.data, result),
            test.consumed);
        EXPECT_EQ(desktop.calls,
                  test.consumed ? std::vector<std::string>{"select all"} : std::vector<std::string>{});
    }
    std::intptr_t result = -1;
    // A plain character other than Control+Backspace's is left to the field.
    EXPECT_FALSE(winplat::HandleEditKeys(kField, winplat::kMessageChar, 'x', 0, result));
}

// Each installer puts its own filter on the window it is given, in call order.
TEST_F(WindowsIntegration, TheFieldAndContainerFiltersAreTheOnesInstalled) {
    winplat::InstallEditKeys(kField);
    winplat::InstallFlickerFreeContainer(kOtherWindow);
    ASSERT_EQ(desktop.filters.size(), 2u);
    EXPECT_EQ(desktop.filters[0], &winplat::HandleEditKeys);
    EXPECT_EQ(desktop.filters[1], &winplat::SuppressBackgroundErase);
    std::intptr_t result = -1;
    // The container filter handles background-erase and non-client-paint messages itself and
    // leaves others, such as close, to default processing.
    EXPECT_TRUE(
        winplat::SuppressBackgroundErase(kOtherWindow, winplat::kMessageEraseBackground, 0, 0, result));
    EXPECT_TRUE(
        winplat::SuppressBackgroundErase(kOtherWindow, winplat::kMessageNonClientPaint, 0, 0, result));
    EXPECT_FALSE(winplat::SuppressBackgroundErase(kOtherWindow, winplat::kMessageClose, 0, 0, result));
}

// The first insertion moves focus to the field before replacing; once the field is focused, the
// second skips the focus call. "print()" with caret 6 becomes "print(x)".
TEST_F(WindowsIntegration, InsertAtCaretFocusesTheFieldAndReplacesItsSelection) {
    desktop.edits[kField] = {u"print()", {6, 6}};
    desktop.focus = kOtherWindow;
    winplat::InsertAtCaret(kField, "x");
    EXPECT_EQ(Narrow(desktop.edits[kField].text), "print(x)");
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{"focus", "replace 'x' undoable"}));

    desktop.calls.clear();
    winplat::InsertAtCaret(kField, "y");
    EXPECT_EQ(desktop.calls, std::vector<std::string>{"replace 'y' undoable"});
}

// ---- The shell ----

TEST_F(WindowsIntegration, TheShellOpensAddressesAsAddressesAndPathsAsPaths) {
    struct Case {
        std::string text;
        bool keep;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"example.com/docs", false, {"open http://example.com/docs"}},
        {"https://example.com", false, {"open https://example.com"}},
        {"file:///C:/docs/a.html", false, {"open file:///C:/docs/a.html"}},
        {"C:\\docs\\index.html", false, {"open C:\\docs\\index.html"}},
        {"\\\\server\\share\\index.html", false, {"open \\\\server\\share\\index.html"}},
        {"mailto:me@example.com", true, {"open mailto:me@example.com"}},
        {"", false, {}},
    };
    for (const auto& test : cases) {
        desktop.calls.clear();
        winplat::OpenWithShell(test.text, test.keep);
        EXPECT_EQ(desktop.calls, test.calls) << test.text;
    }
}

// Uses a real temporary folder, so existence is checked on disk: a folder is opened, an existing
// file is revealed, and a missing file or an empty path makes no call.
TEST_F(WindowsIntegration, ShowInExplorerOpensAFolderAndSelectsAFile) {
    testfixture::TempFolder folder;
    const std::string file = folder.path + "/notes.txt";
    testfixture::WriteText(file, "x");
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {folder.path, {"open " + folder.path}},
        {file, {"reveal " + file}},
        {folder.path + "/missing.txt", {}},
        {"", {}},
    };
    for (const auto& [path, calls] : cases) {
        desktop.calls.clear();
        winplat::ShowInExplorer(path);
        EXPECT_EQ(desktop.calls, calls) << path;
    }
}

// ---- Start-up, events and shut-down ----

winos::Handle const kMainHandle = reinterpret_cast<winos::Handle>(0x30);
winos::Handle const kEditorArea = reinterpret_cast<winos::Handle>(0x40);

// Turns a handle into the integer form the roles take, so the same pointer value comes back as a
// handle in the recorded calls.
std::uint64_t Native(winos::Handle handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

// Runs the roles in start-up order and checks the whole call list: prepareProcess writes browser
// emulation, then turns off error boxes; the failed component load reads only the resource; window
// creation filters the main window, the editor area and the field; editorCreated and programReady
// make no call.
TEST_F(WindowsIntegration, TheBuildsRolesCallTheWindowsProceduresAtEachPointInOrder) {
    Recorded recorded;
    auto& hooks = platform::Hooks();
    hooks.noteCloseRequest = [&] { recorded.hooks.push_back("close request"); };
    hooks.noteAppearanceChanged = [&] { recorded.hooks.push_back("appearance"); };
    hooks.closeAllForQuit = [&] { recorded.hooks.push_back("close all"); };
    winplat::Integration().hooks.writeSettings = [&] { recorded.hooks.push_back("write settings"); };
    const platform::PlatformRoles& roles = winplat::Roles();

    roles.prepareProcess();
    // Built without the carried library: the start-up ends with its error.
    EXPECT_FALSE(roles.loadEditingComponent());
    roles.mainWindowCreated(Native(kMainHandle), Native(kEditorArea));
    roles.entryCreated(Native(kField));
    roles.editorCreated(Native(kOtherWindow));
    roles.programReady();
    desktop.calls.push_back("-- events");
    // The hook follows the help view's focus: installed when focus arrives, removed when it
    // leaves, and not reinstalled for a repeated true, giving three hook calls for five events.
    for (bool helpViewFocused : {false, true, true, false, true}) roles.widgetEventArrived(helpViewFocused);
    EXPECT_FALSE(roles.takeAppearanceChanged());
    roles.beforeFileRequester();
    desktop.calls.push_back("-- exit");
    roles.programEnding();
    roles.windowsClosed();

    const std::string programName = core::PathFileName(tk::ProgramPath(), false, core::kWindowsRules);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                                 "registry SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                                 "FEATURE_BROWSER_EMULATION " +
                                     programName + "=10001",
                                 "no critical-error boxes",
                                 "resource EDITING_COMPONENT",
                                 "filter " + HandleName(kMainHandle),
                                 "filter " + HandleName(kEditorArea),
                                 "filter " + HandleName(kField),
                                 "-- events",
                                 "key hook",
                                 "no key hook",
                                 "key hook",
                                 "-- exit",
                                 "no key hook",
                                 "list windows",  // for each server title, none found
                                 "list windows",
                             }));
    // Filters in order: main-window messages on the main handle, background erase on the editor
    // area and edit keys on the field; programEnding left no key hook.
    ASSERT_EQ(desktop.filters.size(), 3u);
    EXPECT_EQ(desktop.filters[0], &winplat::HandleMainWindowMessage);
    EXPECT_EQ(desktop.filters[1], &winplat::SuppressBackgroundErase);
    EXPECT_EQ(desktop.filters[2], &winplat::HandleEditKeys);
    EXPECT_EQ(desktop.keyFilter, nullptr);

    // The main window's messages reach the program's own notes.
    std::intptr_t result = -1;
    // Calling the stored main-window filter directly shows its messages reach the hooks installed
    // above, in the order the messages were sent.
    desktop.filters[0](kMainHandle, winplat::kMessageClose, 0, 0, result);
    desktop.filters[0](kMainHandle, winplat::kMessageThemeChanged, 0, 0, result);
    desktop.filters[0](kMainHandle, winplat::kMessageEndSession, 1, 0, result);
    EXPECT_EQ(recorded.hooks,
              (std::vector<std::string>{"close request", "appearance", "close all", "write settings"}));

    // A macro chosen for a field goes in at its caret, undoably. The editor's background,
    // files handed over, the help view's navigations and the explorer's delete are the
    // toolkit's and the program's own here.
    desktop.calls.clear();
    desktop.edits[kField] = {u"run ", {4, 4}};
    desktop.focus = kField;
    // The field already has focus, so the only call is the undoable replacement.
    EXPECT_TRUE(roles.insertAtCaret(Native(kField), "%File%"));
    EXPECT_EQ(Narrow(desktop.edits[kField].text), "run %File%");
    // These roles make no desktop calls here; the help-view role returns false and the recycle-bin
    // role gives no value.
    roles.editorBackgroundSet(Native(kOtherWindow), 0x3366FF);
    roles.filesHandedOver("C:\\work\\a.monkey");
    EXPECT_FALSE(roles.helpViewCreated(Native(kOtherWindow)));
    EXPECT_EQ(roles.deleteToRecycleBin("C:\\work\\a.monkey"), std::nullopt);
    EXPECT_EQ(desktop.calls, std::vector<std::string>{"replace '%File%' undoable"});
}

// The Monkey server is closed in preference to the Cerberus one whatever the list order, only the
// first window with a matching title is closed, and titles must match exactly.
TEST_F(WindowsIntegration, AtTheExitTheFirstTestServerByTitleIsAskedToClose) {
    auto window = [](std::uintptr_t number, const char* title) {
        return winos::TopLevelWindow{reinterpret_cast<winos::Handle>(number), title};
    };
    constexpr const char* kMonkey = "MServer - Minimal Monkey HTTP Server";
    constexpr const char* kCerberus = "CServer - Minimal Cerberus HTTP Server";
    struct Case {
        const char* what;
        std::vector<winos::TopLevelWindow> windows;
        std::vector<std::string> closed;
    };
    const Case cases[] = {
        {"the Monkey server before the Cerberus one, whatever their order",
         {window(1, "Untitled - Notepad"), window(2, kCerberus), window(3, kMonkey)},
         {"close 3"}},
        {"only the frontmost of two", {window(4, kCerberus), window(5, kCerberus)}, {"close 4"}},
        {"titles are matched whole",
         {window(6, "MServer - Minimal Monkey HTTP Server (2)"), window(7, "")},
         {}},
        {"no windows", {}, {}},
    };
    for (const auto& test : cases) {
        desktop.calls.clear();
        desktop.topLevel = test.windows;
        winplat::Roles().windowsClosed();
        std::vector<std::string> closed;
        // Keeps only the close requests and drops the list-windows lines.
        for (const auto& call : desktop.calls)
            if (call.starts_with("close ")) closed.push_back(call);
        EXPECT_EQ(closed, test.closed) << test.what;
    }
}

// ---- Compiled for Windows ----

TEST(WindowsIntegrationBuild, CompilesWithTheMinGWCrossCompiler) {
    // Passes the platform sources to the fixture's Windows cross-compile check, which fails the
    // test if any of them does not compile.
    testfixture::ExpectCompilesForWindows(
        {"/src/platform/windows/win_desktop_os.cpp", "/src/platform/windows/windows_integration.cpp",
         "/src/platform/windows/editing_component.cpp", "/src/platform/windows/windows_roles.cpp",
         "/src/platform/build_roles.cpp", "/src/platform/shell_text.cpp"});
}

}  // namespace

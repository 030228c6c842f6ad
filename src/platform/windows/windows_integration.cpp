/*
 * Connects the program's windows to Windows. It answers main-window messages for close, session
 * end and appearance changes, and filters keys in a help view and in edit controls. It also stops
 * containers from erasing their background and sets the browser-emulation value the help view
 * renders by. Shared flags, plus the help keys' target window and commands, sit in one static
 * IntegrationState reached through Integration(). At session end the quit hook runs before the
 * settings are written, through the integration hook when one is set and core::WriteSettings
 * otherwise.
 */
#include "platform/windows/windows_integration.h"

#include <algorithm>

#include "core/settings_file.h"
#include "logic/paths.h"
#include "platform/platform_roles.h"
#include "platform/shell_text.h"
#include "toolkit/events.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"

namespace winplat {

namespace {

// Key data of a keyboard hook and of WM_KEYDOWN: bit 30 is set when the key was
// already down (an auto-repeat), bit 31 when it is being released.
constexpr std::uint32_t kKeyWasDownBit = 1u << 30;
constexpr std::uint32_t kKeyReleasedBit = 1u << 31;
constexpr std::intptr_t kAllowSessionEnd = 1;
constexpr std::intptr_t kMessageProcessed = 0;
constexpr const char* kBrowserEmulationKey =
    "SOFTWARE\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

struct EmulationVersion {
    int version;
    std::uint32_t value;
};
// Versions 8 to 11 map to fixed values; any other version goes through the rule in
// BrowserEmulationValue.
constexpr EmulationVersion kEmulationValues[] = {{11, 11001}, {10, 10001}, {9, 9999}, {8, 8888}};
constexpr int kLowestEmulationValue = 7000;

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r' || unit == u'\0';
}

// A selection is deleted on its own. With the caret at 0 nothing happens. Otherwise the range from
// the word start to the caret is selected, then replaced by nothing.
void DeleteWordBeforeCaret(winos::Handle edit) {
    const winos::EditSelection selection = winos::ReadEditSelection(edit);
    if (selection.start != selection.end) {
        winos::ReplaceEditSelection(edit, "", true);
        return;
    }
    if (selection.end <= 0) return;
    const int start = FindWordDeleteStart(winos::ReadEditText(edit), selection.end);
    winos::SelectEditRange(edit, start, selection.end);
    winos::ReplaceEditSelection(edit, "", true);
}

// N, O and S map to the commands stored in helpKeys; any other key gives kNoCommand.
int HelpKeyCommand(std::uintptr_t key) {
    switch (key) {
        case kKeyN:
            return Integration().helpKeys.newCommand;
        case kKeyO:
            return Integration().helpKeys.openCommand;
        case kKeyS:
            return Integration().helpKeys.saveCommand;
        default:
            return kNoCommand;
    }
}

}  // namespace

IntegrationState& Integration() {
    static IntegrationState state;
    return state;
}
// Every field, flags included, goes back to its default.
void ResetIntegration() {
    Integration() = IntegrationState{};
}

bool HandleMainWindowMessage(winos::Handle, unsigned message, std::uintptr_t first, std::intptr_t,
                             std::intptr_t& result) {
    switch (message) {
        // Closing is only noted; returning false leaves the message to the usual handling.
        case kMessageClose:
            Run(platform::Hooks().noteCloseRequest);
            return false;
        // The end of the session is always allowed; saving happens at the end-session message.
        case kMessageQueryEndSession:
            result = kAllowSessionEnd;
            return true;
        case kMessageEndSession:
            // The flag is clear when another program cancelled the end of the session:
            // then we keep running. When it is set the process may be ended as soon as
            // this returns, so everything is closed and written here.
            if (first != 0) {
                Run(platform::Hooks().closeAllForQuit);
                if (Integration().hooks.writeSettings)
                    Integration().hooks.writeSettings();
                else
                    core::WriteSettings();
            }
            result = kMessageProcessed;
            return true;
        case kMessageSystemColorChange:
        case kMessageThemeChanged:
            Run(platform::Hooks().noteAppearanceChanged);
            return false;
        default:
            return false;
    }
}

// Returning true swallows the key. Only action codes with Control held are examined. Ctrl+N/O/S
// are swallowed on press, repeat and release alike, but a command is posted only on a fresh press
// with a command of 0 or more. For example, keyData 0x40000001 has bit 30 set, so it is a repeat
// and nothing is posted.
bool FilterHelpKeys(int code, std::uintptr_t key, std::intptr_t keyData) {
    if (code != kHookCodeAction || !winos::IsControlKeyDown()) return false;
    const auto bits = static_cast<std::uint32_t>(keyData);
    const bool freshPress = (bits & (kKeyWasDownBit | kKeyReleasedBit)) == 0;
    switch (key) {
        case kKeyN:
        case kKeyO:
        case kKeyS: {
            const int command = HelpKeyCommand(key);
            if (freshPress && command >= 0) tk::PostMenuChoice(Integration().helpKeys.window, command);
            return true;  // the web view never sees them, pressed or released
        }
        case kKeyL:
        case kKeyP:
            return true;  // the browser's address and print keys
        default:
            return false;
    }
}

void InstallHelpKeyFilter() {
    // The flag records whether the hook was installed; RemoveHelpKeyFilter clears it
    // unconditionally.
    Integration().helpKeyFilterInstalled = winos::InstallKeyHook(FilterHelpKeys);
}
void RemoveHelpKeyFilter() {
    winos::RemoveKeyHook();
    Integration().helpKeyFilterInstalled = false;
}

// Examples: 11 gives 11001 from the table; 7 and 12 both give 7000, being below it; 12000 is
// written unchanged.
std::uint32_t BrowserEmulationValue(int version) {
    for (const auto& entry : kEmulationValues)
        if (entry.version == version) return entry.value;
    if (version < kLowestEmulationValue) return kLowestEmulationValue;
    return static_cast<std::uint32_t>(version);
}

void SetBrowserEmulation(int version) {
    // The value is keyed by the program's file name alone, not its full path.
    const std::string programName = core::PathFileName(tk::ProgramPath(), false, core::kWindowsRules);
    // Without the value the help view renders as an old browser would; nothing else breaks.
    winos::WriteVolatileUserValue(kBrowserEmulationKey, programName, BrowserEmulationValue(version));
}

// The caret is clamped to the text length; blanks are skipped first, then the word. Example: "foo
// bar  " with caret 9 steps back to 7, then to 4, so "bar  " is deleted.
int FindWordDeleteStart(const std::u16string& text, int caret) {
    int at = std::min(caret, static_cast<int>(text.size()));
    while (at > 0 && IsBlank(text[static_cast<std::size_t>(at - 1)])) --at;
    while (at > 0 && !IsBlank(text[static_cast<std::size_t>(at - 1)])) --at;
    return at;
}

bool HandleEditKeys(winos::Handle edit, unsigned message, std::uintptr_t first, std::intptr_t second,
                    std::intptr_t& result) {
    // Ctrl+Backspace arrives as a character message and is consumed here as a word delete.
    if (message == kMessageChar && first == kControlBackspaceChar) {
        DeleteWordBeforeCaret(edit);
        result = kMessageProcessed;
        return true;
    }
    // Ctrl+A posts a select-all only on a first press and only on the system version
    // kVersionWithoutSelectAll; anywhere else the message passes on.
    const bool repeat = (static_cast<std::uint32_t>(second) & kKeyWasDownBit) != 0;
    if (message == kMessageKeyDown && first == kKeyA && !repeat && winos::IsControlKeyDown() &&
        winos::SystemVersion() == kVersionWithoutSelectAll) {
        winos::PostSelectAll(edit);
        result = kMessageProcessed;
        return true;
    }
    return false;
}

bool InstallEditKeys(winos::Handle edit) {
    return winos::FilterWindowMessages(edit, HandleEditKeys);
}

bool SuppressBackgroundErase(winos::Handle, unsigned message, std::uintptr_t, std::intptr_t,
                             std::intptr_t& result) {
    // These two messages are marked processed without painting; all others pass on.
    if (message != kMessageEraseBackground && message != kMessageNonClientPaint) return false;
    result = kMessageProcessed;
    return true;
}

bool InstallFlickerFreeContainer(winos::Handle container) {
    return winos::FilterWindowMessages(container, SuppressBackgroundErase);
}

void InsertAtCaret(winos::Handle edit, const std::string& text) {
    // The control gets focus if it lacks it, then the text replaces its current selection.
    if (!winos::HasKeyboardFocus(edit)) winos::FocusWindow(edit);
    winos::ReplaceEditSelection(edit, text, true);
}

bool OpenWithShell(const std::string& text, bool keep) {
    const std::string target = platform::ShellOpenTarget(text, keep, core::kWindowsRules);
    // An empty target opens nothing and gives false.
    return !target.empty() && winos::ShellOpen(target);
}

bool ShowInExplorer(const std::string& path) {
    if (path.empty()) return false;
    // A missing path is refused; a folder is opened itself and a file is revealed in the file
    // manager.
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    if (!stamp.exists) return false;
    return stamp.folder ? winos::ShellOpen(path) : winos::RevealInFileManager(path);
}

}  // namespace winplat

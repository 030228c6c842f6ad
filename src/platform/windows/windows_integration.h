// The Windows build's own reach into the system around the toolkit: the main window's
// raw messages (close request time, end of the user's session, colour changes), the
// key filter that keeps the help web view from eating the program's shortcuts, the
// help view's browser emulation, word deletion and select-all in one-line fields, a
// flicker-free container, text insertion at the caret and the shell. Everything goes
// through winos (win_desktop_os.h); what belongs to higher subsystems is reached through
// the platform layer's hooks (platform::Hooks()), which the start-up fills and checks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "logic/ids.h"
#include "platform/windows/win_desktop_os.h"
#include "platform/windows/win_messages.h"

namespace winplat {

// What Ctrl+Backspace types in an edit control.
inline constexpr std::uintptr_t kControlBackspaceChar = 127;
// The one system version on which an edit control lacks Ctrl+A.
inline constexpr int kVersionWithoutSelectAll = 60;
inline constexpr int kNoCommand = -1;

// Seams for tests only; a hook the program fills belongs in VOSTREL_PLATFORM_HOOKS.
struct IntegrationHooks {
    // Writes the settings file; the process may be ended as soon as the message returns.
    // A seam for tests: empty, the settings are written (core::WriteSettings).
    std::function<void()> writeSettings;
};

// Ctrl+N, Ctrl+O and Ctrl+S pressed in a help web view become these commands of the
// window (kNoCommand: the key does nothing).
struct HelpKeyCommands {
    int window = 0;  // the main window
    int newCommand = core::SWM_New;
    int openCommand = core::SWM_Open;
    int saveCommand = kNoCommand;
};

struct IntegrationState {
    IntegrationHooks hooks;
    HelpKeyCommands helpKeys;
    bool helpKeyFilterInstalled = false;
};

IntegrationState& Integration();
void ResetIntegration();

// The main window's raw messages, before the toolkit sees them. True when the message
// is answered here (with `result`); false lets the default handling follow.
bool HandleMainWindowMessage(winos::Handle window, unsigned message, std::uintptr_t first,
                             std::intptr_t second, std::intptr_t& result);

// The keyboard hook while a help web view has the focus. True swallows the key.
bool FilterHelpKeys(int code, std::uintptr_t key, std::intptr_t keyData);
void InstallHelpKeyFilter();
void RemoveHelpKeyFilter();

// The registry value for a browser emulation version.
std::uint32_t BrowserEmulationValue(int version);
// Makes the help web view (the system's browser control) render as that browser
// version would, for this program only and until the user logs off.
void SetBrowserEmulation(int version);

// Where Ctrl+Backspace starts deleting: going back from the caret over blanks, then over
// what is not blank (0 when only blanks stand before the caret).
int FindWordDeleteStart(const std::u16string& text, int caret);
// Word deletion and select-all in a one-line field.
bool HandleEditKeys(winos::Handle edit, unsigned message, std::uintptr_t first, std::intptr_t second,
                    std::intptr_t& result);
bool InstallEditKeys(winos::Handle edit);

// A container that never erases its background, so the editor inside it does not flicker.
bool SuppressBackgroundErase(winos::Handle window, unsigned message, std::uintptr_t first,
                             std::intptr_t second, std::intptr_t& result);
bool InstallFlickerFreeContainer(winos::Handle container);

// Replaces the field's selection with the text (undoable), focusing the field first.
void InsertAtCaret(winos::Handle edit, const std::string& text);

// Opens a document or address with the shell (see platform::ShellOpenTarget).
bool OpenWithShell(const std::string& text, bool keep);
// A folder opens in the file manager; a file's folder opens with the file selected.
// Nothing happens for "" or a path where nothing exists.
bool ShowInExplorer(const std::string& path);

}  // namespace winplat

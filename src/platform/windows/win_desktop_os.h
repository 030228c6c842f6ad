// The slice of the Win32 desktop the Windows integration uses: window-procedure filters,
// the thread keyboard hook, one-line edit controls, the registry, the shell, the
// program's own resources, other programs' top-level windows and library loading, in
// plain values. Only win_desktop_os.cpp includes <windows.h>; the tests
// replace these functions with a recording fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/win_os.h"

namespace winos {

// A window-procedure filter: true when it handled the message (then `result` is the
// procedure's result); false passes the message on to the procedure the window had.
using MessageFilter = bool (*)(Handle window, unsigned message, std::uintptr_t first, std::intptr_t second,
                               std::intptr_t& result);
// Puts the filter in front of the window's procedure. False when the window refused.
bool FilterWindowMessages(Handle window, MessageFilter filter);

// A keyboard-hook filter: true swallows the key, false hands it to the next hook.
using KeyFilter = bool (*)(int code, std::uintptr_t key, std::intptr_t keyData);
// One thread keyboard hook on the GUI thread; installing again replaces the filter.
bool InstallKeyHook(KeyFilter filter);
void RemoveKeyHook();

bool IsControlKeyDown();
// The running system's version as major * 10 + minor (Windows Vista: 60).
int SystemVersion();

// One-line edit controls. Positions count UTF-16 units, as the control does.
struct EditSelection {
    int start = 0;
    int end = 0;
};
EditSelection ReadEditSelection(Handle edit);
std::u16string ReadEditText(Handle edit);
void SelectEditRange(Handle edit, int start, int end);
// Replaces the selection (the caret when it is empty) with the UTF-8 text.
void ReplaceEditSelection(Handle edit, const std::string& text, bool undoable);
// Selects the whole text once the message queue gets to it.
void PostSelectAll(Handle edit);
bool HasKeyboardFocus(Handle window);
void FocusWindow(Handle window);

// Writes a DWORD value under HKEY_CURRENT_USER\keyPath, creating the key as a volatile
// one (gone when the user logs off) when it does not exist yet.
bool WriteVolatileUserValue(const std::string& keyPath, const std::string& valueName, std::uint32_t value);

// The shell's "open" verb on a document, folder or address, shown normally.
bool ShellOpen(const std::string& target);
// Opens the file's folder in the file manager with the file selected.
bool RevealInFileManager(const std::string& path);

// The system shows no box of its own for a missing drive or medium; the call fails.
void TurnOffCriticalErrorBoxes();

// The bytes of the program file's own data resource of that name; empty when it has none.
std::string_view ReadProgramResource(const std::string& name);

// The top-level windows of the desktop, front to back, with their titles.
struct TopLevelWindow {
    Handle window = nullptr;
    std::string title;  // UTF-8
};
std::vector<TopLevelWindow> ListTopLevelWindows();
// Asks the window to close (it decides itself); does not wait for its answer.
void PostCloseRequest(Handle window);

// Loads the library at an absolute path; its own folder is searched first for what it
// needs. False for a relative path or when it cannot be loaded.
bool LoadLibraryAt(const std::string& path);

}  // namespace winos

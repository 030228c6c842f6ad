// Win32 side of the desktop slice of winos (win_desktop_os.h).
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the other system headers build on its types.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "core/text_file.h"
#include "logic/paths.h"
#include "platform/windows/win_desktop_os.h"
#include "platform/windows/win_messages.h"

// The integration names Windows' numbers itself, so its logic builds without this header.
static_assert(winplat::kMessageClose == WM_CLOSE);
static_assert(winplat::kMessageQueryEndSession == WM_QUERYENDSESSION);
static_assert(winplat::kMessageEraseBackground == WM_ERASEBKGND);
static_assert(winplat::kMessageSystemColorChange == WM_SYSCOLORCHANGE);
static_assert(winplat::kMessageEndSession == WM_ENDSESSION);
static_assert(winplat::kMessageNonClientPaint == WM_NCPAINT);
static_assert(winplat::kMessageKeyDown == WM_KEYDOWN);
static_assert(winplat::kMessageChar == WM_CHAR);
static_assert(winplat::kMessageThemeChanged == WM_THEMECHANGED);
static_assert(winplat::kHookCodeAction == HC_ACTION);

namespace winos {

namespace {

// SystemVersion returns major × 10 + minor, so version 6.1 reads as 61.
constexpr int kVersionMajorWeight = 10;
constexpr INT_PTR kFirstShellSuccess = 33;  // ShellExecute's results up to 32 are errors
constexpr WORD kRawDataResource = 10;       // RT_RCDATA, as a wide-character resource type

// Encodes through core into UTF-16LE bytes and copies them into 2-byte wchar_t units.
std::wstring Wide(const std::string& text) {
    const std::string units = core::EncodeText(text, core::kEncodingUtf16LE);
    std::wstring wide(units.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), units.data(), wide.size() * sizeof(wchar_t));
    return wide;
}

// Desktop handles are HWNDs carried as winos::Handle.
HWND Window(Handle handle) {
    return static_cast<HWND>(handle);
}

// The filter itself is the subclass id, so several filters can sit on one window.
LRESULT CALLBACK FilterProcedure(HWND window, UINT message, WPARAM first, LPARAM second, UINT_PTR id,
                                 DWORD_PTR) {
    // The subclass id is the filter pointer FilterWindowMessages stored.
    auto filter = reinterpret_cast<MessageFilter>(id);
    // The subclass is removed on the window's last message; the filter still sees that message and
    // it still goes on to the default procedure.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, FilterProcedure, id);
    std::intptr_t result = 0;
    // result is used only when the filter reports it handled the message.
    if (filter(window, message, first, second, result)) return result;
    return DefSubclassProc(window, message, first, second);
}

// One hook and one filter for the whole process, shared by InstallKeyHook, RemoveKeyHook and
// KeyHookProcedure.
struct KeyHookState {
    HHOOK hook = nullptr;
    KeyFilter filter = nullptr;
};
KeyHookState keyHook;

LRESULT CALLBACK KeyHookProcedure(int code, WPARAM key, LPARAM keyData) {
    // The filter sees every hook code; returning 1 keeps the key from the window and from later
    // hooks.
    if (keyHook.filter && keyHook.filter(code, key, keyData)) return 1;
    return CallNextHookEx(keyHook.hook, code, key, keyData);
}

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

// Reinterprets the UTF-16 units as bytes and decodes them with core's UTF-16LE decoder.
std::string Narrow(const wchar_t* text, std::size_t length) {
    const std::string units(reinterpret_cast<const char*>(text), length * sizeof(wchar_t));
    return core::DecodeText(reinterpret_cast<const std::uint8_t*>(units.data()), units.size(),
                            core::kEncodingUtf16LE);
}

// EnumWindows callback: list carries the vector; the buffer has room for the terminating NUL, and
// only the count actually copied (0 on failure) becomes the title.
BOOL CALLBACK CollectTopLevelWindow(HWND window, LPARAM list) {
    const int length = GetWindowTextLengthW(window);
    std::wstring title(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    const int got = GetWindowTextW(window, title.data(), static_cast<int>(title.size()));
    auto* windows = reinterpret_cast<std::vector<TopLevelWindow>*>(list);
    windows->push_back({window, Narrow(title.data(), static_cast<std::size_t>(got < 0 ? 0 : got))});
    return TRUE;  // every window
}

}  // namespace

bool FilterWindowMessages(Handle window, MessageFilter filter) {
    // Keyed by the filter pointer, so a different filter on the same window stacks on top instead
    // of replacing the first.
    return SetWindowSubclass(Window(window), FilterProcedure, reinterpret_cast<UINT_PTR>(filter), 0) != FALSE;
}

bool InstallKeyHook(KeyFilter filter) {
    // The filter is replaced even when a hook exists; the hook itself is made once, for the
    // calling thread only.
    keyHook.filter = filter;
    if (keyHook.hook) return true;
    keyHook.hook = SetWindowsHookExW(WH_KEYBOARD, KeyHookProcedure, nullptr, GetCurrentThreadId());
    return keyHook.hook != nullptr;
}

void RemoveKeyHook() {
    if (keyHook.hook) UnhookWindowsHookEx(keyHook.hook);
    // Clears hook and filter together, so the next InstallKeyHook makes a new hook.
    keyHook = KeyHookState{};
}

bool IsControlKeyDown() {
    // A negative state means the high bit is set, i.e. the key is down.
    return GetKeyState(VK_CONTROL) < 0;
}

int SystemVersion() {
    // GetVersionEx reports what the program's manifest claims; the kernel tells the truth.
    HMODULE kernel = GetModuleHandleW(L"ntdll.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "RtlGetVersion") : nullptr;
    if (!found) return 0;
    // The detour through a plain function pointer type keeps the cast from FARPROC to the real
    // signature well formed.
    auto getVersion = reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void (*)()>(found));
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    // RtlGetVersion returns 0 on success; any other status gives 0, the same as a missing
    // function.
    if (getVersion(&info) != 0) return 0;
    return static_cast<int>(info.dwMajorVersion) * kVersionMajorWeight +
           static_cast<int>(info.dwMinorVersion);
}

EditSelection ReadEditSelection(Handle edit) {
    DWORD start = 0, end = 0;
    // EM_GETSEL writes start and end into the two DWORDs passed by address.
    SendMessageW(Window(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

std::u16string ReadEditText(Handle edit) {
    const int length = GetWindowTextLengthW(Window(edit));
    // One extra unit for the NUL GetWindowTextW writes; the resize to got drops it.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(Window(edit), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got < 0 ? 0 : got));
    // Copies unit by unit from wchar_t to char16_t, both 2-byte UTF-16 here.
    return std::u16string(text.begin(), text.end());
}

void SelectEditRange(Handle edit, int start, int end) {
    SendMessageW(Window(edit), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void ReplaceEditSelection(Handle edit, const std::string& text, bool undoable) {
    const std::wstring wide = Wide(text);
    // undoable travels in wParam, letting the control's undo reverse the replacement.
    SendMessageW(Window(edit), EM_REPLACESEL, undoable ? TRUE : FALSE,
                 reinterpret_cast<LPARAM>(wide.c_str()));
}

void PostSelectAll(Handle edit) {
    // Start 0 with end -1 is the control's form for selecting everything.
    PostMessageW(Window(edit), EM_SETSEL, 0, -1);
}

bool HasKeyboardFocus(Handle window) {
    return GetFocus() == Window(window);
}

void FocusWindow(Handle window) {
    SetFocus(Window(window));
}

bool WriteVolatileUserValue(const std::string& keyPath, const std::string& valueName, std::uint32_t value) {
    HKEY key = nullptr;
    // The volatile option only applies when the key is created here; an existing key keeps its
    // kind.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const DWORD data = value;
    const bool written = RegSetValueExW(key, Wide(valueName).c_str(), 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&data), sizeof data) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

bool ShellOpen(const std::string& target) {
    HINSTANCE done = ShellExecuteW(nullptr, L"open", Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // ShellExecute's result is an error code in a handle type, compared against
    // kFirstShellSuccess.
    return reinterpret_cast<INT_PTR>(done) >= kFirstShellSuccess;
}

bool RevealInFileManager(const std::string& path) {
    // The shell takes the item itself, so no command line is built from the path.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PIDLIST_ABSOLUTE item = nullptr;
    bool shown = false;
    if (SUCCEEDED(SHParseDisplayName(Wide(path).c_str(), nullptr, &item, 0, nullptr))) {
        shown = SUCCEEDED(SHOpenFolderAndSelectItems(item, 0, nullptr, 0));
        // SHParseDisplayName allocates the item with COM's allocator, so CoTaskMemFree releases
        // it.
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return shown;
}

void TurnOffCriticalErrorBoxes() {
    // Sets the whole error mode to this one flag, replacing any others.
    SetErrorMode(SEM_FAILCRITICALERRORS);
}

std::string_view ReadProgramResource(const std::string& name) {
    // Looked up in the program's own module (nullptr) as a raw data resource.
    HRSRC found = FindResourceW(nullptr, Wide(name).c_str(), MAKEINTRESOURCEW(kRawDataResource));
    if (!found) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return {};
    // A resource stays mapped for as long as the program runs.
    return {static_cast<const char*>(bytes), static_cast<std::size_t>(SizeofResource(nullptr, found))};
}

std::vector<TopLevelWindow> ListTopLevelWindows() {
    std::vector<TopLevelWindow> windows;
    EnumWindows(CollectTopLevelWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void PostCloseRequest(Handle window) {
    // Posted, not sent: a server that hangs must not hold up our exit.
    PostMessageW(Window(window), WM_CLOSE, 0, 0);
}

bool LoadLibraryAt(const std::string& path) {
    // A relative path is refused before anything is loaded.
    if (!core::IsAbsolutePath(path, core::kWindowsRules)) return false;
    // With this flag the library's own folder is searched first for the libraries it needs.
    return LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) != nullptr;
}

}  // namespace winos

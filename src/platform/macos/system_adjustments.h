// Small macOS adjustments the shared procedures call at fixed points: the editing
// component's scroll view (no inset under the title bar, room for the line-number
// ruler), a regular foreground application before file dialogs, the Touch Bar API
// default, and a string-from-UTF-8 class method that survives a null pointer.
#pragma once

#include "platform/macos/objc_runtime.h"

namespace macplat {

// The editing component is linked into the macOS build: loading it always succeeds.
bool LoadEditingComponent();

// True when the running macOS is at least that version; false when the system cannot
// say (before 10.10 it has no way to).
bool IsSystemAtLeast(long major, long minor, long patch);

// Called right after an editing component is made, with its native view. On 10.14 and
// later the scroll view gets no automatic insets and its class's tile method is
// wrapped (once per class) so the content makes room for the vertical ruler.
void FixEditorScrollView(macrt::Object editorView);

// Makes the application a regular one (Dock icon and menu bar) before a file dialog.
void ActivateRegularApp();

// With the flag set, a non-zero NSFunctionBarAPIEnabled user default is set to NO;
// with the flag clear, a zero one is set to YES.
void SetFunctionBarDefault(bool flag);

// Replaces NSString's stringWithUTF8String: so that a null pointer gives nil instead of
// an exception; other calls go to the implementation it had. Done once.
bool InstallSafeStringFromUtf8();

}  // namespace macplat

// Small pieces the build's commands share: message boxes titled as the program's, the
// status text, the active editor's focus and translations with a value.
#pragma once

#include <string>

#include "compile/build_messages.h"

namespace compile {

// The status bar's message field (through the build's output).
void ShowStatus(const std::string& text);
// The keyboard focus to the active document's editor (nothing without one).
void FocusActiveEditor();
// The translation with one placeholder set, e.g. ("NAME", "main.monkey", "Build.Building").
std::string TranslateWith(const char* key, const char* name, const std::string& value);

}  // namespace compile

// The main window's timers by number; each number has one meaning across the program.
#pragma once

namespace core {

inline constexpr int kBuildPollTimer = 0;    // polls a running build's output
inline constexpr int kLineSelectTimer = 1;   // collapses a line selection to the caret
inline constexpr int kLexerTimer = 2;        // reparses documents whose outline is stale
inline constexpr int kInstancePollTimer = 4; // takes hand-overs of later starts
inline constexpr int kTabFocusTimer = 5;     // gives the file tab bar the keyboard on hover
inline constexpr int kEditorFocusTimer = 6;  // gives the keyboard back to the editor

}  // namespace core

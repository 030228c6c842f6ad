// Quick replace and go to line. Quick replace renames every occurrence of the word (or
// selection) at the caret: a borderless field (window 3) opens right below the word
// holding it, Return replaces with what was typed, Escape or leaving the field cancels.
// The field is an overlay window laid over the main window (a child of it), because a
// top-level window is not placed reliably where asked on every window manager. Go to
// line asks for a line number and jumps there, selecting the line for a moment.
#pragma once

#include <string>

#include "toolkit/events.h"

namespace mainwindow {

// Command Quick Replace: opens the field below the word at the active editor's caret
// (nothing when no word is there).
void StartQuickReplace();
// Opens a borderless one-line field (window `window`, entry `entry`, holding `text`) at
// x, y of the parent window's inner area, at least `minWidth` wide and wide enough for
// its text, and gives it the keyboard; false when it could not be made.
bool OpenPopupInput(int window, int x, int y, int minWidth, int parentWindow, int entry,
                    const std::string& text);
// Width in pixels that the entry's text takes in it.
int MeasureFieldText(int entry);
// One event of window 3.
void HandleQuickReplaceEvent(const tk::ToolkitEvent& event);
// Replaces (apply) or not, then closes the field and returns to the editor.
void ApplyQuickReplace(bool apply);

// Command Go to Line.
void AskGoToLine();

}  // namespace mainwindow

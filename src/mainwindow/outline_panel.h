// The code outline panel: each document's outline list (made by the document chrome)
// filled from the document's outline entries after each parse, the categories of rows
// (commands 158..165) and the jump to a row's line.
//
// A large document has tens of thousands of rows: they are chosen and written a part at a
// time (the first part at once, the rest by the idle task), so that no part holds the
// window for long and the rows are never held in full outside the list; a refill writes
// only the rows that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "editor/documents.h"
#include "logic/outline_rules.h"

namespace mainwindow {

// The collapsed state of each row an outline list stands for: its own rows, or the rows a
// refill under way began from. Rows [liveFrom, liveTo) are still the list's own: their
// state is read from the list again as long as the refill has not written over them.
struct OutlineStatesBehind {
    std::vector<bool> collapsed;
    std::size_t liveFrom = 0, liveTo = 0;
};
// One document's refill in progress: its rows are chosen and written a part at a time,
// each part as soon as it is chosen.
struct OutlineFill {
    OutlineRowChoice choice;
    bool started = false;
    std::uint64_t entriesGeneration = 0;  // of the entries the choice reads (another: it starts again)
    std::size_t next = 0;                 // the list's rows before this one are the fill's own
    OutlineStatesBehind behind;           // what the list stood for when the fill began
};
struct OutlinePanelState {
    OutlineExpansionList memory;  // OutlineExpansionList
    std::map<editor::DocumentId, OutlineFill> fills;
};
OutlinePanelState& OutlinePanel();
void ResetOutlinePanel();

// Refills the document's outline list.
void FillCodeOutline(editor::EditorDocument& document);
// Every document's outline list.
void RefillAllOutlines();
// Idle task: chooses or writes more of the waiting rows; true while some still wait.
bool StepOutlineFills();
// True while rows of the document wait to be written, or measured to find the widest.
bool IsOutlineFilling(editor::DocumentId id);
// A closed document's list goes: its waiting rows and remembered states too.
void ForgetDocumentOutline(editor::DocumentId id);
// Every class row the user expanded or collapsed goes back to its default state at the
// next refill (the default itself changed).
void ForgetOutlineExpansions();

// TreeCategories flipped by the bits; the ticks of popup 4 follow, and with bits set
// every outline is refilled.
void ToggleOutlineCategories(int bits);
// Command 163: compact rows on or off; every document is parsed again.
void ToggleOutlineCompact();
// Events of the active document's outline list: a click jumps to the row's line, a
// right click shows popup 4.
void HandleOutlineEvent(int subtype, int row);

}  // namespace mainwindow

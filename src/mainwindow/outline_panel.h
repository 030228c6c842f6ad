// The code outline panel: each document's outline list (made by the document chrome)
// filled from the document's outline entries after each parse, the categories of rows
// (commands 158..165) and the jump to a row's line.
//
// A large document has tens of thousands of rows: they are chosen and then written a
// part at a time (the first part at once, the rest by the idle task), so that no part
// holds the window for long, and a refill writes only the rows that changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "editor/documents.h"
#include "logic/outline_rules.h"

namespace mainwindow {

// One document's refill in progress: its rows are chosen a part at a time, then written
// a part at a time.
struct OutlineFill {
    OutlineRowChoice choice;
    std::uint64_t entriesGeneration = 0;  // of the entries the choice reads (another: it starts again)
    bool chosen = false;
    std::vector<OutlineRow> rows;  // once chosen: the rows to write
    std::size_t next = 0;          // the next row to write
    // While the rows are chosen: the collapsed states of the rows the list was still to
    // be given by the refill this one replaced, from row `waitingFrom` on.
    bool replacesFill = false;
    std::size_t waitingFrom = 0;
    std::vector<bool> waitingCollapsed;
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
// True while rows of the document wait to be written.
bool IsOutlineFilling(editor::DocumentId id);
// A closed document's list goes: its waiting rows and remembered states too.
void ForgetDocumentOutline(editor::DocumentId id);

// TreeCategories flipped by the bits; the ticks of popup 4 follow, and with bits set
// every outline is refilled.
void ToggleOutlineCategories(int bits);
// Command 163: compact rows on or off; every document is parsed again.
void ToggleOutlineCompact();
// Events of the active document's outline list: a click jumps to the row's line, a
// right click shows popup 4.
void HandleOutlineEvent(int subtype, int row);

}  // namespace mainwindow

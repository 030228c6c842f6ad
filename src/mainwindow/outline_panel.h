// The code outline panel: each document's outline list (made by the document chrome)
// filled from the document's outline entries after each parse, the categories of rows
// (commands 158..165) and the jump to a row's line.
//
// A large document has tens of thousands of rows: the rows are written a part at a time
// (the first part at once, the rest by the idle task), and a refill writes only the rows
// that changed, so a reparse after a keystroke touches a few rows.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "editor/documents.h"
#include "logic/outline_rules.h"

namespace mainwindow {

// Rows of one document still to be written into its list.
struct OutlineFill {
    std::vector<OutlineRow> rows;
    std::size_t next = 0;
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
// Idle task: writes more of the waiting rows; true while some still wait.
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

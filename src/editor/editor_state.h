// The documents' run-time state as a whole. Each part (the documents themselves, their
// language data, the recent lists, the requesters' memory, the work under way) keeps its
// own record behind its own accessor in its own files; this puts them back to the start
// at once.
#pragma once

namespace editor {

// Every document freed and every part's memory back to the start, hooks and observers
// included. An HTML export under way is left to finish: its worker holds its record.
void ResetEditorState();

}  // namespace editor

// The document editors' notification handler and what it drives directly: the caret
// status with its word highlighting, and Control+double-click on an import line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document_records.h"
#include "logic/search_text.h"
#include "toolkit/editor_widget.h"

namespace editor {

// The selection a jump made for a moment, while it stands.
struct BriefSelection {
    int editor = -1;
    int anchor = -1;
    int caret = -1;
};
BriefSelection& LastBriefSelection();

// Everything the caret status is made from: the same inputs give the same text and
// highlight.
struct CaretStatusInputs {
    DocumentId document = kNoDocument;
    int caret = -1;
    int anchor = -1;
    std::uint64_t changeCount = 0;
    int tabWidth = 0;
    bool firstColumnZero = false;
    bool highlightWords = false;
    FindOptions highlightOptions;
    bool operator==(const CaretStatusInputs&) const = default;
};
CaretStatusInputs& ShownCaretStatus();

// The editing components' callback: every notification of a document editor.
void HandleEditorNotification(int widget, const tk::EditorNotification& notification);

// The caret status (line, column, selected characters) told to the observers, and the
// selected word's highlight.
void UpdateCaretStatus(EditorDocument* document);
// The same, only when what the status is made from (the caret, the anchor, the text's
// changes, the settings that shape it) changed since it was last told. The component
// reports the caret's move only while it paints the text, so a status bar told then
// draws the new text a frame later, in a second repaint; the main window calls this
// just before each frame is drawn, and the caret text comes in the same frame as the
// move.
void RefreshCaretStatus(EditorDocument* document);
// The caret status text: "12 : 5", with " [3]" when 3 characters are selected.
std::string FormatCaretStatus(int line, int column, int selected);

// The selection the editor has now was made by a jump for a moment (go to line), not
// by the user: as long as it stands it highlights nothing. A line of one word would
// otherwise have every occurrence in the document marked, a search of the whole text,
// only for the marks to go again a moment later.
void NoteBriefSelection(int editor);

// Marks every occurrence of the text (trimmed of tabs and blanks) with indicator 0.
void HighlightOccurrences(int editor, const std::string& text);

// Opens (through the deferred jobs) the file imported on the line, or queues a warning.
void OpenImportAtLine(EditorDocument* document, int line);

}  // namespace editor

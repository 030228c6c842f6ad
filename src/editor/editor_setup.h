// The editing component of a document: its creation and fixed behaviour, its look
// from the colour theme and the editor settings, the line-number margin, zoom and the
// identifier-class styling switch.
#pragma once

#include <cstddef>
#include <functional>

#include "editor/document_records.h"
#include "editor/editor_setup_state.h"
#include "logic/themes.h"
#include "toolkit/editor_widget.h"

namespace editor {

// Fold marker numbers and the margins of a document editor.
inline constexpr int kLineNumberMargin = 0;
inline constexpr int kFoldMargin = 1;
inline constexpr int kFoldMarginWidth = 20;
inline constexpr int kWordIndicator = 0;
inline constexpr int kMinMarginDigits = 2;

// Creates and configures the document's editing component in the editor host; 0 when
// no component could be made. Unless `shown`, it stays hidden until it is shown.
// `notify` receives its notifications (set before it may take the focus).
int CreateDocumentEditor(EditorDocument& document, bool shown, tk::EditorNotifyCallback notify);
void ApplyEditorStyles(int editor);
// Widens the horizontal scroll range to a line of `columns` columns of the text's font
// (never narrows it).
void FitEditorScrollWidth(int editor, std::size_t columns);
void SetEditorBackground(EditorDocument* document);
// The line number margin fits the document's number of lines (`force`: measured again
// even when the number of digits is the same); a hidden editor's waits until it is shown.
void UpdateLineNumberMargin(EditorDocument& document, bool force);
void ZoomEditor(int step);
void ApplyMatchZoom(EditorDocument* document);
void UpdateIdentifierStyling();
// A new look reaches every document editor: its styles, a plain text's background and
// the line-number margin's width.
void RestyleAllDocuments();

// Identifier classes are styled when any identifier-class row differs from the plain
// identifier row in colour or style bits.
bool ComputeIdentifierStyling(const core::ThemeTable& table);
// Decimal digits of the line count, at least kMinMarginDigits.
int CountMarginDigits(int lineCount);

// Removes the word highlight (indicator 0) from the whole text.
void ClearEditorHighlights(int editor);

}  // namespace editor

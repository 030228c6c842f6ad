/*
 * Bridges each editing command between a document's editing component and the pure transformations
 * of the logic layer. Each command first checks that the document has an editor widget, then reads
 * the selection, caret or whole text from the component and hands it to a transformation. It
 * applies the returned edit or edits through ApplyEditorEdit(s). The import-module list lives in
 * one function-local static store: ScanImportModules fills it, ResetImportModules empties it, and
 * ImportModules, FindImportModule and InsertImportLine read it.
 */
#include "editor/text_commands.h"

#include <algorithm>

#include "core/settings.h"
#include "editor/document_files.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/jump_to_line.h"
#include "logic/editing_commands.h"
#include "logic/indentation.h"
#include "logic/line_comments.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/widgets.h"

namespace editor {

namespace {

constexpr const char* kSelectFileKey = "Editor.SelectFile";
constexpr const char* kAllFilesKey = "Filters.AllFiles";
constexpr const char* kNamePlaceholder = "NAME";
constexpr const char* kCountPlaceholder = "N";
// The two forms of a count message: one thing, more things.
constexpr int kSingularForm = 0;
constexpr int kPluralForm = 1;

// A document counts only when it exists and its editor handle is a live editor widget; every
// command below returns early otherwise.
bool HasEditor(const EditorDocument* document) {
    return document && tk::IsEditorWidget(document->editor);
}

bool IsSourceDocument(const EditorDocument* document) {
    return HasEditor(document) && HasFlag(*document, DocSource);
}

// The whole lines the selection touches, read from the editing component.
struct SelectedLines {
    std::string text;
    LineCommandInput input;
};
// The range runs from the start of the first touched line to the end of the last one, whichever of
// anchor and caret comes first. With the anchor at 40 and the caret at 12, the first line is the
// one holding position 12. Callers must copy `text` into `input.lines` themselves before passing
// the input on.
SelectedLines ReadSelectedLines(const EditorDocument& document) {
    const int editor = document.editor;
    SelectedLines selected;
    LineCommandInput& input = selected.input;
    input.anchor = GetEditorAnchor(editor);
    input.caret = GetEditorCaret(editor);
    input.tabWidth = core::CurrentSettings().TabWidth;
    const int first = GetEditorLineOfPosition(editor, std::min(input.anchor, input.caret));
    const int last = GetEditorLineOfPosition(editor, std::max(input.anchor, input.caret));
    input.linesStart = GetEditorLineStart(editor, first);
    selected.text = GetEditorRange(editor, input.linesStart, GetEditorLineEnd(editor, last));
    return selected;
}

}  // namespace

// An out-of-range lineEnding is clamped into the table instead of indexing past it: -1 reads row
// 0, and a value past the end reads the last row.
std::string_view DocumentLineEnd(const EditorDocument& document) {
    const auto& table = LineEndingTable();
    const auto row =
        static_cast<std::size_t>(std::clamp(document.lineEnding, 0, static_cast<int>(table.size()) - 1));
    return table[row].sequence;
}

// Works only in source documents, where line comments have a meaning; other documents are left
// untouched.
void CommentLines(EditorDocument* document, bool comment) {
    if (!IsSourceDocument(document)) return;
    SelectedLines selected = ReadSelectedLines(*document);
    selected.input.lines = selected.text;
    ApplyEditorEdits(document->editor, CommentLines(selected.input, comment));
}

void ToggleLineComments(EditorDocument* document) {
    if (!IsSourceDocument(document)) return;
    SelectedLines selected = ReadSelectedLines(*document);
    selected.input.lines = selected.text;
    ApplyEditorEdits(document->editor, ToggleLineComments(selected.input));
}

void WrapInParentheses(EditorDocument* document) {
    if (!HasEditor(document)) return;
    int start = 0, end = 0;
    GetEditorSelection(document->editor, &start, &end);
    ApplyEditorEdit(document->editor,
                    WrapInParentheses(GetEditorRange(document->editor, start, end), start, end));
}

// When converting to tabs, the indent width is detected from the text, with TabWidth passed in
// alongside it. When converting to blanks, TabWidth is used directly. The status line shows the
// running text before the work and the same text with a done note after it.
int ConvertIndentation(EditorDocument* document, bool toTabs) {
    if (!HasEditor(document)) return 0;
    const int editor = document->editor;
    const std::string status = core::Translate(IndentationStatusKey(toTabs));
    ShowDocumentStatus(status);
    const std::string_view text = PeekEditorText(editor);
    const int tabWidth = core::CurrentSettings().TabWidth;
    const int width = toTabs ? DetectIndentWidth(text, tabWidth) : tabWidth;
    const IndentConversion conversion =
        ConvertIndentation(text, toTabs, width, GetEditorAnchor(editor), GetEditorCaret(editor));
    // Edits are applied only when something changed, so a conversion with nothing to do leaves no
    // empty undo step.
    if (conversion.count > 0) ApplyEditorEdits(editor, conversion.edit);
    ShowDocumentStatus(status + " " + core::Translate(kConversionDoneKey));

    const std::string count = std::to_string(conversion.count);
    const char* key = IndentationResultKey(toTabs, conversion.count);
    // For example, a count of 5 picks the plural variant with NAME and N filled in, while 0 fills
    // only NAME.
    const std::string message = conversion.count == 0
                                    ? core::TranslateWithValues(key, {{kNamePlaceholder, document->name}})
                                    : core::TranslateVariantWithValues(
                                          key, conversion.count == 1 ? kSingularForm : kPluralForm,
                                          {{kNamePlaceholder, document->name}, {kCountPlaceholder, count}});
    tk::MessageBox(kProgramTitle, message, tk::MessageInfo);
    return conversion.count;
}

// The start folder is chosen from the document path, the last open path and whether the document's
// data folder exists as a folder. That same start is passed on so the inserted path can be made
// relative to it.
void InsertFilePath(EditorDocument* document) {
    if (!HasEditor(document)) return;
    const std::string dataFolder = DocumentDataFolder(document->path);
    const bool dataFolderExists = !dataFolder.empty() && core::PathProbe(dataFolder) == core::kPathIsFolder;
    const std::string start =
        ChooseInsertPathStart(document->path, core::CurrentSettings().LastOpenPath, dataFolderExists);
    const std::string chosen = RequestOpenFile(core::Translate(kSelectFileKey), start,
                                               core::TranslateFilter(kAllFilesKey), 0, false);
    // The editor is checked again once the requester returns, before it is read or edited; a
    // cancelled requester gives "" and inserts nothing.
    if (chosen.empty() || !HasEditor(document)) return;
    int selectionStart = 0, selectionEnd = 0;
    GetEditorSelection(document->editor, &selectionStart, &selectionEnd);
    ApplyEditorEdit(document->editor, InsertFilePath(chosen, start, HasFlag(*document, DocSource),
                                                     selectionStart, selectionEnd));
}

// A direction of 0 does nothing. Declarations are searched only in source documents; for other
// documents the target comes from JumpToDefinition with source set to false.
void JumpToDefinition(EditorDocument* document, int direction) {
    if (!HasEditor(document) || direction == 0) return;
    const int editor = document->editor;
    const bool source = HasFlag(*document, DocSource);
    // The declarations as the text stands now, not as the last parse saw it.
    if (source) CompleteOutlineParse(*document);
    const JumpTarget target = JumpToDefinition(source, OutlineEntries(), document->id,
                                               GetEditorLineOfPosition(editor, GetEditorCaret(editor)),
                                               GetEditorLineCount(editor), direction);
    switch (target.kind) {
        case JumpKind::Line:
            // target.line counts from 0, so it is passed to JumpToLine plus one.
            JumpToLine(editor, target.line + 1, false, false);
            break;
        case JumpKind::PageUp:
            PageEditor(editor, kJumpUp);
            break;
        case JumpKind::PageDown:
            PageEditor(editor, kJumpDown);
            break;
        case JumpKind::None:
            break;
    }
    tk::SetWidgetFocus(editor);
}

int ScanImportModules(const std::string& compilerPath) {
    // Each scan replaces the whole stored list; the return value is the size of the new list.
    ImportModuleStore() = ScanImportModules(std::string_view(compilerPath));
    return static_cast<int>(ImportModuleStore().size());
}

const ImportModuleList& ImportModules() {
    return ImportModuleStore();
}

// Linear search; the first entry carrying the id wins.
const ImportModuleEntry* FindImportModule(int menuId) {
    for (const ImportModuleEntry& entry : ImportModuleStore())
        if (entry.menuId == menuId) return &entry;
    return nullptr;
}

void InsertImportLine(EditorDocument* document, int menuId) {
    const ImportModuleEntry* entry = FindImportModule(menuId);
    if (!entry || !HasEditor(document)) return;
    const int editor = document->editor;
    // The insert position is the start of the caret's line, and the document's own line end is
    // passed so the new line matches the file.
    const int lineStart = GetEditorLineStart(editor, GetEditorLineOfPosition(editor, GetEditorCaret(editor)));
    ApplyEditorEdit(editor, InsertImportLine(*entry, lineStart, DocumentLineEnd(*document)));
}

void ResetImportModules() {
    ImportModuleStore().clear();
}

ContextHelpChoice ChooseContextHelp(const EditorDocument* document, const HelpSource& help) {
    // Without an editor, help is still chosen, from empty text and position 0.
    if (!HasEditor(document)) return OpenContextHelp(help, {}, 0);
    return OpenContextHelp(help, PeekEditorText(document->editor), GetEditorCaret(document->editor));
}

// Function-local static, created on first use and shared by every function above.
ImportModuleList& ImportModuleStore() {
    static ImportModuleList state;
    return state;
}

}  // namespace editor

#include "editor/notifications.h"

#include <algorithm>
#include <cstdint>

#include "core/deferred_jobs.h"
#include "core/settings.h"
#include "editor/auto_complete.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/html_export_command.h"
#include "logic/case_correction.h"
#include "logic/completion.h"
#include "logic/ids.h"
#include "logic/import_modules.h"
#include "logic/installation_files.h"
#include "logic/paths.h"
#include "logic/search_text.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Leading and trailing tabs, then leading and trailing blanks.
std::string_view TrimTabsThenBlanks(std::string_view text) {
    auto trim = [](std::string_view t, char c) {
        while (!t.empty() && t.front() == c) t.remove_prefix(1);
        while (!t.empty() && t.back() == c) t.remove_suffix(1);
        return t;
    };
    return trim(trim(text, kTab), kBlank);
}

// How the selected word's occurrences are searched for.
FindOptions HighlightOptions() {
    const auto& s = core::CurrentSettings();
    return FindOptions{.matchCase = s.HighlightCase, .wholeWord = s.HighlightWhole};
}

bool IsBriefSelection(int editor) {
    return LastBriefSelection().editor == editor && LastBriefSelection().anchor == GetEditorAnchor(editor) &&
           LastBriefSelection().caret == GetEditorCaret(editor);
}

// The highlight the caret status asks for: the selected text, without the tabs and
// blanks around it, when it is one line and (with HighlightWhole) exactly one word; ""
// for none. The blanks around a word do not count: keyboard selections take them along
// (Ctrl+Shift+Right ends after the blank, Shift+End takes a line's trailing blanks).
std::string WantedHighlight(int editor, int selectionStart, int selectionEnd) {
    if (selectionEnd <= selectionStart) return {};
    // A selection over a line end is never highlighted; checking the lines first
    // spares copying a large selection.
    if (GetEditorLineOfPosition(editor, selectionStart) != GetEditorLineOfPosition(editor, selectionEnd))
        return {};
    const std::string selection = GetEditorSelectionText(editor);
    if (selection.find_first_of("\r\n") != std::string::npos) return {};
    const std::string_view trimmed = TrimTabsThenBlanks(selection);
    if (trimmed.empty()) return {};
    if (core::CurrentSettings().HighlightWhole) {
        const int wordStart = selectionStart + static_cast<int>(trimmed.data() - selection.data());
        if (trimmed != GetEditorWord(editor, wordStart)) return {};
    }
    return std::string(trimmed);
}

void UpdateWordHighlight(EditorDocument& document, const std::string& wanted) {
    const int editor = document.editor;
    HighlightCache& cache = Language().highlight;
    const std::string trimmed(TrimTabsThenBlanks(wanted));
    if (cache.editor == editor) {
        // Indicators move with the text, so "nothing highlighted" stays true after an
        // edit; a highlight stays right only while the text is unchanged.
        if (cache.text.empty() && trimmed.empty()) return;
        if (cache.text == trimmed && cache.options == HighlightOptions() &&
            cache.changeCount == LanguageOf(document).changeCount)
            return;
    }
    ClearEditorHighlights(editor);
    if (!trimmed.empty()) HighlightOccurrences(editor, trimmed);
}

CaretStatusInputs ReadCaretStatusInputs(const EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    CaretStatusInputs inputs;
    inputs.document = document.id;
    inputs.caret = GetEditorCaret(document.editor);
    inputs.anchor = GetEditorAnchor(document.editor);
    inputs.changeCount = LanguageOf(document).changeCount;
    inputs.tabWidth = s.TabWidth;
    inputs.firstColumnZero = s.FirstColumnZero;
    inputs.highlightWords = s.HighlightWords;
    inputs.highlightOptions = HighlightOptions();
    return inputs;
}

void RefreshAfterSavePoint(EditorDocument& document, bool left) {
    // NoteDocumentSavePoint keeps DocLoading and DocKeptChanged out and refreshes the
    // tab and, for the active document, the title.
    NoteDocumentSavePoint(document, left);
}

void HandleCharAdded(EditorDocument& document, const tk::EditorNotification& n) {
    const auto& s = core::CurrentSettings();
    const int editor = document.editor;
    const char32_t ch = static_cast<char32_t>(n.ch);
    const bool source = HasFlag(document, DocSource);
    if (s.AutoComplete && source && TypedCharacterOpensCompletion(ch)) {
        const int p = GetEditorCaret(editor) - 1;
        if (p > 0) {
            EnsureStyledTo(document, p);
            if (!IsCommentOrStringStyle(GetEditorStyleAt(editor, p - 1))) ShowAutoComplete(&document);
        }
    }
    if (s.AutoCase && source && TypedCharacterEndsWord(ch)) QueueKeywordCase(&document, Utf8Length(ch));
    if (s.AutoIndent && (ch == kCR || ch == kLF)) {
        // A CR LF line end reports both characters; indent once, on the LF.
        const bool crBeforeLf = ch == kCR && GetEditorLineEnding(editor) == kEditorEolCrLf;
        if (!crBeforeLf) AutoIndentLine(editor);
    }
}

void HandleModified(EditorDocument& document, const tk::EditorNotification& n) {
    const auto& s = core::CurrentSettings();
    const int editor = document.editor;
    DocumentLanguage& language = LanguageOf(document);
    ++language.changeCount;
    const bool deletion = (n.modificationType & kChangeDeletedText) != 0;
    MoveStyledExtent(language.styledExtent, n.position, deletion ? -n.length : n.length);
    if (n.linesAdded != 0) {
        ShiftLexLineStates(document.lexStates, GetEditorLineOfPosition(editor, n.position), n.linesAdded);
        UpdateLineNumberMargin(document, false);
    }
    if (n.linesAdded == 0 && s.AutoComplete && HasFlag(document, DocSource) && deletion) {
        if (IsEditorCompletionShown(editor)) {
            ShowAutoComplete(&document);
        } else {
            CancelEditorCompletion(editor);
            document.lastAutoComplete.clear();
        }
    }
    // An undo that deletes text restyles the whole text, as it is shown; a long undo
    // reports every step, so the restyle waits for its last step (or the next style
    // request).
    if (deletion && (n.modificationType & kChangeByUndo)) language.restyleAfterUndo = true;
    if (language.restyleAfterUndo && (n.modificationType & kChangeLastUndoRedoStep))
        RestyleWholeDocumentWhenShown(document);
    ExtendPendingParseRange(document.pendingParse, n.position, n.length);
    NoteOutlineChange(document, n.position, n.length, deletion);
    // The main window starts the wait for the next parse over and may hide its log.
    PublishDocumentEvent(DocumentEvent::Edited, &document);
}

void HandleZoom(EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    if (s.ShowLineNumbers) UpdateLineNumberMargin(document, true);
    auto& setup = EditorSetup();
    if (s.MatchZoom && setup.zoomSyncDepth == 0) {
        ++setup.zoomSyncDepth;
        ApplyMatchZoom(&document);
        --setup.zoomSyncDepth;
    }
}

void Dispatch(EditorDocument& document, const tk::EditorNotification& n) {
    const auto& s = core::CurrentSettings();
    switch (n.code) {
        case kNotifyStyleNeeded:
            StyleNeeded(document, n.position);
            break;
        case kNotifyCharAdded:
            HandleCharAdded(document, n);
            break;
        case kNotifySavePointReached:
            RefreshAfterSavePoint(document, false);
            break;
        case kNotifySavePointLeft:
            RefreshAfterSavePoint(document, true);
            break;
        case kNotifyDoubleClick:
            if (n.modifiers & kEditorCtrl) OpenImportAtLine(&document, n.line);
            break;
        case kNotifyUpdateUi:
            // Mostly already shown before the frame that reports it was painted.
            RefreshCaretStatus(&document);
            PublishDocumentEvent(DocumentEvent::ViewUpdated, &document);
            break;
        case kNotifyModified:
            if (n.modificationType & (kChangeBeforeInsert | kChangeBeforeDelete)) {
                StopBackgroundParse(document);
                KeepHtmlExportCopy(document);
            } else
                HandleModified(document, n);
            break;
        case kNotifyMarginClick:
            if (s.Folding)
                ToggleFoldAt(&document, GetEditorLineOfPosition(document.editor, n.position), true);
            break;
        case kNotifyZoom:
            HandleZoom(document);
            break;
        case kNotifyCompletionChosen:
            if (s.AutoCompleteHelp) {
                const std::string word = n.text.empty() ? GetAutoCompleteChoice(document.editor) : n.text;
                if (!word.empty()) PublishDocumentEvent(DocumentEvent::CompletionChosen, &document, word);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void HandleEditorNotification(int widget, const tk::EditorNotification& notification) {
    if (!tk::IsEditorWidget(widget)) return;
    EditorDocument* document = FindEditorDocument(widget);
    if (!document) return;
    LanguageState& language = Language();
    EditorDocument* outer = language.notifying;
    language.notifying = document;
    Dispatch(*document, notification);
    // The handler may have freed the document; a nested notification restores its own.
    language.notifying = FindDocument(document->id) ? outer : nullptr;
}

std::string FormatCaretStatus(int line, int column, int selected) {
    std::string text = std::to_string(line) + " : " + std::to_string(column);
    if (selected > 0) text += " [" + std::to_string(selected) + "]";
    return text;
}

void NoteBriefSelection(int editor) {
    LastBriefSelection() = {editor, GetEditorAnchor(editor), GetEditorCaret(editor)};
}

void UpdateCaretStatus(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    const auto& s = core::CurrentSettings();
    const int position = GetEditorCaret(editor);
    const int line = GetEditorLineOfPosition(editor, position);
    const int column = GetEditorColumn(editor, position) + (s.FirstColumnZero ? 0 : 1);
    int selectionStart = 0, selectionEnd = 0;
    GetEditorSelection(editor, &selectionStart, &selectionEnd);
    const int selected = CountEditorCharacters(editor, selectionStart, selectionEnd);
    document->caretLine = line;
    ShownCaretStatus() = ReadCaretStatusInputs(*document);
    if (s.HighlightWords)
        UpdateWordHighlight(*document, selected > 0 && !IsBriefSelection(editor)
                                           ? WantedHighlight(editor, selectionStart, selectionEnd)
                                           : "");
    PublishDocumentEvent(DocumentEvent::CaretMoved, document, FormatCaretStatus(line + 1, column, selected));
}

void RefreshCaretStatus(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    if (ReadCaretStatusInputs(*document) != ShownCaretStatus()) UpdateCaretStatus(document);
}

void HighlightOccurrences(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    const std::string trimmed(TrimTabsThenBlanks(text));
    if (trimmed.empty()) return;
    const FindOptions options = HighlightOptions();
    const SearchPattern pattern = PrepareSearchPattern(trimmed, options);
    SetEditorCurrentIndicator(editor, kWordIndicator);
    // The text is searched in place, in time linear in its length: a word selected in a
    // large file is marked without holding up the window. Marking does not change the
    // text, so the view of it stays valid. Occurrences may overlap; each is marked.
    const std::string_view all = PeekEditorText(editor);
    ForEachMatchForward(all, pattern, 0, all.size(), [editor](TextMatch match) {
        FillEditorIndicator(editor, static_cast<int>(match.start), static_cast<int>(match.end - match.start));
        return match.start + 1;
    });
    HighlightCache& cache = Language().highlight;
    cache.editor = editor;
    cache.text = trimmed;
    cache.options = options;
    EditorDocument* document = FindEditorDocument(editor);
    cache.changeCount = document ? LanguageOf(*document).changeCount : 0;
}

void OpenImportAtLine(EditorDocument* document, int line) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const std::string name = ImportNameFromLine(GetEditorLineContent(document->editor, line));
    if (name.empty()) return;
    const auto& hooks = Language().hooks;
    const std::string compilerPath = hooks.compilerPath ? hooks.compilerPath() : std::string();
    const std::string installation = compile::InstallationRootOf(compilerPath);
    auto findModule = [&](const std::string& candidate) { return FindModuleFile(candidate, installation); };
    for (const std::string& candidate : ImportCandidates(name, document->path, compilerPath, findModule)) {
        if (!candidate.empty() && core::PathProbe(candidate) >= 0) {
            core::QueueDeferredOpenFile(candidate);
            return;
        }
    }
    core::QueueDeferredWarning(core::TranslateWithValue("FILE", name, "Messages.FileNotFound"));
}

BriefSelection& LastBriefSelection() {
    static BriefSelection state;
    return state;
}

CaretStatusInputs& ShownCaretStatus() {
    static CaretStatusInputs state;
    return state;
}

}  // namespace editor

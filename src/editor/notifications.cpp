#include "editor/notifications.h"

#include <algorithm>

#include "core/deferred_jobs.h"
#include "core/ids.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text_helpers.h"
#include "core/translations.h"
#include "editor/auto_complete.h"
#include "editor/case_correction.h"
#include "editor/completion.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/import_modules.h"
#include "editor/source_text.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

constexpr int kSearchWholeWord = 2;  // SCFIND_WHOLEWORD
constexpr int kSearchMatchCase = 4;  // SCFIND_MATCHCASE
constexpr int kImportCandidates = 12;

std::intptr_t Send(int editor, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(editor, message, wParam, lParam);
}
std::uintptr_t U(int value) {
    return static_cast<std::uintptr_t>(value);
}

// Leading and trailing tabs, then leading and trailing blanks.
std::string_view TrimTabsThenBlanks(std::string_view text) {
    auto trim = [](std::string_view t, char c) {
        while (!t.empty() && t.front() == c) t.remove_prefix(1);
        while (!t.empty() && t.back() == c) t.remove_suffix(1);
        return t;
    };
    return trim(trim(text, kTab), kBlank);
}

int SearchFlags() {
    const auto& s = core::CurrentSettings();
    return (s.HighlightWhole ? kSearchWholeWord : 0) | (s.HighlightCase ? kSearchMatchCase : 0);
}

// The highlight the caret status asks for: the selected text when it is one line and
// (with HighlightWhole) exactly the word at the caret; "" for none.
std::string WantedHighlight(int editor, int selectionStart, int selectionEnd) {
    if (selectionEnd <= selectionStart) return {};
    // A selection over a line end is never highlighted; checking the lines first
    // spares copying a large selection.
    if (Send(editor, sci::SCI_LINEFROMPOSITION, U(selectionStart)) !=
        Send(editor, sci::SCI_LINEFROMPOSITION, U(selectionEnd)))
        return {};
    std::string selection = GetEditorSelectionText(editor);
    if (selection.find_first_of("\r\n") != std::string::npos) return {};
    if (core::CurrentSettings().HighlightWhole && selection != GetEditorWord(editor, -1)) return {};
    return selection;
}

void UpdateWordHighlight(EditorDocument& document, const std::string& wanted) {
    const int editor = document.editor;
    HighlightCache& cache = Language().highlight;
    const std::string trimmed(TrimTabsThenBlanks(wanted));
    if (cache.editor == editor) {
        // Indicators move with the text, so "nothing highlighted" stays true after an
        // edit; a highlight stays right only while the text is unchanged.
        if (cache.text.empty() && trimmed.empty()) return;
        if (cache.text == trimmed && cache.searchFlags == SearchFlags() &&
            cache.changeCount == LanguageOf(document).changeCount)
            return;
    }
    ClearEditorHighlights(editor);
    if (!trimmed.empty()) HighlightOccurrences(editor, trimmed);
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
        const int p = static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS)) - 1;
        if (p > 0) {
            EnsureStyledTo(document, p);
            if (!IsCommentOrStringStyle(static_cast<int>(Send(editor, sci::SCI_GETSTYLEAT, U(p - 1)))))
                ShowAutoComplete(&document);
        }
    }
    if (s.AutoCase && source && TypedCharacterEndsWord(ch)) QueueKeywordCase(&document, Utf8Length(ch));
    if (s.AutoIndent && (ch == kCR || ch == kLF)) {
        // A CR LF line end reports both characters; indent once, on the LF.
        const bool crBeforeLf = ch == kCR && Send(editor, sci::SCI_GETEOLMODE) == sci::SC_EOL_CRLF;
        if (!crBeforeLf) AutoIndentLine(editor);
    }
}

void HandleModified(EditorDocument& document, const tk::EditorNotification& n) {
    const auto& s = core::CurrentSettings();
    const int editor = document.editor;
    DocumentLanguage& language = LanguageOf(document);
    ++language.changeCount;
    const bool deletion = (n.modificationType & sci::SC_MOD_DELETETEXT) != 0;
    MoveStyledExtent(language.styledExtent, n.position, deletion ? -n.length : n.length);
    if (n.linesAdded != 0) {
        ShiftLexLineStates(document.lexStates,
                           static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION, U(n.position))),
                           n.linesAdded);
        UpdateLineNumberMargin(document, false);
    }
    if (n.linesAdded == 0 && s.AutoComplete && HasFlag(document, DocSource) && deletion) {
        if (Send(editor, sci::SCI_AUTOCACTIVE)) {
            ShowAutoComplete(&document);
        } else {
            Send(editor, sci::SCI_AUTOCCANCEL);
            document.lastAutoComplete.clear();
        }
    }
    // An undo that deletes text restyles the whole text; a long undo reports every
    // step, so the restyle waits for its last step (or the next style request).
    if (deletion && (n.modificationType & sci::SC_PERFORMED_UNDO)) language.restyleAfterUndo = true;
    if (language.restyleAfterUndo && (n.modificationType & sci::SC_LASTSTEPINUNDOREDO))
        RestyleWholeDocument(document);
    ExtendPendingParseRange(document.pendingParse, n.position, n.length);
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
        case sci::SCN_STYLENEEDED:
            StyleNeeded(document, n.position);
            break;
        case sci::SCN_CHARADDED:
            HandleCharAdded(document, n);
            break;
        case sci::SCN_SAVEPOINTREACHED:
            RefreshAfterSavePoint(document, false);
            break;
        case sci::SCN_SAVEPOINTLEFT:
            RefreshAfterSavePoint(document, true);
            break;
        case sci::SCN_DOUBLECLICK:
            if (n.modifiers & sci::SCMOD_CTRL) OpenImportAtLine(&document, n.line);
            break;
        case sci::SCN_UPDATEUI:
            UpdateCaretStatus(&document);
            break;
        case sci::SCN_MODIFIED:
            HandleModified(document, n);
            break;
        case sci::SCN_MARGINCLICK:
            if (s.Folding)
                ToggleFoldAt(
                    &document,
                    static_cast<int>(Send(document.editor, sci::SCI_LINEFROMPOSITION, U(n.position))), true);
            break;
        case sci::SCN_ZOOM:
            HandleZoom(document);
            break;
        default:
            break;
    }
}

std::string DropLeadingModulePath(std::string candidate) {
    // "mojo.graphics.monkey" names graphics.monkey below the modules.
    while (std::count(candidate.begin(), candidate.end(), '.') >= 2)
        candidate.erase(0, candidate.find('.') + 1);
    return candidate;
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

void UpdateCaretStatus(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const int editor = document->editor;
    const auto& s = core::CurrentSettings();
    const int position = static_cast<int>(Send(editor, sci::SCI_GETCURRENTPOS));
    const int line = static_cast<int>(Send(editor, sci::SCI_LINEFROMPOSITION, U(position)));
    const int column =
        static_cast<int>(Send(editor, sci::SCI_GETCOLUMN, U(position))) + (s.FirstColumnZero ? 0 : 1);
    int selectionStart = 0, selectionEnd = 0;
    GetEditorSelection(editor, &selectionStart, &selectionEnd);
    const int selected =
        static_cast<int>(Send(editor, sci::SCI_COUNTCHARACTERS, U(selectionStart), selectionEnd));
    document->caretLine = line;
    if (s.HighlightWords)
        UpdateWordHighlight(*document,
                            selected > 0 ? WantedHighlight(editor, selectionStart, selectionEnd) : "");
    PublishDocumentEvent(DocumentEvent::CaretMoved, document, FormatCaretStatus(line + 1, column, selected));
}

void HighlightOccurrences(int editor, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    const std::string trimmed(TrimTabsThenBlanks(text));
    if (trimmed.empty()) return;
    const int flags = SearchFlags();
    Send(editor, sci::SCI_SETSEARCHFLAGS, U(flags));
    Send(editor, sci::SCI_SETINDICATORCURRENT, U(kWordIndicator));
    const int length = GetEditorLength(editor);
    for (int from = 0;;) {
        Send(editor, sci::SCI_SETTARGETSTART, U(from));
        Send(editor, sci::SCI_SETTARGETEND, U(length));
        const auto found =
            tk::SendEditorMessageText(editor, sci::SCI_SEARCHINTARGET, trimmed.size(), trimmed);
        if (found < 0) break;
        // Ignoring case, a match may differ in length from the pattern: fill it to its
        // own end.
        const auto end = Send(editor, sci::SCI_GETTARGETEND);
        Send(editor, sci::SCI_INDICATORFILLRANGE, static_cast<std::uintptr_t>(found), end - found);
        from = static_cast<int>(found) + 1;
    }
    HighlightCache& cache = Language().highlight;
    cache.editor = editor;
    cache.text = trimmed;
    cache.searchFlags = flags;
    EditorDocument* document = FindEditorDocument(editor);
    cache.changeCount = document ? LanguageOf(*document).changeCount : 0;
}

void ClearEditorHighlights(int editor) {
    if (!tk::IsEditorWidget(editor)) return;
    Send(editor, sci::SCI_SETINDICATORCURRENT, U(kWordIndicator));
    Send(editor, sci::SCI_INDICATORCLEARRANGE, 0, Send(editor, sci::SCI_GETLENGTH));
    HighlightCache& cache = Language().highlight;
    cache = HighlightCache{};
    cache.editor = editor;
}

std::string ImportNameFromLine(std::string_view line) {
    std::string name;
    if (core::FindTextNoCase(line, "#import ") != std::string::npos) {
        name = core::GetTextBetween(line, "\"", "\"");
    } else if (core::FindTextNoCase(line, "import ") != std::string::npos) {
        std::string plain(line);
        std::replace(plain.begin(), plain.end(), '\'', kBlank);
        plain += kBlank;
        name = core::GetTextBetween(plain, "import ", " ");
    }
    if (name.empty() || name.find("*.") != std::string::npos || name.find("${") != std::string::npos)
        return {};
    if (name.front() == '<' && name.back() == '>') {
        const auto first = name.find_first_not_of('<');
        const auto last = name.find_last_not_of('>');
        name =
            first == std::string::npos || last < first ? std::string() : name.substr(first, last - first + 1);
    }
    const char own = core::CurrentPlatformRules().separator;
    const char other = own == '/' ? '\\' : '/';
    std::replace(name.begin(), name.end(), other, own);
    return name;
}

std::vector<std::string> ImportCandidates(const std::string& name, const std::string& documentPath,
                                          const std::string& compilerPath,
                                          const std::function<std::string(const std::string&)>& findModule) {
    static constexpr const char* kExtensions[] = {"", ".monkey", ".monkey2", ".cxs"};
    std::vector<std::string> candidates;
    for (int n = 1; n <= kImportCandidates; ++n) {
        std::string candidate = name + kExtensions[(n - 1) / 3];
        const bool modules = !compilerPath.empty() && findModule;
        switch (n % 3) {
            case 1:
                if (!documentPath.empty()) candidate = core::PathFolder(documentPath) + candidate;
                break;
            case 2:
                if (modules) candidate = findModule(candidate);
                break;
            default:
                if (modules && std::count(candidate.begin(), candidate.end(), '.') >= 2)
                    candidate = findModule(DropLeadingModulePath(candidate));
                break;
        }
        candidates.push_back(std::move(candidate));
    }
    return candidates;
}

void OpenImportAtLine(EditorDocument* document, int line) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    const std::string name = ImportNameFromLine(GetEditorLineContent(document->editor, line));
    if (name.empty()) return;
    const auto& hooks = Language().hooks;
    const std::string compilerPath = hooks.compilerPath ? hooks.compilerPath() : std::string();
    const std::string compilerFolder = core::PathFolder(compilerPath);
    auto findModule = [&](const std::string& candidate) { return FindModuleFile(candidate, compilerFolder); };
    for (const std::string& candidate : ImportCandidates(name, document->path, compilerPath, findModule)) {
        if (!candidate.empty() && core::PathProbe(candidate) >= 0) {
            core::QueueDeferredOpenFile(candidate);
            return;
        }
    }
    core::QueueDeferredWarning(core::TranslateWithValue("FILE", name, "Messages.FileNotFound"));
}

}  // namespace editor

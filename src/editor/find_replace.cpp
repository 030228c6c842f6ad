#include "editor/find_replace.h"

#include <optional>

#include "editor/editor_text.h"
#include "logic/find_replace_logic.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"

namespace editor {
namespace {

constexpr const char* kParagraphBreak = "\n\n";

FindReplaceState state;

void ShowFindMessage(const FindMessage& message) {
    std::string text = message.count > 0
                           ? core::TranslateVariantWithValues(message.key, message.variant,
                                                              {{"N", std::to_string(message.count)}})
                           : core::Translate(message.key);
    if (!message.noteKey.empty()) text += kParagraphBreak + core::Translate(message.noteKey);
    tk::MessageBox(kProgramTitle, text, message.warning ? tk::MessageWarning : tk::MessageInfo);
}

// The text with its escapes decoded; nothing (the error shown) when they are broken.
std::optional<std::string> DecodeOrWarn(const std::string& typed) {
    DecodedFindText decoded = DecodeFindEscapes(typed);
    if (decoded.error == FindEscapeError::None) return std::move(decoded.text);
    const std::string_view key = FindEscapeErrorKey(decoded.error);
    const std::string text = decoded.error == FindEscapeError::InvalidEscape
                                 ? core::TranslateWithValue("CHAR", decoded.errorCharacter, key)
                                 : core::Translate(key);
    tk::MessageBox(kProgramTitle, text, tk::MessageWarning);
    return std::nullopt;
}

// Selects the match as a search of the component does: the caret at its start.
void SelectMatch(int editor, const TextMatch& match) {
    SetEditorSelection(editor, static_cast<int>(match.end), static_cast<int>(match.start));
    ScrollEditorToCaret(editor);
}

}  // namespace

FindReplaceState& FindReplace() {
    return state;
}
void ResetFindReplace() {
    state = FindReplaceState{};
}

std::string TakeSelectionForFind() {
    EditorDocument* document = ActiveDocument();
    const std::string selected = document ? GetEditorSelectionText(document->editor) : std::string();
    state.selectionPresent = !selected.empty();
    return FirstLineForFind(selected);
}

int ReplaceAllMatches(EditorDocument& document, std::string_view findText, const std::string& replacement,
                      const FindOptions& options, bool inSelection) {
    const int editor = document.editor;
    if (!tk::IsEditorWidget(editor) || findText.empty()) return 0;
    int start = 0, end = GetEditorLength(editor);
    if (inSelection) GetEditorSelection(editor, &start, &end);
    const SearchPattern pattern = PrepareSearchPattern(findText, options);
    const ReplaceAllPlan plan = PlanReplaceAll(PeekEditorText(editor), static_cast<std::size_t>(start),
                                               static_cast<std::size_t>(end), pattern, replacement.size());
    if (plan.matches.empty()) return 0;
    BeginEditorUndoStep(editor);
    // From the last match back, so the positions of the ones before stay as planned.
    for (auto match = plan.matches.rbegin(); match != plan.matches.rend(); ++match)
        ReplaceEditorRange(editor, static_cast<int>(match->start), static_cast<int>(match->end), replacement);
    EndEditorUndoStep(editor);
    SetEditorSelection(editor, static_cast<int>(plan.selectStart), static_cast<int>(plan.selectEnd));
    return static_cast<int>(plan.matches.size());
}

FindResult RunFindReplace(EditorDocument* document, const FindRequest& request, bool replace, int direction,
                          bool all) {
    if (!document || !tk::IsEditorWidget(document->editor) || request.findText.empty())
        return FindResult::Nothing;
    const int editor = document->editor;
    PushHistoryEntry(state.findHistory, request.findText);
    std::string findText = request.findText;
    if (request.escapes) {
        auto decoded = DecodeOrWarn(findText);
        if (!decoded) return FindResult::FindTextError;
        findText = std::move(*decoded);
    }
    // The replacement matters only to a replace: a broken one never stops a search.
    std::string replacement = request.replaceText;
    if (replace) {
        PushHistoryEntry(state.replaceHistory, request.replaceText);
        if (request.escapes) {
            auto decoded = DecodeOrWarn(replacement);
            if (!decoded) return FindResult::ReplaceTextError;
            replacement = std::move(*decoded);
        }
    }
    if (GetEditorLength(editor) == 0) {
        tk::MessageBox(kProgramTitle, core::TranslateWithValue("NAME", document->name, "Find.FileEmpty"),
                       tk::MessageInfo);
        return FindResult::DocumentEmpty;
    }
    const FindOptions options{request.matchCase, request.wholeWord};
    int start = 0, end = 0;
    GetEditorSelection(editor, &start, &end);
    state.selectionPresent = end > start;

    if (replace && all) {
        const int count = ReplaceAllMatches(*document, findText, replacement, options,
                                            state.selectionPresent && request.inSelection);
        ShowFindMessage(ChooseReplaceAllMessage(count, options));
        return count > 0 ? FindResult::Done : FindResult::NotFound;
    }

    const SearchPattern pattern = PrepareSearchPattern(findText, options);
    const FindSelection selection{static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    const FindStepPlan plan =
        PlanFindStep(PeekEditorText(editor), selection, pattern, replace, replacement.size(), direction);
    if (plan.replaceSelection) ReplaceEditorRange(editor, start, end, replacement);
    const auto found = FindNextMatch(PeekEditorText(editor), pattern, plan.searchFrom, direction);
    if (!found) {
        ShowFindMessage(ChooseMissMessage(options));
        return FindResult::NotFound;
    }
    SelectMatch(editor, found->match);
    ScrollEditorToRange(editor, static_cast<int>(found->match.end), static_cast<int>(found->match.start));
    return FindResult::Done;
}

}  // namespace editor

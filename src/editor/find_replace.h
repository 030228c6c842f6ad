// Find and replace in a document's editing component: Find Next and Find Previous with
// one wrap round the text, Replace (the selected match, then the next one), Replace All
// as one undo step, with the find window's options and escape sequences, the histories
// of the texts used and the messages that report the outcome. The find/replace window
// (the main window's) hands over its texts and options; quick replace uses
// ReplaceAllMatches.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document_records.h"
#include "logic/hook_slots.h"
#include "logic/search_text.h"

namespace editor {

struct FindReplaceState {
    bool selectionPresent = false;            // the active editor had a selection when last asked
    std::vector<std::string> findHistory;     // newest first
    std::vector<std::string> replaceHistory;  // newest first
    // Test seam: the most lines a slice of Replace All changes, each change then on one
    // line (0: as many as its time allows, a change reaching over several lines).
    int linesPerSlice = 0;
    // Test seam: the text a slice of Replace All's plan searches (0: as much as its time
    // allows).
    int planBytesPerSlice = 0;
};
FindReplaceState& FindReplace();

// How a long Replace All keeps the window answering: `step` makes one slice of it and
// is true after the last; between slices the window answers and shows `progress()` with
// a Stop. False when the user stopped. Set by the main window at start-up; unset, every
// slice runs at once.
using SlicedWorkRunner =
    std::function<bool(const std::function<bool()>& step, const std::function<std::string()>& progress)>;
#define VOSTREL_FIND_REPLACE_HOOKS(HOOK) HOOK(SlicedWorkRunner, slicedWorkRunner)
struct FindReplaceHooks {
    VOSTREL_FIND_REPLACE_HOOKS(VOSTREL_DECLARE_SLOT)
};
FindReplaceHooks& FindReplaceHooksTable();
void SetSlicedWorkRunner(SlicedWorkRunner runner);

// What the find window holds: the texts as typed and its options.
struct FindRequest {
    std::string findText;
    std::string replaceText;
    bool matchCase = false;
    bool wholeWord = false;
    bool inSelection = false;  // Replace All within the selection (when there is one)
    bool escapes = false;      // \n \r \t \\ \xHHHH in both texts
};

enum class FindResult {
    Nothing,           // no document or no find text
    Done,              // found, replaced or replaced all (the count was shown)
    NotFound,          // the miss was shown
    FindTextError,     // the find text's escapes are broken (shown)
    ReplaceTextError,  // the replacement's escapes are broken (shown)
    DocumentEmpty,     // shown
    Stopped,           // a Replace All was stopped before it replaced anything
};

// The first line of the active document's selection ("" without a document or a
// selection); notes whether there is a selection.
std::string TakeSelectionForFind();

// One Find (replace false), Replace (replace, not all) or Replace All on the document,
// in the direction (kSearchForward, kSearchBackward). Find and Replace select the match
// they reach, going round the end of the text once.
FindResult RunFindReplace(EditorDocument* document, const FindRequest& request, bool replace, int direction,
                          bool all);

// Replaces every match in the selection (inSelection, when there is one) or in the whole
// text as one undo step and selects the last replacement; the number of replacements.
// The matches are searched for, then the text changed, in slices of a few tens of
// milliseconds (a span of lines at a time, never over a line with a marker or a folded
// block, so those stay); when one slice is not enough, the rest runs through the
// sliced-work runner, and a Stop there leaves the spans replaced so far as the undo
// step (the number returned counts their matches), or
// kReplaceAllStopped when it came before the first.
inline constexpr int kReplaceAllStopped = -1;
int ReplaceAllMatches(EditorDocument& document, std::string_view findText, const std::string& replacement,
                      const FindOptions& options, bool inSelection);

}  // namespace editor

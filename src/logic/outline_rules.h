// The code outline panel's rows: which of a document's outline entries become rows, in
// which order, with which text, tooltip, image, colour, indentation and line, and which
// class and interface rows are collapsed, remembering the ones the user switched away
// from their default across refills. Also the category bits and their menu ticks.
//
// A pure function of the entries, the document's text and the options; the wiring
// writes the rows into the document's tree list.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "logic/outline_parser.h"

namespace mainwindow {

// Bits of the TreeCategories setting.
enum OutlineCategory : int {
    OutlineClasses = 0x1,
    OutlineMethods = 0x2,
    OutlineFunctions = 0x4,
    OutlineTopBottom = 0x8,
    OutlineComments = 0x10,
    OutlineInterfaces = 0x20,
    OutlineRegions = 0x40,
};

// The line a row leads to: the entry's (0-based), 0 for the top row, this for the
// bottom row (the last line).
inline constexpr int kOutlineBottomLine = -1;
inline constexpr int kOutlineTopLine = 0;

struct OutlineOptions {
    int categories = 0xFFFF;        // TreeCategories
    bool compact = false;           // TreeCompact
    bool expandClasses = false;     // ExpandClasses: class and interface rows start expanded
    bool expandInterfaces = false;  // ExpandInterfaces: methods of interfaces are listed
    bool sourceDocument = true;     // the document has the DocSource flag (else only top and bottom)
};

// How a remembered row was found again during a refill.
enum class OutlineMark { None, ByName, ByIndex };

// A class or interface row of a document (OutlineExpansionList holds one per such row
// after each refill); the ones whose row the user switched away from its default state
// carry that state into the next refill.
struct OutlineExpansionRecord {
    int document = 0;
    std::string name;
    int row = 0;
    OutlineMark mark = OutlineMark::None;  // only during a refill
};
using OutlineExpansionList = std::vector<OutlineExpansionRecord>;

struct OutlineRow {
    std::string text;
    std::string tooltipKey;  // a translation key the wiring translates (top and bottom rows)
    // Compact mode: the tooltip is the row's line as GetOutlineLineText gives it, made
    // from the document when it is shown (kept nowhere: a large outline has many rows).
    bool lineTooltip = false;
    int image = 0;      // SWI_Outline...
    int colorRole = 0;  // core::ThemeRow
    int level = 0;      // 0 at the top; one more under each class or interface row it stands in
    int line = 0;       // the row's user data: see kOutlineBottomLine
    bool collapsed = false;
};

// The rows of one document (FillCodeOutline's choice). `entries` may hold other
// documents' entries too; `text` is the document's text the entries were parsed from
// (their lines are read from it). `currentCollapsed` is the collapsed state of the rows
// the list shows now (one per row). `memory` is updated for the next refill.
std::vector<OutlineRow> ChooseOutlineRows(const editor::OutlineEntryList& entries, int document,
                                          std::string_view text, const OutlineOptions& options,
                                          const std::vector<bool>& currentCollapsed,
                                          OutlineExpansionList& memory);

// The class and interface rows the user switched away from their default at the last
// refill, found again by name (lower case) or, failing that, by row.
struct OutlineRowFlips {
    std::unordered_set<std::string> names;
    std::unordered_set<int> rows;
};

// The same choice made a part at a time and handed over as it is made, so that a large
// document's rows never hold the window for long and are never held here and in the list
// at once. Start finds the document's entries (kept together in the list) and reads the
// collapsed states from `currentCollapsed` and `memory` (left as they are until End);
// each step makes the rows of at most `maxEntries` more entries, in their final state,
// from the same `entries` (they are found by index: a change to the list means starting
// again) and `text`, which holds the document's bytes from `textBase` on, at least the
// lines of those entries. Take hands over the rows made so far; End adds the last row,
// updates `memory` and gives the rows not taken yet. All rows taken, in order, are the
// ones ChooseOutlineRows gives.
struct OutlineRowChoice {
    int document = 0;
    OutlineOptions options;
    std::size_t first = 0;  // the document's entries: [first, end) of the list
    std::size_t end = 0;
    std::size_t next = 0;                     // the next entry to make a row of
    std::size_t rowsAtMost = 0;               // rows the choice may make: room to reserve
    std::vector<std::pair<int, int>> owners;  // its class and interface entries: start, kind
    // The class and interface rows the rows that follow may stand under, the outermost
    // first: start and depth of their entries.
    std::vector<std::pair<int, int>> openOwners;
    std::vector<OutlineRow> rows;  // made and not taken yet: rows[0] is row `taken`
    std::size_t taken = 0;
    OutlineExpansionList classRows;  // one per class or interface row
    OutlineRowFlips flips;
};
void StartOutlineRowStream(OutlineRowChoice& choice, const editor::OutlineEntryList& entries, int document,
                           const OutlineOptions& options, const std::vector<bool>& currentCollapsed,
                           const OutlineExpansionList& memory);
// The entries the next step of at most `maxEntries` reads: [next, returned end).
std::size_t GetOutlineChoicePartEnd(const OutlineRowChoice& choice, std::size_t maxEntries);
// True when every entry has its row.
bool StepOutlineRowChoice(OutlineRowChoice& choice, const editor::OutlineEntryList& entries,
                          std::string_view text, std::size_t maxEntries, std::size_t textBase = 0);
std::vector<OutlineRow> TakeOutlineChoiceRows(OutlineRowChoice& choice);
std::vector<OutlineRow> EndOutlineRowStream(OutlineRowChoice& choice, OutlineExpansionList& memory);

// Drops a closed document's records.
void ForgetOutlineExpansion(OutlineExpansionList& memory, int document);

// A source line as the outline shows it: CR and LF removed, tabs as blanks, trimmed.
std::string GetOutlineLineText(std::string_view line);
// The text of the line around a byte position, as GetOutlineLineText gives it.
std::string GetOutlineLineTextAt(std::string_view text, std::size_t position);
// The row text of a declaration in normal mode: ":" after the name becomes " : " and
// "(" after it " (" (blanks after either dropped); classes, methods and functions lose
// their first word.
std::string FormatOutlineLine(std::string_view lineText, std::string_view name, int kind);

// --- Categories and the outline menu (popup 4) ---

// TreeCategories with the bits flipped.
int ToggleOutlineCategories(int categories, int bits);
// The category bit of commands 158..162, 164, 165; 0 for any other (163 flips compact).
int GetOutlineCategoryOfCommand(int command);

struct OutlineMenuTick {
    int command = 0;
    bool checked = false;
};
// The ticks of popup 4 for the categories and the compact setting.
std::vector<OutlineMenuTick> GetOutlineMenuTicks(int categories, bool compact);

}  // namespace mainwindow

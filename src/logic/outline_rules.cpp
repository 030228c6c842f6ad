/*
 * Turns a document's parsed outline entries into the outline panel's rows, and maps the outline
 * menu's commands to category bits. StartOutlineRowStream finds the document's contiguous run of
 * entries and sorts its class and interface owners by start. It also reads from memory which class
 * rows the user flipped. StepOutlineRowChoice then makes rows for a bounded number of entries,
 * placing each one with the stack of open owner rows. TakeOutlineChoiceRows hands rows over and
 * counts them, so later row indices stay absolute. EndOutlineRowStream adds the bottom row and
 * replaces the document's records in memory. ChooseOutlineRows runs this same sequence in a single
 * step.
 */
#include "logic/outline_rules.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "logic/ids.h"
#include "logic/text_helpers.h"
#include "logic/themes.h"

namespace mainwindow {

namespace {

using editor::OutlineEntry;

// Pairs an outline menu command with the category bit it toggles and ticks.
struct CategoryCommand {
    int command;
    int bit;
};
// The menu's order of category ticks: GetOutlineMenuTicks emits them in this order, then the
// compact tick.
constexpr std::array<CategoryCommand, 7> kCategoryCommands = {{
    {core::SWM_TreeClasses, OutlineClasses},
    {core::SWM_TreeMethods, OutlineMethods},
    {core::SWM_TreeFunctions, OutlineFunctions},
    {core::SWM_TreeInterfaces, OutlineInterfaces},
    {core::SWM_TreeComments, OutlineComments},
    {core::SWM_TreeRegions, OutlineRegions},
    {core::SWM_TreeTopBottom, OutlineTopBottom},
}};

// Maps an entry kind to its row image and theme colour role.
struct KindLook {
    int kind;
    int image;
    int colorRole;
};
// Regions share the marked comment image and colour. These six kinds are exactly the ones
// EntryMakesRow can accept, so the lookup in StepOutlineRowChoice always finds a match.
constexpr std::array<KindLook, 6> kKindLooks = {{
    {editor::kOutlineClass, core::SWI_OutlineClass, core::ThemeOutlineClasses},
    {editor::kOutlineInterface, core::SWI_OutlineInterface, core::ThemeOutlineInterfaces},
    {editor::kOutlineMethod, core::SWI_OutlineMethod, core::ThemeOutlineMethods},
    {editor::kOutlineFunction, core::SWI_OutlineFunction, core::ThemeOutlineFunctions},
    {editor::kOutlineMarkedComment, core::SWI_OutlineComment, core::ThemeOutlineComments},
    {editor::kOutlineRegion, core::SWI_OutlineComment, core::ThemeOutlineComments},
}};

bool IsClassOrInterface(int kind) {
    return kind == editor::kOutlineClass || kind == editor::kOutlineInterface;
}

// The owner's kind (0 when the entry has none) among the document's class and interface
// entries sorted by start: found without a walk over the whole list per entry.
int OwnerKind(const std::vector<std::pair<int, int>>& owners, const OutlineEntry& entry) {
    if (entry.ownerStart == editor::kNoOwner) return 0;
    // Binary search over owners, which StartOutlineRowStream sorted by (start, kind). An owner
    // start with no class or interface entry gives 0.
    const auto found = std::lower_bound(owners.begin(), owners.end(), std::make_pair(entry.ownerStart, 0));
    return found != owners.end() && found->first == entry.ownerStart ? found->second : 0;
}

// Decides from the category bits whether an entry becomes a row. Any kind outside the six handled
// ones never does.
bool EntryMakesRow(const OutlineEntry& entry, int ownerKind, const OutlineOptions& options) {
    const int bits = options.categories;
    switch (entry.kind) {
        case editor::kOutlineClass:
            return (bits & OutlineClasses) != 0;
        case editor::kOutlineInterface:
            return (bits & OutlineInterfaces) != 0;
        case editor::kOutlineMethod:
            // ownerKind is only ever 0, a class kind or an interface kind, so this hides just the
            // methods of interfaces, and only while expandInterfaces is off.
            return (bits & OutlineMethods) &&
                   (options.expandInterfaces || ownerKind == 0 || ownerKind == editor::kOutlineClass);
        case editor::kOutlineFunction:
            return (bits & OutlineFunctions) != 0;
        case editor::kOutlineMarkedComment:
            return (bits & OutlineComments) != 0;
        case editor::kOutlineRegion:
            return (bits & OutlineRegions) != 0;
        default:
            return false;
    }
}

// The level of an entry's row. A class or interface row stands under the class rows it
// is nested in (those whose body depth is less than its own), and any other row under
// its owner's row, which closes the rows of classes nested in that owner before it: so
// the members that follow a nested class are listed under their own class again.
int PlaceEntryRow(std::vector<std::pair<int, int>>& open, const OutlineEntry& entry, int ownerKind,
                  int bits) {
    if (IsClassOrInterface(entry.kind)) {
        while (!open.empty() && open.back().second >= entry.depth) open.pop_back();
        const int level = static_cast<int>(open.size());
        open.emplace_back(entry.start, entry.depth);
        return level;
    }
    // A member with no owner, such as a free function, closes every open class and sits at the top
    // level.
    if (entry.ownerStart == editor::kNoOwner) {
        open.clear();
        return 0;
    }
    // Searches innermost first. Finding the owner at index k drops the classes nested inside it.
    // Example: open is [A@10, B@50] and a method owned by 10 resizes open to [A] and gets level 1.
    for (std::size_t k = open.size(); k-- > 0;) {
        if (open[k].first != entry.ownerStart) continue;
        open.resize(k + 1);
        return static_cast<int>(k) + 1;
    }
    // An owner whose row is not open (a class header written in each branch of a "#If"
    // owns the members after both): under the row above, as when nothing is nested.
    const bool shownOwner = (ownerKind == editor::kOutlineClass && (bits & OutlineClasses)) ||
                            (ownerKind == editor::kOutlineInterface && (bits & OutlineInterfaces));
    return shownOwner ? 1 : 0;
}

// The top and bottom rows lead to kOutlineTopLine and kOutlineBottomLine, and take their text from
// a translation key rather than from the document.
OutlineRow MakeEndRow(bool top, bool collapsed) {
    OutlineRow row;
    row.tooltipKey = top ? "Sidebar.CodeTop" : "Sidebar.CodeBottom";
    row.image = top ? core::SWI_OutlineTop : core::SWI_OutlineBottom;
    row.colorRole = core::ThemeOutlineText;
    row.line = top ? kOutlineTopLine : kOutlineBottomLine;
    row.collapsed = collapsed;
    return row;
}

// The text from `at` with its leading blanks dropped.
std::string_view SkipBlanks(std::string_view text, std::size_t at) {
    // The clamp keeps substr from throwing when `at` lies past the end. There the result is empty.
    at = std::min(at, text.size());
    while (at < text.size() && text[at] == ' ') ++at;
    return text.substr(at);
}

bool FlipsRow(const OutlineRowFlips& flips, std::string_view name, int row) {
    // The emptiness test skips lower-casing the name when no flip was remembered by name. Row
    // indices count the top row when it is shown.
    return (!flips.names.empty() && flips.names.count(core::ToLowerText(name))) || flips.rows.count(row);
}

// The document's rows the user switched away from their default, as the last refill
// recorded them in `memory`: found again by name when a class or interface of that name
// is still there, else by row. `memory` is only read: a choice that is given up leaves
// it as it was.
OutlineRowFlips ReadRowFlips(const OutlineExpansionList& memory, int document,
                             const editor::OutlineEntryList& entries, std::size_t first, std::size_t end,
                             const std::vector<bool>& currentCollapsed, bool defaultCollapsed) {
    // Filled lazily, at most once, and only if some record really marks a flip.
    std::unordered_set<std::string> classNames;
    bool namesRead = false;
    OutlineRowFlips flips;
    for (const OutlineExpansionRecord& record : memory) {
        if (record.document != document) continue;
        const bool shown = record.row >= 0 && static_cast<std::size_t>(record.row) < currentCollapsed.size();
        // Only records whose row still exists and is now in the non-default state count as flips.
        // A row the user left at its default, or one beyond the current list, is ignored.
        if (!shown || currentCollapsed[static_cast<std::size_t>(record.row)] == defaultCollapsed) continue;
        if (!namesRead) {
            for (std::size_t index = first; index < end; ++index) {
                const OutlineEntry& entry = entries[index];
                if (IsClassOrInterface(entry.kind)) classNames.insert(core::ToLowerText(entry.name.View()));
            }
            namesRead = true;
        }
        std::string lower = core::ToLowerText(record.name);
        if (classNames.count(lower))
            flips.names.insert(std::move(lower));
        else
            flips.rows.insert(record.row);
    }
    return flips;
}

// The document's class and interface rows of this refill replace its records.
void KeepClassRows(OutlineExpansionList& memory, OutlineRowChoice& choice) {
    // Every class and interface row of this refill is recorded, including rows at their default.
    // The next refill can then compare each recorded row index against the list's collapsed
    // states.
    std::erase_if(memory, [&](const OutlineExpansionRecord& r) { return r.document == choice.document; });
    memory.insert(memory.end(), std::make_move_iterator(choice.classRows.begin()),
                  std::make_move_iterator(choice.classRows.end()));
}

}  // namespace

std::string GetOutlineLineText(std::string_view line) {
    // CR and LF are dropped wherever they occur, not only at the end.
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        if (c == '\r' || c == '\n') continue;
        out.push_back(c == '\t' ? ' ' : c);
    }
    return std::string(core::TrimBlanks(out));
}

std::string GetOutlineLineTextAt(std::string_view text, std::size_t position) {
    position = std::min(position, text.size());
    const std::size_t lineEnd = text.find('\n', position);
    // Searching backwards from position - 1 keeps a position that sits on a '\n' inside its own
    // line. Position 0 skips the search so it cannot underflow. Example: for "a\n\tb c\r\nd" at 3,
    // lineStart is 2 and lineEnd is 7, which gives "b c".
    const std::size_t before = position == 0 ? std::string_view::npos : text.rfind('\n', position - 1);
    const std::size_t lineStart = before == std::string_view::npos ? 0 : before + 1;
    return GetOutlineLineText(
        text.substr(lineStart, (lineEnd == std::string_view::npos ? text.size() : lineEnd) - lineStart));
}

std::string FormatOutlineLine(std::string_view lineText, std::string_view name, int kind) {
    std::string text(lineText);
    const std::string withColon = std::string(name) + ":";
    const std::string withParenthesis = std::string(name) + "(";
    // Only the first occurrence is handled, and the colon form wins over the parenthesis form.
    // Example: "Method Foo:Int(x:Int)" with name "Foo" becomes "Method Foo : Int(x:Int)".
    if (const std::size_t at = text.find(withColon); at != std::string::npos) {
        const std::size_t colon = at + name.size();
        text = text.substr(0, colon) + " : " + std::string(SkipBlanks(text, colon + 1));
    } else if (const std::size_t at2 = text.find(withParenthesis); at2 != std::string::npos) {
        const std::size_t parenthesis = at2 + name.size();
        text = text.substr(0, parenthesis) + " (" + std::string(SkipBlanks(text, parenthesis + 1));
    }
    // Interface rows keep their first word. In the example above, the method then loses "Method",
    // which leaves "Foo : Int(x:Int)".
    const bool dropsKeyword =
        kind == editor::kOutlineClass || kind == editor::kOutlineMethod || kind == editor::kOutlineFunction;
    if (dropsKeyword) {
        const std::size_t blank = text.find(' ');
        if (blank != std::string::npos) text = std::string(SkipBlanks(text, blank));
    }
    return text;
}

std::vector<OutlineRow> ChooseOutlineRows(const editor::OutlineEntryList& entries, int document,
                                          std::string_view text, const OutlineOptions& options,
                                          const std::vector<bool>& currentCollapsed,
                                          OutlineExpansionList& memory) {
    OutlineRowChoice choice;
    StartOutlineRowStream(choice, entries, document, options, currentCollapsed, memory);
    // Room for every row there may be: grown a row at a time, a large document's rows
    // would be copied into a block twice the size while the old one is still held, and
    // room never used is never touched.
    choice.rows.reserve(choice.rowsAtMost);
    // A maxEntries of end − first lets one step cover every entry of the document.
    StepOutlineRowChoice(choice, entries, text, choice.end - choice.first);
    return EndOutlineRowStream(choice, memory);
}

void StartOutlineRowStream(OutlineRowChoice& choice, const editor::OutlineEntryList& entries, int document,
                           const OutlineOptions& options, const std::vector<bool>& currentCollapsed,
                           const OutlineExpansionList& memory) {
    // Resets every field, including taken, owners and openOwners, so a reused choice carries
    // nothing over from an earlier document.
    choice = OutlineRowChoice{};
    choice.document = document;
    choice.options = options;
    // Without the source flag, first, end and next stay 0, so the steps make no entry rows and
    // only the top and bottom rows remain.
    if (options.sourceDocument) {
        const auto own = [document](const OutlineEntry& entry) { return entry.document == document; };
        const auto from = std::find_if(entries.begin(), entries.end(), own);
        // This relies on the document's entries being contiguous. If none match, both ends become
        // entries.size() and the range is empty.
        const auto to = std::find_if_not(from, entries.end(), own);
        choice.first = static_cast<std::size_t>(from - entries.begin());
        choice.end = static_cast<std::size_t>(to - entries.begin());
        for (auto entry = from; entry != to; ++entry) {
            if (IsClassOrInterface(entry->kind)) choice.owners.emplace_back(entry->start, entry->kind);
            // Without its owner a method is counted as shown.
            if (EntryMakesRow(*entry, 0, options)) ++choice.rowsAtMost;
        }
        std::sort(choice.owners.begin(), choice.owners.end());
    }
    choice.next = choice.first;
    choice.rowsAtMost += 2;  // the top and bottom rows
    choice.flips = ReadRowFlips(memory, document, entries, choice.first, choice.end, currentCollapsed,
                                !options.expandClasses);
    // The top row is made here, before any entry, so row indices recorded by the steps already
    // count it.
    if ((options.categories & OutlineTopBottom) != 0)
        choice.rows.push_back(MakeEndRow(true, !options.expandClasses));
}

std::size_t GetOutlineChoicePartEnd(const OutlineRowChoice& choice, std::size_t maxEntries) {
    // The min keeps a huge maxEntries, such as the size of everything, from overflowing. Example:
    // next 90, end 100 and maxEntries 25 give 100.
    return choice.next + std::min(maxEntries, choice.end - choice.next);
}

bool StepOutlineRowChoice(OutlineRowChoice& choice, const editor::OutlineEntryList& entries,
                          std::string_view text, std::size_t maxEntries, std::size_t textBase) {
    const OutlineOptions& options = choice.options;
    const bool defaultCollapsed = !options.expandClasses;
    // Where an entry's line is read: its start within `text`.
    const auto at = [&](const OutlineEntry& entry) {
        // A negative start reads from 0. An entry that starts before textBase also reads from the
        // start of `text`.
        const auto start = static_cast<std::size_t>(std::max(entry.start, 0));
        return start < textBase ? std::size_t{0} : start - textBase;
    };
    for (const std::size_t end = GetOutlineChoicePartEnd(choice, maxEntries); choice.next < end;
         ++choice.next) {
        const OutlineEntry& entry = entries[choice.next];
        // Owners are looked up from the sorted list rather than from openOwners. The method filter
        // therefore works even when the owner's own row is hidden or not open.
        const int ownerKind = OwnerKind(choice.owners, entry);
        if (!EntryMakesRow(entry, ownerKind, options)) continue;
        const auto look = std::find_if(kKindLooks.begin(), kKindLooks.end(),
                                       [&](const KindLook& k) { return k.kind == entry.kind; });
        OutlineRow row;
        row.image = look->image;
        row.colorRole = look->colorRole;
        row.level = PlaceEntryRow(choice.openOwners, entry, ownerKind, options.categories);
        row.line = entry.line;
        row.collapsed = defaultCollapsed;
        const std::string_view name = entry.name.View();
        // Marked comments and regions always show just their name. In compact mode, declarations
        // show their name and get their line as a tooltip instead.
        if (entry.kind == editor::kOutlineMarkedComment || entry.kind == editor::kOutlineRegion) {
            row.text = std::string(name);
        } else if (options.compact) {
            row.text = std::string(name);
            row.lineTooltip = true;
        } else {
            row.text = FormatOutlineLine(GetOutlineLineTextAt(text, at(entry)), name, entry.kind);
        }
        if (IsClassOrInterface(entry.kind)) {
            // Absolute index in the final list: rows already handed over by TakeOutlineChoiceRows
            // plus the ones held now.
            const int index = static_cast<int>(choice.taken + choice.rows.size());
            if (FlipsRow(choice.flips, name, index)) row.collapsed = !defaultCollapsed;
            choice.classRows.push_back({choice.document, std::string(name), index, OutlineMark::None});
        }
        choice.rows.push_back(std::move(row));
    }
    // Returns true once the last entry has been consumed. Further calls then make nothing.
    return choice.next >= choice.end;
}

std::vector<OutlineRow> TakeOutlineChoiceRows(OutlineRowChoice& choice) {
    // Advancing taken keeps later class-row indices absolute after rows leave the choice.
    choice.taken += choice.rows.size();
    return std::exchange(choice.rows, {});
}

std::vector<OutlineRow> EndOutlineRowStream(OutlineRowChoice& choice, OutlineExpansionList& memory) {
    // The bottom row is always the last row, after every entry row.
    if ((choice.options.categories & OutlineTopBottom) != 0)
        choice.rows.push_back(MakeEndRow(false, !choice.options.expandClasses));
    KeepClassRows(memory, choice);
    std::vector<OutlineRow> rows = std::move(choice.rows);
    // The choice is reset after memory is updated, so its rows and records are not handed out
    // twice.
    choice = OutlineRowChoice{};
    return rows;
}

void ForgetOutlineExpansion(OutlineExpansionList& memory, int document) {
    std::erase_if(memory, [document](const OutlineExpansionRecord& r) { return r.document == document; });
}

int ToggleOutlineCategories(int categories, int bits) {
    // XOR flips each given bit. Example: 0x7 ^ 0x2 gives 0x5, which turns methods off while
    // classes and functions stay on.
    return categories ^ bits;
}

int GetOutlineCategoryOfCommand(int command) {
    for (const CategoryCommand& entry : kCategoryCommands) {
        if (entry.command == command) return entry.bit;
    }
    // Commands outside the table, including the compact command, map to no category.
    return 0;
}

std::vector<OutlineMenuTick> GetOutlineMenuTicks(int categories, bool compact) {
    std::vector<OutlineMenuTick> ticks;
    for (const CategoryCommand& entry : kCategoryCommands) {
        ticks.push_back({entry.command, (categories & entry.bit) != 0});
    }
    // The compact tick follows the seven category ticks, so the list always has eight ticks.
    ticks.push_back({core::SWM_TreeCompact, compact});
    return ticks;
}

}  // namespace mainwindow

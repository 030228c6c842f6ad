/*
 * Classifies identifiers for syntax colouring from an index built out of outline entries. Every
 * name gets per-flag counts (const or global here or elsewhere, class anywhere, field here) and a
 * count of locals. The indexed document's own entries also keep their starts and kinds in entry
 * order, their function starts sorted, and their locals sorted by name number and start. The index
 * is built whole, or in steps (Start, then Step until it returns true), and is patched after edits
 * by SpliceIdentifierIndex, whose false result asks for a rebuild. ClassifyIdentifier then answers
 * for one word, and can carry a cursor from one word to the next.
 */
#include "logic/identifier_classes.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "logic/ids.h"
#include "logic/sorted_lists.h"

namespace editor {

namespace {

// Marks an entry whose kind and document give its name no flag.
constexpr int kNoFlag = -1;

// The flag (the number of its bit) a declaration gives its name in the index of
// `document`; kNoFlag when none.
int FlagOf(const OutlineEntry& entry, int document) {
    const bool here = entry.document == document;
    unsigned flag = 0;
    switch (entry.kind) {
        case kOutlineConst:
            flag = here ? IdentifierIndex::kConstHere : IdentifierIndex::kConstElsewhere;
            break;
        case kOutlineGlobal:
            flag = here ? IdentifierIndex::kGlobalHere : IdentifierIndex::kGlobalElsewhere;
            break;
        case kOutlineInterface:
        case kOutlineClass:
            flag = IdentifierIndex::kClassAnywhere;
            break;
        case kOutlineField:
            // Fields of other documents give no flag at all.
            flag = here ? IdentifierIndex::kFieldHere : 0u;
            break;
        default:
            break;
    }
    // Flags are bit masks, and countr_zero turns one into its bit number: a mask of 4 gives 2,
    // which indexes NameCounts::counts.
    return flag == 0 ? kNoFlag : std::countr_zero(flag);
}

bool IsFunctionKind(int kind) {
    return kind == kOutlineFunction || kind == kOutlineMethod;
}

// Names no declaration uses are let go by building the index again once they
// outnumber the ones in use (and are more than a few).
constexpr std::size_t kFewUnusedNames = 1024;
// Above this many changed entries the index is built again rather than patched.
constexpr std::size_t kMostPatchedEntries = 1 << 16;

// A name is in use while any flag is set or any local carries it.
bool InUse(const IdentifierIndex::NameCounts& named) {
    return named.flags != 0 || named.locals != 0;
}

// Changes what `number` is declared as, keeping the count of unused names.
template <typename Change>
void ChangeName(IdentifierIndex& index, std::uint32_t number, Change change) {
    // unusedNames changes only when a name crosses between used and unused. A const's only
    // declaration being removed makes that name unused and raises the count by one.
    IdentifierIndex::NameCounts& named = index.counts[number];
    const bool used = InUse(named);
    change(named);
    if (used && !InUse(named)) ++index.unusedNames;
    if (!used && InUse(named)) --index.unusedNames;
}

std::uint32_t NumberName(IdentifierIndex& index, std::string_view name) {
    const std::uint32_t number = AddName(index.names, name);
    // A number equal to counts.size() means AddName gave the name a new number, so counts gains a
    // matching entry and stays parallel to the name table.
    if (number == index.counts.size()) {
        MakeRoom(index.counts, 1);
        index.counts.emplace_back();
        // Counted as unused until the caller declares it.
        ++index.unusedNames;  // until the caller declares it
    }
    return number;
}

void CountFlag(IdentifierIndex& index, std::string_view name, int flag, int by) {
    // A removal looks the name up without adding it, so uncounting a name never seen changes
    // nothing.
    const std::uint32_t number = by > 0 ? NumberName(index, name) : FindName(index.names, name);
    if (number == kNoName) return;
    ChangeName(index, number, [&](IdentifierIndex::NameCounts& named) {
        auto& count = named.counts[static_cast<std::size_t>(flag)];
        // A count never goes below zero; a removal with nothing to remove is ignored.
        if (by < 0 && count == 0) return;
        count = by > 0 ? count + 1 : count - 1;
        // The bit stays set while any declaration remains. With two consts elsewhere, removing one
        // leaves kConstElsewhere set.
        if (count > 0)
            named.flags |= 1u << flag;
        else
            named.flags &= ~(1u << flag);
    });
}

std::uint32_t AddLocal(IdentifierIndex& index, std::string_view name) {
    const std::uint32_t number = NumberName(index, name);
    ChangeName(index, number, [](IdentifierIndex::NameCounts& named) { ++named.locals; });
    return number;
}

// Where each name's locals begin in `locals` (they are sorted by name).
void LocateLocalRuns(IdentifierIndex& index) {
    // Needs locals sorted by name; firstLocal and the name's locals count together bound its run.
    for (std::size_t i = 0; i < index.locals.size(); ++i)
        if (i == 0 || index.locals[i].name != index.locals[i - 1].name)
            index.counts[index.locals[i].name].firstLocal = static_cast<std::uint32_t>(i);
}

bool LocalBefore(const IdentifierIndex::Local& a, const IdentifierIndex::Local& b) {
    // Orders by name number, then by start, which is the order LocateLocalRuns and the upper_bound
    // in ClassifyIdentifier rely on.
    return a.name != b.name ? a.name < b.name : a.start < b.start;
}

}  // namespace

void StartIdentifierIndexBuild(IdentifierIndexBuild& build, int document) {
    // Any earlier, unfinished build is discarded.
    build = IdentifierIndexBuild{};
    build.active = true;
    build.index.document = document;
}

bool StepIdentifierIndexBuild(IdentifierIndexBuild& build, const OutlineEntryList& entries,
                              std::size_t work) {
    // An inactive build also returns false, the same answer as an unfinished one.
    if (!build.active) return false;
    IdentifierIndex& index = build.index;
    const int document = index.document;
    // At most `work` entries per call. 10000 entries with work 4096 take three calls, and only the
    // third returns true.
    const std::size_t end = std::min(entries.size(), build.next + work);
    for (; build.next < end; ++build.next) {
        const OutlineEntry& entry = entries[build.next];
        // Flags count entries of every document; starts, kinds, functions and locals come only
        // from the indexed document.
        if (const int flag = FlagOf(entry, document); flag != kNoFlag) CountFlag(index, entry.name, flag, 1);
        if (entry.document != document) continue;
        index.starts.push_back(entry.start);
        index.kinds.push_back(static_cast<std::uint8_t>(entry.kind));
        if (IsFunctionKind(entry.kind)) index.functionStarts.push_back(entry.start);
        if (entry.kind == kOutlineLocal) index.locals.push_back({AddLocal(index, entry.name), entry.start});
    }
    // Sorting and run lookup wait until every entry has been read.
    if (build.next < entries.size()) return false;
    std::sort(index.functionStarts.begin(), index.functionStarts.end());
    // LocateLocalRuns, which comes next, needs this order.
    std::sort(index.locals.begin(), index.locals.end(), LocalBefore);
    LocateLocalRuns(index);
    TrimNameTable(index.names);
    for (auto* list : {&index.starts, &index.functionStarts}) KeepRoomToGrow(*list);
    KeepRoomToGrow(index.kinds);
    KeepRoomToGrow(index.locals);
    KeepRoomToGrow(index.counts);
    // A finished build stays inactive, so further steps return false until it is started again.
    build.active = false;
    return true;
}

IdentifierIndex BuildIdentifierIndex(const OutlineEntryList& entries, int document) {
    IdentifierIndexBuild build;
    StartIdentifierIndexBuild(build, document);
    // A single step covering every entry finishes at once.
    StepIdentifierIndexBuild(build, entries, entries.size());
    return std::move(build.index);
}

void MoveIdentifierIndex(IdentifierIndex& index, const OutlineEdit& edit) {
    // Every stored position is carried through the edit; names and counts do not change.
    for (int& start : index.starts) start = MoveEditedPosition(edit, start);
    for (int& start : index.functionStarts) start = MoveEditedPosition(edit, start);
    for (auto& local : index.locals) local.start = MoveEditedPosition(edit, local.start);
}

bool SpliceIdentifierIndex(IdentifierIndex& index, const OutlineEntryList& entries, int spliced,
                           const OutlineSplice& splice, const OutlineEdit& edit) {
    const bool here = spliced == index.document;
    // Above 65536 changed entries nothing is counted. Only the indexed document's positions are
    // moved, and false asks the caller to rebuild.
    if (splice.removed.size() + splice.addedCount > kMostPatchedEntries) {
        if (here) MoveIdentifierIndex(index, edit);
        return false;
    }
    // The added entries lie in `entries` from here, addedCount of them; firstChanged alone is
    // their place in the document's own lists.
    const std::size_t addedFrom = splice.documentFirst + splice.firstChanged;
    // Removed entries are uncounted whatever their document, since flags cover declarations of
    // every document.
    for (const OutlineEntry& entry : splice.removed)
        if (const int flag = FlagOf(entry, index.document); flag != kNoFlag)
            CountFlag(index, entry.name, flag, -1);
    for (std::size_t i = 0; i < splice.addedCount; ++i) {
        const OutlineEntry& entry = entries[addedFrom + i];
        if (const int flag = FlagOf(entry, index.document); flag != kNoFlag)
            CountFlag(index, entry.name, flag, 1);
    }
    // For another document only the counts change. The result is false once unused names outnumber
    // both 1024 and the used ones: 3000 names with 1800 unused leaves 1200 used, and 1800 > 1200.
    if (!here) return index.unusedNames <= std::max(kFewUnusedNames, index.counts.size() - index.unusedNames);

    std::vector<int> goneFunctions;
    std::vector<IdentifierIndex::Local> goneLocals;
    for (const OutlineEntry& entry : splice.removed) {
        if (IsFunctionKind(entry.kind)) goneFunctions.push_back(entry.start);
        if (entry.kind == kOutlineLocal)
            if (const std::uint32_t number = FindName(index.names, entry.name); number != kNoName) {
                goneLocals.push_back({number, entry.start});
                ChangeName(index, number, [](IdentifierIndex::NameCounts& named) {
                    // Guards against going below zero.
                    if (named.locals > 0) --named.locals;
                });
            }
    }
    // RemoveSorted needs the removals in the same order as the lists they leave.
    std::sort(goneFunctions.begin(), goneFunctions.end());
    std::sort(goneLocals.begin(), goneLocals.end(), LocalBefore);
    RemoveSorted(index.functionStarts, goneFunctions, std::less<>());
    RemoveSorted(index.locals, goneLocals, LocalBefore);
    // The removed entries form one block in starts and kinds beginning at firstChanged, clamped to
    // the list's size.
    const auto first = static_cast<std::ptrdiff_t>(std::min(splice.firstChanged, index.starts.size()));
    const auto last = static_cast<std::ptrdiff_t>(
        std::min(splice.firstChanged + splice.removed.size(), index.starts.size()));
    index.starts.erase(index.starts.begin() + first, index.starts.begin() + last);
    index.kinds.erase(index.kinds.begin() + first, index.kinds.begin() + last);
    // Done after the erase and before the insert: the remaining starts are positions in the old
    // text, while the added entries already carry new positions and must not be moved again.
    MoveIdentifierIndex(index, edit);

    std::vector<int> newStarts, newFunctions;
    std::vector<std::uint8_t> newKinds;
    std::vector<IdentifierIndex::Local> newLocals;
    for (std::size_t i = 0; i < splice.addedCount; ++i) {
        const OutlineEntry& entry = entries[addedFrom + i];
        newStarts.push_back(entry.start);
        newKinds.push_back(static_cast<std::uint8_t>(entry.kind));
        if (IsFunctionKind(entry.kind)) newFunctions.push_back(entry.start);
        // AddLocal numbers a new name if needed and counts the local.
        if (entry.kind == kOutlineLocal) newLocals.push_back({AddLocal(index, entry.name), entry.start});
    }
    MakeRoom(index.starts, newStarts.size());
    MakeRoom(index.kinds, newKinds.size());
    // The new block takes the place of the removed one, keeping entry order.
    index.starts.insert(index.starts.begin() + first, newStarts.begin(), newStarts.end());
    index.kinds.insert(index.kinds.begin() + first, newKinds.begin(), newKinds.end());
    std::sort(newFunctions.begin(), newFunctions.end());
    std::sort(newLocals.begin(), newLocals.end(), LocalBefore);
    MergeSorted(index.functionStarts, newFunctions, std::less<>());
    MergeSorted(index.locals, newLocals, LocalBefore);
    // Runs are located again only when locals changed, since removals and merges shift every run
    // behind them.
    if (!goneLocals.empty() || !newLocals.empty()) LocateLocalRuns(index);
    return index.unusedNames <= std::max(kFewUnusedNames, index.counts.size() - index.unusedNames);
}

void NoteIdentifierEntryInserted(IdentifierIndex& index, int remarkStart) {
    // Places a remark start at its sorted place in starts, with its kind beside it; functions and
    // locals are left as they are.
    const auto at = std::lower_bound(index.starts.begin(), index.starts.end(), remarkStart);
    const auto place = at - index.starts.begin();
    MakeRoom(index.starts, 1);
    MakeRoom(index.kinds, 1);
    index.starts.insert(index.starts.begin() + place, remarkStart);
    index.kinds.insert(index.kinds.begin() + place, static_cast<std::uint8_t>(kOutlineRemarkStart));
}

namespace {

// The style a declaration's own name gets, chosen by its outline kind.
int StyleOfDeclarationAt(int kind) {
    switch (kind) {
        case kOutlineConst:
            return core::SWSS_Const;
        case kOutlineGlobal:
            return core::SWSS_Global;
        case kOutlineLocal:
            return core::SWSS_Local;
        case kOutlineInterface:
        case kOutlineClass:
            return core::SWSS_Class;
        case kOutlineField:
            return core::SWSS_Field;
        default:
            return core::SWSS_Identifier;
    }
}

}  // namespace

int ClassifyIdentifier(const IdentifierIndex& index, std::string_view text, int position,
                       std::string_view token, int textBase, IdentifierCursor* cursor) {
    std::vector<int>::const_iterator at;
    std::vector<int>::const_iterator nextFunction;
    // The cursor is reused only when it lies at or before this position, scanning forward over the
    // few entries in between; otherwise both lists are binary-searched.
    if (cursor && cursor->position >= 0 && cursor->position <= position) {
        // On from the last lookup: the few entries between the two words are passed over.
        std::size_t kind = cursor->kindAt;
        while (kind < index.starts.size() && index.starts[kind] < position) ++kind;
        std::size_t function = cursor->functionAt;
        while (function < index.functionStarts.size() && index.functionStarts[function] < position)
            ++function;
        at = index.starts.begin() + static_cast<std::ptrdiff_t>(kind);
        nextFunction = index.functionStarts.begin() + static_cast<std::ptrdiff_t>(function);
    } else {
        at = std::lower_bound(index.starts.begin(), index.starts.end(), position);
        nextFunction = std::lower_bound(index.functionStarts.begin(), index.functionStarts.end(), position);
    }
    if (cursor) {
        cursor->position = position;
        // Stored for the next call, which may start from these places.
        cursor->kindAt = static_cast<std::size_t>(at - index.starts.begin());
        cursor->functionAt = static_cast<std::size_t>(nextFunction - index.functionStarts.begin());
    }
    // A declaration's own name (the first entry that starts there decides).
    if (at != index.starts.end() && *at == position)
        return StyleOfDeclarationAt(index.kinds[static_cast<std::size_t>(at - index.starts.begin())]);

    // Functions around the position: a local counts when it is declared after the
    // last function that starts before the word and before the next one.
    bool inFunction = nextFunction != index.functionStarts.begin();
    // With no function before the word, scopeStart is -1, so any local of the name can qualify.
    int scopeStart = inFunction ? *(nextFunction - 1) : -1;
    bool hasNext = nextFunction != index.functionStarts.end();
    // scopeEnd is read only when hasNext is true.
    int scopeEnd = hasNext ? *nextFunction : 0;

    unsigned flags = 0;
    if (const std::uint32_t number = FindName(index.names, token); number != kNoName) {
        const IdentifierIndex::NameCounts& named = index.counts[number];
        if (named.locals > 0) {
            const auto run = index.locals.begin() + named.firstLocal;
            const auto runEnd = run + named.locals;
            // The first local of this name declared after scopeStart. With functions at 100 and
            // 500, a word at 300 and locals of its name at 50 and 150, 150 is found and is below
            // 500, so the word is a local; with locals at 50 and 600 it is not.
            const auto first = std::upper_bound(
                run, runEnd, scopeStart,
                [](int start, const IdentifierIndex::Local& local) { return start < local.start; });
            if (first != runEnd && (!hasNext || first->start < scopeEnd)) return core::SWSS_Local;
        }
        flags = named.flags;
    }
    // Declarations in this document come before those elsewhere, and globals before consts: a name
    // that is global elsewhere and const here is a const.
    if (flags & IdentifierIndex::kGlobalHere) return core::SWSS_Global;
    if (flags & IdentifierIndex::kConstHere) return core::SWSS_Const;
    if (flags & IdentifierIndex::kGlobalElsewhere) return core::SWSS_Global;
    if (flags & IdentifierIndex::kConstElsewhere) return core::SWSS_Const;
    if (flags & IdentifierIndex::kClassAnywhere) return core::SWSS_Class;
    if (flags & IdentifierIndex::kFieldHere) return core::SWSS_Field;

    // Undeclared: a call or a word followed by another word is left alone.
    const int local = position - textBase;
    // text holds the document from textBase on, so the word starts at `local` and the scan begins
    // just after it, passing blanks and tabs.
    std::size_t after = static_cast<std::size_t>(local) + token.size();
    while (after < text.size() && (text[after] == kBlank || text[after] == kTab)) ++after;
    if (after < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[after]);
        // "Foo (" or "Foo Bar" stays a plain identifier.
        if (c == '(' || IsAsciiWordChar(c)) return core::SWSS_Identifier;
    }
    // A member after ".", else a local of the function it is written in.
    int before = local;
    while (before > 0 && text[static_cast<std::size_t>(before) - 1] == kBlank) --before;
    // Only blanks are passed going back, so a tab before the word ends the search.
    if (before <= 0) {
        // The start of the text has nothing before it; a text that starts later starts
        // at a line start, and a line end is no ".".
        if (textBase == 0) return core::SWSS_Identifier;
        return inFunction ? core::SWSS_Local : core::SWSS_Identifier;
    }
    // "obj.name" and "obj. name" both make the word a field.
    if (text[static_cast<std::size_t>(before) - 1] == '.') return core::SWSS_Field;
    // Otherwise the word is a local when some function starts before it, else a plain identifier.
    return inFunction ? core::SWSS_Local : core::SWSS_Identifier;
}

}  // namespace editor

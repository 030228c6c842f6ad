#include "logic/completion.h"

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "logic/ids.h"
#include "logic/sorted_lists.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

// An offered word and where it came from: the completion words first, then the
// documents' names in the order of the entry list, then the names in scope. Among
// words equal ignoring case that order decides which one is offered.
struct Candidate {
    std::string_view word;
    int group = 0;
    int rank = 0;
    int place = 0;  // in its part, whose entries are in the order of the document's
};
enum CandidateGroup : int { kFromWordList = 0, kFromOutline = 1, kFromScope = 2 };

bool ComesBefore(const Candidate& a, const Candidate& b) {
    if (int order = CompareIgnoringCase(a.word, b.word); order != 0) return order < 0;
    if (a.group != b.group) return a.group < b.group;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.place < b.place;
}

bool IsOutlineWideKind(int kind) {
    return kind == kOutlineConst || kind == kOutlineFunction || kind == kOutlineGlobal ||
           kind == kOutlineInterface || kind == kOutlineClass;
}
bool IsMemberKind(int kind) {
    return kind == kOutlineField || kind == kOutlineMethod;
}

std::string_view NameOf(const DocumentCompletionIndex& part, std::uint32_t at) {
    return IndexedName(part, part.entries[at].name);
}
std::string_view TypeOf(const DocumentCompletionIndex& part, std::uint32_t at) {
    const std::uint32_t type = part.entries[at].type;
    return type == kNoIndexedType ? std::string_view() : IndexedName(part, type);
}
bool InTyped(const IndexedEntry& entry) {
    return entry.type != kNoIndexedType;
}

using Positions = std::vector<std::uint32_t>;
using PositionRange = std::pair<Positions::const_iterator, Positions::const_iterator>;
using OwnedMembers = std::vector<OwnedMember>;

// The order of the members by owner, then by entry order.
bool ComesBeforeOwned(const OwnedMember& a, const OwnedMember& b) {
    return a.ownerStart != b.ownerStart ? a.ownerStart < b.ownerStart : a.at < b.at;
}
// The order of a list by lower-cased name, those with a type first, then by entry order.
auto NameOrder(const DocumentCompletionIndex& part) {
    return [&part](std::uint32_t a, std::uint32_t b) {
        const IndexedEntry& ea = part.entries[a];
        const IndexedEntry& eb = part.entries[b];
        if (ea.name != eb.name) {
            if (const int order =
                    core::CompareLowerCased(IndexedName(part, ea.name), IndexedName(part, eb.name));
                order != 0)
                return order < 0;
        }
        if (InTyped(ea) != InTyped(eb)) return InTyped(ea);
        return a < b;
    };
}

// Orders the members by owner. The entries come in text order, so they usually are in
// order already.
void SortByOwner(OwnedMembers& members) {
    if (!std::is_sorted(members.begin(), members.end(), ComesBeforeOwned))
        std::sort(members.begin(), members.end(), ComesBeforeOwned);
}

// The names starting with `prefix` (ignoring case), in a list sorted by name.
PositionRange PrefixRange(const DocumentCompletionIndex& part, const Positions& byName,
                          std::string_view prefix) {
    auto first =
        std::lower_bound(byName.begin(), byName.end(), prefix, [&](std::uint32_t at, std::string_view p) {
            return core::CompareLowerCased(NameOf(part, at), p) < 0;
        });
    auto last = std::partition_point(first, byName.end(), [&](std::uint32_t at) {
        return core::LowerCasedStartsWith(NameOf(part, at), prefix);
    });
    return {first, last};
}
// The first entry of a list sorted by name named `name` (ignoring case), null when none.
const std::uint32_t* FindByName(const DocumentCompletionIndex& part, const Positions& byName,
                                std::string_view name) {
    auto found =
        std::lower_bound(byName.begin(), byName.end(), name, [&](std::uint32_t at, std::string_view n) {
            return core::CompareLowerCased(NameOf(part, at), n) < 0;
        });
    return found != byName.end() && core::CompareLowerCased(NameOf(part, *found), name) == 0 ? &*found
                                                                                             : nullptr;
}
// The members owned by the class or interface starting at `ownerStart`.
std::pair<OwnedMembers::const_iterator, OwnedMembers::const_iterator> FindOwnedMembers(
    const DocumentCompletionIndex& part, int ownerStart) {
    auto first =
        std::lower_bound(part.membersByOwner.begin(), part.membersByOwner.end(), ownerStart,
                         [](const OwnedMember& member, int start) { return member.ownerStart < start; });
    auto last =
        std::upper_bound(first, part.membersByOwner.end(), ownerStart,
                         [](int start, const OwnedMember& member) { return start < member.ownerStart; });
    return {first, last};
}
const DocumentCompletionIndex* FindPart(const CompletionIndex& index, int document) {
    for (const auto& part : index.documents) {
        if (part.document == document) return &part;
    }
    return nullptr;
}

// The number of a name or type in the part, taken in use once more.
std::uint32_t UseName(DocumentCompletionIndex& part, std::string_view name) {
    const std::uint32_t number = AddName(part.names, name);
    if (number == part.uses.size()) {
        MakeRoom(part.uses, 1);
        part.uses.push_back(0);
    } else if (part.uses[number] == 0) {
        --part.unused;
    }
    ++part.uses[number];
    return number;
}
void DropName(DocumentCompletionIndex& part, std::uint32_t number) {
    if (number == kNoName) return;
    if (--part.uses[number] == 0) ++part.unused;
}

bool IsIndexedKind(int kind) {
    return kind >= kOutlineConst && kind <= kOutlineField;
}

IndexedEntry MakeIndexedEntry(DocumentCompletionIndex& part, const OutlineEntry& entry) {
    IndexedEntry item;
    item.name = UseName(part, entry.name);
    if (!entry.type.empty()) {
        // A part with more names than the type's bits count (far beyond any real
        // source) leaves the rest of its types out.
        const std::uint32_t type = UseName(part, entry.type);
        if (type < kNoIndexedType)
            item.type = type;
        else
            DropName(part, type);
    }
    item.start = entry.start;
    item.kind = static_cast<std::uint32_t>(entry.kind);
    return item;
}

// The lists an entry belongs in, by the kind of entry.
bool InGlobals(const IndexedEntry& entry) {
    return IsOutlineWideKind(entry.kind);
}
bool InLocals(const IndexedEntry& entry) {
    return entry.kind == kOutlineLocal;
}
bool InMembers(const IndexedEntry& entry) {
    return IsMemberKind(entry.kind);
}
bool InClasses(const IndexedEntry& entry) {
    return entry.kind == kOutlineClass;
}
bool InFunctions(const IndexedEntry& entry) {
    return entry.kind == kOutlineFunction || entry.kind == kOutlineMethod;
}

// Ranks the lower-cased names in byte order, equal ones alike: every list by name is
// then ordered by a number. Only the distinct names are sorted: a document repeats few
// names many times (x, y, the same parameter in every method). A large document's
// names take a few milliseconds to sort, so it goes in three stages: each half of the
// names sorted, then the halves merged and ranked.
auto LowerNameOrder(const DocumentCompletionIndex& part) {
    return [&part](std::uint32_t a, std::uint32_t b) {
        return core::CompareLowerCased(IndexedName(part, a), IndexedName(part, b)) < 0;
    };
}
void SortHalfOfNames(const DocumentCompletionIndex& part, std::vector<std::uint32_t>& byName, bool second) {
    if (!second) {
        byName.resize(CountNames(part.names));
        for (std::uint32_t number = 0; number < byName.size(); ++number) byName[number] = number;
    }
    const auto middle = byName.begin() + static_cast<std::ptrdiff_t>(byName.size() / 2);
    if (second)
        std::sort(middle, byName.end(), LowerNameOrder(part));
    else
        std::sort(byName.begin(), middle, LowerNameOrder(part));
}
std::vector<int> RankSortedHalves(const DocumentCompletionIndex& part, std::vector<std::uint32_t>& byName) {
    std::inplace_merge(byName.begin(), byName.begin() + static_cast<std::ptrdiff_t>(byName.size() / 2),
                       byName.end(), LowerNameOrder(part));
    std::vector<int> rankOf(byName.size());
    int rank = -1;
    for (std::size_t i = 0; i < byName.size(); ++i) {
        if (i == 0 ||
            core::CompareLowerCased(IndexedName(part, byName[i - 1]), IndexedName(part, byName[i])) != 0)
            ++rank;
        rankOf[byName[i]] = rank;
    }
    std::vector<std::uint32_t>().swap(byName);
    return rankOf;
}

// Orders positions (in entry order) by name rank, those with a type first among equal
// names, keeping entry order among the rest: a counting sort, as the ranks are few and
// dense, the typed entries placed in a pass before the others.
void SortByNameRank(const DocumentCompletionIndex& part, Positions& positions,
                    const std::vector<int>& rankOf) {
    std::vector<std::uint32_t> firstOf(rankOf.size() + 1, 0);
    auto rank = [&](std::uint32_t at) { return static_cast<std::size_t>(rankOf[part.entries[at].name]); };
    for (std::uint32_t at : positions) ++firstOf[rank(at) + 1];
    for (std::size_t r = 1; r < firstOf.size(); ++r) firstOf[r] += firstOf[r - 1];
    Positions sorted(positions.size());
    for (const bool typed : {true, false})
        for (std::uint32_t at : positions)
            if (InTyped(part.entries[at]) == typed) sorted[firstOf[rank(at)]++] = at;
    positions = std::move(sorted);
}

// The lists of positions filled from the entries, each in a stage of its own: a large
// document's lists are long, and writing them all is more than a step.
struct FilledList {
    Positions DocumentCompletionIndex::*list;
    bool (*belongs)(const IndexedEntry&);
};
constexpr std::array<FilledList, 4> kFilledLists = {{
    {&DocumentCompletionIndex::globalsByName, InGlobals},
    {&DocumentCompletionIndex::localsByName, InLocals},
    {&DocumentCompletionIndex::membersByName, InMembers},
    {&DocumentCompletionIndex::classesByName, InClasses},
}};
// And the starts of the classes and of the functions.
struct FilledStarts {
    std::vector<int> DocumentCompletionIndex::*list;
    bool (*belongs)(const IndexedEntry&);
};
constexpr std::array<FilledStarts, 2> kFilledStarts = {{
    {&DocumentCompletionIndex::classStarts, InClasses},
    {&DocumentCompletionIndex::functionStarts, InFunctions},
}};

// Fills one list, sized with room for an eighth more.
template <typename List, typename Value>
void FillList(const DocumentCompletionIndex& part, List& list, bool (*belongs)(const IndexedEntry&),
              Value value) {
    const auto count =
        static_cast<std::size_t>(std::count_if(part.entries.begin(), part.entries.end(), belongs));
    List filled;
    filled.reserve(count + count / kGrowthDivisor);
    for (std::uint32_t at = 0; at < part.entries.size(); ++at)
        if (belongs(part.entries[at])) filled.push_back(value(at));
    list = std::move(filled);
}

// Takes in the document's entries from the list's `build.next` on, `most` at most, the
// members with their owners.
void CollectEntries(CompletionPartBuild& build, const OutlineEntryList& entries, std::size_t most) {
    DocumentCompletionIndex& part = build.part;
    const std::size_t end = std::min(entries.size(), build.next + most);
    for (; build.next < end; ++build.next) {
        const OutlineEntry& entry = entries[build.next];
        if (entry.document != build.document || !IsIndexedKind(entry.kind)) continue;
        if (IsMemberKind(entry.kind))
            part.membersByOwner.push_back(
                {entry.ownerStart, static_cast<std::uint32_t>(part.entries.size())});
        part.entries.push_back(MakeIndexedEntry(part, entry));
    }
}

// The stages after the entries are in, each a pass or a sort over the part's lists.
enum BuildStage : int {
    kCollectStage = 0,
    kTrimStage,
    kFirstListStage,
    kLastListStage = kFirstListStage + static_cast<int>(kFilledLists.size() + kFilledStarts.size()) - 1,
    kSortFirstNamesStage,
    kSortLastNamesStage,
    kRankStage,
    kFirstByNameStage,
    kLastByNameStage = kFirstByNameStage + 3,
    kByKeyStage,
    kDoneStage,
};

void RunBuildStage(CompletionPartBuild& build) {
    DocumentCompletionIndex& part = build.part;
    const std::array<Positions*, kLastByNameStage - kFirstByNameStage + 1> byName = {
        &part.globalsByName, &part.localsByName, &part.membersByName, &part.classesByName};
    switch (build.stage) {
        case kTrimStage:
            TrimNameTable(part.names);
            KeepRoomToGrow(part.entries);
            KeepRoomToGrow(part.membersByOwner);
            KeepRoomToGrow(part.uses);
            break;
        case kSortFirstNamesStage:
        case kSortLastNamesStage:
            SortHalfOfNames(part, build.byName, build.stage == kSortLastNamesStage);
            break;
        case kRankStage:
            build.rankOf = RankSortedHalves(part, build.byName);
            break;
        case kByKeyStage:
            build.rankOf = {};
            SortByOwner(part.membersByOwner);
            std::sort(part.classStarts.begin(), part.classStarts.end());
            std::sort(part.functionStarts.begin(), part.functionStarts.end());
            break;
        default:
            if (build.stage <= kLastListStage) {
                const auto list = static_cast<std::size_t>(build.stage - kFirstListStage);
                if (list < kFilledLists.size()) {
                    FillList(part, part.*kFilledLists[list].list, kFilledLists[list].belongs,
                             [](std::uint32_t at) { return at; });
                } else {
                    const FilledStarts& starts = kFilledStarts[list - kFilledLists.size()];
                    FillList(part, part.*starts.list, starts.belongs,
                             [&part](std::uint32_t at) { return part.entries[at].start; });
                }
                break;
            }
            SortByNameRank(part, *byName[static_cast<std::size_t>(build.stage - kFirstByNameStage)],
                           build.rankOf);
            break;
    }
    ++build.stage;
}

// Entries taken in between two looks at a build's cancel flag.
constexpr std::size_t kCollectedPerCancelCheck = 16 * 1024;

bool IsCancelled(const std::atomic<bool>* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Puts the parts in the order of the documents' first entries in the list. Each
// document's entries are together there, so each document's are passed over by a binary
// search, not one by one: a large document holds millions.
void OrderLikeEntries(CompletionIndex& index, const OutlineEntryList& entries) {
    std::unordered_map<int, std::size_t> firstAt;
    for (auto at = entries.begin(); at != entries.end();) {
        const int document = at->document;
        firstAt.try_emplace(document, static_cast<std::size_t>(at - entries.begin()));
        at = std::partition_point(
            at, entries.end(), [document](const OutlineEntry& entry) { return entry.document == document; });
    }
    auto placeOf = [&](const DocumentCompletionIndex& part) {
        auto found = firstAt.find(part.document);
        return found != firstAt.end() ? found->second : entries.size();
    };
    std::stable_sort(index.documents.begin(), index.documents.end(),
                     [&](const DocumentCompletionIndex& a, const DocumentCompletionIndex& b) {
                         return placeOf(a) < placeOf(b);
                     });
}

// A range of starts: strictly between `from` and `to`.
struct StartRange {
    int from = 0;
    int to = 0;
    bool Holds(int start) const { return start > from && start < to; }
};

// From the last start at or before `position` to the first one after it (the text
// end when none follows); without one at or before, from the text start to the first
// one after, empty when none follows.
StartRange RangeAround(int last, int next, int textLength) {
    if (last >= 0) return {last, next >= 0 ? next : textLength};
    if (next >= 0) return {0, next};
    return {0, 0};
}

AutoCompleteDecision ShowUnlessShowing(const AutoCompleteQuery& query, std::string list, int typedLength) {
    AutoCompleteDecision decision;
    decision.typedLength = typedLength;
    decision.action =
        (query.listActive && list == query.lastList) ? AutoCompleteAction::Keep : AutoCompleteAction::Show;
    decision.list = std::move(list);
    return decision;
}

}  // namespace

std::string_view GetExpressionBefore(std::string_view text, int position) {
    if (position < 0 || position >= static_cast<int>(text.size())) return {};
    if (text[static_cast<std::size_t>(position)] == ']') {
        int depth = 0;
        int i = position;
        for (; i > 0; --i) {
            char c = text[static_cast<std::size_t>(i)];
            if (c == ']') ++depth;
            if (c == '[' && --depth == 0) break;
        }
        position = i;
    }
    return WordAround(text, position);
}

void IndexDocumentCompletion(CompletionIndex& index, const OutlineEntryList& entries, int document) {
    DocumentCompletionIndex part;
    BuildDocumentCompletion(entries, document, part);
    PutDocumentCompletion(index, std::move(part), entries);
}

bool BuildDocumentCompletion(const OutlineEntryList& entries, int document, DocumentCompletionIndex& part,
                             const std::atomic<bool>* cancel) {
    CompletionPartBuild build;
    StartCompletionPartBuild(build, document);
    const auto count = static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [document](const OutlineEntry& entry) {
            return entry.document == document && IsIndexedKind(entry.kind);
        }));
    build.part.entries.reserve(count + count / kGrowthDivisor);
    while (build.next < entries.size()) {
        if (IsCancelled(cancel)) return false;
        CollectEntries(build, entries, kCollectedPerCancelCheck);
    }
    for (build.stage = kTrimStage; build.stage < kDoneStage;) {
        if (IsCancelled(cancel)) return false;
        RunBuildStage(build);
    }
    part = std::move(build.part);
    return true;
}

void PutDocumentCompletion(CompletionIndex& index, DocumentCompletionIndex part,
                           const OutlineEntryList& entries) {
    ForgetDocumentCompletion(index, part.document);
    if (part.entries.empty()) return;
    index.documents.push_back(std::move(part));
    OrderLikeEntries(index, entries);
}

namespace {

// Room in `part` for an eighth more than `old` holds.
void ReserveLike(DocumentCompletionIndex& part, const DocumentCompletionIndex& old) {
    const auto more = [](std::size_t size) { return size + size / kGrowthDivisor; };
    part.entries.reserve(more(old.entries.size()));
    part.membersByOwner.reserve(more(old.membersByOwner.size()));
    ReserveNames(part.names, more(CountNames(old.names)), more(old.names.text.size()));
    part.uses.reserve(more(old.uses.size()));
}

}  // namespace

void StartCompletionPartBuild(CompletionPartBuild& build, int document) {
    build = CompletionPartBuild{};
    build.active = true;
    build.part.document = document;
    build.document = document;
}

bool StepCompletionPartBuild(CompletionPartBuild& build, CompletionIndex& index,
                             const OutlineEntryList& entries, std::size_t work) {
    if (!build.active) return false;
    if (build.stage == kCollectStage) {
        // Room for about as many entries as the part it replaces: growing a long list
        // copies it into fresh memory all in one step.
        if (build.next == 0)
            if (const DocumentCompletionIndex* old = FindPart(index, build.document))
                ReserveLike(build.part, *old);
        CollectEntries(build, entries, work);
        if (build.next == entries.size()) build.stage = kTrimStage;
        return false;
    }
    if (build.stage < kDoneStage) {
        RunBuildStage(build);
        return false;
    }
    ForgetDocumentCompletion(index, build.document);
    if (!build.part.entries.empty()) {
        index.documents.push_back(std::move(build.part));
        OrderLikeEntries(index, entries);
    }
    build = CompletionPartBuild{};
    return true;
}

namespace {

void MovePart(DocumentCompletionIndex& part, const OutlineEdit& edit) {
    for (auto& entry : part.entries) entry.start = MoveEditedPosition(edit, entry.start);
    for (auto& member : part.membersByOwner) member.ownerStart = MoveEditedPosition(edit, member.ownerStart);
    for (auto* starts : {&part.classStarts, &part.functionStarts})
        for (int& start : *starts) start = MoveEditedPosition(edit, start);
}

}  // namespace

void MoveDocumentCompletion(CompletionIndex& index, int document, const OutlineEdit& edit) {
    for (auto& part : index.documents)
        if (part.document == document) MovePart(part, edit);
}

namespace {

// Above this many changed entries a part is built again rather than patched, and so it
// is when the reparse gave this many entries other owners: its members would be sorted
// by owner again, all in one step.
constexpr std::size_t kMostPatchedEntries = 1 << 16;
// Names no entry uses are let go by building the part again once they outnumber the
// ones in use (and are more than a few).
constexpr std::size_t kFewUnusedNames = 1024;

DocumentCompletionIndex* FindPart(CompletionIndex& index, int document) {
    for (auto& part : index.documents) {
        if (part.document == document) return &part;
    }
    return nullptr;
}

// A list of positions in the part's entries (or of items holding one) after the entries
// [first, last) gave way to `added` new ones: those of the changed entries go, the
// later ones move.
template <typename Item, typename PositionOf>
void RenumberPositions(std::vector<Item>& list, std::uint32_t first, std::uint32_t last, std::uint32_t added,
                       PositionOf positionOf) {
    std::size_t kept = 0;
    for (Item item : list) {
        std::uint32_t& at = positionOf(item);
        if (at >= first && at < last) continue;
        if (at >= first) at = at - (last - first) + added;
        list[kept++] = item;
    }
    list.resize(kept);
}
void RenumberPositions(Positions& list, std::uint32_t first, std::uint32_t last, std::uint32_t added) {
    RenumberPositions(list, first, last, added, [](std::uint32_t& at) -> std::uint32_t& { return at; });
}

// How many of the entries [first, last) the index takes in.
std::size_t CountIndexed(OutlineEntryList::const_iterator first, OutlineEntryList::const_iterator last) {
    return static_cast<std::size_t>(
        std::count_if(first, last, [](const OutlineEntry& e) { return IsIndexedKind(e.kind); }));
}

// The part's place of the document's entry `place` (its first entry at `documentFirst`
// in `list`): the number of indexed entries before it.
std::size_t FindIndexedPlace(const OutlineEntryList& list, std::size_t documentFirst, std::size_t place) {
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(documentFirst);
    return CountIndexed(first, first + static_cast<std::ptrdiff_t>(place));
}

// The members that stand for the reparsed entries in `list` refresh their owners: the
// reparse gave them others.
void RefreshOwners(DocumentCompletionIndex& part, const OutlineEntryList& list, const OutlineSplice& splice) {
    const std::size_t spanAt = FindIndexedPlace(list, splice.documentFirst, splice.spanFirst);
    const std::size_t from = splice.documentFirst + splice.spanFirst;
    std::vector<int> owners;  // of the span's indexed entries, from spanAt on
    for (std::size_t i = from; i < from + splice.spanCount; ++i)
        if (IsIndexedKind(list[i].kind)) owners.push_back(list[i].ownerStart);
    for (OwnedMember& member : part.membersByOwner)
        if (member.at >= spanAt && member.at - spanAt < owners.size())
            member.ownerStart = owners[member.at - spanAt];
}

// Whether patching the part for the splice would take longer than building it again in
// steps while it serves.
bool IsTooLargeToPatch(const OutlineSplice& splice) {
    return splice.removed.size() + splice.addedCount > kMostPatchedEntries ||
           (splice.ownersChanged && splice.spanCount > kMostPatchedEntries);
}

// Patches the part for the splice; false when it is to be built again instead.
bool PatchPart(DocumentCompletionIndex& part, const OutlineEntryList& list, const OutlineSplice& splice,
               const OutlineEdit& edit) {
    if (IsTooLargeToPatch(splice)) {
        MovePart(part, edit);
        return false;
    }
    // The entries before the changed ones are the list's before them, of indexed kinds.
    const std::size_t size = part.entries.size();
    const std::size_t firstPlace =
        std::min(FindIndexedPlace(list, splice.documentFirst, splice.firstChanged), size);
    const std::size_t removedIndexed = CountIndexed(splice.removed.begin(), splice.removed.end());
    const auto first = static_cast<std::uint32_t>(firstPlace);
    const auto last = static_cast<std::uint32_t>(std::min(firstPlace + removedIndexed, size));
    const auto firstAt = part.entries.begin() + first;
    const auto lastAt = part.entries.begin() + last;

    // The changed entries go, with their classes' and functions' starts.
    std::vector<int> removedClasses, removedFunctions;
    for (auto at = firstAt; at != lastAt; ++at) {
        DropName(part, at->name);
        if (at->type != kNoIndexedType) DropName(part, at->type);
        if (InClasses(*at)) removedClasses.push_back(at->start);
        if (InFunctions(*at)) removedFunctions.push_back(at->start);
    }
    std::sort(removedClasses.begin(), removedClasses.end());
    std::sort(removedFunctions.begin(), removedFunctions.end());
    RemoveSorted(part.classStarts, removedClasses, std::less<>());
    RemoveSorted(part.functionStarts, removedFunctions, std::less<>());

    std::vector<IndexedEntry> added;
    OwnedMembers addedMembers;
    const std::size_t addedFrom = splice.documentFirst + splice.firstChanged;
    for (std::size_t i = 0; i < splice.addedCount; ++i) {
        const OutlineEntry& entry = list[addedFrom + i];
        if (!IsIndexedKind(entry.kind)) continue;
        if (IsMemberKind(entry.kind))
            addedMembers.push_back({entry.ownerStart, first + static_cast<std::uint32_t>(added.size())});
        added.push_back(MakeIndexedEntry(part, entry));
    }
    const auto addedCount = static_cast<std::uint32_t>(added.size());
    part.entries.erase(firstAt, lastAt);
    MakeRoom(part.entries, added.size());
    part.entries.insert(part.entries.begin() + first, added.begin(), added.end());

    // The others move with the edit.
    for (std::size_t at = 0; at < part.entries.size(); ++at) {
        if (at >= first && at < first + addedCount) continue;
        IndexedEntry& entry = part.entries[at];
        entry.start = MoveEditedPosition(edit, entry.start);
    }
    for (auto* starts : {&part.classStarts, &part.functionStarts})
        for (int& start : *starts) start = MoveEditedPosition(edit, start);

    auto newPositions = [&](bool (*belongs)(const IndexedEntry&)) {
        Positions positions;
        for (std::uint32_t at = first; at < first + addedCount; ++at)
            if (belongs(part.entries[at])) positions.push_back(at);
        return positions;
    };
    auto patchList = [&](Positions& positions, bool (*belongs)(const IndexedEntry&), auto less) {
        RenumberPositions(positions, first, last, addedCount);
        Positions fresh = newPositions(belongs);
        std::sort(fresh.begin(), fresh.end(), less);
        MergeSorted(positions, fresh, less);
    };
    const auto byName = NameOrder(part);
    patchList(part.globalsByName, InGlobals, byName);
    patchList(part.localsByName, InLocals, byName);
    patchList(part.membersByName, InMembers, byName);
    patchList(part.classesByName, InClasses, byName);
    RenumberPositions(part.membersByOwner, first, last, addedCount,
                      [](OwnedMember& member) -> std::uint32_t& { return member.at; });
    for (OwnedMember& member : part.membersByOwner)
        member.ownerStart = MoveEditedPosition(edit, member.ownerStart);
    std::sort(addedMembers.begin(), addedMembers.end(), ComesBeforeOwned);
    MergeSorted(part.membersByOwner, addedMembers, ComesBeforeOwned);
    if (splice.ownersChanged) RefreshOwners(part, list, splice);
    // Owners given by the reparse or moved into the edit may be out of order now.
    SortByOwner(part.membersByOwner);

    std::vector<int> addedClasses, addedFunctions;
    for (std::uint32_t at = first; at < first + addedCount; ++at) {
        if (InClasses(part.entries[at])) addedClasses.push_back(part.entries[at].start);
        if (InFunctions(part.entries[at])) addedFunctions.push_back(part.entries[at].start);
    }
    std::sort(addedClasses.begin(), addedClasses.end());
    std::sort(addedFunctions.begin(), addedFunctions.end());
    MergeSorted(part.classStarts, addedClasses, std::less<>());
    MergeSorted(part.functionStarts, addedFunctions, std::less<>());
    return part.unused <= std::max(kFewUnusedNames, part.uses.size() - part.unused);
}

}  // namespace

bool SpliceDocumentCompletion(CompletionIndex& index, const OutlineEntryList& entries, int document,
                              const OutlineSplice& splice, const OutlineEdit& edit) {
    DocumentCompletionIndex* part = FindPart(index, document);
    if (part == nullptr) {
        // A document without a part had nothing to offer: it may have now.
        const std::size_t from = splice.documentFirst + splice.firstChanged;
        const bool offers =
            std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(from),
                        entries.begin() + static_cast<std::ptrdiff_t>(from + splice.addedCount),
                        [](const OutlineEntry& entry) { return IsIndexedKind(entry.kind); });
        return !offers;
    }
    if (!PatchPart(*part, entries, splice, edit)) return false;
    if (part->entries.empty()) ForgetDocumentCompletion(index, document);
    return true;
}

void ForgetDocumentCompletion(CompletionIndex& index, int document) {
    std::erase_if(index.documents,
                  [document](const DocumentCompletionIndex& part) { return part.document == document; });
}

CompletionIndex BuildCompletionIndex(const OutlineEntryList& entries) {
    CompletionIndex index;
    for (const auto& entry : entries) {
        if (FindPart(index, entry.document) != nullptr) continue;
        DocumentCompletionIndex part;
        BuildDocumentCompletion(entries, entry.document, part);
        if (!part.entries.empty()) index.documents.push_back(std::move(part));
    }
    OrderLikeEntries(index, entries);
    return index;
}

namespace {

struct Found {
    const DocumentCompletionIndex* part = nullptr;
    std::uint32_t at = 0;
};

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

// The first entry (in entry order) named `name` (ignoring case) that has a declared
// type, kNoEntry when none: the first of its name in one of the lists by name, as the
// typed entries come first there.
std::uint32_t FindTyped(const DocumentCompletionIndex& part, std::string_view name) {
    std::uint32_t found = kNoEntry;
    for (const Positions* byName : {&part.globalsByName, &part.localsByName, &part.membersByName}) {
        const std::uint32_t* at = FindByName(part, *byName, name);
        if (at != nullptr && InTyped(part.entries[*at])) found = std::min(found, *at);
    }
    return found;
}
// The first class named `name` (ignoring case), kNoEntry when none.
std::uint32_t FindClass(const DocumentCompletionIndex& part, std::string_view name) {
    const std::uint32_t* at = FindByName(part, part.classesByName, name);
    return at != nullptr ? *at : kNoEntry;
}

// What `find` finds for `name`: in the part of `document` first, then in the others in
// list order.
Found FindPreferring(const CompletionIndex& index, int document,
                     std::uint32_t (*find)(const DocumentCompletionIndex&, std::string_view),
                     std::string_view name) {
    if (const DocumentCompletionIndex* part = FindPart(index, document)) {
        if (const std::uint32_t at = find(*part, name); at != kNoEntry) return {part, at};
    }
    for (const auto& part : index.documents) {
        if (part.document == document) continue;
        if (const std::uint32_t at = find(part, name); at != kNoEntry) return {&part, at};
    }
    return {};
}

// Adds the names of `byName` (entries `belongs` holds) starting with `prefix` whose
// start lies strictly inside `range`, looking through whichever is shorter: the names
// with the prefix or the entries in the range (the entries are in text order).
void AddScopedNames(const DocumentCompletionIndex& part, const Positions& byName,
                    bool (*belongs)(const IndexedEntry&), StartRange range, std::string_view prefix,
                    std::vector<Candidate>& out) {
    if (range.to <= range.from + 1) return;
    const auto byStart = [](const IndexedEntry& entry, int start) { return entry.start < start; };
    const auto first = std::lower_bound(part.entries.begin(), part.entries.end(), range.from + 1, byStart);
    const auto last = std::lower_bound(first, part.entries.end(), range.to, byStart);
    const PositionRange named = PrefixRange(part, byName, prefix);
    auto consider = [&](std::uint32_t at) {
        const IndexedEntry& entry = part.entries[at];
        if (!belongs(entry) || !range.Holds(entry.start) || !StartsWithNoCase(NameOf(part, at), prefix))
            return;
        out.push_back({NameOf(part, at), kFromScope, 0, static_cast<int>(at)});
    };
    if (last - first <= named.second - named.first) {
        for (auto at = static_cast<std::uint32_t>(first - part.entries.begin());
             at < static_cast<std::uint32_t>(last - part.entries.begin()); ++at)
            consider(at);
    } else {
        for (auto it = named.first; it != named.second; ++it) consider(*it);
    }
}

std::pair<int, int> LastAndNextStart(const std::vector<int>& starts, int position) {
    auto next = std::upper_bound(starts.begin(), starts.end(), position);
    return {next == starts.begin() ? -1 : *(next - 1), next == starts.end() ? -1 : *next};
}

}  // namespace

std::string ComputeMemberList(const CompletionIndex& index, int document, std::string_view expression,
                              bool contextComplete) {
    const Found declaration = FindPreferring(index, document, FindTyped, expression);
    if (declaration.part == nullptr) return {};
    const std::string_view type = TypeOf(*declaration.part, declaration.at);
    if (auto members = FindBuiltinMembers(core::ToLowerText(type)); !members.empty())
        return std::string(members);
    if (!contextComplete) return {};

    const Found owner = FindPreferring(index, declaration.part->document, FindClass, type);
    if (owner.part == nullptr) return {};
    const DocumentCompletionIndex& part = *owner.part;
    const auto owned = FindOwnedMembers(part, part.entries[owner.at].start);
    std::vector<std::string_view> members;
    for (auto it = owned.first; it != owned.second; ++it) members.push_back(NameOf(part, it->at));
    std::stable_sort(members.begin(), members.end(), LessIgnoringCase);
    std::string list;
    for (std::string_view member : members) {
        if (!list.empty()) list += kBlank;
        list += member;
    }
    return list;
}

std::string ComputeWordList(const KeywordTables& tables, const CompletionIndex& index, int document,
                            int position, int textLength, std::string_view prefix, bool contextComplete,
                            int* count) {
    const std::string lowerPrefix = core::ToLowerText(prefix);
    std::vector<Candidate> offered;
    for (std::size_t i = 0; i < tables.completionWords.size(); ++i) {
        const auto& word = tables.completionWords[i];
        if (word.lower.starts_with(lowerPrefix))
            offered.push_back({word.word, kFromWordList, 0, static_cast<int>(i)});
    }
    if (contextComplete) {
        int rank = 0;
        for (const auto& part : index.documents) {
            const PositionRange named = PrefixRange(part, part.globalsByName, lowerPrefix);
            for (auto it = named.first; it != named.second; ++it) {
                if (!StartsWithNoCase(NameOf(part, *it), lowerPrefix)) continue;
                offered.push_back({NameOf(part, *it), kFromOutline, rank, static_cast<int>(*it)});
            }
            ++rank;
        }
        if (const DocumentCompletionIndex* part = FindPart(index, document)) {
            const auto [lastClass, nextClass] = LastAndNextStart(part->classStarts, position);
            const auto [lastFunction, nextFunction] = LastAndNextStart(part->functionStarts, position);
            if (lastClass >= 0 || lastFunction >= 0) {
                AddScopedNames(*part, part->localsByName, InLocals,
                               RangeAround(lastFunction, nextFunction, textLength), lowerPrefix, offered);
                AddScopedNames(*part, part->membersByName, InMembers,
                               RangeAround(lastClass, nextClass, textLength), lowerPrefix, offered);
            }
        }
        std::sort(offered.begin(), offered.end(), ComesBefore);
    }
    std::string list;
    int n = 0;
    std::string_view previous;
    bool first = true;
    for (const auto& item : offered) {
        if (!first && core::CompareLowerCased(previous, item.word) == 0) continue;
        first = false;
        previous = item.word;
        if (!list.empty()) list += kBlank;
        list += item.word;
        ++n;
    }
    *count = n;
    return list;
}

AutoCompleteDecision DecideAutoComplete(const KeywordTables& tables, const CompletionIndex& index,
                                        const AutoCompleteQuery& query) {
    const std::string_view text = query.text;
    const int base = query.textBase;
    const int textLength = query.textLength >= 0 ? query.textLength : base + static_cast<int>(text.size());
    // Positions in `text` are relative to base; the outline entries use the whole text's.
    int local = std::clamp(query.caret - base, 0, static_cast<int>(text.size()));
    int position = base + local;
    int wordStart = WordStartPosition(text, local);
    int typedLength = local - wordStart;

    if (base + wordStart > 1 && wordStart >= 2 && text[static_cast<std::size_t>(wordStart) - 1] == '.') {
        std::string_view expression = GetExpressionBefore(text, wordStart - 2);
        if (!expression.empty()) {
            std::string members = ComputeMemberList(index, query.document, expression, query.contextComplete);
            if (!members.empty()) return ShowUnlessShowing(query, std::move(members), typedLength);
        }
    }
    if (typedLength >= 2) {
        std::string_view prefix =
            text.substr(static_cast<std::size_t>(wordStart), static_cast<std::size_t>(typedLength));
        int count = 0;
        std::string list = ComputeWordList(tables, index, query.document, position, textLength, prefix,
                                           query.contextComplete, &count);
        // A single candidate typed in full, letter case included, needs no list.
        if (count > 0 && list != prefix) return ShowUnlessShowing(query, std::move(list), typedLength);
    }
    return {};
}

bool TypedCharacterOpensCompletion(char32_t ch) {
    if (ch >= 0x80) return false;
    auto c = static_cast<unsigned char>(ch);
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '#' || c == '%' || c == '.' || c == '?' || c == '_';
}

bool IsCommentOrStringStyle(int style) {
    return style == core::SWSS_Comment || style == core::SWSS_Remark || style == core::SWSS_String;
}

ReturnKeyPlan DecideReturnKey(bool listActive, int enterComplete, bool autoCase, bool autoIndent) {
    ReturnKeyPlan plan;
    bool more = true;
    if (listActive) {
        if (enterComplete == kEnterCancels) {
            plan.cancelList = true;
        } else {
            plan.completeList = true;
        }
        plan.clearLastList = true;
        if (enterComplete == kEnterCompletes) more = false;
    }
    if (more) {
        plan.breakLine = true;
        plan.correctCase = autoCase;
        plan.indent = autoIndent;
    }
    return plan;
}

}  // namespace editor

#include "logic/completion.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "logic/ids.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

// An offered word and where it came from: the completion words first, then the
// documents' names in the order of the entry list, then the names in scope. Among
// words equal ignoring case that order decides which one is offered.
struct Candidate {
    std::string_view word;
    std::string_view lower;
    int group = 0;
    int rank = 0;
    int sequence = 0;
};
enum CandidateGroup : int { kFromWordList = 0, kFromOutline = 1, kFromScope = 2 };

bool ComesBefore(const Candidate& a, const Candidate& b) {
    if (int order = CompareIgnoringCase(a.word, b.word); order != 0) return order < 0;
    if (a.group != b.group) return a.group < b.group;
    if (a.rank != b.rank) return a.rank < b.rank;
    return a.sequence < b.sequence;
}

bool IsOutlineWideKind(int kind) {
    return kind == kOutlineConst || kind == kOutlineFunction || kind == kOutlineGlobal ||
           kind == kOutlineInterface || kind == kOutlineClass;
}
bool IsMemberKind(int kind) {
    return kind == kOutlineField || kind == kOutlineMethod;
}

std::string_view LowerOf(const DocumentCompletionIndex& part, std::uint32_t at) {
    const IndexedEntry& entry = part.entries[at];
    return std::string_view(part.arena).substr(entry.offset, entry.lowerLength);
}
std::string_view NameOf(const DocumentCompletionIndex& part, std::uint32_t at) {
    const IndexedEntry& entry = part.entries[at];
    return std::string_view(part.arena).substr(entry.offset + entry.lowerLength, entry.nameLength);
}
std::string_view TypeOf(const DocumentCompletionIndex& part, std::uint32_t at) {
    const IndexedEntry& entry = part.entries[at];
    return std::string_view(part.arena)
        .substr(entry.offset + entry.lowerLength + entry.nameLength, entry.typeLength);
}

using Positions = std::vector<std::uint32_t>;
using PositionRange = std::pair<Positions::const_iterator, Positions::const_iterator>;

constexpr auto StartKey = [](const IndexedEntry& entry) { return entry.start; };
constexpr auto OwnerKey = [](const IndexedEntry& entry) { return entry.ownerStart; };

// Orders by a key (start or owner), then by entry order. The entries come in text
// order, so the positions usually are in order already.
template <typename Key>
void SortByKey(const DocumentCompletionIndex& part, Positions& positions, Key key) {
    auto less = [&](std::uint32_t a, std::uint32_t b) {
        const int ka = key(part.entries[a]);
        const int kb = key(part.entries[b]);
        return ka != kb ? ka < kb : a < b;
    };
    if (!std::is_sorted(positions.begin(), positions.end(), less))
        std::sort(positions.begin(), positions.end(), less);
}

// The names starting with the lower-cased `prefix`, in a list sorted by name.
PositionRange PrefixRange(const DocumentCompletionIndex& part, const Positions& byName,
                          std::string_view prefix) {
    auto first =
        std::lower_bound(byName.begin(), byName.end(), prefix,
                         [&](std::uint32_t at, std::string_view p) { return LowerOf(part, at) < p; });
    auto last = std::partition_point(first, byName.end(),
                                     [&](std::uint32_t at) { return LowerOf(part, at).starts_with(prefix); });
    return {first, last};
}
// The first entry (in entry order) whose lower-cased name is `lower`, null when none.
const std::uint32_t* FindByName(const DocumentCompletionIndex& part, const Positions& byName,
                                std::string_view lower) {
    auto found =
        std::lower_bound(byName.begin(), byName.end(), lower,
                         [&](std::uint32_t at, std::string_view p) { return LowerOf(part, at) < p; });
    return found != byName.end() && LowerOf(part, *found) == lower ? &*found : nullptr;
}
// The entries whose key (start or owner) lies in [from, to).
template <typename Key>
PositionRange KeyRange(const DocumentCompletionIndex& part, const Positions& byKey, Key key, int from,
                       int to) {
    auto first = std::lower_bound(byKey.begin(), byKey.end(), from,
                                  [&](std::uint32_t at, int value) { return key(part.entries[at]) < value; });
    auto last = std::lower_bound(first, byKey.end(), to,
                                 [&](std::uint32_t at, int value) { return key(part.entries[at]) < value; });
    return {first, last};
}
const DocumentCompletionIndex* FindPart(const CompletionIndex& index, int document) {
    for (const auto& part : index.documents) {
        if (part.document == document) return &part;
    }
    return nullptr;
}

// Appends the lower-cased name; plain ASCII, the usual case, without a copy.
void AppendLower(std::string& out, std::string_view name) {
    constexpr unsigned char kFirstNonAscii = 0x80;
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
    if (!ascii) {
        out += core::ToLowerText(name);
        return;
    }
    for (char c : name) out += static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
}

// Ranks the lower-cased names in byte order. A document repeats few names many times
// (x, y, the same parameter in every method), so only the distinct ones are sorted and
// every list by name is then ordered by a number. Each entry's nameRank holds the
// number of its distinct name until the ranks are known. The map is sized by the
// distinct names it meets, not by the entries: those are many times fewer.
int RankNames(DocumentCompletionIndex& part) {
    std::vector<std::string_view> distinct;
    {
        std::unordered_map<std::string_view, std::uint32_t> ids;
        for (std::uint32_t at = 0; at < part.entries.size(); ++at) {
            const auto [found, added] =
                ids.try_emplace(LowerOf(part, at), static_cast<std::uint32_t>(distinct.size()));
            if (added) distinct.push_back(found->first);
            part.entries[at].nameRank = static_cast<int>(found->second);
        }
    }
    std::vector<std::uint32_t> byName(distinct.size());
    for (std::uint32_t id = 0; id < byName.size(); ++id) byName[id] = id;
    std::sort(byName.begin(), byName.end(),
              [&](std::uint32_t a, std::uint32_t b) { return distinct[a] < distinct[b]; });
    std::vector<int> rankOf(distinct.size());
    for (std::size_t rank = 0; rank < byName.size(); ++rank) rankOf[byName[rank]] = static_cast<int>(rank);
    for (IndexedEntry& entry : part.entries)
        entry.nameRank = rankOf[static_cast<std::size_t>(entry.nameRank)];
    return static_cast<int>(distinct.size());
}

// Orders positions (in entry order) by name rank, keeping entry order among equal
// names: a counting sort, as the ranks are few and dense.
void SortByNameRank(const DocumentCompletionIndex& part, Positions& positions, int ranks) {
    std::vector<std::uint32_t> firstOf(static_cast<std::size_t>(ranks) + 1, 0);
    for (std::uint32_t at : positions) ++firstOf[static_cast<std::size_t>(part.entries[at].nameRank) + 1];
    for (std::size_t rank = 1; rank < firstOf.size(); ++rank) firstOf[rank] += firstOf[rank - 1];
    Positions sorted(positions.size());
    for (std::uint32_t at : positions)
        sorted[firstOf[static_cast<std::size_t>(part.entries[at].nameRank)]++] = at;
    positions = std::move(sorted);
}

// Sizes each list of positions for the entries that go into it.
void ReserveLists(DocumentCompletionIndex& part) {
    std::size_t globals = 0, locals = 0, members = 0, typed = 0, classes = 0, functions = 0;
    for (const IndexedEntry& entry : part.entries) {
        globals += IsOutlineWideKind(entry.kind) ? 1 : 0;
        locals += entry.kind == kOutlineLocal ? 1 : 0;
        members += IsMemberKind(entry.kind) ? 1 : 0;
        typed += entry.typeLength > 0 ? 1 : 0;
        classes += entry.kind == kOutlineClass ? 1 : 0;
        functions += entry.kind == kOutlineFunction || entry.kind == kOutlineMethod ? 1 : 0;
    }
    part.globalsByName.reserve(globals);
    part.localsByName.reserve(locals);
    part.membersByName.reserve(members);
    part.typedByName.reserve(typed);
    part.classesByName.reserve(classes);
    part.classStarts.reserve(classes);
    part.functionStarts.reserve(functions);
}

DocumentCompletionIndex IndexEntries(const OutlineEntryList& entries, int document) {
    DocumentCompletionIndex part;
    part.document = document;
    const auto own = static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(),
                      [document](const OutlineEntry& entry) { return entry.document == document; }));
    part.entries.reserve(own);
    constexpr std::size_t kBytesPerEntryGuess = 16;
    part.arena.reserve(own * kBytesPerEntryGuess);
    int sequence = 0;
    for (const auto& entry : entries) {
        if (entry.document != document) continue;
        const int place = sequence++;
        if (entry.kind < kOutlineConst || entry.kind > kOutlineField) continue;
        IndexedEntry item;
        item.offset = static_cast<std::uint32_t>(part.arena.size());
        AppendLower(part.arena, entry.name);
        item.lowerLength = static_cast<std::uint32_t>(part.arena.size() - item.offset);
        item.nameLength = static_cast<std::uint32_t>(entry.name.size());
        item.typeLength = static_cast<std::uint32_t>(entry.type.size());
        item.start = entry.start;
        item.sequence = place;
        item.kind = entry.kind;
        item.ownerStart = entry.ownerStart;
        part.arena += entry.name.View();
        part.arena += entry.type.View();
        part.entries.push_back(item);
    }
    // Ranked before the lists below exist, so the ranking's scratch memory is given
    // back before they take theirs; the lists are sized exactly for the same reason.
    const int distinct = RankNames(part);
    ReserveLists(part);
    for (std::uint32_t at = 0; at < part.entries.size(); ++at) {
        const IndexedEntry& entry = part.entries[at];
        if (IsOutlineWideKind(entry.kind)) part.globalsByName.push_back(at);
        if (entry.kind == kOutlineLocal) part.localsByName.push_back(at);
        if (IsMemberKind(entry.kind)) part.membersByName.push_back(at);
        if (entry.typeLength > 0) part.typedByName.push_back(at);
        if (entry.kind == kOutlineClass) {
            part.classesByName.push_back(at);
            part.classStarts.push_back(entry.start);
        }
        if (entry.kind == kOutlineFunction || entry.kind == kOutlineMethod)
            part.functionStarts.push_back(entry.start);
    }
    part.localsByStart = part.localsByName;
    part.membersByStart = part.membersByName;
    part.membersByOwner = part.membersByName;
    for (Positions* byName : {&part.globalsByName, &part.localsByName, &part.membersByName, &part.typedByName,
                              &part.classesByName})
        SortByNameRank(part, *byName, distinct);
    SortByKey(part, part.localsByStart, StartKey);
    SortByKey(part, part.membersByStart, StartKey);
    SortByKey(part, part.membersByOwner, OwnerKey);
    std::sort(part.classStarts.begin(), part.classStarts.end());
    std::sort(part.functionStarts.begin(), part.functionStarts.end());
    return part;
}

// Puts the parts in the order of the documents' first entries in the list.
void OrderLikeEntries(CompletionIndex& index, const OutlineEntryList& entries) {
    std::unordered_map<int, std::size_t> firstAt;
    bool any = false;
    int current = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (any && entries[i].document == current) continue;
        any = true;
        current = entries[i].document;
        firstAt.try_emplace(current, i);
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
    ForgetDocumentCompletion(index, document);
    DocumentCompletionIndex part = IndexEntries(entries, document);
    if (part.entries.empty()) return;
    index.documents.push_back(std::move(part));
    OrderLikeEntries(index, entries);
}

void MoveDocumentCompletion(CompletionIndex& index, int document, const OutlineEdit& edit) {
    for (auto& part : index.documents) {
        if (part.document != document) continue;
        for (auto& entry : part.entries) {
            entry.start = MoveEditedPosition(edit, entry.start);
            entry.ownerStart = MoveEditedPosition(edit, entry.ownerStart);
        }
        for (auto* starts : {&part.classStarts, &part.functionStarts})
            for (int& start : *starts) start = MoveEditedPosition(edit, start);
    }
}

void ForgetDocumentCompletion(CompletionIndex& index, int document) {
    std::erase_if(index.documents,
                  [document](const DocumentCompletionIndex& part) { return part.document == document; });
}

CompletionIndex BuildCompletionIndex(const OutlineEntryList& entries) {
    CompletionIndex index;
    for (const auto& entry : entries) {
        if (FindPart(index, entry.document) != nullptr) continue;
        DocumentCompletionIndex part = IndexEntries(entries, entry.document);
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

// The first entry of `byName` (of each part) named `lower`: in the part of `document`
// first, then in the others in list order.
Found FindPreferring(const CompletionIndex& index, int document, Positions DocumentCompletionIndex::*byName,
                     std::string_view lower) {
    if (const DocumentCompletionIndex* part = FindPart(index, document)) {
        if (const std::uint32_t* at = FindByName(*part, part->*byName, lower)) return {part, *at};
    }
    for (const auto& part : index.documents) {
        if (part.document == document) continue;
        if (const std::uint32_t* at = FindByName(part, part.*byName, lower)) return {&part, *at};
    }
    return {};
}

// Adds the names of `byName` starting with `prefix` whose start lies strictly inside
// `range`, looking through whichever of the two candidate ranges is shorter.
void AddScopedNames(const DocumentCompletionIndex& part, const Positions& byName, const Positions& byStart,
                    StartRange range, std::string_view prefix, std::vector<Candidate>& out) {
    if (range.to <= range.from + 1) return;
    const PositionRange inRange = KeyRange(part, byStart, StartKey, range.from + 1, range.to);
    const PositionRange named = PrefixRange(part, byName, prefix);
    const bool byPosition = inRange.second - inRange.first <= named.second - named.first;
    const PositionRange walk = byPosition ? inRange : named;
    for (auto it = walk.first; it != walk.second; ++it) {
        const IndexedEntry& entry = part.entries[*it];
        if (!range.Holds(entry.start) || !StartsWithNoCase(NameOf(part, *it), prefix)) continue;
        out.push_back({NameOf(part, *it), LowerOf(part, *it), kFromScope, 0, entry.sequence});
    }
}

std::pair<int, int> LastAndNextStart(const std::vector<int>& starts, int position) {
    auto next = std::upper_bound(starts.begin(), starts.end(), position);
    return {next == starts.begin() ? -1 : *(next - 1), next == starts.end() ? -1 : *next};
}

}  // namespace

std::string ComputeMemberList(const CompletionIndex& index, int document, std::string_view expression,
                              bool contextComplete) {
    const std::string lowerExpression = core::ToLowerText(expression);
    const Found declaration =
        FindPreferring(index, document, &DocumentCompletionIndex::typedByName, lowerExpression);
    if (declaration.part == nullptr) return {};
    const std::string type = core::ToLowerText(TypeOf(*declaration.part, declaration.at));
    if (auto members = FindBuiltinMembers(type); !members.empty()) return std::string(members);
    if (!contextComplete) return {};

    const Found owner =
        FindPreferring(index, declaration.part->document, &DocumentCompletionIndex::classesByName, type);
    if (owner.part == nullptr) return {};
    const DocumentCompletionIndex& part = *owner.part;
    const int ownerStart = part.entries[owner.at].start;
    const PositionRange owned = KeyRange(part, part.membersByOwner, OwnerKey, ownerStart, ownerStart + 1);
    std::vector<std::string_view> members;
    for (auto it = owned.first; it != owned.second; ++it) members.push_back(NameOf(part, *it));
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
            offered.push_back({word.word, word.lower, kFromWordList, 0, static_cast<int>(i)});
    }
    if (contextComplete) {
        int rank = 0;
        for (const auto& part : index.documents) {
            const PositionRange named = PrefixRange(part, part.globalsByName, lowerPrefix);
            for (auto it = named.first; it != named.second; ++it) {
                if (!StartsWithNoCase(NameOf(part, *it), lowerPrefix)) continue;
                offered.push_back(
                    {NameOf(part, *it), LowerOf(part, *it), kFromOutline, rank, part.entries[*it].sequence});
            }
            ++rank;
        }
        if (const DocumentCompletionIndex* part = FindPart(index, document)) {
            const auto [lastClass, nextClass] = LastAndNextStart(part->classStarts, position);
            const auto [lastFunction, nextFunction] = LastAndNextStart(part->functionStarts, position);
            if (lastClass >= 0 || lastFunction >= 0) {
                AddScopedNames(*part, part->localsByName, part->localsByStart,
                               RangeAround(lastFunction, nextFunction, textLength), lowerPrefix, offered);
                AddScopedNames(*part, part->membersByName, part->membersByStart,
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
        if (!first && previous == item.lower) continue;
        first = false;
        previous = item.lower;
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

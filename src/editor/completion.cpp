/*
 * Decides the editor's completion list from plain text and outline entries, without touching a
 * widget. DecideAutoComplete looks at the word before the caret: after a "." it asks
 * ComputeMemberList for the members of the type declared for the expression before the dot,
 * otherwise, once two or more characters are typed, ComputeWordList gives the completion words and
 * outline names that start with them. Lists are words joined by kBlank; ShowUnlessShowing turns a
 * list equal to the one on screen into Keep. DecideReturnKey and the small predicates serve the
 * Return key and typed characters.
 */
#include "editor/completion.h"

#include <algorithm>
#include <vector>

#include "core/ids.h"
#include "core/text_helpers.h"
#include "editor/source_text.h"

namespace editor {
namespace {

// word points into the tables or outline entries, which must outlive the list being built; lower
// is the lowered form used to drop duplicates.
struct Candidate {
    std::string_view word;
    std::string lower;
};

void SortIgnoringCase(std::vector<Candidate>& items) {
    // The stable sort keeps insertion order among names equal ignoring case, so completion words
    // stay ahead of outline names.
    std::stable_sort(items.begin(), items.end(),
                     [](const Candidate& a, const Candidate& b) { return LessIgnoringCase(a.word, b.word); });
}

// The first entry (this document first, then the others) that satisfies `match`.
template <typename Match>
const OutlineEntry* FindPreferring(const OutlineEntryList& entries, int document, Match match) {
    for (const auto& entry : entries) {
        if (entry.document == document && match(entry)) return &entry;
    }
    for (const auto& entry : entries) {
        if (entry.document != document && match(entry)) return &entry;
    }
    return nullptr;
}

// A range of starts: strictly between `from` and `to`.
struct StartRange {
    int from = 0;
    int to = 0;
    // Both ends are strict, so the entry that opens the range, at from itself, is not inside it.
    bool Holds(int start) const { return start > from && start < to; }
};

// From the last start at or before `position` to the first one after it (the text
// end when none follows); without one at or before, from the text start to the first
// one after, empty when none follows.
StartRange RangeAround(int last, int next, int textLength) {
    // Example: starts 10 and 50 around position 30 give (10, 50); a last start 60 with none after
    // and text length 200 gives (60, 200).
    if (last >= 0) return {last, next >= 0 ? next : textLength};
    if (next >= 0) return {0, next};
    return {0, 0};
}

AutoCompleteDecision ShowUnlessShowing(const AutoCompleteQuery& query, std::string list, int typedLength) {
    AutoCompleteDecision decision;
    decision.typedLength = typedLength;
    // Keep only when a list is showing and the new list is identical to the one last shown.
    decision.action =
        (query.listActive && list == query.lastList) ? AutoCompleteAction::Keep : AutoCompleteAction::Show;
    decision.list = std::move(list);
    return decision;
}

}  // namespace

std::string_view GetExpressionBefore(std::string_view text, int position) {
    // A position outside the text gives no expression.
    if (position < 0 || position >= static_cast<int>(text.size())) return {};
    // For an indexed expression, the scan walks back from "]" to its matching "[", counting nested
    // pairs, and the word is then taken around that "[". Example: "arr[b[1]]" from index 8 reaches
    // depth 2 at 7, drops to 1 at 5 and to 0 at 3, so position becomes 3. Index 0 is never
    // examined, so an unmatched "]" ends at 0.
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

std::string ComputeMemberList(const OutlineEntryList& entries, int document, std::string_view expression,
                              bool contextComplete) {
    std::string lowerExpression = core::ToLowerText(expression);
    const OutlineEntry* declaration = FindPreferring(entries, document, [&](const OutlineEntry& entry) {
        // The declaration is an entry with a type whose name equals the expression ignoring case,
        // this document's entries first.
        return !entry.type.empty() && core::EqualsNoCase(entry.name, lowerExpression);
    });
    if (declaration == nullptr) return {};
    std::string type = core::ToLowerText(declaration->type);
    // A built-in member list for the type is returned even when contextComplete is off.
    if (auto members = FindBuiltinMembers(type); !members.empty()) return std::string(members);
    if (!contextComplete) return {};

    const OutlineEntry* owner =
        FindPreferring(entries, declaration->document, [&](const OutlineEntry& entry) {
            return entry.kind == kOutlineClass && core::EqualsNoCase(entry.name, type);
        });
    if (owner == nullptr) return {};
    std::vector<Candidate> members;
    for (const auto& entry : entries) {
        // Members are the fields and methods whose ownerStart is the class's start in the same
        // document.
        if (entry.document == owner->document && entry.ownerStart == owner->start &&
            (entry.kind == kOutlineField || entry.kind == kOutlineMethod)) {
            members.push_back({entry.name, {}});
        }
    }
    SortIgnoringCase(members);
    std::string list;
    for (const auto& member : members) {
        if (!list.empty()) list += kBlank;
        list += member.word;
    }
    return list;
}

std::string ComputeWordList(const KeywordTables& tables, const OutlineEntryList& entries, int document,
                            int position, int textLength, std::string_view prefix, bool contextComplete,
                            int* count) {
    std::string lowerPrefix = core::ToLowerText(prefix);
    std::vector<Candidate> offered;
    for (const auto& word : tables.completionWords) {
        // Completion words are compared by their stored lowered form against the lowered prefix.
        if (word.lower.starts_with(lowerPrefix)) offered.push_back({word.word, word.lower});
    }
    if (contextComplete) {
        // Every outline entry of every document is looked at on each keystroke, so the
        // list is made in one pass over them: a first ASCII letter that differs rejects
        // a name at once, the rest of the prefix is compared in place, and only an
        // offered name is lowered. Names that count only inside the class or function
        // around the position wait until the pass has found those ranges.
        auto matches = [&](const std::string& name) {
            if (!name.empty() && !lowerPrefix.empty()) {
                const auto first = static_cast<unsigned char>(name[0]);
                const auto wanted = static_cast<unsigned char>(lowerPrefix[0]);
                // Example: prefix "ab" and name "Xyz" are rejected by the first letters; a
                // non-ASCII first byte goes to the full compare.
                if (first < 0x80 && wanted < 0x80 && LowerAscii(first) != wanted) return false;
            }
            return StartsWithNoCase(name, lowerPrefix);
        };
        std::vector<Candidate> names;
        std::vector<const OutlineEntry*> scoped;  // matching locals, fields and methods
        int lastClass = -1, nextClass = -1, lastFunction = -1, nextFunction = -1;
        for (const auto& entry : entries) {
            switch (entry.kind) {
                case kOutlineConst:
                case kOutlineFunction:
                case kOutlineGlobal:
                case kOutlineInterface:
                case kOutlineClass:
                    // These kinds are offered from every document, not only the one being edited.
                    if (matches(entry.name)) names.push_back({entry.name, core::ToLowerText(entry.name)});
                    break;
                default:
                    break;
            }
            // Ranges and scoped names come only from the document being edited.
            if (entry.document != document) continue;
            const bool isClass = entry.kind == kOutlineClass;
            const bool isFunction = entry.kind == kOutlineFunction || entry.kind == kOutlineMethod;
            if (isClass || isFunction) {
                int& last = isClass ? lastClass : lastFunction;
                int& next = isClass ? nextClass : nextFunction;
                // Every class, or every function or method, start at or before the position
                // overwrites last; the first one after it fixes next.
                if (entry.start <= position) {
                    last = entry.start;
                } else if (next < 0) {
                    next = entry.start;
                }
            }
            const bool inScope =
                entry.kind == kOutlineLocal || entry.kind == kOutlineField || entry.kind == kOutlineMethod;
            if (inScope && matches(entry.name)) scoped.push_back(&entry);
        }
        // With no class or function starting at or before the position, no local, field or method
        // is offered.
        if (lastClass >= 0 || lastFunction >= 0) {
            StartRange classRange = RangeAround(lastClass, nextClass, textLength);
            StartRange functionRange = RangeAround(lastFunction, nextFunction, textLength);
            for (const OutlineEntry* entry : scoped) {
                // Locals count inside the function range, fields and methods inside the class
                // range. Example: function at 150, next function at 300, position 200: a local at
                // 160 is offered, one at 320 is not.
                const bool offered = entry->kind == kOutlineLocal ? functionRange.Holds(entry->start)
                                                                  : classRange.Holds(entry->start);
                if (offered) names.push_back({entry->name, core::ToLowerText(entry->name)});
            }
        }
        // The completion words come first among equal words, as in one sorted list.
        offered.insert(offered.end(), std::make_move_iterator(names.begin()),
                       std::make_move_iterator(names.end()));
        SortIgnoringCase(offered);
    }
    std::string list;
    int n = 0;
    const std::string* previous = nullptr;
    for (const auto& item : offered) {
        // Only neighbours are compared, so a name equal after lowering to the one before it is
        // dropped; with contextComplete off the list keeps the tables' order unsorted.
        if (previous != nullptr && *previous == item.lower) continue;
        previous = &item.lower;
        if (!list.empty()) list += kBlank;
        list += item.word;
        ++n;
    }
    *count = n;
    return list;
}

AutoCompleteDecision DecideAutoComplete(const KeywordTables& tables, const OutlineEntryList& entries,
                                        const AutoCompleteQuery& query) {
    const std::string_view text = query.text;
    const int base = query.textBase;
    // A negative textLength means the text ends where this line ends.
    const int textLength = query.textLength >= 0 ? query.textLength : base + static_cast<int>(text.size());
    // Positions in `text` are relative to base; the outline entries use the whole text's.
    int local = std::clamp(query.caret - base, 0, static_cast<int>(text.size()));
    int position = base + local;
    int wordStart = WordStartPosition(text, local);
    int typedLength = local - wordStart;

    // Example: in "obj.na" with the caret after "na", wordStart is 4, text[3] is ".", the
    // expression is read around index 2 and typedLength is 2.
    if (base + wordStart > 1 && wordStart >= 2 && text[static_cast<std::size_t>(wordStart) - 1] == '.') {
        std::string_view expression = GetExpressionBefore(text, wordStart - 2);
        if (!expression.empty()) {
            std::string members =
                ComputeMemberList(entries, query.document, expression, query.contextComplete);
            // An empty member list falls through to the word list.
            if (!members.empty()) return ShowUnlessShowing(query, std::move(members), typedLength);
        }
    }
    if (typedLength >= 2) {
        std::string_view prefix =
            text.substr(static_cast<std::size_t>(wordStart), static_cast<std::size_t>(typedLength));
        int count = 0;
        std::string list = ComputeWordList(tables, entries, query.document, position, textLength, prefix,
                                           query.contextComplete, &count);
        // A single candidate typed in full, letter case included, needs no list.
        if (count > 0 && list != prefix) return ShowUnlessShowing(query, std::move(list), typedLength);
    }
    return {};
}

bool TypedCharacterOpensCompletion(char32_t ch) {
    // A character outside ASCII never opens the list.
    if (ch >= 0x80) return false;
    auto c = static_cast<unsigned char>(ch);
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '#' || c == '%' || c == '.' || c == '?' || c == '_';
}

bool IsCommentOrStringStyle(int style) {
    return style == core::SWSS_Comment || style == core::SWSS_Remark || style == core::SWSS_String;
}

// kEnterCancels cancels a showing list and any other value completes it; only kEnterCompletes also
// suppresses the line break, so with some other value a showing list is completed and the line
// still breaks.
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

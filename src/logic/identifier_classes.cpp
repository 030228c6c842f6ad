#include "logic/identifier_classes.h"

#include <algorithm>

#include "logic/ids.h"

namespace editor {

IdentifierIndex BuildIdentifierIndex(const OutlineEntryList& entries, int document) {
    IdentifierIndex index;
    for (const auto& entry : entries) {
        bool here = entry.document == document;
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
                flag = here ? IdentifierIndex::kFieldHere : 0u;
                break;
            default:
                break;
        }
        if (flag != 0) index.names[std::string(entry.name)].flags |= flag;
        if (!here) continue;
        index.kindAtStart.emplace_back(entry.start, entry.kind);
        if (entry.kind == kOutlineFunction || entry.kind == kOutlineMethod)
            index.functionStarts.push_back(entry.start);
        if (entry.kind == kOutlineLocal)
            index.names[std::string(entry.name)].localStarts.push_back(entry.start);
    }
    // Stable: of two entries at one start the first in list order decides.
    std::stable_sort(index.kindAtStart.begin(), index.kindAtStart.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.kindAtStart.erase(std::unique(index.kindAtStart.begin(), index.kindAtStart.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; }),
                            index.kindAtStart.end());
    std::sort(index.functionStarts.begin(), index.functionStarts.end());
    for (auto& [name, info] : index.names) std::sort(info.localStarts.begin(), info.localStarts.end());
    return index;
}

void MoveIdentifierIndex(IdentifierIndex& index, const OutlineEdit& edit) {
    for (auto& [start, kind] : index.kindAtStart) start = MoveEditedPosition(edit, start);
    for (int& start : index.functionStarts) start = MoveEditedPosition(edit, start);
    for (auto& [name, info] : index.names)
        for (int& start : info.localStarts) start = MoveEditedPosition(edit, start);
}

namespace {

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
    auto kindBefore = [](const auto& item, int p) { return item.first < p; };
    std::vector<std::pair<int, int>>::const_iterator at;
    std::vector<int>::const_iterator nextFunction;
    if (cursor && cursor->position >= 0 && cursor->position <= position) {
        // On from the last lookup: the few entries between the two words are passed over.
        std::size_t kind = cursor->kindAt;
        while (kind < index.kindAtStart.size() && index.kindAtStart[kind].first < position) ++kind;
        std::size_t function = cursor->functionAt;
        while (function < index.functionStarts.size() && index.functionStarts[function] < position)
            ++function;
        at = index.kindAtStart.begin() + static_cast<std::ptrdiff_t>(kind);
        nextFunction = index.functionStarts.begin() + static_cast<std::ptrdiff_t>(function);
    } else {
        at = std::lower_bound(index.kindAtStart.begin(), index.kindAtStart.end(), position, kindBefore);
        nextFunction = std::lower_bound(index.functionStarts.begin(), index.functionStarts.end(), position);
    }
    if (cursor) {
        cursor->position = position;
        cursor->kindAt = static_cast<std::size_t>(at - index.kindAtStart.begin());
        cursor->functionAt = static_cast<std::size_t>(nextFunction - index.functionStarts.begin());
    }
    // A declaration's own name.
    if (at != index.kindAtStart.end() && at->first == position) return StyleOfDeclarationAt(at->second);

    // Functions around the position: a local counts when it is declared after the
    // last function that starts before the word and before the next one.
    bool inFunction = nextFunction != index.functionStarts.begin();
    int scopeStart = inFunction ? *(nextFunction - 1) : -1;
    bool hasNext = nextFunction != index.functionStarts.end();
    int scopeEnd = hasNext ? *nextFunction : 0;

    unsigned flags = 0;
    if (auto named = index.names.find(token); named != index.names.end()) {
        const auto& locals = named->second.localStarts;
        auto first = std::upper_bound(locals.begin(), locals.end(), scopeStart);
        if (first != locals.end() && (!hasNext || *first < scopeEnd)) return core::SWSS_Local;
        flags = named->second.flags;
    }
    if (flags & IdentifierIndex::kGlobalHere) return core::SWSS_Global;
    if (flags & IdentifierIndex::kConstHere) return core::SWSS_Const;
    if (flags & IdentifierIndex::kGlobalElsewhere) return core::SWSS_Global;
    if (flags & IdentifierIndex::kConstElsewhere) return core::SWSS_Const;
    if (flags & IdentifierIndex::kClassAnywhere) return core::SWSS_Class;
    if (flags & IdentifierIndex::kFieldHere) return core::SWSS_Field;

    // Undeclared: a call or a word followed by another word is left alone.
    const int local = position - textBase;
    std::size_t after = static_cast<std::size_t>(local) + token.size();
    while (after < text.size() && (text[after] == kBlank || text[after] == kTab)) ++after;
    if (after < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[after]);
        if (c == '(' || IsAsciiWordChar(c)) return core::SWSS_Identifier;
    }
    // A member after ".", else a local of the function it is written in.
    int before = local;
    while (before > 0 && text[static_cast<std::size_t>(before) - 1] == kBlank) --before;
    if (before <= 0) {
        // The start of the text has nothing before it; a text that starts later starts
        // at a line start, and a line end is no ".".
        if (textBase == 0) return core::SWSS_Identifier;
        return inFunction ? core::SWSS_Local : core::SWSS_Identifier;
    }
    if (text[static_cast<std::size_t>(before) - 1] == '.') return core::SWSS_Field;
    return inFunction ? core::SWSS_Local : core::SWSS_Identifier;
}

}  // namespace editor

#include "logic/identifier_classes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <unordered_map>

#include "logic/ids.h"

namespace editor {

namespace {

constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;
constexpr int kHashShift = 29;
constexpr int kHashHalf = 32;
constexpr std::size_t kHashChunk = sizeof(std::uint64_t);
constexpr std::size_t kMinimumNameSlots = 16;

std::uint64_t MixHash(std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * kHashMultiplier;
    return hash ^ (hash >> kHashShift);
}

// A hash of a name eight bytes at a time: the lexer hashes every identifier it meets.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = MixHash(0, name.size());
    std::size_t i = 0;
    for (; i + kHashChunk <= name.size(); i += kHashChunk) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, name.data() + i, kHashChunk);
        hash = MixHash(hash, chunk);
    }
    if (i < name.size()) {
        std::uint64_t chunk = 0;
        for (std::size_t k = 0; i + k < name.size(); ++k)
            chunk |= static_cast<std::uint64_t>(static_cast<unsigned char>(name[i + k])) << (CHAR_BIT * k);
        hash = MixHash(hash, chunk);
    }
    return hash ^ (hash >> kHashHalf);
}

void BuildNameSlots(IdentifierIndex& index) {
    std::size_t size = kMinimumNameSlots;
    while (size < index.names.size() * 2) size *= 2;
    index.nameSlots.assign(size, {});
    const std::size_t mask = size - 1;
    for (std::size_t n = 0; n < index.names.size(); ++n) {
        const std::uint64_t hash = HashName(index.names[n].name);
        std::size_t i = hash & mask;
        while (index.nameSlots[i].index != 0) i = (i + 1) & mask;
        index.nameSlots[i] = {static_cast<std::uint32_t>(n + 1),
                              static_cast<std::uint32_t>(hash >> kHashHalf)};
    }
}

const IdentifierIndex::NameInfo* FindName(const IdentifierIndex& index, std::string_view token) {
    if (index.nameSlots.empty()) return nullptr;
    const std::uint64_t hash = HashName(token);
    const auto check = static_cast<std::uint32_t>(hash >> kHashHalf);
    const std::size_t mask = index.nameSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const auto& slot = index.nameSlots[i];
        if (slot.index == 0) return nullptr;
        if (slot.hash == check) {
            const auto& named = index.names[slot.index - 1];
            if (named.name == token) return &named.info;
        }
    }
}

}  // namespace

IdentifierIndex BuildIdentifierIndex(const OutlineEntryList& entries, int document) {
    IdentifierIndex index;
    std::unordered_map<std::string, std::size_t, TransparentStringHash, std::equal_to<>> numbers;
    auto info = [&](std::string_view name) -> IdentifierIndex::NameInfo& {
        auto [at, added] = numbers.try_emplace(std::string(name), index.names.size());
        if (added) index.names.push_back({std::string(name), {}});
        return index.names[at->second].info;
    };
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
        if (flag != 0) info(entry.name).flags |= flag;
        if (!here) continue;
        index.kindAtStart.emplace_back(entry.start, entry.kind);
        if (entry.kind == kOutlineFunction || entry.kind == kOutlineMethod)
            index.functionStarts.push_back(entry.start);
        if (entry.kind == kOutlineLocal) info(entry.name).localStarts.push_back(entry.start);
    }
    // Stable: of two entries at one start the first in list order decides.
    std::stable_sort(index.kindAtStart.begin(), index.kindAtStart.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    index.kindAtStart.erase(std::unique(index.kindAtStart.begin(), index.kindAtStart.end(),
                                        [](const auto& a, const auto& b) { return a.first == b.first; }),
                            index.kindAtStart.end());
    std::sort(index.functionStarts.begin(), index.functionStarts.end());
    for (auto& [name, named] : index.names) std::sort(named.localStarts.begin(), named.localStarts.end());
    BuildNameSlots(index);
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
    if (const auto* named = FindName(index, token)) {
        const auto& locals = named->localStarts;
        auto first = std::upper_bound(locals.begin(), locals.end(), scopeStart);
        if (first != locals.end() && (!hasNext || *first < scopeEnd)) return core::SWSS_Local;
        flags = named->flags;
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

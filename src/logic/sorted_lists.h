// Changes to a long sorted vector in one pass each: the indexes over the outline entries
// take in and give up a reparse's entries this way instead of being sorted again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace editor {

// An index's lists grow by an eighth instead of doubling: they are long, and most edits
// add a few values to them.
inline constexpr std::size_t kGrowthDivisor = 8;

// Room for `more` values.
template <typename Container>
void MakeRoom(Container& list, std::size_t more) {
    if (list.size() + more <= list.capacity()) return;
    list.reserve(list.size() + more + list.size() / kGrowthDivisor);
}

// A list just built keeps room for an eighth more and gives back the rest: the first
// edits then add to it in place instead of copying it whole into fresh memory, which
// costs a large list far more than the edit itself. Room never written takes no memory.
template <typename Container>
void KeepRoomToGrow(Container& list) {
    const std::size_t eighth = list.size() / kGrowthDivisor;
    const std::size_t room = list.size() + eighth;
    // Room kept ahead by the builder (about an eighth, some of it taken since) stays.
    if (list.capacity() >= list.size() + eighth / 2 && list.capacity() <= room + eighth) return;
    Container kept;
    kept.reserve(room);
    kept.insert(kept.end(), list.begin(), list.end());
    list.swap(kept);
}

// Puts `added` (sorted by `less`) into `list` (sorted by `less`), each after the
// values it does not come before.
template <typename Value, typename Less>
void MergeSorted(std::vector<Value>& list, const std::vector<Value>& added, Less less) {
    constexpr std::size_t kFewAdded = 16;
    if (added.empty()) return;
    if (added.size() <= kFewAdded) {
        MakeRoom(list, added.size());
        for (const Value& value : added)
            list.insert(std::upper_bound(list.begin(), list.end(), value, less), value);
        return;
    }
    std::vector<Value> merged;
    merged.reserve(list.size() + added.size());
    auto from = list.begin();
    for (const Value& value : added) {
        const auto at = std::upper_bound(from, list.end(), value, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(value);
        from = at;
    }
    merged.insert(merged.end(), from, list.end());
    list = std::move(merged);
}

// Takes one value equal to each of `removed` (sorted by `less`) out of `list` (sorted
// by `less`); a value not there is passed over.
template <typename Value, typename Less>
void RemoveSorted(std::vector<Value>& list, const std::vector<Value>& removed, Less less) {
    if (removed.empty()) return;
    std::size_t kept = 0;
    auto next = removed.begin();
    for (std::size_t i = 0; i < list.size(); ++i) {
        while (next != removed.end() && less(*next, list[i])) ++next;
        if (next != removed.end() && !less(list[i], *next)) {
            ++next;
            continue;
        }
        if (kept != i) list[kept] = list[i];
        ++kept;
    }
    list.resize(kept);
}

}  // namespace editor

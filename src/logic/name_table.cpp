/*
 * Interns names as text stored back to back with end offsets, plus an open-addressed hash table
 * with linear probing that maps each name to its number. Numbers follow insertion order and are
 * never reused. AddName looks a name up first; a new name is appended, then it either gets a slot
 * or the whole table is rebuilt when more than half would be used. Rebuilds rehash every name from
 * NameAt, so the slots always derive from `text` and `ends` alone.
 */
#include "logic/name_table.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "logic/sorted_lists.h"

namespace editor {
namespace {

constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;
constexpr int kHashShift = 29;
constexpr int kHashHalf = 32;
constexpr std::size_t kHashChunk = sizeof(std::uint64_t);
constexpr std::size_t kMinimumSlots = 16;

std::uint64_t MixHash(std::uint64_t hash, std::uint64_t chunk) {
    hash = (hash ^ chunk) * kHashMultiplier;
    return hash ^ (hash >> kHashShift);
}

// The upper 32 bits serve as the check, while the slot index comes from the low bits, so the two
// use different bits of the hash.
std::uint32_t CheckOf(std::uint64_t hash) {
    return static_cast<std::uint32_t>(hash >> kHashHalf);
}

// Needs a power-of-two size and a free slot, or the probe would never end. Storing number + 1
// keeps 0 free. With 16 slots and hash low bits 0x23, probing starts at slot 3 and wraps from 15
// to 0.
void PlaceSlot(std::vector<NameTable::Slot>& slots, std::uint32_t number, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = hash & mask;
    while (slots[i].number != 0) i = (i + 1) & mask;
    slots[i] = {number + 1, CheckOf(hash)};
}

// Doubles the slots once `names` would fill more than half of them.
void GrowSlots(NameTable& table, std::size_t names) {
    // With 16 slots and 9 names, 18 > 16, so the size doubles to 32 and every name is placed
    // again. A table of at least 16 slots that stays half empty is left untouched.
    if (table.slots.size() >= kMinimumSlots && names * 2 <= table.slots.size()) return;
    std::size_t size = std::max(kMinimumSlots, table.slots.size());
    while (size < names * 2) size *= 2;
    table.slots.assign(size, {});
    for (std::uint32_t n = 0; n < table.ends.size(); ++n)
        PlaceSlot(table.slots, n, HashName(NameAt(table, n)));
}

}  // namespace

std::uint64_t HashName(std::string_view name) {
    // The length seeds the hash. Full 8-byte chunks are copied in host byte order, and the last 1
    // to 7 bytes are packed low byte first into one more chunk: a 10-byte name mixes bytes 0 to 7,
    // then bytes 8 and 9.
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

std::uint32_t FindName(const NameTable& table, std::string_view name) {
    // An empty table answers at once. A probe ends at the first free slot, which exists because
    // the table is at most half full. Text is compared only when the 32-bit check matches.
    if (table.slots.empty()) return kNoName;
    const std::uint64_t hash = HashName(name);
    const std::uint32_t check = CheckOf(hash);
    const std::size_t mask = table.slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const NameTable::Slot slot = table.slots[i];
        if (slot.number == 0) return kNoName;
        if (slot.hash == check && NameAt(table, slot.number - 1) == name) return slot.number - 1;
    }
}

std::uint32_t AddName(NameTable& table, std::string_view name) {
    if (const std::uint32_t found = FindName(table, name); found != kNoName) return found;
    const auto number = static_cast<std::uint32_t>(table.ends.size());
    MakeRoom(table.ends, 1);
    MakeRoom(table.text, name.size());
    table.text += name;
    table.ends.push_back(static_cast<std::uint32_t>(table.text.size()));
    // This repeats GrowSlots' test. A rebuild already places the new name, so PlaceSlot runs only
    // when no rebuild happens.
    if (table.slots.size() < kMinimumSlots || table.ends.size() * 2 > table.slots.size())
        GrowSlots(table, table.ends.size());
    else
        PlaceSlot(table.slots, number, HashName(name));
    return number;
}

void ReserveNames(NameTable& table, std::size_t names, std::size_t bytes) {
    table.ends.reserve(names);
    table.text.reserve(bytes);
    // Slots are rebuilt only when `names` would overfill the current table.
    GrowSlots(table, names);
}

void TrimNameTable(NameTable& table) {
    KeepRoomToGrow(table.text);
    KeepRoomToGrow(table.ends);
}

}  // namespace editor

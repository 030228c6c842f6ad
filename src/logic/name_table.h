// A set of names, each kept once and known by a number: the indexes over the outline
// entries hold numbers where they would otherwise copy a name for every entry (a
// document names the same field or parameter many times), and a name's number stays
// valid when the entry list changes under the index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr std::uint32_t kNoName = 0xFFFFFFFFu;

struct NameTable {
    // A slot of the open-addressed table: the name's number + 1 (0: free), with part of
    // the name's hash so that most probes that miss compare no text.
    struct Slot {
        std::uint32_t number = 0;
        std::uint32_t hash = 0;
    };
    std::string text;                 // the names back to back
    std::vector<std::uint32_t> ends;  // of each name in `text`, where the next one starts
    std::vector<Slot> slots;          // power-of-two size, at most half full
};

// A hash of a name eight bytes at a time: the lexer hashes every identifier it meets.
std::uint64_t HashName(std::string_view name);
// The number of `name`, added when new.
std::uint32_t AddName(NameTable& table, std::string_view name);
// The number of `name`, kNoName when it is not in the table.
std::uint32_t FindName(const NameTable& table, std::string_view name);
inline std::string_view NameAt(const NameTable& table, std::uint32_t number) {
    const std::uint32_t start = number == 0 ? 0 : table.ends[number - 1];
    return std::string_view(table.text).substr(start, table.ends[number] - start);
}
inline std::size_t CountNames(const NameTable& table) {
    return table.ends.size();
}
// Room for `names` names of `bytes` bytes in all: a table filled anew to about the size
// of one it replaces grows once instead of step by step.
void ReserveNames(NameTable& table, std::size_t names, std::size_t bytes);
// Gives back the room kept for names to come beyond an eighth more.
void TrimNameTable(NameTable& table);

}  // namespace editor

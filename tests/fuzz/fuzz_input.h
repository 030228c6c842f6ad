// What every fuzz target shares: the input as text, and a few bytes of it taken as
// switches so one target reaches the reader's options too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzzing {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The first byte as switches, the rest as the input proper; no switches for empty input.
struct SplitInput {
    std::uint8_t switches = 0;
    std::string_view rest;
};

inline SplitInput TakeSwitches(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return {data[0], AsText(data + 1, size - 1)};
}

}  // namespace fuzzing

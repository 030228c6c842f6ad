#include "logic/compact_text.h"

#include <cstdint>
#include <cstring>

namespace core {

std::string_view CompactText::View() const noexcept {
    if (!OnHeap()) return {bytes_, static_cast<std::size_t>(bytes_[kTag])};
    const char* data = nullptr;
    std::uint32_t length = 0;
    std::memcpy(&data, bytes_, sizeof data);
    std::memcpy(&length, bytes_ + sizeof data, sizeof length);
    return {data, length};
}

void CompactText::Assign(std::string_view text) {
    if (text.size() <= kInPlace) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[kTag] = static_cast<char>(text.size());
        return;
    }
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof data, &length, sizeof length);
    bytes_[kTag] = static_cast<char>(kOnHeap);
}

void CompactText::Release() noexcept {
    if (OnHeap()) {
        char* data = nullptr;
        std::memcpy(&data, bytes_, sizeof data);
        delete[] data;
    }
    bytes_[kTag] = 0;
}

void CompactText::Take(CompactText& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
}

}  // namespace core

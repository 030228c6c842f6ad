/*
 * Out-of-line members of the compact text, built only for 12 and 16 bytes. The tag byte holds
 * either the in-place length or kOnHeap. A heap block is its 32-bit length followed by the bytes,
 * and the object owns it: Release frees it and Take hands it to another object.
 */
#include "logic/compact_text.h"

#include <cstdint>
#include <cstring>

namespace core {

namespace {

using HeapLength = std::uint32_t;

const char* HeapBlockOf(const char* bytes) {
    const char* block = nullptr;
    // The pointer is stored as raw bytes in a char array with no pointer alignment, so it is
    // copied out rather than cast.
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

}  // namespace

template <std::size_t kBytes>
std::string_view BasicCompactText<kBytes>::View() const noexcept {
    if (!OnHeap()) return {bytes_, static_cast<std::size_t>(bytes_[kTag])};
    const char* block = HeapBlockOf(bytes_);
    HeapLength length = 0;
    std::memcpy(&length, block, sizeof length);
    return {block + sizeof length, length};
}

template <std::size_t kBytes>
void BasicCompactText<kBytes>::Assign(std::string_view text) {
    if (text.size() <= kInPlace) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[kTag] = static_cast<char>(text.size());
        return;
    }
    const auto length = static_cast<HeapLength>(text.size());
    char* block = new char[sizeof length + text.size()];
    std::memcpy(block, &length, sizeof length);
    std::memcpy(block + sizeof length, text.data(), text.size());
    std::memcpy(bytes_, &block, sizeof block);
    // Since kBytes is larger than a pointer, the stored pointer never reaches the tag byte.
    bytes_[kTag] = static_cast<char>(kOnHeap);
}

template <std::size_t kBytes>
void BasicCompactText<kBytes>::Release() noexcept {
    if (OnHeap()) delete[] HeapBlockOf(bytes_);
    bytes_[kTag] = 0;
}

template <std::size_t kBytes>
void BasicCompactText<kBytes>::Take(BasicCompactText& other) noexcept {
    // Both the pointer and the tag are copied, then the source becomes an empty in-place text so
    // its destructor does not free the block. Any block this object held must already have been
    // released.
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
}

template class BasicCompactText<12>;
template class BasicCompactText<16>;

}  // namespace core

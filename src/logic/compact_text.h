// A text in 16 (or 12) bytes where a std::string takes 32, for records the program keeps
// by the hundred thousand (outline entries, list rows): up to 15 (or 11) bytes are kept
// in place, which holds nearly every name, type word and short label, longer text on
// the heap.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace core {

template <std::size_t kBytes>
class BasicCompactText {
  public:
    BasicCompactText() noexcept = default;
    explicit BasicCompactText(std::string_view text) { Assign(text); }
    BasicCompactText(const BasicCompactText& other) { Assign(other.View()); }
    BasicCompactText(BasicCompactText&& other) noexcept { Take(other); }
    ~BasicCompactText() { Release(); }
    BasicCompactText& operator=(const BasicCompactText& other) { return *this = other.View(); }
    BasicCompactText& operator=(BasicCompactText&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    // The text is copied before the old one is let go: it may be a part of it.
    BasicCompactText& operator=(std::string_view text) {
        BasicCompactText fresh(text);
        return *this = std::move(fresh);
    }

    std::string_view View() const noexcept;
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }
    std::size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const BasicCompactText& a, const BasicCompactText& b) noexcept {
        return a.View() == b.View();
    }
    friend bool operator==(const BasicCompactText& a, std::string_view b) noexcept { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const BasicCompactText& text) {
        return out << text.View();
    }

  private:
    static constexpr std::size_t kInPlace = kBytes - 1;
    static constexpr std::size_t kTag = kBytes - 1;  // the byte that holds the length in place
    static constexpr unsigned char kOnHeap = 0xFF;
    static_assert(kBytes > sizeof(char*) && kInPlace < kOnHeap);

    void Assign(std::string_view text);
    void Release() noexcept;
    void Take(BasicCompactText& other) noexcept;
    bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kOnHeap; }

    // In place: the bytes, then their count in bytes_[kTag]. On the heap: the pointer to
    // a block that holds the length as 32 bits (no text the program keeps this way comes
    // near 4 GiB) and then the bytes, and kOnHeap in bytes_[kTag]. Aligned as a 32-bit
    // number, so that a record of such texts and numbers needs no padding.
    alignas(4) char bytes_[kBytes] = {};
};

extern template class BasicCompactText<12>;
extern template class BasicCompactText<16>;

using CompactText = BasicCompactText<16>;
// For words that are rarely long, such as a declared type.
using ShortCompactText = BasicCompactText<12>;

}  // namespace core

// A text in 16 bytes where a std::string takes 32, for records the program keeps by the
// hundred thousand (outline entries, list rows): up to 15 bytes are kept in place, which
// holds nearly every name and short label, longer text on the heap.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace core {

class CompactText {
  public:
    CompactText() noexcept = default;
    explicit CompactText(std::string_view text) { Assign(text); }
    CompactText(const CompactText& other) { Assign(other.View()); }
    CompactText(CompactText&& other) noexcept { Take(other); }
    ~CompactText() { Release(); }
    CompactText& operator=(const CompactText& other) { return *this = other.View(); }
    CompactText& operator=(CompactText&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    // The text is copied before the old one is let go: it may be a part of it.
    CompactText& operator=(std::string_view text) {
        CompactText fresh(text);
        return *this = std::move(fresh);
    }

    std::string_view View() const noexcept;
    operator std::string_view() const noexcept { return View(); }
    operator std::string() const { return std::string(View()); }
    std::size_t size() const noexcept { return View().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        return a.View() == b.View();
    }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.View() == b; }
    friend std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.View(); }

  private:
    static constexpr std::size_t kInPlace = 15;
    static constexpr std::size_t kTag = 15;  // the byte that holds the length in place
    static constexpr unsigned char kOnHeap = 0xFF;

    void Assign(std::string_view text);
    void Release() noexcept;
    void Take(CompactText& other) noexcept;
    bool OnHeap() const noexcept { return static_cast<unsigned char>(bytes_[kTag]) == kOnHeap; }

    // In place: the bytes, then their count in bytes_[kTag]. On the heap: the pointer,
    // then the length as 32 bits (no text the program keeps this way comes near 4 GiB),
    // and kOnHeap in bytes_[kTag].
    alignas(sizeof(char*)) char bytes_[16] = {};
};

}  // namespace core

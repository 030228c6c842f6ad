/*
 * Holds the 16 custom colour slots and the path of their file in one static record; the path is
 * formed on first use. Reading takes the path, reads at most 4096 bytes and parses lines into the
 * list. Writing formats the list as lines and writes the file atomically. Reset restores slot 0
 * empty and the others 0, and forgets the path so it is formed again.
 */
#include "core/custom_colors.h"

#include "logic/colors.h"
#include "logic/paths.h"
#include "toolkit/file_io.h"
#include "toolkit/toolkit.h"

namespace core {
namespace {

constexpr const char* kColorsSuffix = ".colors";
constexpr std::size_t kLineLength = 7;  // "$" + six digits
constexpr int kHexDigits = 6;
constexpr std::uint64_t kMaxColorsFileBytes = 4096;

struct CustomColorsState {
    // Aggregate initialisation sets slot 0 to -1 and the rest to 0, the same state
    // ResetCustomColors restores.
    RecentColors list{-1};
    std::string path;  // formed at first use
};

CustomColorsState& CustomColors() {
    static CustomColorsState state;
    return state;
}

// Returns -1 for any character that is not a hexadecimal digit, which ends parsing.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const RecentColors& RecentColorList() {
    return CustomColors().list;
}

RecentColors& EditableRecentColors() {
    return CustomColors().list;
}

void ResetCustomColors() {
    CustomColorsState& s = CustomColors();
    s.list.fill(0);
    s.list[0] = -1;
    s.path.clear();
}

void FillEmptyRecentColors() {
    EnsureRecentColors(CustomColors().list);
}

void RememberChosenColor(int color, bool keepPlace) {
    RememberRecentColor(CustomColors().list, color, keepPlace);
}

std::string CustomColorsPathFor(const std::string& folder, const std::string& programFileName) {
    return EnsureTrailingBackslash(folder) + programFileName + kColorsSuffix;
}

std::string GetCustomColorsPath() {
    CustomColorsState& s = CustomColors();
    // The file sits at a fixed name, so it goes only into the user's own closed folder:
    // in a folder others can write, someone could put a link there first.
    if (s.path.empty()) {
        const std::string folder = tk::PrivateRuntimeFolder();
        // With no private folder the path stays empty, so each later call tries again.
        if (!folder.empty()) s.path = CustomColorsPathFor(folder, PathFileName(tk::ProgramPath()));
    }
    return s.path;
}

std::string FormatCustomColors(const RecentColors& list) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (int value : list) {
        // All eight digits of the value, then its first six: an empty slot gives FFFFFF.
        const unsigned v = static_cast<unsigned>(value);
        std::string hex;
        // For 0xFF the eight digits are "000000FF", trimmed to "FF" and padded to "0000FF"; 0 has
        // no non-zero digit and becomes "0", then "000000".
        for (int shift = 28; shift >= 0; shift -= 4) hex += kDigits[(v >> shift) & 0xF];
        const std::size_t first = hex.find_first_not_of('0');
        std::string digits = first == std::string::npos ? std::string("0") : hex.substr(first);
        if (digits.size() < kHexDigits) digits.insert(0, kHexDigits - digits.size(), '0');
        out += "$" + digits.substr(0, kHexDigits) + "\r\n";
    }
    return out;
}

void ParseCustomColors(std::string_view text, RecentColors& list) {
    std::size_t start = 0;
    // Stops after 16 slots or at the end of the text. A bad line returns at once, so earlier slots
    // keep their new values and later ones keep their old values: "$0000FF\r\nxyz" sets only slot
    // 0.
    for (int slot = 0; slot < kRecentColorCount && start < text.size(); ++slot) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Lines may end in LF or CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // When end is the text size, start goes one past it and the loop condition ends the loop.
        start = end + 1;
        if (line.size() != kLineLength || line[0] != '$') return;
        int value = 0;
        for (char c : line.substr(1)) {
            const int d = HexValue(c);
            if (d < 0) return;
            // Six digits keep the value within 0 to 0xFFFFFF, so it cannot overflow and is never
            // negative.
            value = value * 16 + d;
        }
        list[static_cast<std::size_t>(slot)] = value;
    }
}

void ReadCustomColors() {
    const std::string path = GetCustomColorsPath();
    if (path.empty()) return;
    auto data = tk::ReadWholeFile(path, kMaxColorsFileBytes);
    // A missing or unreadable file leaves the list as it is.
    if (!data) return;
    ParseCustomColors(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()),
                      CustomColors().list);
}

bool WriteCustomColors() {
    const std::string path = GetCustomColorsPath();
    // False when there is no path or the write fails.
    return !path.empty() && tk::WriteFileAtomically(path, FormatCustomColors(RecentColorList()));
}

}  // namespace core

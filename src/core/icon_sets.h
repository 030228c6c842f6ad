// The program's own images (tab states, toolbar and sidebar buttons, targets, code
// outline) by image id: a built-in PNG for every id, any of which an icon set (a folder
// or a zip archive of PNGs under the names below) may replace.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "logic/ids.h"

namespace core {

inline constexpr int kImageSlotCount = SWI_Count + 1;
// Larger icon files or archive entries are refused before anything is allocated.
inline constexpr std::uint64_t kMaxIconBytes = std::uint64_t{4} << 20;

struct IconSetState {
    // Slot i holds toolkit image i, or 0 when none is loaded.
    std::array<int, kImageSlotCount> imageTable{};
    // Seams for tests; by default the toolkit's images.
    std::function<int(int number, const std::uint8_t* data, std::size_t size)> decodeImage;
    std::function<bool(int number)> isImage;
    std::function<void(int number)> freeImage;
};

IconSetState& IconSets();
std::array<int, kImageSlotCount>& ImageTable();
void ResetIconSets();

// The relative name an icon set holds the image of the id under ("16/file_new.png").
const char* IconFileName(int imageId);
// The built-in image of the id (some ids share one picture).
const char* BuiltinIconName(int imageId);
std::optional<std::vector<std::uint8_t>> BuiltinIconData(int imageId);

// The files of a packed resource bundle by relative name; empty for a malformed bundle.
std::map<std::string, std::vector<std::uint8_t>> ParseResourceBundle(const std::vector<std::uint8_t>& bundle);

// One pass over a zip archive: the first entry matching each wanted name (entry paths
// with "\" read as "/", matched exactly), its bytes in memory. A matching entry that is
// empty, too large or unreadable maps to no bytes. Nothing when the archive cannot be
// opened.
std::optional<std::map<std::string, std::optional<std::vector<std::uint8_t>>>> ReadArchiveImages(
    const std::string& archivePath, const std::vector<std::string>& wantedNames);

// Loads every image id from the folder or archive named by `path` (the IconArchive
// setting), falling back to the built-in picture for each missing or bad one.
void LoadIconSet(const std::string& path);
// Releases every loaded image of the table (the exit).
void FreeIconSet();

}  // namespace core

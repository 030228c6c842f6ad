/*
 * Fills the image table with one decoded image per id. The images come from an icon set given as a
 * folder or a zip archive; for each image missing or failing to decode, the packed built-in bundle
 * is used instead. The bundle is unpacked and parsed once, on first use, into a map from name to
 * bytes. Decoding, existence checks and freeing go through the hooks in IconSetState when they are
 * set, otherwise through the toolkit. LoadIconSet frees each slot before filling it; a table value
 * of 0 means no image.
 */
#include "core/icon_sets.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>

#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "logic/paths.h"
#include "toolkit/file_io.h"
#include "toolkit/images.h"

namespace core {
namespace {

// Per image id: file is the path looked up inside a user's icon set, builtin the key in the packed
// bundle. Some ids reuse another built-in image, so the two names can differ.
struct IconNames {
    const char* file;     // in an icon set
    const char* builtin;  // in the packed bundle
};

// clang-format off
constexpr std::array<IconNames, SWI_Count> kIconNames = {{
    {"16/tab_unchanged.png", "16/file_new.png"},
    {"16/tab_unchanged_locked.png", "16/tab_unchanged_locked.png"},
    {"16/tab_changed.png", "16/tab_changed.png"},
    {"16/tab_changed_locked.png", "16/tab_changed_locked.png"},
    {"16/target_error.png", "16/compiler_stop.png"},
    {"16/tab_readonly.png", "16/tab_readonly.png"},
    {"16/tab_readonly_locked.png", "16/tab_readonly_locked.png"},
    {"16/browser_up.png", "16/browser_up.png"},
    {"16/browser_refresh.png", "16/browser_refresh.png"},
    {"16/help_back.png", "16/help_back.png"},
    {"16/help_forward.png", "16/help_forward.png"},
    {"16/help_home.png", "16/help_home.png"},
    {"16/help_popout.png", "16/help_popout.png"},
    {"16/help_popin.png", "16/help_popin.png"},
    {"16/help_favorites.png", "16/help_favorites.png"},
    {"16/help_favorite_add.png", "16/help_favorite_add.png"},
    {"16/help_favorite_remove.png", "16/help_favorite_remove.png"},
    {"16/file_new.png", "16/file_new.png"},
    {"16/file_open.png", "16/file_open.png"},
    {"16/file_save.png", "16/file_save.png"},
    {"16/edit_undo.png", "16/edit_undo.png"},
    {"16/edit_redo.png", "16/edit_redo.png"},
    {"16/edit_cut.png", "16/edit_cut.png"},
    {"16/edit_copy.png", "16/edit_copy.png"},
    {"16/edit_paste.png", "16/edit_paste.png"},
    {"16/edit_find.png", "16/edit_find.png"},
    {"16/prefs_open.png", "16/prefs_open.png"},
    {"16/compiler_build.png", "16/compiler_build.png"},
    {"16/compiler_launch.png", "16/compiler_launch.png"},
    {"16/compiler_stop.png", "16/compiler_stop.png"},
    {"16/help_open.png", "16/help_open.png"},
    {"16/tools_update.png", "16/browser_refresh.png"},
    {"16/tools_html.png", "16/tools_html.png"},
    {"16/sidebar_code.png", "16/sidebar_code.png"},
    {"16/sidebar_explorer.png", "16/sidebar_explorer.png"},
    {"16/theme_light.png", "16/theme_light.png"},
    {"16/theme_dark.png", "16/theme_dark.png"},
    {"32/file_new.png", "32/file_new.png"},
    {"32/file_open.png", "32/file_open.png"},
    {"32/file_save.png", "32/file_save.png"},
    {"32/edit_cut.png", "32/edit_cut.png"},
    {"32/edit_copy.png", "32/edit_copy.png"},
    {"32/edit_paste.png", "32/edit_paste.png"},
    {"32/edit_find.png", "32/edit_find.png"},
    {"32/prefs_open.png", "32/prefs_open.png"},
    {"32/compiler_build.png", "32/compiler_build.png"},
    {"32/compiler_launch.png", "32/compiler_launch.png"},
    {"32/compiler_stop.png", "32/compiler_stop.png"},
    {"32/theme_light.png", "32/theme_light.png"},
    {"32/theme_dark.png", "32/theme_dark.png"},
    {"16/target_android.png", "16/target_android.png"},
    {"16/target_flash.png", "16/target_flash.png"},
    {"16/target_glfw.png", "16/target_glfw.png"},
    {"16/target_html5.png", "16/target_html5.png"},
    {"16/target_ios.png", "16/target_ios.png"},
    {"16/target_ouya.png", "16/target_ouya.png"},
    {"16/target_psm.png", "16/target_psm.png"},
    {"16/target_cpp.png", "16/target_cpp.png"},
    {"16/target_win8.png", "16/target_win8.png"},
    {"16/target_winphone.png", "16/target_winphone.png"},
    {"16/target_xna.png", "16/target_xna.png"},
    {"16/code_top.png", "16/code_top.png"},
    {"16/code_bottom.png", "16/code_bottom.png"},
    {"16/code_class.png", "16/code_class.png"},
    {"16/code_interface.png", "16/code_interface.png"},
    {"16/code_method.png", "16/code_method.png"},
    {"16/code_function.png", "16/code_function.png"},
    {"16/code_comment.png", "16/code_comment.png"},
    {"16/code_expanded.png", "16/code_expanded.png"},
    {"16/code_collapsed.png", "16/help_forward.png"},
}};
// clang-format on
static_assert(kIconNames.size() == 70, "one name per image id");

// The bundle is a 4-byte little-endian entry count, then, for each entry, a 2-byte name length,
// the name bytes, a 4-byte data size and the data.
constexpr std::size_t kBundleCountBytes = 4;
constexpr std::size_t kBundleNameLengthBytes = 2;
constexpr std::size_t kBundleSizeBytes = 4;
// Chunk size for reading archive entries into the stack buffer in ReadEntry.
constexpr std::size_t kArchiveBlockSize = 16384;

// Bytes 0x10 0x02 read with bytes = 2 give 0x0210 = 528. The caller must ensure at + bytes lies
// within data.
std::uint32_t ReadLittleEndian(const std::vector<std::uint8_t>& data, std::size_t at, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    return value;
}

// Built once by a thread-safe static initialiser. If unpacking fails the map is empty, so every
// built-in lookup misses and such slots end up 0.
const std::map<std::string, std::vector<std::uint8_t>>& BuiltinBundle() {
    static const std::map<std::string, std::vector<std::uint8_t>> bundle = [] {
        auto unpacked = UnpackBlob(BuiltinIconsBlob());
        return unpacked ? ParseResourceBundle(*unpacked) : std::map<std::string, std::vector<std::uint8_t>>{};
    }();
    return bundle;
}

// Empty data returns -1 without calling anything; LoadIconSet treats any negative result as a
// failed decode.
int Decode(int id, const std::vector<std::uint8_t>& data) {
    if (data.empty()) return -1;
    IconSetState& state = IconSets();
    if (state.decodeImage) return state.decodeImage(id, data.data(), data.size());
    return tk::CatchImage(id, data.data(), data.size());
}

// Frees only when an image exists for the id, but zeroes the table entry in both cases; the id is
// not range-checked.
void FreeSlot(int id) {
    IconSetState& state = IconSets();
    const bool exists = state.isImage ? state.isImage(id) : tk::IsImage(id);
    if (exists) {
        if (state.freeImage)
            state.freeImage(id);
        else
            tk::FreeImage(id);
    }
    state.imageTable[static_cast<std::size_t>(id)] = 0;
}

// Archive names may use backslashes. Both the entry names and the wanted names are normalised
// before comparing.
std::string ToSlashes(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// The entry's bytes, or nothing when it is empty, above the cap or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadEntry(archive* a, archive_entry* entry) {
    // When the header declares a size, a zero, negative or over-cap size is rejected before
    // reading. When it declares none, the cap is enforced during the read below.
    if (archive_entry_size_is_set(entry)) {
        const la_int64_t size = archive_entry_size(entry);
        if (size <= 0 || static_cast<std::uint64_t>(size) > kMaxIconBytes) return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    std::uint8_t block[kArchiveBlockSize];
    for (;;) {
        const la_ssize_t n = archive_read_data(a, block, sizeof block);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        // Stops as soon as the total would pass kMaxIconBytes, so the buffer never grows beyond
        // the cap.
        if (data.size() + static_cast<std::size_t>(n) > kMaxIconBytes) return std::nullopt;
        data.insert(data.end(), block, block + n);
    }
    if (data.empty()) return std::nullopt;
    return data;
}

std::optional<std::vector<std::uint8_t>> ReadFolderImage(const std::string& folder, const char* name) {
    std::string path = EnsureTrailingBackslash(folder);
    // Table names use '/', turned here into the platform separator.
    for (const char* c = name; *c; ++c) path += (*c == '/') ? CurrentPlatformRules().separator : *c;
    auto data = tk::ReadWholeFile(path, kMaxIconBytes);
    // An empty file counts as missing, so the caller falls back to the built-in image.
    if (!data || data->empty()) return std::nullopt;
    return std::vector<std::uint8_t>(data->begin(), data->end());
}

}  // namespace

IconSetState& IconSets() {
    static IconSetState state;
    return state;
}

std::array<int, kImageSlotCount>& ImageTable() {
    return IconSets().imageTable;
}

void ResetIconSets() {
    // Replaces the whole record, hooks included. It calls no free, so loaded images are released
    // only through FreeIconSet or FreeSlot.
    IconSets() = IconSetState{};
}

// An id outside 0..SWI_Count-1 gives an empty name.
const char* IconFileName(int imageId) {
    return imageId >= 0 && imageId < SWI_Count ? kIconNames[static_cast<std::size_t>(imageId)].file : "";
}

const char* BuiltinIconName(int imageId) {
    return imageId >= 0 && imageId < SWI_Count ? kIconNames[static_cast<std::size_t>(imageId)].builtin : "";
}

std::optional<std::vector<std::uint8_t>> BuiltinIconData(int imageId) {
    const auto& bundle = BuiltinBundle();
    auto it = bundle.find(BuiltinIconName(imageId));
    if (it == bundle.end()) return std::nullopt;
    // Returns a copy of the bundle's bytes; the shared map is not changed.
    return it->second;
}

std::map<std::string, std::vector<std::uint8_t>> ParseResourceBundle(
    const std::vector<std::uint8_t>& bundle) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // Fewer than 4 bytes, or any truncated entry, yields an empty map rather than the entries read
    // so far. Since at never exceeds the size, bundle.size() - at cannot wrap. With a duplicate
    // name, emplace keeps the first entry.
    if (bundle.size() < kBundleCountBytes) return {};
    const std::uint32_t count = ReadLittleEndian(bundle, 0, kBundleCountBytes);
    std::size_t at = kBundleCountBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bundle.size() - at < kBundleNameLengthBytes) return {};
        const std::size_t nameLength = ReadLittleEndian(bundle, at, kBundleNameLengthBytes);
        at += kBundleNameLengthBytes;
        // Example: count 1, name length 3, name "a/b", size 2 and two data bytes make 15 bytes in
        // all and give one entry "a/b" holding 2 bytes.
        if (bundle.size() - at < nameLength + kBundleSizeBytes) return {};
        std::string name(bundle.begin() + static_cast<std::ptrdiff_t>(at),
                         bundle.begin() + static_cast<std::ptrdiff_t>(at + nameLength));
        at += nameLength;
        const std::size_t size = ReadLittleEndian(bundle, at, kBundleSizeBytes);
        at += kBundleSizeBytes;
        if (bundle.size() - at < size) return {};
        files.emplace(std::move(name),
                      std::vector<std::uint8_t>(bundle.begin() + static_cast<std::ptrdiff_t>(at),
                                                bundle.begin() + static_cast<std::ptrdiff_t>(at + size)));
        at += size;
    }
    return files;
}

std::optional<std::map<std::string, std::optional<std::vector<std::uint8_t>>>> ReadArchiveImages(
    const std::string& archivePath, const std::vector<std::string>& wantedNames) {
    // Nothing is returned when the reader cannot be made or the file cannot be opened; an archive
    // that opens always yields a map, possibly empty.
    archive* a = archive_read_new();
    if (!a) return std::nullopt;
    // Only the zip format is enabled, so any other archive fails to open.
    archive_read_support_format_zip(a);
    // Opened as every whole-file read is: a pipe or a device named as the icon set must
    // not hold up the start-up.
    std::FILE* file = tk::OpenRegularFile(archivePath);
    if (!file || archive_read_open_FILE(a, file) != ARCHIVE_OK) {
        archive_read_free(a);
        if (file) std::fclose(file);
        return std::nullopt;
    }
    std::map<std::string, std::optional<std::vector<std::uint8_t>>> found;
    archive_entry* entry = nullptr;
    int status;
    // Warnings do not stop the scan. End of archive or an error ends it, and whatever was found so
    // far is returned.
    while ((status = archive_read_next_header(a, &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (archive_entry_filetype(entry) == AE_IFDIR) continue;
        const char* rawName = archive_entry_pathname(entry);
        if (!rawName) continue;
        const std::string name = ToSlashes(rawName);
        // A stored failed read also counts as found, so a later entry with the same name is
        // ignored and LoadIconSet falls back to the built-in image.
        if (found.count(name)) continue;  // the first matching entry decides
        bool wanted = false;
        for (const std::string& w : wantedNames)
            if (ToSlashes(w) == name) wanted = true;
        // Entries that are not wanted are never read; libarchive skips their data at the next
        // header.
        if (wanted) found[name] = ReadEntry(a, entry);
    }
    // The archive is freed first, then the stream it was opened on is closed here.
    archive_read_free(a);
    std::fclose(file);
    return found;
}

void LoadIconSet(const std::string& path) {
    std::error_code ec;
    // An error while checking counts as "not a folder", so the path is tried as an archive. If
    // that fails too, archiveImages stays empty and every slot uses the built-in images.
    const bool isFolder = !path.empty() && std::filesystem::is_directory(path, ec);
    std::optional<std::map<std::string, std::optional<std::vector<std::uint8_t>>>> archiveImages;
    // An empty path reads neither a folder nor an archive, so each slot takes its built-in image.
    if (!path.empty() && !isFolder) {
        std::vector<std::string> wanted;
        // All the names are gathered first, so the archive is read in a single pass.
        for (int id = 0; id < SWI_Count; ++id) wanted.push_back(IconFileName(id));
        archiveImages = ReadArchiveImages(path, wanted);
    }
    std::array<int, kImageSlotCount>& table = ImageTable();
    for (int id = 0; id < SWI_Count; ++id) {
        // Freed before loading, so the previous set's image is released even when nothing new
        // loads.
        FreeSlot(id);
        std::optional<std::vector<std::uint8_t>> data;
        if (isFolder) {
            data = ReadFolderImage(path, IconFileName(id));
        } else if (archiveImages) {
            auto it = archiveImages->find(IconFileName(id));
            if (it != archiveImages->end()) data = it->second;
        }
        int image = data ? Decode(id, *data) : -1;
        if (image < 0) {
            auto builtin = BuiltinIconData(id);
            image = builtin ? Decode(id, *builtin) : -1;
        }
        // A file image that decodes to 5 stores 5. A missing file uses the built-in image. When
        // both fail, the slot stores 0.
        table[static_cast<std::size_t>(id)] = image < 0 ? 0 : image;
    }
}

void FreeIconSet() {
    // Frees each image that exists and zeroes every entry from 0 to SWI_Count-1.
    for (int id = 0; id < SWI_Count; ++id) FreeSlot(id);
}

}  // namespace core

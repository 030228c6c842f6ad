// Icon sets: the built-in bundle, folders and zip archives (made here), and the
// fall-back to the built-in picture of every missing or bad image.
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "core/icon_sets.h"

namespace {

// One archive entry for WriteZip. A name ending in '/' is written as a folder entry.
struct ZipEntry {
    std::string name;
    std::string data;
};

// Writes the entries in the given order, duplicates included, so one archive can hold the same
// name twice. Data is written only for non-empty entries, which leaves an empty file when data is
// empty.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        const bool folder = !e.name.empty() && e.name.back() == '/';
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
        archive_write_header(a, entry);
        if (!e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

// Replaces the icon module's decode, test and free hooks with fakes, so an image is just its id
// and the test can see which bytes each id received and how many images were freed.
class IconSetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vostrel-icons-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // Resetting before installing the hooks means no state from an earlier test leaks into
        // this one. TearDown resets again, so the fakes, which capture this, do not outlive the
        // fixture.
        core::ResetIconSets();
        core::IconSetState& state = core::IconSets();
        // A "decoder" that accepts anything beginning with "PNG" and records what each id got.
        state.decodeImage = [this](int number, const std::uint8_t* data, std::size_t size) {
            const std::string bytes(reinterpret_cast<const char*>(data), size);
            if (bytes.rfind("IMG:", 0) != 0 && bytes.rfind("\x89PNG", 0) != 0) return -1;
            decoded[number] = bytes;
            live.insert(number);
            return number;
        };
        state.isImage = [this](int number) { return live.count(number) > 0; };
        state.freeImage = [this](int number) {
            live.erase(number);
            ++freed;
        };
    }
    void TearDown() override {
        core::ResetIconSets();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void WriteFile(const std::string& rel, const std::string& data) {
        std::filesystem::create_directories(std::filesystem::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel, std::ios::binary) << data;
    }
    // An id counts as built-in when its last decoded bytes carry the PNG signature. An id never
    // decoded has an empty string and so is not built-in.
    bool IsBuiltin(int id) { return decoded[id].rfind("\x89PNG", 0) == 0; }

    std::string root;
    std::map<int, std::string> decoded;
    std::set<int> live;
    int freed = 0;
};

TEST_F(IconSetsTest, BuiltinSetHasEveryImageWithSharedPictures) {
    std::set<std::string> builtinNames;
    // Every id from 0 to SWI_Count - 1 must have built-in data of more than 8 bytes that begins
    // with the PNG signature.
    for (int id = 0; id < core::SWI_Count; ++id) {
        auto data = core::BuiltinIconData(id);
        ASSERT_TRUE(data.has_value()) << id;
        ASSERT_GT(data->size(), 8u);
        EXPECT_EQ(std::string(data->begin(), data->begin() + 4), "\x89PNG") << id;
        builtinNames.insert(core::BuiltinIconName(id));
    }
    // Every picture of the resources is some image's: none is packed for nothing.
    std::set<std::string> pictures;
    const std::filesystem::path icons = VOSTREL_SOURCE_DIR "/resources/icons";
    // The relative names use generic '/' separators so they compare equal to BuiltinIconName's
    // names. Both std::set containers iterate in sorted order, which std::set_difference requires.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(icons))
        if (entry.path().extension() == ".png")
            pictures.insert(entry.path().lexically_relative(icons).generic_string());
    EXPECT_FALSE(pictures.empty());
    std::vector<std::string> unused;
    std::set_difference(pictures.begin(), pictures.end(), builtinNames.begin(), builtinNames.end(),
                        std::back_inserter(unused));
    EXPECT_TRUE(unused.empty()) << "pictures no image shows: " << testing::PrintToString(unused);
    // Each pair of ids shares one built-in picture, so their data is equal, while New and Open
    // must differ.
    EXPECT_EQ(core::BuiltinIconData(core::SWI_CleanPage), core::BuiltinIconData(core::SWI_New));
    EXPECT_EQ(core::BuiltinIconData(core::SWI_Error), core::BuiltinIconData(core::SWI_Stop));
    EXPECT_EQ(core::BuiltinIconData(core::SWI_Refresh), core::BuiltinIconData(core::SWI_Update));
    EXPECT_EQ(core::BuiltinIconData(core::SWI_Forward), core::BuiltinIconData(core::SWI_OutlineCollapsed));
    EXPECT_NE(core::BuiltinIconData(core::SWI_New), core::BuiltinIconData(core::SWI_Open));
    // IconFileName gives the path inside an icon set, size folder included, and is the name sets
    // are searched by.
    EXPECT_STREQ(core::IconFileName(core::SWI_ToolLightOff), "32/theme_dark.png");
    EXPECT_STREQ(core::IconFileName(core::SWI_TargetSTDCPP), "16/target_cpp.png");
}

TEST_F(IconSetsTest, EmptyPathGivesTheBuiltinSet) {
    core::LoadIconSet("");
    for (int id = 0; id < core::SWI_Count; ++id) {
        EXPECT_TRUE(IsBuiltin(id)) << id;
        // The table gains one entry per id. The extra slot at SWI_Count must hold 0.
        EXPECT_EQ(core::ImageTable()[static_cast<std::size_t>(id)], id);
    }
    EXPECT_EQ(core::ImageTable()[core::SWI_Count], 0);
    // Loading again must free each of the SWI_Count images from the first load before decoding
    // anew, so freed reaches exactly SWI_Count.
    core::LoadIconSet("");  // loading again frees the images first
    EXPECT_EQ(freed, core::SWI_Count);
}

// Only decodable, non-empty files from the folder replace built-in images. Undecodable and empty
// files fall back per image, and ids the folder does not hold keep the built-in picture.
TEST_F(IconSetsTest, FolderReplacesOnlyTheImagesItHolds) {
    WriteFile("set/16/file_new.png", "IMG:new");
    WriteFile("set/32/theme_dark.png", "IMG:dark");
    WriteFile("set/16/file_open.png", "not an image");
    WriteFile("set/16/file_save.png", "");
    core::LoadIconSet(root + "/set");
    EXPECT_EQ(decoded[core::SWI_New], "IMG:new");
    EXPECT_EQ(decoded[core::SWI_ToolLightOff], "IMG:dark");
    EXPECT_TRUE(IsBuiltin(core::SWI_CleanPage));  // shares the built-in picture with 17, not the set's
    EXPECT_TRUE(IsBuiltin(core::SWI_Open));       // undecodable: built-in
    EXPECT_TRUE(IsBuiltin(core::SWI_Save));       // empty: built-in
    // An id that falls back gets the built-in image's handle in the table, not a missing or
    // negative entry.
    EXPECT_EQ(core::ImageTable()[core::SWI_Open], core::SWI_Open);
}

// A backslash-separated entry is expected to supply 16/file_new.png. A name differing only in
// letter case supplies nothing. For a duplicate name the first entry decides, even when it is
// empty and a later entry has data.
TEST_F(IconSetsTest, ZipArchiveMatchesSlashesExactlyAndFirstEntryWins) {
    const std::string zip = root + "/set.zip";
    WriteZip(zip, {{"16/", ""},
                   {"16\\file_new.png", "IMG:backslash"},
                   {"16/File_Open.png", "IMG:wrong case"},
                   {"16/file_save.png", ""},
                   {"16/file_save.png", "IMG:second save"},
                   {"32/edit_cut.png", "IMG:cut"},
                   {"32/edit_cut.png", "IMG:later cut"},
                   {"other/readme.txt", "hello"}});
    core::LoadIconSet(zip);
    EXPECT_EQ(decoded[core::SWI_New], "IMG:backslash");
    EXPECT_TRUE(IsBuiltin(core::SWI_Open));
    EXPECT_TRUE(IsBuiltin(core::SWI_Save));  // the first match is empty: no image from the set
    EXPECT_EQ(decoded[core::SWI_ToolCut], "IMG:cut");
    EXPECT_TRUE(IsBuiltin(core::SWI_CleanPage));
}

TEST_F(IconSetsTest, OversizedEntriesAreRefused) {
    const std::string zip = root + "/big.zip";
    // The first entry is four prefix bytes longer than kMaxIconBytes, so it is over the limit. The
    // second entry is small and must still be read.
    WriteZip(zip, {{"16/file_new.png", "IMG:" + std::string(core::kMaxIconBytes, 'x')},
                   {"16/file_open.png", "IMG:ok"}});
    // ReadArchiveImages returns no value only when the archive itself fails. A refused entry stays
    // in the map with an empty optional.
    auto images = core::ReadArchiveImages(zip, {"16/file_new.png", "16/file_open.png"});
    ASSERT_TRUE(images.has_value());
    EXPECT_FALSE((*images)["16/file_new.png"].has_value());
    ASSERT_TRUE((*images)["16/file_open.png"].has_value());
    EXPECT_EQ(std::string((*images)["16/file_open.png"]->begin(), (*images)["16/file_open.png"]->end()),
              "IMG:ok");
}

TEST_F(IconSetsTest, UnopenablePathsGiveTheBuiltinSet) {
    WriteFile("broken.zip", "this is not a zip archive");
    // Pipes are passed over without waiting for a writer, as an archive and in a folder.
    ASSERT_EQ(mkfifo((root + "/pipe.zip").c_str(), 0600), 0);
    // WriteFile is used only to create the parent folders. The file is then removed so a pipe can
    // take its name.
    WriteFile("pipes/16/file_open.png", "");
    std::filesystem::remove(root + "/pipes/16/file_open.png");
    ASSERT_EQ(mkfifo((root + "/pipes/16/file_open.png").c_str(), 0600), 0);
    for (const std::string& path :
         {root + "/broken.zip", root + "/missing.zip", root + "/pipe.zip", root + "/pipes"}) {
        // The decoded map is cleared for each path, so IsBuiltin reflects only this load.
        decoded.clear();
        core::LoadIconSet(path);
        for (int id = 0; id < core::SWI_Count; ++id) EXPECT_TRUE(IsBuiltin(id)) << path << " " << id;
    }
    // A file that is not a zip archive makes the whole read give no value, not an empty map.
    EXPECT_FALSE(core::ReadArchiveImages(root + "/broken.zip", {"16/file_new.png"}).has_value());
}

TEST_F(IconSetsTest, MalformedBundlesGiveNothing) {
    const std::vector<std::uint8_t> good = {1, 0, 0, 0, 1, 0, 'a', 2, 0, 0, 0, 'x', 'y'};
    // A well-formed bundle gives one file, "a", with the bytes x and y. The bundles named cut and
    // tooMany, like an empty input, must give an empty map, so a malformed bundle never yields
    // part of its files.
    auto files = core::ParseResourceBundle(good);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files["a"], (std::vector<std::uint8_t>{'x', 'y'}));
    const std::vector<std::uint8_t> cut = {1, 0, 0, 0, 1, 0, 'a', 9, 0, 0, 0, 'x'};
    EXPECT_TRUE(core::ParseResourceBundle(cut).empty());
    const std::vector<std::uint8_t> tooMany = {5, 0, 0, 0};
    EXPECT_TRUE(core::ParseResourceBundle(tooMany).empty());
    EXPECT_TRUE(core::ParseResourceBundle({}).empty());
}

}  // namespace

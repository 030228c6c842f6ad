/*
 * Checks packing and unpacking of blobs in a container whose header starts with the magic "CHLP".
 * The header holds a method number at offset 4, the unpacked size at offset 8 and the packed size
 * at offset 16, each little-endian, and the stream starts at offset 32. The tests pack and unpack
 * in memory and through files, and also unpack the two built-in blobs. They rewrite single header
 * fields or cut and flip stream bytes to show that each inconsistency is refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "toolkit/file_io.h"

namespace {

// Copies the characters one to one, so a NUL or a high byte in the string survives into the
// buffer.
tk::ByteBuffer Bytes(const std::string& text) {
    return tk::ByteBuffer(text.begin(), text.end());
}

// Writes the lowest byte first, which is how the header stores its numbers. The tests use it to
// overwrite one field in place.
void PutLittleEndian(tk::ByteBuffer& blob, std::size_t offset, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        blob[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(PackedData, RoundTripKeepsTheBytesExactly) {
    std::string text = "[Language]\nName = English\n";
    // The long run of 'x' and a NUL and two high bytes check that packing is binary-safe and not
    // cut short at the first zero.
    text += std::string(3000, 'x') + std::string(1, '\0') + "\xff\xfe tail";
    auto blob = core::PackBlob(Bytes(text), core::kPackMethodZlib);
    ASSERT_TRUE(blob);
    EXPECT_EQ(std::memcmp(blob->data(), "CHLP", 4), 0);
    EXPECT_EQ((*blob)[32], 0x78);
    EXPECT_EQ((*blob)[33], 0x9C);  // zlib at level 6
    EXPECT_EQ(core::GetBlobSize(*blob, false), text.size());
    // With true, GetBlobSize gives the packed stream's size, and header plus stream must make up
    // the whole blob.
    EXPECT_EQ(core::GetBlobSize(*blob, true) + core::kPackedHeaderSize, blob->size());
    auto unpacked = core::UnpackBlob(*blob, static_cast<std::int64_t>(blob->size()));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(std::string(unpacked->begin(), unpacked->end()), text);
    // A length of zero means "the whole block".
    EXPECT_TRUE(core::UnpackBlob(*blob, 0));
}

TEST(PackedData, InputThatDoesNotShrinkStillPacks) {
    // Random bytes grow a little when packed; the work buffer must hold the growth.
    std::uint32_t seed = 12345;
    for (std::size_t size :
         {std::size_t{1}, std::size_t{32}, std::size_t{33}, std::size_t{200}, std::size_t{100000}}) {
        tk::ByteBuffer data(size);
        // A linear congruential step fills each byte from the seed's top 8 bits, so the data is
        // the same on every run yet barely compressible.
        for (auto& b : data) b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
        auto blob = core::PackBlob(data, core::kPackMethodZlib);
        ASSERT_TRUE(blob) << size;
        EXPECT_EQ(core::UnpackBlob(*blob), data) << size;
    }
}

TEST(PackedData, RefusesMalformedContainers) {
    auto good = core::PackBlob(Bytes("some text to pack, some text to pack"), core::kPackMethodZlib);
    ASSERT_TRUE(good);
    const auto length = static_cast<std::int64_t>(good->size());
    // The given length must match the blob exactly; one byte too many or too few is refused.
    EXPECT_FALSE(core::UnpackBlob(*good, length + 1));
    EXPECT_FALSE(core::UnpackBlob(*good, length - 1));

    struct Case {
        const char* what;
        std::size_t offset;
        std::uint64_t value;
        int bytes;
    } cases[] = {
        {"wrong magic", 0, 0x504C4844, 4},
        {"method 2 has no unpacker", 4, 2, 4},
        {"method 4 has no unpacker", 4, 4, 4},
        {"unknown method", 4, 3, 4},
        {"zero unpacked size", 8, 0, 8},
        {"zero packed size", 16, 0, 8},
        {"unpacked size larger than the stream gives", 8, 5000, 8},
        {"unpacked size smaller than the stream gives", 8, 3, 8},
        {"unpacked size over the cap", 8, std::uint64_t{1} << 40, 8},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy of the good blob and changes a single header field,
        // so only that field can cause the refusal.
        tk::ByteBuffer blob = *good;
        PutLittleEndian(blob, c.offset, c.value, c.bytes);
        EXPECT_FALSE(core::UnpackBlob(blob, length)) << c.what;
    }
}

TEST(PackedData, RefusesTruncatedAndDamagedStreams) {
    auto good = core::PackBlob(Bytes(std::string(500, 'q') + "end"), core::kPackMethodZlib);
    ASSERT_TRUE(good);
    tk::ByteBuffer truncated(good->begin(), good->end() - 4);
    // The packed-size field is rewritten to match the shorter blob. This way only the cut stream,
    // not a size mismatch, can cause the refusal.
    PutLittleEndian(truncated, 16, truncated.size() - core::kPackedHeaderSize, 8);
    EXPECT_FALSE(core::UnpackBlob(truncated, static_cast<std::int64_t>(truncated.size())));
    tk::ByteBuffer damaged = *good;
    // One stream byte is flipped while the header stays intact, so the stream's own decoding must
    // catch the damage.
    damaged[core::kPackedHeaderSize + 3] ^= 0x5A;
    EXPECT_FALSE(core::UnpackBlob(damaged, static_cast<std::int64_t>(damaged.size())));
    tk::ByteBuffer headerOnly(good->begin(), good->begin() + 20);
    EXPECT_FALSE(core::UnpackBlob(headerOnly, 0));
    // A blob shorter than the header reports a packed size of 0 rather than reading past its end.
    EXPECT_EQ(core::GetBlobSize(headerOnly, true), 0u);
}

TEST(PackedData, PackingRefusesEmptyInputAndUnavailableMethods) {
    EXPECT_FALSE(core::PackBlob({}, core::kPackMethodZlib));
    EXPECT_FALSE(core::PackBlob(Bytes("abc"), core::kPackMethodUnavailable2));
    EXPECT_FALSE(core::PackBlob(Bytes("abc"), core::kPackMethodUnavailable4));
    // Small inputs get a work buffer of at least 128 bytes, while 1000 bytes of input gets 1400,
    // room for data that grows when packed.
    EXPECT_EQ(core::PackWorkBufferSize(10), 128u);
    EXPECT_EQ(core::PackWorkBufferSize(1000), 1400u);
}

TEST(PackedData, FilesRoundTrip) {
    // The folder name carries the process id, so parallel runs of the tests do not share files.
    auto folder = std::filesystem::temp_directory_path() / ("vostrel-pack-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string packed = (folder / "data.pack").string(), plain = (folder / "data.txt").string();
    EXPECT_TRUE(core::SavePackedFile(Bytes("hello packed world"), packed, core::kPackMethodZlib));
    auto loaded = core::LoadPackedFile(packed);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::string(loaded->begin(), loaded->end()), "hello packed world");
    auto file = tk::ReadWholeFile(packed);
    ASSERT_TRUE(file);
    EXPECT_TRUE(core::UnpackBlobToFile(*file, plain));
    auto text = tk::ReadWholeFile(plain);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::string(text->begin(), text->end()), "hello packed world");
    // An empty path fails for writing the unpacked file and for saving a packed one, and a missing
    // file fails to load.
    EXPECT_FALSE(core::UnpackBlobToFile(*file, ""));
    EXPECT_FALSE(core::SavePackedFile(Bytes("x"), "", core::kPackMethodZlib));
    EXPECT_FALSE(core::LoadPackedFile((folder / "missing").string()));
    std::filesystem::remove_all(folder);
}

TEST(PackedData, BuiltInDataUnpacks) {
    auto english = core::UnpackBlob(core::EnglishLanguageBlob());
    ASSERT_TRUE(english);
    std::string text(english->begin(), english->end());
    // The English text must begin with its [Language] section line, and the menu definition with
    // the '{' of a JSON object.
    EXPECT_EQ(text.substr(0, text.find('\n')), "[Language]");
    auto menu = core::UnpackBlob(core::MenuDefinitionBlob());
    ASSERT_TRUE(menu);
    EXPECT_EQ((*menu)[0], '{');
}

}  // namespace

/*
 * Packs bytes with zlib into a container made of a 32-byte header followed by the packed stream,
 * and unpacks such containers from memory or from files. PackBlob compresses into an oversized
 * work buffer, then copies the result behind a header it writes field by field. UnpackBlob checks
 * the header against the block and inflates into a buffer of exactly the recorded unpacked size.
 * The file functions only wrap these two around whole-file reads and atomic writes, so a container
 * read from disk passes the same checks as one held in memory.
 */
#include "core/packed/packed_data.h"

#include <zlib.h>

#include <cstring>

namespace core {
namespace {

// Header field positions: the magic is at 0 (4 bytes), the method at 4 (4 bytes), the unpacked
// size at 8 and the packed size at 16 (8 bytes each); bytes 24 to 31 are left zero.
constexpr std::size_t kMethodOffset = 4;
constexpr std::size_t kUnpackedOffset = 8;
constexpr std::size_t kPackedOffset = 16;

// Least significant byte first: the bytes {0x10, 0x20} with a count of 2 give 0x2010.
std::uint64_t ReadLittleEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

void WriteLittleEndian(std::uint8_t* p, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool IsKnownMethod(std::uint32_t method) {
    return method == kPackMethodZlib || method == kPackMethodUnavailable2 ||
           method == kPackMethodUnavailable4;
}

// Inflates exactly `out.size()` bytes; a stream that ends early, runs long or is
// damaged fails.
bool InflateExactly(const std::uint8_t* in, std::size_t inSize, tk::ByteBuffer& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in);
    stream.avail_in = static_cast<uInt>(inSize);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int result = inflate(&stream, Z_FINISH);
    bool ok = result == Z_STREAM_END && stream.total_out == out.size();
    // The zlib state is freed whatever the outcome of inflate.
    inflateEnd(&stream);
    return ok;
}

}  // namespace

// Example: 50 bytes give 70, which is raised to 128; 1000 bytes give 1400.
std::size_t PackWorkBufferSize(std::size_t length) {
    std::size_t size = length * 14 / 10;
    return size < kMinPackWorkBuffer ? kMinPackWorkBuffer : size;
}

std::optional<tk::ByteBuffer> UnpackBlob(std::span<const std::uint8_t> block, std::int64_t length) {
    if (block.size() < kPackedHeaderSize) return std::nullopt;
    const std::uint8_t* p = block.data();
    if (ReadLittleEndian(p, 4) != kPackedBlobMagic) return std::nullopt;
    const std::uint64_t unpacked = ReadLittleEndian(p + kUnpackedOffset, 8);
    const std::uint64_t packed = ReadLittleEndian(p + kPackedOffset, 8);
    // Zero in either size is refused, since PackBlob never writes an empty input or an empty
    // packed stream.
    if (unpacked == 0 || packed == 0) return std::nullopt;
    // A 100-byte packed stream makes a 132-byte container; a 140-byte block passed with length 0
    // fails the check below, so a caller whose block has trailing bytes must pass 132.
    if (length <= 0) length = static_cast<std::int64_t>(block.size());
    if (packed > block.size() || static_cast<std::uint64_t>(length) != packed + kPackedHeaderSize ||
        static_cast<std::uint64_t>(length) > block.size())
        return std::nullopt;
    const auto method = static_cast<std::uint32_t>(ReadLittleEndian(p + kMethodOffset, 4));
    if (!IsKnownMethod(method) || method != kPackMethodZlib) return std::nullopt;
    if (unpacked > kMaxUnpackedBlobSize) return std::nullopt;
    tk::ByteBuffer out(static_cast<std::size_t>(unpacked));
    if (!InflateExactly(p + kPackedHeaderSize, static_cast<std::size_t>(packed), out)) return std::nullopt;
    return out;
}

bool UnpackBlobToFile(std::span<const std::uint8_t> block, const std::string& path, std::int64_t length) {
    if (block.empty() || path.empty()) return false;
    auto data = UnpackBlob(block, length);
    return data && tk::WriteFileAtomically(path, data->data(), data->size());
}

std::optional<tk::ByteBuffer> LoadPackedFile(const std::string& path) {
    auto file = tk::ReadWholeFile(path, kMaxUnpackedBlobSize + kPackedHeaderSize);
    if (!file) return std::nullopt;
    return UnpackBlob(*file, static_cast<std::int64_t>(file->size()));
}

std::optional<tk::ByteBuffer> PackBlob(std::span<const std::uint8_t> data, std::uint32_t method) {
    if (data.empty() || !IsKnownMethod(method) || method != kPackMethodZlib) return std::nullopt;
    // 1.4 times the input, at least 128 bytes, is never below zlib's worst case.
    tk::ByteBuffer work(PackWorkBufferSize(data.size()));
    // compress2 reads the buffer's capacity from packedLength and writes back the number of bytes
    // it used.
    uLongf packedLength = static_cast<uLongf>(work.size());
    if (compress2(work.data(), &packedLength, data.data(), static_cast<uLong>(data.size()), kPackLevel) !=
            Z_OK ||
        packedLength == 0)
        return std::nullopt;
    // Zero-filled, so the reserved header bytes stay zero.
    tk::ByteBuffer blob(kPackedHeaderSize + packedLength, 0);
    WriteLittleEndian(blob.data(), kPackedBlobMagic, 4);
    WriteLittleEndian(blob.data() + kMethodOffset, method, 4);
    WriteLittleEndian(blob.data() + kUnpackedOffset, data.size(), 8);
    WriteLittleEndian(blob.data() + kPackedOffset, packedLength, 8);
    std::memcpy(blob.data() + kPackedHeaderSize, work.data(), packedLength);
    return blob;
}

bool SavePackedFile(std::span<const std::uint8_t> data, const std::string& path, std::uint32_t method) {
    if (path.empty()) return false;
    auto blob = PackBlob(data, method);
    return blob && tk::WriteFileAtomically(path, blob->data(), blob->size());
}

std::uint32_t GetBlobSize(std::span<const std::uint8_t> block, bool packedSize) {
    // Only the magic is checked; the sizes are returned as stored, without the length checks of
    // UnpackBlob.
    if (block.size() < kPackedHeaderSize || ReadLittleEndian(block.data(), 4) != kPackedBlobMagic) return 0;
    return static_cast<std::uint32_t>(
        ReadLittleEndian(block.data() + (packedSize ? kPackedOffset : kUnpackedOffset), 8));
}

}  // namespace core

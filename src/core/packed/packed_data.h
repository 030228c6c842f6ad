// The container of the program's built-in data: a 32-byte header (magic "CHLP",
// method, unpacked size, packed size, reserved), then the packed bytes. Numbers are
// little-endian. Only method 1 (zlib) has a packer and an unpacker; 2 and 4 are
// recognised values that always fail.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "toolkit/file_io.h"

namespace core {

inline constexpr std::uint32_t kPackedBlobMagic = 0x504C4843;  // "CHLP"
inline constexpr std::size_t kPackedHeaderSize = 32;
inline constexpr std::uint32_t kPackMethodZlib = 1;
inline constexpr std::uint32_t kPackMethodUnavailable2 = 2;
inline constexpr std::uint32_t kPackMethodUnavailable4 = 4;
inline constexpr int kPackLevel = 6;
// Unpacked sizes are capped before allocating: the built-in data is a few hundred KiB.
inline constexpr std::uint64_t kMaxUnpackedBlobSize = std::uint64_t{64} << 20;
inline constexpr std::size_t kMinPackWorkBuffer = 128;

// The unpacked bytes, sized exactly to the header's unpacked size, or nothing.
// `block` is the memory that holds the container; a `length` of 0 or less means the
// whole block. The length must equal packed size + 32.
std::optional<tk::ByteBuffer> UnpackBlob(std::span<const std::uint8_t> block, std::int64_t length = 0);
bool UnpackBlobToFile(std::span<const std::uint8_t> block, const std::string& path, std::int64_t length = 0);
std::optional<tk::ByteBuffer> LoadPackedFile(const std::string& path);

// A complete container of the bytes, or nothing.
std::optional<tk::ByteBuffer> PackBlob(std::span<const std::uint8_t> data, std::uint32_t method);
bool SavePackedFile(std::span<const std::uint8_t> data, const std::string& path, std::uint32_t method);

// The packed (flag true) or unpacked size; 0 for a missing container or a wrong magic.
std::uint32_t GetBlobSize(std::span<const std::uint8_t> block, bool packedSize);

// Size of the work buffer PackBlob uses for `length` input bytes.
std::size_t PackWorkBufferSize(std::size_t length);

}  // namespace core

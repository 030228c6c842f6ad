// Whole-file reading and the one checked file writer every subsystem saves through.
// No GUI here: the packer that runs at build time uses it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

using ByteBuffer = std::vector<std::uint8_t>;

// Files larger than this are refused instead of being read into memory.
inline constexpr std::uint64_t kMaxWholeFileBytes = std::uint64_t{1} << 30;

// The whole file, or nothing when it cannot be opened or read (or exceeds the cap).
std::optional<ByteBuffer> ReadWholeFile(const std::string& path,
                                        std::uint64_t maxBytes = kMaxWholeFileBytes);

// Writes the bytes to a temporary file beside the target, flushes it and renames it
// over the target. A symbolic link is followed so its target is replaced; the target's
// permissions are kept. A short or failed write leaves the original untouched and
// returns false.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);
bool WriteFileAtomically(const std::string& path, const std::string& text);

}  // namespace tk

// Packed built-in data: any bytes as a container, unpacked with its own length and
// with lengths that do not match; what unpacks is packed again and must round-trip.
#include <cstdlib>
#include <span>

#include "core/packed/packed_data.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> block(data, size);
    core::GetBlobSize(block, true);
    core::GetBlobSize(block, false);
    core::UnpackBlob(block, static_cast<std::int64_t>(size) - 1);
    const auto unpacked = core::UnpackBlob(block, static_cast<std::int64_t>(size));
    if (!unpacked) return 0;
    const auto packed = core::PackBlob(*unpacked, core::kPackMethodZlib);
    if (!packed || core::UnpackBlob(*packed) != unpacked) std::abort();
    return 0;
}

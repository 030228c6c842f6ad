#include "core/ini_file.h"

#include <cstdint>

#include "toolkit/file_io.h"

namespace core {
namespace {

// Settings and theme files are small; a larger file is not one of ours.
constexpr std::uint64_t kMaxIniFileBytes = std::uint64_t{16} << 20;

}  // namespace

std::optional<IniFile> ReadIniFile(const std::string& path) {
    auto data = tk::ReadWholeFile(path, kMaxIniFileBytes);
    if (!data) return std::nullopt;
    return ParseIniText(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
}

bool SaveIniFile(const IniWriter& writer, const std::string& path) {
    return tk::WriteFileAtomically(path, writer.text);
}

}  // namespace core

// Build-time packer: turns resource files into packed containers compiled into the
// program. Usage: vostrel_pack OUTPUT.cpp NAME PATH [NAME PATH]...
// Each NAME becomes a function core::NAME-without-leading-k returning the container.
// A PATH that is a folder becomes one bundle of every file below it (see
// BundleFolder below for the layout), packed as one container.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/packed/packed_data.h"
#include "toolkit/file_io.h"

namespace {

constexpr int kBytesPerLine = 20;

void AppendLittleEndian(tk::ByteBuffer& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Every file below the folder, by relative name with "/": u32 count, then per file
// u16 name length, name, u32 size, bytes (little-endian).
std::optional<tk::ByteBuffer> BundleFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), folder, ec).generic_string());
    if (ec || names.empty()) return std::nullopt;
    std::sort(names.begin(), names.end());
    tk::ByteBuffer out;
    AppendLittleEndian(out, static_cast<std::uint32_t>(names.size()), 4);
    for (const std::string& name : names) {
        auto data = tk::ReadWholeFile(folder + "/" + name);
        if (!data) return std::nullopt;
        AppendLittleEndian(out, static_cast<std::uint32_t>(name.size()), 2);
        out.insert(out.end(), name.begin(), name.end());
        AppendLittleEndian(out, static_cast<std::uint32_t>(data->size()), 4);
        out.insert(out.end(), data->begin(), data->end());
    }
    return out;
}

std::string FunctionName(const std::string& blobName) {
    return blobName.size() > 1 && blobName[0] == 'k' ? blobName.substr(1) : blobName;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp NAME FILE [NAME FILE]...\n", argv[0]);
        return 2;
    }
    std::string out =
        "// Generated at build time by vostrel_pack. Do not edit.\n"
        "#include \"core/packed/packed_resources.h\"\n\nnamespace core {\nnamespace {\n";
    std::string functions;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        std::error_code ec;
        auto data = std::filesystem::is_directory(argv[i + 1], ec) ? BundleFolder(argv[i + 1])
                                                                   : tk::ReadWholeFile(argv[i + 1]);
        if (!data || data->empty()) {
            std::fprintf(stderr, "vostrel_pack: cannot read %s\n", argv[i + 1]);
            return 1;
        }
        auto blob = core::PackBlob(*data, core::kPackMethodZlib);
        if (!blob) {
            std::fprintf(stderr, "vostrel_pack: cannot pack %s\n", argv[i + 1]);
            return 1;
        }
        out += "const std::uint8_t " + name + "[] = {";
        for (std::size_t b = 0; b < blob->size(); ++b) {
            if (b % kBytesPerLine == 0) out += "\n   ";
            out += " " + std::to_string((*blob)[b]) + ",";
        }
        out += "\n};\n";
        functions += "std::span<const std::uint8_t> " + FunctionName(name) + "() { return " + name + "; }\n";
    }
    out += "}  // namespace\n\n" + functions + "\n}  // namespace core\n";
    return tk::WriteFileAtomically(argv[1], out) ? 0 : 1;
}

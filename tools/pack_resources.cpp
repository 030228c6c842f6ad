// Build-time packer: turns resource files into packed containers compiled into the
// program. Usage: vostrel_pack OUTPUT.cpp NAME FILE [NAME FILE]...
// Each NAME becomes a function core::NAME-without-leading-k returning the container.
#include <cstdio>
#include <fstream>
#include <string>

#include "core/packed/packed_data.h"
#include "toolkit/file_io.h"

namespace {

constexpr int kBytesPerLine = 20;

std::string FunctionName(const std::string& blobName) {
    return blobName.size() > 1 && blobName[0] == 'k' ? blobName.substr(1) : blobName;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp NAME FILE [NAME FILE]...\n", argv[0]);
        return 2;
    }
    std::string out = "// Generated at build time by vostrel_pack. Do not edit.\n"
                      "#include \"core/packed/packed_resources.h\"\n\nnamespace core {\nnamespace {\n";
    std::string functions;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        auto data = tk::ReadWholeFile(argv[i + 1]);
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

// Icon sets: any bytes as a packed resource bundle and as a zip archive of icons.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/icon_sets.h"
#include "fuzz_input.h"
#include "toolkit/file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::ParseResourceBundle(std::vector<std::uint8_t>(data, data + size));
    // The archive reader takes a path: the bytes go to a file of this process's own.
    static const std::string path = "/tmp/vostrel-fuzz-icons-" + std::to_string(getpid()) + ".zip";
    if (!tk::WriteFileAtomically(path, data, size)) return 0;
    std::vector<std::string> wanted;
    for (int id = 0; id < core::SWI_Count; ++id)
        if (const char* name = core::IconFileName(id)) wanted.push_back(name);
    core::ReadArchiveImages(path, wanted);
    std::remove(path.c_str());
    return 0;
}

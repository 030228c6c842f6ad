#include "toolkit/file_io_seams.h"

#include <sys/resource.h>

#include <csignal>

namespace tk {
namespace {

// The file size limit a test set, and the one it replaced.
struct WriteLimitSeam {
    bool limited = false;
    rlimit saved{};
};

WriteLimitSeam& Seam() {
    // Never destroyed (internal.h).
    static auto* state = new WriteLimitSeam;
    return *state;
}

}  // namespace

bool LimitWrittenFileSizeForTests(std::uint64_t bytes) {
    WriteLimitSeam& seam = Seam();
    if (!seam.limited && getrlimit(RLIMIT_FSIZE, &seam.saved) != 0) return false;
    rlimit limit = seam.saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    std::signal(SIGXFSZ, SIG_IGN);
    seam.limited = true;
    return true;
}

void ClearWrittenFileSizeLimitForTests() {
    WriteLimitSeam& seam = Seam();
    if (!seam.limited) return;
    setrlimit(RLIMIT_FSIZE, &seam.saved);
    std::signal(SIGXFSZ, SIG_DFL);
    seam.limited = false;
}

}  // namespace tk

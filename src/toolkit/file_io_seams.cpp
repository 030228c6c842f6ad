#include "toolkit/file_io_seams.h"

#include <sys/resource.h>

#include <csignal>

namespace tk {
namespace {

bool limited = false;
rlimit saved{};

}  // namespace

bool LimitWrittenFileSizeForTests(std::uint64_t bytes) {
    if (!limited && getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    rlimit limit = saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    std::signal(SIGXFSZ, SIG_IGN);
    limited = true;
    return true;
}

void ClearWrittenFileSizeLimitForTests() {
    if (!limited) return;
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_DFL);
    limited = false;
}

}  // namespace tk

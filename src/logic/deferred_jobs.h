// Work that an editing component's notification callback must not do itself (open a
// file, show a box, change editor text) is queued here and done at the next idle
// moment. Each queue keeps every item in order: a second request never overwrites
// the first.
#pragma once

#include <string>
#include <vector>

namespace core {

// A keyword case correction: replace the bytes [start, end) of an editor with
// `replacement`, but only while they still hold `expected`.
struct CaseCorrection {
    int editor = -1;
    int start = 0;
    int end = 0;
    std::string expected;
    std::string replacement;
};

struct DeferredJobs {
    std::vector<std::string> openFiles;
    std::vector<std::string> warnings;
    std::vector<CaseCorrection> caseCorrections;
};

DeferredJobs& PendingDeferredJobs();
void QueueDeferredOpenFile(const std::string& path);
void QueueDeferredWarning(const std::string& text);
void QueueCaseCorrection(const CaseCorrection& correction);

}  // namespace core

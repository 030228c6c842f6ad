// Work that an editing component's notification callback must not do itself (open a
// file, show a box, change editor text) is queued here and done at the next idle
// moment. Each queue keeps every item in order: a second request never overwrites
// the first.
#pragma once

#include <string>
#include <vector>

#include "logic/case_correction.h"

namespace core {

struct DeferredJobs {
    std::vector<std::string> openFiles;
    std::vector<std::string> warnings;
    std::vector<editor::CaseCorrection> caseCorrections;
};

const DeferredJobs& PendingDeferredJobs();
void ResetDeferredJobs();
void QueueDeferredOpenFile(const std::string& path);
void QueueDeferredWarning(const std::string& text);
void QueueCaseCorrection(const editor::CaseCorrection& correction);
// The idle pass takes each queue whole, leaving it empty for what its work queues.
std::vector<std::string> TakeDeferredOpenFiles();
std::vector<std::string> TakeDeferredWarnings();
std::vector<editor::CaseCorrection> TakeCaseCorrections();

}  // namespace core

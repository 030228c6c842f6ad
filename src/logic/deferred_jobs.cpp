#include "logic/deferred_jobs.h"

#include "logic/logic_state.h"

namespace core {

DeferredJobs& PendingDeferredJobs() {
    return LogicSubsystem().deferredJobs;
}

void QueueDeferredOpenFile(const std::string& path) {
    if (!path.empty()) PendingDeferredJobs().openFiles.push_back(path);
}

void QueueDeferredWarning(const std::string& text) {
    if (!text.empty()) PendingDeferredJobs().warnings.push_back(text);
}

void QueueCaseCorrection(const CaseCorrection& correction) {
    PendingDeferredJobs().caseCorrections.push_back(correction);
}

}  // namespace core

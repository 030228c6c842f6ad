/*
 * Keeps one process-wide set of queues, made on first use, that the Queue functions append to.
 * Empty paths and warnings are dropped; case corrections are always queued.
 */
#include "logic/deferred_jobs.h"

namespace core {

DeferredJobs& PendingDeferredJobs() {
    static DeferredJobs state;
    return state;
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

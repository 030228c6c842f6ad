/*
 * Keeps three queues in one function-local static record. Queue calls append in order; an empty
 * path or warning is ignored, while case corrections are always appended. Take calls move a whole
 * vector out with std::exchange and leave it empty, so items queued while the taken ones are
 * handled wait for the next pass.
 */
#include "core/deferred_jobs.h"

#include <utility>

namespace core {
namespace {

DeferredJobs& Jobs() {
    static DeferredJobs state;
    return state;
}

}  // namespace

const DeferredJobs& PendingDeferredJobs() {
    return Jobs();
}

void ResetDeferredJobs() {
    Jobs() = {};
}

void QueueDeferredOpenFile(const std::string& path) {
    if (!path.empty()) Jobs().openFiles.push_back(path);
}

void QueueDeferredWarning(const std::string& text) {
    if (!text.empty()) Jobs().warnings.push_back(text);
}

void QueueCaseCorrection(const editor::CaseCorrection& correction) {
    Jobs().caseCorrections.push_back(correction);
}

std::vector<std::string> TakeDeferredOpenFiles() {
    return std::exchange(Jobs().openFiles, {});
}

std::vector<std::string> TakeDeferredWarnings() {
    return std::exchange(Jobs().warnings, {});
}

std::vector<editor::CaseCorrection> TakeCaseCorrections() {
    return std::exchange(Jobs().caseCorrections, {});
}

}  // namespace core

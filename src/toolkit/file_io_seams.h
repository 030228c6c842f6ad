// Test seams for the file writer: a process-wide limit on the size of files written,
// which makes the checked writer meet a full disk part-way through a write.
#pragma once

#include <cstdint>

namespace tk {

// Writes past `bytes` into any file fail from now on (the signal such a write raises is
// ignored, so the write reports the failure instead). False when the limit could not be set.
bool LimitWrittenFileSizeForTests(std::uint64_t bytes);
// Lifts the limit again.
void ClearWrittenFileSizeLimitForTests();

}  // namespace tk

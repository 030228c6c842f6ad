// The program's targets: the table of targets and what the current compiler reported
// about them (the value and its procedures are logic/targets.h). Other parts read
// Targets(); only the compile folder (and a test setting up a case) changes it, through
// EditableTargets().
#pragma once

#include "logic/targets.h"

namespace compile {

const TargetState& Targets();
TargetState& EditableTargets();
// Back to the built-in rows only, nothing available, as at start-up.
void ResetTargetState();

}  // namespace compile

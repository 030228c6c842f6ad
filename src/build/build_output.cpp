/*
 * Keeps the build's one process-wide output record; a reset replaces it wholesale.
 */
#include "build/build_output.h"

namespace build {

BuildOutput& Output() {
    static BuildOutput output;
    return output;
}

void ResetBuildOutput() { Output() = BuildOutput{}; }

}  // namespace build

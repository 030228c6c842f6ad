#include "compile/build_output.h"

namespace compile {

BuildOutput& Output() {
    static BuildOutput output;
    return output;
}

void ResetBuildOutput() { Output() = BuildOutput{}; }

}  // namespace compile

/*
 * Resets the builds, the main window's output record and the compiler list together.
 */
#include "compile/compile_state.h"

#include "compile/build_output.h"
#include "compile/build_state.h"
#include "compile/compilers.h"

namespace compile {

void ResetCompileState() {
    ResetBuildState();
    ResetBuildOutput();
    ResetCompilers();
}

}  // namespace compile

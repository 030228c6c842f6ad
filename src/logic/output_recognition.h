// Recognition of compiler and program output: each captured line becomes a record
// {kind, style, file, line, message} computed from the line and a read-only context.
// Nothing here touches a global or a window; presenting the record (log views, status
// bar, opening the error file) is the caller's step.
#pragma once

#include <string>
#include <vector>

#include "logic/platform_rules.h"

namespace compile {

// Styles of the build log view.
inline constexpr int kOutputStyleDefault = 32;
inline constexpr int kOutputStyleError = 1;
inline constexpr int kOutputStyleWarning = 2;
inline constexpr int kOutputStyleResult = 3;

enum class OutputLineKind {
    Dropped,        // empty after cleaning: shown nowhere
    BuildLog,       // goes to the build log view, styled
    ProgramOutput,  // the built program runs: goes to the program output view, unstyled
    DebugStop,      // the debug-stop marker: the job ends at the reported place
    ReturnCodeStop  // "return code=65280": the job ends as at a debug stop
};

// Why the first error was recognised; the presenter turns it into text.
enum class FailureReason {
    None,
    CompilerError,  // " : Error : " with the compiler's own message
    TransFailed,    // "TRANS FAILED: "
    TargetFailed,   // "Build FAILED." (a target's tool chain)
    NoOverwrite,    // linker error LNK1168
    DebugStop,      // a debug stop or the 65280 return code
    ShellNotFound   // a launch's shell could not find what it was to run
};

struct OutputContext {
    bool newStyle = false;        // mx2cc / wake
    bool wake = false;            // wake colours its lines with escape sequences
    bool launching = false;       // build and launch (else a plain build)
    bool programRunning = false;  // the built program's output has started
    // wake reported the program's end: what follows is wake's own again.
    bool programEnded = false;
    bool errorKept = false;  // a first error is already kept
    // An old-style launch printed "Building...": from here on the built program may run
    // without a line that says so (the Linux targets run it straight after compiling).
    bool programMayStart = false;
    // A new-style program's debug block began: its call frames follow, the first that
    // names a source file is the place of the stop.
    bool inDebugBlock = false;
    std::string runtimeError;  // the last run-time error the program reported
    // A new-style program's last line before a debug block (a report of its collector's
    // state left out): the block's run-time error when the program reported none.
    std::string lastProgramLine;
    std::string buildFile;
    core::PlatformRules rules = core::CurrentPlatformRules();
};

struct OutputLineRecord {
    OutputLineKind kind = OutputLineKind::Dropped;
    std::string text;  // the line as shown (a wake compiler's without escape sequences)
    int style = kOutputStyleDefault;
    bool buildSucceeded = false;    // "Build succeeded" during a plain build
    bool programStarts = false;     // output from the next line on is the program's
    bool programEnds = false;       // wake's report of the ended program starts here
    bool buildStepStarts = false;   // an old-style launch's "Building...": see programMayStart
    bool debugBlockStarts = false;  // "{{*** DEBUG ***}}": see inDebugBlock
    FailureReason failure = FailureReason::None;
    std::string errorFile;  // with the platform's separators
    std::string errorLine;  // as text, "" when unknown
    // CompilerError: the compiler's message; ShellNotFound: the shell's line; DebugStop:
    // the run-time error reported before the stop ("" when none was).
    std::string errorMessage;
    std::string runtimeError;  // the run-time error this line reports, "" when none
};

// Removes BEL characters and ESC ... "m" colour sequences (an ESC without a later "m"
// and what follows it stay).
std::string StripEscapeSequences(const std::string& line);
OutputLineRecord RecognizeOutputLine(std::string rawLine, const OutputContext& context);
// What a record changes for the lines after it: the program's output starts, a first
// error is kept, a run-time error is remembered for the debug stop that follows it, the
// build step or a debug block begins. Given the record before its text moves on.
void AdvanceOutputContext(OutputContext& context, const OutputLineRecord& record);

// The translation keys of a failure's message, in order, with the line feeds that join
// them ("\n\n" after the first key, "\n" between the rest); CompilerError and
// ShellNotFound have none (their message is the line's own text).
struct FailureText {
    std::vector<std::string> keys;
};
FailureText FailureMessageKeys(FailureReason reason);

}  // namespace compile

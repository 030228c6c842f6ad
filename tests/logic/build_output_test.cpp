// Output-line recognition: one table of lines and what each gives.
#include <gtest/gtest.h>

#include <sstream>

#include "../fixtures/wake_debug_stop.h"
#include "../fixtures/wake_null_error.h"
#include "logic/output_recognition.h"

namespace {

using compile::FailureReason;
using compile::OutputLineKind;

// Old clears newStyle; New and Wake both set newStyle, and only Wake also sets wake (see the loop
// below).
enum Family { Old, New, Wake };
enum Job { Building, Launching };

// One row is a whole expectation for one line. Family, job, programRunning and errorKept set up
// the context. The remaining fields are the record's expected kind, style, failure, error location
// and message, and its two flags.
struct Row {
    const char* name;
    Family family;
    Job job;
    bool programRunning;
    bool errorKept;
    std::string line;
    OutputLineKind kind;
    int style;
    FailureReason failure;
    // Empty strings here mean the record must carry no location or message at all.
    std::string file;
    std::string lineText;
    std::string message;
    bool succeeded;
    bool programStarts;
};

// Short style aliases keep each table row to a few lines.
constexpr int D = compile::kOutputStyleDefault;
constexpr int E = compile::kOutputStyleError;
constexpr int W = compile::kOutputStyleWarning;
// Every row's buildFile. Old-style errors without a place of their own report this file: " : Error
// :", TRANS FAILED, Build FAILED and LNK1168. A new-style error without a location leaves the file
// empty instead.
const std::string kBuildFile = "/home/u/game/main.monkey";

// A launch by wake, a new-style compiler that colours its lines.
compile::OutputContext WakeLaunch() {
    // A test starting from this context changes only what its case needs, such as programRunning
    // or inDebugBlock.
    compile::OutputContext context;
    context.newStyle = true;
    context.wake = true;
    context.launching = true;
    context.rules = core::kLinuxRules;
    return context;
}

// The old-style location form is path<line>, and the path runs up to the last '<'. The new forms
// are "path [line]", "path [line:col]" and "path:line[:col]"; blanks and colons inside folder
// names stay in the path, and the blank before a bracket does not. The message runs from after the
// severity to the next " : Error : " or to the line's end.
TEST(BuildOutput, EachLineGivesItsRecord) {
    // "error" and "warning" match in any case, but only when an ASCII blank precedes them; "error"
    // wins when both appear. A line is styled E by that word even when no failure is taken, for
    // example after an error is already kept, or for a located form in an old-style build. "Build
    // succeeded" matches in any case and beside any bytes. TRANS FAILED counts only in old-style
    // builds, and "Build FAILED." fails the build with the default style.
    const std::vector<Row> rows = {
        {"plain line", Old, Building, false, false, "Parsing...", OutputLineKind::BuildLog, D,
         FailureReason::None, "", "", "", false, false},
        {"empty line dropped", Old, Building, false, false, "", OutputLineKind::Dropped, D,
         FailureReason::None, "", "", "", false, false},
        {"escapes only dropped", Wake, Building, false, false, "\x1b[0m\a", OutputLineKind::Dropped, D,
         FailureReason::None, "", "", "", false, false},
        {"escapes are wake's only", New, Building, false, false, "\x1b[0mok", OutputLineKind::BuildLog, D,
         FailureReason::None, "", "", "", false, false},
        {"old-style error", Old, Building, false, false,
         "/home/u/game/main.monkey<12> : Error : Identifier 'x' not found.", OutputLineKind::BuildLog, E,
         FailureReason::CompilerError, "/home/u/game/main.monkey", "12", "Identifier 'x' not found.", false,
         false},
        {"old-style path holding <", Old, Building, false, false, "/a/we<ird/m.monkey<3> : Error : Bad",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/a/we<ird/m.monkey", "3", "Bad", false,
         false},
        {"old-style without location", Old, Building, false, false, " : Error : Syntax error",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, kBuildFile, "", "Syntax error", false,
         false},
        {"message up to a second marker", Old, Building, false, false,
         "f.monkey<1> : Error : one : Error : two", OutputLineKind::BuildLog, E, FailureReason::CompilerError,
         "f.monkey", "1", "one", false, false},
        {"new-style error", New, Building, false, false,
         "/home/u/g/main.monkey2 [7] : Error : Unexpected token", OutputLineKind::BuildLog, E,
         FailureReason::CompilerError, "/home/u/g/main.monkey2", "7", "Unexpected token", false, false},
        {"new-style error without line", New, Building, false, false, "/home/u/g/main.monkey2 : Error : Oops",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/home/u/g/main.monkey2", "", "Oops",
         false, false},
        {"new-style error without location", New, Building, false, false, " : Error : Module not found",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "", "", "Module not found", false, false},
        {"wake escapes stripped", Wake, Building, false, false,
         "\x1b[1;31m/p/a.wx [9] : Error : Type mismatch\x1b[0m\a", OutputLineKind::BuildLog, E,
         FailureReason::CompilerError, "/p/a.wx", "9", "Type mismatch", false, false},
        {"only the first error is kept", Old, Building, false, true, "f.monkey<2> : Error : later",
         OutputLineKind::BuildLog, E, FailureReason::None, "", "", "", false, false},
        {"warning", Old, Building, false, false, "f.monkey<3> : Warning : Unused", OutputLineKind::BuildLog,
         W, FailureReason::None, "", "", "", false, false},
        {"error wins over warning", Old, Building, false, true, "x warning and error y",
         OutputLineKind::BuildLog, E, FailureReason::None, "", "", "", false, false},
        {"warning needs a blank before it", Old, Building, false, false, "nowarning",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, false},
        {"trans failed", Old, Building, false, false, "TRANS FAILED: Error executing 'g++'",
         OutputLineKind::BuildLog, E, FailureReason::TransFailed, kBuildFile, "", "", false, false},
        {"msbuild failed", Old, Building, false, false, "Build FAILED.", OutputLineKind::BuildLog, D,
         FailureReason::TargetFailed, kBuildFile, "", "", false, false},
        {"linker cannot overwrite", Old, Building, false, false,
         "LINK : fatal error LNK1168: cannot open main.exe", OutputLineKind::BuildLog, E,
         FailureReason::NoOverwrite, kBuildFile, "", "", false, false},
        {"trans failed is old-style only", New, Building, false, false, "TRANS FAILED: x",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, false},
        {"build succeeded", New, Building, false, false, "Build succeeded", OutputLineKind::BuildLog, D,
         FailureReason::None, "", "", "", true, false},
        {"new-style program starts", New, Launching, false, false, "Running: /p/main",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, true},
        {"old-style program starts", Old, Launching, false, false, "Time Elapsed 00:00:01",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, true},
        {"old-style succeeded marker", Old, Launching, false, false, "** BUILD SUCCEEDED **",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, true},
        {"no program after an error", New, Launching, false, true, "Running: /p/main",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, false},
        {"program output", Old, Launching, true, false, "Hello error world", OutputLineKind::ProgramOutput, D,
         FailureReason::None, "", "", "", false, false},
        {"debug stop", Old, Launching, true, false, "{{~~/home/u/game/main.monkey<5>~~}}",
         OutputLineKind::DebugStop, E, FailureReason::DebugStop, "/home/u/game/main.monkey", "5", "", false,
         false},
        {"debug stop ignores case", New, Launching, true, true, "{{~~/p/a.monkey2<8>~~}}",
         OutputLineKind::DebugStop, E, FailureReason::DebugStop, "/p/a.monkey2", "8", "", false, false},
        {"return code stop", New, Launching, true, false, "Process ended, RETURN CODE=65280",
         OutputLineKind::ReturnCodeStop, E, FailureReason::DebugStop, "", "", "", false, false},
        {"error in any case", Old, Building, false, true, "ld: fatal ERROR in \xC3\x89t\xC3\xA9",
         OutputLineKind::BuildLog, E, FailureReason::None, "", "", "", false, false},
        {"error after non-ASCII", New, Building, false, true, "\xD0\x9F\xD1\x80 eRrOr",
         OutputLineKind::BuildLog, E, FailureReason::None, "", "", "", false, false},
        {"warning after invalid bytes", New, Building, false, false, "\xFF\xC3 WARNING: x",
         OutputLineKind::BuildLog, W, FailureReason::None, "", "", "", false, false},
        {"error cut at the end", New, Building, false, false, "fatal erro", OutputLineKind::BuildLog, D,
         FailureReason::None, "", "", "", false, false},
        {"error needs an ASCII blank", New, Building, false, false,
         "\xC2\xA0"
         "error \xC3\x89RROR",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, false},
        {"succeeded in any case", New, Building, false, false, "=== BUILD SUCCEEDED ===",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", true, false},
        // What wake 1.1.0 prints, and the newer wake sources' form.
        {"wake error with line and column", Wake, Building, false, false,
         "/home/u/proj/broken.wx [4:1]: error: in semanting: Identifier 'UndefinedThing' Not found",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/home/u/proj/broken.wx", "4",
         "in semanting: Identifier 'UndefinedThing' Not found", false, false},
        {"newer wake error", Wake, Building, false, false,
         "/home/u/proj/broken.wx:4:1: error: in semanting: Identifier 'UndefinedThing' Not found",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/home/u/proj/broken.wx", "4",
         "in semanting: Identifier 'UndefinedThing' Not found", false, false},
        {"blanks and colons in folder names", New, Building, false, false,
         "/home/u/my proj:v2/a b.wx:12:3: ERROR: Bad: thing", OutputLineKind::BuildLog, E,
         FailureReason::CompilerError, "/home/u/my proj:v2/a b.wx", "12", "Bad: thing", false, false},
        {"line without column", New, Building, false, false, "/p/x y/a.wx [7]: Error: Oops",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/p/x y/a.wx", "7", "Oops", false, false},
        {"only a line number", New, Building, false, false, "/p/a.wx:9: error: late",
         OutputLineKind::BuildLog, E, FailureReason::CompilerError, "/p/a.wx", "9", "late", false, false},
        {"wake warning", Wake, Building, false, false, "/p/a.wx [3:5]: warning: unused",
         OutputLineKind::BuildLog, W, FailureReason::None, "", "", "", false, false},
        {"warning styled by its severity, not its path", New, Building, false, false,
         "/p/my error files/a.wx:3:5: Warning: unused", OutputLineKind::BuildLog, W, FailureReason::None, "",
         "", "", false, false},
        {"no location before the severity", Wake, Building, false, false,
         "wake: fatal error: Invalid value for 'target' option: 'wasm'", OutputLineKind::BuildLog, E,
         FailureReason::None, "", "", "", false, false},
        {"located forms are new-style only", Old, Building, false, false, "/p/main.cpp:4:1: error: x",
         OutputLineKind::BuildLog, E, FailureReason::None, "", "", "", false, false},
        {"wake runs the program", Wake, Launching, false, false,
         "Running /home/u/proj/hello.products/linux/hello", OutputLineKind::BuildLog, D, FailureReason::None,
         "", "", "", false, true},
        {"running without a path", Wake, Launching, false, false, "Running make...", OutputLineKind::BuildLog,
         D, FailureReason::None, "", "", "", false, false},
        {"running is a launch's", Wake, Building, false, false, "Running /p/hello", OutputLineKind::BuildLog,
         D, FailureReason::None, "", "", "", false, false},
        {"the launcher's shell misses its server", Old, Launching, false, false,
         "sh: 1: /opt/monkey/bin/mserver_linux: not found", OutputLineKind::BuildLog, E,
         FailureReason::ShellNotFound, "", "", "sh: 1: /opt/monkey/bin/mserver_linux: not found", false,
         false},
        {"bash misses a command", New, Launching, false, false, "bash: mserver: command not found",
         OutputLineKind::BuildLog, E, FailureReason::ShellNotFound, "", "",
         "bash: mserver: command not found", false, false},
        {"a program's own not found line", Old, Launching, true, false, "sh: 1: x: not found",
         OutputLineKind::ProgramOutput, D, FailureReason::None, "", "", "", false, false},
        {"not found without a shell", Old, Launching, false, false, "file: not found",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", false, false},
        {"succeeded with a non-ASCII neighbour", New, Building, false, false,
         "\xC3\xA9"
         "Build Succeeded\xC3\xA9",
         OutputLineKind::BuildLog, D, FailureReason::None, "", "", "", true, false},
    };
    // A launch's program starts at "Running: ", at wake's "Running " followed by a path, or at
    // old-style "Time Elapsed" and "** BUILD SUCCEEDED **", but never once an error is kept. While
    // the program runs, its lines are its output, even ones holding "error" or "not found". A
    // debug stop is still recorded with an error kept. A shell's "not found" line is
    // ShellNotFound, with the whole line as its message, only before the program runs.
    for (const auto& row : rows) {
        // A fresh context for every row, so no row depends on the one before it. Linux rules keep
        // the paths' forward slashes.
        compile::OutputContext context;
        context.newStyle = row.family != Old;
        context.wake = row.family == Wake;
        context.launching = row.job == Launching;
        context.programRunning = row.programRunning;
        context.errorKept = row.errorKept;
        context.buildFile = kBuildFile;
        context.rules = core::kLinuxRules;
        auto record = compile::RecognizeOutputLine(row.line, context);
        // Declared after the call, the trace still labels every failure below with the row's name.
        SCOPED_TRACE(row.name);
        // Dropped lines carry no text worth comparing, and wake's text may lose its escape
        // sequences. Every other row must keep its line unchanged.
        if (row.kind != OutputLineKind::Dropped && row.family != Wake) {
            EXPECT_EQ(record.text, row.line);
        }
        EXPECT_EQ(record.kind, row.kind);
        EXPECT_EQ(record.style, row.style);
        // The empty expectations are checked too. A warning, a later error or a program line must
        // leave the failure as None and every location field empty.
        EXPECT_EQ(record.failure, row.failure);
        EXPECT_EQ(record.errorFile, row.file);
        EXPECT_EQ(record.errorLine, row.lineText);
        EXPECT_EQ(record.errorMessage, row.message);
        EXPECT_EQ(record.buildSucceeded, row.succeeded);
        EXPECT_EQ(record.programStarts, row.programStarts);
    }
}

// With Windows rules, forward slashes in a reported file become backslashes. This holds for the
// new-style bracketed form and for the old-style debug stop; the line number stays text.
TEST(BuildOutput, WindowsPathsGetBackslashes) {
    compile::OutputContext context;
    context.rules = core::kWindowsRules;
    context.newStyle = true;
    auto record = compile::RecognizeOutputLine("C:/My Game/main.monkey2 [12] : Error : x", context);
    EXPECT_EQ(record.errorFile, "C:\\My Game\\main.monkey2");
    EXPECT_EQ(record.errorLine, "12");
    // The same context is reused with only the style flag flipped, and the {{~~ ~~}} form still
    // fills errorFile.
    context.newStyle = false;
    record = compile::RecognizeOutputLine("{{~~C:/p/m.monkey<4>~~}}", context);
    EXPECT_EQ(record.errorFile, "C:\\p\\m.monkey");
}

TEST(BuildOutput, EscapeSequencesAreStripped) {
    // Sequences ending in 'm' and the bell are removed, and the blanks between the words are kept.
    EXPECT_EQ(compile::StripEscapeSequences("\x1b[1;31mred\x1b[0m text\a"), "red text");
    // An ESC without a later "m" stops the stripping.
    EXPECT_EQ(compile::StripEscapeSequences("\x1b[0mok \x1b[K tail"), "ok \x1b[K tail");
}

TEST(BuildOutput, FailureMessagesAreTranslationKeys) {
    // Failures map to translation keys rather than text. TargetFailed gives three keys in this
    // order, DebugStop gives one, and a compiler error gives none, its message being the one
    // parsed from its line.
    EXPECT_EQ(compile::FailureMessageKeys(FailureReason::TargetFailed).keys,
              (std::vector<std::string>{"Build.BuildFailed", "Build.TryDeleteFolder", "Build.TargetError"}));
    EXPECT_EQ(compile::FailureMessageKeys(FailureReason::DebugStop).keys,
              std::vector<std::string>{"Build.NoDebugStop"});
    EXPECT_TRUE(compile::FailureMessageKeys(FailureReason::CompilerError).keys.empty());
}

TEST(BuildOutput, EachLineAdvancesTheContextOfTheNext) {
    compile::OutputContext context;
    context.launching = true;
    context.buildFile = kBuildFile;
    context.rules = core::kLinuxRules;
    std::vector<compile::OutputLineRecord> records;
    // Mirrors a caller's loop: each line is recognised with the current context, then its record
    // updates the context for the next line.
    auto feed = [&](const char* line) {
        records.push_back(compile::RecognizeOutputLine(line, context));
        compile::AdvanceOutputContext(context, records.back());
    };
    feed("Translating...");
    // In an old-style launch this line marks the program's start, so the following line is read as
    // program output even though it has a compiler error's form.
    feed("Time Elapsed 00:01");
    feed("f.monkey<2> : Error : printed by the program");
    EXPECT_EQ(records[0].kind, OutputLineKind::BuildLog);
    EXPECT_TRUE(records[1].programStarts);
    EXPECT_EQ(records[1].kind, OutputLineKind::BuildLog);
    // The program's own lines are not the compiler's errors.
    EXPECT_EQ(records[2].kind, OutputLineKind::ProgramOutput);
    EXPECT_EQ(records[2].failure, FailureReason::None);
    // No failure came from the program's line, so no error is kept.
    EXPECT_FALSE(context.errorKept);
    feed("Monkey Runtime Error : Array index out of range");
    EXPECT_EQ(records[3].kind, OutputLineKind::ProgramOutput);
    // The runtime error is the text after "Runtime Error : ".
    EXPECT_EQ(records[3].runtimeError, "Array index out of range");
    feed("Call stack: no Runtime Error : here");  // more than one word before it
    EXPECT_EQ(records[4].runtimeError, "");
    feed("{{~~/p/m.monkey<3>~~}}");
    EXPECT_EQ(records[5].kind, OutputLineKind::DebugStop);
    // The stop carries the run-time error reported before it.
    EXPECT_EQ(records[5].errorMessage, "Array index out of range");
    EXPECT_EQ(records[5].errorLine, "3");
    // The stop itself keeps the error, so later errors are no longer taken.
    EXPECT_TRUE(context.errorKept);
    // Once an error is kept, a later "Time Elapsed" does not start a program.
    compile::OutputContext failed;
    failed.launching = true;
    failed.rules = core::kLinuxRules;
    // TRANS FAILED is a failure, so advancing with its record keeps an error in the context.
    compile::AdvanceOutputContext(failed, compile::RecognizeOutputLine("TRANS FAILED: g++", failed));
    EXPECT_FALSE(compile::RecognizeOutputLine("Time Elapsed 00:01", failed).programStarts);
}

// An old-style launch's "Building..." is where its program may start without a line
// saying so: only there, and only while nothing decided the rest already.
TEST(BuildOutput, AnOldStyleLaunchsBuildStepIsMarked) {
    struct Case {
        const char* name;
        Family family;
        Job job;
        bool programRunning;
        bool errorKept;
        const char* line;
        bool marked;
    };
    // Only the launch row and its blank-padded form mark the step. Trailing text, a plain build, a
    // new-style compiler, a kept error or an already running program each leave it unmarked.
    const Case cases[] = {
        {"launch", Old, Launching, false, false, "Building...", true},
        {"blanks around it", Old, Launching, false, false, "  Building... ", true},
        {"plain build", Old, Building, false, false, "Building...", false},
        {"new-style compiler", New, Launching, false, false, "Building...", false},
        {"after an error", Old, Launching, false, true, "Building...", false},
        {"program already running", Old, Launching, true, false, "Building...", false},
        {"another line", Old, Launching, false, false, "Building... done", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compile::OutputContext context;
        context.newStyle = c.family != Old;
        context.launching = c.job == Launching;
        context.programRunning = c.programRunning;
        context.errorKept = c.errorKept;
        context.rules = core::kLinuxRules;
        const compile::OutputLineRecord record = compile::RecognizeOutputLine(c.line, context);
        EXPECT_EQ(record.buildStepStarts, c.marked);
        compile::AdvanceOutputContext(context, record);
        // Advancing turns the record's mark into programMayStart, so the flag and the context
        // agree in every case.
        EXPECT_EQ(context.programMayStart, c.marked);
    }
}

// What wake 1.1.0 printed for a debug build's run-time errors, line by line after
// "Running PATH": the stop is at the first frame, with the runtime's report of the error
// as its message, else the line before the debug block; the program's lines before it
// are its output.
TEST(BuildOutput, AWakeDebugBlockStopsAtItsFirstFrameWithASourceFile) {
    const struct {
        const char* name;
        std::string text;
        std::string stem;
        std::size_t programLines;  // before the frame that stops
        const char* errorLine;
        const char* message;
    } cases[] = {
        {"a message of the program's own", kWakeDebugStop, kWakeDebugStopStem, 3, "8",
         "Array index out of range"},
        {"a signal, then the collector's state",
         std::string(kWakeNullErrorProgram) + kWakeNullErrorDebugBlock + kWakeNullErrorReport,
         kWakeNullErrorStem, 4, "10", "SIGNAL: Memory access violation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        compile::OutputContext context = WakeLaunch();
        // For a wake launch, a "Running " line with the stem's .products path is what sets
        // programRunning.
        compile::AdvanceOutputContext(
            context, compile::RecognizeOutputLine("Running " + c.stem + ".products/linux/x", context));
        ASSERT_TRUE(context.programRunning);
        std::istringstream lines(c.text);
        std::vector<compile::OutputLineRecord> records;
        // Lines are fed only up to the first DebugStop; anything after it is never recognised.
        for (std::string line; std::getline(lines, line);) {
            records.push_back(compile::RecognizeOutputLine(line, context));
            compile::AdvanceOutputContext(context, records.back());
            if (records.back().kind == OutputLineKind::DebugStop) break;
        }
        // The program's lines plus the stop: for the first case, 3 + 1 = 4 records.
        ASSERT_EQ(records.size(), c.programLines + 1);
        for (std::size_t i = 0; i < c.programLines; ++i)
            EXPECT_EQ(records[i].kind, OutputLineKind::ProgramOutput) << i;
        // The last program line is the marker that opened the debug block.
        EXPECT_TRUE(records[c.programLines - 1].debugBlockStarts);
        const compile::OutputLineRecord& stop = records.back();
        EXPECT_EQ(stop.failure, FailureReason::DebugStop);
        // The stopping frame's file is the stem plus ".wx", the source the program was built from.
        EXPECT_EQ(stop.errorFile, c.stem + ".wx");
        EXPECT_EQ(stop.errorLine, c.errorLine);
        EXPECT_EQ(stop.errorMessage, c.message);
        // Once the stop is taken, the error is kept and the block is closed.
        EXPECT_TRUE(context.errorKept);
        EXPECT_FALSE(context.inDebugBlock);
    }

    // The Windows build shows the place with its own separators.
    compile::OutputContext windows;
    windows.newStyle = true;
    // A new-style context inside a block is enough for a frame line to give its file.
    windows.inDebugBlock = true;
    windows.rules = core::kWindowsRules;
    EXPECT_EQ(compile::RecognizeOutputLine(">Main:Void();C:/proj/rterr.wx;8;269", windows).errorFile,
              "C:\\proj\\rterr.wx");
}

// Inside a debug block: which lines are the stop, and at which place.
TEST(BuildOutput, EachDebugBlockLineGivesItsRecord) {
    struct Case {
        const char* name;
        const char* line;
        OutputLineKind kind;
        std::string file;
        std::string lineText;
    };
    // The test expects a frame to stop only when it has a file, a numeric line and a column after
    // the function. A semicolon inside the path stays part of it, and blanks around the path are
    // trimmed. A line that is not a frame ends the block as a stop without a place.
    const Case cases[] = {
        {"frame with a source file", ">Main:Void();/p/a.wx;8;269", OutputLineKind::DebugStop, "/p/a.wx", "8"},
        {"separator in the path", ">F:Void();/p/x;y/a.wx;12;3", OutputLineKind::DebugStop, "/p/x;y/a.wx",
         "12"},
        {"blanks around the path", ">F:Void(); /p/a.wx ;4;1", OutputLineKind::DebugStop, "/p/a.wx", "4"},
        {"frame without a file", ">Native:Void();;0;0", OutputLineKind::ProgramOutput, "", ""},
        {"frame without a line number", ">F:Void();/p/a.wx;?;1", OutputLineKind::ProgramOutput, "", ""},
        {"frame without a column", ">F:Void();/p/a.wx;8", OutputLineKind::ProgramOutput, "", ""},
        {"frame with the function only", ">Main:Void()", OutputLineKind::ProgramOutput, "", ""},
        {"no frame: the frames ended without a place", "a:Int=5", OutputLineKind::DebugStop, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compile::OutputContext context = WakeLaunch();
        context.programRunning = true;
        context.inDebugBlock = true;
        // Set beforehand so each stop can be checked for carrying it as its message.
        context.runtimeError = "boom";
        const compile::OutputLineRecord record = compile::RecognizeOutputLine(c.line, context);
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.errorFile, c.file);
        EXPECT_EQ(record.errorLine, c.lineText);
        if (c.kind == OutputLineKind::DebugStop) {
            EXPECT_EQ(record.failure, FailureReason::DebugStop);
            EXPECT_EQ(record.errorMessage, "boom");
        }
        compile::AdvanceOutputContext(context, record);
        // The frames go on until the stop.
        EXPECT_EQ(context.inDebugBlock, c.kind != OutputLineKind::DebugStop);
    }

    // The block's marker is a new-style program's; with nothing the program printed
    // before it, the stop has no error of its own.
    compile::OutputContext old;
    old.launching = true;
    old.programRunning = true;
    // An old-style context never takes the marker as a block start.
    EXPECT_FALSE(compile::RecognizeOutputLine("{{*** DEBUG ***}}", old).debugBlockStarts);
    compile::OutputContext quiet;
    quiet.newStyle = true;
    quiet.launching = true;
    quiet.programRunning = true;
    // A new-style launch takes the marker as a block start. Its runtimeError is empty because no
    // program line reported one.
    const compile::OutputLineRecord marker = compile::RecognizeOutputLine("{{*** DEBUG ***}}", quiet);
    EXPECT_TRUE(marker.debugBlockStarts);
    EXPECT_EQ(marker.runtimeError, "");
}

// A release build's program ends at its run-time error without a debug block, and wake
// then reports the failed command: the program's lines are its output, wake's report
// from its first line on is the build log's and no error of the build (the run-time
// error stays the launch's message). Another compiler's program printing the same line
// is still printing its own output.
TEST(BuildOutput, WakesReportOfAFailedProgramIsTheBuildLogs) {
    compile::OutputContext context = WakeLaunch();
    // As in the debug test, the "Running " line with the stem's path is what starts the program.
    compile::AdvanceOutputContext(
        context, compile::RecognizeOutputLine(
                     std::string("Running ") + kWakeNullErrorStem + ".products/linux/x", context));
    ASSERT_TRUE(context.programRunning);
    std::vector<std::string> program, log;
    // The release build's text: the program's lines followed directly by wake's report, with no
    // debug block between them.
    std::istringstream lines(std::string(kWakeNullErrorProgram) + kWakeNullErrorReport);
    for (std::string line; std::getline(lines, line);) {
        const compile::OutputLineRecord record = compile::RecognizeOutputLine(line, context);
        // No line raises a failure, not even wake's fatal error, while the program's report is
        // being read.
        EXPECT_EQ(record.failure, FailureReason::None) << line;
        // Empty lines (the bell's, once it is taken out) are shown in neither view.
        EXPECT_EQ(record.kind == OutputLineKind::Dropped, record.text.empty()) << line;
        if (record.kind != OutputLineKind::Dropped)
            (record.kind == OutputLineKind::ProgramOutput ? program : log).push_back(record.text);
        compile::AdvanceOutputContext(context, record);
    }
    // The program's list ends with the collector's line. Everything from wake's "error: in
    // building" on belongs to the log.
    EXPECT_EQ(program, (std::vector<std::string>{"before the crash",
                                                 "Wonkey Runtime Error: SIGNAL: Memory access violation",
                                                 "GC state=IDLE"}));
    EXPECT_EQ(log, (std::vector<std::string>{"error: in building: System command failed:",
                                             "\"/tmp/proj/nullerr.products/linux/nullerr\"",
                                             "errors:", "wake: fatal error: Internal wake build error"}));
    // The run-time error from the program's report stays in the context for the launch's message,
    // while no error is kept.
    EXPECT_EQ(context.runtimeError, "SIGNAL: Memory access violation");
    EXPECT_FALSE(context.errorKept);

    compile::OutputContext monkey2 = WakeLaunch();
    monkey2.wake = false;
    monkey2.programRunning = true;
    // With wake off, the same line while the program runs is program output, so handing it to the
    // log depends on wake.
    EXPECT_EQ(compile::RecognizeOutputLine("error: in building: System command failed:", monkey2).kind,
              OutputLineKind::ProgramOutput);
}

// A run-time error the program reports, in the old and new runtimes' forms: the record
// carries its message (a release build's launch that then fails reports it), and a
// debug block after it takes it as the stop's message. The collector's state after a
// signal is no message; a DebugStop() prints only the block, so the line before it is
// the program's own and stands as the message.
TEST(BuildOutput, TheRunTimeErrorBeforeADebugBlockIsItsMessage) {
    // These cases fix which line becomes the stop's message. A reported run-time error survives a
    // later program line. The collector's state line is passed over. Otherwise the last program
    // line stands as the message. A line with more than one word before "Runtime Error", or with
    // no colon after it, is not a report.
    const struct {
        const char* name;
        std::vector<std::string> lines;  // the program's, before the block
        std::string reported;            // the last line's run-time error
        std::string message;
    } cases[] = {
        {"a signal and the collector's state",
         {"Wonkey Runtime Error: SIGNAL: Memory access violation", "GC state=IDLE"},
         "",
         "SIGNAL: Memory access violation"},
        {"a new runtime's error",
         {"hello", "Wonkey Runtime Error: Null object"},
         "Null object",
         "Null object"},
        {"an old runtime's error",
         {"Monkey Runtime Error : Array index out of range"},
         "Array index out of range",
         "Array index out of range"},
        {"another line after the report",
         {"Wonkey Runtime Error: Null object", "from a thread"},
         "",
         "Null object"},
        {"RuntimeError(msg) or DebugStop()", {"before", "Stopped here"}, "", "Stopped here"},
        {"the collector's state alone", {"before", "GC state=IDLE"}, "", "before"},
        {"more than one word before it", {"my Wonkey Runtime Error: x"}, "", "my Wonkey Runtime Error: x"},
        {"no colon after it", {"Wonkey Runtime Error x"}, "", "Wonkey Runtime Error x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        compile::OutputContext context = WakeLaunch();
        // Set directly, so the case needs no "Running" line.
        context.programRunning = true;
        compile::OutputLineRecord record;
        for (const std::string& line : c.lines) {
            record = compile::RecognizeOutputLine(line, context);
            EXPECT_EQ(record.kind, OutputLineKind::ProgramOutput);
            compile::AdvanceOutputContext(context, record);
        }
        // Only the last program line's record is checked; its runtimeError is empty whenever that
        // line is not itself a report.
        EXPECT_EQ(record.runtimeError, c.reported);
        const compile::OutputLineRecord marker = compile::RecognizeOutputLine("{{*** DEBUG ***}}", context);
        ASSERT_TRUE(marker.debugBlockStarts);
        // The marker must be advanced before the frame, since the frame's errorMessage is where
        // the carried message shows.
        compile::AdvanceOutputContext(context, marker);
        EXPECT_EQ(compile::RecognizeOutputLine(">Main:Void();/p/a.wx;3;1", context).errorMessage, c.message);
    }
}

}  // namespace

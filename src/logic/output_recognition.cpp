#include "logic/output_recognition.h"

#include <algorithm>

#include "logic/paths.h"
#include "logic/text_helpers.h"

namespace compile {

namespace {

constexpr char kBell = 7;
constexpr char kEscape = 27;
constexpr const char* kErrorMarker = " : Error : ";
constexpr const char* kDebugStopOpen = "{{~~";
constexpr const char* kDebugStopClose = "~~}}";
constexpr const char* kStoppedReturnCode = "return code=65280";
// A new-style program's debug stop: its error, then this line, then its call frames
// ">FUNCTION;PATH;LINE;COLUMN", innermost first, then the variables.
constexpr std::string_view kDebugBlockMarker = "{{*** DEBUG ***}}";
constexpr char kFrameMark = '>';
constexpr char kFrameFieldSeparator = ';';
// An old-style compiler's last step, after which a launch runs the program.
constexpr std::string_view kBuildStep = "Building...";
// "Monkey Runtime Error : Array index out of range", "Wonkey Runtime Error: SIGNAL: ...":
// one word, then this, then a colon (with or without a blank before it).
constexpr std::string_view kRuntimeErrorMarker = " Runtime Error";
constexpr char kRuntimeErrorColon = ':';
// A threaded Wonkey runtime's report of its collector after a signal's run-time error:
// never the error itself.
constexpr std::string_view kCollectorStatePrefix = "GC state=";
// wake's report of a program that failed, which it writes once the program has ended:
// this line, the program's path, and wake's own error.
constexpr std::string_view kWakeCommandFailed = "error: in building: System command failed:";
// A new-style compiler names the program it starts: "Running: path" or "Running path".
constexpr std::string_view kRunningColon = "Running: ";
constexpr std::string_view kRunning = "Running ";
// "sh: 1: /path/server: not found", "bash: server: command not found".
constexpr std::string_view kShellSuffix = "sh:";
constexpr std::string_view kNotFoundSuffix = ": not found";
constexpr std::string_view kCommandNotFoundSuffix = ": command not found";

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           core::EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           core::EqualsNoCase(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

bool ContainsNoCase(const std::string& text, std::string_view part) {
    return core::FindTextNoCase(text, part) != std::string::npos;
}

std::string PlatformSeparators(std::string path, const core::PlatformRules& rules) {
    std::replace(path.begin(), path.end(), '/', rules.separator);
    return path;
}

void ParseCompilerError(const std::string& text, std::size_t marker, const OutputContext& context,
                        OutputLineRecord& record) {
    const std::size_t markerSize = std::string_view(kErrorMarker).size();
    std::size_t messageStart = marker + markerSize;
    std::size_t second = text.find(kErrorMarker, messageStart);
    record.failure = FailureReason::CompilerError;
    record.errorMessage =
        text.substr(messageStart, second == std::string::npos ? std::string::npos : second - messageStart);
    std::string location(core::TrimBlanks(std::string_view(text).substr(0, marker)));

    if (context.newStyle) {
        // "file [line]"
        record.errorFile = location;
        std::size_t bracket = location.rfind('[');
        if (!location.empty() && location.back() == ']' && bracket != std::string::npos) {
            std::string line = location.substr(bracket + 1);
            while (!line.empty() && line.back() == ']') line.pop_back();
            record.errorLine = line;
            record.errorFile = std::string(core::TrimBlanks(std::string_view(location).substr(0, bracket)));
        }
        record.errorFile = PlatformSeparators(record.errorFile, context.rules);
        return;
    }
    // "file<line>"; a file name that holds "<" itself keeps everything up to the last one.
    if (location.empty()) {
        record.errorFile = context.buildFile;
        return;
    }
    record.errorFile = location;
    std::size_t open = location.rfind('<');
    if (open != std::string::npos) {
        std::size_t close = location.find('>', open);
        record.errorLine =
            location.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        std::size_t cut = std::min(location.size(), record.errorLine.size() + 2);
        record.errorFile =
            std::string(core::TrimBlanks(std::string_view(location).substr(0, location.size() - cut)));
    }
    record.errorFile = PlatformSeparators(record.errorFile, context.rules);
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "PATH [LINE:COL]" or "PATH [LINE]", "PATH:LINE:COL" or "PATH:LINE": the file and the
// line; false when the location has no line number or no file.
bool ParseMessageLocation(std::string_view location, std::string& file, std::string& line) {
    location = core::TrimBlanks(location);
    if (!location.empty() && location.back() == ']') {
        const std::size_t open = location.rfind('[');
        if (open == std::string_view::npos) return false;
        const std::string_view inside = location.substr(open + 1, location.size() - open - 2);
        const std::string_view number = inside.substr(0, inside.find(':'));
        if (!IsDigits(number)) return false;
        file = std::string(core::TrimBlanks(location.substr(0, open)));
        line = std::string(number);
        return !file.empty();
    }
    std::size_t colon = location.rfind(':');
    if (colon == std::string_view::npos || !IsDigits(location.substr(colon + 1))) return false;
    std::string_view number = location.substr(colon + 1);
    // A column after the line: both are numbers.
    const std::size_t before = colon == 0 ? std::string_view::npos : location.rfind(':', colon - 1);
    if (before != std::string_view::npos && IsDigits(location.substr(before + 1, colon - before - 1))) {
        number = location.substr(before + 1, colon - before - 1);
        colon = before;
    }
    file = std::string(core::TrimBlanks(location.substr(0, colon)));
    line = std::string(number);
    return !file.empty();
}

// A new-style compiler's "LOCATION: error: MESSAGE" or "LOCATION: warning: MESSAGE"
// (letter case ignored). The file may hold blanks and colons: the first severity word
// after a location that reads as one is taken.
struct LocatedMessage {
    bool found = false;
    bool warning = false;
    std::string file;
    std::string line;
    std::string message;
};

LocatedMessage FindLocatedMessage(const std::string& text) {
    constexpr std::string_view kSeverities[] = {": error:", ": warning:"};
    LocatedMessage located;
    for (std::size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 1)) {
        for (std::string_view severity : kSeverities) {
            if (!core::EqualsNoCase(std::string_view(text).substr(colon, severity.size()), severity))
                continue;
            if (!ParseMessageLocation(std::string_view(text).substr(0, colon), located.file, located.line))
                continue;
            located.found = true;
            located.warning = severity == kSeverities[1];
            located.message =
                std::string(core::TrimBlanks(std::string_view(text).substr(colon + severity.size())));
            return located;
        }
    }
    return {};
}

bool IsShellNotFoundLine(const std::string& text) {
    const std::size_t firstBlank = text.find(' ');
    if (firstBlank == std::string::npos) return false;
    const std::string_view firstWord = std::string_view(text).substr(0, firstBlank);
    return firstWord.size() >= kShellSuffix.size() &&
           firstWord.substr(firstWord.size() - kShellSuffix.size()) == kShellSuffix &&
           (EndsWithNoCase(text, kNotFoundSuffix) || EndsWithNoCase(text, kCommandNotFoundSuffix));
}

// A debug block's call frame ">FUNCTION;PATH;LINE;COLUMN": its file and line. False for
// a line that is no frame and for a frame that names no source file. The path may hold
// the separator itself: the line and column are the last two fields.
bool ParseDebugFrame(std::string_view text, std::string& file, std::string& line) {
    if (text.empty() || text.front() != kFrameMark) return false;
    const std::size_t pathStart = text.find(kFrameFieldSeparator);
    const std::size_t columnStart = text.rfind(kFrameFieldSeparator);
    if (pathStart == std::string_view::npos || columnStart <= pathStart) return false;
    const std::size_t lineStart = text.rfind(kFrameFieldSeparator, columnStart - 1);
    if (lineStart <= pathStart) return false;
    const std::string_view number = text.substr(lineStart + 1, columnStart - lineStart - 1);
    const std::string_view path = core::TrimBlanks(text.substr(pathStart + 1, lineStart - pathStart - 1));
    if (path.empty() || !IsDigits(number)) return false;
    file = std::string(path);
    line = std::string(number);
    return true;
}

// The record of a debug stop at the place (either may be empty), with the run-time
// error reported before it.
void MarkDebugStop(OutputLineRecord& record, const std::string& file, std::string line,
                   const OutputContext& context) {
    record.kind = OutputLineKind::DebugStop;
    record.failure = FailureReason::DebugStop;
    record.style = kOutputStyleError;
    record.errorMessage = context.runtimeError;
    record.errorFile = PlatformSeparators(file, context.rules);
    record.errorLine = std::move(line);
}

// "Running: anything" (the older form), or "Running " and the program's absolute path.
bool IsProgramRunningLine(const std::string& text, const core::PlatformRules& rules) {
    if (StartsWithNoCase(text, kRunningColon)) return true;
    if (!StartsWithNoCase(text, kRunning)) return false;
    return core::IsAbsolutePath(core::TrimBlanks(std::string_view(text).substr(kRunning.size())), rules);
}

// The message of "WORD Runtime Error : MESSAGE" or "WORD Runtime Error: MESSAGE", or "".
std::string RuntimeErrorOf(const std::string& text) {
    const std::size_t marker = text.find(kRuntimeErrorMarker);
    if (marker == std::string::npos || marker == 0 || text.find(' ') < marker) return "";
    const std::string_view rest =
        core::TrimBlanks(std::string_view(text).substr(marker + kRuntimeErrorMarker.size()));
    if (rest.empty() || rest.front() != kRuntimeErrorColon) return "";
    return std::string(core::TrimBlanks(rest.substr(1)));
}

void RecognizeFirstError(const std::string& text, const OutputContext& context, OutputLineRecord& record) {
    std::size_t marker = text.find(kErrorMarker);
    if (marker != std::string::npos) {
        ParseCompilerError(text, marker, context, record);
        return;
    }
    if (context.newStyle) {
        LocatedMessage located = FindLocatedMessage(text);
        if (!located.found || located.warning) return;
        record.failure = FailureReason::CompilerError;
        record.errorFile = PlatformSeparators(located.file, context.rules);
        record.errorLine = std::move(located.line);
        record.errorMessage = std::move(located.message);
        return;
    }
    if (StartsWithNoCase(text, "TRANS FAILED: "))
        record.failure = FailureReason::TransFailed;
    else if (StartsWithNoCase(text, "Build FAILED."))
        record.failure = FailureReason::TargetFailed;
    else if (text.find("error LNK1168:") != std::string::npos)
        record.failure = FailureReason::NoOverwrite;
    if (record.failure != FailureReason::None) record.errorFile = context.buildFile;
}

}  // namespace

std::string StripEscapeSequences(const std::string& line) {
    std::string text;
    text.reserve(line.size());
    for (char c : line)
        if (c != kBell) text += c;
    for (std::size_t esc = text.find(kEscape); esc != std::string::npos; esc = text.find(kEscape, esc)) {
        std::size_t m = text.find('m', esc);
        if (m == std::string::npos) break;
        text.erase(esc, m - esc + 1);
    }
    return text;
}

OutputLineRecord RecognizeOutputLine(std::string rawLine, const OutputContext& context) {
    OutputLineRecord record;
    record.text = context.wake ? StripEscapeSequences(rawLine) : std::move(rawLine);
    const std::string& text = record.text;
    if (text.empty()) return record;

    const std::size_t openSize = std::string_view(kDebugStopOpen).size();
    if (text.size() >= 2 * openSize && StartsWithNoCase(text, kDebugStopOpen) &&
        EndsWithNoCase(text, kDebugStopClose)) {
        std::string inner = text.substr(openSize, text.size() - 2 * openSize);
        std::size_t open = inner.find('<');
        std::string line;
        if (open != std::string::npos) {
            std::size_t close = inner.find('>', open);
            line = inner.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        MarkDebugStop(record, inner.substr(0, open), std::move(line), context);
        return record;
    }
    if (EndsWithNoCase(text, kStoppedReturnCode)) {
        MarkDebugStop(record, "", "", context);
        record.kind = OutputLineKind::ReturnCodeStop;
        return record;
    }
    if (context.inDebugBlock) {
        // The first frame that names a source file is the stop's place; frames without
        // one are shown as they are; anything else ends the frames without a place.
        std::string file, line;
        if (ParseDebugFrame(text, file, line)) {
            MarkDebugStop(record, file, std::move(line), context);
            return record;
        }
        if (text.front() != kFrameMark) {
            MarkDebugStop(record, "", "", context);
            return record;
        }
    }
    // The program reports its run-time error before the debug stop that ends it, in
    // either view.
    record.runtimeError = RuntimeErrorOf(text);
    if (context.newStyle && core::TrimBlanks(text) == kDebugBlockMarker) {
        // The run-time error the program reported before the block, else the line before
        // it (a message of its own, or what it printed before a DebugStop()).
        record.debugBlockStarts = true;
        record.runtimeError = context.runtimeError.empty() ? context.lastProgramLine : context.runtimeError;
    }
    record.programEnds = context.programRunning && context.wake && !context.programEnded &&
                         core::TrimBlanks(text) == kWakeCommandFailed;
    if (context.programRunning && !context.programEnded && !record.programEnds) {
        record.kind = OutputLineKind::ProgramOutput;
        return record;
    }

    record.kind = OutputLineKind::BuildLog;
    if (ContainsNoCase(text, " error"))
        record.style = kOutputStyleError;
    else if (ContainsNoCase(text, " warning"))
        record.style = kOutputStyleWarning;
    if (context.newStyle) {
        // The severity a located message names decides, whatever its path holds.
        if (const LocatedMessage located = FindLocatedMessage(text); located.found)
            record.style = located.warning ? kOutputStyleWarning : kOutputStyleError;
    }
    // The compiler's report of how the program ended: what went wrong is the program's
    // run-time error, not an error of the build.
    if (context.programEnded || record.programEnds) return record;

    if (!context.launching) {
        record.buildSucceeded = ContainsNoCase(text, "Build succeeded");
    } else if (!context.errorKept) {
        record.programStarts =
            context.newStyle ? IsProgramRunningLine(text, context.rules)
                             : StartsWithNoCase(text, "Time Elapsed ") || text == "** BUILD SUCCEEDED **";
        record.buildStepStarts = !context.newStyle && core::TrimBlanks(text) == kBuildStep;
    }
    if (context.errorKept) return record;
    RecognizeFirstError(text, context, record);
    // What a launch was to run is missing: the launch failed, whatever the exit code.
    if (record.failure == FailureReason::None && context.launching && IsShellNotFoundLine(text)) {
        record.failure = FailureReason::ShellNotFound;
        record.style = kOutputStyleError;
        record.errorMessage = text;
    }
    return record;
}

void AdvanceOutputContext(OutputContext& context, const OutputLineRecord& record) {
    if (record.programStarts) context.programRunning = true;
    if (record.programEnds) context.programEnded = true;
    if (record.buildStepStarts) context.programMayStart = true;
    if (record.failure != FailureReason::None) context.errorKept = true;
    if (!record.runtimeError.empty()) context.runtimeError = record.runtimeError;
    if (record.debugBlockStarts)
        context.inDebugBlock = true;
    else if (record.kind == OutputLineKind::DebugStop)
        context.inDebugBlock = false;
    else if (context.newStyle && !context.inDebugBlock && record.kind == OutputLineKind::ProgramOutput &&
             !record.text.starts_with(kCollectorStatePrefix))
        context.lastProgramLine = record.text;
}

FailureText FailureMessageKeys(FailureReason reason) {
    switch (reason) {
        case FailureReason::TransFailed:
            return {{"Build.BuildFailed", "Build.TryDeleteFolder"}};
        case FailureReason::TargetFailed:
            return {{"Build.BuildFailed", "Build.TryDeleteFolder", "Build.TargetError"}};
        case FailureReason::NoOverwrite:
            return {{"Build.BuildFailed", "Build.NoOverwrite"}};
        case FailureReason::DebugStop:
            return {{"Build.NoDebugStop"}};
        case FailureReason::None:
        case FailureReason::CompilerError:
        case FailureReason::ShellNotFound:
            break;
    }
    return {};
}

}  // namespace compile

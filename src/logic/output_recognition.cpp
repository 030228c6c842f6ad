#include "logic/output_recognition.h"

#include <algorithm>

#include "logic/text_helpers.h"

namespace compile {

namespace {

constexpr char kBell = 7;
constexpr char kEscape = 27;
constexpr const char* kErrorMarker = " : Error : ";
constexpr const char* kDebugStopOpen = "{{~~";
constexpr const char* kDebugStopClose = "~~}}";
constexpr const char* kStoppedReturnCode = "return code=65280";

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

void RecognizeFirstError(const std::string& text, const OutputContext& context, OutputLineRecord& record) {
    std::size_t marker = text.find(kErrorMarker);
    if (marker != std::string::npos) {
        ParseCompilerError(text, marker, context, record);
        return;
    }
    if (context.newStyle) return;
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
        record.kind = OutputLineKind::DebugStop;
        record.failure = FailureReason::DebugStop;
        record.style = kOutputStyleError;
        record.errorFile = PlatformSeparators(inner.substr(0, open), context.rules);
        if (open != std::string::npos) {
            std::size_t close = inner.find('>', open);
            record.errorLine =
                inner.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        return record;
    }
    if (EndsWithNoCase(text, kStoppedReturnCode)) {
        record.kind = OutputLineKind::ReturnCodeStop;
        record.failure = FailureReason::DebugStop;
        record.style = kOutputStyleError;
        return record;
    }
    if (context.programRunning) {
        record.kind = OutputLineKind::ProgramOutput;
        return record;
    }

    record.kind = OutputLineKind::BuildLog;
    if (ContainsNoCase(text, " error"))
        record.style = kOutputStyleError;
    else if (ContainsNoCase(text, " warning"))
        record.style = kOutputStyleWarning;

    if (!context.launching) {
        record.buildSucceeded = ContainsNoCase(text, "Build succeeded");
    } else if (!context.errorKept) {
        record.programStarts =
            context.newStyle ? StartsWithNoCase(text, "Running: ")
                             : StartsWithNoCase(text, "Time Elapsed ") || text == "** BUILD SUCCEEDED **";
    }
    if (!context.errorKept) RecognizeFirstError(text, context, record);
    return record;
}

void AdvanceOutputContext(OutputContext& context, const OutputLineRecord& record) {
    if (record.programStarts) context.programRunning = true;
    if (record.failure != FailureReason::None) context.errorKept = true;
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
            break;
    }
    return {};
}

}  // namespace compile

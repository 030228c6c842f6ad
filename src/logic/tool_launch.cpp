/*
 * Turns a stored external tool and its macro values into the plan for one run, and later judges
 * that run, without opening files or starting processes. The parameter template is split into
 * arguments before macros are expanded in each one, the working folder is resolved, and on Windows
 * a batch tool's program and arguments are replaced by one cmd.exe line in which each argument is
 * quoted where needed and each "%" is neutralised. The TempFile copy is planned and named from a
 * token the caller supplies. After the run, the judge functions turn the start, wait and exit code
 * into a ToolRunOutcome, whose warning and status texts are translated here.
 */
#include "logic/tool_launch.h"

#include <cstdio>

#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"

namespace compile {

namespace {

constexpr char kQuote = '"';
constexpr char kBackslash = '\\';
// Placeholder names that TranslateWithValue replaces in the translated warning and status
// messages.
constexpr const char* kFilePlaceholder = "FILE";
constexpr const char* kNamePlaceholder = "NAME";
constexpr const char* kDoneKey = "Misc.Done";
constexpr const char* kStoppedKey = "Misc.Stopped";

// Extensions Windows hands to cmd.exe whatever program is asked for.
constexpr std::string_view kBatchExtensions[] = {"bat", "cmd"};
// /e:ON keeps the "%cd:~,%" substring form working, /v:OFF keeps "!" plain text, /d
// skips the user's AutoRun commands. The quote opened here closes after the arguments.
constexpr std::string_view kBatchLinePrefix = "cmd.exe /e:ON /v:OFF /d /c \"";
// ASCII punctuation cmd reads as plain text outside quotes.
constexpr std::string_view kBatchPlainPunctuation = "#$*+-./:?@\\_";
// Put before a "%", this makes it plain text: "%cd:~,%" is an empty substring of the
// current folder, so the "%" that follows can never open a variable.
constexpr std::string_view kInertPercentPrefix = "%%cd:~,";

// Sixteen hexadecimal digits cover all 64 bits of the token; the buffer holds one more byte for
// the terminating NUL.
constexpr int kTokenHexDigits = 16;
constexpr char kTokenSeparator = '-';
// UTF-8 continuation bytes have the top bits 10, so masking with 0xC0 and comparing to 0x80 finds
// them.
constexpr unsigned char kUtf8ContinuationMask = 0xC0;
constexpr unsigned char kUtf8ContinuationBits = 0x80;
constexpr unsigned char kAsciiDelete = 0x7F;
constexpr char32_t kFirstC1Control = 0x80;
constexpr char32_t kLastC1Control = 0x9F;

// Only space and tab separate arguments; other whitespace stays inside an argument.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// cmd ends a command at any of these, so no part of the line may hold one.
bool EndsCommandLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

bool IsAsciiAlphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Covers the C0 controls, DEL and the C1 range 0x80 to 0x9F.
bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || codePoint == kAsciiDelete ||
           (codePoint >= kFirstC1Control && codePoint <= kLastC1Control);
}

// Whether cmd could read anything in the argument, or it would vanish unquoted.
bool BatchArgumentNeedsQuotes(std::string_view arg) {
    // An empty argument needs quotes to survive as "", and a final backslash also forces quotes,
    // after which AppendBatchArgument doubles it before the closing quote.
    if (arg.empty() || arg.back() == kBackslash) return true;
    std::size_t pos = 0;
    while (pos < arg.size()) {
        // DecodeUtf8 advances pos; only ASCII outside letters, digits and the plain punctuation
        // forces quoting, so non-control characters from 0xA0 up pass. Example: "a.txt" needs
        // none, "a b" and "50%" do.
        const char32_t codePoint = core::DecodeUtf8(arg, pos);
        if (IsControl(codePoint)) return true;
        if (codePoint < kFirstC1Control && !IsAsciiAlphanumeric(static_cast<unsigned char>(codePoint)) &&
            kBatchPlainPunctuation.find(static_cast<char>(codePoint)) == std::string_view::npos)
            return true;
    }
    return false;
}

// Quotes by the C runtime's rules (backslashes doubled only before a quote, a quote
// doubled), which also keep cmd's quote count even, and makes every "%" inert.
void AppendBatchArgument(std::string& line, std::string_view arg) {
    const bool quote = BatchArgumentNeedsQuotes(arg);
    if (quote) line += kQuote;
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == kBackslash) {
            ++backslashes;
        } else {
            if (c == kQuote) {
                // Backslashes are appended as they arrive; this adds the same count again before a
                // quote, then a second quote, so a\"b becomes a\\""b.
                line.append(backslashes, kBackslash);
                line += kQuote;
            } else if (c == '%') {
                // The prefix goes before the "%" itself, so "50%" becomes 50%%cd:~,% whether or
                // not the argument is quoted.
                line += kInertPercentPrefix;
            }
            backslashes = 0;
        }
        line += c;
    }
    if (quote) {
        line.append(backslashes, kBackslash);
        line += kQuote;
    }
}

std::string FormatToken(std::uint64_t token) {
    char digits[kTokenHexDigits + 1];
    // Zero-padded lowercase hex, e.g. token 42 gives "000000000000002a".
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(token));
    return digits;
}

// The text cut to at most `limit` bytes, never inside a UTF-8 character.
std::string_view CutToBytes(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    // If the byte at the cut is a continuation byte, step back to its lead byte so the whole
    // character is dropped. Example: "aé" (61 C3 A9) cut to 2 gives "a".
    while (end > 0 &&
           (static_cast<unsigned char>(text[end]) & kUtf8ContinuationMask) == kUtf8ContinuationBits)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::vector<std::string> SplitToolParameters(std::string_view parameters) {
    std::vector<std::string> args;
    std::string current;
    // started marks that an argument exists even while it is empty, which is how "" yields an
    // empty argument; an unclosed quote keeps the rest in the last argument. Example: say "b c" ""
    // gives say, b c and an empty argument.
    bool started = false;
    bool quoted = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const char c = parameters[i];
        if (c == kQuote) {
            // Inside a quoted stretch two quotes give one: "say ""hi""" gives say "hi".
            if (quoted && i + 1 < parameters.size() && parameters[i + 1] == kQuote) {
                current += kQuote;
                ++i;
            } else {
                quoted = !quoted;
            }
            started = true;
        } else if (!quoted && IsBlank(c)) {
            if (started) args.push_back(std::move(current));
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started) args.push_back(std::move(current));
    return args;
}

std::vector<std::string> ExpandToolArguments(std::string_view parameters, const ToolMacroValues& values) {
    std::vector<std::string> args = SplitToolParameters(parameters);
    // Expanding after splitting keeps a macro value with blanks or quotes inside its one argument.
    for (std::string& arg : args) arg = ExpandToolMacros(arg, values);
    return args;
}

std::string ResolveToolFolder(std::string_view expandedFolder, std::string_view activeDocumentPath,
                              std::string_view homeFolder, const core::PlatformRules& rules) {
    if (!expandedFolder.empty()) return std::string(expandedFolder);
    std::string documentFolder = core::PathFolder(activeDocumentPath, rules);
    if (!documentFolder.empty()) return documentFolder;
    return std::string(homeFolder);
}

ToolTempCopy PlanToolTempCopy(const ExternalTool& tool, int trigger, bool haveDocument,
                              const std::string& documentPath, const std::string& buildFile,
                              const ToolMacroValues& values, const core::PlatformRules& rules) {
    ToolTempCopy copy;
    // Returns wanted false when the tool lacks the TempFile flag, the macro already has a value,
    // or there is no document.
    if (!(tool.flags & ToolTempFile) || !values[MacroTempFile].empty() || !haveDocument) return copy;
    copy.wanted = true;
    copy.sourcePath = IsBuildTrigger(trigger) ? buildFile : documentPath;
    copy.baseName = core::PathFileName(copy.sourcePath, true, rules);
    copy.extension = core::PathExtension(copy.sourcePath, rules);
    return copy;
}

std::string GetToolTempFile(std::string_view folder, std::string_view baseName, std::string_view extension,
                            std::uint64_t randomToken, const core::PlatformRules& rules) {
    // Example: base "report", extension "txt", token 1 gives report-0000000000000001.txt; the
    // fixed part is 21 bytes, leaving 234 for the base.
    const std::string suffix = kTokenSeparator + FormatToken(randomToken);
    const std::string extensionPart = extension.empty() ? std::string() : "." + std::string(extension);
    const std::size_t fixed = suffix.size() + extensionPart.size();
    // When the fixed part alone reaches the limit, room is 0 and the base is cut to nothing.
    const std::size_t room = fixed < kMaxToolTempNameBytes ? kMaxToolTempNameBytes - fixed : 0;
    const std::string_view base = baseName.empty() ? std::string_view(kToolTempDefaultBase) : baseName;
    std::string path = folder.empty() ? std::string() : core::EnsureTrailingBackslash(folder, rules);
    path += CutToBytes(base, room);
    return path + suffix + extensionPart;
}

bool IsBatchTool(std::string_view executable, const core::PlatformRules& rules) {
    if (rules.flavor != core::PlatformFlavor::Windows) return false;
    // Trailing dots and blanks are stripped first, so "run.BAT. " is seen as "run.BAT" and matches
    // regardless of case.
    while (!executable.empty() && (executable.back() == '.' || executable.back() == ' '))
        executable.remove_suffix(1);
    const std::string extension = core::PathExtension(executable, rules);
    for (std::string_view batch : kBatchExtensions)
        if (core::EqualsNoCase(extension, batch)) return true;
    return false;
}

std::optional<std::string> BuildBatchCommandLine(std::string_view script,
                                                 const std::vector<std::string>& args) {
    // A file name cannot hold a quote, and a final backslash would escape the closing one.
    if (script.empty() || script.back() == kBackslash || script.find(kQuote) != std::string_view::npos)
        return {};
    for (char c : script)
        if (EndsCommandLine(c)) return {};
    // The prefix already opened the outer quote; the script gets its own quotes inside it, e.g.
    // cmd.exe /e:ON /v:OFF /d /c ""C:\t\x.bat" "a b"".
    std::string line(kBatchLinePrefix);
    line += kQuote;
    line += script;
    line += kQuote;
    for (const std::string& arg : args) {
        for (char c : arg)
            if (EndsCommandLine(c)) return {};
        line += ' ';
        AppendBatchArgument(line, arg);
    }
    line += kQuote;
    return line;
}

ToolStartCheck CheckToolStart(const ExternalTool& tool, bool executableNamesFile) {
    // The empty executable is checked first, so it counts as nothing to run even when no file
    // check was possible.
    if (tool.executable.empty()) return ToolStartCheck::NothingToRun;
    return executableNamesFile ? ToolStartCheck::Run : ToolStartCheck::Missing;
}

ToolLaunch MakeToolLaunch(const ExternalTool& tool, const ToolMacroValues& values,
                          std::string_view activeDocumentPath, std::string_view homeFolder,
                          const core::PlatformRules& rules) {
    ToolLaunch launch;
    launch.program = tool.executable;
    launch.args = ExpandToolArguments(tool.parameters, values);
    launch.workingFolder = ResolveToolFolder(ExpandToolMacros(tool.workingFolder, values), activeDocumentPath,
                                             homeFolder, rules);
    launch.environment = ToolEnvironment(values);
    launch.hidden = (tool.flags & ToolHidden) != 0;
    // A Cancel-only tool is waited for and its exit code read, but shows no status, since
    // showStatus needs Wait.
    launch.waitForEnd = (tool.flags & (ToolWait | ToolCancel)) != 0;
    launch.readExitCode = (tool.flags & ToolCancel) != 0;
    launch.showStatus = (tool.flags & ToolWait) && !launch.hidden;
    launch.valid = !launch.program.empty();
    // For a batch tool, valid follows whether the line could be built, and the interpreter is used
    // only when it could.
    if (launch.valid && IsBatchTool(launch.program, rules)) {
        std::optional<std::string> line = BuildBatchCommandLine(launch.program, launch.args);
        launch.valid = line.has_value();
        launch.throughCommandInterpreter = launch.valid;
        if (line) launch.commandLine = std::move(*line);
    }
    return launch;
}

ToolRunOutcome JudgeMissingTool(const ExternalTool& tool) {
    ToolRunOutcome outcome;
    // ok stays false; the warning is left out only with NoWarn.
    if (!(tool.flags & ToolNoWarn)) {
        outcome.warningKey = kToolMissingKey;
        outcome.warningFile = tool.executable;
    }
    return outcome;
}

ToolRunOutcome JudgeToolRun(const ExternalTool& tool, bool started, std::optional<int> exitCode) {
    ToolRunOutcome outcome;
    if (started) {
        // Without Cancel a started run is ok whatever the exit code; with Cancel it needs a
        // present code equal to 0.
        outcome.ok = !(tool.flags & ToolCancel) || (exitCode && *exitCode == 0);
    } else if (!(tool.flags & ToolNoWarn)) {
        outcome.warningKey = kToolFailedKey;
        outcome.warningFile = tool.executable;
    }
    return outcome;
}

ToolRunOutcome JudgeToolWait(const ExternalTool& tool, ToolWaitEnd end, std::optional<int> exitCode) {
    switch (end) {
        case ToolWaitEnd::Ended:
            return JudgeToolRun(tool, true, exitCode);
        case ToolWaitEnd::Stopped:
            return ToolRunOutcome{};
        case ToolWaitEnd::TimedOut:
            // ok is true and the warning is set even with NoWarn.
            return ToolRunOutcome{true, kWaitTimedOutKey, tool.executable};
    }
    // Reached only for a value outside the listed enumerators, and gives a failed run without a
    // warning.
    return ToolRunOutcome{};
}

std::string ToolWarningText(const ToolRunOutcome& outcome) {
    if (!outcome.warningKey) return "";
    return core::TranslateWithValue(kFilePlaceholder, outcome.warningFile, outcome.warningKey);
}

std::string ToolRunningStatus(const ExternalTool& tool) {
    return core::TranslateWithValue(kNamePlaceholder, tool.name, kToolRunningKey);
}

std::string ToolDoneStatus(const ExternalTool& tool) {
    // Appends the translated word after a space to the running text.
    return ToolRunningStatus(tool) + " " + core::Translate(kDoneKey);
}

std::string ToolStoppedStatus(const ExternalTool& tool) {
    return ToolRunningStatus(tool) + " " + core::Translate(kStoppedKey);
}

}  // namespace compile

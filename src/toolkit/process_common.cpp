// Platform-neutral pieces of the child-process layer: line splitting, the process-tree
// walk and Windows command-line quoting. The POSIX and Win32 implementations share them.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <set>

#include "toolkit/process.h"

namespace tk {

namespace {

bool EndsLine(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

void EmitLine(LineSplitter& splitter, const LineSink& emit) {
    if (!splitter.line.empty()) emit(std::move(splitter.line));
    splitter.line.clear();
    splitter.overflow = false;
}

}  // namespace

void FeedLineBytes(LineSplitter& splitter, const char* data, std::size_t size, const LineSink& emit) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        bool atEnd = i == size;
        if (!atEnd && !EndsLine(data[i])) continue;
        // Bytes [start, i) belong to the current line.
        if (!splitter.overflow) {
            std::size_t room = kMaxOutputLineBytes - splitter.line.size();
            std::size_t count = i - start;
            if (count > room) {
                count = room;
                splitter.overflow = true;
            }
            splitter.line.append(data + start, count);
        }
        if (!atEnd) EmitLine(splitter, emit);
        start = i + 1;
    }
}

void FlushLineBytes(LineSplitter& splitter, const LineSink& emit) {
    EmitLine(splitter, emit);
}

std::optional<OutputLine> TakeOlderLine(std::deque<QueuedLine>& output, std::deque<QueuedLine>& error) {
    if (output.empty() && error.empty()) return std::nullopt;
    const bool fromError =
        output.empty() || (!error.empty() && error.front().sequence < output.front().sequence);
    auto& lines = fromError ? error : output;
    OutputLine line{fromError ? OutputStream::Error : OutputStream::Output, std::move(lines.front().text)};
    lines.pop_front();
    return line;
}

std::size_t TakeOlderLines(std::deque<QueuedLine>& output, std::deque<QueuedLine>& error,
                           std::size_t maxLines, std::vector<OutputLine>& lines, std::size_t takenBytes[2]) {
    std::size_t taken = 0;
    for (; taken < maxLines; ++taken) {
        std::optional<OutputLine> line = TakeOlderLine(output, error);
        if (!line) break;
        takenBytes[line->stream == OutputStream::Error ? 1 : 0] += line->text.size();
        lines.push_back(std::move(*line));
    }
    return taken;
}

// One line is a batch of one: the queue's accounting has one home, on each platform.
std::optional<OutputLine> TakeChildLine(ChildProcess handle) {
    std::vector<OutputLine> lines;
    if (TakeChildLines(handle, 1, lines) == 0) return std::nullopt;
    return std::move(lines.front());
}

std::optional<int> ParseStatProcessGroup(std::string_view statText) {
    // The name stands between the first "(" and the last ")"; after it come the state,
    // the parent's id and the group's id.
    const std::size_t close = statText.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view rest = statText.substr(close + 1);
    constexpr int kGroupField = 3;
    for (int field = 1;; ++field) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(start);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (field == kGroupField) {
            int group = 0;
            const auto [last, error] = std::from_chars(rest.data(), rest.data() + end, group);
            if (error != std::errc() || last != rest.data() + end) return std::nullopt;
            return group;
        }
        rest.remove_prefix(end);
    }
}

std::vector<std::uint32_t> FindProcessDescendants(const std::map<std::uint32_t, std::uint32_t>& parentOf,
                                                  std::uint32_t target) {
    std::vector<std::uint32_t> found;
    for (const auto& [id, parent] : parentOf) {
        if (id == target) continue;
        std::set<std::uint32_t> visited;
        std::uint32_t current = parent;
        while (current != 0 && current != target && parentOf.count(current) &&
               visited.insert(current).second) {
            current = parentOf.at(current);
        }
        if (current == target) found.push_back(id);
    }
    return found;
}

namespace {

void AppendQuotedArgument(std::string& line, const std::string& arg) {
    bool needsQuotes = arg.empty() || arg.find_first_of(" \t\n\v\"") != std::string::npos;
    if (!needsQuotes) {
        line += arg;
        return;
    }
    line += '"';
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote are doubled, and the quote itself escaped.
            line.append(backslashes * 2 + 1, '\\');
        } else {
            line.append(backslashes, '\\');
        }
        backslashes = 0;
        line += c;
    }
    // Backslashes before the closing quote are doubled so they do not escape it.
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace

std::string BuildWindowsCommandLine(const std::string& program, const std::vector<std::string>& args) {
    // The program name is read up to the next quote without escapes; a file name
    // cannot hold a quote, so plain quoting is exact.
    std::string line = "\"" + program + "\"";
    for (const auto& arg : args) {
        line += ' ';
        AppendQuotedArgument(line, arg);
    }
    return line;
}

namespace {
constexpr int kCollectPollMs = 20;
// RunAndCollectOutput keeps at most this much of each stream.
constexpr std::size_t kMaxCollectedBytes = std::size_t{16} << 20;
}  // namespace

// Both platforms collect over the same child interface.
CollectedOutput RunAndCollectOutput(const std::string& program, const std::vector<std::string>& args,
                                    const ChildOptions& options, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    CollectedOutput result;
    ChildProcess child = StartChildProcess(program, args, options);
    if (child == kNoChild) return result;
    result.started = true;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto drain = [&] {
        while (auto line = TakeChildLine(child)) {
            std::string& into = line->stream == OutputStream::Error ? result.errorOutput : result.output;
            if (into.size() + line->text.size() < kMaxCollectedBytes) {
                into += line->text;
                into += '\n';
            }
        }
    };
    for (;;) {
        drain();
        if (!IsChildRunning(child)) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            StopChildProcess(child);
            break;
        }
        WaitChildLine(child, static_cast<int>(std::min<long long>(left.count(), kCollectPollMs)));
    }
    drain();
    if (!result.timedOut) result.exitCode = GetChildExitCode(child);
    CloseChildProcess(child);
    return result;
}

}  // namespace tk

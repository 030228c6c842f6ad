// The child-process layer: line splitting as a pure function, then real children (the
// fake compiler) for argument vectors, environment, working folder, stream handling,
// time limits and stopping a whole process group.
#include "toolkit/process.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "build_fixture.h"
#include "windows_syntax_check.h"

namespace {

using testfixture::FakeCompilerPath;
using testfixture::TempFolder;

// A generous limit for runs expected to finish on their own, so that a slow machine does not turn
// them into timeouts.
constexpr int kTestLimitMs = 60000;
// A short limit for the hanging child, so the stopped run comes back well under the three seconds
// checked below.
constexpr int kShortLimitMs = 200;

// Feeds every chunk through one splitter, so a line split across chunks is joined, then flushes to
// emit a last line that has no line end.
std::vector<std::string> SplitAll(const std::vector<std::string>& chunks) {
    std::vector<std::string> lines;
    tk::LineSplitter splitter;
    tk::LineSink emit = [&](std::string&& line) { lines.push_back(std::move(line)); };
    for (const auto& chunk : chunks) tk::FeedLineBytes(splitter, chunk.data(), chunk.size(), emit);
    tk::FlushLineBytes(splitter, emit);
    return lines;
}

// Splits on "\n" only and gives no empty entry after a final line end, so a '\r' left in collected
// output would show up in the compared lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The reader threads of the children whose options name the two procedures below.
std::atomic<int> countedWorkers{0};

// Hooked in through ChildOptions.countWorker. The counter is global, so each test that uses it
// sets it back to zero before starting a child.
void CountTestWorker() {
    ++countedWorkers;
}

void UncountTestWorker() {
    --countedWorkers;
}

// The fake compiler learns what to do from VOSTREL_FAKE_MODE in its environment, e.g. "exit:3" or
// "hang".
tk::ChildOptions ModeOptions(const std::string& mode) {
    tk::ChildOptions options;
    options.environment.emplace_back("VOSTREL_FAKE_MODE", mode);
    return options;
}

tk::CollectedOutput RunMode(const std::string& mode, const std::vector<std::string>& args = {},
                            int limitMs = kTestLimitMs) {
    return tk::RunAndCollectOutput(FakeCompilerPath(), args, ModeOptions(mode), limitMs);
}

// True when the process is gone (or only a zombie waiting for its new parent).
bool ProcessGone(int pid) {
    // Signal 0 only checks that the pid exists, so a failure means it is gone.
    if (kill(pid, 0) != 0) return true;
    std::string stat = testfixture::ReadText("/proc/" + std::to_string(pid) + "/stat");
    // The command name in /proc/<pid>/stat sits in parentheses and may itself hold ")", so the
    // last ")" is searched for. The state letter follows it after one blank, and "Z" marks a
    // zombie.
    std::size_t close = stat.rfind(')');
    // If the file cannot be read, the text is empty, no ")" is found and the process counts as
    // still present.
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

TEST(ProcessLines, SplitsLikeTheCaptureHandsThemOver) {
    const std::string longLine(5000, 'x');
    const std::string capped(tk::kMaxOutputLineBytes, 'x');
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> expected;
    };
    // Line ends are "\n", "\r" and NUL, and empty lines are never emitted, so "a\0b\0\0c" gives
    // three lines and "\r\n" adds none. A line over kMaxOutputLineBytes is cut to exactly that
    // many bytes and the rest up to its end is dropped, whether it arrived in one chunk or two. A
    // line of exactly the cap is kept whole.
    const std::vector<Case> cases = {
        {"lf", {"a\nb\n"}, {"a", "b"}},
        {"crlf gives no empty lines", {"a\r\nb\r\n\r\n"}, {"a", "b"}},
        {"lone cr", {"a\rb"}, {"a", "b"}},
        {"nul ends a line", {std::string("a\0b\0\0c", 6)}, {"a", "b", "c"}},
        {"last line without end", {"x\nlast"}, {"x", "last"}},
        {"only line ends", {"\n\r\n\0", "\n"}, {}},
        {"line across chunks", {"hel", "lo\r", "\nwor", "ld"}, {"hello", "world"}},
        {"long line cut, rest dropped", {longLine + "\nnext\n"}, {capped, "next"}},
        {"long line cut across chunks",
         {longLine.substr(0, 3000), longLine.substr(3000), "\nz"},
         {capped, "z"}},
        {"line exactly at the cap", {capped + "\n"}, {capped}},
        {"utf-8 bytes kept", {"caf\xc3\xa9\n"}, {"caf\xc3\xa9"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitAll(c.chunks), c.expected) << c.name;
}

TEST(ProcessTree, FindsDescendantsAndSurvivesLoops) {
    // 1 -> 10 -> 11 -> 12, 10 -> 13; 20 unrelated; 30 <-> 31 a loop; 40's parent missing.
    std::map<std::uint32_t, std::uint32_t> parentOf = {{10, 1}, {11, 10}, {12, 11}, {13, 10},
                                                       {20, 1}, {30, 31}, {31, 30}, {40, 99}};
    // Descendants exclude the starting pid itself, and 20, a sibling under 1, is not one of 10's.
    EXPECT_EQ(tk::FindProcessDescendants(parentOf, 10), (std::vector<std::uint32_t>{11, 12, 13}));
    EXPECT_EQ(tk::FindProcessDescendants(parentOf, 12), std::vector<std::uint32_t>{});
    // In the 30/31 loop the search still ends and reports only 31, never 30 again.
    EXPECT_EQ(tk::FindProcessDescendants(parentOf, 30), std::vector<std::uint32_t>{31});
}

TEST(ProcessTree, GroupOfAProcStatLine) {
    struct Case {
        const char* text;
        std::optional<int> group;
    };
    // The group is the fifth field, counted after the last ")": in "77 (odd) name) ) R 5 42 42"
    // that is state R, parent 5, group 42. Too few fields or a non-numeric field gives nullopt.
    const std::vector<Case> cases = {
        {"1234 (bash) S 1 1234 1234 34816 1234 4194560 3", 1234},
        {"77 (odd) name) ) R 5 42 42 0 -1", 42},  // the name holds blanks and ")"
        {"77 (x) S 1", std::nullopt},
        {"77 (x) S 1 4x2 5", std::nullopt},
        {"no name at all", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(tk::ParseStatProcessGroup(c.text), c.group) << c.text;
    // Also checked against the live /proc/self/stat of this test process.
    EXPECT_EQ(tk::ParseStatProcessGroup(testfixture::ReadText("/proc/self/stat")),
              static_cast<int>(getpgrp()));
}

TEST(ProcessCommandLine, WindowsQuotingKeepsEveryArgumentWhole) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    // The program path and any argument that is empty or holds a blank are quoted, and a quote
    // inside becomes \". Backslashes are doubled only where they come before a quote, as before
    // the closing quote of "C:\dir with space\\" or the escaped quote in "a\\\"b c". Elsewhere, as
    // in C:\no\space, they stay single.
    const std::vector<Case> cases = {
        {{"-target=html5", "plain"}, R"("C:\t c\x.exe" -target=html5 plain)"},
        {{"C:/My Game/main.monkey"}, R"("C:\t c\x.exe" "C:/My Game/main.monkey")"},
        {{""}, R"("C:\t c\x.exe" "")"},
        {{R"(say "hi")"}, R"("C:\t c\x.exe" "say \"hi\"")"},
        {{R"(C:\dir with space\)"}, R"("C:\t c\x.exe" "C:\dir with space\\")"},
        {{R"(a\"b c)"}, R"("C:\t c\x.exe" "a\\\"b c")"},
        {{R"(C:\no\space)"}, R"("C:\t c\x.exe" C:\no\space)"},
    };
    for (const auto& c : cases) EXPECT_EQ(tk::BuildWindowsCommandLine(R"(C:\t c\x.exe)", c.args), c.expected);
}

TEST(ProcessRun, ArgumentsArriveIntactInTheWorkingFolder) {
    REQUIRE_FAKE_COMPILER();
    TempFolder folder;
    // Blanks, quotes, shell characters and an empty argument: if a shell parsed the command line,
    // "$HOME;ls" and "*" would come back changed.
    const std::vector<std::string> args = {"with space", "\"quoted\"",  "", "$HOME;ls",
                                           "a'b",        "back\\slash", "*"};
    tk::ChildOptions options = ModeOptions("echo-args");
    options.workingFolder = folder.path;
    auto result = tk::RunAndCollectOutput(FakeCompilerPath(), args, options, kTestLimitMs);
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    std::vector<std::string> expected;
    for (const auto& a : args) expected.push_back("arg:" + a);
    // The fake compiler echoes each argument as "arg:<value>" and then its current folder as
    // "cwd:<path>".
    expected.push_back("cwd:" + folder.path);
    EXPECT_EQ(Lines(result.output), expected);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(ProcessRun, EnvironmentIsTheChildsOwn) {
    REQUIRE_FAKE_COMPILER();
    TempFolder folder;
    std::string log = folder.path + "/log.txt";
    // Set in this process so that the child can inherit them.
    setenv("VOSTREL_TEST_INHERITED", "from parent", 1);
    setenv("VOSTREL_TEST_REPLACED", "old", 1);

    tk::ChildOptions options = ModeOptions("exit:0");
    options.environment.emplace_back("VOSTREL_FAKE_LOG", log);
    // This has the same name as an inherited variable, and the child must see only this value, not
    // both.
    options.environment.emplace_back("VOSTREL_TEST_REPLACED", "new value");
    ASSERT_TRUE(tk::RunAndCollectOutput(FakeCompilerPath(), {}, options, kTestLimitMs).started);
    auto logLines = Lines(testfixture::ReadText(log));
    auto count = [&](const std::string& line) { return std::count(logLines.begin(), logLines.end(), line); };
    EXPECT_EQ(count("env=VOSTREL_TEST_INHERITED=from parent"), 1);
    EXPECT_EQ(count("env=VOSTREL_TEST_REPLACED=new value"), 1);
    EXPECT_EQ(count("env=VOSTREL_TEST_REPLACED=old"), 0);

    // Removed so that the second run's log holds only its own lines. count reads logLines by
    // reference, so it sees the new contents.
    std::filesystem::remove(log);
    // Inherited variables are dropped, while the ones in options.environment, including the log
    // path, still reach the child.
    options.clearEnvironment = true;
    ASSERT_TRUE(tk::RunAndCollectOutput(FakeCompilerPath(), {}, options, kTestLimitMs).started);
    logLines = Lines(testfixture::ReadText(log));
    EXPECT_EQ(count("env=VOSTREL_TEST_INHERITED=from parent"), 0);
    EXPECT_EQ(count("env=VOSTREL_TEST_REPLACED=new value"), 1);
    // Unset so that later tests do not inherit them.
    unsetenv("VOSTREL_TEST_INHERITED");
    unsetenv("VOSTREL_TEST_REPLACED");
}

TEST(ProcessRun, RealOutputIsSplitAndCut) {
    REQUIRE_FAKE_COMPILER();
    // Real output follows the same splitting rules as SplitAll, and no '\r' is left in "one",
    // "two" or "three".
    EXPECT_EQ(Lines(RunMode("crlf").output), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Lines(RunMode("nul").output), (std::vector<std::string>{"a", "b", "c"}));
    // The long line comes back cut to the cap, and the line after it arrives intact.
    EXPECT_EQ(Lines(RunMode("long-line").output),
              (std::vector<std::string>{std::string(tk::kMaxOutputLineBytes, 'x'), "after"}));
}

// Lines are handed out in the order they were read, whichever stream they came on.
TEST(ProcessRun, LinesOfBothStreamsComeInTheOrderTheyWereRead) {
    REQUIRE_FAKE_COMPILER();
    TempFolder folder;
    const std::string go = folder.path + "/go";
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, ModeOptions("out-then-err:" + go));
    ASSERT_NE(child, tk::kNoChild);
    ASSERT_TRUE(tk::WaitChildLine(child, kTestLimitMs));  // "out line" is queued, not taken
    // Creating the go file lets the fake compiler write its error line and end.
    testfixture::WriteText(go, "");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    // Waiting until the child has ended means both lines were read before either is taken.
    while (tk::IsChildRunning(child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    auto first = tk::TakeChildLine(child);
    auto second = tk::TakeChildLine(child);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->stream, tk::OutputStream::Output);
    EXPECT_EQ(first->text, "out line");
    EXPECT_EQ(second->stream, tk::OutputStream::Error);
    EXPECT_EQ(second->text, "err line");
    // The queue is empty after the two lines.
    EXPECT_FALSE(tk::TakeChildLine(child));
    tk::CloseChildProcess(child);
}

// The lines the fake compiler's "interleave" mode writes, in the order it writes them.
std::vector<std::string> InterleavedLines() {
    std::vector<std::string> lines;
    // 4000 lines in all, alternating between output and error.
    for (int i = 0; i < 2000; ++i) {
        lines.push_back("out " + std::to_string(i));
        lines.push_back("err " + std::to_string(i));
    }
    return lines;
}

// Merged, both streams share one pipe: every line keeps the place the child wrote it
// at, however far the reader falls behind, and one reader thread does the work.
TEST(ProcessRun, MergedStreamsKeepTheOrderTheChildWroteIn) {
    REQUIRE_FAKE_COMPILER();
    countedWorkers = 0;
    tk::ChildOptions options = ModeOptions("interleave");
    // Merging puts standard error on the output pipe, so one reader sees the lines in write order
    // and tags every one of them Output.
    options.mergeErrorOutput = true;
    options.countWorker = CountTestWorker;
    options.uncountWorker = UncountTestWorker;
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(child, tk::kNoChild);
    // There is one reader thread for the single merged pipe; separate streams start two, as
    // checked further down.
    EXPECT_EQ(countedWorkers.load(), 1);
    std::vector<std::string> lines;
    bool allOutput = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    // Lines can remain queued after the child has ended, so the loop also runs while any are
    // ready.
    while ((tk::IsChildRunning(child) || tk::IsChildLineReady(child)) &&
           std::chrono::steady_clock::now() < deadline) {
        // The wait only paces the loop; its result is not needed, because TakeChildLine returns
        // nothing when the queue is empty.
        tk::WaitChildLine(child, 50);
        while (auto line = tk::TakeChildLine(child)) {
            allOutput = allOutput && line->stream == tk::OutputStream::Output;
            lines.push_back(line->text);
        }
    }
    EXPECT_EQ(lines, InterleavedLines());
    EXPECT_TRUE(allOutput);
    tk::CloseChildProcess(child);
    // CloseChildProcess has uncounted the reader by the time it returns.
    EXPECT_EQ(countedWorkers.load(), 0);
}

// Taken in batches, the lines come in the order the child wrote them and none is lost
// at its end; a batch never holds more than asked for.
TEST(ProcessRun, BatchesKeepTheOrderAndLoseNothingAtTheEnd) {
    REQUIRE_FAKE_COMPILER();
    tk::ChildOptions options = ModeOptions("interleave");
    options.mergeErrorOutput = true;
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(child, tk::kNoChild);
    // Since 4000 = 571 × 7 + 3, at least one batch must be shorter than kBatch, so a partial batch
    // is exercised.
    constexpr std::size_t kBatch = 7;
    std::vector<std::string> lines;
    bool batchesFit = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    while ((tk::IsChildRunning(child) || tk::IsChildLineReady(child)) &&
           std::chrono::steady_clock::now() < deadline) {
        tk::WaitChildLine(child, 50);
        std::vector<tk::OutputLine> batch;
        // TakeChildLines appends up to kBatch lines to batch and returns how many, and 0 ends the
        // inner loop. Clearing batch after each round lets its size be compared with that count.
        while (const std::size_t taken = tk::TakeChildLines(child, kBatch, batch)) {
            batchesFit = batchesFit && taken <= kBatch && batch.size() == taken;
            for (tk::OutputLine& line : batch) lines.push_back(std::move(line.text));
            batch.clear();
        }
    }
    EXPECT_EQ(lines, InterleavedLines());
    EXPECT_TRUE(batchesFit);
    std::vector<tk::OutputLine> rest;
    EXPECT_EQ(tk::TakeChildLines(child, kBatch, rest), 0u);
    tk::CloseChildProcess(child);
    EXPECT_EQ(tk::TakeChildLines(child, kBatch, rest), 0u);  // a closed handle gives nothing
    // Neither call appended anything to rest.
    EXPECT_TRUE(rest.empty());
}

TEST(ProcessRun, FloodOnStandardErrorDoesNotBlock) {
    REQUIRE_FAKE_COMPILER();
    // The fake writes 50000 lines to standard error. Both streams have to be drained while the
    // child runs, or it would stall on a full pipe and run into the limit.
    auto result = RunMode("flood");
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.output, "flood done\n");
    EXPECT_EQ(Lines(result.errorOutput).size(), 50000u);
}

TEST(ProcessRun, HangingChildIsStoppedAtTheLimit) {
    REQUIRE_FAKE_COMPILER();
    auto start = std::chrono::steady_clock::now();
    auto result = RunMode("hang", {}, kShortLimitMs);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.timedOut);
    // A run stopped at the limit has no exit code.
    EXPECT_FALSE(result.exitCode);
    // The 3-second bound shows the limit, not the child, ended the run.
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(ProcessRun, InputIsAtEndUnlessAPipeIsAsked) {
    REQUIRE_FAKE_COMPILER();
    // Without pipeInput the child's input is already at end, and the fake reports the byte count
    // it read.
    EXPECT_EQ(RunMode("stdin", {}, kTestLimitMs).output, "stdin 0\n");

    tk::ChildOptions options = ModeOptions("stdin");
    options.pipeInput = true;
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(child, tk::kNoChild);
    EXPECT_TRUE(tk::WriteChildInput(child, "hello\n"));
    // Closing the input lets the child see its end and report; "stdin 6" counts the six bytes of
    // "hello\n".
    tk::CloseChildInput(child);
    std::vector<std::string> lines;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    // The loop ends once both lines have arrived or the deadline has passed.
    while (lines.size() < 2 && std::chrono::steady_clock::now() < deadline) {
        if (tk::WaitChildLine(child, 50))
            while (auto line = tk::TakeChildLine(child)) lines.push_back(line->text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"stdin 6", "hello"}));
    tk::CloseChildProcess(child);
}

TEST(ProcessRun, StopEndsTheGrandchildToo) {
    REQUIRE_FAKE_COMPILER();
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, ModeOptions("grandchild"));
    ASSERT_NE(child, tk::kNoChild);
    ASSERT_TRUE(tk::WaitChildLine(child, kTestLimitMs));
    auto line = tk::TakeChildLine(child);
    ASSERT_TRUE(line);
    // rfind at position 0 is a starts-with test, and 11 is the length of "grandchild ".
    ASSERT_EQ(line->text.rfind("grandchild ", 0), 0u);
    int grandchild = std::stoi(line->text.substr(11));
    EXPECT_FALSE(ProcessGone(grandchild));

    // Stopping reaches the child's process group, so the grandchild ends along with the child.
    tk::StopChildProcess(child);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    // Both wait loops share one deadline.
    while (!ProcessGone(grandchild) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ProcessGone(grandchild));
    while (tk::IsChildRunning(child) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(tk::IsChildRunning(child));
    tk::CloseChildProcess(child);
}

TEST(ProcessRun, ReaderThreadsAreCountedAndHandlesGoStale) {
    REQUIRE_FAKE_COMPILER();
    countedWorkers = 0;
    tk::ChildOptions options = ModeOptions("hang");
    options.countWorker = CountTestWorker;
    options.uncountWorker = UncountTestWorker;
    tk::ChildProcess child = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(child, tk::kNoChild);
    // Separate standard output and error streams get one reader thread each.
    EXPECT_EQ(countedWorkers.load(), 2);
    EXPECT_TRUE(tk::IsChildRunning(child));
    EXPECT_GT(tk::GetChildProcessId(child), 0);
    // Closing a running child stops it instead of waiting for it.
    tk::CloseChildProcess(child);
    // Both readers are uncounted by the time the close returns.
    EXPECT_EQ(countedWorkers.load(), 0);
    // The handle is stale after the close, so each query below answers false or nothing.
    EXPECT_FALSE(tk::IsChildValid(child));
    EXPECT_FALSE(tk::IsChildRunning(child));
    EXPECT_FALSE(tk::TakeChildLine(child));
    tk::CloseChildProcess(child);  // a second close is harmless
}

TEST(ProcessRun, DiscardedOutputIsNeverWaitedOnAndAReleasedChildRunsOn) {
    REQUIRE_FAKE_COMPILER();
    countedWorkers = 0;
    tk::ChildOptions options = ModeOptions("flood");
    // Discarded output starts no reader threads, as the zero count shows, and the child still runs
    // to its end with exit code 0.
    options.discardOutput = true;
    options.countWorker = CountTestWorker;
    options.uncountWorker = UncountTestWorker;
    // A child that floods its streams ends although nobody reads them.
    tk::ChildProcess flood = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(flood, tk::kNoChild);
    EXPECT_EQ(countedWorkers.load(), 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    while (tk::IsChildRunning(flood) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(tk::IsChildRunning(flood));
    EXPECT_EQ(tk::GetChildExitCode(flood), 0);
    // Nothing is queued for a child whose output is discarded.
    EXPECT_FALSE(tk::TakeChildLine(flood));
    tk::CloseChildProcess(flood);

    options = ModeOptions("hang");
    options.discardOutput = true;
    tk::ChildProcess hang = tk::StartChildProcess(FakeCompilerPath(), {}, options);
    ASSERT_NE(hang, tk::kNoChild);
    const int pid = tk::GetChildProcessId(hang);
    // Releasing gives up the handle without stopping the process; the test ends it with SIGKILL so
    // it does not outlive the run.
    tk::ReleaseChildProcess(hang);
    EXPECT_FALSE(tk::IsChildValid(hang));
    EXPECT_FALSE(ProcessGone(pid));
    kill(pid, SIGKILL);
    // Only the Windows build has a command interpreter to run.
    EXPECT_EQ(tk::StartCommandInterpreter("cmd.exe /c \"exit\""), tk::kNoChild);
}

// What the processes of a child's group run: the compiler, then the program it started
// from another folder.
TEST(ProcessRun, ExecutablesOfTheChildsGroup) {
    REQUIRE_FAKE_COMPILER();
    TempFolder folder;
    const std::string root = std::filesystem::canonical(folder.path).string();
    // The returned bin folder ends in a separator, as bin + "transcc_linux" shows, and the mode
    // tells the fake compiler where the started program lives.
    const std::string bin =
        testfixture::MakeInstallation(root + "/inst", {"transcc_linux"}, "program-in:game.build/x");
    testfixture::WriteText(root + "/game.monkey", "");
    tk::ChildProcess child = tk::StartChildProcess(bin + "transcc_linux", {"-run", root + "/game.monkey"});
    ASSERT_NE(child, tk::kNoChild);
    // At first only the compiler itself runs in the child's group.
    EXPECT_EQ(tk::ListChildGroupExecutables(child), std::vector<std::string>{bin + "transcc_linux"});

    // The go-launch file lets the fake compiler start the program. The listing is polled because
    // the program appears some time later.
    testfixture::WriteText(bin + "go-launch", "");
    const std::string program = root + "/game.build/x/MonkeyGame";
    auto runsProgram = [&] {
        const auto running = tk::ListChildGroupExecutables(child);
        return std::find(running.begin(), running.end(), program) != running.end();
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTestLimitMs);
    while (!runsProgram() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(runsProgram());
    testfixture::WriteText(root + "/game.build/x/go-print", "");
    tk::CloseChildProcess(child);
    // A closed handle lists nothing.
    EXPECT_TRUE(tk::ListChildGroupExecutables(child).empty());
}

TEST(ProcessRun, ExitCodesAndStartFailures) {
    REQUIRE_FAKE_COMPILER();
    EXPECT_EQ(RunMode("exit:3").exitCode, 3);
    // A missing executable and a missing working folder are both reported as a failed start, not
    // as a child that exits with an error.
    EXPECT_EQ(tk::StartChildProcess("/nonexistent/compiler", {}), tk::kNoChild);
    tk::ChildOptions options;
    options.workingFolder = "/nonexistent/folder";
    EXPECT_EQ(tk::StartChildProcess(FakeCompilerPath(), {}, options), tk::kNoChild);
    // RunAndCollectOutput reports the failed start through started and leaves the output empty.
    auto result = tk::RunAndCollectOutput("/nonexistent/compiler", {}, {}, kShortLimitMs);
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(result.output.empty());
}

// The Win32 forms of the process layer, the file facts and the own files are compiled
// here only by the MinGW cross-compiler.
TEST(ProcessWin32, CompilesWithTheMinGWCrossCompiler) {
    testfixture::ExpectCompilesForWindows(
        {"/src/platform/windows/win_os.cpp", "/src/platform/windows/process_win32.cpp",
         "/src/platform/windows/file_system_win32.cpp", "/src/platform/windows/own_file_win32.cpp",
         "/src/toolkit/process_common.cpp"});
}

}  // namespace

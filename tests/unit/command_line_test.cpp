/*
 * Checks three command-line helpers over plain string vectors. FindCommandLineOption returns the
 * index of the first argument, at or after `start`, that matches one of the listed names.
 * CommandLineDelay reads the number after the first exact "--delay". CollectCommandLineFiles keeps
 * the arguments that name existing regular files and skips options and the delay's value.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/command_line.h"

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, FindsOptionsInAnyOfTheirWritings) {
    // Names may be split by '|', ';', ',' or spaces and may carry their own prefix. An argument
    // matches with one or two dashes or a slash, in any case, while a bare word or three dashes
    // does not. A miss gives -1, as do an empty argument list and a names string with no name in
    // it.
    struct Case {
        Args args;
        const char* names;
        int start;
        int expected;
    } cases[] = {
        {{"--restarted"}, "restarted", 0, 0},
        {{"a.monkey", "--RESTARTED"}, "--restarted", 0, 1},
        {{"-Restarted"}, "restarted", 0, 0},
        {{"/restarted"}, "/restarted", 0, 0},
        {{"restarted"}, "restarted", 0, -1},  // a bare word is a file name
        {{"---restarted"}, "restarted", 0, -1},
        {{"--restarted", "x", "--restarted"}, "restarted", 1, 2},
        {{"--delay", "5"}, "x|y;z,delay", 0, 0},
        {{"--b", "--a"}, "a b", 0, 1},  // earlier names win over earlier parameters
        {{"--a"}, "", 0, -1},
        {{}, "a", 0, -1},
        {{"--a"}, " | ; ", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::FindCommandLineOption(c.args, c.names, c.start), c.expected) << c.names;
}

TEST(CommandLine, DelayIsTheNumberAfterTheFirstDelayOption) {
    // Negative, missing and non-numeric values all give 0, and so does the option written in any
    // way other than "--delay", because its spelling is matched exactly.
    struct Case {
        Args args;
        int expected;
    } cases[] = {
        {{"--delay", "1500"}, 1500},
        {{"--delay", "-5"}, 0},
        {{"--delay"}, 0},  // last position: no number
        {{"--delay", "abc"}, 0},
        {{"--delay", "20", "--delay", "900"}, 20},
        {{"--delay", "--delay", "900"}, 0},  // the first one counts, and its value is no number
        {{"--DELAY", "700"}, 0},             // written exactly, unlike the other options
        {{"-delay", "700"}, 0},
        {{"/delay", "700"}, 0},
        {{"x.monkey"}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(core::CommandLineDelay(c.args), c.expected);
}

TEST(CommandLine, OnlyExistingFilesAreOpenedAndOptionValuesNever) {
    // The folder name carries the process id, so concurrent runs of the suite do not share files.
    auto folder = std::filesystem::temp_directory_path() / ("vostrel-args-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sub");
    auto file = [&](const std::string& name) {
        std::ofstream(folder / name) << "x";
        return (folder / name).string();
    };
    // A file named "250" exists so the test can show that a delay value is skipped even though it
    // names a real file, while the same word elsewhere is collected.
    const std::string a = file("a.monkey"), b = file("b.vsesh"), delayValue = file("250");
    std::filesystem::current_path(folder);
    Args args{
        a, (folder / "sub").string(), (folder / "missing.txt").string(), "--delay", "250", "--restarted", b};
    // The sub-folder and the missing file are dropped too, leaving the two existing files in their
    // original order.
    EXPECT_EQ(core::CollectCommandLineFiles(args), (Args{a, b}));
    EXPECT_EQ(core::CollectCommandLineFiles({"250"}), (Args{"250"}));  // without the option it is a file
    EXPECT_EQ(core::CollectCommandLineFiles({"--DELAY", "250"}), (Args{"250"}));
    EXPECT_EQ(core::CollectCommandLineFiles({"250", "--delay"}),
              (Args{"250"}));  // a last "--delay" has no value
    // The working directory is moved out of the folder before the folder is removed.
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
}

}  // namespace

// The real program: started as a process, its main window closed the way a window
// manager closes it, its exit code read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "real_program.h"

namespace {

using real_program::ReadFile;
using real_program::RunAndClose;

// The settings file without its line that carries the date of writing.
std::string WithoutDateLine(std::string text) {
    std::istringstream in(text);
    std::string line, out;
    int n = 0;
    while (std::getline(in, line))
        if (++n > 4) out += line + "\n";
    return out;
}

TEST(RealProgram, ClosingTheMainWindowEndsWithExitCodeZero) {
    EXPECT_EQ(RunAndClose({}), 0);
}

TEST(RealProgram, QuittingWritesTheSettingsAndAnotherRunReadsThemBack) {
    const std::filesystem::path folder = real_program::SettingsFolder();
    ASSERT_EQ(RunAndClose({}), 0);
    const std::string first = ReadFile(folder / "Vostrel.ini");
    ASSERT_GT(first.size(), 3u);
    EXPECT_EQ(first.substr(0, 4), "\xEF\xBB\xBF\n");  // byte-order mark, then an empty first line
    EXPECT_NE(first.find("[Window]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "Vostrel_English.ini"));
    ASSERT_EQ(RunAndClose({}), 0);
    EXPECT_EQ(WithoutDateLine(ReadFile(folder / "Vostrel.ini")), WithoutDateLine(first));
}

TEST(RealProgram, StartsAndQuitsWithItsOwnOptions) {
    // "--restarted" is recognised in any letter case and with "/"; "--delay 0" waits nothing.
    EXPECT_EQ(RunAndClose({"--delay", "0", "/RESTARTED"}), 0);
}

}  // namespace

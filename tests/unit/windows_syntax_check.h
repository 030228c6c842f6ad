// Checks that Win32 sources compile, with the MinGW cross-compiler, syntax only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "../common/required_program.h"
#include "toolkit/process.h"

namespace testfixture {

inline constexpr const char* kMinGWCompiler = "/usr/bin/i686-w64-mingw32-g++";
// A busy machine may take minutes over one file; the check waits for the compiler's
// verdict, not for a time the machine's speed decides.
inline constexpr int kMinGWFileLimitMs = 280000;

// Compiles every file at once (one compiler each) and reports each one's errors.
inline void ExpectCompilesForWindows(const std::vector<std::string>& files) {
    REQUIRE_PACKAGED_PROGRAM(kMinGWCompiler, "g++-mingw-w64-i686");
    const std::string source = VOSTREL_SOURCE_DIR;
    std::vector<std::future<tk::CollectedOutput>> runs;
    for (const std::string& file : files)
        runs.push_back(std::async(std::launch::async, [&source, file] {
            return tk::RunAndCollectOutput(
                kMinGWCompiler,
                {"-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-I" + source + "/src", source + file},
                {}, kMinGWFileLimitMs);
        }));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const tk::CollectedOutput result = runs[i].get();
        ASSERT_TRUE(result.started) << files[i];
        EXPECT_FALSE(result.timedOut) << files[i];
        EXPECT_EQ(result.exitCode, 0) << files[i] << "\n" << result.errorOutput;
        EXPECT_EQ(result.errorOutput, "") << files[i];
    }
}

}  // namespace testfixture

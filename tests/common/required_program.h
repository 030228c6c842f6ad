// Tests that need a program of a package that scripts/packages.txt lists fail without
// it: a skipped test would count as passed and prove nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace testing_packages {

// Names one program that the tests take for missing, so a check can see that the tests
// which need it fail without it.
inline constexpr const char* kMissingProgramVariable = "VOSTREL_TEST_MISSING_PROGRAM";

inline bool IsProgramMissing(std::string_view path) {
    const char* missing = std::getenv(kMissingProgramVariable);
    if (missing && path == missing) return true;
    std::error_code error;
    return !std::filesystem::exists(path, error);
}

}  // namespace testing_packages

// Fails the test (and returns from the function it is in) when `path` is missing.
#define REQUIRE_PACKAGED_PROGRAM(path, package)                                                          \
    do {                                                                                                 \
        if (testing_packages::IsProgramMissing(path))                                                    \
            GTEST_FAIL() << (path) << " is missing: install " << (package) << " (scripts/packages.txt)"; \
    } while (0)

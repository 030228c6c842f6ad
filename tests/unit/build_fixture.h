// Fixture installations for the process and build tests: temporary folders holding
// copies of the fake compiler under the compiler names.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testfixture {

namespace fs = std::filesystem;

// The variable that names another fake compiler (a path that names nothing: none), so
// the check that the build tests fail without one can take it away.
inline constexpr const char* kFakeCompilerVariable = "VOSTREL_TEST_FAKE_COMPILER";

// The fake compiler the build made (see tests/fakecompiler), or an empty text.
inline std::string FakeCompilerPath() {
    if (const char* given = std::getenv(kFakeCompilerVariable)) {
        std::error_code error;
        return fs::is_regular_file(given, error) ? std::string(given) : std::string();
    }
#ifdef VOSTREL_FAKE_COMPILER
    if (fs::exists(VOSTREL_FAKE_COMPILER)) return VOSTREL_FAKE_COMPILER;
#endif
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    fs::path beside = self.parent_path() / "fakecompiler" / "vostrel_fakecompiler";
    return fs::exists(beside, error) ? beside.string() : "";
}

// The build tests cannot run without the fake compiler: a missing one fails them (a
// skipped test would count as passed).
#define REQUIRE_FAKE_COMPILER()                                                    \
    do {                                                                           \
        if (testfixture::FakeCompilerPath().empty())                               \
            GTEST_FAIL() << "the fake compiler (tests/fakecompiler) is not built"; \
    } while (0)

// A fresh folder that is removed with everything in it.
struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "vostrel-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Copies the fake compiler to root/bin/<name> for each name; the mode (when given) goes
// to root/bin/fake_mode. Returns root/bin/ with a trailing "/".
inline std::string MakeInstallation(const std::string& root, const std::vector<std::string>& names,
                                    const std::string& mode = "") {
    fs::path bin = fs::path(root) / "bin";
    std::error_code error;
    fs::create_directories(bin, error);
    for (const auto& name : names)
        fs::copy_file(FakeCompilerPath(), bin / name, fs::copy_options::overwrite_existing, error);
    if (!mode.empty()) WriteText((bin / "fake_mode").string(), mode + "\n");
    return bin.string() + "/";
}

}  // namespace testfixture

// Display tests: each test runs in its own process (ctest runs them one by one) with a
// started toolkit, a private HOME, settings folder and runtime folder, and scripted
// dialogs so that no test can wait on a box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "toolkit/dialogs.h"
#include "toolkit/toolkit.h"
#include "toolkit/webview.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    char home[] = "/tmp/vostrel-gui-home-XXXXXX";
    if (mkdtemp(home)) {
        setenv("HOME", home, 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
        // The single-instance hand-over file lives here: tests running side by side must
        // not find each other's program as the instance to hand over to.
        const std::string runtime = std::string(home) + "/run";
        if (mkdir(runtime.c_str(), 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    char* toolkitArgv[] = {argv[0], nullptr};
    if (!tk::StartToolkit(1, toolkitArgv)) {
        fprintf(stderr, "no display: the toolkit could not start\n");
        return 1;
    }
    tk::ScriptDialogs(true);
    // The test programs live elsewhere than the program, whose web view module they use.
    tk::SetWebViewModuleFile(VOSTREL_WEBVIEW_MODULE);
    int result = RUN_ALL_TESTS();
    tk::StopToolkit();
    std::string cleanup = std::string("rm -rf '") + home + "'";
    if (std::system(cleanup.c_str()) != 0) return result == 0 ? 1 : result;
    return result;
}

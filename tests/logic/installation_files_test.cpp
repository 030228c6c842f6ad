// The documentation builder's path, the target configuration file's choice, the log
// files to delete with the message after, and the test-server close request.
#include "logic/installation_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "logic/program_logs.h"
#include "logic/test_servers.h"
#include "logic/translations.h"
#include "logic_fixture.h"

namespace {

using namespace compile;

class EnglishTexts : public ::testing::Test {
  protected:
    void SetUp() override { test::UseBuiltInEnglish(); }
    void TearDown() override { core::ResetTranslations(); }
};

// GetMakedocsPath keeps the compiler's folder, platform suffix and extension and swaps only the
// leading "transcc" of its file name for "makedocs", so "transcc_winnt.exe" gives
// "makedocs_winnt.exe"; an empty compiler path gives an empty result rather than a bare file name.
TEST(Makedocs, BesideTheCompilerUnderThePlatformsName) {
    EXPECT_EQ(GetMakedocsPath("/opt/monkey/bin/transcc_linux", core::kLinuxRules),
              "/opt/monkey/bin/makedocs_linux");
    EXPECT_EQ(GetMakedocsPath("C:\\Monkey\\bin\\transcc_winnt.exe", core::kWindowsRules),
              "C:\\Monkey\\bin\\makedocs_winnt.exe");
    EXPECT_EQ(GetMakedocsPath("/Apps/Monkey/bin/transcc_macos", core::kMacRules),
              "/Apps/Monkey/bin/makedocs_macos");
    EXPECT_EQ(GetMakedocsPath("", core::kLinuxRules), "");
}

// The folder that holds "bin": above bin/ or above bin/<platform>/.
TEST(InstallationRoot, TheFolderHoldingBin) {
    // The root is the parent of the "bin" folder nearest the compiler, matched in any case:
    // "/x/bin/bin/wake" gives "/x/bin/" and "/home/u/bin/monkey/bin/trans_linux" keeps the outer
    // bin in the root; with no bin it is the parent of the compiler's folder.
    const struct {
        const char* compiler;
        const core::PlatformRules& rules;
        const char* root;
    } cases[] = {
        {"/opt/monkey/bin/transcc_linux", core::kLinuxRules, "/opt/monkey/"},
        {"/home/u/wonkey/bin/linux/wake", core::kLinuxRules, "/home/u/wonkey/"},
        {"/home/u/wonkey/BIN/linux/wake", core::kLinuxRules, "/home/u/wonkey/"},
        {"/home/u/bin/monkey/bin/trans_linux", core::kLinuxRules, "/home/u/bin/monkey/"},
        {"/home/u/wake/wake", core::kLinuxRules, "/home/u/"},  // no bin: the parent of its folder
        {"/x/bin/bin/wake", core::kLinuxRules, "/x/bin/"},
        {"C:\\Wonkey\\bin\\windows\\wake.exe", core::kWindowsRules, "C:\\Wonkey\\"},
        {"C:\\Monkey\\bin\\transcc_winnt.exe", core::kWindowsRules, "C:\\Monkey\\"},
        {"", core::kLinuxRules, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(InstallationRootOf(c.compiler, c.rules), c.root) << c.compiler;
    // The configuration file name is "env_" plus a platform word plus ".txt"; Windows rules give
    // "windows" here, not the "winnt" of the compiler names above.
    EXPECT_EQ(NewStyleConfigFileName(core::kLinuxRules), "env_linux.txt");
    EXPECT_EQ(NewStyleConfigFileName(core::kWindowsRules), "env_windows.txt");
    EXPECT_EQ(NewStyleConfigFileName(core::kMacRules), "env_macos.txt");
}

// The names rank config.cxs, then CONFIG.MONKEY, then CONFIG.TXT; the best-ranked name present
// wins even when only a lower-ranked one matches exactly. Within one name an exact spelling beats
// other cases, and among inexact variants the first listed is taken.
TEST(TargetConfig, FirstNameInOrderWinsExactThenIgnoringCase) {
    struct Case {
        std::vector<std::string> files;
        const char* chosen;
    } cases[] = {
        {{"CONFIG.MONKEY", "config.cxs"}, "config.cxs"},
        {{"CONFIG.TXT", "CONFIG.MONKEY"}, "CONFIG.MONKEY"},
        {{"CONFIG.TXT", "main.cpp"}, "CONFIG.TXT"},
        {{"config.monkey", "CONFIG.TXT"}, "config.monkey"},
        {{"CONFIG.MONKEY", "Config.Cxs"}, "Config.Cxs"},  // the name's rank counts before its case
        {{"Config.Txt", "config.TXT"}, "Config.Txt"},     // several variants: the same pick every time
        {{"CONFIG.CXS", "config.cxs"}, "config.cxs"},
        {{"other.txt"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::string found = FindTargetConfigFile("/p/main.build/html5", c.files, core::kLinuxRules);
        // The folder is passed without a trailing "/", so the found path gets one inserted; an
        // empty expected name means no file was found and the result is "".
        EXPECT_EQ(found, *c.chosen ? "/p/main.build/html5/" + std::string(c.chosen) : "") << c.chosen;
    }
}

// Each step fills in one more field, so the checks are passed in the order DecideTargetConfig
// makes them: no document, an unsaved document, no target, no configuration file among the build
// folder's names, and finally Open.
TEST_F(EnglishTexts, TargetConfigCommandDecidesAndExplains) {
    TargetConfigRequest request;
    EXPECT_EQ(DecideTargetConfig(request, core::kLinuxRules).action, TargetConfigAction::Nothing);
    request.haveDocument = true;
    EXPECT_EQ(DecideTargetConfig(request, core::kLinuxRules).action, TargetConfigAction::NotYetSaved);
    request.documentPath = "/p/main.monkey";
    EXPECT_EQ(DecideTargetConfig(request, core::kLinuxRules).action, TargetConfigAction::NoTarget);
    request.haveTarget = true;
    request.targetDisplayName = "HTML5 Game";
    request.buildFolder = "/p/main.build/html5/";
    request.buildFolderFiles = {"main.js"};
    EXPECT_EQ(DecideTargetConfig(request, core::kLinuxRules).action, TargetConfigAction::NoConfigFile);
    request.buildFolderFiles = {"CONFIG.MONKEY", "config.cxs"};
    // The same ranking as FindTargetConfigFile picks config.cxs over CONFIG.MONKEY, and a build
    // folder that already ends in "/" is joined without doubling it.
    const TargetConfigDecision decision = DecideTargetConfig(request, core::kLinuxRules);
    EXPECT_EQ(decision.action, TargetConfigAction::Open);
    EXPECT_EQ(decision.path, "/p/main.build/html5/config.cxs");

    // The target's display name appears quoted inside the text, and Open needs no message, so it
    // gives an empty string.
    EXPECT_EQ(TargetConfigMessage(TargetConfigAction::NoConfigFile, "HTML5 Game"),
              "No configuration file found for target 'HTML5 Game'.\n\nTry building the project first.");
    EXPECT_EQ(TargetConfigMessage(TargetConfigAction::NotYetSaved, ""), "This file has not been saved.");
    EXPECT_EQ(TargetConfigMessage(TargetConfigAction::NoTarget, ""),
              "No targets available (or specified compiler is invalid).");
    EXPECT_EQ(TargetConfigMessage(TargetConfigAction::Open, "x"), "");
}

// A log name starts with the program's name and ends in ".log", both in any case, with anything
// between them; text before the name or after ".log" rules the file out.
TEST(ProgramLogs, WhichFilesAreLogs) {
    struct Case {
        const char* name;
        bool log;
    } cases[] = {
        {"Vostrel.log", true},      {"vostrel_2024-01-02.LOG", true},
        {"VOSTRELbuild.Log", true}, {"Vostrel.log.txt", false},
        {"Vostrel", false},         {"Other.log", false},
        {"myVostrel.log", false},   {"Vostrel.ini", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsProgramLogFile(c.name, core::kLinuxRules), c.log) << c.name;
}

// Settings folder, installation folder, then the Logs subfolder of each in that order, every one
// ending in a separator. A folder equal to an earlier one once its trailing separator is added is
// dropped, and an empty one is skipped, as the second and third calls show.
TEST(ProgramLogs, FoldersInOrderWithoutRepeats) {
    EXPECT_EQ(LogSearchFolders("/home/u/.config/Vostrel", "/opt/vostrel/", core::kLinuxRules),
              (std::vector<std::string>{"/home/u/.config/Vostrel/", "/opt/vostrel/",
                                        "/home/u/.config/Vostrel/Logs/", "/opt/vostrel/Logs/"}));
    EXPECT_EQ(LogSearchFolders("/opt/vostrel/", "/opt/vostrel", core::kLinuxRules),
              (std::vector<std::string>{"/opt/vostrel/", "/opt/vostrel/Logs/"}));
    EXPECT_EQ(LogSearchFolders("/a/", "", core::kLinuxRules), (std::vector<std::string>{"/a/", "/a/Logs/"}));
    // Under Windows rules the separator is a backslash; index 3 is the installation folder's Logs
    // subfolder.
    EXPECT_EQ(LogSearchFolders("C:\\Users\\u\\AppData\\Local\\Vostrel\\", "C:\\Programs\\Vostrel\\",
                               core::kWindowsRules)[3],
              "C:\\Programs\\Vostrel\\Logs\\");
}

// PlanLogDeletion asks the lister for each search folder once, in LogSearchFolders order, and
// keeps only log names, joined to their folder. "notes.log" and "Vostrel.ini" are left out, while
// "/o/Logs/" is still put in logFolders even though its listing is empty.
TEST(ProgramLogs, PlanListsLogFilesFolderByFolder) {
    const std::map<std::string, std::vector<std::string>> folders = {
        {"/s/", {"Vostrel.ini", "Vostrel.log", "notes.log"}},
        {"/o/", {"vostrel-old.LOG"}},
        {"/s/Logs/", {"Vostrel1.log", "Vostrel2.log"}},
    };
    std::vector<std::string> listed;
    const LogDeletionPlan plan = PlanLogDeletion(
        "/s/", "/o/",
        [&](const std::string& folder) {
            listed.push_back(folder);
            auto found = folders.find(folder);
            return found == folders.end() ? std::vector<std::string>{} : found->second;
        },
        core::kLinuxRules);
    EXPECT_EQ(listed, (std::vector<std::string>{"/s/", "/o/", "/s/Logs/", "/o/Logs/"}));
    EXPECT_EQ(plan.files, (std::vector<std::string>{"/s/Vostrel.log", "/o/vostrel-old.LOG",
                                                    "/s/Logs/Vostrel1.log", "/s/Logs/Vostrel2.log"}));
    EXPECT_EQ(plan.logFolders, (std::vector<std::string>{"/s/Logs/", "/o/Logs/"}));

    // Only the Logs subfolders appended to the search folders go into logFolders, never a search
    // folder itself; here the lister is null.
    const LogDeletionPlan nested = PlanLogDeletion("/x/Logs/", "", nullptr, core::kLinuxRules);
    EXPECT_EQ(nested.logFolders, (std::vector<std::string>{"/x/Logs/Logs/"}))
        << "a settings folder that happens to be named Logs is never removed";
}

// Zero has its own text, one takes the singular and other counts the plural; the repeated call
// checks that an earlier plural does not change the later result.
TEST_F(EnglishTexts, LogDeletionMessages) {
    EXPECT_EQ(LogDeletionMessage(0), "No Vostrel logs found.");
    EXPECT_EQ(LogDeletionMessage(1), "Deleted 1 log.");
    EXPECT_EQ(LogDeletionMessage(3), "Deleted 3 logs.");
    EXPECT_EQ(LogDeletionMessage(1), "Deleted 1 log.");
}

// CloseTestServers looks the server titles up in a fixed order, the MServer title before the
// CServer one, asks only the first window found to close, and returns whether it asked; titles
// must match whole, so the "(old)" title finds nothing.
TEST(TestServers, AtMostOneServerIsAskedInTitleOrder) {
    struct Case {
        std::map<std::string, std::uint64_t> windows;
        std::vector<std::uint64_t> closed;
    } cases[] = {
        {{{"MServer - Minimal Monkey HTTP Server", 7}, {"CServer - Minimal Cerberus HTTP Server", 9}}, {7}},
        {{{"CServer - Minimal Cerberus HTTP Server", 9}}, {9}},
        {{{"MServer - Minimal Monkey HTTP Server (old)", 5}}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint64_t> closed;
        WindowFinder finder;
        // A title not in the map yields 0, the value CloseTestServers reads as no window.
        finder.findTopLevelWindow = [&](const std::string& title) -> std::uint64_t {
            auto found = c.windows.find(title);
            return found == c.windows.end() ? 0 : found->second;
        };
        finder.requestClose = [&](std::uint64_t window) { closed.push_back(window); };
        EXPECT_EQ(CloseTestServers(finder), !c.closed.empty());
        EXPECT_EQ(closed, c.closed);
    }
    // A finder with no callbacks set yields false.
    EXPECT_FALSE(CloseTestServers(WindowFinder{}));
}

}  // namespace

// Compiler installations: names, version texts, the folder search over fixture folders
// (with a symbolic-link cycle) and the run decision for found compilers.
#include <gtest/gtest.h>

#include <filesystem>

#include "build_fixture.h"
#include "compile/compilers.h"
#include "toolkit/dialogs.h"

namespace {

namespace fs = std::filesystem;
using testfixture::MakeInstallation;
using testfixture::TempFolder;
using testfixture::WriteText;

constexpr int kShortQueryMs = 3000;

class BuildCompilers : public ::testing::Test {
  protected:
    // The questions before running a found compiler are answered by script: a question
    // without an answer queued is answered No, as nobody could say Yes.
    void SetUp() override {
        compile::ResetCompilers();
        compile::Compilers().queryTimeoutMs = kShortQueryMs;
        tk::ResetDialogScript();
        tk::ScriptDialogs(true);
    }
    void TearDown() override {
        tk::ScriptDialogs(false);
        tk::ResetDialogScript();
        compile::ResetCompilers();
    }
};

tk::ScriptedAnswer Answer(int answer) {
    tk::ScriptedAnswer a;
    a.answer = answer;
    return a;
}

// The Yes/No questions shown since the last call.
std::size_t TakeQuestionCount() {
    std::size_t count = 0;
    for (const auto& shown : tk::TakeShownDialogs())
        if (shown.kind == tk::DialogMessage && shown.buttons == tk::MessageYesNo) ++count;
    return count;
}

TEST_F(BuildCompilers, NamesAndFamilies) {
    EXPECT_EQ(compile::CompilerExeNames(core::kLinuxRules),
              (std::vector<std::string>{"trans_linux", "transcc_linux", "mx2cc_linux", "wake"}));
    EXPECT_EQ(compile::CompilerExeNames(core::kWindowsRules).back(), "wake.exe");
    EXPECT_EQ(compile::SplitCompilerExeNames("|a||b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(compile::CompilerConfigName(core::kLinuxRules), "config.linux.txt");
    EXPECT_TRUE(compile::IsNewStyleCompiler("/x/bin/mx2cc_linux"));
    EXPECT_TRUE(compile::IsNewStyleCompiler("/x/bin/WAKE"));
    EXPECT_FALSE(compile::IsNewStyleCompiler("/x/bin/transcc_linux"));
    EXPECT_FALSE(compile::IsNewStyleCompiler("/x/mx2cc/bin/trans_linux"));
}

TEST_F(BuildCompilers, Wildcards) {
    struct Case {
        const char* text;
        const char* pattern;
        bool keepCase;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"MonkeyXPro", "*Monkey*", false, true},
        {"my monkey", "*Monkey*", false, true},
        {"my monkey", "*Monkey*", true, false},
        {"Programs", "*Program*", false, true},
        {"abc", "a?c", false, true},
        {"ac", "a?c", false, false},
        {"anything", "", false, true},
        {"abcbc", "a*bc", false, true},
        {"abcb", "a*bc", false, false},
        {"", "*", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compile::MatchWildcard(c.text, c.pattern, c.keepCase), c.expected)
            << c.text << " ~ " << c.pattern;
}

TEST_F(BuildCompilers, VersionTexts) {
    EXPECT_EQ(compile::ParseNewStyleVersion("Wonkey compiler\nwake 2021.04 (linux)\n"),
              "Wonkey 2021.04 (linux)");
    EXPECT_EQ(compile::ParseNewStyleVersion("mx2cc version 1.1.15\n"), "Monkey2 1.1.15");
    EXPECT_EQ(compile::ParseNewStyleVersion("Monkey2 compiler V1.1.05\n"), "Monkey2 v1.1.05");
    EXPECT_EQ(compile::ParseNewStyleVersion(""), "Monkey2");
    // A wake that prints its version on the first line is still a wake.
    EXPECT_EQ(compile::ParseNewStyleVersion("wake 2021.04\n"), "Wonkey 2021.04");
    EXPECT_EQ(compile::ParseOldStyleVersion("transcc_linux", false, ""), "transcc_linux");
    EXPECT_EQ(compile::ParseOldStyleVersion("transcc_linux", true, "no marker here"), "transcc_linux");
    EXPECT_EQ(compile::ParseOldStyleVersion("transcc_linux", true, "***** v86c *****\nmore"), "Monkey V86c");
    EXPECT_EQ(compile::ParseOldStyleVersion("transcc_linux", true, "Cerberus X\n***** V2018-08-09 *****"),
              "Cerberus V2018-08-09");
    EXPECT_EQ(compile::ParseOldStyleVersion("MonkeyPro70", true, "nothing"), "Monkey 70");
}

TEST_F(BuildCompilers, VersionsFileIsFoundIgnoringCase) {
    REQUIRE_FAKE_COMPILER();
    TempFolder root;
    std::string bin = MakeInstallation(root.path, {"transcc_linux"});
    WriteText(root.path + "/versions.txt", "***** v86 *****\n");
    EXPECT_EQ(compile::GetCompilerVersion(bin + "transcc_linux"), "Monkey V86");
    EXPECT_EQ(compile::GetCompilerVersionsPath(bin + "transcc_linux"), root.path + "/versions.txt");
    WriteText(root.path + "/VERSIONS.TXT", "** V87 **\n");
    EXPECT_EQ(compile::GetCompilerVersion(bin + "transcc_linux"), "Monkey V87");
    EXPECT_EQ(compile::GetCompilerConfigPath(bin + "transcc_linux"), bin + "config.linux.txt");
    EXPECT_EQ(compile::GetCompilerConfigPath(""), "");
}

TEST_F(BuildCompilers, NewStyleVersionIsAskedOnlyWhenAllowed) {
    REQUIRE_FAKE_COMPILER();
    TempFolder root;
    std::string bin = MakeInstallation(root.path, {"wake", "mx2cc_linux"});
    // Yes: asked once for the session, then every found compiler runs.
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    EXPECT_EQ(compile::GetCompilerVersion(bin + "wake"), "Wonkey 2021.04 (linux)");
    EXPECT_EQ(compile::GetCompilerVersion(bin + "mx2cc_linux"), "Monkey2 1.1.15");
    EXPECT_EQ(TakeQuestionCount(), 1u);

    // No is kept too; a configured path runs without asking.
    compile::ResetCompilers();
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    EXPECT_EQ(compile::GetCompilerVersion(bin + "wake"), "Monkey2");
    EXPECT_EQ(compile::GetCompilerVersion(bin + "mx2cc_linux"), "Monkey2");
    EXPECT_EQ(TakeQuestionCount(), 1u);
    compile::TrustCompilerPath(bin + "wake");
    EXPECT_EQ(compile::GetCompilerVersion(bin + "wake"), "Wonkey 2021.04 (linux)");
    EXPECT_EQ(TakeQuestionCount(), 0u);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);

    // Nobody to answer: the question counts as No and the compiler is not run.
    compile::ResetCompilers();
    EXPECT_EQ(compile::GetCompilerVersion(bin + "wake"), "Monkey2");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 1);
}

// After No for found compilers, the one the user picks is asked about alone; Yes trusts
// that one only.
TEST_F(BuildCompilers, ChosenFoundCompilerIsAskedAboutAlone) {
    REQUIRE_FAKE_COMPILER();
    TempFolder root;
    std::string bin = MakeInstallation(root.path, {"wake", "mx2cc_linux"});
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    EXPECT_FALSE(compile::MayRunCompiler(bin + "wake"));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    EXPECT_FALSE(compile::ConfirmCompilerRun(bin + "wake"));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    EXPECT_TRUE(compile::ConfirmCompilerRun(bin + "wake"));
    EXPECT_EQ(TakeQuestionCount(), 3u);
    EXPECT_TRUE(compile::MayRunCompiler(bin + "wake"));
    EXPECT_TRUE(compile::ConfirmCompilerRun(bin + "wake"));
    EXPECT_FALSE(compile::MayRunCompiler(bin + "mx2cc_linux"));
    EXPECT_EQ(TakeQuestionCount(), 0u);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// The trust rule itself is tested with the toolkit's file facts.
TEST_F(BuildCompilers, FoundCompilersOthersMayChangeAreNeverRunNorAskedAbout) {
    REQUIRE_FAKE_COMPILER();
    TempFolder root;
    std::string bin = MakeInstallation(root.path, {"wake"});
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    std::filesystem::permissions(bin + "wake", std::filesystem::perms::all);
    EXPECT_FALSE(compile::MayRunCompiler(bin + "wake"));
    EXPECT_FALSE(compile::ConfirmCompilerRun(bin + "wake"));
    EXPECT_FALSE(compile::Compilers().runFoundAsked);
    EXPECT_EQ(TakeQuestionCount(), 0u);
}

TEST_F(BuildCompilers, FolderSearchFindsInstallationsNewestFamilyFirst) {
    REQUIRE_FAKE_COMPILER();
    TempFolder top;
    // Found: a root with bin (two families: the newer wins), nested matching folders;
    // not found: a folder whose name does not match, and one below a symbolic link.
    MakeInstallation(top.path + "/MonkeyXPro", {"transcc_linux", "mx2cc_linux"});
    MakeInstallation(top.path + "/Programs/cerberus-2018", {"transcc_linux"});
    WriteText(top.path + "/Programs/cerberus-2018/VERSIONS.TXT", "Cerberus\n** V2018-08-09 **\n");
    MakeInstallation(top.path + "/stuff/Monkey", {"trans_linux"});
    fs::create_directories(top.path + "/Applications");
    fs::create_directory_symlink(top.path + "/Programs", top.path + "/Applications/ProgramLink");
    // A cycle: a link back to the top inside a matching folder.
    fs::create_directory_symlink(top.path, top.path + "/Programs/MonkeyLoop");
    // An empty compiler file is found too (any file counts).
    fs::create_directories(top.path + "/MX2/bin");
    WriteText(top.path + "/MX2/bin/wake", "");

    compile::SearchCompilerFolder(top.path);
    std::vector<std::string> paths;
    for (const auto& entry : compile::Compilers().list) paths.push_back(entry.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths,
              (std::vector<std::string>{top.path + "/MX2/bin/wake", top.path + "/MonkeyXPro/bin/mx2cc_linux",
                                        top.path + "/Programs/cerberus-2018/bin/transcc_linux"}));
    EXPECT_EQ(compile::Compilers().count, 3);
    // Sorted by version text ignoring case: "Cerberus ..." before "Monkey2".
    EXPECT_EQ(compile::Compilers().list.front().versionText, "Cerberus V2018-08-09");
    // Searching again adds nothing.
    compile::SearchCompilerFolder(top.path);
    EXPECT_EQ(compile::Compilers().count, 3);
    compile::SearchCompilerFolder(top.path + "/missing");
    compile::SearchCompilerFolder("");
    EXPECT_EQ(compile::Compilers().count, 3);
}

// A new-style installation keeps its compiler in bin/<platform>/ with its configuration
// beside it; its root (the folder holding bin) holds VERSIONS.TXT, docs and modules.
TEST_F(BuildCompilers, APlatformCompilerFolderIsAnInstallation) {
    REQUIRE_FAKE_COMPILER();
    TempFolder top;
    const std::string root = top.path + "/wonkey-1.1.0";
    fs::create_directories(root + "/bin/linux");
    fs::copy_file(testfixture::FakeCompilerPath(), root + "/bin/linux/wake");
    WriteText(root + "/bin/linux/env_linux.txt", "MX2_HOME=\n");
    // Found below the searched folder by its name, in any letter case.
    compile::SearchCompilerFolder(top.path);
    ASSERT_EQ(compile::Compilers().list.size(), 1u);
    EXPECT_EQ(compile::Compilers().list[0].path, root + "/bin/linux/wake");
    EXPECT_EQ(compile::GetInstallationRoot(root + "/bin/linux/wake"), root + "/");
    EXPECT_EQ(compile::GetCompilerVersionsPath(root + "/bin/linux/wake"), root + "/VERSIONS.TXT");
    EXPECT_EQ(compile::GetCompilerConfigPath(root + "/bin/linux/wake"), root + "/bin/linux/env_linux.txt");
    // Any file of the installation chosen in the requester gives its compiler.
    WriteText(root + "/README.md", "x");
    EXPECT_EQ(compile::ResolveChosenCompiler(root + "/README.md"), root + "/bin/linux/wake");
    EXPECT_EQ(compile::ResolveChosenCompiler(root + "/bin/linux/env_linux.txt"), root + "/bin/linux/wake");

    // A new-style compiler without its own configuration file: the old name where that
    // one is there, else its own name (the file it would read).
    TempFolder mx2;
    const std::string mx2Bin = MakeInstallation(mx2.path, {"mx2cc_linux"});
    EXPECT_EQ(compile::GetCompilerConfigPath(mx2Bin + "mx2cc_linux"), mx2Bin + "env_linux.txt");
    WriteText(mx2Bin + "config.linux.txt", "x");
    EXPECT_EQ(compile::GetCompilerConfigPath(mx2Bin + "mx2cc_linux"), mx2Bin + "config.linux.txt");
    WriteText(mx2Bin + "ENV_LINUX.TXT", "x");
    EXPECT_EQ(compile::GetCompilerConfigPath(mx2Bin + "mx2cc_linux"), mx2Bin + "ENV_LINUX.TXT");
}

TEST_F(BuildCompilers, SearchDepthIsCapped) {
    REQUIRE_FAKE_COMPILER();
    TempFolder top;
    std::string deep = top.path;
    for (int i = 0; i <= compile::kMaxCompilerSearchDepth; ++i) deep += "/Monkey" + std::to_string(i);
    MakeInstallation(deep, {"transcc_linux"});
    compile::SearchCompilerFolder(top.path);
    EXPECT_EQ(compile::Compilers().count, 0);
}

TEST_F(BuildCompilers, DefaultSearchFolders) {
    compile::CompilerSearchRoots roots;
    roots.home = "/home/u";
    roots.downloads = "/home/u/Dl";
    EXPECT_EQ(compile::DefaultCompilerSearchFolders(roots, core::kLinuxRules),
              (std::vector<std::string>{"/", "/opt/", "/home/u/", "/home/u/Dl/", "/home/u/Download/",
                                        "/home/u/Downloads/"}));
    EXPECT_EQ(compile::DefaultCompilerSearchFolders(roots, core::kMacRules),
              (std::vector<std::string>{"/", "/home/u/Dl/", "/home/u/Download/", "/home/u/Downloads/"}));
    // A downloads folder that is one of the others is searched once.
    roots.downloads = "/home/u/Downloads/";
    EXPECT_EQ(compile::DefaultCompilerSearchFolders(roots, core::kLinuxRules).size(), 5u);
    roots.home = "C:\\Users\\u";
    roots.downloads = "D:\\Dl\\";
    auto windows = compile::DefaultCompilerSearchFolders(roots, core::kWindowsRules);
    ASSERT_EQ(windows.size(), 8u);
    EXPECT_EQ(windows[0], "C:\\");
    EXPECT_EQ(windows[1], "D:\\Dl\\");
    EXPECT_EQ(windows[7], "C:\\Users\\u\\My Documents\\My Downloads\\");
}

TEST_F(BuildCompilers, DownloadsFolderFromUserDirsFile) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", "/home/u/Downloads/"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOWNLOAD_DIR=\"$HOME/T\xC3\xA9l\xC3\xA9"
         "chargements\"\n",
         "/home/u/T\xC3\xA9l\xC3\xA9"
         "chargements/"},
        {"XDG_DOWNLOAD_DIR=\"/data/incoming/\"", "/data/incoming/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/My \\\"Files\\\" \\\\ \\x\"\n", "/home/u/My \"Files\" \\ \\x/"},
        {"XDG_DOWNLOAD_DIR=\"$HOME\"\n", "/home/u/"},  // "disabled": home itself
        {"  XDG_DOWNLOAD_DIR=\"$HOME/a\"\nXDG_DOWNLOAD_DIR=\"$HOME/b\"\n", "/home/u/b/"},  // the last wins
        {"XDG_DOWNLOAD_DIR=\"relative/dl\"\n", ""},
        {"XDG_DOWNLOAD_DIR=\"$HOMEWORK/dl\"\n", ""},
        {"XDG_DOWNLOAD_DIR=$HOME/unquoted\n", ""},
        {"#XDG_DOWNLOAD_DIR=\"$HOME/commented\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compile::ParseUserDownloadsFolder(c.text, "/home/u/"), c.expected) << c.text;
    EXPECT_EQ(compile::ParseUserDownloadsFolder("XDG_DOWNLOAD_DIR=\"$HOME/dl\"", ""), "");
}

// A fixture home: an installation unpacked straight into it, one in the downloads
// folder that only user-dirs.dirs names, one in an /opt-like folder, and one where the
// folder names do not lead.
TEST_F(BuildCompilers, StartUpSearchLooksInHomeOptAndTheUserDirsDownloads) {
    REQUIRE_FAKE_COMPILER();
    TempFolder top;
    const std::string home = top.path + "/home/user";
    MakeInstallation(home + "/MonkeyXPro87a", {"transcc_linux"});
    MakeInstallation(home + "/Stuff/Games/Monkey", {"trans_linux"});  // "Stuff" does not match
    MakeInstallation(home + "/Hentede filer/cerberus-x", {"transcc_linux"});
    WriteText(home + "/.config/user-dirs.dirs",
              "# This file is written by xdg-user-dirs-update\n"
              "XDG_DESKTOP_DIR=\"$HOME/Skrivebord\"\n"
              "XDG_DOWNLOAD_DIR=\"$HOME/Hentede filer\"\n");
    MakeInstallation(top.path + "/opt/MonkeyX", {"mx2cc_linux"});
    fs::create_directories(top.path + "/root");
    compile::Compilers().searchSystemRoot = top.path + "/root/";
    compile::Compilers().searchOptFolder = top.path + "/opt";

    const compile::CompilerSearchRoots roots = compile::MakeCompilerSearchRoots(home, home + "/.config", "");
    EXPECT_EQ(roots.downloads, home + "/Hentede filer/");
    EXPECT_EQ(compile::SearchDefaultCompilerFolders(roots), 3);
    std::vector<std::string> paths;
    for (const auto& entry : compile::Compilers().list) paths.push_back(entry.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{home + "/Hentede filer/cerberus-x/bin/transcc_linux",
                                               home + "/MonkeyXPro87a/bin/transcc_linux",
                                               top.path + "/opt/MonkeyX/bin/mx2cc_linux"}));

    // An exported XDG_DOWNLOAD_DIR wins over the file; a relative one does not count.
    EXPECT_EQ(compile::MakeCompilerSearchRoots(home, home + "/.config", "/srv/dl").downloads, "/srv/dl");
    EXPECT_EQ(compile::MakeCompilerSearchRoots(home, home + "/.config", "dl").downloads,
              home + "/Hentede filer/");
    EXPECT_EQ(compile::MakeCompilerSearchRoots(home, top.path + "/no-config", "").downloads, "");
}

TEST_F(BuildCompilers, ChosenFileIsReplacedByTheNewestCompilerBesideIt) {
    REQUIRE_FAKE_COMPILER();
    TempFolder root;
    std::string bin = MakeInstallation(root.path, {"transcc_linux", "mx2cc_linux"});
    WriteText(bin + "wake", "");  // empty: not taken
    EXPECT_EQ(compile::ResolveChosenCompiler(bin + "transcc_linux"), bin + "mx2cc_linux");
    WriteText(root.path + "/readme.txt", "x");
    EXPECT_EQ(compile::ResolveChosenCompiler(root.path + "/readme.txt"), bin + "mx2cc_linux");
    TempFolder other;
    WriteText(other.path + "/tool", "x");
    EXPECT_EQ(compile::ResolveChosenCompiler(other.path + "/tool"), other.path + "/tool");
}

TEST_F(BuildCompilers, AddKeepsOneEntryPerPathAndSortsStably) {
    REQUIRE_FAKE_COMPILER();
    TempFolder a, b;
    std::string binA = MakeInstallation(a.path, {"transcc_linux"});
    std::string binB = MakeInstallation(b.path, {"transcc_linux"});
    WriteText(a.path + "/VERSIONS.TXT", "** V86 **");
    WriteText(b.path + "/VERSIONS.TXT", "** v86 **");  // same text once lowered
    EXPECT_EQ(compile::AddCompiler(""), -1);
    compile::AddCompiler(binB + "transcc_linux");
    compile::AddCompiler(binA + "transcc_linux");
    EXPECT_EQ(compile::AddCompiler(binB + "transcc_linux"), 0);
    ASSERT_EQ(compile::Compilers().list.size(), 2u);
    EXPECT_EQ(compile::Compilers().list[0].path, binB + "transcc_linux");
    EXPECT_EQ(compile::Compilers().count, 2);
}

}  // namespace

// What an external tool gets: macro values, arguments built from hostile file names,
// its folder and environment, the TempFile copy's name, and the Windows batch command
// line (checked here with the Windows rules).
#include "logic/tool_launch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "logic_fixture.h"

namespace {

using namespace compile;
using Args = std::vector<std::string>;

// The second tab has an empty path, and a null document is allowed. The tests use null for
// triggers that have no document, and rely on debug being true to get "Debug" in MacroConfig.
ToolContext Context(const ToolDocument* document) {
    ToolContext context;
    context.document = document;
    // In MacroFileList the untitled tab appears as its display name in angle brackets, and the
    // tabs are joined by ";" in tab order.
    context.tabs = {{"/src/game.monkey", "game.monkey"}, {"", "Untitled 2"}, {"/src/b c.txt", "b c.txt"}};
    context.buildFile = "/src/main.monkey";
    context.windowHandle = 4242;
    context.programPath = "/opt/vostrel/vostrel";
    context.compilerPath = "/opt/monkey/bin/transcc_linux";
    context.targetName = "html5";
    context.debug = true;
    return context;
}

// The display name "Untitled 1" only shows up as MacroFileName when path is empty.
ToolDocument Document(const std::string& path) {
    ToolDocument document;
    document.path = path;
    document.displayName = "Untitled 1";
    document.tabPosition = 2;
    document.caretOffset = 120;
    document.caretLine = 7;
    document.word = "Print";
    document.editorHandle = 99;
    return document;
}

// MacroFolder is the path up to and including its last separator. MacroTempFile is left empty
// here, because setting it is left to the temp-copy step tested further down.
TEST(ToolMacros, ValuesForADocumentOnABuildTrigger) {
    const ToolDocument document = Document("/src/my game/game.monkey");
    const ToolMacroValues values = SetToolMacros(TrigBuildPre, Context(&document));
    const std::pair<ToolMacro, const char*> expected[] = {
        {MacroFile, "/src/my game/game.monkey"},
        {MacroFileName, "game.monkey"},
        {MacroFolder, "/src/my game/"},
        {MacroFileTab, "2"},
        {MacroBuildFile, "/src/main.monkey"},
        {MacroTempFile, ""},
        {MacroFileList, "/src/game.monkey;<Untitled 2>;/src/b c.txt"},
        {MacroOffset, "120"},
        {MacroLine, "7"},
        {MacroWord, "Print"},
        {MacroWindow, "4242"},
        {MacroScintilla, "99"},
        {MacroProgram, "/opt/vostrel/vostrel"},
        {MacroVersion, "1.95"},
        {MacroCompiler, "/opt/monkey/bin/transcc_linux"},
        {MacroTarget, "html5"},
        {MacroConfig, "Debug"},
        {MacroTrigger, "pre-build"},
    };
    // This keeps the table at exactly one row per macro, so adding a macro without a row here
    // stops the build.
    static_assert(std::size(expected) == kToolMacroCount);
    for (const auto& [row, value] : expected) EXPECT_EQ(values[row], value) << ToolMacroNames()[row];
}

TEST(ToolMacros, DocumentRowsFollowTheDocumentAndTheTrigger) {
    const ToolDocument untitled = Document("");
    // With an empty path, file and folder stay empty and the name falls back to the display name.
    ToolMacroValues values = SetToolMacros(TrigSavePre, Context(&untitled));
    EXPECT_EQ(values[MacroFile], "");
    EXPECT_EQ(values[MacroFileName], "Untitled 1");
    EXPECT_EQ(values[MacroFolder], "");
    EXPECT_EQ(values[MacroBuildFile], "") << "only the build triggers name the build file";
    EXPECT_EQ(values[MacroTrigger], "pre-save");

    // With no document, every row taken from the document is empty. Rows from the context, such as
    // the window handle, are still filled, and debug false gives "Release".
    ToolContext none = Context(nullptr);
    none.debug = false;
    values = SetToolMacros(TrigStartup, none);
    for (ToolMacro row : {MacroFile, MacroFileName, MacroFolder, MacroFileTab, MacroBuildFile, MacroOffset,
                          MacroLine, MacroWord, MacroScintilla, MacroTempFile})
        EXPECT_EQ(values[row], "") << ToolMacroNames()[row];
    EXPECT_EQ(values[MacroConfig], "Release");
    EXPECT_EQ(values[MacroTrigger], "startup");
    EXPECT_EQ(values[MacroWindow], "4242");

    // Each trigger has its own name, as "shortcut3" for TrigShortcut3 shows.
    EXPECT_EQ(SetToolMacros(TrigShortcut3, none)[MacroTrigger], "shortcut3");
}

TEST(ToolMacros, TokensAndEnvironmentNames) {
    EXPECT_EQ(GetMacroToken(MacroFile), "%File%");
    EXPECT_EQ(GetMacroToken(MacroTrigger), "%Trigger%");
    // One past the last macro yields an empty token instead of failing.
    EXPECT_EQ(GetMacroToken(kToolMacroCount), "");
    ToolMacroValues values;
    values[MacroFile] = "/a b/c";
    values[MacroLine] = "3";
    // ToolEnvironment returns one pair per macro in macro order, with the name prefixed as shown.
    // Rows with empty values, such as TempFile, are included.
    const auto environment = ToolEnvironment(values);
    ASSERT_EQ(environment.size(), static_cast<std::size_t>(kToolMacroCount));
    EXPECT_EQ(environment[MacroFile], (std::pair<std::string, std::string>{"Vostrel_File", "/a b/c"}));
    EXPECT_EQ(environment[MacroLine], (std::pair<std::string, std::string>{"Vostrel_Line", "3"}));
    EXPECT_EQ(environment[MacroTempFile].first, "Vostrel_TempFile");
}

// The template is scanned once: a replaced value is never scanned again, so the token text inside
// MacroFile's value survives. Names match regardless of letter case. A "%" that does not start a
// known name is copied as is. In "%%Line%%" the first "%" is kept, "%Line%" becomes 12, and the
// last "%" is kept, giving "%12%".
TEST(ToolMacros, ExpansionIsOnePassAndIgnoresLetterCase) {
    ToolMacroValues values;
    values[MacroFile] = "/x/%Line%.monkey";  // a file name that looks like a token
    values[MacroLine] = "12";
    values[MacroWord] = "%Word%";
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%File%", "/x/%Line%.monkey"},
        {"%file%:%LINE%", "/x/%Line%.monkey:12"},
        {"%Word%%Word%", "%Word%%Word%"},
        {"50% of %Line%", "50% of 12"},
        {"%%Line%%", "%12%"},
        {"%Nope% %Line", "%Nope% %Line"},
        {"%", "%"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpandToolMacros(c.text, values), c.expected) << c.text;
}

// Runs of spaces and tabs outside quotes separate arguments. Quotes group and are dropped, even in
// mid-word: "--out=\"a b\"x" gives "--out=a bx". An empty pair gives an empty argument, and a
// doubled quote inside quotes gives one literal quote. Backslashes stay literal even before a
// quote, and an unclosed quote runs to the end.
TEST(ToolArguments, TemplateSplitsBeforeAnythingIsReplaced) {
    struct Case {
        const char* parameters;
        Args args;
    } cases[] = {
        {"a b", {"a", "b"}},
        {"  a \t  b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"--out=\"a b\"x", {"--out=a bx"}},
        {"-x \"\" y", {"-x", "", "y"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"C:\\dir\\ \"C:\\a b\\\"", {"C:\\dir\\", "C:\\a b\\"}},
        {"\"open", {"open"}},
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitToolParameters(c.parameters), c.args) << c.parameters;
}

// Each path must arrive as exactly one unchanged argument, whether its token stands alone or sits
// inside quotes. Spaces, shell characters, a leading dash, a newline or text that looks like
// tokens never split it or get expanded.
TEST(ToolArguments, HostileFileNamesStayInsideTheirArgument) {
    const std::string names[] = {
        "/src/my game/a b.monkey",   "/src/say \"hi\".monkey", "/src/a\" \"b.monkey",
        "/src/x&calc.monkey",        "/src/x|rm -rf ~.monkey", "/src/x; rm -rf ~.monkey",
        "/src/$(reboot)`id`.monkey", "/src/-rf.monkey",        "/src/two\nlines.monkey",
        "/src/%File%%Line%.monkey",  "/src/'single'.monkey",
    };
    for (const std::string& path : names) {
        const ToolDocument document = Document(path);
        const ToolMacroValues values = SetToolMacros(TrigSavePost, Context(&document));
        EXPECT_EQ(ExpandToolArguments("-f %File% --line=%Line% %FileName%", values),
                  (Args{"-f", path, "--line=7", core::PathFileName(path)}))
            << path;
        EXPECT_EQ(ExpandToolArguments("\"%File%\"", values), (Args{path})) << path;
    }
}

// A token with an empty value still produces an argument, an empty string, so the arguments after
// it keep their positions.
TEST(ToolArguments, EmptyValuesKeepTheirPlace) {
    const ToolMacroValues values = SetToolMacros(TrigStartup, Context(nullptr));
    EXPECT_EQ(ExpandToolArguments("%File% %Line% --trigger=%Trigger%", values),
              (Args{"", "", "--trigger=startup"}));
}

// The expanded folder wins when it is not empty. Otherwise the folder of the active document is
// used, and only when that path has a folder part: the bare "relative.monkey" has none, so home is
// used. Under Windows rules the split is at the backslash and the trailing separator is kept.
TEST(ToolFolder, EmptyFolderFallsBackToTheActiveDocumentThenHome) {
    struct Case {
        const char* expanded;
        const char* active;
        const char* expected;
    } cases[] = {
        {"/work/", "/src/a.monkey", "/work/"},
        {"", "/src/my game/a.monkey", "/src/my game/"},
        {"", "", "/home/u/"},
        {"", "relative.monkey", "/home/u/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveToolFolder(c.expanded, c.active, "/home/u/", core::kLinuxRules), c.expected)
            << c.expanded;
    EXPECT_EQ(ResolveToolFolder("", "C:\\src\\a.monkey", "C:\\Users\\u\\", core::kWindowsRules), "C:\\src\\");
}

// The working folder template is expanded as plain text, not split into arguments, so the space in
// "my game" stays. On TrigQuit with no document MacroFolder is empty, so the folder comes from the
// active path passed as the third argument.
TEST(ToolFolder, FolderMacrosAreReplacedUnquotedAndEmptyOnesFallBack) {
    ExternalTool tool;
    tool.executable = "/usr/bin/tool";
    tool.workingFolder = "%Folder%";
    const ToolDocument document = Document("/src/my game/a.monkey");
    ToolLaunch launch = MakeToolLaunch(tool, SetToolMacros(TrigSavePost, Context(&document)),
                                       "/src/other/b.monkey", "/home/u/", core::kLinuxRules);
    EXPECT_EQ(launch.workingFolder, "/src/my game/");
    launch = MakeToolLaunch(tool, SetToolMacros(TrigQuit, Context(nullptr)), "/src/other/b.monkey",
                            "/home/u/", core::kLinuxRules);
    EXPECT_EQ(launch.workingFolder, "/src/other/");
}

TEST(ToolLaunchPlan, ProgramIsTheCheckedFileAndOptionsSetTheStart) {
    ExternalTool tool;
    tool.executable = "/opt/tools/%FileName%";  // never chosen by a document's name
    tool.parameters = "%File%";
    const ToolDocument document = Document("/src/evil.monkey");
    const ToolMacroValues values = SetToolMacros(TrigMenu, Context(&document));
    ToolLaunch launch = MakeToolLaunch(tool, values, "", "/home/u/", core::kLinuxRules);
    EXPECT_TRUE(launch.valid);
    // The executable keeps its literal token text; only the parameters are expanded.
    EXPECT_EQ(launch.program, "/opt/tools/%FileName%");
    EXPECT_EQ(launch.args, (Args{"/src/evil.monkey"}));
    EXPECT_FALSE(launch.throughCommandInterpreter);
    // The macro values also reach the tool as its environment.
    EXPECT_EQ(launch.environment, ToolEnvironment(values));

    // Per these rows, ToolHidden only hides. ToolWait waits and shows status unless the tool is
    // also hidden. ToolCancel waits and reads the exit code, and shows status only when ToolWait
    // is set too.
    struct Case {
        std::uint32_t flags;
        bool hidden, waitForEnd, readExitCode, showStatus;
    } cases[] = {
        {0, false, false, false, false},        {ToolHidden, true, false, false, false},
        {ToolWait, false, true, false, true},   {ToolWait | ToolHidden, true, true, false, false},
        {ToolCancel, false, true, true, false}, {ToolCancel | ToolWait, false, true, true, true},
    };
    for (const Case& c : cases) {
        tool.flags = c.flags;
        launch = MakeToolLaunch(tool, values, "", "/home/u/", core::kLinuxRules);
        EXPECT_EQ(launch.hidden, c.hidden) << c.flags;
        EXPECT_EQ(launch.waitForEnd, c.waitForEnd) << c.flags;
        EXPECT_EQ(launch.readExitCode, c.readExitCode) << c.flags;
        EXPECT_EQ(launch.showStatus, c.showStatus) << c.flags;
    }
}

TEST(ToolLaunchPlan, StartAndEndAreJudgedByTheOptions) {
    ExternalTool tool;
    // An empty executable gives NothingToRun. For a named one, the second argument decides between
    // Missing and Run.
    EXPECT_EQ(CheckToolStart(tool, false), ToolStartCheck::NothingToRun);
    tool.executable = "/opt/missing";
    EXPECT_EQ(CheckToolStart(tool, false), ToolStartCheck::Missing);
    EXPECT_EQ(CheckToolStart(tool, true), ToolStartCheck::Run);

    // The missing tool is reported with its executable as the warning file. ToolNoWarn drops the
    // warning key, as checked next.
    ToolRunOutcome outcome = JudgeMissingTool(tool);
    EXPECT_FALSE(outcome.ok);
    EXPECT_STREQ(outcome.warningKey, kToolMissingKey);
    EXPECT_EQ(outcome.warningFile, "/opt/missing");
    tool.flags = ToolNoWarn;
    EXPECT_EQ(JudgeMissingTool(tool).warningKey, nullptr);

    // Without ToolCancel, a started tool is ok with any exit code or none. With ToolCancel only
    // exit code 0 is ok, and no exit code counts as a veto. A tool that did not start is never ok;
    // with flags 0 it warns with kToolFailedKey, and ToolNoWarn drops that.
    struct Case {
        std::uint32_t flags;
        bool started;
        std::optional<int> exitCode;
        bool ok;
        const char* warningKey;
    } cases[] = {
        {0, true, 3, true, nullptr},
        {0, true, std::nullopt, true, nullptr},
        {ToolCancel, true, 0, true, nullptr},
        {ToolCancel, true, 1, false, nullptr},
        {ToolCancel, true, std::nullopt, false, nullptr},
        {0, false, std::nullopt, false, kToolFailedKey},
        {ToolCancel | ToolNoWarn, false, std::nullopt, false, nullptr},
    };
    for (const Case& c : cases) {
        tool.flags = c.flags;
        outcome = JudgeToolRun(tool, c.started, c.exitCode);
        EXPECT_EQ(outcome.ok, c.ok) << c.flags << " " << c.started;
        EXPECT_STREQ(outcome.warningKey, c.warningKey) << c.flags << " " << c.started;
    }
}

// ToolNoWarn does not silence the timeout warning, as the last row shows.
TEST(ToolLaunchPlan, AWaitEndsByTheToolTheUserOrTheTimeLimit) {
    ExternalTool tool;
    tool.executable = "/opt/lint";
    struct Case {
        std::uint32_t flags;
        ToolWaitEnd end;
        std::optional<int> exitCode;
        bool ok;
        const char* warningKey;
    } cases[] = {
        {ToolCancel, ToolWaitEnd::Ended, 0, true, nullptr},
        {ToolCancel, ToolWaitEnd::Ended, 1, false, nullptr},
        // Stopped by the user: a Cancel tool vetoes, quietly; a Wait tool has no say.
        {ToolCancel, ToolWaitEnd::Stopped, std::nullopt, false, nullptr},
        {ToolWait, ToolWaitEnd::Stopped, std::nullopt, false, nullptr},
        // Past the limit: no veto, but the user learns that the program went on.
        {ToolCancel, ToolWaitEnd::TimedOut, std::nullopt, true, kWaitTimedOutKey},
        {ToolWait | ToolNoWarn, ToolWaitEnd::TimedOut, std::nullopt, true, kWaitTimedOutKey},
    };
    for (const Case& c : cases) {
        tool.flags = c.flags;
        const ToolRunOutcome outcome = JudgeToolWait(tool, c.end, c.exitCode);
        EXPECT_EQ(outcome.ok, c.ok) << c.flags << " " << static_cast<int>(c.end);
        EXPECT_STREQ(outcome.warningKey, c.warningKey) << c.flags << " " << static_cast<int>(c.end);
    }
}

TEST(ToolLaunchPlan, MessagesReadInEnglish) {
    // The texts are switched to the built-in English, and ResetTranslations at the end keeps that
    // language from carrying into later tests.
    test::UseBuiltInEnglish();
    ExternalTool tool;
    tool.name = "Formatter";
    tool.executable = "/opt/fmt";
    // A warning reads as its message, a line end, then the executable. An outcome without a
    // warning key gives empty text.
    EXPECT_EQ(ToolWarningText(JudgeMissingTool(tool)), "External tool is missing:\n/opt/fmt");
    EXPECT_EQ(ToolWarningText(JudgeToolRun(tool, false, std::nullopt)), "Failed to run tool:\n/opt/fmt");
    EXPECT_EQ(ToolWarningText(JudgeToolRun(tool, true, 0)), "");
    EXPECT_EQ(ToolRunningStatus(tool), "Running 'Formatter'...");
    EXPECT_EQ(ToolDoneStatus(tool), "Running 'Formatter'... done.");
    EXPECT_EQ(ToolStoppedStatus(tool), "Running 'Formatter'... stopped.");
    EXPECT_EQ(ToolWarningText(JudgeToolWait(tool, ToolWaitEnd::TimedOut, std::nullopt)),
              "Stopped waiting for:\n/opt/fmt");
    core::ResetTranslations();
}

// On a build trigger the build file is copied; on other triggers the document is copied. The base
// name drops only the last extension, as "part.v2" shows. The third argument false means no copy.
// A temp file already named in MacroTempFile, or a tool without ToolTempFile, also means no copy.
TEST(ToolTempFile, SourceIsTheBuildFileOnBuildTriggersElseTheDocument) {
    ExternalTool tool;
    tool.executable = "/bin/t";
    tool.flags = ToolTempFile;
    ToolMacroValues values;
    ToolTempCopy copy =
        PlanToolTempCopy(tool, TrigBuildPre, true, "/src/part.monkey", "/src/main.monkey", values);
    EXPECT_TRUE(copy.wanted);
    EXPECT_EQ(copy.sourcePath, "/src/main.monkey");
    EXPECT_EQ(copy.baseName, "main");
    EXPECT_EQ(copy.extension, "monkey");

    copy = PlanToolTempCopy(tool, TrigSavePost, true, "/src/part.v2.monkey", "/src/main.monkey", values);
    EXPECT_EQ(copy.sourcePath, "/src/part.v2.monkey");
    EXPECT_EQ(copy.baseName, "part.v2");

    copy = PlanToolTempCopy(tool, TrigMenu, true, "", "/src/main.monkey", values);
    EXPECT_TRUE(copy.wanted);
    EXPECT_EQ(copy.sourcePath, "") << "an untitled document's text is written instead";

    EXPECT_FALSE(PlanToolTempCopy(tool, TrigMenu, false, "", "", values).wanted);
    values[MacroTempFile] = "/run/x/main-00.monkey";
    EXPECT_FALSE(PlanToolTempCopy(tool, TrigMenu, true, "/src/a.monkey", "", values).wanted)
        << "an earlier tool of the same trigger made the copy already";
    values[MacroTempFile].clear();
    tool.flags = 0;
    EXPECT_FALSE(PlanToolTempCopy(tool, TrigMenu, true, "/src/a.monkey", "", values).wanted);
}

// The name is the base, "-", the 64-bit token as 16 lower-case hex digits, then "." and the
// extension. An empty base becomes "temp" and an empty extension drops the dot. A separator is
// added only when the folder lacks one, following the platform's rules.
TEST(ToolTempFile, NamesCarryTheRandomTokenAndFitTheNameLimit) {
    EXPECT_EQ(
        GetToolTempFile("/run/user/1000/vostrel", "main", "monkey", 0x0123456789abcdefULL, core::kLinuxRules),
        "/run/user/1000/vostrel/main-0123456789abcdef.monkey");
    EXPECT_EQ(GetToolTempFile("/t/", "", "", 1, core::kLinuxRules), "/t/temp-0000000000000001");
    EXPECT_EQ(GetToolTempFile("C:\\Temp", "main", "monkey", 2, core::kWindowsRules),
              "C:\\Temp\\main-0000000000000002.monkey");
    EXPECT_NE(GetToolTempFile("/t/", "main", "monkey", 1, core::kLinuxRules),
              GetToolTempFile("/t/", "main", "monkey", 2, core::kLinuxRules));

    // The 200 two-byte characters make a 400-byte base. It is shortened so the name fits the limit
    // while keeping the token and extension. The decode loop checks that the cut falls between
    // characters, since a split "é" would decode as a replacement character.
    std::string longBase;
    for (int i = 0; i < 200; ++i) longBase += "\xC3\xA9";  // "é", two bytes each
    const std::string path = GetToolTempFile("/t/", longBase, "monkey", 3, core::kLinuxRules);
    const std::string name = core::PathFileName(path, false, core::kLinuxRules);
    EXPECT_LE(name.size(), kMaxToolTempNameBytes);
    EXPECT_TRUE(name.ends_with("-0000000000000003.monkey")) << name;
    std::size_t pos = 0;
    while (pos < name.size()) EXPECT_NE(core::DecodeUtf8(name, pos), core::kReplacementCharacter);
}

// Batch detection applies only under Windows rules. It needs a ".bat" or ".cmd" extension in any
// letter case, ignoring trailing dots and spaces after it. ".batch" does not count, and neither
// does a ".bat" folder name.
TEST(ToolBatch, OnlyWindowsBatchFilesGoThroughTheInterpreter) {
    struct Case {
        const char* executable;
        const core::PlatformRules* rules;
        bool batch;
    } cases[] = {
        {"C:\\t\\run.bat", &core::kWindowsRules, true},  {"C:\\t\\RUN.CMD", &core::kWindowsRules, true},
        {"C:\\t\\run.bat.", &core::kWindowsRules, true}, {"C:\\t\\run.bat .", &core::kWindowsRules, true},
        {"C:\\t\\run.exe", &core::kWindowsRules, false}, {"C:\\t\\run.batch", &core::kWindowsRules, false},
        {"C:\\t.bat\\run", &core::kWindowsRules, false}, {"/opt/run.bat", &core::kLinuxRules, false},
        {"/opt/run.cmd", &core::kMacRules, false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBatchTool(c.executable, *c.rules), c.batch) << c.executable;
}

TEST(ToolBatch, ArgumentsAreEscapedForCmd) {
    // After /c a quote opens the whole command, the script path follows in its own quotes, and the
    // line ends with the closing quote after the last argument.
    const std::string prefix = "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\t\\run.bat\"";
    struct Case {
        std::string arg;
        std::string written;
    } cases[] = {
        {"plain", "plain"},
        {"C:\\src\\main.monkey", "C:\\src\\main.monkey"},
        {"-rf", "-rf"},
        {"a b", "\"a b\""},
        {"", "\"\""},
        {"x&calc", "\"x&calc\""},
        {"a|b", "\"a|b\""},
        {"a^b", "\"a^b\""},
        {"a<b>c", "\"a<b>c\""},
        {"(x)", "\"(x)\""},
        {"wow!", "\"wow!\""},
        {"x\"&calc&\"", "\"x\"\"&calc&\"\"\""},
        {"a\\\"b", "\"a\\\\\"\"b\""},
        {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
        {"%PATH%", "\"%%cd:~,%PATH%%cd:~,%\""},
        {"50%", "\"50%%cd:~,%\""},
        {"\xC3\x9C"
         "bung.monkey",
         "\xC3\x9C"
         "bung.monkey"},
        {"tab\there", "\"tab\there\""},
    };
    // Arguments without special characters, including non-ASCII ones, stay bare. Spaces, tabs, an
    // empty value and any of & | ^ < > ( ) ! force quotes. An inner quote is doubled, and
    // backslashes before a quote or before the closing quote are doubled. Each "%" is followed by
    // "%cd:~,%", as "50%" shows.
    for (const Case& c : cases) {
        const std::optional<std::string> line = BuildBatchCommandLine("C:\\t\\run.bat", {c.arg});
        ASSERT_TRUE(line) << c.arg;
        EXPECT_EQ(*line, prefix + " " + c.written + "\"") << c.arg;
    }
    // With no arguments the closing quote follows the script path at once. Several arguments are
    // joined by single spaces, each escaped on its own.
    EXPECT_EQ(BuildBatchCommandLine("C:\\t\\run.bat", {}), prefix + "\"");
    EXPECT_EQ(BuildBatchCommandLine("C:\\t\\run.bat", {"a", "b c"}), prefix + " a \"b c\"\"");
}

TEST(ToolBatch, LinesThatCmdWouldCutAreRefused) {
    // Any argument holding CR, LF or NUL refuses the whole line. So does a script path that holds
    // a quote, ends in a separator or is empty.
    for (const char* arg : {"two\nlines", "cr\rhere"})
        EXPECT_FALSE(BuildBatchCommandLine("C:\\t\\run.bat", {"ok", arg})) << arg;
    EXPECT_FALSE(BuildBatchCommandLine("C:\\t\\run.bat", {std::string("nul\0x", 5)}));
    for (const char* script : {"C:\\t\\r\"un.bat", "C:\\t\\", ""})
        EXPECT_FALSE(BuildBatchCommandLine(script, {"a"})) << script;
}

// A batch tool gets a command line built from the expanded arguments, while args keeps them
// unescaped. A newline in the file name makes the launch invalid. Through an .exe the same
// argument is passed as it is and the launch stays valid.
TEST(ToolBatch, HostileNamesReachABatchToolEscapedOrNotAtAll) {
    ExternalTool tool;
    tool.executable = "C:\\tools\\lint.BAT";
    tool.parameters = "--file %File%";
    ToolDocument document = Document("C:\\src\\x&calc.monkey");
    ToolLaunch launch = MakeToolLaunch(tool, SetToolMacros(TrigSavePost, Context(&document)), "",
                                       "C:\\Users\\u\\", core::kWindowsRules);
    EXPECT_TRUE(launch.valid);
    EXPECT_TRUE(launch.throughCommandInterpreter);
    EXPECT_EQ(launch.commandLine,
              "cmd.exe /e:ON /v:OFF /d /c \"\"C:\\tools\\lint.BAT\" --file \"C:\\src\\x&calc.monkey\"\"");
    EXPECT_EQ(launch.args, (Args{"--file", "C:\\src\\x&calc.monkey"}));

    document = Document("C:\\src\\two\nlines.monkey");
    launch = MakeToolLaunch(tool, SetToolMacros(TrigSavePost, Context(&document)), "", "C:\\Users\\u\\",
                            core::kWindowsRules);
    EXPECT_FALSE(launch.valid);
    EXPECT_FALSE(launch.throughCommandInterpreter);

    tool.executable = "C:\\tools\\lint.exe";  // the process layer quotes for the C runtime
    launch = MakeToolLaunch(tool, SetToolMacros(TrigSavePost, Context(&document)), "", "C:\\Users\\u\\",
                            core::kWindowsRules);
    EXPECT_TRUE(launch.valid);
    EXPECT_FALSE(launch.throughCommandInterpreter);
    EXPECT_EQ(launch.args, (Args{"--file", "C:\\src\\two\nlines.monkey"}));
}

}  // namespace

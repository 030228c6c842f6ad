// Compiler command lines of each family and build folders.
#include <gtest/gtest.h>

#include "logic/build_commands.h"
#include "logic/targets.h"

namespace {

using Args = std::vector<std::string>;

// Sets each request field from its parameter in order, so a table row reads as a positional list.
// The target row is normally a compile::kTarget constant, but a bare number is passed the same
// way.
compile::BuildCommandRequest Request(bool newStyle, bool isWake, bool listsTargets, bool launch, int row,
                                     const std::string& target, bool debug, const std::string& file) {
    compile::BuildCommandRequest request;
    request.newStyle = newStyle;
    request.isWake = isWake;
    request.listsTargets = listsTargets;
    request.launch = launch;
    request.targetRow = row;
    request.targetName = target;
    request.debug = debug;
    request.buildFile = file;
    return request;
}

TEST(BuildCommands, EachFamilyFillsItsTemplate) {
    struct Case {
        const char* name;
        compile::BuildCommandRequest request;
        Args expected;
    };
    // The path holds a blank, yet every expected vector keeps it as one element, with no quoting
    // added.
    const std::string file = "/home/u/My Game/main.monkey";
    // Old-style rows use "Release" or "Debug" and put "-run" just before the file. New-style rows
    // that list targets start with "app" under wake and "makeapp" otherwise, then "-build" or
    // "-run". The emscripten row and the bare row 20 get no "-apptype". In the last case
    // listsTargets is false, so neither "-build" nor "-run" appears even though launch is set.
    const std::vector<Case> cases = {
        {"old-style build",
         Request(false, false, false, false, compile::kTargetHtml5, "Html5_Game", false, file),
         {"-target=Html5_Game", "-config=Release", file}},
        {"old-style launch, debug",
         Request(false, false, false, true, compile::kTargetGlfw, "glfw", true, file),
         {"-target=glfw", "-config=Debug", "-run", file}},
        {"wake build for windows",
         Request(true, true, true, false, compile::kTargetWindows, "windows", false, file),
         {"app", "-build", "-apptype=gui", "-target=windows", "-config=release", file}},
        {"wake build for emscripten drops apptype",
         Request(true, true, true, false, compile::kTargetEmscripten, "emscripten", false, file),
         {"app", "-build", "-target=emscripten", "-config=release", file}},
        {"wake launch for linux, debug",
         Request(true, true, true, true, compile::kTargetLinux, "linux", true, file),
         {"app", "-run", "-apptype=gui", "-target=linux", "-config=debug", file}},
        {"makeapp generation launch",
         Request(true, false, true, true, compile::kTargetDesktop, "desktop", false, file),
         {"makeapp", "-run", "-apptype=gui", "-target=desktop", "-config=release", file}},
        {"makeapp generation build wasm",
         Request(true, false, true, false, 20, "wasm", false, file),
         {"makeapp", "-build", "-target=wasm", "-config=release", file}},
        {"older mx2cc: one template for both",
         Request(true, false, false, true, compile::kTargetDesktop, "desktop", false, file),
         {"makeapp", "-target=desktop", "-config=release", file}},
    };
    // Whole argument vectors are compared, so the order and count of arguments matter as well as
    // their text.
    for (const auto& c : cases)
        EXPECT_EQ(compile::BuildCompilerArguments(c.request, core::kLinuxRules), c.expected) << c.name;
}

TEST(BuildCommands, QuotesAndPlaceholdersInNamesStayInOneArgument) {
    // The file name holds quotes, a blank, a flag-like word and a placeholder-like token, and the
    // target name is itself a placeholder. The expected vector shows each passes through verbatim,
    // with nothing substituted or split.
    const std::string file = "/tmp/a \"b\" -run %CONFIG% c.monkey";
    auto args = compile::BuildCompilerArguments(
        Request(false, false, false, false, compile::kTargetHtml5, "%FILE%", false, file), core::kLinuxRules);
    EXPECT_EQ(args, (Args{"-target=%FILE%", "-config=Release", file}));
    // The Windows build passes the file with forward slashes.
    args = compile::BuildCompilerArguments(Request(false, false, false, false, compile::kTargetHtml5, "html5",
                                                   false, "C:\\My Game\\main.monkey"),
                                           core::kWindowsRules);
    // Under kWindowsRules the backslashes turn into forward slashes, and the blank still stays
    // inside the one argument.
    EXPECT_EQ(args.back(), "C:/My Game/main.monkey");
}

TEST(BuildCommands, QuoteIfSpacedAndTheLogLine) {
    // A value holding a blank is wrapped in quotes once, and an already quoted one is left as it
    // is.
    EXPECT_EQ(compile::QuoteIfSpaced("a b", false), "\"a b\"");
    EXPECT_EQ(compile::QuoteIfSpaced("\"a b\"", false), "\"a b\"");
    EXPECT_EQ(compile::QuoteIfSpaced("ab", false), "ab");
    // An empty value becomes a pair of quotes unless the second argument is true, which keeps it
    // empty.
    EXPECT_EQ(compile::QuoteIfSpaced("", false), "\"\"");
    EXPECT_EQ(compile::QuoteIfSpaced("", true), "");
    // The log line names only the executable's file name, then the arguments, quoting just the one
    // that holds a blank.
    EXPECT_EQ(compile::FormatCommandForLog("/opt/m/bin/transcc_linux", {"-target=html5", "/a b/m.monkey"}),
              "transcc_linux -target=html5 \"/a b/m.monkey\"");
}

TEST(BuildFolders, BesideTheDocumentAndOutOfBuildFolders) {
    struct Case {
        const char* path;
        bool versioned;
        const char* version;
        // A reference member, so the cases can only be built by aggregate initialisation and never
        // reassigned.
        const core::PlatformRules& rules;
        const char* expected;
    };
    // A document inside a .build folder maps to that folder rather than to one nested in it. A
    // versioned folder appends "v" and the version's last word, lowercased: "Monkey V86" gives
    // .buildv86 and "Cerberus V2018-08-09" gives .buildv2018-08-09. Windows rules give backslashes
    // whichever separator came in, and an empty path gives an empty result.
    const std::vector<Case> cases = {
        {"/home/u/proj/game.monkey", false, "", core::kLinuxRules, "/home/u/proj/game.build/"},
        {"/home/u/proj/game.build/html5/main.monkey", false, "", core::kLinuxRules,
         "/home/u/proj/game.build/"},
        {"/home/u/proj/game.monkey", true, "Monkey V86", core::kLinuxRules, "/home/u/proj/game.buildv86/"},
        {"C:\\proj\\game.build\\html5\\x.monkey", false, "", core::kWindowsRules, "C:\\proj\\game.build\\"},
        {"C:/proj/game.build/html5/x.monkey", false, "", core::kWindowsRules, "C:\\proj\\game.build\\"},
        {"C:\\proj\\game.monkey", true, "Cerberus V2018-08-09", core::kWindowsRules,
         "C:\\proj\\game.buildv2018-08-09\\"},
        {"", false, "", core::kLinuxRules, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compile::GetBuildFolder(c.path, c.versioned, c.version, c.rules), c.expected) << c.path;
}

// A target's build folder as its installation names it (C++_Tool builds in cpptool).
TEST(BuildFolders, TheInstallationsTargetFolderNamesTheSubFolder) {
    compile::TargetState targets = compile::FreshTargetState();
    // A number of 187 together with the version string "Monkey V87a" makes the folder versioned,
    // so it is .buildv87a.
    targets.compilerVersionNumber = 187;
    compile::RegisterTarget(targets, "C++_Tool");
    // The sub-folder is the installed folder name "cpptool" that this call pairs with the target,
    // not the registered name "C++_Tool".
    compile::ApplyInstalledTargets(targets, {{"cpptool", "C++ Tool"}});
    EXPECT_EQ(compile::GetTargetBuildFolder("/p/main.monkey", targets, 11, "Monkey V87a", core::kLinuxRules),
              "/p/main.buildv87a/cpptool/");
}

TEST(BuildFolders, TargetSubFolderNeedsAvailableTargets) {
    compile::TargetState targets = compile::FreshTargetState();
    const std::string doc = "/home/u/proj/game.build/html5/main.monkey";
    // A fresh state has no registered targets, so only the build folder comes back, without a
    // sub-folder.
    EXPECT_EQ(compile::GetTargetBuildFolder(doc, targets, compile::kTargetHtml5, "", core::kLinuxRules),
              "/home/u/proj/game.build/");
    compile::RegisterTarget(targets, "html5");
    compile::RegisterTarget(targets, "Glfw_Game");
    // After registering, each target row gets its own lowercase sub-folder: html5 for kTargetHtml5
    // and glfw for kTargetGlfw.
    EXPECT_EQ(compile::GetTargetBuildFolder(doc, targets, compile::kTargetHtml5, "", core::kLinuxRules),
              "/home/u/proj/game.build/html5/");
    EXPECT_EQ(compile::GetTargetBuildFolder(doc, targets, compile::kTargetGlfw, "", core::kLinuxRules),
              "/home/u/proj/game.build/glfw/");
    // A refreshed version number above 163 versions the folder.
    targets.compilerVersionNumber = 186;
    // Version number 186 with "Monkey V86" gives .buildv86, and the html5 sub-folder is still
    // added because the target remains registered.
    EXPECT_EQ(compile::GetTargetBuildFolder("/p/game.monkey", targets, compile::kTargetHtml5, "Monkey V86",
                                            core::kLinuxRules),
              "/p/game.buildv86/html5/");
}

}  // namespace

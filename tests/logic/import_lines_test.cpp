// The file an import line names and the places it is looked for (Control+double-click
// on an import line).
#include "logic/import_modules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ImportLine, NamesTheImportedFile) {
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"Import mojo", "mojo"},
        {"  import mojo.graphics ' the drawing", "mojo.graphics"},
        {"IMPORT brl.filestream", "brl.filestream"},
        {"Import mojo'comment", "mojo"},  // a quote reads as a blank
        {"Import 'mojo", ""},
        {"#Import \"native/glue.cpp\"", "native/glue.cpp"},
        {"#IMPORT \"<windows.h>\"", "windows.h"},
        {"#Import \"<<lib>>\"", "lib"},
        {"#Import \"*.java\"", ""},
        {"#Import \"${TARGET}/x.cpp\"", ""},
        {"#Import \"\"", ""},
        {"Print x", ""},
        {"Importer x", ""},
        {"Import", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::ImportNameFromLine(c.line), c.name) << c.line;
    // A backslash becomes this platform's separator.
    EXPECT_EQ(editor::ImportNameFromLine("#Import \"native\\glue.cpp\""), "native/glue.cpp");
}

TEST(ImportLine, CandidatesInOrder) {
    std::vector<std::string> asked;
    auto findModule = [&](const std::string& name) {
        asked.push_back(name);
        return "/mx/modules/" + name;
    };
    const auto candidates =
        editor::ImportCandidates("mojo.graphics", "/work/game/main.monkey", "/mx/bin/trans", findModule);
    const std::vector<std::string> expected = {
        "/work/game/mojo.graphics",
        "/mx/modules/mojo.graphics",
        "mojo.graphics",  // one dot: the third try is the current folder
        "/work/game/mojo.graphics.monkey",
        "/mx/modules/mojo.graphics.monkey",
        "/mx/modules/graphics.monkey",
        "/work/game/mojo.graphics.monkey2",
        "/mx/modules/mojo.graphics.monkey2",
        "/mx/modules/graphics.monkey2",
        "/work/game/mojo.graphics.cxs",
        "/mx/modules/mojo.graphics.cxs",
        "/mx/modules/graphics.cxs",
    };
    EXPECT_EQ(candidates, expected);
    // An untitled document and no compiler: every try is relative to the current folder.
    const auto plain = editor::ImportCandidates("mojo", "", "", findModule);
    ASSERT_EQ(plain.size(), 12u);
    EXPECT_EQ(plain[0], "mojo");
    EXPECT_EQ(plain[1], "mojo");
    EXPECT_EQ(plain[4], "mojo.monkey");
    EXPECT_EQ(plain[11], "mojo.cxs");
}

}  // namespace

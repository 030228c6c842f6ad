// The started program with settings of the test's own, for the sidebar's panels: the
// program's loop run until something shows, and real clicks on the rows of its lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../unit/build_fixture.h"
#include "controls/tree_list.h"
#include "gui_helpers.h"
#include "program_gui_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/simulate.h"

namespace sidebar_test {

namespace fs = std::filesystem;

// Web pages load in a process of their own, slowly the first time.
inline constexpr int kWaitMs = 120000;
// Lets the window system and the program finish what a step started.
inline constexpr int kSettleMs = 300;

inline bool RunUntil(const std::function<bool()>& done, int limitMs = kWaitMs) {
    return testing_gui::RunProgramUntil(done, limitMs);
}

inline void RunFor(int ms) {
    RunUntil([] { return false; }, ms);
}

// A scripted answer of the open-file requester.
inline tk::ScriptedAnswer OpenFileAnswer(const std::string& path) {
    return program_test::FileAnswer(tk::DialogOpenFile, path);
}

// The texts of a list's rows, in order.
inline std::vector<std::string> RowTexts(controls::TreeListId list) {
    std::vector<std::string> texts;
    if (const auto* gadget = controls::FindTreeList(list))
        for (const auto& row : gadget->rows) texts.push_back(row.text);
    return texts;
}

inline int FindRow(controls::TreeListId list, const std::string& text) {
    const auto texts = RowTexts(list);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

// The point of a shown row's text, or of its expand mark, in the list's canvas; false
// when the row is not on the page.
inline bool FindRowPoint(controls::TreeListId list, int row, bool onMark, int& x, int& y) {
    const auto* gadget = controls::FindTreeList(list);
    if (!gadget || row < 0 || row >= static_cast<int>(gadget->rows.size())) return false;
    const auto& r = gadget->rows[static_cast<std::size_t>(row)];
    if (r.visibleIndex < gadget->firstRow) return false;
    y = (r.visibleIndex - gadget->firstRow) * gadget->rowHeight + gadget->rowHeight / 2;
    const int indent = gadget->indentStep * (gadget->markColumns + r.level) - gadget->horizontal;
    x = onMark ? indent - gadget->indentStep / 2 : indent + gadget->padding + 2;
    return true;
}

// A real click on a shown row: on its text, or on its expand mark.
inline bool ClickRow(controls::TreeListId list, int row, bool doubleClick = false, bool onMark = false) {
    int x = 0, y = 0;
    return FindRowPoint(list, row, onMark, x, y) &&
           tk::SimulateClickWidgetAt(controls::FindTreeList(list)->canvas, x, y, doubleClick);
}

inline constexpr const char* kPointerNotOnRow = "(the pointer did not come to the row)";

// The tooltip the list gives its canvas once the pointer rests on the row's text (it
// comes from the list's corner, so that the list sees it move even when it was there).
inline std::string HoverRowTooltip(controls::TreeListId list, int row) {
    int x = 0, y = 0;
    if (!FindRowPoint(list, row, false, x, y)) return kPointerNotOnRow;
    const int canvas = controls::FindTreeList(list)->canvas;
    if (!tk::SimulateMouseOverWidgetAt(canvas, 0, 0) || !tk::SimulateMouseOverWidgetAt(canvas, x, y) ||
        !RunUntil([&] { return controls::GetTreeListHoveredRow(list) == row; }))
        return kPointerNotOnRow;
    return controls::FindTreeList(list)->tooltipShown;
}

// The program started with a settings file written by the test.
class SidebarTest : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        settings_ = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
        fs::remove_all(settings_);
        fs::create_directories(settings_);
    }

    // The settings file the program starts with (its groups and keys).
    void WriteSettings(const std::string& groups) {
        std::ofstream(settings_ / "Vostrel.ini") << "\xEF\xBB\xBF\n" << groups;
    }
    std::string ReadSettings() const { return testfixture::ReadText((settings_ / "Vostrel.ini").string()); }

    // A copy of the fixture installation with its documentation; the path of its
    // (old-style) compiler.
    std::string MakeHelpInstallation() {
        const fs::path install = fs::path(scratch_.path) / "install";
        fs::copy(fs::path(VOSTREL_SOURCE_DIR) / "tests/fixtures/help/install", install,
                 fs::copy_options::recursive);
        fs::create_directories(install / "bin");
        docs_ = (install / "docs" / "Html").string() + "/";
        return (install / "bin" / "transcc_linux").string();
    }

    fs::path settings_;
    // Outside the home folder, where the start-up looks for installations of its own.
    testfixture::TempFolder scratch_;
    std::string docs_;
};

}  // namespace sidebar_test

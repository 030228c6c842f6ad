/*
 * Tests RepeatedSettingsWidgetNumber, which takes a table of settings widgets (check boxes, option
 * groups, entry and font fields) and a list of widget numbers owned by the page. It returns a
 * number that two of them would share, or -1 when there is none. An entry with a browse button
 * claims the number after its own for that button, and so does a font field. A page may name that
 * button without a clash. The function is constexpr, so it is checked both by a static_assert and
 * by the table-driven test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "logic/settings_table.h"

namespace {

using core::CheckBox;
using core::EntryField;
using core::FontField;
using core::OptionButton;
using core::OptionButtons;
using core::SettingsWidget;

constexpr int kPage = core::kEditorPage;

// A table with one number picked twice: the build of the settings window stops on such a
// table, as the check runs while it compiles.
constexpr SettingsWidget kPlantedRows[] = {
    CheckBox(kPage, 3, 124, "HighlightingBox", "Preferences.Highlighting"),
    CheckBox(kPage, 3, 125, "LineNumbersBox", "Preferences.LineNumbers"),
    CheckBox(kPage, 3, 125, "EdgeLineBox", "Preferences.CodeEdgeLine"),
};
// Evaluated by the compiler: if the function stopped being constexpr or returned anything but 125
// here, the file would fail to build instead of failing a test.
static_assert(core::RepeatedSettingsWidgetNumber(kPlantedRows, {}) == 125);

TEST(SettingsTableWidgets, FindTheNumberTwoWidgetsWouldShare) {
    // Each case gives the rows, the page's own widget numbers and the expected shared number.
    struct Case {
        const char* what;
        std::vector<SettingsWidget> rows;
        // Numbers the page claims for itself; a number listed twice here is also reported, as the
        // case with 71, 96, 71 shows.
        std::vector<int> pageWidgets;
        // -1 when no number is shared. Rows of kNoWidget and a widget numbered 0 claim nothing, as
        // the last case shows.
        int repeated;
    } cases[] = {
        {"two rows", {kPlantedRows[0], kPlantedRows[1], kPlantedRows[2]}, {}, 125},
        {"a row on an option button",
         {OptionButtons(kPage, 1, "", core::kWidgetPlain, OptionButton(56, "A", 0, ""),
                        OptionButton(57, "B", 1, "")),
          CheckBox(kPage, 1, 57, "C", "")},
         {},
         57},
        {"a row on the browse button after an entry",
         {EntryField(kPage, 1, 79, "Entry", "", core::kBrowseButton), CheckBox(kPage, 1, 80, "Box", "")},
         {},
         80},
        {"a row on the button after a font field",
         {FontField(kPage, 1, 101, "Font", "", "Size"), CheckBox(kPage, 1, 102, "Box", "")},
         {},
         102},
        {"the button after a font field on a row",
         {CheckBox(kPage, 1, 102, "Box", ""), FontField(kPage, 1, 101, "Font", "", "Size")},
         {},
         102},
        {"a page's widget on a row", {CheckBox(kPage, 1, 53, "Box", "")}, {71, 53}, 53},
        {"a page's widget on an option button",
         {OptionButtons(kPage, 1, "", core::kWidgetPlain, OptionButton(69, "A", 0, ""),
                        OptionButton(70, "B", 1, ""))},
         {70},
         70},
        {"two of a page's widgets", {CheckBox(kPage, 1, 53, "Box", "")}, {71, 96, 71}, 71},
        // Allowed: each number once, and a page's name for a row's own "…" button.
        {"a page names the browse button",
         {EntryField(kPage, 1, 79, "Entry", "", core::kBrowseButton)},
         {80},
         -1},
        {"a page names the button of a font field",
         {FontField(kPage, 1, 101, "Font", "", "Size")},
         {102},
         -1},
        {"an entry without a button leaves the next number free",
         {EntryField(kPage, 1, 79, "Entry", ""), CheckBox(kPage, 1, 80, "Box", "")},
         {},
         -1},
        {"rows without widgets",
         {core::kNoWidget, core::kNoWidget, CheckBox(kPage, 1, 0, "Box", "")},
         {},
         -1},
    };
    // The case name is streamed into the failure message so that a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(core::RepeatedSettingsWidgetNumber(c.rows, c.pageWidgets), c.repeated) << c.what;
}

}  // namespace

// The settings window's checks before applying: their order (the first failure wins,
// with its message, page and field), the number rules (overflow and oversized sizes
// are invalid), and the compiler warnings that show once per state. Also the field
// map's rows: every key exists in the settings table, and font fields read back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "logic/settings_keys.h"
#include "settingswindow/field_map.h"
#include "settingswindow/settings_apply.h"
#include "settingswindow/settings_numbers.h"

namespace {

namespace sw = settingswindow;

// Fields that pass every check; a case changes some of them.
std::map<int, std::string> GoodTexts() {
    // The editor font follows the "name (size)" form that GetFontNameFromText and
    // GetFontSizeFromText split apart. Each number is at least 1 and within its range, so these
    // fields alone pass every check.
    return {{sw::kEditorFontField, "Courier New (10)"},
            {sw::kTabWidthEntry, "2"},
            {sw::kEdgeColumnEntry, "80"},
            {sw::kFoldMinLinesEntry, "1"}};
}

// Holds widget texts and check-box states keyed by widget id. The edge-line, folding and
// fold-minimum boxes start ticked, so the numbers that depend on them are checked unless a case
// unticks one.
struct Fields {
    std::map<int, std::string> texts = GoodTexts();
    std::map<int, bool> boxes{{sw::kEdgeLineBox, true}, {sw::kFoldingBox, true}, {sw::kFoldMinimumBox, true}};
    // Both lambdas capture this, so the Fields must outlive the reader they return. An id missing
    // from the maps reads as empty text or as an unticked box.
    sw::FieldReader Reader() const {
        return {[this](int w) { return texts.count(w) ? texts.at(w) : std::string(); },
                [this](int w) { return boxes.count(w) && boxes.at(w); }};
    }
};

struct Case {
    const char* name;
    std::map<int, std::string> texts;
    std::map<int, bool> boxes;
    const char* key;  // "" = passes
    // font is the key of the failed font field's label, and it is empty for number fields. For
    // passing rows, key and font are empty and page and focus are -1.
    const char* font;
    int page;
    int focus;
};

TEST(SettingsValidation, OrderedChecksFirstFailureWins) {
    // Some rows exist only to prove order. The tab font fails before an empty editor font, and an
    // empty editor font fails before a zero tab width. A panel font with no name passes even with
    // a bad size, while the editor font must have a name.
    const Case cases[] = {
        {"panel font without a name passes any size", {{sw::kOutlineFontField, "(abc)"}}, {}, "", "", -1, -1},
        {"outline size invalid",
         {{sw::kOutlineFontField, "Mono (abc)"}},
         {},
         "Messages.FontSizeInvalid",
         "Preferences.OutlineFont",
         sw::kSidebarPage,
         sw::kOutlineFontField},
        {"outline size missing",
         {{sw::kOutlineFontField, "Mono"}},
         {},
         "Messages.FontSizeMissing",
         "Preferences.OutlineFont",
         sw::kSidebarPage,
         sw::kOutlineFontField},
        {"output size zero",
         {{sw::kOutputFontField, "Mono (0)"}},
         {},
         "Messages.FontSizeAtLeast1",
         "Preferences.OutputFont",
         sw::kSidebarPage,
         sw::kOutputFontField},
        {"tab font before editor font",
         {{sw::kTabFontField, "Sans (x)"}, {sw::kEditorFontField, ""}},
         {},
         "Messages.FontSizeInvalid",
         "Preferences.FileTabFont",
         sw::kFileTabsPage,
         sw::kTabFontField},
        {"editor font required",
         {{sw::kEditorFontField, ""}},
         {},
         "Messages.FontRequired",
         "Preferences.EditorFont",
         sw::kEditorPage,
         sw::kEditorFontField},
        {"font size overflow",
         {{sw::kEditorFontField, "Mono (99999999999)"}},
         {},
         "Messages.FontSizeInvalid",
         "Preferences.EditorFont",
         sw::kEditorPage,
         sw::kEditorFontField},
        {"font size above range",
         {{sw::kEditorFontField, "Mono (201)"}},
         {},
         "Messages.FontSizeInvalid",
         "Preferences.EditorFont",
         sw::kEditorPage,
         sw::kEditorFontField},
        {"editor font before tab width",
         {{sw::kEditorFontField, ""}, {sw::kTabWidthEntry, "0"}},
         {},
         "Messages.FontRequired",
         "Preferences.EditorFont",
         sw::kEditorPage,
         sw::kEditorFontField},
        {"tab width zero",
         {{sw::kTabWidthEntry, "0"}},
         {},
         "Messages.TabWidthAtLeast1",
         "",
         sw::kEditorPage,
         sw::kTabWidthEntry},
        {"tab width leading blank",
         {{sw::kTabWidthEntry, " 4"}},
         {},
         "Messages.TabWidthInvalid",
         "",
         sw::kEditorPage,
         sw::kTabWidthEntry},
        {"tab width above range",
         {{sw::kTabWidthEntry, "33"}},
         {},
         "Messages.TabWidthInvalid",
         "",
         sw::kEditorPage,
         sw::kTabWidthEntry},
        {"tab width at its maximum passes", {{sw::kTabWidthEntry, "32"}}, {}, "", "", -1, -1},
        {"font size at its maximum passes", {{sw::kEditorFontField, "Mono (200)"}}, {}, "", "", -1, -1},
        {"edge column zero",
         {{sw::kEdgeColumnEntry, "0"}},
         {},
         "Messages.CodeEdgeAtLeast1",
         "",
         sw::kEditorPage,
         sw::kEdgeColumnEntry},
        {"fold lines zero",
         {{sw::kFoldMinLinesEntry, "0"}},
         {},
         "Messages.FoldLinesAtLeast1",
         "",
         sw::kFoldingPage,
         sw::kFoldMinLinesEntry},
        {"tab width missing",
         {{sw::kTabWidthEntry, ""}},
         {},
         "Messages.TabWidthMissing",
         "",
         sw::kEditorPage,
         sw::kTabWidthEntry},
        {"edge column empty with the line off passes",
         {{sw::kEdgeColumnEntry, ""}},
         {{sw::kEdgeLineBox, false}},
         "",
         "",
         -1,
         -1},
        {"edge column empty with the line on",
         {{sw::kEdgeColumnEntry, ""}},
         {},
         "Messages.CodeEdgeMissing",
         "",
         sw::kEditorPage,
         sw::kEdgeColumnEntry},
        {"edge column overflow",
         {{sw::kEdgeColumnEntry, "2147483648"}},
         {},
         "Messages.CodeEdgeInvalid",
         "",
         sw::kEditorPage,
         sw::kEdgeColumnEntry},
        {"edge column largest int passes", {{sw::kEdgeColumnEntry, "2147483647"}}, {}, "", "", -1, -1},
        {"fold lines empty with minimum off passes",
         {{sw::kFoldMinLinesEntry, ""}},
         {{sw::kFoldMinimumBox, false}},
         "",
         "",
         -1,
         -1},
        {"fold lines empty",
         {{sw::kFoldMinLinesEntry, ""}},
         {},
         "Messages.FoldLinesMissing",
         "",
         sw::kFoldingPage,
         sw::kFoldMinLinesEntry},
        {"fold lines sign",
         {{sw::kFoldMinLinesEntry, "-1"}},
         {},
         "Messages.FoldLinesInvalid",
         "",
         sw::kFoldingPage,
         sw::kFoldMinLinesEntry},
    };
    // Each row starts from GoodTexts and the default boxes and overrides only its own widgets. Any
    // failure therefore comes from the changed fields.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fields fields;
        for (const auto& [w, t] : c.texts) fields.texts[w] = t;
        for (const auto& [w, b] : c.boxes) fields.boxes[w] = b;
        // Both warning flags start true and the compiler path exists. A passing row can then
        // expect an empty messageKey, and a failing row sees no compiler message.
        std::array<bool, 2> warnings{true, true};
        const auto r =
            sw::CheckSettingsFields(fields.Reader(), false, sw::CompilerPathState::Exists, warnings);
        // ok is expected exactly when no key is given. The compiler warnings tested below are the
        // one case where ok comes back together with a message.
        EXPECT_EQ(r.ok, std::string(c.key).empty());
        EXPECT_EQ(r.messageKey, c.key);
        EXPECT_EQ(r.fontKey, c.font);
        EXPECT_EQ(r.page, c.page);
        EXPECT_EQ(r.focus, c.focus);
    }
}

// With a build running, apply is refused only after every field has passed. A bad tab width still
// reports its own message, as the second call shows.
TEST(SettingsValidation, RunningBuildRefusesAfterTheFieldChecks) {
    Fields fields;
    std::array<bool, 2> warnings{false, false};
    auto r = sw::CheckSettingsFields(fields.Reader(), true, sw::CompilerPathState::Empty, warnings);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messageKey, "Messages.WaitForCompiler");
    EXPECT_EQ(r.page, -1);
    // The refusal comes before any compiler warning, so both flags stay false. The Empty state's
    // warning is not used up by a refused apply.
    EXPECT_EQ(warnings, (std::array<bool, 2>{false, false}));  // no compiler warning yet

    fields.texts[sw::kTabWidthEntry] = "x";
    r = sw::CheckSettingsFields(fields.Reader(), true, sw::CompilerPathState::Empty, warnings);
    EXPECT_EQ(r.messageKey, "Messages.TabWidthInvalid");
}

// The warning flags remember which path state was last reported. Empty shows NoCompiler and then
// stays silent while Empty repeats. Exists re-arms it, so the next Empty shows NoCompiler again.
// Missing gets its own message once, and moving back to Empty shows NoCompiler again.
TEST(SettingsValidation, CompilerWarningsShowOncePerState) {
    Fields fields;
    std::array<bool, 2> warnings{false, false};
    auto check = [&](sw::CompilerPathState state) {
        return sw::CheckSettingsFields(fields.Reader(), false, state, warnings);
    };
    auto r = check(sw::CompilerPathState::Empty);
    // ok stays true, so the warning does not block applying. It only names the message and sends
    // the window to the compiler page.
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.messageKey, "Preferences.NoCompiler");
    EXPECT_EQ(r.page, sw::kCompilerPage);
    EXPECT_TRUE(check(sw::CompilerPathState::Empty).messageKey.empty());  // shown once
    EXPECT_TRUE(check(sw::CompilerPathState::Exists).messageKey.empty());
    EXPECT_EQ(check(sw::CompilerPathState::Empty).messageKey,
              "Preferences.NoCompiler");  // again after a change
    EXPECT_EQ(check(sw::CompilerPathState::Missing).messageKey, "Preferences.CompilerMissing");
    EXPECT_TRUE(check(sw::CompilerPathState::Missing).messageKey.empty());
    EXPECT_EQ(check(sw::CompilerPathState::Empty).messageKey, "Preferences.NoCompiler");
}

// CheckNumberText accepts digits only. It has four outcomes: empty is Missing, zero in any
// spelling is AtLeast1, any sign, point, blank or value above max is Invalid, and the rest is
// Valid.
TEST(SettingsValidation, NumberTextRules) {
    struct N {
        const char* text;
        int max;
        sw::NumberCheck outcome;
    };
    // Each bound is probed at max and max + 1. With kMaxNumber, 2147483647 (the largest 32-bit
    // int) passes and 2147483648 fails. The 23-digit text shows that overflow reads as Invalid
    // rather than wrapping to a small value.
    const N cases[] = {
        {"", 100, sw::NumberCheck::Missing},
        {"0", 100, sw::NumberCheck::AtLeast1},
        {"000", 100, sw::NumberCheck::AtLeast1},
        {"1", 100, sw::NumberCheck::Valid},
        {"100", 100, sw::NumberCheck::Valid},
        {"101", 100, sw::NumberCheck::Invalid},
        {"1.5", 100, sw::NumberCheck::Invalid},
        {"+1", 100, sw::NumberCheck::Invalid},
        {"1 ", 100, sw::NumberCheck::Invalid},
        {"2147483647", sw::kMaxNumber, sw::NumberCheck::Valid},
        {"2147483648", sw::kMaxNumber, sw::NumberCheck::Invalid},
        {"99999999999999999999999", sw::kMaxNumber, sw::NumberCheck::Invalid},
    };
    for (const N& c : cases) EXPECT_EQ(sw::CheckNumberText(c.text, c.max), c.outcome) << c.text;
}

// Checks that every FieldMap row has a settings key whose type fits its kind, and that no widget
// appears in two rows.
TEST(SettingsFieldMap, EveryRowNamesAKeyOfTheSettingsTableOnce) {
    std::map<int, int> widgets;
    for (const sw::Field& field : sw::FieldMap()) {
        // Widgets are counted before the Path skip, so a skipped row still takes part in the
        // duplicate check.
        ++widgets[field.widget];
        if (std::string(field.key) == "Path") continue;  // this build's compiler path key
        const core::SettingsKey* row = core::FindSettingsKey(field.group, field.key);
        ASSERT_NE(row, nullptr) << field.group << "." << field.key;
        // A font field stores its name under key as Text and its size under sizeKey as a separate
        // Int in the same group.
        if (field.kind == sw::FieldKind::Font) {
            EXPECT_EQ(row->type, core::SettingType::Text);
            const core::SettingsKey* size = core::FindSettingsKey(field.group, field.sizeKey);
            ASSERT_NE(size, nullptr) << field.sizeKey;
            EXPECT_EQ(size->type, core::SettingType::Int);
        } else if (field.kind == sw::FieldKind::Check) {
            EXPECT_EQ(row->type, core::SettingType::Bool) << field.key;
        } else if (field.kind == sw::FieldKind::Number) {
            EXPECT_EQ(row->type, core::SettingType::Int) << field.key;
        }
    }
    for (const auto& [widget, count] : widgets) EXPECT_EQ(count, 1) << widget;
}

// FormatFontFieldText trims the name and drops the size when it is 0, and an empty name gives
// empty text at any size. The readers take the size from the last "(", so a name may contain
// parentheses. A size without a closing parenthesis still reads, with blanks trimmed.
TEST(SettingsFieldMap, FontFieldTextReadsBack) {
    EXPECT_EQ(sw::FormatFontFieldText("Lucida Console", 9), "Lucida Console (9)");
    EXPECT_EQ(sw::FormatFontFieldText("", 12), "");
    EXPECT_EQ(sw::FormatFontFieldText(" Mono ", 0), "Mono");
    EXPECT_EQ(sw::GetFontNameFromText("Font (A) (12)"), "Font (A)");
    EXPECT_EQ(sw::GetFontSizeFromText("Font (A) (12)"), "12");
    EXPECT_EQ(sw::GetFontNameFromText("Mono"), "Mono");
    EXPECT_EQ(sw::GetFontSizeFromText("Mono"), "");
    EXPECT_EQ(sw::GetFontSizeFromText("Mono ( 9"), "9");
}

}  // namespace

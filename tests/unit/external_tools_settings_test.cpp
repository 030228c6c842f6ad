// External tools through the settings file and the hooks the wiring registers.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "logic/external_tools.h"
#include "settings_test_support.h"

namespace {

using namespace compile;

// ORs TriggerBit of each row into one mask; for example, Bits({TrigSavePre, TrigSavePost}) is the
// mask that " Pre-Save , SAVE ,bogus" must parse to.
std::uint32_t Bits(std::initializer_list<int> rows) {
    std::uint32_t mask = 0;
    for (int row : rows) mask |= TriggerBit(row);
    return mask;
}

// The settings file through the hooks the wiring registers.
class ExternalToolsSettingsFile : public settings_testing::SettingsTestBase {};

TEST_F(ExternalToolsSettingsFile, ToolsSurviveTheSettingsFile) {
    ToolList live;
    core::SettingsHooks& hooks = core::SettingsHooksTable();
    // The hooks join the settings reader and writer to live: load replaces the list and save
    // serialises it.
    hooks.tools.load = [&](const std::vector<core::StoredTool>& stored) { live = LoadToolList(stored); };
    hooks.tools.save = [&] { return SaveToolList(live); };

    core::IniFile file = core::ParseIniText(
        "[ExtTools]\nTool1_Exe=/usr/bin/fmt\nTool1_Name=Format\nTool1_Params=-i \"%File%\"\n"
        "Tool1_Triggers= Pre-Save , SAVE ,bogus\nTool1_Flags=Wait, cancel\nTool2_Exe=\nTool3_Exe=/opt/t\n");
    core::ReadSettingsFrom(&file, true, core::kLinuxRules);
    // Tool2, whose Exe is empty, is dropped, so the tools kept are Tool1 and Tool3. Trigger and
    // flag words are trimmed and matched ignoring case, and the unknown word "bogus" is dropped.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].triggers, Bits({TrigSavePre, TrigSavePost}));
    EXPECT_EQ(live[0].flags, ToolWait | ToolCancel);
    EXPECT_EQ(live[0].parameters, "-i \"%File%\"");

    const std::string text = core::FormatSettingsText(core::kLinuxRules, std::tm{});
    // On writing, the tools are numbered again, so the old Tool3 becomes Tool2. The words are
    // written in lower case and separated by commas, after lines that list every trigger and flag
    // word, with a "; " line between entries.
    EXPECT_NE(text.find("[ExtTools]\nTriggers=" + AllToolTriggerWords() + "\nFlags=" + AllToolFlagWords() +
                        "\n; \nTool1_Exe=/usr/bin/fmt\nTool1_Name=Format\nTool1_Params=-i \"%File%\"\n"
                        "Tool1_Triggers=pre-save,save\nTool1_Flags=wait,cancel\n; \nTool2_Exe=/opt/t\n"),
              std::string::npos)
        << text;
}

}  // namespace

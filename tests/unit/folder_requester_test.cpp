// The folder requester: its title, start folder and answer, through the scripted dialogs.
#include "core/folder_requester.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/dialogs.h"

namespace {

using core::kLinuxRules;
using core::kMacRules;
using core::kWindowsRules;

// The fixture clears the queue before and after each test and turns scripting on only for its
// span, so answers never leak between tests.
class ChooseFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tk::ResetDialogScript();
        tk::ScriptDialogs(true);
    }
    void TearDown() override {
        tk::ResetDialogScript();
        tk::ScriptDialogs(false);
    }
};

tk::ScriptedAnswer FolderAnswer(std::vector<std::string> paths) {
    tk::ScriptedAnswer answer;
    answer.kind = tk::DialogFolder;
    answer.paths = std::move(paths);
    return answer;
}

TEST_F(ChooseFolderTest, ReturnsTheChosenFolderWithSeparator) {
    tk::PushDialogAnswer(FolderAnswer({"/home/u/projects"}));
    // The chosen folder comes back with a trailing separator chosen by the rules: '/' for Linux
    // and '\' for Windows.
    EXPECT_EQ(core::ChooseFolder("", "/start", kLinuxRules), "/home/u/projects/");
    tk::PushDialogAnswer(FolderAnswer({"C:\\Monkey"}));
    EXPECT_EQ(core::ChooseFolder("Pick", "", kWindowsRules), "C:\\Monkey\\");
    tk::PushDialogAnswer(FolderAnswer({}));
    // An empty answer list stands for cancelling and gives an empty string.
    EXPECT_EQ(core::ChooseFolder("Pick", "/", kMacRules), "");

    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    // An empty title is shown as "Path".
    EXPECT_EQ(shown[0].title, "Path");
    EXPECT_EQ(shown[0].text, "/start");
    const char* home = std::getenv("HOME");
    // An empty start folder falls back to HOME, or to an empty text when HOME is unset.
    EXPECT_EQ(shown[1].text, home ? home : "");
    EXPECT_EQ(shown[2].text, "///");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

}  // namespace

// What the program takes from the desktop and hands to it: showing the active file in
// the file manager and the language's website and forums at the addresses the user set
// (a stand-in opener first on PATH notes each argument it gets on a line; the file
// manager is a stand-in on a bus of the test's own, so no desktop is ever reached), and
// the system's colour changes followed.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "../common/fake_file_manager.h"
#include "../common/required_program.h"
#include "core/settings_hooks.h"
#include "logic/ids.h"
#include "mainwindow/appearance.h"
#include "platform/linux/desktop_shell.h"
#include "program_gui_fixture.h"
#include "toolkit/simulate.h"

namespace {

namespace fs = std::filesystem;
using program_test::ReadBytes;
using program_test::WriteBytes;
using Lines = std::vector<std::string>;

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteSettings(const std::string& interfaceKeys) {
    const fs::path file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel" / "Vostrel.ini";
    fs::create_directories(file.parent_path());
    WriteBytes(file.string(), "\xEF\xBB\xBF\n[Interface]\n" + interfaceKeys);
}

std::string FileUri(const std::string& path) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    std::string text = uri ? uri : "";
    g_free(uri);
    return text;
}

class DesktopShellCommands : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        REQUIRE_PACKAGED_PROGRAM(testing_dbus::kDbusDaemon, "dbus-daemon");
        const std::string bin = Path("bin");
        fs::create_directories(bin);
        opened_ = Path("opened.txt");
        WriteBytes(bin + "/xdg-open",
                   "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" >> '" + opened_ + "'\n");
        chmod((bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
        fs::create_directories(Path("bus"));
        bus_ = std::make_unique<testing_dbus::PrivateBus>(Path("bus"));
        ASSERT_FALSE(bus_->address.empty());
        platform::DesktopShell().busAddress = bus_->address;
    }
    void TearDown() override {
        ProgramTest::TearDown();
        platform::ResetDesktopShell();
    }

    // What the opener was given, once it holds `count` lines.
    Lines OpenedWhenThereAre(std::size_t count) {
        EXPECT_TRUE(testing_gui::RunProgramUntil([&] {
            return SplitLines(ReadBytes(opened_)).size() >= count;
        })) << ReadBytes(opened_);
        return SplitLines(ReadBytes(opened_));
    }

    std::string opened_;
    std::unique_ptr<testing_dbus::PrivateBus> bus_;
};

TEST_F(DesktopShellCommands, TheActiveFileIsShownInTheFileManagerElseItsFolderOpens) {
    const std::string file = Path("shown #1.monkey");
    WriteBytes(file, "Function Main()\nEnd\n");
    Start({file});
    // No file manager on the bus: the folder that holds the file goes to the opener.
    // The website and forums without an address of the user's open nothing before it,
    // and say so.
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));
    Command(core::SWM_ComWebsite);
    Command(core::SWM_ComForums);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) EXPECT_EQ(box.text.rfind("No web page is set for this command.", 0), 0u);
    Command(core::SWM_ShowInExplorer);
    EXPECT_EQ(OpenedWhenThereAre(1), Lines{folder_ + "/"});

    testing_dbus::FakeFileManager manager(bus_->address);
    ASSERT_TRUE(manager.Serving());
    // An untitled document has nothing to show; the file's request is the only one.
    Command(core::SWM_New);
    Command(core::SWM_ShowInExplorer);
    Command(core::SWM_Switch1);
    ASSERT_EQ(Active()->path, file);
    Command(core::SWM_ShowInExplorer);
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return !manager.ShownItems().empty(); }));
    EXPECT_EQ(manager.ShownItems(), Lines{"ShowItems " + FileUri(file)});
}

TEST_F(DesktopShellCommands, TheLanguagesWebsiteAndForumsOpenTheAddressesTheUserSet) {
    // A bare host name is an address; a local page stays a path, never an address.
    const std::string forums = Path("forums page.html");
    WriteBytes(forums, "<html></html>");
    WriteSettings("CustomWebsite=www.example.org/lang\nCustomForums=" + forums + "\n");
    Start();
    Command(core::SWM_ComWebsite);
    EXPECT_EQ(OpenedWhenThereAre(1), Lines{"http://www.example.org/lang"});
    Command(core::SWM_ComForums);
    EXPECT_EQ(OpenedWhenThereAre(2), (Lines{"http://www.example.org/lang", forums}));
}

using SystemColors = program_test::ProgramTest;

// The colours the program took from the system are taken again once the desktop says
// they changed, on the next idle pass, and only then.
TEST_F(SystemColors, ADesktopColourChangeIsTakenOnTheNextIdlePass) {
    Start();
    const int face = mainwindow::GetButtonFaceColor();
    constexpr int kOutdated = 0x010203;
    ASSERT_NE(face, kOutdated);
    core::EditableSettingsStartup().faceColor = kOutdated;
    RunQueued();
    EXPECT_EQ(core::SettingsStartup().faceColor, kOutdated);
    ASSERT_TRUE(tk::SimulateSystemColorsChanged(mainwindow::kMainWindow));
    EXPECT_TRUE(testing_gui::RunProgramUntil([&] { return core::SettingsStartup().faceColor == face; }));
}

}  // namespace

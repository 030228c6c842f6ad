// The platform rules all builds share, and the Linux roles: the file manager is asked
// over a private D-Bus with a stand-in FileManager1 service.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../common/fake_file_manager.h"
#include "../common/required_program.h"
#include "build_fixture.h"
#include "logic/platform_rules.h"
#include "platform/linux/desktop_shell.h"
#include "platform/linux/editing_component.h"
#include "platform/shell_text.h"
#include "toolkit/process.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ShellOpenTarget, LocalPathsStayPathsAndBareNamesBecomeAddresses) {
    struct Case {
        const core::PlatformRules& rules;
        std::string text;
        bool keep;
        std::string target;
    };
    const Case cases[] = {
        {core::kLinuxRules, "example.com/docs", false, "http://example.com/docs"},
        {core::kLinuxRules, "https://example.com", false, "https://example.com"},
        {core::kLinuxRules, "file:///usr/share/doc/index.html", false, "file:///usr/share/doc/index.html"},
        {core::kLinuxRules, "/usr/share/doc/index.html", false, "/usr/share/doc/index.html"},
        {core::kLinuxRules, "docs/index.html", true, "docs/index.html"},
        {core::kLinuxRules, "", false, ""},
        {core::kLinuxRules, "", true, ""},
        {core::kMacRules, "/Users/me/index.html", false, "/Users/me/index.html"},
        {core::kMacRules, "example.com", false, "http://example.com"},
        {core::kWindowsRules, "C:\\docs\\index.html", false, "C:\\docs\\index.html"},
        {core::kWindowsRules, "C:/docs/index.html", false, "C:/docs/index.html"},
        {core::kWindowsRules, "\\\\server\\docs\\index.html", false, "\\\\server\\docs\\index.html"},
        {core::kWindowsRules, "/docs/index.html", false, "http:///docs/index.html"},
    };
    // The text is streamed into each failure so a failing case can be told apart from the others.
    for (const auto& test : cases)
        EXPECT_EQ(platform::ShellOpenTarget(test.text, test.keep, test.rules), test.target) << test.text;
}

TEST(LinuxEditingComponent, IsLinkedInAndAlwaysThere) {
    EXPECT_TRUE(platform::LoadEditingComponent());
}

// ---- The file manager over D-Bus ----

using testing_dbus::FakeFileManager;
using testing_dbus::kDbusDaemon;

// Each test gets its own private bus in busFolder, and the desktop shell hooks are pointed at it.
// Opened folders and file manager answers therefore land in this fixture's vectors and do not
// reach the desktop.
class LinuxFileManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // A private bus needs the dbus-daemon program, so the macro is given the package that
        // provides it.
        REQUIRE_PACKAGED_PROGRAM(kDbusDaemon, "dbus-daemon");
        bus = std::make_unique<testing_dbus::PrivateBus>(busFolder.path);
        ASSERT_FALSE(bus->address.empty());
        // DesktopShell returns a reference to shared hooks, so every setting made here has to be
        // undone in TearDown through ResetDesktopShell.
        auto& hooks = platform::DesktopShell();
        hooks.busAddress = bus->address;
        hooks.openFolder = [this](const std::string& folder) {
            openedFolders.push_back(folder);
            return true;
        };
        // The tests expect shown to be true when a file manager served the request and false when
        // nothing served it.
        hooks.fileRequestEnded = [this](bool shown) { answers.push_back(shown); };
        // The space and the hash sign force escaping in the file's URI, which the first test
        // checks as a%20b%23c.monkey.
        file = folder.path + "/a b#c.monkey";
        testfixture::WriteText(file, "x");
    }
    void TearDown() override { platform::ResetDesktopShell(); }
    // Runs our side of the bus until the file manager's answer came back.
    void WaitForAnswer() {
        while (answers.empty()) g_main_context_iteration(nullptr, TRUE);
    }
    // bus is built from busFolder.path in SetUp, and because it is declared later it is destroyed
    // before that folder.
    testfixture::TempFolder busFolder;
    std::unique_ptr<testing_dbus::PrivateBus> bus;
    testfixture::TempFolder folder;
    std::string file;
    Lines openedFolders;
    std::vector<bool> answers;
};

// With a FakeFileManager serving on the bus, ShowInExplorer asks it to show the file. The test
// expects exactly one ShowItems call carrying the file's URI, and no folder opened by the
// fallback.
TEST_F(LinuxFileManager, AFileIsShownSelectedByTheFileManager) {
    FakeFileManager manager(bus->address);
    ASSERT_TRUE(manager.Serving());
    ASSERT_TRUE(platform::ShowInExplorer(file));
    // ShowInExplorer returns before the answer arrives. WaitForAnswer turns the default main
    // context until fileRequestEnded has fired, and it has no timeout.
    WaitForAnswer();
    EXPECT_EQ(answers, std::vector<bool>{true});
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    EXPECT_EQ(manager.ShownItems(), Lines{std::string("ShowItems ") + uri});
    EXPECT_NE(std::string(uri).find("a%20b%23c.monkey"), std::string::npos);
    g_free(uri);
    EXPECT_TRUE(openedFolders.empty());
}

// No service is registered on the bus here, so the answer is false and the file's folder opens,
// written with a trailing slash.
TEST_F(LinuxFileManager, WithoutAFileManagerTheFilesFolderOpens) {
    ASSERT_TRUE(platform::ShowInExplorer(file));
    WaitForAnswer();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(openedFolders, Lines{folder.path + "/"});
}

// The manager lives only in the inner block, so the second half of the test runs with nothing
// serving on the bus.
TEST_F(LinuxFileManager, PropertiesAreShownByTheFileManagerElseTheFolderOpens) {
    {
        FakeFileManager manager(bus->address);
        ASSERT_TRUE(manager.Serving());
        ASSERT_TRUE(platform::ShowFileProperties(folder.path));
        WaitForAnswer();
        gchar* uri = g_filename_to_uri(folder.path.c_str(), nullptr, nullptr);
        EXPECT_EQ(manager.ShownItems(), Lines{std::string("ShowItemProperties ") + uri});
        g_free(uri);
    }
    // Without a file manager: a file's folder, a folder itself.
    answers.clear();
    ASSERT_TRUE(platform::ShowFileProperties(file));
    WaitForAnswer();
    // answers is cleared before each request because WaitForAnswer only waits while it is empty.
    answers.clear();
    ASSERT_TRUE(platform::ShowFileProperties(folder.path));
    WaitForAnswer();
    // In the fallback, a file opens its folder with a trailing slash and a folder opens itself
    // without one. A missing path returns false without opening anything.
    EXPECT_EQ(openedFolders, (Lines{folder.path + "/", folder.path}));
    EXPECT_FALSE(platform::ShowFileProperties(folder.path + "/missing"));
}

// Sets an environment variable for a scope, then puts back what was there.
class ScopedVariable {
  public:
    // The old value is copied into before_ because the pointer returned by getenv may not survive
    // the setenv that follows.
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        const char* before = std::getenv(name);
        had_ = before != nullptr;
        if (had_) before_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (had_)
            setenv(name_, before_.c_str(), 1);
        else
            unsetenv(name_);
    }
    // Copying is deleted so that only one destructor restores the variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string before_;
};

TEST(LinuxTrash, AFileGoesToTheTrashAndWhatCannotGoStays) {
    testfixture::TempFolder folder;
    // The user's Trash on the file's own file system.
    const std::string home = folder.path + "/home";
    std::filesystem::create_directories(home);
    const std::string file = home + "/old notes.txt";
    testfixture::WriteText(file, "x");
    // The Trash is refused when the home folder cannot be looked at, so the test brings
    // its own rather than relying on the one it was started with.
    const ScopedVariable homeVariable("HOME", home);
    // XDG_DATA_HOME decides where the expected Trash lies, so the moved file must turn up in
    // home/data/Trash/files. The two ScopedVariable objects restore their variables in reverse
    // order when the test ends.
    const ScopedVariable dataVariable("XDG_DATA_HOME", home + "/data");
    const bool moved = platform::MoveToTrash(file);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(home + "/data/Trash/files/old notes.txt"));
    // Nothing there, or no Trash on its file system: false, and nothing is deleted.
    EXPECT_FALSE(platform::MoveToTrash(home + "/missing.txt"));
    EXPECT_FALSE(platform::MoveToTrash(""));
    EXPECT_FALSE(platform::MoveToTrash("/proc/self/status"));
    EXPECT_TRUE(std::filesystem::exists("/proc/self/status"));
}

// A folder opens directly through openFolder with no bus request, so answers stays empty. Missing
// and empty paths return false and open nothing.
TEST_F(LinuxFileManager, AFolderOpensAndAMissingPathDoesNothing) {
    EXPECT_TRUE(platform::ShowInExplorer(folder.path));
    EXPECT_FALSE(platform::ShowInExplorer(folder.path + "/missing"));
    EXPECT_FALSE(platform::ShowInExplorer(""));
    EXPECT_EQ(openedFolders, Lines{folder.path});
    EXPECT_TRUE(answers.empty());
}

}  // namespace

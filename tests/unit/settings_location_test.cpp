// Where the settings file lives: the per-user folder rules of every flavour, portable
// copies, the newer-copy rule, the backup and the one-time writability check.
#include <sys/stat.h>
#include <utime.h>

#include "core/settings.h"
#include "core/settings_file.h"
#include "settings_test_support.h"
#include "toolkit/dialogs.h"

namespace {

using settings_testing::ReadFileText;
using settings_testing::WriteFileText;

// SetDate gives a file the same access and modification time in seconds, the date the newer-copy
// rule compares.
class SettingsLocationTest : public settings_testing::SettingsTestBase {
  protected:
    void SetDate(const std::string& path, time_t when) {
        struct utimbuf times {
            when, when
        };
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
};

// The cases show the rules: forward slashes become backslashes, doubled trailing separators
// collapse to one, an empty first folder falls back to the second, appDataFirst prefers the
// second, a ':' in the company becomes '_' and the company gets its own folder, and with both
// folders empty a relative "Vostrel\" is left.
TEST(SettingsUserFolder, WindowsRules) {
    struct Case {
        const char* local;
        const char* appData;
        const char* company;
        bool appDataFirst;
        const char* expected;
    };
    const Case cases[] = {
        {"C:/Users/me/AppData/Local/", "C:\\Roaming", "", false, "C:\\Users\\me\\AppData\\Local\\Vostrel\\"},
        {"C:\\Local\\\\", "", "", false, "C:\\Local\\Vostrel\\"},
        {"", "C:\\Roaming", "", false, "C:\\Roaming\\Vostrel\\"},
        {"C:\\Local", "C:\\Roaming", "", true, "C:\\Roaming\\Vostrel\\"},
        {"C:\\Local", "C:\\Roaming", "Dorn:hal", false, "C:\\Local\\Dorn_hal\\Vostrel\\"},
        {"", "", "", false, "Vostrel\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::WindowsUserDataFolder(c.local, c.appData, "Vostrel", c.company, c.appDataFirst),
                  c.expected)
            << c.local << " | " << c.appData;
}

// With the last argument true the folder lies in a container named "com." plus company and product
// in lower case without spaces, so "Big Co" and "My App" give com.bigco.myapp; otherwise a
// non-empty company is a folder under Application Support, and a trailing slash on the home folder
// is not doubled.
TEST(SettingsUserFolder, MacRules) {
    EXPECT_EQ(core::MacUserDataFolder("/Users/me", "Vostrel", "Dornhal", true),
              "/Users/me/Library/Containers/com.dornhal.vostrel/Data/Library/Application Support/Vostrel/");
    EXPECT_EQ(core::MacUserDataFolder("/Users/me/", "Vostrel", "Dornhal", false),
              "/Users/me/Library/Application Support/Dornhal/Vostrel/");
    EXPECT_EQ(core::MacUserDataFolder("/Users/me", "Vostrel", "", false),
              "/Users/me/Library/Application Support/Vostrel/");
    EXPECT_EQ(core::MacUserDataFolder("/Users/me", "My App", "Big Co", true),
              "/Users/me/Library/Containers/com.bigco.myapp/Data/Library/Application Support/My App/");
}

TEST(SettingsUserFolder, LinuxRules) {
    EXPECT_EQ(core::LinuxUserDataFolder("/xdg", "/home/me", "Vostrel", ""), "/xdg/Vostrel/");
    EXPECT_EQ(core::LinuxUserDataFolder("", "/home/me", "Vostrel", ""), "/home/me/.config/Vostrel/");
    EXPECT_EQ(core::LinuxUserDataFolder("relative/dir", "/home/me/", "Vostrel", ""),
              "/home/me/.config/Vostrel/");
}

TEST_F(SettingsLocationTest, PortableMarkerIgnoresCaseButNotFolders) {
    // A folder named portable.dat does not make the copy portable, while a file whose name differs
    // only in case does.
    std::filesystem::create_directories(programFolder + "portable.dat");
    ASSERT_TRUE(core::LocateSettings("Vostrel", "Vostrel.ini", "", false, false));
    EXPECT_FALSE(core::IsPortable());
    std::filesystem::remove(programFolder + "portable.dat");
    WriteFileText(programFolder + "PORTABLE.DAT", "");
    ASSERT_TRUE(core::LocateSettings("Vostrel", "Vostrel.ini", "", false, false));
    EXPECT_TRUE(core::IsPortable());
    EXPECT_EQ(core::GetSettingsFolder(false), programFolder);
    // In portable mode the per-user folder becomes the other folder.
    EXPECT_EQ(core::GetOtherSettingsFolder(), userFolder);
}

TEST_F(SettingsLocationTest, PortableButReadOnlyProgramFolderWritesPerUser) {
    WriteFileText(programFolder + "portable.dat", "");
    WriteFileText(programFolder + "Vostrel.ini", "[Interface]\nFontSize=21\nSaveLocalSettings=1\n");
    // The probe reports that the program folder cannot be written; the settings file there is
    // still read.
    core::SettingsLocation().isFolderWritable = [](const std::string&) { return false; };
    EXPECT_TRUE(core::ReadSettings());
    EXPECT_EQ(core::CurrentSettings().FontSize, 21);  // read next to the program
    // The SaveLocalSettings=1 read from the file is turned off because the folder cannot take the
    // file, so the write lands per user holding 0.
    EXPECT_FALSE(core::CurrentSettings().SaveLocalSettings);
    ASSERT_TRUE(core::WriteSettings());
    EXPECT_NE(ReadFileText(userFolder + "Vostrel.ini").find("SaveLocalSettings=0\n"), std::string::npos);
    EXPECT_NE(ReadFileText(userFolder + "Vostrel.ini").find("FontSize=21\n"), std::string::npos);
}

TEST_F(SettingsLocationTest, TheNewerCopyIsReadAndEqualDatesKeepThePerUserOne) {
    WriteFileText(userFolder + "Vostrel.ini", "[Interface]\nFontSize=11\n");
    WriteFileText(programFolder + "Vostrel.ini", "[Interface]\nFontSize=22\n");
    // Modification times in seconds; here the program-folder copy is the newer one.
    SetDate(userFolder + "Vostrel.ini", 1000000);
    SetDate(programFolder + "Vostrel.ini", 2000000);
    core::ReadSettings();
    EXPECT_EQ(core::CurrentSettings().FontSize, 22);
    EXPECT_EQ(core::GetSettingsFolder(false), userFolder);  // SaveLocalSettings is off: written per user

    // Now the dates are equal, the per-user copy wins and its FontSize 11 is read.
    SetDate(programFolder + "Vostrel.ini", 1000000);
    core::ResetSettings();
    core::ReadSettings();
    EXPECT_EQ(core::CurrentSettings().FontSize, 11);
}

TEST_F(SettingsLocationTest, BackupKeepsAndRestores) {
    ASSERT_TRUE(core::LocateSettings("Vostrel", "Vostrel.ini", "", false, false));
    const std::string file = userFolder + "Vostrel.ini", backup = file + ".backup";
    // BackupSettings works both ways: it copies the file to ".backup" when the file exists, and
    // copies the backup back when only the backup exists.
    core::BackupSettings();  // neither exists: nothing happens
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(backup));
    WriteFileText(file, "good");
    core::BackupSettings();
    EXPECT_EQ(ReadFileText(backup), "good");
    std::filesystem::remove(file);
    core::BackupSettings();
    EXPECT_EQ(ReadFileText(file), "good");
    WriteFileText(file, "newer");
    // An existing backup is overwritten by the current file.
    core::BackupSettings();
    EXPECT_EQ(ReadFileText(backup), "newer");
}

TEST_F(SettingsLocationTest, NothingLocatedWithoutAProduct) {
    // With an empty product nothing is located and both folders stay empty.
    EXPECT_FALSE(core::LocateSettings("", "Vostrel.ini", "", false, false));
    EXPECT_EQ(core::GetSettingsFolder(false), "");
    EXPECT_EQ(core::GetOtherSettingsFolder(), "");
}

TEST_F(SettingsLocationTest, FolderCheckWarnsOnceAndSwitchesToThePerUserFolder) {
    // Dialogs are answered from a script, so each expected dialog needs an answer pushed before it
    // is shown.
    tk::ScriptDialogs(true);
    tk::ResetDialogScript();
    ASSERT_TRUE(core::LocateSettings("Vostrel", "Vostrel.ini", "", true, false));
    int probes = 0;
    // Counts the writability probes and checks that only the program folder is probed.
    core::SettingsLocation().isFolderWritable = [&](const std::string& folder) {
        ++probes;
        EXPECT_EQ(folder, programFolder);
        return false;
    };
    core::EditableSettings().SaveLocalSettings = false;
    core::CheckSettingsFolder();  // off: asked again later
    EXPECT_EQ(probes, 0);
    core::EditableSettings().SaveLocalSettings = true;
    tk::ScriptedAnswer ok;
    ok.kind = tk::DialogMessage;
    ok.answer = tk::AnswerOk;
    // The OK answer for the single warning the check shows.
    tk::PushDialogAnswer(ok);
    core::CheckSettingsFolder();
    // Turned on again, so a third check would probe if the completed check were not remembered.
    core::EditableSettings().SaveLocalSettings = true;
    core::CheckSettingsFolder();  // complete: not again
    EXPECT_EQ(probes, 1);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Vostrel");
    // After the warning the settings folder is the per-user one.
    EXPECT_EQ(core::GetSettingsFolder(false), userFolder);
    // No dialog appeared without a scripted answer.
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    // Scripting is switched off again at the end.
    tk::ScriptDialogs(false);
}

}  // namespace

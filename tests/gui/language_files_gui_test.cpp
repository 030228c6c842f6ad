// Language start-up and the settings window's two language-file commands, with their
// dialogs answered by script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/language_files.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/toolkit.h"

namespace {

namespace fs = std::filesystem;

// The English language file kept in the source tree; the start-up test compares the copy written
// to the settings folder with it byte for byte, and the create test compares the body of a new
// file with its part from the menus section on.
const std::string kEnglishResource = VOSTREL_SOURCE_DIR "/resources/english.ini";

// Reads the whole file in binary mode, so the CRLF endings of a written file are compared as
// stored; a file that cannot be opened gives an empty string, which then fails the comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode keeps the "\r\n" and "\n" endings exactly as each test spells them; a folder that
// does not exist leaves no file and reports nothing.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A scripted dialog answer of the given kind; an empty path leaves the path list empty, which the
// create and browse tests use as a cancelled dialog.
tk::ScriptedAnswer PathAnswer(int kind, const std::string& path) {
    tk::ScriptedAnswer answer;
    answer.kind = kind;
    if (!path.empty()) answer.paths.push_back(path);
    return answer;
}

// Each test gets its own temporary root, and the translation, language-file and dialog-script
// state is reset both before and after, so nothing one test selects or queues reaches the next.
class LanguageFilesGui : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the six X's in place, so the pattern must be a writable array;
        // afterwards it holds the created folder's name.
        char pattern[] = "/tmp/vostrel-langgui-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The trailing slash lets tests append file names directly; the folder itself is created
        // only by a test that writes into it.
        settings_ = root_ + "/settings/";
        core::ResetTranslations();
        core::ResetLanguageFiles();
        tk::ResetDialogScript();
        auto& state = core::LanguageFiles();
        state.languagePrepared = [this] { ++prepared_; };
        state.fillLanguageCombo = [this](const core::LanguageFileEntry* entry) {
            comboCalls_.push_back(entry ? entry->name : std::string("<none>"));
        };
        state.openForEditing = [this](const std::string& path) {
            opened_.push_back(path);
            // Answering true tells the code under test that the editor opened the file.
            return true;
        };
    }
    void TearDown() override {
        core::ResetTranslations();
        core::ResetLanguageFiles();
        tk::ResetDialogScript();
        std::error_code error;
        // The error_code form keeps a failed delete from throwing during tear-down.
        fs::remove_all(root_, error);
    }

    // Empty defaults mean no language is selected by file or by name; the program and current
    // folders are created empty each time.
    bool StartLanguages(const std::string& selectedFile = "", const std::string& selectedName = "") {
        core::LanguageStartup startup;
        startup.settingsFolder = settings_;
        startup.programFolder = root_ + "/program";
        startup.currentFolder = root_ + "/current";
        startup.selectedFile = selectedFile;
        startup.selectedName = selectedName;
        fs::create_directories(startup.programFolder);
        fs::create_directories(startup.currentFolder);
        return core::InitLanguages(startup);
    }

    std::string root_;
    std::string settings_;
    int prepared_ = 0;
    std::vector<std::string> comboCalls_;
    std::vector<std::string> opened_;
};

TEST_F(LanguageFilesGui, StartUpWritesEnglishAndSelectsASecondLanguageByName) {
    fs::create_directories(settings_);
    WriteFile(settings_ + "Vostrel_Deutsch.ini",
              "[Language]\r\nName = Deutsch\r\n\r\n[Menus]\r\nFile = &Datei\r\n[Settings]\r\nLanguage = "
              "&Sprache\r\n"
              "[Editor]\r\nNewName = neu\r\n[File]\r\nOpen = &Öffnen...\r\n");
    // An English file left by an older version is replaced.
    WriteFile(settings_ + core::kEnglishLanguageFileName, "[Language]\nName = Old\n");

    // The name is asked for as "DEUTSCH" while the file says "Deutsch", so this match ignores
    // case; with no selected file, the name decides.
    ASSERT_TRUE(StartLanguages("", "DEUTSCH"));
    EXPECT_EQ(ReadFile(settings_ + core::kEnglishLanguageFileName), ReadFile(kEnglishResource));
    EXPECT_EQ(core::LanguageFiles().englishFilePath, settings_ + core::kEnglishLanguageFileName);
    ASSERT_NE(core::SelectedLanguageDocument(), nullptr);
    // Two preparations here, against one in the test where only English is in use.
    EXPECT_EQ(prepared_, 2);

    EXPECT_EQ(core::Translate("Menus.File"), "&Datei");
    EXPECT_EQ(core::Translate("File.Open"), "&Öffnen\xE2\x80\xA6");
    EXPECT_EQ(core::Translate("Menus.Edit"), "&Edit");  // missing in Deutsch: English
    // The translated language item carries the English word in parentheses after it.
    EXPECT_EQ(core::Translate("Settings.Language"), "&Sprache (Language)");
    EXPECT_EQ(core::Translate("Preferences.Title"), "Vostrel Preferences");
    // The base name comes from the Deutsch file's Editor section, while the explorer name, absent
    // there, stays English.
    EXPECT_EQ(core::LanguageFiles().newDocumentBaseName, "neu");
    EXPECT_EQ(core::LanguageFiles().explorerName, "Explorer");

    std::vector<std::string> names;
    for (const auto& entry : core::LanguageList()) names.push_back(entry.name);
    // In both tests that read the list, the names come out in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"Deutsch", "English"}));
}

TEST_F(LanguageFilesGui, StartUpSelectsByFileBeforeName) {
    const std::string elsewhere = root_ + "/elsewhere/";
    fs::create_directories(elsewhere);
    // Saved with a byte-order mark by an editor: still a language file.
    WriteFile(elsewhere + "francais.ini",
              "\xEF\xBB\xBF[Language]\nName = Français\n[Menus]\nFile = &Fichier\n");
    // The file is selected although it lies outside the settings folder and its name differs from
    // the one given, so the selected file is tried before the name.
    ASSERT_TRUE(StartLanguages(elsewhere + "francais.ini", "English"));
    EXPECT_EQ(core::Translate("Menus.File"), "&Fichier");
    ASSERT_EQ(core::LanguageList().size(), 2u);
    EXPECT_EQ(core::LanguageList()[1].name, "Français");
}

TEST_F(LanguageFilesGui, StartUpWithoutAUsableSelectionKeepsEnglishOnly) {
    // Neither the file nor the name can be found, yet start-up still succeeds and leaves English
    // alone in use.
    ASSERT_TRUE(StartLanguages(root_ + "/missing.ini", "Klingon"));
    EXPECT_EQ(core::SelectedLanguageDocument(), nullptr);
    EXPECT_EQ(core::Translate("Menus.File"), "&File");
    EXPECT_EQ(core::Translate("File.Open"), "&Open\xE2\x80\xA6");
    EXPECT_EQ(prepared_, 1);
}

TEST_F(LanguageFilesGui, CreateLanguageFileCopiesEnglishWithANewHeader) {
    ASSERT_TRUE(StartLanguages());
    const std::string target = root_ + "/new/Deutsch";  // a bare name gets ".ini"
    fs::create_directories(root_ + "/new");
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, target));

    EXPECT_EQ(core::CreateLanguageFile(), core::LanguageFileCreated);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "New Language File\xE2\x80\xA6");
    // No dialog was shown beyond the scripted answers.
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);

    const std::string written = ReadFile(target + ".ini");
    // The day is written as at least eight digits with leading zeros, so 123 would become
    // "00000123"; sixteen bytes hold any int with its sign.
    char date[16];
    std::snprintf(date, sizeof date, "%08d", tk::TodayAsNumber());
    const std::string english = ReadFile(kEnglishResource);
    const std::string expectedHeader =
        "[Language]\nName   = Deutsch\nAuthor = " + tk::UserName() + "\nDate   = " + date + "\n";
    EXPECT_EQ(written.substr(0, expectedHeader.size()), expectedHeader);
    // find gives the first of the two newlines before "[Menus]", and +1 keeps the second, so the
    // copied body starts with "\n[Menus]" and a blank line follows the header's Date line.
    EXPECT_EQ(written.substr(expectedHeader.size()), english.substr(english.find("\n\n[Menus]") + 1));
    EXPECT_EQ(opened_, std::vector<std::string>{target + ".ini"});
    EXPECT_EQ(comboCalls_, std::vector<std::string>{"Deutsch"});
    // The folder of the new file is remembered with a trailing slash.
    EXPECT_EQ(core::LanguageFiles().languageFolder, root_ + "/new/");
    EXPECT_NE(core::FindLanguageFile(target + ".ini"), nullptr);
}

TEST_F(LanguageFilesGui, CreateLanguageFileCancelledOrFailed) {
    ASSERT_TRUE(StartLanguages());
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, ""));
    EXPECT_EQ(core::CreateLanguageFile(), core::LanguageFileCancelled);
    EXPECT_TRUE(comboCalls_.empty());

    // A folder that does not exist cannot take the file: a warning, nothing else.
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, root_ + "/no/such/folder/x.ini"));
    tk::ScriptedAnswer ok;
    ok.kind = tk::DialogMessage;
    tk::PushDialogAnswer(ok);
    // Clears the record of the cancelled save dialog so the count below covers only the next call.
    tk::TakeShownDialogs();
    EXPECT_EQ(core::CreateLanguageFile(), core::LanguageFileFailed);
    const auto shown = tk::TakeShownDialogs();
    // The save dialog first, then the warning answered by the scripted OK.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, tk::DialogMessage);
    EXPECT_EQ(shown[1].title, "Vostrel");
    EXPECT_EQ(shown[1].text, "Could not create file!");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_TRUE(comboCalls_.empty());
    EXPECT_TRUE(opened_.empty());
}

TEST_F(LanguageFilesGui, BrowseLanguageFileAddsAnExistingFile) {
    ASSERT_TRUE(StartLanguages());
    const std::string chosen = root_ + "/pick/italiano.ini";
    fs::create_directories(root_ + "/pick");
    WriteFile(chosen, "[Language]\nName = Italiano\n");

    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, chosen));
    const core::LanguageFileEntry* entry = core::BrowseLanguageFile();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name, "Italiano");
    // The folder of the chosen file is remembered for the next browse.
    EXPECT_EQ(core::LanguageFiles().languageFolder, root_ + "/pick/");
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Open Language File\xE2\x80\xA6");

    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, root_ + "/pick/missing.ini"));
    // A chosen file that does not exist adds nothing, like a cancelled dialog.
    EXPECT_EQ(core::BrowseLanguageFile(), nullptr);
    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, ""));
    EXPECT_EQ(core::BrowseLanguageFile(), nullptr);
    // The combo is refilled after every browse, with a null entry after each failed one.
    EXPECT_EQ(comboCalls_, (std::vector<std::string>{"Italiano", "<none>", "<none>"}));
    // Failed browses leave the remembered folder as it was.
    EXPECT_EQ(core::LanguageFiles().languageFolder, root_ + "/pick/");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

}  // namespace

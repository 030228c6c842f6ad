// A main window stand-in for document tests: window 0 with its status bar, the editor
// container 35 and the file tab bar 0 with the main window's part of the documents
// following them, the English language, the theme and the icons, and a private folder
// for the files a test writes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "controls/tab_bar.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/theme_state.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "gui_helpers.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/layout.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_io_seams.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/statusbar.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace documents_test {

// Size of the main window opened in SetUp. The tab bar spans the full width, and the editor
// container takes the full width and the height less 40.
inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;
// Used both to create the tab bar and to set the layout's tab height, so the two agree.
inline constexpr int kTabBarHeight = 28;

// Reads the whole file in binary so tests compare exact bytes, CR and NUL included. A path that
// cannot be opened gives an empty string.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates, then writes the bytes in binary so line endings reach the disk untranslated.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Scripted answer for a message requester. Tests push these before the action that asks, one per
// expected question, in the order the questions come.
inline tk::ScriptedAnswer Answer(int answer) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogMessage;
    a.answer = answer;
    return a;
}

// Scripted answer for a save requester. An empty path leaves the path list empty.
inline tk::ScriptedAnswer SaveAnswer(const std::string& path) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogSaveFile;
    if (!path.empty()) a.paths.push_back(path);
    return a;
}

class DocumentsTest : public ::testing::Test {
  protected:
    // The dialog script, lifecycle, settings and theme table are reset before the languages load.
    // Document, requester, setup and recent-list state is reset before the window, status bar, tab
    // bar and editor container are made, so InstallDocumentChrome finds all of them. The pump lets
    // the window settle.
    void SetUp() override {
        tk::ResetDialogScript();
        core::ResetLifecycle();
        core::ResetSettings();
        core::InitThemeTable();
        // One folder per process and test name, cleared first, so reruns and parallel runs never
        // see another test's files.
        folder_ = std::filesystem::temp_directory_path().string() + "/vostrel-docs-" +
                  std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ + "/settings");
        // All three language folders point at the test's own settings folder. InitLanguages must
        // succeed for the English texts that tests compare against.
        core::LanguageStartup languages;
        languages.settingsFolder = folder_ + "/settings/";
        languages.programFolder = folder_ + "/settings/";
        languages.currentFolder = folder_ + "/settings/";
        ASSERT_TRUE(core::InitLanguages(languages));
        core::LoadIconSet("");
        editor::ResetDocuments();
        editor::ResetDialogState();
        editor::ResetEditorSetup();
        editor::ResetRecentLists();
        ASSERT_EQ(tk::OpenWindow(mainwindow::kMainWindow, 0, 0, kWidth, kHeight, "", tk::WindowNormalFlags),
                  mainwindow::kMainWindow);
        ASSERT_TRUE(tk::CreateStatusBar(mainwindow::kMainWindow, {-1}));
        ASSERT_EQ(controls::CreateTabBar(mainwindow::kFileTabBar, 0, 0, kWidth, kTabBarHeight, 0,
                                         mainwindow::kMainWindow),
                  mainwindow::kFileTabBar);
        ASSERT_EQ(tk::CreateContainer(mainwindow::kEditorArea, tk::WidgetParent{mainwindow::kMainWindow},
                                      tk::Rect{0, 0, kWidth, kHeight - 40}),
                  mainwindow::kEditorArea);
        mainwindow::Layout().tabHeight = kTabBarHeight;
        mainwindow::InstallDocumentChrome();
        testing_gui::PumpFor(50);
    }

    // Documents are freed before the tab bar and window they live in. Any requester shown without
    // a scripted answer fails the test here.
    void TearDown() override {
        tk::ClearWrittenFileSizeLimitForTests();
        editor::ResetDocuments();
        controls::FreeTabBar(mainwindow::kFileTabBar);
        tk::CloseWindow(mainwindow::kMainWindow);
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        tk::ResetDialogScript();
        std::filesystem::remove_all(folder_);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // Gives back the document OpenDocumentFiles returns for the single path; tests treat null as
    // not opened.
    editor::EditorDocument* Open(const std::string& path) { return editor::OpenDocumentFiles({path}, true); }

    // Types at the caret, as a user would: the component leaves its save point.
    static void Type(editor::EditorDocument* document, const std::string& text) {
        editor::AddEditorText(document->editor, text);
    }

    static std::string Text(const editor::EditorDocument* document) {
        return editor::GetEditorText(document->editor);
    }

    // Message field of the status bar, where results such as "File already loaded." appear.
    static std::string Status() {
        return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField);
    }

    // Made anew in SetUp and removed with its files in TearDown.
    std::string folder_;
};

}  // namespace documents_test

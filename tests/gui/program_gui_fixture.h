// The whole program started in this process for tests that drive it as a user does:
// commands posted to its windows, real keys and clicks, its own loop passes; a folder
// of its own for the files a test writes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shutdown.h"
#include "app/startup.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/sessions.h"
#include "gui_helpers.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/statusbar.h"
#include "toolkit/windows.h"

namespace program_test {

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline tk::ScriptedAnswer Answer(int answer) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogMessage;
    a.answer = answer;
    return a;
}

inline tk::ScriptedAnswer FileAnswer(int kind, const std::string& path) {
    tk::ScriptedAnswer a;
    a.kind = kind;
    if (!path.empty()) a.paths.push_back(path);
    return a;
}

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tk::ResetDialogScript();
        folder_ = std::string(std::getenv("HOME")) + "/work";
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        if (tk::IsWindow(mainwindow::kMainWindow)) app::ExitProgram(0);
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        tk::ResetDialogScript();
    }

    void Start(const std::vector<std::string>& args = {}) {
        ASSERT_EQ(testing_gui::StartProgramWith(args), app::kProgramReady);
        RunQueued();
    }

    // Runs the program until every queued event is handled and no session is being
    // restored any more.
    static void RunQueued() {
        ASSERT_TRUE(testing_gui::RunProgramUntil(
            [] { return tk::PendingEventCount() == 0 && !editor::IsSessionRestoring(); }));
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }

    // A command as the menu, a shortcut or a button gives it.
    static void Command(int command, int window = mainwindow::kMainWindow) {
        tk::PostMenuChoice(window, command);
        RunQueued();
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    static editor::EditorDocument* Active() { return editor::ActiveDocument(); }
    static int Editor() { return editor::ActiveDocument() ? editor::ActiveDocument()->editor : -1; }
    static std::string Text() { return editor::GetEditorText(Editor()); }
    static std::string Status() {
        return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField);
    }

    // The active document's text, with nothing to undo.
    static void SetText(const std::string& text) {
        editor::SetEditorText(Editor(), text);
        editor::EmptyEditorUndoHistory(Editor());
    }

    struct Selection {
        int anchor = 0;
        int caret = 0;
        friend bool operator==(const Selection&, const Selection&) = default;
    };
    static Selection CurrentSelection() {
        return {static_cast<int>(tk::SendEditorMessage(Editor(), sci::SCI_GETANCHOR)),
                editor::GetEditorCaret(Editor())};
    }

    std::string folder_;
};

}  // namespace program_test

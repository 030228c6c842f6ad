// A document editor with the language as the program has it: the keyword maps built,
// the lexer timer's ticks parsing, the Return command bound, and the deferred jobs run
// between events. Input is real typed keys into the focused editor.
#pragma once

#include <string>

#include "app/event_loop.h"
#include "core/deferred_jobs.h"
#include "documents_gui_fixture.h"
#include "editor/auto_complete.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/notifications.h"
#include "logic/completion.h"
#include "logic/ids.h"
#include "logic/lexer.h"
#include "toolkit/editor_messages.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"

namespace language_test {

inline constexpr int kStatusWidth = 160;

class EditorLanguageTest : public documents_test::DocumentsTest {
  protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        if (HasFatalFailure()) return;
        core::ResetDeferredJobs();
        // The main window's status bar: messages, then the caret status.
        tk::FreeStatusBar(mainwindow::kMainWindow);
        ASSERT_TRUE(tk::CreateStatusBar(mainwindow::kMainWindow, {-1, kStatusWidth}));
        editor::ResetLanguage();
        editor::BuildKeywordMaps();
        tk::SetActiveWindow(mainwindow::kMainWindow);
    }

    void TearDown() override {
        tk::RemoveAllWindowShortcuts(mainwindow::kMainWindow);
        tk::RemoveWindowTimer(mainwindow::kMainWindow, mainwindow::kLexerTimer);
        DocumentsTest::TearDown();
        editor::ResetLanguage();
        core::ResetDeferredJobs();
    }

    // A new untitled source document holding `text`, parsed, focused, caret at the end.
    editor::EditorDocument* NewSource(const std::string& text = "") {
        editor::EditorDocument* document = editor::NewUntitledDocument();
        if (!document) return nullptr;
        editor_ = document->editor;
        if (!text.empty()) {
            tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
            Send(sci::SCI_EMPTYUNDOBUFFER);
            editor::ParseSourceOutline(document);
        }
        Send(sci::SCI_DOCUMENTEND);
        Focus();
        return document;
    }

    void Focus() {
        tk::SetWidgetFocus(editor_);
        EXPECT_TRUE(tk::SimulateMouseOverWidget(editor_));
        EXPECT_TRUE(testing_gui::PumpUntil([&] { return tk::FocusedWidget() == editor_; }));
    }

    std::intptr_t Send(unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) const {
        return tk::SendEditorMessage(editor_, message, wParam, lParam);
    }

    // What the event loop does with the events these tests cause.
    static void Handle(const tk::ToolkitEvent& e) {
        if (e.kind == tk::TimerTickEvent && e.window == mainwindow::kMainWindow &&
            e.object == mainwindow::kLexerTimer)
            editor::ReparsePendingDocuments();
        if (e.kind == tk::MenuChoiceEvent && e.window == mainwindow::kMainWindow &&
            e.object == core::SWM_Enter)
            editor::HandleReturnKey();
    }

    // Pumps events and runs the deferred jobs until `done` holds.
    static bool RunUntil(const std::function<bool()>& done) {
        return testing_gui::PumpUntil(
            [&] {
                app::RunDeferredJobs();
                return done();
            },
            testing_gui::kDefaultWaitMs, Handle);
    }
    static void RunFor(int ms) {
        testing_gui::PumpFor(ms, [](const tk::ToolkitEvent& e) {
            Handle(e);
            app::RunDeferredJobs();
        });
        app::RunDeferredJobs();
    }

    std::string Text() const { return editor::GetEditorText(editor_); }
    int Caret() const { return static_cast<int>(Send(sci::SCI_GETCURRENTPOS)); }
    int StyleAt(int position) const {
        return static_cast<int>(Send(sci::SCI_GETSTYLEAT, static_cast<std::uintptr_t>(position)));
    }
    bool ListShowing() const { return Send(sci::SCI_AUTOCACTIVE) != 0; }
    static std::string CaretStatus() {
        return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kCaretStatusField);
    }

    int editor_ = 0;
};

}  // namespace language_test

// Sessions, the recent-files and recent-sessions menus, remembered file positions and
// the HTML export in the running program, driven by its commands.
#include "program_gui_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "compile/target_box.h"
#include "core/lifecycle.h"
#include "editor/document_open.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "editor/html_export_command.h"
#include "editor/recent_files.h"
#include "logic/ids.h"
#include "logic/paths.h"
#include "mainwindow/explorer_panel.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/process.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"

namespace {

using namespace mainwindow;
using program_test::Answer;
using program_test::FileAnswer;
using program_test::ReadBytes;
using program_test::WriteBytes;

constexpr const char* kSessionVariable = "VOSTREL_TEST_SESSION";
constexpr int kChildLimitMs = 60000;
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDots = "\xE2\x80\xA6";  // the language's "..." as shown

tk::ScriptedAnswer OpenAnswer(const std::vector<std::string>& paths) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogOpenFile;
    a.paths = paths;
    return a;
}

// The File menu's item of a command: its text and whether it can be chosen.
struct MenuItem {
    std::string text;
    bool enabled = false;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};
MenuItem MainMenuItem(int command) {
    for (const auto& item : tk::GetMenuItems(kMainMenu))
        if (item.command == command) return {item.text, !item.disabled};
    return {"(none)", false};
}
const MenuItem kEmptySlot{"--------", false};

std::vector<std::string> TakeShownTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : tk::TakeShownDialogs()) texts.push_back(shown.text);
    return texts;
}

class Sessions : public program_test::ProgramTest {};

// The second half of ASavedSessionComesBackAtTheNextStart, run by it in a process of its
// own (a process starts the program once): the program started with the session file
// as its only argument.
TEST_F(Sessions, RestoresTheSessionItIsStartedWith) {
    const char* session = std::getenv(kSessionVariable);
    if (!session) GTEST_SKIP() << "run by ASavedSessionComesBackAtTheNextStart";
    const std::string folder = core::PathFolder(session);
    Start({session});
    ASSERT_EQ(editor::DocumentCount(), 3);
    editor::EditorDocument* a = editor::GetTabDocument(0);
    editor::EditorDocument* b = editor::GetTabDocument(1);
    editor::EditorDocument* untitled = editor::GetTabDocument(2);
    EXPECT_EQ(a->path, folder + "a.monkey");
    EXPECT_EQ(b->path, folder + "b.monkey");
    EXPECT_EQ(untitled->path, "");
    EXPECT_EQ(editor::GetEditorText(untitled->editor),
              "Gr\xC3\xBC\xC3\x9F"
              "e\n");
    EXPECT_EQ(editor::ActiveDocument(), a);
    EXPECT_EQ(editor::MainBuildDocument(), b);
    // The restored text was never saved: closing it asks.
    EXPECT_TRUE(editor::HasFlag(*untitled, editor::DocModified));
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    EXPECT_EQ(editor::CloseDocument(untitled, false), editor::kDocumentCancelled);
    EXPECT_EQ(TakeShownTexts(), std::vector<std::string>{"Save changes to 'new'?"});
}

TEST_F(Sessions, ASavedSessionComesBackAtTheNextStart) {
    if (std::getenv(kSessionVariable)) GTEST_SKIP() << "the second start runs here";
    const std::string a = Path("a.monkey"), b = Path("b.monkey"), session = Path("work.vsesh");
    WriteBytes(a, "Function Main()\nEnd\n");
    WriteBytes(b, "' b\n");
    Start();
    tk::PushDialogAnswer(OpenAnswer({a, b}));
    Command(core::SWM_Open);
    Command(core::SWM_New);
    SetText(
        "Gr\xC3\xBC\xC3\x9F"
        "e\n");
    Command(core::SWM_Switch1 + 1);
    Command(core::SWM_Pin);  // b is the build file
    Command(core::SWM_Switch1);
    ASSERT_EQ(editor::DocumentCount(), 3);

    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, session));
    Command(core::SWM_SessionSave);
    const std::string debug = compile::IsDebugConfig() ? "1" : "0";
    EXPECT_EQ(ReadBytes(session), kBom + "\n[Config]\nTarget=\nDebug=" + debug +
                                      "\nExplorerPath=" + mainwindow::Explorer().folder +
                                      "\n\n[File1]\nPath=" + a + "\nActive=1\n\n[File2]\nPath=" + b +
                                      "\nBuild=1\n\n[File3]\nPath=\nContents=R3LDvMOfZQo=\n");
    EXPECT_EQ(MainMenuItem(core::SWM_SessionFirst), (MenuItem{"1) " + session, true}));
    EXPECT_EQ(MainMenuItem(core::SWM_SessionFirst + 1), kEmptySlot);

    tk::PushDialogAnswer(Answer(tk::AnswerNo));  // the untitled text is not saved as a file
    Command(core::SWM_Quit);
    EXPECT_EQ(TakeShownTexts().back(), "Save changes to 'new'?");
    ASSERT_TRUE(core::Lifecycle().quitRequested);
    app::ExitProgram(0);

    tk::ChildOptions options;
    options.environment.emplace_back(kSessionVariable, session);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const tk::CollectedOutput second = tk::RunAndCollectOutput(
        self, {"--gtest_filter=Sessions.RestoresTheSessionItIsStartedWith"}, options, kChildLimitMs);
    EXPECT_EQ(second.exitCode, 0) << second.output << second.errorOutput;
    EXPECT_NE(second.output.find("[  PASSED  ] 1 test"), std::string::npos) << second.output;
}

TEST_F(Sessions, OpeningOneAsksToSaveFirstAndRestoresEveryTabAsItWas) {
    const std::string a = Path("a.monkey"), inner = Path("inner.vsesh"), session = Path("s.vsesh");
    WriteBytes(a, "' a\n");
    WriteBytes(inner, "[File1]\nPath=" + a + "\n");
    WriteBytes(session, "[Config]\nDebug=no\n\n[File1]\nPath=\nContents=Zmlyc3Q=\n\n[File2]\nPath=" + a +
                            "\n\n[File3]\nPath=" + inner + "\nActive=1\n\n[File5]\nPath=" + a + "\n");
    Start();
    SetText("draft");

    // Cancelling the save question leaves everything as it was.
    tk::PushDialogAnswer(OpenAnswer({session}));
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    Command(core::SWM_SessionOpen);
    const auto asked = TakeShownTexts();
    ASSERT_EQ(asked.size(), 2u);  // the open requester, then the question
    EXPECT_EQ(asked[1], "Save changes to 'new'?");
    ASSERT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(Text(), "draft");

    tk::PushDialogAnswer(OpenAnswer({session}));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    Command(core::SWM_SessionOpen);
    EXPECT_EQ(TakeShownTexts().size(), 2u);  // no question whether the inner session is one
    // The tabs up to the first missing group, with no empty tab before the untitled one;
    // the session named inside is a text like any other.
    ASSERT_EQ(editor::DocumentCount(), 3);
    EXPECT_EQ(editor::GetEditorText(editor::GetTabDocument(0)->editor), "first");
    EXPECT_EQ(editor::GetTabDocument(1)->path, a);
    EXPECT_EQ(editor::GetTabDocument(2)->path, inner);
    EXPECT_EQ(editor::ActiveDocument(), editor::GetTabDocument(2));
    EXPECT_EQ(Text(), "[File1]\nPath=" + a + "\n");
    EXPECT_FALSE(compile::IsDebugConfig());
    EXPECT_EQ(editor::RecentSessionAt(0), session);

    // A recent session that is gone leaves the list without a word.
    std::filesystem::remove(session);
    Command(core::SWM_SessionFirst);
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_EQ(editor::RecentSessionAt(0), "");
    EXPECT_EQ(MainMenuItem(core::SWM_SessionFirst), kEmptySlot);
    EXPECT_EQ(editor::DocumentCount(), 3);
}

// A session file among the files the user opens (chosen in the open requester or dropped
// on the window) is asked about: Yes opens it as a session in place of the open
// documents and leaves the files after it, No opens its text, and one that cannot be
// read is named in the warning.
TEST_F(Sessions, ASessionFileChosenOrDroppedOpensAsASessionWhenTheUserSaysSo) {
    const std::string a = Path("a.monkey"), b = Path("b.monkey"), after = Path("after.monkey");
    const std::string session = Path("s.vsesh"), gone = Path("gone.vsesh");
    WriteBytes(a, "' a\n");
    WriteBytes(b, "' b\n");
    WriteBytes(after, "' after\n");
    const std::string sessionText = "[File1]\nPath=" + a + "\n\n[File2]\nPath=" + b + "\nActive=1\n";
    WriteBytes(session, sessionText);
    struct Way {
        const char* how;
        // Opens the paths this way, the user giving these answers to what is asked then.
        void (*open)(const std::vector<std::string>& paths, const std::vector<tk::ScriptedAnswer>& answers);
    };
    const Way ways[] = {
        {"open requester",
         [](const std::vector<std::string>& paths, const std::vector<tk::ScriptedAnswer>& answers) {
             tk::PushDialogAnswer(OpenAnswer(paths));
             for (const auto& answer : answers) tk::PushDialogAnswer(answer);
             Command(core::SWM_Open);
         }},
        {"drop",
         [](const std::vector<std::string>& paths, const std::vector<tk::ScriptedAnswer>& answers) {
             for (const auto& answer : answers) tk::PushDialogAnswer(answer);
             tk::DeliverEvent(tk::ToolkitEvent{tk::WidgetDropEvent, kMainWindow, 0, 0, 0}, paths);
             RunQueued();
         }},
    };
    Start();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.how);
        way.open({session, after}, {Answer(tk::AnswerYes)});
        EXPECT_EQ(TakeShownTexts().back(), "Open 's.vsesh' as a session (instead of a plain text file)?");
        ASSERT_EQ(editor::DocumentCount(), 2);
        EXPECT_EQ(editor::GetTabDocument(0)->path, a);
        EXPECT_EQ(editor::GetTabDocument(1)->path, b);
        EXPECT_EQ(Active(), editor::GetTabDocument(1));
        EXPECT_EQ(editor::RecentSessionAt(0), session);

        way.open({session}, {Answer(tk::AnswerNo)});
        ASSERT_EQ(editor::DocumentCount(), 3);
        EXPECT_EQ(Active()->path, session);
        EXPECT_EQ(Text(), sessionText);
        Command(core::SWM_Close);

        way.open({gone}, {Answer(tk::AnswerYes), Answer(tk::AnswerOk)});
        EXPECT_EQ(TakeShownTexts().back(), "File could not be loaded: \n" + gone);
        EXPECT_EQ(editor::DocumentCount(), 2);
    }
}

// File names may end in blanks or a TAB: a saved session reopens those very files, not
// others whose names lack them.
TEST_F(Sessions, NamesEndingInBlanksOrATabComeBackFromASavedSession) {
    const std::string spaced = Path("trailing space "), tabbed = Path(" lead\tand tab\t");
    const std::string session = Path("blanks.vsesh");
    WriteBytes(spaced, "' spaced\n");
    WriteBytes(tabbed, "' tabbed\n");
    WriteBytes(Path("trailing space"), "' the wrong file\n");
    Start();
    tk::PushDialogAnswer(OpenAnswer({spaced, tabbed}));
    Command(core::SWM_Open);
    ASSERT_EQ(editor::DocumentCount(), 2);
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, session));
    Command(core::SWM_SessionSave);
    Command(core::SWM_CloseAll);
    ASSERT_EQ(editor::GetTabDocument(0)->path, "");  // only the empty untitled tab is left

    tk::PushDialogAnswer(OpenAnswer({session}));
    Command(core::SWM_SessionOpen);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    ASSERT_EQ(editor::DocumentCount(), 2);
    EXPECT_EQ(editor::GetTabDocument(0)->path, spaced);
    EXPECT_EQ(editor::GetEditorText(editor::GetTabDocument(0)->editor), "' spaced\n");
    EXPECT_EQ(editor::GetTabDocument(1)->path, tabbed);
    EXPECT_EQ(editor::GetEditorText(editor::GetTabDocument(1)->editor), "' tabbed\n");
    EXPECT_EQ(editor::RecentSessionAt(0), session);
}

TEST_F(Sessions, ASessionThatCannotBeWrittenIsReportedAndNothingIsReplacedUnasked) {
    Start();
    const std::string nowhere = Path("missing/s.vsesh");
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, nowhere));
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Command(core::SWM_SessionSave);
    EXPECT_EQ(TakeShownTexts().back(),
              "File could not be saved:\n" + nowhere + ": No such file or directory");
    EXPECT_EQ(editor::RecentSessionAt(0), "");

    const std::string existing = Path("old.vsesh");
    WriteBytes(existing, "keep");
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, existing));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    Command(core::SWM_SessionSave);
    EXPECT_NE(TakeShownTexts().back().find("'old.vsesh' already exists"), std::string::npos);
    EXPECT_EQ(ReadBytes(existing), "keep");
}

TEST_F(Sessions, TheFileMenuShowsTheRecentFilesAndForgetsOnesThatFail) {
    const std::string one = Path("one.monkey"), two = Path("t~wo.monkey"), three = Path("three.monkey");
    for (const auto& path : {one, two, three}) WriteBytes(path, "' x\n");
    Start();
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst + slot), kEmptySlot);
    tk::PushDialogAnswer(OpenAnswer({one, two, three}));
    Command(core::SWM_Open);
    tk::TakeShownDialogs();
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst), (MenuItem{"1) " + three, true}));
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst + 1), (MenuItem{"2) " + two, true}));  // one "~", as named
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst + 2), (MenuItem{"3) " + one, true}));
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst + 3), kEmptySlot);

    // Closed files come first, the last closed first of all.
    Command(core::SWM_CloseAll);
    ASSERT_EQ(editor::RecentFileAt(0), one);
    // A recent file that cannot be opened is said so and leaves the list.
    std::filesystem::remove(one);
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Command(core::SWM_RecentFirst);
    EXPECT_EQ(TakeShownTexts(),
              std::vector<std::string>{"File could not be loaded: \n" + one + ": No such file or directory"});
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst), (MenuItem{"1) " + two, true}));
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst + 2), kEmptySlot);
    Command(core::SWM_RecentFirst);
    EXPECT_EQ(Active()->path, two);

    Command(core::SWM_RecentClear);
    EXPECT_EQ(MainMenuItem(core::SWM_RecentFirst), kEmptySlot);
    EXPECT_EQ(editor::RecentFileAt(0), "");
}

TEST_F(Sessions, AReopenedFileGetsItsCaretViewAndFoldsBackUnlessItChanged) {
    std::string source = "Strict\nFunction First()\n";
    for (int i = 0; i < 5; ++i) source += "\tLocal a" + std::to_string(i) + ":Int = 1\n";
    source += "End\n";
    for (int i = 0; i < 190; ++i) source += "' line " + std::to_string(i) + "\n";
    const std::string path = Path("long.monkey");
    WriteBytes(path, source);
    Start();
    tk::PushDialogAnswer(OpenAnswer({path}));
    Command(core::SWM_Open);
    editor::SetEditorSelection(Editor(), 8, 8);
    Command(core::SWM_ToggleFold);  // Function First
    const int caret = static_cast<int>(source.find("' line 150"));
    editor::SetEditorSelection(Editor(), caret, caret);
    editor::SetEditorFirstVisibleLine(Editor(), 120);
    RunQueued();
    const int top = editor::GetEditorFirstVisibleLine(Editor());
    ASSERT_GT(top, 0);
    ASSERT_EQ(editor::GetFoldState(Editor()), "2");

    Command(core::SWM_Close);
    Command(core::SWM_RecentFirst);
    ASSERT_EQ(Active()->path, path);
    EXPECT_EQ(editor::GetEditorCaret(Editor()), caret);
    EXPECT_EQ(editor::GetEditorFirstVisibleLine(Editor()), top);
    EXPECT_EQ(editor::GetFoldState(Editor()), "2");

    // Changed outside the program since: it opens as any file does.
    Command(core::SWM_Close);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    Command(core::SWM_RecentFirst);
    ASSERT_EQ(Active()->path, path);
    EXPECT_EQ(editor::GetEditorCaret(Editor()), 0);
    EXPECT_EQ(editor::GetEditorFirstVisibleLine(Editor()), 0);
    EXPECT_EQ(editor::GetFoldState(Editor()), "");
}

void WriteScript(const std::string& path, const std::string& text) {
    WriteBytes(path, text);
    chmod(path.c_str(), 0755);
}

TEST_F(Sessions, ThePageIsExportedThroughTheCheckedWriterAndOpenedAsALocalFile) {
    // A stand-in for the desktop's opener records what it was given.
    const std::string bin = Path("bin"), record = Path("opened.txt");
    std::filesystem::create_directories(bin);
    WriteScript(bin + "/xdg-open", "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" > '" + record +
                                       ".part' && mv '" + record + ".part' '" + record + "'\n");
    testing_gui::ScopedSearchPath searchPath(bin);
    const std::string source = Path("page.monkey"), page = Path("page.htm");
    WriteBytes(source, "Function Main()\n\tPrint \"a<b & c\"\nEnd\n");
    Start();
    tk::PushDialogAnswer(OpenAnswer({source}));
    Command(core::SWM_Open);
    tk::TakeShownDialogs();

    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, page));
    Command(core::SWM_ExportHTML);
    EXPECT_EQ(tk::TakeShownDialogs().front().text, source + ".htm");  // the suggestion
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return !editor::IsHtmlExportRunning(); }, 60000));
    const std::string written = ReadBytes(page);
    EXPECT_EQ(written.rfind(kBom + "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\"", 0), 0u);
    EXPECT_NE(written.find("<span class='s1'>Function</span>"), std::string::npos) << written;
    EXPECT_NE(written.find("a&lt;b &amp; c"), std::string::npos);
    EXPECT_EQ(Status(), "Generating HTML" + kDots + " done.");
    ASSERT_TRUE(testing_gui::PumpUntil([&] { return std::filesystem::exists(record); }, 10000));
    EXPECT_EQ(ReadBytes(record), page + "\n");

    // The same document again: the folder used last; an existing page is replaced only
    // when the user says so.
    WriteBytes(page, "old");
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, page));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    Command(core::SWM_ExportHTML);
    const auto asked = TakeShownTexts();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].rfind(folder_, 0), 0u);
    EXPECT_NE(asked[0], source + ".htm");
    EXPECT_EQ(ReadBytes(page), "old");

    const std::string nowhere = Path("missing/page.htm");
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, nowhere));
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Command(core::SWM_ExportHTML);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return !editor::IsHtmlExportRunning(); }, 60000));
    EXPECT_EQ(TakeShownTexts().back(), "Could not generate HTML file!");
    EXPECT_EQ(Status(), "Generating HTML" + kDots + " error!");
}

// A large document is exported over many passes of the event loop, with the progress in
// the status bar; the document can be edited meanwhile, and the page shows the text as it
// was when the export was asked for.
TEST_F(Sessions, ALargeDocumentIsExportedInSlicesWhileItIsEdited) {
    const std::string bin = Path("bin"), source = Path("large.monkey"), page = Path("large.htm");
    std::filesystem::create_directories(bin);
    WriteScript(bin + "/xdg-open", "#!/bin/sh\nexit 0\n");
    testing_gui::ScopedSearchPath searchPath(bin);
    std::string text;
    for (int n = 0; text.size() < 2 * 1024 * 1024; ++n)
        text += "Function F" + std::to_string(n) + ":Int(a<b)\n\tReturn a & \"\x1B\" ' note\nEnd\n";
    WriteBytes(source, text);
    const std::size_t lastLine = text.rfind("Function F");
    const std::size_t lastNameAt = lastLine + std::string("Function ").size();
    const std::string lastName = text.substr(lastNameAt, text.find(':', lastNameAt) - lastNameAt);
    Start();
    tk::PushDialogAnswer(OpenAnswer({source}));
    Command(core::SWM_Open);
    // A pass reads little, so the export is still reading the document when the user
    // types.
    editor::SetHtmlExportSliceLimit(64 * 1024);
    tk::PushDialogAnswer(FileAnswer(tk::DialogSaveFile, page));
    Command(core::SWM_ExportHTML);
    ASSERT_TRUE(editor::IsHtmlExportRunning());
    EXPECT_FALSE(editor::IsEditorReadOnly(Editor()));
    std::vector<std::string> shown{Status()};
    const auto noteStatus = [&] {
        if (Status() != shown.back()) shown.push_back(Status());
    };
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] {
        noteStatus();
        return shown.size() >= 3;
    }));
    ASSERT_TRUE(editor::IsHtmlExportReading(*editor::ActiveDocument()));

    // The last function commented out while the first part of the page is being made, then
    // a line typed at the end while the page is still being written.
    editor::HoldHtmlExportWriter(true);
    editor::SetEditorSelection(Editor(), static_cast<int>(lastLine), static_cast<int>(lastLine));
    Command(core::SWM_Comment);
    const std::string commented = editor::GetEditorText(Editor());
    ASSERT_NE(commented.compare(lastLine, 10, "Function F"), 0);
    EXPECT_TRUE(editor::IsHtmlExportRunning());
    EXPECT_FALSE(editor::IsHtmlExportReading(*editor::ActiveDocument()));
    tk::SetWidgetFocus(Editor());
    editor::SetEditorSelection(Editor(), static_cast<int>(commented.size()),
                               static_cast<int>(commented.size()));
    ASSERT_TRUE(tk::SimulateText("Global Typed:Int"));
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] {
        noteStatus();
        return editor::GetEditorText(Editor()).find("Typed") != std::string::npos;
    }));
    EXPECT_TRUE(editor::IsHtmlExportRunning());
    editor::HoldHtmlExportWriter(false);
    ASSERT_TRUE(testing_gui::RunProgramUntil(
        [&] {
            noteStatus();
            return !editor::IsHtmlExportRunning();
        },
        60000));
    editor::SetHtmlExportSliceLimit(0);

    const std::string prefix = "Generating HTML" + kDots + " ";
    EXPECT_EQ(shown.back(), prefix + "done.");
    int last = -1;
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        ASSERT_EQ(shown[i].rfind(prefix, 0), 0u) << shown[i];
        const int percent = std::stoi(shown[i].substr(prefix.size()));
        EXPECT_GT(percent, last);
        EXPECT_LT(percent, 100);
        last = percent;
    }
    const std::string written = ReadBytes(page);
    EXPECT_EQ(written.find("Typed"), std::string::npos);
    EXPECT_NE(written.find("\n<span class='s1'>Function</span> <span class='s3'>" + lastName + "</span>:"),
              std::string::npos)
        << written.substr(written.size() - 400);
    EXPECT_EQ(written.find("<body><span class='s1'>Function</span> <span class='s3'>F0</span>:"),
              written.find("<body>"));
    EXPECT_EQ(written.substr(written.size() - 15), "</body>\n</html>");
    EXPECT_EQ(written.find('\x1B'), std::string::npos);
}

}  // namespace

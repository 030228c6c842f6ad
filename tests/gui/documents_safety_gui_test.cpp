// The started program keeps a user's files safe: one tab per file whatever path names
// it, no save over outside changes and no reload over unsaved edits without a clear
// question, no freeze on a file with a line of megabytes, file names holding line feeds
// opened as the one file they name, and the old text of a save that died part-way kept
// and pointed out. Driven through the main window's commands, events and scripted
// requester answers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../common/process_marks.h"
#include "app/dispatcher.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/file_io.h"
#include "toolkit/statusbar.h"

namespace {

namespace fs = std::filesystem;
using editor::EditorDocument;

constexpr int kSettleMs = 100;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

tk::ScriptedAnswer Answer(int answer) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogMessage;
    a.answer = answer;
    return a;
}

tk::ScriptedAnswer OpenAnswer(const std::string& path) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogOpenFile;
    a.paths = {path};
    return a;
}

std::string Status() {
    return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField);
}

class DocumentSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        tk::ResetDialogScript();
        folder_ = fs::temp_directory_path().string() + "/vostrel-safety-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        testing_gui::PumpFor(kSettleMs, app::DispatchEvent);
        tk::TakeShownDialogs();
    }
    void TearDown() override {
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        app::ExitProgram(0);
        tk::ResetDialogScript();
        fs::remove_all(folder_);
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // File > Open, choosing `path` in the requester, with the answers to the questions
    // that follow; the dialogs shown are taken.
    static std::vector<tk::ShownDialog> OpenByRequester(const std::string& path,
                                                        const std::vector<int>& answers = {}) {
        tk::PushDialogAnswer(OpenAnswer(path));
        for (int answer : answers) tk::PushDialogAnswer(Answer(answer));
        app::RunCommand(core::SWM_Open);
        return tk::TakeShownDialogs();
    }

    // The main window comes to the front again, as after working in another program.
    static void ActivateMainWindow() {
        app::HandleMainWindowEvent(
            tk::ToolkitEvent{tk::WindowActivateEvent, mainwindow::kMainWindow, 0, 0, 0});
    }

    // Types at the caret: the document leaves its save point.
    static void Type(EditorDocument* document, const std::string& text) {
        editor::AddEditorText(document->editor, text);
    }

    std::string folder_;
};

TEST_F(DocumentSafety, EveryPathToAnOpenFileActivatesItsTab) {
    const std::string real = Path("real.monkey");
    WriteBytes(real, "Function Main()\nEnd\n");
    fs::create_symlink(real, Path("soft.monkey"));
    fs::create_hard_link(real, Path("hard.monkey"));
    fs::create_directories(Path("sub"));
    fs::create_directory_symlink(folder_, Path("sub/up"));
    OpenByRequester(real);
    EditorDocument* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->path, real);

    for (const std::string name : {"soft.monkey", "hard.monkey", "sub/up/real.monkey"}) {
        SCOPED_TRACE(name);
        app::RunCommand(core::SWM_New);
        ASSERT_NE(editor::ActiveDocument(), document);
        OpenByRequester(Path(name));
        EXPECT_EQ(editor::ActiveDocument(), document);
        EXPECT_EQ(editor::DocumentCount(), 2);
        EXPECT_EQ(Status(), "File already loaded.");
        // The untitled one, now in the background, goes again.
        ASSERT_EQ(editor::CloseDocument(editor::GetTabDocument(1), false), editor::kDocumentDone);
    }
    EXPECT_EQ(editor::FindDocumentByPath(Path("missing.monkey")), nullptr);
}

TEST_F(DocumentSafety, ASaveOverAFileChangedOutsideAsksFirstAndNoKeepsTheFile) {
    const std::string path = Path("shared.monkey");
    WriteBytes(path, "first\n");
    OpenByRequester(path);
    EditorDocument* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);
    Type(document, "mine ");
    // Another program rewrites the file, the same size and within the same second.
    WriteBytes(path, "THEIRS\n");

    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    app::RunCommand(core::SWM_Save);
    auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "File 'shared.monkey' has changed on disk since it was last loaded or saved.\n\nSave over "
              "those changes?");
    EXPECT_EQ(shown[0].buttons, tk::MessageYesNoDefaultNo);
    EXPECT_EQ(ReadBytes(path), "THEIRS\n");
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocModified));

    // Yes writes; the next save, with nothing changed outside, asks nothing.
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    app::RunCommand(core::SWM_Save);
    EXPECT_EQ(ReadBytes(path), "mine first\n");
    Type(document, "again ");
    app::RunCommand(core::SWM_Save);
    EXPECT_EQ(ReadBytes(path), "mine again first\n");
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);

    // Another file renamed over it, with the same bytes and date, is a change too.
    Type(document, "more ");
    const auto written = fs::last_write_time(path);
    WriteBytes(Path("replacement"), "mine again first\n");
    fs::last_write_time(Path("replacement"), written);
    fs::rename(Path("replacement"), path);
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    app::RunCommand(core::SWM_Save);
    EXPECT_EQ(ReadBytes(path), "mine again first\n");
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
}

TEST_F(DocumentSafety, TheChangedOutsideQuestionWarnsAboutUnsavedEditsAndLeansToNo) {
    const std::string path = Path("outside.monkey");
    WriteBytes(path, "first\n");
    OpenByRequester(path);
    EditorDocument* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);

    struct Case {
        bool edited;
        const char* outside;
        int answer;
        const char* text;
        int buttons;
        const char* after;
    };
    const Case cases[] = {
        {false, "second\n", tk::AnswerYes, "File 'outside.monkey' has changed on disk.\n\nLoad changes?",
         tk::MessageYesNo, "second\n"},
        {true, "third\n", tk::AnswerNo,
         "File 'outside.monkey' has changed on disk.\n\nLoad changes? Your unsaved edits in the editor will "
         "be lost.",
         tk::MessageYesNoDefaultNo, "mine second\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outside);
        if (c.edited) Type(document, "mine ");
        WriteBytes(path, c.outside);
        tk::PushDialogAnswer(Answer(c.answer));
        ActivateMainWindow();
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].buttons, c.buttons);
        EXPECT_EQ(editor::GetEditorText(document->editor), c.after);
    }
}

TEST_F(DocumentSafety, AFileWithAVeryLongLineIsOpenedOnlyWhenTheUserAgrees) {
    const std::size_t limit = editor::kLongLineBytes;
    // The long line starts in the first piece read and ends in the second.
    const std::string longest = "short\n" + std::string(limit + 1, 'x') + "\nend\n";
    const std::string atLimit = std::string(limit, 'y') + "\r\n" + std::string(limit, 'z');
    WriteBytes(Path("long.txt"), longest);
    WriteBytes(Path("limit.txt"), atLimit);

    // No: nothing opened, nothing reported as failed, the untitled document stays.
    EditorDocument* start = editor::ActiveDocument();
    auto shown = OpenByRequester(Path("long.txt"), {tk::AnswerNo});
    ASSERT_EQ(shown.size(), 2u);  // the requester and the question
    EXPECT_EQ(
        shown[1].text,
        "File 'long.txt' has a line longer than 1 MiB.\n\nThe editor will be very slow on it and may stop "
        "responding. Open it anyway?");
    EXPECT_EQ(shown[1].buttons, tk::MessageYesNoDefaultNo);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ActiveDocument(), start);
    EXPECT_EQ(editor::FindDocumentByPath(Path("long.txt")), nullptr);

    // Lines up to the limit ask nothing, however large the file.
    EXPECT_EQ(OpenByRequester(Path("limit.txt")).size(), 1u);
    ASSERT_NE(editor::FindDocumentByPath(Path("limit.txt")), nullptr);

    // Yes opens it whole.
    EXPECT_EQ(OpenByRequester(Path("long.txt"), {tk::AnswerYes}).size(), 2u);
    EditorDocument* opened = editor::FindDocumentByPath(Path("long.txt"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(editor::ActiveDocument(), opened);
    EXPECT_EQ(editor::GetEditorText(opened->editor), longest);
}

// A save in place (a file with two names) that died part-way left the file's old text
// in a hidden backup beside it. Opening the file tells the user where that text is, and
// saving the file keeps it; the backup of a writer that still runs is no news.
TEST_F(DocumentSafety, OpeningAFileWhoseSaveDiedTellsWhereItsOldTextIsAndSavingKeepsIt) {
    const std::string path = Path("linked.monkey");
    WriteBytes(path, "Function Main()\n\tPr");  // cut off where the writer died
    fs::create_hard_link(path, Path("other name.monkey"));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    const auto backupOf = [&](const tk::ProcessMark& writer, const char* random) {
        return Path(tk::FormatWriterFileName({writer, true, static_cast<std::uint64_t>(info.st_dev),
                                              static_cast<std::uint64_t>(info.st_ino), random}));
    };
    const std::string oldText = "Function Main()\n\tPrint \"old\"\nEnd\n";
    const std::string dead = backupOf(process_marks::EndedProcess(), "Dead01");
    const std::string live = backupOf(tk::CurrentProcessMark(), "Live01");
    WriteBytes(dead, oldText);
    WriteBytes(live, oldText);

    const auto shown = OpenByRequester(path, {tk::AnswerOk});
    ASSERT_EQ(shown.size(), 2u);  // the requester and the warning
    EXPECT_EQ(shown[1].text,
              "File 'linked.monkey' may be incomplete: a save of it was interrupted.\n\nIts text from before "
              "that save is kept in:\n" +
                  dead);
    EditorDocument* document = editor::FindDocumentByPath(path);
    ASSERT_NE(document, nullptr);

    Type(document, "' ");
    app::RunCommand(core::SWM_Save);
    EXPECT_EQ(ReadBytes(path), "' Function Main()\n\tPr");
    EXPECT_EQ(ReadBytes(dead), oldText);
    EXPECT_EQ(ReadBytes(live), oldText);
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
}

TEST_F(DocumentSafety, APathWithALineFeedOpensAsTheOneFileItNames) {
    // The parts of the name name other files: neither may be opened instead.
    const std::string name = "two\nlines.monkey";
    WriteBytes(Path(name), "the right one\n");
    WriteBytes(Path("two"), "a decoy\n");
    struct Case {
        const char* how;
        void (*open)(const std::string& path);
    };
    const Case cases[] = {
        {"open requester", [](const std::string& path) { EXPECT_EQ(OpenByRequester(path).size(), 1u); }},
        {"drop",
         [](const std::string& path) {
             tk::DeliverEvent(tk::ToolkitEvent{tk::WidgetDropEvent, mainwindow::kMainWindow, 0, 0, 0},
                              {path});
             testing_gui::PumpFor(kSettleMs, app::DispatchEvent);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.open(Path(name));
        EXPECT_EQ(editor::DocumentCount(), 1);
        EditorDocument* document = editor::ActiveDocument();
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->path, Path(name));
        EXPECT_EQ(editor::GetEditorText(document->editor), "the right one\n");
        EXPECT_TRUE(tk::TakeShownDialogs().empty());
        editor::CloseDocument(document, false);
    }
}

}  // namespace

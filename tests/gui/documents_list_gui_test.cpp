// Documents as the user sees them: names, tabs and switching, closing with the save
// question, close-all and quit, opening lists of files and reopening a closed one, the
// editor text accessors and the editor's look.
#include "documents_gui_fixture.h"

#include "editor/sessions.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace {

using namespace documents_test;
using editor::EditorDocument;

// Uses the shared fixture unchanged, so each test starts with reset document, recent-list and
// requester state.
class DocumentList : public DocumentsTest {};

// Untitled names count up: "new", then "new 2", then "new 3". Tabs follow creation order, so the
// third document sits at index 2, and the title names the newest document because it is active.
TEST_F(DocumentList, NamesTabsAndSwitching) {
    EditorDocument* first = editor::NewUntitledDocument();
    EditorDocument* second = editor::NewUntitledDocument();
    EditorDocument* third = editor::NewUntitledDocument();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->name, "new");
    EXPECT_EQ(second->name, "new 2");
    EXPECT_EQ(third->name, "new 3");
    EXPECT_EQ(controls::CountTabs(mainwindow::kFileTabBar), 3);
    EXPECT_EQ(editor::GetTabDocument(1), second);
    EXPECT_EQ(editor::GetDocumentTab(third), 2);
    EXPECT_EQ(tk::GetWindowTitle(mainwindow::kMainWindow), "new 3 - Vostrel");

    // SwitchTab steps from the active tab and wraps. From index 2, +1 gives index 0; from 0, -1
    // gives index 2 again.
    EXPECT_EQ(editor::SwitchTab(1), first);  // from the last tab round to the first
    EXPECT_EQ(editor::SwitchTab(-1), third);
    // Only the active document's editor is visible; the editors of the other documents are hidden.
    EXPECT_FALSE(tk::IsWidgetHidden(third->editor));
    EXPECT_TRUE(tk::IsWidgetHidden(first->editor));
    // Index 8 is past the three tabs, so the active document stays as it was.
    editor::ActivateTab(8);
    EXPECT_EQ(editor::ActiveDocument(), third);
    editor::ActivateTab(1);
    EXPECT_EQ(editor::ActiveDocument(), second);
    EXPECT_EQ(controls::GetSelectedTabIndex(mainwindow::kFileTabBar), 1);

    // A closed name is handed out again; a stale identity finds nothing.
    const editor::DocumentId gone = second->id;
    // The second document holds no text, so closing it asks nothing and is done at once.
    EXPECT_EQ(editor::CloseDocument(second, false), editor::kDocumentDone);
    EXPECT_EQ(editor::FindDocument(gone), nullptr);
    // A stale id makes FindDocument return null, and SaveDocument given null reports cancelled
    // rather than done.
    EXPECT_EQ(editor::SaveDocument(editor::FindDocument(gone)), editor::kDocumentCancelled);
    // The lowest free number is reused: with "new 2" closed, the next untitled document takes that
    // name rather than "new 4".
    EXPECT_EQ(editor::NewUntitledDocument()->name, "new 2");

    // Modified documents show the change marker and the dirty image.
    core::EditableSettings().ChangeMarker = true;
    // With ChangeMarker on, typing marks the document modified and its tab text gains a leading
    // "*". The title shows the marker once the document is active.
    Type(third, "x");
    EXPECT_EQ(controls::GetTabText(mainwindow::kFileTabBar, editor::GetDocumentTab(third)), "*new 3");
    editor::ActivateDocument(third);
    EXPECT_EQ(tk::GetWindowTitle(mainwindow::kMainWindow), "*new 3 - Vostrel");
}

TEST_F(DocumentList, PathsAreComparedAfterDotsAreResolved) {
    std::filesystem::create_directories(Path("sub"));
    WriteBytes(Path("new"), "named new\n");
    EditorDocument* document = Open(Path("new"));
    ASSERT_NE(document, nullptr);
    // "sub/../new" and "./new" resolve to the already open file. The open document is returned, no
    // second one is made, and the status says so.
    EXPECT_EQ(editor::OpenDocumentFiles({Path("sub/../new")}, false), document);
    EXPECT_EQ(editor::OpenDocumentFiles({Path("./new")}, false), document);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(Status(), "File already loaded.");
    // A path differing only in case is a different file here, so no document matches.
    EXPECT_EQ(editor::FindDocumentByPath(Path("NEW")), nullptr);  // exactly, on this system
    // An empty path matches no document, untitled ones included.
    EXPECT_EQ(editor::FindDocumentByPath(""), nullptr);
    // The second argument is a document to leave out of the search, so the only match is skipped.
    EXPECT_EQ(editor::FindDocumentByPath(Path("new"), document), nullptr);
    // The open file named "new" holds that name, so the next untitled document becomes "new 2".
    EXPECT_EQ(editor::NewUntitledDocument()->name, "new 2");  // a file named new counts
}

TEST_F(DocumentList, OpeningReportsLoadedAlreadyOpenAndFailedFiles) {
    WriteBytes(Path("one.monkey"), "1\n");
    WriteBytes(Path("two.monkey"), "2\n");
    std::filesystem::create_directories(Path("folder.monkey"));
    EditorDocument* start = editor::NewUntitledDocument();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(Open(Path("one.monkey")), nullptr);
    // The untouched start document gave way to the first file.
    EXPECT_EQ(editor::DocumentCount(), 1);
    // Seeds the recent list with a missing path and an existing one, so the test can see which
    // paths drop out after the failed open below.
    editor::FillRecentList(editor::RecentLists().files, {Path("missing.monkey"), Path("one.monkey")});

    // One Ok answers the single requester that gathers all the failures of the list.
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    const std::vector<std::string> list = {Path("one.monkey"), Path("two.monkey"), Path("missing.monkey"),
                                           Path("folder.monkey")};
    // Only two.monkey adds a document, because one.monkey is already open, so the count goes to 2.
    // The call still returns null for this list.
    EditorDocument* last = editor::OpenDocumentFiles(list, false);
    EXPECT_EQ(last, nullptr);
    EXPECT_EQ(editor::DocumentCount(), 2);
    EXPECT_EQ(Status(), "Loaded two.monkey");
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    // After the heading, each failed path has its own line with the system's error text. The
    // missing file and the folder are reported together.
    EXPECT_EQ(shown[0].text, "Files could not be loaded: \n" + Path("missing.monkey") +
                                 ": No such file or directory\n" + Path("folder.monkey") +
                                 ": Is a directory");
    // Failed paths leave the recent list.
    const auto& recent = editor::RecentLists().files.paths;
    EXPECT_EQ(std::count(recent.begin(), recent.end(), Path("missing.monkey")), 0);

    // A cancelled open requester loads nothing.
    tk::ScriptedAnswer cancel;
    cancel.kind = tk::DialogOpenFile;
    // An open-file answer with no paths is a cancelled requester. The empty list makes
    // OpenDocumentFiles show that requester, and the status reports 0 files.
    tk::PushDialogAnswer(cancel);
    EXPECT_EQ(editor::OpenDocumentFiles({}, false), nullptr);
    EXPECT_EQ(Status(), "Loaded 0 files.");

    // A session file is asked about; Cancel ignores the rest of the list.
    WriteBytes(Path("s.vsesh"), "[Config]\n");
    // This Cancel answers the session question. three.monkey does not exist, yet no error about it
    // appears, because the rest of the list is never processed.
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    EXPECT_EQ(editor::OpenDocumentFiles({Path("s.vsesh"), Path("three.monkey")}, false), nullptr);
    EXPECT_EQ(editor::DocumentCount(), 2);
}

// Makes the file executable (mode 0755) so it can be run as a script.
void WriteScript(const std::string& path, const std::string& text) {
    WriteBytes(path, text);
    chmod(path.c_str(), 0755);
}

// A line feed after every 1023 bytes keeps each line short enough that the long-line question
// never comes up in this test.
constexpr std::size_t kShortLine = 1023;

TEST_F(DocumentList, PanelFilesOpenInTheEditorOrWithTheSystemOpenerNeverRunThemselves) {
    // A stand-in for the system opener on PATH records its arguments; one of the same
    // name in the files' own folder (the opener's working folder) must never start.
    const std::string bin = Path("bin");
    std::filesystem::create_directories(bin);
    const std::string record = Path("opened.txt");
    const std::string decoyRan = Path("decoy-ran");
    // Each script sets its own PATH so the printf, mv and touch it calls come from the system
    // folders.
    const std::string shell = "#!/bin/sh\nPATH=/usr/bin:/bin\n";
    // The recording script writes its arguments, one per line, to a .part file and then renames
    // it. The test therefore never reads a half-written record.
    WriteScript(bin + "/xdg-open", shell + "printf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record +
                                       ".part' '" + record + "'\n");
    // Same name, placed in the files' own folder. If it ever ran, it would leave decoy-ran behind.
    WriteScript(Path("xdg-open"), shell + "touch '" + decoyRan + "'\n");
    testing_gui::ScopedSearchPath searchPath(bin);

    // Unknown files up to the limit open in the editor without a question.
    const std::string exact = Path("exact.dat");
    const std::string larger = Path("larger data.dat");
    // Short lines: the question about a very long line is not this one.
    const auto lines = [](std::size_t size) {
        std::string text(size, 'x');
        // The first line feed goes at index 1023 and then every 1024 bytes, so each line holds
        // 1023 'x's. For example, size 3000 has line feeds at 1023 and 2047.
        for (std::size_t i = kShortLine; i < size; i += kShortLine + 1) text[i] = '\n';
        return text;
    };
    // exact is exactly kLargeFileBytes long and opens in the editor without a question; larger is
    // one byte over.
    WriteBytes(exact, lines(static_cast<std::size_t>(editor::kLargeFileBytes)));
    WriteBytes(larger, lines(static_cast<std::size_t>(editor::kLargeFileBytes) + 1));
    editor::OpenPanelFile(exact);
    EXPECT_NE(editor::FindDocumentByPath(exact), nullptr);
    EXPECT_EQ(tk::TakeShownDialogs().size(), 0u);

    // One byte more asks; Cancel does nothing, Yes hands the path to the opener.
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    editor::OpenPanelFile(larger);
    const auto asked = tk::TakeShownDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, "Would you like to open 'larger data.dat' outside of Vostrel?");
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    editor::OpenPanelFile(larger);
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
    // The opener runs as its own process, so the test pumps in 10 ms steps, up to about 10
    // seconds, until the record file appears.
    for (int waited = 0; waited < 10000 && !std::filesystem::exists(record); waited += 10)
        testing_gui::PumpFor(10);
    // The path arrives as one argument with its space kept. The folder script never ran, and the
    // file did not open in the editor.
    EXPECT_EQ(ReadBytes(record), larger + "\n");
    EXPECT_FALSE(std::filesystem::exists(decoyRan));
    EXPECT_EQ(editor::FindDocumentByPath(larger), nullptr);

    // Nothing for a missing path; a folder is refused with the warning.
    editor::OpenPanelFile(Path("missing.dat"));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    // bin is a folder, so the path is refused and the Ok answers the warning.
    editor::OpenPanelFile(bin);
    const auto refused = tk::TakeShownDialogs();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].text, "File could not be loaded: \n" + bin + ": Is a directory");
}

// Each case gives the answer to the save question, the close result, whether the document is gone,
// and the bytes on disk afterwards. Yes writes the typed text ahead of the old content, No closes
// and leaves the file as it was, and Cancel keeps the document open.
TEST_F(DocumentList, ClosingAsksToSaveYesNoAndCancel) {
    struct Case {
        int answer;
        int result;
        bool closed;
        const char* onDisk;
    };
    const Case cases[] = {
        {tk::AnswerYes, editor::kDocumentDone, true, "typed base\n"},
        {tk::AnswerNo, editor::kDocumentDone, true, "base\n"},
        {tk::AnswerCancel, editor::kDocumentCancelled, false, "base\n"},
    };
    // The extra modified document keeps each closed file from being the only one; that case is
    // tested on its own below.
    EditorDocument* other = editor::NewUntitledDocument();
    Type(other, "keeps the list from being a single document");
    int n = 0;
    for (const auto& c : cases) {
        // A new file per case (close1 to close3), so one case's save cannot change what the next
        // case reads.
        const std::string path = Path("close" + std::to_string(++n) + ".monkey");
        WriteBytes(path, "base\n");
        EditorDocument* document = Open(path);
        ASSERT_NE(document, nullptr);
        const editor::DocumentId id = document->id;
        Type(document, "typed ");
        tk::PushDialogAnswer(Answer(c.answer));
        EXPECT_EQ(editor::CloseDocument(document, false), c.result) << n;
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, "Save changes to 'close" + std::to_string(n) + ".monkey'?");
        EXPECT_EQ(editor::FindDocument(id) == nullptr, c.closed) << n;
        EXPECT_EQ(ReadBytes(path), c.onDisk) << n;
    }
}

TEST_F(DocumentList, ClosingTheOnlyDocumentLeavesAFreshOne) {
    EditorDocument* only = editor::NewUntitledDocument();
    ASSERT_NE(only, nullptr);
    // Closing the only document while it is untouched is refused with cancelled, and it stays
    // active.
    EXPECT_EQ(editor::CloseDocument(only, false), editor::kDocumentCancelled);
    EXPECT_EQ(editor::ActiveDocument(), only);
    // Text in an untitled document is never dropped without a question, modified or not.
    Type(only, "notes");
    // SCI_SETSAVEPOINT clears the modified flag but keeps the text. The question that follows
    // therefore comes from the text, not from the flag.
    tk::SendEditorMessage(only->editor, sci::SCI_SETSAVEPOINT);
    EXPECT_FALSE(editor::HasFlag(*only, editor::DocModified));
    EXPECT_FALSE(editor::IsDocumentUntouched(*only));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    // No closes it, and a fresh untouched "new" replaces it, so one document remains.
    EXPECT_EQ(editor::CloseDocument(only, false), editor::kDocumentDone);
    ASSERT_EQ(editor::DocumentCount(), 1);
    EditorDocument* fresh = editor::ActiveDocument();
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->name, "new");
    EXPECT_TRUE(editor::IsDocumentUntouched(*fresh));
}

TEST_F(DocumentList, ClosingTheActiveTabActivatesItsNeighbour) {
    EditorDocument* a = editor::NewUntitledDocument();
    EditorDocument* b = editor::NewUntitledDocument();
    EditorDocument* c = editor::NewUntitledDocument();
    editor::ActivateDocument(b);
    // Closing the active middle tab activates the tab after it. Closing the active last tab
    // activates the one before it.
    EXPECT_EQ(editor::CloseDocument(b, false), editor::kDocumentDone);
    EXPECT_EQ(editor::ActiveDocument(), c);
    EXPECT_EQ(editor::CloseDocument(c, false), editor::kDocumentDone);
    EXPECT_EQ(editor::ActiveDocument(), a);
}

TEST_F(DocumentList, CloseAllAndQuitWithModifiedAndUntitledDocuments) {
    const std::string path = Path("quit.monkey");
    WriteBytes(path, "base\n");
    EditorDocument* file = Open(path);
    EditorDocument* untitled = editor::NewUntitledDocument();
    ASSERT_TRUE(file && untitled);
    Type(file, "edit ");
    Type(untitled, "draft");
    // The draft is not modified after the save point, but its text still earns a question.
    tk::SendEditorMessage(untitled->editor, sci::SCI_SETSAVEPOINT);

    // The file is saved, the untitled draft's question is cancelled: nothing closes.
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    EXPECT_EQ(editor::CloseAllDocuments(true, nullptr), editor::kDocumentCancelled);
    EXPECT_EQ(ReadBytes(path), "edit base\n");
    EXPECT_EQ(editor::DocumentCount(), 2);
    // A cancelled close-all leaves the quit request unset.
    EXPECT_FALSE(core::Lifecycle().quitRequested);

    // Close-all keeping one document frees the others.
    EditorDocument* extra = editor::NewUntitledDocument();
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    // Keeping file, the untouched extra goes without a question, and the single No drops the
    // draft.
    EXPECT_EQ(editor::CloseAllDocuments(false, file), editor::kDocumentDone);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ActiveDocument(), file);
    (void)extra;

    // Quit: the remembered files are handed to the settings writer.
    Type(file, "more ");
    EditorDocument* draft = editor::NewUntitledDocument();
    Type(draft, "text");
    // Two No answers: one for the modified file, which keeps "edit base" on disk, and one for the
    // new draft.
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    bool vetoAsked = false;
    // The hook is asked about each trigger and returns true to let it pass. The test only notes
    // whether the quit trigger was among them.
    editor::Documents().hooks.passToolTrigger = [&](int trigger, EditorDocument*) {
        vetoAsked = vetoAsked || trigger == core::TrigQuit;
        return true;
    };
    EXPECT_EQ(editor::CloseAllDocuments(true, nullptr), editor::kDocumentDone);
    EXPECT_TRUE(vetoAsked);
    EXPECT_TRUE(core::Lifecycle().quitRequested);
    EXPECT_EQ(editor::DocumentCount(), 0);
    // Only the file that has a path is handed on to open at the next start; the untitled draft is
    // not.
    EXPECT_EQ(core::SettingsStartup().startupFiles, std::vector<std::string>{path});
    EXPECT_EQ(ReadBytes(path), "edit base\n");
}

TEST_F(DocumentList, AVetoedQuitClosesNothing) {
    EditorDocument* document = editor::NewUntitledDocument();
    ASSERT_NE(document, nullptr);
    // Returning false for the quit trigger vetoes it. Close-all then reports cancelled, closes
    // nothing and requests no quit.
    editor::Documents().hooks.passToolTrigger = [](int trigger, EditorDocument*) {
        return trigger != core::TrigQuit;
    };
    EXPECT_EQ(editor::CloseAllDocuments(true, nullptr), editor::kDocumentCancelled);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_FALSE(core::Lifecycle().quitRequested);
}

TEST_F(DocumentList, ReopensTheLastClosedFileAtItsTab) {
    WriteBytes(Path("r1.monkey"), "1\n");
    WriteBytes(Path("r2.monkey"), "2\n");
    EditorDocument* one = Open(Path("r1.monkey"));
    Open(Path("r2.monkey"));
    ASSERT_NE(one, nullptr);
    // Closing the file puts its path at the front of the recent list and keeps its tab index, 0.
    EXPECT_EQ(editor::CloseDocument(one, false), editor::kDocumentDone);
    ASSERT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::RecentFileAt(0), Path("r1.monkey"));
    // The last closed file opens again at its old index 0, ahead of r2, in both the document list
    // and the tab bar.
    editor::ReopenClosedFile();
    ASSERT_EQ(editor::DocumentCount(), 2);
    EXPECT_EQ(editor::GetTabDocument(0)->path, Path("r1.monkey"));
    ASSERT_NE(mainwindow::TabDocument(0), nullptr);  // its tab went back too
    EXPECT_EQ(mainwindow::TabDocument(0)->path, Path("r1.monkey"));
    EXPECT_EQ(editor::TakeClosedTabPosition(Path("r1.monkey")), 0);  // used once
}

// Global so that the plain function NoteClosed can record into it. It is cleared at the start of
// the test that uses it.
std::vector<editor::DocumentId> closedDocuments;
void NoteClosed(const editor::DocumentNotice& notice) {
    // Only Closed events are recorded. The id is read from the notice's document while it is still
    // there.
    if (notice.event == editor::DocumentEvent::Closed) closedDocuments.push_back(notice.document->id);
}

TEST_F(DocumentList, ObserversAreToldOfFreedDocumentsAndTheirTabsGo) {
    closedDocuments.clear();
    editor::AddDocumentObserver(NoteClosed);
    EditorDocument* a = editor::NewUntitledDocument();
    editor::NewUntitledDocument();
    const editor::DocumentId id = a->id;
    // Freeing directly notifies the observers once with Closed and removes the tab, which leaves
    // one tab.
    editor::FreeDocument(a);
    EXPECT_EQ(closedDocuments, std::vector<editor::DocumentId>{id});
    EXPECT_EQ(controls::CountTabs(mainwindow::kFileTabBar), 1);
    // Removed so the observer does not outlive this test.
    editor::RemoveDocumentObserver(NoteClosed);
}

TEST_F(DocumentList, EditorTextAccessorsKeepEveryByte) {
    EditorDocument* document = editor::NewUntitledDocument();
    const int e = document->editor;
    // The explicit length 30 keeps the embedded NUL and the bytes after it. Byte count: "first
    // line\r\n" is 12, "second " brings it to 19, the NUL to 20, "word\n" to 25, and "third" to
    // 30.
    const std::string text("first line\r\nsecond \0word\nthird", 30);
    editor::AddEditorText(e, text);
    EXPECT_EQ(editor::GetEditorLength(e), 30);
    EXPECT_EQ(editor::GetEditorText(e), text);
    EXPECT_EQ(editor::PeekEditorText(e), text);
    // A range is [start, end) in bytes, so an equal start and end gives an empty string.
    EXPECT_EQ(editor::GetEditorRange(e, 0, 5), "first");
    EXPECT_EQ(editor::GetEditorRange(e, 5, 5), "");
    // GetEditorLine keeps the line end; GetEditorLineContent drops the CR LF.
    EXPECT_EQ(editor::GetEditorLine(e, 0), "first line\r\n");
    EXPECT_EQ(editor::GetEditorLineContent(e, 0), "first line");
    EXPECT_EQ(editor::GetEditorLine(e, 2), "third");
    // Position 2 lies inside "first", and position 5 is just past its end; both give "first".
    EXPECT_EQ(editor::GetEditorWord(e, 2), "first");
    EXPECT_EQ(editor::GetEditorWord(e, 5), "first");
    editor::SelectEditorLine(e, 0, true);
    int start = -1, end = -1;
    EXPECT_EQ(editor::GetEditorSelection(e, &start, &end), 10);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_GETCURRENTPOS), 0);  // caret at the start
    EXPECT_EQ(editor::GetEditorSelectionText(e), "first line");
    editor::ReplaceEditorRange(e, 0, 5, "1st");
    editor::ReplaceEditorRange(e, 3, 3, "ignored");
    EXPECT_EQ(editor::GetEditorLineContent(e, 0), "1st line");
    editor::SelectEditorLine(e, 2, false);
    EXPECT_EQ(editor::GetEditorSelectionText(e), "third");
    EXPECT_EQ(editor::GetEditorCaretLine(e), "third");
    editor::RunEditorCommand(e, editor::EditorCommand::SelectAll);
    // 28 is the 30 bytes less the 2 lost when "first" became "1st".
    EXPECT_EQ(editor::GetEditorSelectionText(e).size(), 28u);
    // A number that is no editor gives an empty string.
    EXPECT_EQ(editor::GetEditorText(12345), "");
}

TEST_F(DocumentList, EditorLookFollowsSettingsAndTheDocumentKind) {
    auto& s = core::EditableSettings();
    EditorDocument* document = editor::NewUntitledDocument();
    const int e = document->editor;
    const auto& table = core::EditableThemes().table;
    const auto margin = [&] {
        return tk::SendEditorMessage(e, sci::SCI_GETMARGINWIDTHN, editor::kLineNumberMargin);
    };
    const auto width = [&](const char* sample) {
        return tk::SendEditorMessageText(e, sci::SCI_TEXTWIDTH, sci::STYLE_LINENUMBER, sample);
    };
    // Eight line feeds make 9 lines, and the margin is the line-number style's width of "_99". At
    // 100 lines it widens to "_999": an underscore plus one 9 per digit, with at least two digits.
    editor::AddEditorText(e, std::string(8, '\n'));
    editor::UpdateLineNumberMargin(*document, false);
    EXPECT_EQ(margin(), width("_99"));
    editor::AddEditorText(e, std::string(91, '\n'));
    editor::UpdateLineNumberMargin(*document, false);
    EXPECT_EQ(document->lineCount, 100);
    EXPECT_EQ(margin(), width("_999"));
    s.ShowLineNumbers = false;
    // With ShowLineNumbers off, the margin width becomes 0.
    editor::UpdateLineNumberMargin(*document, true);
    EXPECT_EQ(margin(), 0);

    // An untitled document uses the editor background. A .txt path, once shown, makes it a
    // non-source document with the text-file background.
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_STYLEGETBACK, 0), table[core::ThemeEditorBackground].color);
    document->path = Path("notes.txt");
    editor::ShowActiveDocument(false);
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocSource));
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_STYLEGETBACK, 0), table[core::ThemeEditorTextFiles].color);

    // With highlighting off, keywords take the normal code colour while line numbers keep theirs.
    // With folding off, the fold margin width is 0.
    s.SyntaxHighlighting = false;
    s.Folding = false;
    editor::ApplyEditorStyles(e);
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_STYLEGETFORE, core::SWSS_Keyword),
              table[core::ThemeCodeNormal].color);
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_STYLEGETFORE, sci::STYLE_LINENUMBER),
              table[core::ThemeEditorLineNumbers].color);
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_GETMARGINWIDTHN, editor::kFoldMargin), 0);
    s.SyntaxHighlighting = true;
    editor::ApplyEditorStyles(e);
    EXPECT_EQ(tk::SendEditorMessage(e, sci::SCI_STYLEGETFORE, core::SWSS_Keyword),
              table[core::ThemeCodeKeyword].color);

    // Zoom spreads to every editor and becomes the level new documents open at.
    s.MatchZoom = true;
    EditorDocument* other = editor::NewUntitledDocument();
    editor::ActivateDocument(document);
    // Zooms the active document one step. ApplyMatchZoom copies that level to the other editor and
    // stores it in MatchZoomLevel, which the next new document opens with.
    editor::ZoomEditor(1);
    editor::ApplyMatchZoom(document);
    EXPECT_EQ(tk::SendEditorMessage(other->editor, sci::SCI_GETZOOM), 1);
    EXPECT_EQ(s.MatchZoomLevel, 1);
    EXPECT_EQ(tk::SendEditorMessage(editor::NewUntitledDocument()->editor, sci::SCI_GETZOOM), 1);
}

TEST_F(DocumentList, StartupOpensRememberedFilesAndActivatesTheRememberedOne) {
    WriteBytes(Path("s1.monkey"), "1\n");
    WriteBytes(Path("s2.monkey"), "2\n");
    // gone.monkey does not exist. Active names the document to activate, and MainSource names the
    // main build document.
    core::EditableSettingsStartup().startupFiles = {Path("s1.monkey"), Path("s2.monkey"),
                                                    Path("gone.monkey")};
    core::EditableSettings().Active = Path("s1.monkey");
    core::EditableSettings().MainSource = Path("s2.monkey");
    editor::OpenStartupFiles();
    editor::ActivateStartupDocuments();
    // The remembered one is open and shown at once; the others come in at idle steps.
    ASSERT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ShownDocument(), editor::ActiveDocument());
    while (editor::ContinueSessionRestore()) {
    }
    ASSERT_EQ(editor::DocumentCount(), 2);
    EXPECT_EQ(editor::ActiveDocument()->path, Path("s1.monkey"));
    ASSERT_NE(editor::MainBuildDocument(), nullptr);
    EXPECT_EQ(editor::MainBuildDocument()->path, Path("s2.monkey"));
    EXPECT_EQ(tk::TakeShownDialogs().size(), 0u);  // silent: the missing file is not reported
}

TEST_F(DocumentList, StartupWithoutFilesMakesOneNewDocument) {
    // With no remembered files, startup makes a single untouched "new" document.
    core::EditableSettingsStartup().startupFiles.clear();
    editor::OpenStartupFiles();
    editor::ActivateStartupDocuments();
    ASSERT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ActiveDocument()->name, "new");
}

}  // namespace

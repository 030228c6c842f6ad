// Loading and saving documents in a live editing component: byte-exact round trips in
// every encoding and line ending, the checked writer's refusals and a full disk, Save As
// onto an open file or an existing one, line-ending conversion and outside changes.
#include "documents_gui_fixture.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "core/text_file.h"
#include "logic/translations.h"
#include "toolkit/editor_messages.h"
#include "toolkit/file_io.h"
#include "toolkit/scintilla_ids.h"

namespace {

using namespace documents_test;
using editor::EditorDocument;

// DocumentFiles adds nothing to DocumentsTest; it only groups these tests under their own name.
class DocumentFiles : public DocumentsTest {};

// Four encodings times three line endings gives twelve files, named round1 to round12 by the
// counter n.
TEST_F(DocumentFiles, RoundTripsEveryEncodingAndLineEnding) {
    struct Encoding {
        const char* name;
        std::string mark;
        int code;
        bool bytesAsTheyAre;  // NULs and invalid UTF-8 are part of the text
    };
    // For the UTF-16 cases the file's bytes come from core::EncodeText after the mark. The UTF-8
    // cases write the text unchanged after their optional mark.
    const Encoding encodings[] = {
        {"utf8", "", core::kEncodingUtf8, true},
        {"utf8bom", "\xEF\xBB\xBF", core::kEncodingUtf8, true},
        {"utf16le", "\xFF\xFE", core::kEncodingUtf16LE, false},
        {"utf16be", "\xFE\xFF", core::kEncodingUtf16BE, false},
    };
    struct Ending {
        const char* sequence;
        int index;
    };
    const Ending endings[] = {
        {"\n", editor::LineEndingLF}, {"\r\n", editor::LineEndingCRLF}, {"\r", editor::LineEndingCR}};
    int n = 0;
    for (const auto& encoding : encodings) {
        for (const auto& ending : endings) {
            const std::string eol = ending.sequence;
            std::string text =
                "Strict" + eol + "Function Main:Int() ' \xC3\xA9\xF0\x9F\x98\x80" + eol + "End" + eol;
            // The explicit length of 12 keeps the embedded NUL, which would otherwise end the
            // string at "nul". It takes the literal's 11 written bytes plus its terminating NUL.
            // These bytes are added only where bytesAsTheyAre is set, which means the UTF-8 cases.
            if (encoding.bytesAsTheyAre) text += std::string("nul\0bad\xFF\xFE\xC3(", 12) + eol;
            const std::string bytes =
                encoding.mark +
                (encoding.code == core::kEncodingUtf8 ? text : core::EncodeText(text, encoding.code));
            const std::string path = Path("round" + std::to_string(++n) + ".monkey");
            WriteBytes(path, bytes);
            SCOPED_TRACE(std::string(encoding.name) + " " + std::to_string(ending.index));

            EditorDocument* document = Open(path);
            ASSERT_NE(document, nullptr);
            // Whatever the file's encoding, the component holds the text as UTF-8 with its line
            // endings as written. Loading leaves the document unmodified.
            EXPECT_EQ(Text(document), text);
            EXPECT_EQ(document->lineEnding, ending.index);
            EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));

            // The caret goes to the end of the text so that the typed line is appended after what
            // was loaded.
            tk::SendEditorMessage(document->editor, sci::SCI_DOCUMENTEND);
            Type(document, "' edited" + eol);
            EXPECT_TRUE(editor::HasFlag(*document, editor::DocModified));
            ASSERT_EQ(editor::SaveDocument(document), editor::kDocumentDone);
            EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));
            // Written as UTF-8 without a mark, exactly the component's bytes.
            EXPECT_EQ(ReadBytes(path), text + "' edited" + eol);

            // Closing and reopening checks that the saved bytes read back as the same text and
            // that the line ending is detected from the file again.
            ASSERT_EQ(editor::CloseDocument(document, false), editor::kDocumentDone);
            EditorDocument* again = Open(path);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(Text(again), text + "' edited" + eol);
            EXPECT_EQ(again->lineEnding, ending.index);
        }
    }
}

TEST_F(DocumentFiles, AFullDiskLeavesTheOriginalIntact) {
    const std::string path = Path("full.monkey");
    WriteBytes(path, "original\n");
    EditorDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    Type(document, std::string(200000, 'x'));
    // Any write past 4096 bytes now fails, and the 200000 typed characters go well past that. The
    // queued OK answers the error box.
    ASSERT_TRUE(tk::LimitWrittenFileSizeForTests(4096));
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    EXPECT_EQ(editor::SaveDocument(document), editor::kDocumentFailed);
    // The limit is lifted as soon as the failed save returns, so no later write in the test is cut
    // short.
    tk::ClearWrittenFileSizeLimitForTests();
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "File could not be saved:\n" + path + ": File too large");
    EXPECT_EQ(ReadBytes(path), "original\n");
    // The document keeps its unsaved edits, so nothing typed is lost by the failure.
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocModified));
    // No temporary file is left beside the target.
    int files = 0;
    // Only regular files are counted, and full.monkey itself must be the only one in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.is_regular_file()) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(DocumentFiles, ReadOnlyTargetsAreRefusedAndLinksAndPermissionsKept) {
    const std::string locked = Path("locked.monkey");
    WriteBytes(locked, "keep\n");
    // Mode 0444 makes the file read-only. Opening flags the document DocReadOnly, yet typing into
    // it is still possible.
    chmod(locked.c_str(), 0444);
    EditorDocument* document = Open(locked);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocReadOnly));
    Type(document, "change ");
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    EXPECT_EQ(editor::SaveDocument(document), editor::kDocumentFailed);
    EXPECT_EQ(ReadBytes(locked), "keep\n");
    const auto refused = tk::TakeShownDialogs();
    ASSERT_EQ(refused.size(), 1u);
    // The refusal's box names the path followed by the system's reason text.
    EXPECT_EQ(refused[0].text, "File could not be saved:\n" + locked + ": Permission denied");

    const std::string target = Path("target.monkey");
    const std::string link = Path("link.monkey");
    WriteBytes(target, "one\n");
    chmod(target.c_str(), 0640);
    // A symbolic link to a file with mode 0640 checks that saving through the link writes into its
    // target.
    std::filesystem::create_symlink(target, link);
    EditorDocument* linked = Open(link);
    ASSERT_NE(linked, nullptr);
    Type(linked, "two ");
    EXPECT_EQ(editor::SaveDocument(linked), editor::kDocumentDone);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Text typed right after opening lands at position 0, which is why the target reads "two one".
    EXPECT_EQ(ReadBytes(target), "two one\n");
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    // The save leaves the link in place and keeps the target's permission bits at 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(DocumentFiles, SaveAsOntoAnOpenFileClosesItOnlyAfterTheWrite) {
    const std::string a = Path("a.monkey");
    const std::string b = Path("b.monkey");
    WriteBytes(a, "a text\n");
    WriteBytes(b, "b text\n");
    EditorDocument* docA = Open(a);
    EditorDocument* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    const editor::DocumentId idA = docA->id;
    Type(docA, "unsaved ");

    // A failed write keeps the other document and its edits.
    tk::PushDialogAnswer(SaveAnswer(a));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    ASSERT_TRUE(tk::LimitWrittenFileSizeForTests(0));
    EXPECT_EQ(editor::SaveDocumentAs(docB), editor::kDocumentFailed);
    tk::ClearWrittenFileSizeLimitForTests();
    // After the failed write the other document still exists with its edits, b keeps its own path,
    // and a's bytes on disk are unchanged.
    EXPECT_EQ(editor::FindDocument(idA), docA);
    EXPECT_EQ(docB->path, b);
    EXPECT_EQ(ReadBytes(a), "a text\n");

    // No asks for another name, then Yes replaces the open file.
    tk::TakeShownDialogs();
    tk::PushDialogAnswer(SaveAnswer(a));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    tk::PushDialogAnswer(SaveAnswer(a));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    EXPECT_EQ(editor::SaveDocumentAs(docB), editor::kDocumentDone);
    const auto shown = tk::TakeShownDialogs();
    // Four dialogs are shown: the file dialog, the question, the repeated file dialog after No,
    // and the question again.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].text,
              "File 'a.monkey' is currently open in the editor.\n\nDo you want to close and save over it?");
    EXPECT_EQ(shown[2].title.empty(), false);
    // Only after the successful write is the open a closed. b now carries a's path and contents,
    // and a single tab remains.
    EXPECT_EQ(editor::FindDocument(idA), nullptr);
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(docB->path, a);
    EXPECT_EQ(ReadBytes(a), "b text\n");
    EXPECT_EQ(controls::CountTabs(mainwindow::kFileTabBar), 1);  // the replaced document's tab went
}

TEST_F(DocumentFiles, SaveAsOntoTheDocumentInViewLeavesTheSavedOneInView) {
    const std::string a = Path("a.monkey");
    const std::string b = Path("b.monkey");
    WriteBytes(a, "a text\n");
    WriteBytes(b, "b text\n");
    EditorDocument* docA = Open(a);
    EditorDocument* docB = Open(b);
    ASSERT_TRUE(docA && docB);
    // Here a is the document in view when b is saved over it. Closing a must not leave the window
    // without a shown document.
    editor::ActivateDocument(docA);
    // The tab menu saves b under a's name while a is the one edited.
    tk::PushDialogAnswer(SaveAnswer(a));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    EXPECT_EQ(editor::SaveDocumentAs(docB), editor::kDocumentDone);
    EXPECT_EQ(editor::DocumentCount(), 1);
    // b becomes both the active document and the shown one, and its editor is visible.
    EXPECT_EQ(editor::ActiveDocument(), docB);
    EXPECT_EQ(editor::ShownDocument(), docB);
    EXPECT_FALSE(tk::IsWidgetHidden(docB->editor));
    EXPECT_EQ(ReadBytes(a), "b text\n");
}

TEST_F(DocumentFiles, OnlyPlainFilesWithinTheLimitAreOpened) {
    EditorDocument* start = editor::NewUntitledDocument();
    ASSERT_NE(start, nullptr);
    Type(start, "kept");
    // A pipe would block the program until someone writes to it; a file past the limit
    // would overflow the component's positions (the sparse file costs no disk space).
    const std::string pipe = Path("pipe.monkey");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = Path("huge.monkey");
    WriteBytes(huge, "");
    // The sparse file is one byte over kMaxWholeFileBytes, the smallest size the limit refuses.
    std::filesystem::resize_file(huge, tk::kMaxWholeFileBytes + 1);
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    // Both files are refused in one call. A single box lists each path with its reason, and no
    // document is added.
    EXPECT_EQ(editor::OpenDocumentFiles({pipe, huge}, false), nullptr);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text,
              "Files could not be loaded: \n" + pipe + ": Not a regular file\n" + huge + ": File too large");
    EXPECT_EQ(editor::DocumentCount(), 1);

    // A file whose reading fails part-way (this one fails at its first byte) leaves no
    // document behind, and the one being edited stays in view.
    std::string reason;
    // LoadDocumentFile reports the system's error text through its last argument and returns no
    // document.
    EXPECT_EQ(editor::LoadDocumentFile("/proc/self/mem", nullptr, &reason), nullptr);
    EXPECT_EQ(reason, "Input/output error");
    EXPECT_EQ(editor::DocumentCount(), 1);
    EXPECT_EQ(editor::ActiveDocument(), start);
    // The failed load leaves the edited document active, visible and with its single tab.
    EXPECT_FALSE(tk::IsWidgetHidden(start->editor));
    EXPECT_EQ(controls::CountTabs(mainwindow::kFileTabBar), 1);
}

TEST_F(DocumentFiles, SavingOverAnExistingFileAsksAlsoWhenTheExtensionWasAdded) {
    const std::string existing = Path("existing.monkey");
    WriteBytes(existing, "precious\n");
    EditorDocument* document = editor::NewUntitledDocument();
    ASSERT_NE(document, nullptr);
    Type(document, "new text\n");
    // The bare name gets ".monkey" from the first save pattern and names the existing file.
    tk::PushDialogAnswer(SaveAnswer(Path("existing")));
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    tk::PushDialogAnswer(SaveAnswer(""));
    EXPECT_EQ(editor::SaveDocumentAs(document), editor::kDocumentCancelled);
    EXPECT_EQ(ReadBytes(existing), "precious\n");
    // The second attempt answers Yes to the replacement question. The document takes the extended
    // name, the folder is remembered with a trailing slash, and the status bar reports the save.
    tk::PushDialogAnswer(SaveAnswer(Path("existing")));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    EXPECT_EQ(editor::SaveDocumentAs(document), editor::kDocumentDone);
    EXPECT_EQ(ReadBytes(existing), "new text\n");
    EXPECT_EQ(document->name, "existing.monkey");
    EXPECT_EQ(core::CurrentSettings().LastSavePath, folder_ + "/");
    EXPECT_EQ(Status(), "Saved existing.monkey");
}

TEST_F(DocumentFiles, LoadingConvertsMixedLineEndsToTheFirstOneUnmodified) {
    const std::string path = Path("mixed.txt");
    // The first line ending is LF, so the CRLF and the lone CR are both turned into LF. The
    // conversion neither marks the document modified nor leaves an undo step.
    WriteBytes(path, "a\nb\r\nc\rd");
    EditorDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Text(document), "a\nb\nc\nd");
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));
    // A .txt file is not flagged as source.
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocSource));
    EXPECT_EQ(tk::SendEditorMessage(document->editor, sci::SCI_CANUNDO), 0);
    const std::string empty = Path("empty.monkey");
    WriteBytes(empty, "");
    EditorDocument* blank = Open(empty);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(Text(blank), "");
    // An empty file has no line ending to detect and gets LF.
    EXPECT_EQ(blank->lineEnding, editor::LineEndingLF);
}

TEST_F(DocumentFiles, TextCutByTheBorderOfTwoPiecesReadArrivesWhole) {
    struct Case {
        const char* name;
        int encoding;
        std::string mark;
        std::string cut;  // half of its bytes before the border, half after
        std::string end;  // the first line's end
        int lineEnding;
    };
    const std::string pair = "\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16
    const Case cases[] = {
        {"utf16le pair", core::kEncodingUtf16LE, "\xFF\xFE", pair, "\n", editor::LineEndingLF},
        {"utf16be cr lf", core::kEncodingUtf16BE, "\xFE\xFF", "\r\n", "", editor::LineEndingCRLF},
        {"utf16le cr lf", core::kEncodingUtf16LE, "\xFF\xFE", "\r\n", "", editor::LineEndingCRLF},
        {"utf8 character", core::kEncodingUtf8, "", pair, "\r", editor::LineEndingCR},
        {"utf8 marked cr lf", core::kEncodingUtf8, "\xEF\xBB\xBF", "\r\n", "", editor::LineEndingCRLF},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encode = [&](const std::string& text) {
            return c.encoding == core::kEncodingUtf8 ? text : core::EncodeText(text, c.encoding);
        };
        // The first line ends before the cut, unless the cut is that end; no line is
        // as long as the one the user is asked about.
        const std::string head = c.end.empty() ? "" : "Strict" + c.end;
        // For "utf16le pair" the values are: mark 2, "Strict\n" 14, half of the 4-byte pair 2, so
        // before is 18. The fill is then (kFileReadPieceBytes − 18) / 2 characters, which places
        // the border between the two halves of the surrogate pair. In the CR LF cases the border
        // falls between the CR and the LF.
        const std::size_t before = c.mark.size() + encode(head).size() + encode(c.cut).size() / 2;
        const std::string fill((editor::kFileReadPieceBytes - before) / encode("x").size(), 'x');
        const std::string text = head + fill + c.cut + c.end + "End" + c.end + c.cut;
        // This checks that the division above left no remainder, so the border really falls in the
        // middle of the cut.
        ASSERT_EQ(before + encode(fill).size(), editor::kFileReadPieceBytes);
        const std::string bytes = c.mark + encode(text);
        const std::string path = Path("cut" + std::to_string(++n) + ".txt");
        WriteBytes(path, bytes);

        EditorDocument* document = Open(path);
        ASSERT_NE(document, nullptr);
        // The comparison is written with EXPECT_TRUE rather than EXPECT_EQ so that a failure
        // prints only a short note instead of text a whole piece long.
        EXPECT_TRUE(Text(document) == text) << "the text differs";
        EXPECT_EQ(document->lineEnding, c.lineEnding);
        EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));
        ASSERT_EQ(editor::CloseDocument(document, false), editor::kDocumentDone);
    }
}

TEST_F(DocumentFiles, ConvertingLineEndingsSavesAtOnceAndLeavesNothingToUndo) {
    const std::string path = Path("convert.monkey");
    WriteBytes(path, "one\ntwo\n");
    EditorDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    // Converting writes the file straight away and clears the undo history. The status bar reports
    // the translated message followed by " done."
    editor::ConvertLineEndings(document, editor::LineEndingCRLF);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_EQ(document->lineEnding, editor::LineEndingCRLF);
    EXPECT_EQ(tk::SendEditorMessage(document->editor, sci::SCI_CANUNDO), 0);
    EXPECT_EQ(Status(), core::Translate("Messages.ConvertingEOLs") + " done.");
    // A modified document asks first; No changes nothing.
    Type(document, "x");
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    editor::ConvertLineEndings(document, editor::LineEndingCR);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\n");
    EXPECT_EQ(document->lineEnding, editor::LineEndingCRLF);
}

TEST_F(DocumentFiles, OutsideChangesAskAndNeverDropUnsavedEdits) {
    const std::string path = Path("outside.monkey");
    WriteBytes(path, "first\n");
    EditorDocument* document = Open(path);
    ASSERT_NE(document, nullptr);

    // Same size, changed within the same second: still seen.
    WriteBytes(path, "FIRST\n");
    // Yes answers the reload question, and the reload leaves the document unmodified.
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    editor::CheckExternalChanges();
    EXPECT_EQ(Text(document), "FIRST\n");
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));
    // No answer is queued for this check, so it must not ask anything.
    editor::CheckExternalChanges();  // nothing changed since: no question

    // Unsaved edits and the silent setting: the user is still asked.
    core::EditableSettings().SilentReload = true;
    Type(document, "mine ");
    WriteBytes(path, "theirs\n");
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    editor::CheckExternalChanges();
    EXPECT_EQ(Text(document), "mine FIRST\n");
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocModified));
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocKeptChanged));
    WriteBytes(path, "theirs again\n");
    // Again no answer is queued. A kept document is not asked about while its file changes
    // further.
    editor::CheckExternalChanges();  // kept: not asked again

    // Without edits the silent setting reloads without a question. (The save is asked
    // about: the file changed again since the user chose to keep their edits.)
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    ASSERT_EQ(editor::SaveDocument(document), editor::kDocumentDone);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // With no unsaved edits and SilentReload still on, the reload happens without a question and
    // is reported in the status bar.
    WriteBytes(path, "silent\n");
    editor::CheckExternalChanges();
    EXPECT_EQ(Text(document), "silent\n");
    EXPECT_EQ(Status(), "File 'outside.monkey' was modified outside of this program and has been reloaded.");

    // A file that vanished is kept when the user says so.
    core::EditableSettings().SilentReload = false;
    // With the silent setting off, removing the file raises a question. Yes keeps the document
    // open and flags it DocKeptChanged.
    std::filesystem::remove(path);
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    editor::CheckExternalChanges();
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocKeptChanged));
    EXPECT_EQ(editor::DocumentCount(), 1);
}

TEST_F(DocumentFiles, AReloadTakesTheLineEndingsOfTheFile) {
    const std::string path = Path("endings.monkey");
    WriteBytes(path, "a\nb\n");
    EditorDocument* document = Open(path);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->lineEnding, editor::LineEndingLF);
    // The three writes use CR LF, then CR, then LF, so each reload has to switch away from the
    // ending it had before.
    const std::string changes[] = {"a\r\nb\r\nc\r\n", "x\ry\r", "1\n2\n"};
    for (const std::string& text : changes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        WriteBytes(path, text);
        tk::PushDialogAnswer(Answer(tk::AnswerYes));
        editor::CheckExternalChanges();
        // Unmodified, the text is what the file holds, and new lines get its line end.
        EXPECT_EQ(Text(document), text);
        EXPECT_FALSE(editor::HasFlag(*document, editor::DocModified));
        // After every reload the document's line ending must match the one detected from the new
        // text.
        EXPECT_EQ(document->lineEnding, editor::DetectLineEnding(text));
    }
}

TEST_F(DocumentFiles, SaveAllStopsAtACancelledUntitledDocument) {
    const std::string path = Path("saved.monkey");
    WriteBytes(path, "x\n");
    EditorDocument* file = Open(path);
    ASSERT_NE(file, nullptr);
    // Both the saved file and the untitled document are modified. The file is active when Save All
    // starts.
    Type(file, "y");
    EditorDocument* untitled = editor::NewUntitledDocument();
    Type(untitled, "z");
    editor::ActivateDocument(file);
    // The only queued answer is the empty name. It cancels the untitled document's file dialog,
    // and Save All then returns cancelled.
    tk::PushDialogAnswer(SaveAnswer(""));
    EXPECT_EQ(editor::SaveAllDocuments(), editor::kDocumentCancelled);
    // The untitled document is left active after its dialog. The file was still saved first with
    // its typed "y", and the all-saved status is not shown.
    EXPECT_EQ(editor::ActiveDocument(), untitled);
    EXPECT_EQ(ReadBytes(path), "yx\n");
    EXPECT_NE(Status(), "Saved all files.");
}

}  // namespace

// Many files opened at once, from the command line and from a session file, in the
// running program: the file to show comes first, the others take their places among the
// tabs without being shown, and each is styled when it is first shown; completion
// offers the names of files not shown yet.
#include "program_gui_fixture.h"

#include <string>
#include <vector>

#include "controls/tab_bar.h"
#include "core/lifecycle.h"
#include "core/settings_hooks.h"
#include "logic/ids.h"
#include "mainwindow/document_chrome.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/simulate.h"

namespace {

using namespace mainwindow;
using program_test::WriteBytes;

constexpr int kFiles = 7;
constexpr int kActiveTab = 4;

std::vector<std::string> shownPaths;

void RecordShown(const editor::DocumentNotice& notice) {
    if (notice.event == editor::DocumentEvent::Shown && notice.document && !notice.document->path.empty())
        shownPaths.push_back(notice.document->path);
}

int EndStyled(const editor::EditorDocument& document) {
    return static_cast<int>(tk::SendEditorMessage(document.editor, sci::SCI_GETENDSTYLED));
}

class ManyDocuments : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        shownPaths.clear();
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "Unit" + std::string(1, static_cast<char>('A' + i));
            files_.push_back(Path(name + ".monkey"));
            WriteBytes(files_.back(), "Function Make" + name + "()\nEnd\n");
        }
    }
    void TearDown() override {
        editor::RemoveDocumentObserver(RecordShown);
        ProgramTest::TearDown();
    }

    // Every file has its tab, in the order given, in the documents and on the tab bar.
    void ExpectTabsInOrder() const {
        ASSERT_EQ(editor::DocumentCount(), kFiles);
        ASSERT_EQ(controls::CountTabs(kFileTabBar), kFiles);
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(editor::GetTabDocument(i));
            EXPECT_EQ(editor::GetTabDocument(i)->path, files_[static_cast<std::size_t>(i)]);
            EXPECT_EQ(TabDocument(i), editor::GetTabDocument(i));
        }
    }

    std::vector<std::string> files_;
};

TEST_F(ManyDocuments, FilesFromTheCommandLineAreStyledWhenFirstShown) {
    Start(files_);
    ExpectTabsInOrder();
    // The last file named is the one shown.
    ASSERT_EQ(Active(), editor::GetTabDocument(kFiles - 1));
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return EndStyled(*Active()) > 0; }));
    // The others hold their text, but nothing of it was styled while they were not shown.
    for (int i = 0; i < kFiles - 1; ++i) {
        SCOPED_TRACE(i);
        const editor::EditorDocument* document = editor::GetTabDocument(i);
        EXPECT_EQ(editor::GetEditorText(document->editor),
                  "Function MakeUnit" + std::string(1, static_cast<char>('A' + i)) + "()\nEnd\n");
        EXPECT_EQ(EndStyled(*document), 0);
    }
    Command(core::SWM_Switch1 + 2);
    editor::EditorDocument* third = editor::GetTabDocument(2);
    ASSERT_EQ(Active(), third);
    EXPECT_TRUE(testing_gui::RunProgramUntil([third] { return EndStyled(*third) > 0; }));
}

// The files behind the shown one keep their editors hidden until they are shown; the one
// switched to shows and takes the keys, the one left goes out of sight.
TEST_F(ManyDocuments, AFileOpenedBehindShowsAndTakesTheKeysWhenSwitchedTo) {
    Start(files_);
    ASSERT_EQ(editor::DocumentCount(), kFiles);
    editor::EditorDocument* last = Active();
    EXPECT_FALSE(tk::IsWidgetHidden(last->editor));
    for (int i = 0; i < kFiles - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tk::IsWidgetHidden(editor::GetTabDocument(i)->editor));
    }
    Command(core::SWM_Switch1 + 2);
    editor::EditorDocument* third = editor::GetTabDocument(2);
    ASSERT_EQ(Active(), third);
    EXPECT_FALSE(tk::IsWidgetHidden(third->editor));
    EXPECT_TRUE(tk::IsWidgetHidden(last->editor));
    editor::SetEditorSelection(third->editor, 0, 0);
    ASSERT_TRUE(tk::SimulateText("x"));
    EXPECT_TRUE(testing_gui::RunProgramUntil([third] {
        return editor::GetEditorText(third->editor) == "xFunction MakeUnitC()\nEnd\n";
    })) << editor::GetEditorText(third->editor);
    EXPECT_EQ(editor::GetEditorText(last->editor), "Function MakeUnitG()\nEnd\n");
}

TEST_F(ManyDocuments, CompletionOffersTheNamesOfFilesNotShownYet) {
    Start(files_);
    ASSERT_EQ(editor::DocumentCount(), kFiles);
    editor::EditorDocument* first = Active();
    editor::SetEditorSelection(first->editor, 0, 0);
    tk::SetWidgetFocus(first->editor);
    ASSERT_TRUE(tk::SimulateText("makeu"));
    EXPECT_TRUE(testing_gui::RunProgramUntil([first] {
        return first->lastAutoComplete ==
               "MakeUnitA MakeUnitB MakeUnitC MakeUnitD MakeUnitE MakeUnitF MakeUnitG";
    })) << first->lastAutoComplete;
}

TEST_F(ManyDocuments, ASessionShowsItsActiveTabFirstAndPutsEveryOtherInItsPlace) {
    const std::string session = Path("many.vsesh");
    std::string text;
    for (int i = 0; i < kFiles; ++i) {
        text += "[File" + std::to_string(i + 1) + "]\nPath=" + files_[static_cast<std::size_t>(i)] + "\n";
        if (i == kActiveTab) text += "Active=1\n";
    }
    WriteBytes(session, text);
    Start();
    editor::AddDocumentObserver(RecordShown);
    tk::PushDialogAnswer(program_test::FileAnswer(tk::DialogOpenFile, session));
    Command(core::SWM_SessionOpen);
    ExpectTabsInOrder();
    const std::string& activePath = files_[kActiveTab];
    EXPECT_EQ(Active(), editor::GetTabDocument(kActiveTab));
    // Only the active file was shown: the others came in behind it.
    EXPECT_EQ(shownPaths, std::vector<std::string>(shownPaths.size(), activePath));
    EXPECT_FALSE(shownPaths.empty());
    EXPECT_EQ(EndStyled(*editor::GetTabDocument(0)), 0);
    Command(core::SWM_Switch1);
    EXPECT_EQ(shownPaths.back(), files_[0]);
    editor::EditorDocument* first = editor::GetTabDocument(0);
    EXPECT_TRUE(testing_gui::RunProgramUntil([first] { return EndStyled(*first) > 0; }));
}

TEST_F(ManyDocuments, QuittingBeforeEveryFileCameInKeepsThemAllOpenForTheNextStart) {
    ASSERT_EQ(testing_gui::StartProgramWith(files_), app::kProgramReady);
    // Only the file shown is open before the loop runs; the quit comes first.
    ASSERT_LT(editor::DocumentCount(), kFiles);
    core::SettingsHooksTable().sessionFiles.clear();
    tk::PostMenuChoice(kMainWindow, core::SWM_Quit);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return core::Lifecycle().quitRequested.load(); }));
    EXPECT_EQ(core::SettingsHooksTable().sessionFiles, files_);
}

}  // namespace

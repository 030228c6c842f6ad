// Display tests of the language while typing into a document editor: keyword case
// correction, completion lists, auto-indent, the Return key and the styles.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/document_files.h"
#include "editor/editor_setup.h"
#include "editor_language_gui_fixture.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace language_test {
namespace {

using editor::EditorDocument;

TEST_F(EditorLanguageTest, TypingPrintAndABlankCorrectsItsCase) {
    ASSERT_TRUE(NewSource());
    ASSERT_TRUE(tk::SimulateText("print "));
    EXPECT_TRUE(RunUntil([&] { return Text() == "Print "; })) << Text();
    // The caret stays after the blank.
    EXPECT_EQ(Caret(), 6);
    // An identifier is never changed; a keyword already in its case queues nothing.
    ASSERT_TRUE(tk::SimulateText("printer Print "));
    RunFor(200);
    EXPECT_EQ(Text(), "Print printer Print ");
}

TEST_F(EditorLanguageTest, AKeywordInACommentOrStringStaysUntouched) {
    ASSERT_TRUE(NewSource());
    ASSERT_TRUE(tk::SimulateText("' print local"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(tk::SimulateText("\"print \" x"));
    RunFor(300);
    EXPECT_EQ(Text(), "' print local\n\"print \" x");
    EXPECT_TRUE(core::PendingDeferredJobs().caseCorrections.empty());
}

TEST_F(EditorLanguageTest, APlainTextDocumentGetsNoCorrectionAndNoList) {
    EditorDocument* document = NewSource();
    ASSERT_TRUE(document);
    document->flags &= ~static_cast<std::uint32_t>(editor::DocSource);
    ASSERT_TRUE(tk::SimulateText("print pr"));
    RunFor(300);
    EXPECT_EQ(Text(), "print pr");
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(StyleAt(0), core::SWSS_Plaintext);
}

TEST_F(EditorLanguageTest, ACompletionListAppearsAfterTwoLetters) {
    EditorDocument* document = NewSource("Function Prepare()\nEnd\n");
    ASSERT_TRUE(document);
    ASSERT_TRUE(tk::SimulateText("p"));
    RunFor(150);
    EXPECT_FALSE(ListShowing());
    ASSERT_TRUE(tk::SimulateText("r"));
    ASSERT_TRUE(RunUntil([&] { return ListShowing(); }));
    // Keywords and the outline's names, sorted ignoring case.
    EXPECT_EQ(document->lastAutoComplete, "Prepare Print Private Property Protected");
    ASSERT_TRUE(tk::SimulateText("iv"));
    ASSERT_TRUE(RunUntil([&] { return document->lastAutoComplete == "Private"; }));
    EXPECT_TRUE(ListShowing());
}

TEST_F(EditorLanguageTest, TypingInAStringOpensNoList) {
    EditorDocument* document = NewSource();
    ASSERT_TRUE(document);
    ASSERT_TRUE(tk::SimulateText("\"pri"));
    RunFor(200);
    EXPECT_FALSE(ListShowing());
    EXPECT_EQ(document->lastAutoComplete, "");
}

TEST_F(EditorLanguageTest, AStringVariableOffersTheStringMembersAfterItsDot) {
    EditorDocument* document = NewSource("Local s:String\n");
    ASSERT_TRUE(document);
    ASSERT_TRUE(tk::SimulateText("s."));
    ASSERT_TRUE(RunUntil([&] { return ListShowing(); }));
    EXPECT_EQ(
        document->lastAutoComplete,
        "Compare Contains EndsWith Find FindLast Join Length Replace Split StartsWith ToLower ToUpper Trim");
    // The component selects the item matching what is typed next.
    ASSERT_TRUE(tk::SimulateText("len"));
    RunFor(150);
    EXPECT_EQ(editor::GetAutoCompleteChoice(editor_), "Length");
}

TEST_F(EditorLanguageTest, ReturnCopiesTheIndentationOnceInACrLfDocument) {
    EditorDocument* document = NewSource("\t\tLocal a");
    ASSERT_TRUE(document);
    editor::SetLineEnding(document, editor::LineEndingCRLF);
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(RunUntil([&] { return Text().size() > 9; }));
    RunFor(100);
    EXPECT_EQ(Text(), "\t\tLocal a\r\n\t\t");
    // An empty line above gives no indentation.
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    RunFor(150);
    Send(sci::SCI_DOCUMENTEND);
    EXPECT_EQ(Text(), "\t\tLocal a\r\n\t\t\r\n\t\t");
}

TEST_F(EditorLanguageTest, TheReturnCommandCompletesByEnterComplete) {
    tk::AddWindowShortcut(mainwindow::kMainWindow, tk::KeyReturn, core::SWM_Enter);
    struct Case {
        int enterComplete;
        const char* expected;
    };
    const Case cases[] = {
        {editor::kEnterCancels, "\tpri\n\t"},
        {editor::kEnterCompletes, "\tPrint"},
        {editor::kEnterCompletesAndBreaks, "\tPrint\n\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enterComplete);
        core::EditableSettings().EnterComplete = c.enterComplete;
        EditorDocument* document = NewSource("\t");
        ASSERT_TRUE(document);
        ASSERT_TRUE(tk::SimulateText("pri"));
        ASSERT_TRUE(RunUntil([&] { return ListShowing(); }));
        ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
        RunFor(250);
        EXPECT_EQ(Text(), c.expected);
        EXPECT_FALSE(ListShowing());
        EXPECT_EQ(document->lastAutoComplete, "");
        editor::FreeDocument(document);
    }
}

TEST_F(EditorLanguageTest, ReturnAfterAKeywordCorrectsItsCase) {
    tk::AddWindowShortcut(mainwindow::kMainWindow, tk::KeyReturn, core::SWM_Enter);
    ASSERT_TRUE(NewSource("  "));
    ASSERT_TRUE(tk::SimulateText("wend"));
    RunFor(100);
    Send(sci::SCI_AUTOCCANCEL);
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    EXPECT_TRUE(RunUntil([&] { return Text() == "  Wend\n  "; })) << Text();
}

TEST_F(EditorLanguageTest, TypedCodeIsStyledAsTheLexerSays) {
    ASSERT_TRUE(NewSource());
    ASSERT_TRUE(tk::SimulateText("Local x# = 1.5 ' note"));
    RunFor(300);
    ASSERT_EQ(Text(), "Local x# = 1.5 ' note");
    const std::string text = Text();
    const auto expected = editor::StyleText(text, {&editor::Language().tables.lexerWords, nullptr});
    for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(StyleAt(static_cast<int>(i)), expected[i]) << i;
    EXPECT_EQ(StyleAt(0), core::SWSS_Keyword);
    EXPECT_EQ(StyleAt(7), core::SWSS_Type);
    EXPECT_EQ(StyleAt(11), core::SWSS_Number);
    EXPECT_EQ(StyleAt(15), core::SWSS_Comment);
}

TEST_F(EditorLanguageTest, OpeningARemarkRestylesTheLinesBelowAndClosingItRestoresThem) {
    std::string text = "Local a\n";
    for (int i = 0; i < 50; ++i) text += "Print a\n";
    ASSERT_TRUE(NewSource(text));
    RunFor(100);
    EXPECT_EQ(StyleAt(static_cast<int>(text.size()) - 2), core::SWSS_Identifier);
    Send(sci::SCI_DOCUMENTSTART);
    ASSERT_TRUE(tk::SimulateText("#rem"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    RunFor(200);
    Send(sci::SCI_COLOURISE, 0, -1);
    std::string now = Text();
    auto full = editor::StyleText(now, {&editor::Language().tables.lexerWords, nullptr});
    for (std::size_t i = 0; i < now.size(); ++i) ASSERT_EQ(StyleAt(static_cast<int>(i)), full[i]) << i;
    EXPECT_EQ(StyleAt(static_cast<int>(now.size()) - 2), core::SWSS_Remark);
    // Undoing the typing deletes text: the whole text is restyled as code again.
    while (Send(sci::SCI_CANUNDO)) Send(sci::SCI_UNDO);
    RunFor(100);
    EXPECT_EQ(Text(), text);
    EXPECT_EQ(Send(sci::SCI_GETENDSTYLED), static_cast<std::intptr_t>(text.size()));
    EXPECT_EQ(StyleAt(static_cast<int>(text.size()) - 2), core::SWSS_Identifier);
}

// After the component painted, typed and painted again, every style is the lexer's
// over the whole text: keystrokes relex only their line and keep the styles below.
::testing::AssertionResult StylesAreTheLexers(int editor) {
    tk::SendEditorMessage(editor, sci::SCI_COLOURISE, 0, -1);
    const std::string text = editor::GetEditorText(editor);
    const auto full = editor::StyleText(text, {&editor::Language().tables.lexerWords, nullptr});
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto style = tk::SendEditorMessage(editor, sci::SCI_GETSTYLEAT, i);
        if (style != full[i])
            return ::testing::AssertionFailure()
                   << "style " << style << " at byte " << i << ", not " << int{full[i]};
    }
    return ::testing::AssertionSuccess();
}

std::string ManyLines() {
    std::string text;
    for (int i = 0; i < 120; ++i) {
        text += "Local a" + std::to_string(i) + " = $FF ' note\n";
        if (i % 10 == 0) text += "#Rem\nPrint \"old\"\n#End\n";
    }
    return text;
}

TEST_F(EditorLanguageTest, TypingInTheMiddleKeepsTheStylesBelowRight) {
    ASSERT_TRUE(NewSource(ManyLines()));
    RunFor(100);
    const auto line = Send(sci::SCI_GETLINECOUNT) / 2;
    Send(sci::SCI_GOTOLINE, static_cast<std::uintptr_t>(line));
    Send(sci::SCI_SCROLLCARET);
    RunFor(100);
    ASSERT_TRUE(tk::SimulateText("print x "));
    RunFor(150);
    EXPECT_TRUE(StylesAreTheLexers(editor_));
    ASSERT_TRUE(tk::SimulateText("#rem"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    RunFor(150);
    EXPECT_TRUE(StylesAreTheLexers(editor_));
    ASSERT_TRUE(tk::SimulateText("#end"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyBack));
    RunFor(150);
    EXPECT_TRUE(StylesAreTheLexers(editor_));
}

TEST_F(EditorLanguageTest, AReloadedFileOfTheSameLengthIsStyledAfresh) {
    const std::string path = Path("same.monkey");
    std::string before = ManyLines();
    documents_test::WriteBytes(path, before);
    EditorDocument* document = Open(path);
    ASSERT_TRUE(document);
    editor_ = document->editor;
    RunFor(100);
    ASSERT_TRUE(StylesAreTheLexers(editor_));
    // The same bytes, but a line near the top now opens a remark ("#Rem" for "Loca").
    std::string after = before;
    after.replace(after.find("Local a3 "), 4, "#Rem");
    ASSERT_EQ(after.size(), before.size());
    documents_test::WriteBytes(path, after);
    ASSERT_TRUE(editor::LoadDocumentFile(path, document));
    RunFor(100);
    ASSERT_EQ(Text(), after);
    EXPECT_TRUE(StylesAreTheLexers(editor_));
}

// Typing into a declared name: once the pause has passed, a use of the old name is no
// longer styled as the global, and the completion list offers the new name only.
TEST_F(EditorLanguageTest, ARenamedDeclarationIsWhatTheStylesAndTheListFollow) {
    EditorDocument* document = NewSource("Global speed:Int\nFunction Main()\n\tspeed = 1\nEnd\n");
    ASSERT_TRUE(document);
    editor::EditorSetup().identifierStyling = true;
    core::EditableSettings().LexerUpdateTime = 50;
    editor::RestyleWholeDocument(*document);
    RunFor(100);
    const int use = static_cast<int>(Text().rfind("speed"));
    ASSERT_EQ(StyleAt(use), core::SWSS_Global);
    // "Global speed" becomes "Global speedy".
    Send(sci::SCI_GOTOPOS, std::string_view("Global speed").size());
    ASSERT_TRUE(tk::SimulateText("y"));
    ASSERT_TRUE(RunUntil([&] {
        return Text().starts_with("Global speedy:") && !editor::HasPendingParse(document->pendingParse);
    }));
    RunFor(100);
    Send(sci::SCI_COLOURISE, 0, -1);
    // Undeclared in a function: a local of it.
    EXPECT_EQ(StyleAt(use + 1), core::SWSS_Local) << Text();
    Send(sci::SCI_DOCUMENTEND);
    ASSERT_TRUE(tk::SimulateText("spe"));
    EXPECT_TRUE(RunUntil([&] { return ListShowing() && document->lastAutoComplete == "speedy"; }))
        << document->lastAutoComplete;
}

// A large source is styled as far as it is shown: the first paint leaves the lines
// below unstyled, and going to the end styles them as a restyle of the whole text does
// (a remark opened above the screen's end and closed below it included).
// A large source: a paint styles what it shows and the rest of the text is styled in
// idle time, a slice at a time, with no scrolling; the result is the same as styling the
// whole text at once, remark block and all.
TEST_F(EditorLanguageTest, ALargeSourceIsStyledWhereShownFirstAndTheRestWhenIdle) {
    constexpr int kLines = 150000;
    std::string text;
    for (int n = 0; n < kLines; ++n) {
        if (n == kLines / 2) text += "#Rem\n  Local inside = \"x\"\n";
        if (n == kLines - 3) text += "#End\n";
        text += "Local count" + std::to_string(n) + ":Int = " + std::to_string(n) + " ' note\n";
    }
    EditorDocument* document = editor::NewUntitledDocument();
    ASSERT_TRUE(document);
    editor_ = document->editor;
    // Where the styled part ends after each request of the component.
    std::vector<int> styledEnds;
    tk::SetEditorNotifyCallback(editor_, [&](int widget, const tk::EditorNotification& n) {
        editor::HandleEditorNotification(widget, n);
        if (n.code == sci::SCN_STYLENEEDED)
            styledEnds.push_back(static_cast<int>(Send(sci::SCI_GETENDSTYLED)));
    });
    tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
    Send(sci::SCI_EMPTYUNDOBUFFER);
    editor::ParseSourceOutline(document);
    Focus();
    const int length = static_cast<int>(text.size());
    ASSERT_TRUE(RunUntil([&] { return Send(sci::SCI_GETENDSTYLED) == length; }));
    ASSERT_GE(styledEnds.size(), 3u);
    EXPECT_LT(styledEnds.front(), length / 100);  // the first paint: the page shown
    for (std::size_t i = 1; i < styledEnds.size(); ++i)
        EXPECT_LT(styledEnds[i] - styledEnds[i - 1], length / 2) << "request " << i;
    EXPECT_EQ(Caret(), 0);
    const std::vector<std::uint8_t> idle = editor::GetEditorStyles(editor_);
    EXPECT_EQ(idle[0], core::SWSS_Keyword);
    const int lastLine = static_cast<int>(text.rfind("Local", length - 2));
    EXPECT_EQ(idle[static_cast<std::size_t>(lastLine)], core::SWSS_Keyword);
    EXPECT_EQ(idle[static_cast<std::size_t>(text.find("#End"))], core::SWSS_Remark);
    editor::RestyleWholeDocument(*document);
    EXPECT_EQ(idle, editor::GetEditorStyles(editor_));

    // A word typed at the top changes no line's state below it: the text is styled to
    // its end again at once, not restyled slice by slice.
    styledEnds.clear();
    ASSERT_TRUE(tk::SimulateText("x"));
    ASSERT_TRUE(RunUntil([&] { return Send(sci::SCI_GETCHARAT, 0) == 'x'; }));
    RunFor(100);
    EXPECT_EQ(Send(sci::SCI_GETENDSTYLED), length + 1);
    EXPECT_LE(styledEnds.size(), 2u);
}

// A large file opened: the component asks for its styles as it shows the first page and
// then in idle slices, and each request is styled from where the styles end, so every
// byte is styled once (not the whole text above it again at each request): a log as
// plain text, a source as the lexer styles it whole.
TEST_F(EditorLanguageTest, ALargeFileIsStyledOnceAByteAsTheComponentAsks) {
    constexpr int kLines = 200000;
    const struct {
        const char* name;
        bool source;
    } cases[] = {{"server.log.txt", false}, {"counts.monkey", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (int n = 0; n < kLines; ++n) {
            const std::string number = std::to_string(n);
            text += c.source
                        ? "Local count" + number + ":Int = " + number + " ' note\n"
                        : "12:00:" + std::to_string(10 + n % 50) + " INFO request " + number + " handled\n";
        }
        const std::string path = Path(c.name);
        documents_test::WriteBytes(path, text);
        const std::uint64_t styledBefore = editor::Language().styledBytes;
        EditorDocument* document = Open(path);
        ASSERT_TRUE(document);
        editor_ = document->editor;
        // Each request: where the styles ended before and after it, and the bytes it styled.
        struct Request {
            int before = 0;
            int after = 0;
            std::uint64_t styled = 0;
        };
        std::vector<Request> requests;
        tk::SetEditorNotifyCallback(editor_, [&](int widget, const tk::EditorNotification& n) {
            const int before = static_cast<int>(Send(sci::SCI_GETENDSTYLED));
            const std::uint64_t styled = editor::Language().styledBytes;
            editor::HandleEditorNotification(widget, n);
            if (n.code == sci::SCN_STYLENEEDED)
                requests.push_back({before, static_cast<int>(Send(sci::SCI_GETENDSTYLED)),
                                    editor::Language().styledBytes - styled});
        });
        Focus();
        const int length = static_cast<int>(text.size());
        const bool styledToEnd = RunUntil([&] { return Send(sci::SCI_GETENDSTYLED) == length; });
        ASSERT_GE(requests.size(), 3u);
        // The requests that styled more than they added to the styled text.
        std::vector<std::size_t> restyling;
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (requests[i].styled > static_cast<std::uint64_t>(requests[i].after - requests[i].before))
                restyling.push_back(i);
        EXPECT_TRUE(restyling.empty())
            << restyling.size() << " of " << requests.size()
            << " requests styled text again, the first: request " << restyling[0] << " styled "
            << requests[restyling[0]].styled << " bytes for " << requests[restyling[0]].before << " to "
            << requests[restyling[0]].after;
        ASSERT_TRUE(styledToEnd);
        EXPECT_EQ(editor::Language().styledBytes - styledBefore, static_cast<std::uint64_t>(length));
        const std::vector<std::uint8_t> styles = editor::GetEditorStyles(editor_);
        if (c.source) {
            EXPECT_TRUE(styles == editor::StyleText(text, {&editor::Language().tables.lexerWords, nullptr}));
        } else {
            EXPECT_EQ(std::count(styles.begin(), styles.end(), core::SWSS_Plaintext), length);
        }
        editor::FreeDocument(document);
    }
}

// Keys at the top of a large source that change the start state of every later line: a
// remark opened, closed again and the closing taken back. The paint after each key
// styles about the page shown; the lines below arrive over several idle requests, with
// no key pressed, until the styles are those of a whole-text styling.
TEST_F(EditorLanguageTest, ARemarkOpenedOrClosedAtTheTopOfALargeSourceIsStyledAsShown) {
    constexpr int kLines = 150000;
    std::string text;
    for (int n = 0; n < kLines; ++n)
        text += "Local count" + std::to_string(n) + ":Int = " + std::to_string(n) + " ' note\n";
    EditorDocument* document = editor::NewUntitledDocument();
    ASSERT_TRUE(document);
    editor_ = document->editor;
    // The styled end before and after each request of the component.
    struct Request {
        int before = 0;
        int after = 0;
    };
    std::vector<Request> requests;
    tk::SetEditorNotifyCallback(editor_, [&](int widget, const tk::EditorNotification& n) {
        const int before = static_cast<int>(Send(sci::SCI_GETENDSTYLED));
        editor::HandleEditorNotification(widget, n);
        if (n.code == sci::SCN_STYLENEEDED)
            requests.push_back({before, static_cast<int>(Send(sci::SCI_GETENDSTYLED))});
    });
    tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
    Send(sci::SCI_EMPTYUNDOBUFFER);
    editor::ParseSourceOutline(document);
    Focus();
    auto styledToEnd = [&] { return Send(sci::SCI_GETENDSTYLED) == Send(sci::SCI_GETLENGTH); };
    ASSERT_TRUE(RunUntil(styledToEnd));

    constexpr int kAnyStyle = -1;
    struct Step {
        const char* what;
        int caret;
        const char* typed;  // then Return; none: Ctrl+Z
        int lastLineStyle;  // of the last line's end
    } steps[] = {
        {"a remark opened", 0, "#Rem", core::SWSS_Remark},
        {"closed again", 5, "#End", core::SWSS_Normal},
        {"the closing taken back", 10, nullptr, kAnyStyle},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Send(sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(step.caret));
        int key = tk::kShortcutCtrl | 'Z';
        if (step.typed) {
            const std::string typed = step.typed;
            ASSERT_TRUE(tk::SimulateText(typed));
            ASSERT_TRUE(RunUntil([&] { return Text().compare(step.caret, typed.size(), typed) == 0; }));
            Send(sci::SCI_AUTOCCANCEL);
            // The word runs into the first word of the line: no line's state changed yet.
            ASSERT_TRUE(RunUntil(styledToEnd));
            key = tk::KeyReturn;
        }
        const std::string before = Text();
        requests.clear();
        ASSERT_TRUE(tk::SimulateShortcut(key));
        ASSERT_TRUE(RunUntil([&] { return Text() != before && styledToEnd(); }))
            << "styled to " << Send(sci::SCI_GETENDSTYLED);
        const int length = static_cast<int>(Send(sci::SCI_GETLENGTH));
        ASSERT_GE(requests.size(), 3u);
        EXPECT_LT(requests.front().after, length / 100);  // the key's paint: the page shown
        for (std::size_t i = 0; i < requests.size(); ++i)
            EXPECT_LT(requests[i].after - requests[i].before, length / 2) << "request " << i;
        const std::string now = Text();
        const auto whole = editor::StyleText(now, {&editor::Language().tables.lexerWords, nullptr});
        const std::vector<std::uint8_t> styles = editor::GetEditorStyles(editor_);
        EXPECT_TRUE(styles == whole);
        if (step.lastLineStyle != kAnyStyle) {
            EXPECT_EQ(styles.back(), step.lastLineStyle);
        }
    }
}

}  // namespace
}  // namespace language_test

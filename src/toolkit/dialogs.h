// System dialogs, with a seam for tests: when answers are scripted, each dialog takes
// the next canned answer instead of opening, and a prompt nobody scripted is recorded
// as unexpected and answered with "cancel" (a test never hangs on a dialog).
#pragma once

#include <string>
#include <vector>

namespace tk {

enum MessageStyle : int {
    MessageInfo = 0,
    MessageWarning = 1,
    MessageError = 2,
    MessageQuestion = 3,
};
enum MessageButtons : int {
    MessageOk = 0,
    MessageYesNo = 1,
    MessageYesNoCancel = 2,
    MessageYesNoDefaultNo = 3,  // Yes/No with No as the default (for questions that lose data)
};
// Answers, numbered as the program's document operations report them.
enum MessageAnswer : int {
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerYes = 6,
    AnswerNo = 7,
};

int MessageBox(const std::string& title, const std::string& text, int style = MessageInfo,
               int buttons = MessageOk);

// While on, a message box with only an OK button (a notice) is not shown: it answers OK
// at once, and a notice showing when this is turned on is answered as well. A quit the
// system asks for (a logout, a shutdown) must not stop at a notice; its questions are
// still asked. Turned on by the termination and hang-up signals (session_end.h).
void AnswerNoticesAlone(bool on);
bool AreNoticesAnsweredAlone();

// File patterns: pairs of description and pattern list ("*.monkey;*.txt").
struct FilePattern {
    std::string description;
    std::string patterns;
};
// Chosen paths (empty when cancelled). `selectedPattern` receives the pattern index.
std::vector<std::string> RequestOpenFiles(const std::string& title, const std::string& initialPath,
                                          const std::vector<FilePattern>& patterns, int patternIndex,
                                          bool multiple, int* selectedPattern = nullptr);
std::string RequestSaveFile(const std::string& title, const std::string& initialPath,
                            const std::vector<FilePattern>& patterns, int patternIndex,
                            int* selectedPattern = nullptr);
std::string RequestFolder(const std::string& title, const std::string& initialFolder);
// Colour as 0xBBGGRR; -1 when cancelled. `customColors` (up to 16, 0xBBGGRR) fill the
// dialog's custom colour slots, shown when `withCustomArea`.
int RequestColor(int initialColor, const std::vector<int>& customColors = {}, bool withCustomArea = true);
struct FontChoice {
    std::string name;
    int size = 0;
    bool bold = false;
    bool italic = false;
};
bool RequestFont(FontChoice& font);

// --- Test seam ---
enum DialogKind : int {
    DialogMessage = 1,
    DialogOpenFile,
    DialogSaveFile,
    DialogFolder,
    DialogColor,
    DialogFont,
};
struct ScriptedAnswer {
    int kind = DialogMessage;
    int answer = AnswerOk;           // message boxes
    std::vector<std::string> paths;  // open/save/folder: empty means cancelled
    int color = -1;                  // colour dialog
    FontChoice font;                 // font dialog; empty name means cancelled
};
struct ShownDialog {
    int kind = 0;
    std::string title;
    std::string text;
    int buttons = MessageOk;  // message boxes: the MessageButtons shown
};
void ScriptDialogs(bool on);
bool AreDialogsScripted();
void PushDialogAnswer(const ScriptedAnswer& answer);
std::vector<ShownDialog> TakeShownDialogs();
int UnexpectedDialogCount();
void ResetDialogScript();

}  // namespace tk

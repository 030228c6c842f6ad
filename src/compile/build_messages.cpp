/*
 * Thin wrappers over the toolkit's message box, each titled kMessageTitle; AskYesNo returns true
 * only for the Yes answer.
 */
#include "compile/build_messages.h"

#include "toolkit/dialogs.h"

namespace compile {

bool AskYesNo(const std::string& text) {
    return tk::MessageBox(kMessageTitle, text, tk::MessageQuestion, tk::MessageYesNo) == tk::AnswerYes;
}

void ShowWarning(const std::string& text) {
    tk::MessageBox(kMessageTitle, text, tk::MessageWarning);
}

void ShowInformation(const std::string& text) {
    tk::MessageBox(kMessageTitle, text, tk::MessageInfo);
}

}  // namespace compile

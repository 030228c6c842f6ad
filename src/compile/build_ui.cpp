#include "compile/build_ui.h"

#include "compile/build_output.h"
#include "editor/documents.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/widgets.h"

namespace compile {

void ShowStatus(const std::string& text) {
    Output().showStatus(text);
}

bool AskYesNo(const std::string& text) {
    return tk::MessageBox(kMessageTitle, text, tk::MessageQuestion, tk::MessageYesNo) == tk::AnswerYes;
}

void ShowWarning(const std::string& text) {
    tk::MessageBox(kMessageTitle, text, tk::MessageWarning);
}

void ShowInformation(const std::string& text) {
    tk::MessageBox(kMessageTitle, text, tk::MessageInfo);
}

void FocusActiveEditor() {
    if (editor::EditorDocument* document = editor::ActiveDocument();
        document && tk::IsWidget(document->editor))
        tk::SetWidgetFocus(document->editor);
}

std::string TranslateWith(const char* key, const char* name, const std::string& value) {
    return core::TranslateWithValue(name, value, key);
}

}  // namespace compile

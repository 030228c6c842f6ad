/*
 * Small helpers the build commands share: status text goes to the output object, focus goes back
 * to the active editor, and a translation gets one named value filled in.
 */
#include "compile/build_ui.h"

#include "compile/build_output.h"
#include "editor/documents.h"
#include "logic/translations.h"
#include "toolkit/widgets.h"

namespace compile {

void ShowStatus(const std::string& text) {
    Output().showStatus(text);
}

void FocusActiveEditor() {
    if (editor::EditorDocument* document = editor::ActiveDocument();
        document && tk::IsWidget(document->editor))
        tk::SetWidgetFocus(document->editor);
}

// The core call takes the key last, so the arguments are reordered here.
std::string TranslateWith(const char* key, const char* name, const std::string& value) {
    return core::TranslateWithValue(name, value, key);
}

}  // namespace compile

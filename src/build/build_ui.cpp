/*
 * Thin toolkit wrappers that the build code shares: message boxes under the build's title, the
 * main window's status field, image lookup through the icon table, image combo boxes, toolbar
 * button looks and editor focus. Each one first checks that its widget or status bar exists and
 * otherwise does nothing.
 */
#include "build/build_ui.h"

#include "controls/canvas_button.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "core/translations.h"
#include "editor/documents.h"
#include "toolkit/dialogs.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace build {

// Only ids 1 to kImageSlotCount-1 are looked up, so id 0 gives -1 without reading the table; an
// out-of-range id or a table entry of 0 or below also gives -1.
int ImageOf(int imageId) {
    if (imageId <= 0 || imageId >= core::kImageSlotCount) return -1;
    const int image = core::ImageTable()[static_cast<std::size_t>(imageId)];
    return image > 0 ? image : -1;
}

void ShowStatus(const std::string& text) {
    if (tk::HasStatusBar(kMainWindow)) tk::SetStatusText(kMainWindow, kStatusField, text);
}

bool AskYesNo(const std::string& text) {
    return tk::MessageBox(kMessageTitle, text, tk::MessageQuestion, tk::MessageYesNo) == tk::AnswerYes;
}

void ShowWarning(const std::string& text) { tk::MessageBox(kMessageTitle, text, tk::MessageWarning); }

void ShowInformation(const std::string& text) { tk::MessageBox(kMessageTitle, text, tk::MessageInfo); }

void FillImageBox(int widget, const std::vector<BoxRow>& rows, int selectRow) {
    if (!tk::IsWidget(widget)) return;
    tk::ClearWidgetItems(widget);
    for (const BoxRow& row : rows) {
        const int index = tk::AddWidgetItem(widget, -1, row.text);
        tk::SetWidgetItemData(widget, index, row.data);
        // Rows with imageId 0 get no image call at all; a nonzero id that ImageOf cannot resolve
        // sets image -1.
        if (row.imageId != 0) tk::SetComboItemImage(widget, index, ImageOf(row.imageId));
    }
    // An out-of-range selectRow, such as -1 or rows.size(), leaves the freshly cleared box with no
    // selection set.
    if (selectRow >= 0 && selectRow < static_cast<int>(rows.size())) tk::SetWidgetState(widget, selectRow);
}

void SetBuildButtonLook(int widget, int largeImage, int smallImage, const std::string& tooltip) {
    if (!controls::FindCanvasButton(widget)) return;
    controls::SetCanvasButtonOption(widget, controls::ButtonOptionImage,
                                    ImageOf(core::CurrentSettings().LargeIcons ? largeImage : smallImage));
    tk::SetWidgetTooltip(widget, tooltip);
}

void FocusActiveEditor() {
    if (editor::EditorDocument* document = editor::ActiveDocument(); document && tk::IsWidget(document->editor))
        tk::SetWidgetFocus(document->editor);
}

std::string TranslateWith(const char* key, const char* name, const std::string& value) {
    return core::TranslateWithValue(name, value, key);
}

}  // namespace build

/*
 * Connects the build's output record to the main window. InstallBuildOutput fills each callback of
 * compile::Output() with a lambda or helper that maps the build's views, buttons and boxes to this
 * window's widget numbers and then calls the toolkit. Several callbacks first check that their
 * widget or status bar exists, so the build can call them whether or not the window shows that
 * part.
 */
#include "mainwindow/build_view.h"

#include "compile/build_output.h"
#include "compile/build_ui.h"
#include "controls/canvas_button.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "logic/output_recognition.h"
#include "logic/translations.h"
#include "mainwindow/layout.h"
#include "mainwindow/output_views.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

using compile::BuildBox;
using compile::JobButton;
using compile::OutputView;

constexpr const char* kStopKey = "Misc.Stop";

// The toolkit image of an image id; -1 for none.
int ImageOf(int imageId) {
    // Ids outside 1..kImageSlotCount-1, and slots holding no positive image, give -1, so an id of
    // 0 always means no image.
    if (imageId <= 0 || imageId >= core::kImageSlotCount) return -1;
    const int image = core::ImageTable()[static_cast<std::size_t>(imageId)];
    return image > 0 ? image : -1;
}

int ViewWidget(OutputView view) {
    // Any view other than the program output maps to the build log, and likewise any button other
    // than launch maps to the build button.
    return view == compile::ProgramOutputView ? kProgramOutput : kBuildLog;
}
int ViewTab(OutputView view) {
    return view == compile::ProgramOutputView ? kProgramOutputTab : kBuildLogTab;
}
int ButtonWidget(JobButton button) {
    return button == compile::LaunchJobButton ? kLaunchButton : kBuildButton;
}

int BoxWidget(BuildBox box) {
    switch (box) {
        case compile::DebugBox:
            return kDebugBox;
        case compile::CompilerBox:
            return kCompilerBox;
        case compile::TargetBox:
            break;
    }
    // TargetBox leaves the switch to reach this line, as would any value outside the enum.
    return kTargetBox;
}

void AppendLine(OutputView view, const std::string& text, int style) {
    // Sends a one-line list, so single lines and batches share one append path.
    AppendLogLines(ViewWidget(view), {compile::ShownLine{text, style}});
}

void ShowStatus(const std::string& text) {
    if (tk::HasStatusBar(kMainWindow)) tk::SetStatusText(kMainWindow, kStatusMessageField, text);
}

int AskChoice(const std::string& title, const std::string& text, const std::vector<compile::ChoiceRow>& rows,
              int defaultRow) {
    std::vector<ChoiceEntry> entries;
    for (const compile::ChoiceRow& row : rows) entries.push_back({row.text, 0, ImageOf(row.imageId), false});
    // Each row keeps its text and image, and the requester's result comes back to the build
    // unchanged.
    return AskForChoice(title, text, entries, 0, defaultRow, kMainWindow, 0, 0);
}

void SetButtonLook(JobButton button, int largeImageId, int smallImageId, const std::string& tooltip) {
    const int widget = ButtonWidget(button);
    // With no canvas button, neither the image nor the tooltip is set.
    if (!controls::FindCanvasButton(widget)) return;
    controls::SetCanvasButtonOption(
        widget, controls::ButtonOptionImage,
        ImageOf(core::CurrentSettings().LargeIcons ? largeImageId : smallImageId));
    tk::SetWidgetTooltip(widget, tooltip);
}

void LeaveButton(JobButton button) {
    const int widget = ButtonWidget(button);
    if (controls::CanvasButton* canvasButton = controls::FindCanvasButton(widget)) {
        // Clears only the hovered bit and redraws, leaving every other state bit as it was.
        canvasButton->state &= ~controls::ButtonHovered;
        controls::DrawCanvasButton(widget);
    }
}

// Replaces the box's items with the rows and selects one (-1: none).
void FillBox(BuildBox box, const std::vector<compile::BoxRow>& rows, int selectRow) {
    const int widget = BoxWidget(box);
    if (!tk::IsWidget(widget)) return;
    // Clearing first makes the rows replace the box's items; each row's data and image go to the
    // index that AddWidgetItem returned.
    tk::ClearWidgetItems(widget);
    for (const compile::BoxRow& row : rows) {
        const int index = tk::AddWidgetItem(widget, -1, row.text);
        tk::SetWidgetItemData(widget, index, row.data);
        // An image id of 0 sets no image; any other id goes through ImageOf.
        if (row.imageId != 0) tk::SetComboItemImage(widget, index, ImageOf(row.imageId));
    }
    // Out-of-range selections are ignored: with three rows, a selectRow of 3 selects nothing.
    if (selectRow >= 0 && selectRow < static_cast<int>(rows.size())) tk::SetWidgetState(widget, selectRow);
}

}  // namespace

void InstallBuildOutput() {
    compile::BuildOutput& output = compile::Output();
    output.clearViews = [] {
        ClearLogView(kBuildLog);
        ClearLogView(kProgramOutput);
    };
    output.appendLine = AppendLine;
    output.appendLines = [](OutputView view, const std::vector<compile::ShownLine>& lines) {
        AppendLogLines(ViewWidget(view), lines);
    };
    output.showView = [](OutputView view) { ShowLogTab(ViewTab(view)); };
    output.revealLog = [] {
        if (tk::IsWidget(kLogPanel)) AutoToggleLogPanel(false);
    };
    output.focusView = [](OutputView view) {
        if (tk::IsWidget(ViewWidget(view))) tk::SetWidgetFocus(ViewWidget(view));
    };
    output.windowId = [] { return tk::NativeWindowId(kMainWindow); };
    output.showStatus = ShowStatus;
    output.askChoice = AskChoice;
    output.setButtonLook = SetButtonLook;
    output.leaveButton = LeaveButton;
    output.hasBox = [](BuildBox box) { return tk::IsWidget(BoxWidget(box)); };
    output.fillBox = FillBox;
    output.countBoxRows = [](BuildBox box) { return tk::CountWidgetItems(BoxWidget(box)); };
    output.boxSelection = [](BuildBox box) { return tk::GetWidgetState(BoxWidget(box)); };
    output.selectBoxRow = [](BuildBox box, int row) { tk::SetWidgetState(BoxWidget(box), row); };
    output.boxRowData = [](BuildBox box, int row) { return tk::GetWidgetItemData(BoxWidget(box), row); };
    output.boxRowText = [](BuildBox box, int row) { return tk::GetWidgetItemText(BoxWidget(box), row); };
    output.setBoxTooltip = [](BuildBox box, const std::string& text) {
        tk::SetWidgetTooltip(BoxWidget(box), text);
    };
    output.startPolling = [](int intervalMs) {
        // Polling uses the window timer kBuildPollTimer, which stopPolling removes by the same
        // number.
        tk::AddWindowTimer(kMainWindow, kBuildPollTimer, intervalMs);
    };
    output.stopPolling = [] { tk::RemoveWindowTimer(kMainWindow, kBuildPollTimer); };
    output.waitWithStop = [](const std::string& text, const std::function<bool()>& ended) {
        // The stop button's text is translated at each wait, and WaitWithStop's result is returned
        // to the build.
        return WaitWithStop(compile::kMessageTitle, text, core::Translate(kStopKey), ended, kMainWindow);
    };
}

}  // namespace mainwindow

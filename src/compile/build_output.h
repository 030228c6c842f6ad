// How the build presents itself: the two log views, the status bar, the choice of a
// build file, the toolbar's build buttons and choice boxes, the poll of a running job
// and the wait for a tool. The build says what to show; the main window, which holds
// the widgets, fills this record when it is created (until then each part does nothing
// and reads as absent, and a wait just waits). The build names none of the main
// window's widgets, windows or timers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compile/build_rules.h"
#include "logic/output_recognition.h"

namespace compile {

// The two log views: the compiler's log and the launched program's output.
enum OutputView : int { BuildLogView = 0, ProgramOutputView = 1 };
// The toolbar's boxes the build fills and reads: the targets, the Debug check box and
// the compiler installations.
enum BuildBox : int { TargetBox = 0, DebugBox = 1, CompilerBox = 2 };
// The toolbar's buttons of the two jobs.
enum JobButton : int { BuildJobButton = 0, LaunchJobButton = 1 };

// A line for a log view and its style (kOutputStyleDefault: as the view shows text).
struct ShownLine {
    std::string text;
    int style = kOutputStyleDefault;
};

// A row of the choice requester: its text and image (an image id, 0 for none).
struct ChoiceRow {
    std::string text;
    int imageId = 0;
};

// The wait without a window: asks `ended` every few milliseconds until it holds.
bool WaitWithoutWindow(const std::string& text, const std::function<bool()>& ended);

struct BuildOutput {
    // Both views emptied; a line appended to a view and scrolled to, in a style
    // (kOutputStyleDefault: as it is); lines appended to a view in one step, in their
    // order and styles, and scrolled to once; the log panel's tab of a view brought up;
    // the log panel shown when it hides itself; the keyboard to a view.
    void (*clearViews)() = [] {};
    void (*appendLine)(OutputView view, const std::string& text, int style) = [](OutputView,
                                                                                 const std::string&, int) {};
    void (*appendLines)(OutputView view, const std::vector<ShownLine>& lines) =
        [](OutputView, const std::vector<ShownLine>&) {};
    void (*showView)(OutputView view) = [](OutputView) {};
    void (*revealLog)() = [] {};
    void (*focusView)(OutputView view) = [](OutputView) {};
    // The main window's id in the window system (0: none), for the tools' macros.
    std::uint64_t (*windowId)() = [] { return std::uint64_t{0}; };
    // The message field of the status bar.
    void (*showStatus)(const std::string& text) = [](const std::string&) {};
    // The choice requester over the main window: the row chosen (-1 or below: none).
    int (*askChoice)(const std::string& title, const std::string& text, const std::vector<ChoiceRow>& rows,
                     int defaultRow) = [](const std::string&, const std::string&,
                                          const std::vector<ChoiceRow>&, int) { return -1; };
    // A job's button: its image (the large or small one by the icon setting) and tooltip;
    // the hover look dropped before a requester takes the mouse.
    void (*setButtonLook)(JobButton button, int largeImageId, int smallImageId,
                          const std::string& tooltip) = [](JobButton, int, int, const std::string&) {};
    void (*leaveButton)(JobButton button) = [](JobButton) {};
    // The boxes: whether the box is there; its rows replaced and one selected (-1: none);
    // the number of rows; the selected row (the Debug box: its state 0 or 1); a row
    // selected (the Debug box: its state set); a row's data and text; the tooltip.
    bool (*hasBox)(BuildBox box) = [](BuildBox) { return false; };
    void (*fillBox)(BuildBox box, const std::vector<BoxRow>& rows,
                    int selectRow) = [](BuildBox, const std::vector<BoxRow>&, int) {};
    int (*countBoxRows)(BuildBox box) = [](BuildBox) { return 0; };
    int (*boxSelection)(BuildBox box) = [](BuildBox) { return -1; };
    void (*selectBoxRow)(BuildBox box, int row) = [](BuildBox, int) {};
    std::int64_t (*boxRowData)(BuildBox box, int row) = [](BuildBox, int) -> std::int64_t { return -1; };
    std::string (*boxRowText)(BuildBox box, int row) = [](BuildBox, int) { return std::string(); };
    void (*setBoxTooltip)(BuildBox box, const std::string& text) = [](BuildBox, const std::string&) {};
    // Starts (again) the tick that runs PollBuildOutput every interval; stops it.
    void (*startPolling)(int intervalMs) = [](int) {};
    void (*stopPolling)() = [] {};
    // A wait that keeps the window answering: a requester over the main window shows
    // the text and a Stop button until `ended` holds (asked every few milliseconds);
    // nothing else of the program runs meanwhile. False when the user stopped it.
    bool (*waitWithStop)(const std::string& text, const std::function<bool()>& ended) = WaitWithoutWindow;
};

BuildOutput& Output();
// Back to the record that shows nothing.
void ResetBuildOutput();

// The poll runs at the interval (started or restarted only when that changes); stopped.
void PollAt(int intervalMs);
void StopPolling();

}  // namespace compile

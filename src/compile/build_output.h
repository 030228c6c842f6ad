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
#include "logic/hook_slots.h"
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

// The slots: SLOT(type, name, what it does until the main window fills it).
#define VOSTREL_BUILD_OUTPUT_SLOTS(SLOT)                                                                  \
    /* Both views emptied; a line appended to a view and scrolled to, in a style */                       \
    /* (kOutputStyleDefault: as it is); lines appended to a view in one step, in their */                 \
    /* order and styles, and scrolled to once; the log panel's tab of a view brought up; */               \
    /* the log panel shown when it hides itself; the keyboard to a view. */                               \
    SLOT(void (*)(), clearViews, [] {})                                                                   \
    SLOT(void (*)(OutputView view, const std::string& text, int style), appendLine,                       \
         [](OutputView, const std::string&, int) {})                                                      \
    SLOT(void (*)(OutputView view, const std::vector<ShownLine>& lines), appendLines,                     \
         [](OutputView, const std::vector<ShownLine>&) {})                                                \
    SLOT(void (*)(OutputView view), showView, [](OutputView) {})                                          \
    SLOT(void (*)(), revealLog, [] {})                                                                    \
    SLOT(void (*)(OutputView view), focusView, [](OutputView) {})                                         \
    /* The main window's id in the window system (0: none), for the tools' macros. */                     \
    SLOT(std::uint64_t (*)(), windowId, [] { return std::uint64_t{0}; })                                  \
    /* The message field of the status bar. */                                                            \
    SLOT(void (*)(const std::string& text), showStatus, [](const std::string&) {})                        \
    /* The choice requester over the main window: the row chosen (-1 or below: none). */                  \
    SLOT(int (*)(const std::string& title, const std::string& text, const std::vector<ChoiceRow>& rows,   \
                 int defaultRow),                                                                         \
         askChoice,                                                                                       \
         [](const std::string&, const std::string&, const std::vector<ChoiceRow>&, int) { return -1; })   \
    /* A job's button: its image (the large or small one by the icon setting) and tooltip; */             \
    /* the hover look dropped before a requester takes the mouse. */                                      \
    SLOT(void (*)(JobButton button, int largeImageId, int smallImageId, const std::string& tooltip),      \
         setButtonLook, [](JobButton, int, int, const std::string&) {})                                   \
    SLOT(void (*)(JobButton button), leaveButton, [](JobButton) {})                                       \
    /* The boxes: whether the box is there; its rows replaced and one selected (-1: none); */             \
    /* the number of rows; the selected row (the Debug box: its state 0 or 1); a row */                   \
    /* selected (the Debug box: its state set); a row's data and text; the tooltip. */                    \
    SLOT(bool (*)(BuildBox box), hasBox, [](BuildBox) { return false; })                                  \
    SLOT(void (*)(BuildBox box, const std::vector<BoxRow>& rows, int selectRow), fillBox,                 \
         [](BuildBox, const std::vector<BoxRow>&, int) {})                                                \
    SLOT(int (*)(BuildBox box), countBoxRows, [](BuildBox) { return 0; })                                 \
    SLOT(int (*)(BuildBox box), boxSelection, [](BuildBox) { return -1; })                                \
    SLOT(void (*)(BuildBox box, int row), selectBoxRow, [](BuildBox, int) {})                             \
    SLOT(std::int64_t (*)(BuildBox box, int row), boxRowData,                                             \
         [](BuildBox, int) -> std::int64_t { return -1; })                                                \
    SLOT(std::string (*)(BuildBox box, int row), boxRowText, [](BuildBox, int) { return std::string(); }) \
    SLOT(void (*)(BuildBox box, const std::string& text), setBoxTooltip,                                  \
         [](BuildBox, const std::string&) {})                                                             \
    /* Starts (again) the tick that runs PollBuildOutput every interval; stops it. */                     \
    SLOT(void (*)(int intervalMs), startPolling, [](int) {})                                              \
    SLOT(void (*)(), stopPolling, [] {})                                                                  \
    /* A wait that keeps the window answering: a requester over the main window shows */                  \
    /* the text and a Stop button until `ended` holds (asked every few milliseconds); */                  \
    /* nothing else of the program runs meanwhile. False when the user stopped it. */                     \
    SLOT(bool (*)(const std::string& text, const std::function<bool()>& ended), waitWithStop,             \
         WaitWithoutWindow)

struct BuildOutput {
    VOSTREL_BUILD_OUTPUT_SLOTS(VOSTREL_DECLARE_FILLED_SLOT)
};

BuildOutput& Output();
// Back to the record that shows nothing.
void ResetBuildOutput();

// The poll runs at the interval (started or restarted only when that changes); stopped.
void PollAt(int intervalMs);
void StopPolling();

}  // namespace compile

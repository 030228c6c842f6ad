/*
 * Puts the whole controls layer back to its start state in one call: every control's records, the
 * measured texts, the tab bars' auto-repeat and the toolkit hooks.
 */
#include "controls/controls_state.h"

#include "controls/canvas_button.h"
#include "controls/control_support.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"

namespace controls {

void ResetControlsState() {
    ResetTabBarRepeat();
    ResetTabBarsForTests();
    ResetTreeListsForTests();
    ResetCanvasButtonsForTests();
    ResetPathBarsForTests();
    ResetMeasuredTexts();
    ResetControlHooks();
}

}  // namespace controls

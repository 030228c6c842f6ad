/*
 * Calls each subsystem's own reset in turn, so a single call returns every part of the pure code's
 * run-time state to its start.
 */
#include "logic/logic_state.h"

#include "logic/deferred_jobs.h"
#include "logic/menu_definition.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/targets.h"
#include "logic/themes.h"
#include "logic/translations.h"

namespace core {

void ResetLogicState() {
    ResetTranslations();
    ResetThemes();
    ClearRuntimeNames();
    ResetDeferredJobs();
    compile::ResetTargetState();
    mainwindow::ResetMenuDefinitionState();
    mainwindow::ResetShortcutCheck();
}

}  // namespace core

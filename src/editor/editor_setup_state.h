// What the editing components' setup keeps between calls, apart from the setup itself:
// styling and parsing read whether identifiers are styled by their class.
#pragma once

#include <functional>

#include "logic/hook_slots.h"

namespace editor {

#define VOSTREL_EDITOR_SETUP_HOOKS(HOOK)                                                     \
    /* A document's editing component took its text background (0x00BBGGRR): the system's */ \
    /* own view around it follows. */                                                        \
    HOOK(std::function<void(int editor, int color)>, backgroundSet)

struct EditorSetupState {
    bool identifierStyling = false;
    // Above 0 while ApplyMatchZoom spreads a zoom, so its own notifications stop there.
    int zoomSyncDepth = 0;
    VOSTREL_EDITOR_SETUP_HOOKS(VOSTREL_DECLARE_SLOT)
};

EditorSetupState& EditorSetup();
void ResetEditorSetup();

}  // namespace editor

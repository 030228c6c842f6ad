// What the editing components' setup keeps between calls, apart from the setup itself:
// styling and parsing read whether identifiers are styled by their class.
#pragma once

#include <functional>

namespace editor {

struct EditorSetupState {
    bool identifierStyling = false;
    // Above 0 while ApplyMatchZoom spreads a zoom, so its own notifications stop there.
    int zoomSyncDepth = 0;
    // A document's editing component took its text background (0x00BBGGRR): the
    // system's own view around it follows.
    std::function<void(int editor, int color)> backgroundSet;
};

EditorSetupState& EditorSetup();
void ResetEditorSetup();

}  // namespace editor

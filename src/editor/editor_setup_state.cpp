/*
 * One setup state, made on first use; a reset replaces it whole, hooks included.
 */
#include "editor/editor_setup_state.h"

namespace editor {
EditorSetupState& EditorSetup() {
    static EditorSetupState state;
    return state;
}

void ResetEditorSetup() {
    EditorSetup() = EditorSetupState{};
}

}  // namespace editor

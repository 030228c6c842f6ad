#include "editor/editor_state.h"

namespace editor {

EditorSubsystemState& EditorSubsystem() {
    static EditorSubsystemState state;
    return state;
}

}  // namespace editor

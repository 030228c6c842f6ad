#include "logic/logic_state.h"

namespace core {

LogicSubsystemState& LogicSubsystem() {
    static LogicSubsystemState state;
    return state;
}

}  // namespace core

#include "mainwindow/mainwindow_state.h"

namespace mainwindow {

MainWindowSubsystemState& MainWindowSubsystem() {
    static MainWindowSubsystemState state;
    return state;
}

}  // namespace mainwindow

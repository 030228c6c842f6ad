#include "mainwindow/window_hooks.h"
#include "mainwindow/mainwindow_state.h"

namespace mainwindow {

MainWindowHooks& Hooks() {
    return MainWindowSubsystem().hooks;
}

}  // namespace mainwindow

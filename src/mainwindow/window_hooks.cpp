#include "mainwindow/window_hooks.h"

namespace mainwindow {

MainWindowHooks& Hooks() {
    static MainWindowHooks hooks;
    return hooks;
}

}  // namespace mainwindow

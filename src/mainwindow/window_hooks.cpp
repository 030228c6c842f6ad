/*
 * Keeps the single MainWindowHooks object, built on first use.
 */
#include "mainwindow/window_hooks.h"

namespace mainwindow {

MainWindowHooks& Hooks() {
    static MainWindowHooks state;
    return state;
}

}  // namespace mainwindow

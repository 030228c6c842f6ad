#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/mainwindow_state.h"

namespace mainwindow {

SidebarRefreshState& SidebarRefresh() {
    return MainWindowSubsystem().sidebarRefresh;
}

void RequestSidebarRefresh() {
    SidebarRefresh().refreshWanted = true;
}

}  // namespace mainwindow

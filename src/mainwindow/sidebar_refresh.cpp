#include "mainwindow/sidebar_refresh.h"

namespace mainwindow {

SidebarRefreshState& SidebarRefresh() {
    static SidebarRefreshState state;
    return state;
}

void RequestSidebarRefresh() {
    SidebarRefresh().refreshWanted = true;
}

}  // namespace mainwindow

#include "mainwindow/sidebar_refresh.h"

#include "toolkit/toolkit.h"

namespace mainwindow {
namespace {

SidebarRefreshState& State() {
    static SidebarRefreshState state;
    return state;
}

}  // namespace

const SidebarRefreshState& SidebarRefresh() {
    return State();
}

void ResetSidebarRefresh() {
    State() = SidebarRefreshState{};
}

void RequestSidebarRefresh() {
    State().refreshWanted = true;
}

void NoteSidebarListsRefreshed() {
    State().lastRefresh = tk::ElapsedMs();
    State().refreshWanted = false;
}

}  // namespace mainwindow

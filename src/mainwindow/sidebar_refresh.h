// When the projects and explorer lists are next read from the disk: at the next idle pass
// once asked for, else when their interval has passed (RefreshSidebarLists).
#pragma once

#include <cstdint>

namespace mainwindow {

struct SidebarRefreshState {
    std::int64_t lastRefresh = 0;  // ElapsedMs of the last refresh
    bool refreshWanted = true;     // refresh at the next idle pass
};
const SidebarRefreshState& SidebarRefresh();
void ResetSidebarRefresh();

// The projects and explorer lists are read again at the next idle pass.
void RequestSidebarRefresh();
// The lists were read from the disk now.
void NoteSidebarListsRefreshed();
// From now on editing puts the periodic refresh off: each change of a document's text,
// and each update of its caret, selection or view, starts the interval anew, so the lists
// are not read from the disk while the user types.
void WatchEditingForSidebarRefresh();

}  // namespace mainwindow

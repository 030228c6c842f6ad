/*
 * Keeps one shared refresh record: RequestSidebarRefresh sets the wanted flag, and
 * NoteSidebarListsRefreshed clears it and stamps the time. Once WatchEditingForSidebarRefresh
 * registers the observer, each edit or view update moves the time to now, restarting the interval.
 */
#include "mainwindow/sidebar_refresh.h"

#include "editor/document_records.h"
#include "toolkit/toolkit.h"

namespace mainwindow {
namespace {

SidebarRefreshState& State() {
    static SidebarRefreshState state;
    return state;
}

void PutOffRefreshWhileEditing(const editor::DocumentNotice& notice) {
    // Only the time moves; refreshWanted is left as it is, so a pending request still runs at the
    // next idle pass.
    if (notice.event == editor::DocumentEvent::Edited || notice.event == editor::DocumentEvent::ViewUpdated)
        State().lastRefresh = tk::ElapsedMs();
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

void WatchEditingForSidebarRefresh() {
    editor::AddDocumentObserver(PutOffRefreshWhileEditing);
}

}  // namespace mainwindow

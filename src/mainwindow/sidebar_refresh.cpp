#include "mainwindow/sidebar_refresh.h"

#include "editor/document_records.h"
#include "mainwindow/mainwindow_state.h"
#include "toolkit/toolkit.h"

namespace mainwindow {
namespace {

void PutOffRefreshWhileEditing(const editor::DocumentNotice& notice) {
    if (notice.event == editor::DocumentEvent::Edited || notice.event == editor::DocumentEvent::ViewUpdated)
        SidebarRefresh().lastRefresh = tk::ElapsedMs();
}

}  // namespace

SidebarRefreshState& SidebarRefresh() {
    return MainWindowSubsystem().sidebarRefresh;
}

void RequestSidebarRefresh() {
    SidebarRefresh().refreshWanted = true;
}

void WatchEditingForSidebarRefresh() {
    editor::AddDocumentObserver(PutOffRefreshWhileEditing);
}

}  // namespace mainwindow

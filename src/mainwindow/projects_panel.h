// The projects panel (the sidebar's projects tab): the user's project folders as trees
// of their sub-folders and files in one tree list, listed lazily (a folder is read when
// it is expanded), with a row for adding a project and a context menu (popup 8). The
// periodic refresh of the projects and explorer lists is its idle task.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/tree_list.h"
#include "logic/project_folders.h"
#include "mainwindow/sidebar_refresh.h"

namespace mainwindow {

struct ProjectsPanelState {
    controls::TreeListId list = 0;
    std::vector<std::string> folders;    // ProjectFolders
    ExpandedFolders expanded;            // ExpandedFolders
    std::vector<ProjectsEntry> entries;  // one per row of the list
    bool firstRefreshDone = false;       // the first one restores the scroll position
    std::string menuPath;                // what the context menu's commands act on
    std::string lastChosenFolder;        // where AskForProjectFolder starts
};
ProjectsPanelState& Projects();

void FreeProjectsList();

// Reads the project folders from the disk again and refills the list.
void RefreshProjects();
void FillProjectsTree();
void AskForProjectFolder();
// List events (the dispatcher hands them here).
void HandleProjectsEvent(int subtype, int row);
void ShowProjectsMenu(int row);
// Commands 166..173.
void RunProjectsCommand(int command);

// Idle task: refreshes both lists when their interval has passed (5000 ms while the main
// window is active, else 30000 ms by default), unless the mouse is over a row of either.
void RefreshSidebarLists();

// The ProjectFolders and ExpandedFolders lists of the settings file.
void RegisterProjectsHooks();
// Before the settings are written: the first visible row (ScrollState).
int ProjectsScrollState();

}  // namespace mainwindow

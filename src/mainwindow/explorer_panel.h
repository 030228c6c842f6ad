// The explorer panel (the sidebar's explorer tab): one folder's sub-folders and files in
// a tree list with the desktop's icons, a path bar above it, double clicks that enter
// folders and open files, and a context menu (popup 6) that opens, copies, renames,
// moves to the Trash, creates and shows properties. The file icons are cached here for
// the projects panel too.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "controls/tree_list.h"
#include "logic/explorer_files.h"

namespace mainwindow {

struct ExplorerPanelState {
    controls::TreeListId list = 0;
    std::string folder;             // ExplorerFolder: with a trailing separator
    std::vector<ExplorerRow> rows;  // what the list shows, row by row
    std::string menuPath;           // what the context menu's commands act on
    // The desktop's file icons by size and type ("16:txt"); kept until the exit.
    std::map<std::string, int> icons;
};
ExplorerPanelState& Explorer();
void ResetExplorerPanel();

// The explorer list in the explorer tab, below its buttons and path bar. From then on,
// with BrowserFollow, the explorer shows the folder of each file the user opens.
controls::TreeListId CreateExplorerList();
void LayoutExplorerList(int pageWidth, int pageHeight);
// The list's font and colours (the appearance's explorer font and theme rows).
void StyleExplorerList();
// Exit: the list and the cached icons go.
void FreeExplorerList();
void FreeFileIcons();

void ChangeExplorerFolder(const std::string& folder);
// Lists the folder into the list, refilling it in place.
void FillExplorer(const std::string& folder);
void UpdateExplorerPathBar();
void OpenExplorerParent();
// List events (the dispatcher hands them here): a double click enters a folder or opens
// a file, a right click shows the menu.
void HandleExplorerEvent(int subtype, int row);
void ShowExplorerMenu(int row);
// Commands 55..65 (57 also for command 149 and button 29).
void RunExplorerCommand(int command);
// Command 8: the active document's file in the desktop's file manager.
void ShowActiveFileInExplorer();

// Icons 32 pixels high for a loaded font larger than 23 points, else 16.
int PanelIconSize(int font, int fontSize);
// The desktop's icon of a file or folder at the size (cached by type); -1 when none.
int GetFileIcon(const std::string& path, bool folder, int size);

// Asks, then moves the file or folder to the Trash; a failure is reported. True when it
// went.
bool DeleteToRecycleBin(const std::string& path);

}  // namespace mainwindow

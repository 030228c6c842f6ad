/*
 * Mirrors the documents in the main window by observing them. FollowDocuments receives each notice
 * and updates the file tab bar, the per-document outline lists on the sidebar's code page, the
 * placement of the shown editor, the window title, the status fields and the menu items. Tabs are
 * tied to documents only through each tab's user data, which holds the document id that FindTab
 * and TabDocument search for. ChromeState remembers which editor was last placed and whether
 * stay-on-top was applied, so repeated notices skip that work. InstallDocumentChrome resets that
 * state and registers the observer.
 */
#include "mainwindow/document_chrome.h"

#include <algorithm>

#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "editor/document_files.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/notifications.h"
#include "logic/ids.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/events.h"
#include "toolkit/menus.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

using editor::DocumentEvent;
using editor::EditorDocument;

constexpr int kOutlineMinRowHeight = 18;
constexpr int kOutlineStartSize = 30;
constexpr const char* kTitleSuffix = " - Vostrel";
// How long a line a jump selected stays selected.
constexpr int kLineSelectMs = 400;

// Both fields exist to skip toolkit calls whose result is already in place.
struct ChromeState {
    // The document whose editor was last placed below the tab bar (kNoDocument: none).
    editor::DocumentId placed = editor::kNoDocument;
    bool topmostApplied = false;
};

ChromeState& Chrome() {
    static ChromeState state;
    return state;
}

int FindTab(editor::DocumentId id) {
    const int tabs = controls::CountTabs(kFileTabBar);
    for (int i = 0; i < tabs; ++i)
        if (controls::GetTabUserData(kFileTabBar, i) == id) return i;
    return -1;
}

controls::TreeListId CreateOutlineList() {
    using namespace controls;
    // The list goes on the sidebar's code tab when a sidebar exists and is made detached
    // otherwise, in either case at a small start size that PlaceShownEditor later sets to the page
    // size.
    const TreeListId list =
        tk::IsWidget(kSidebar)
            ? CreateTreeList(tk::WidgetParent{kMainWindow, kSidebar, kSidebarCodeTab}, 0, 0,
                             kOutlineStartSize, kOutlineStartSize, TreeListBorder)
            : CreateDetachedTreeList(0, 0, kOutlineStartSize, kOutlineStartSize, TreeListBorder);
    // A result of 0 means the list could not be made, and callers treat 0 as no outline.
    if (!list) return 0;
    SetTreeListOption(list, TreeOptionRedrawLocked, 1);
    SetTreeListOption(list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(list, TreeOptionExpandedImage, core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(list, TreeOptionCollapsedImage, core::ImageTable()[core::SWI_OutlineCollapsed]);
    SetTreeListOption(list, TreeOptionMinRowHeight, kOutlineMinRowHeight);
    SetTreeListOption(list, TreeOptionRedrawLocked, 0);
    return list;
}

void SetTitle(const EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    auto& chrome = Chrome();
    // The stay-on-top call is made only when the setting differs from what was last applied.
    if (s.AlwaysOnTop != chrome.topmostApplied) {
        tk::SetWindowStayOnTop(kMainWindow, s.AlwaysOnTop);
        chrome.topmostApplied = s.AlwaysOnTop;
    }
    tk::SetWindowTitle(kMainWindow, FormatWindowTitle(document));
}

void RefreshTab(const EditorDocument& document) {
    const int tab = FindTab(document.id);
    if (tab < 0) return;
    const bool modified = editor::HasFlag(document, editor::DocModified);
    const bool pinned = &document == editor::MainBuildDocument();
    std::string text = document.name;
    // With ChangeMarker on, a modified document's tab reads "*name", while the tooltip carries the
    // full path.
    if (core::CurrentSettings().ChangeMarker && modified) text = "*" + text;
    const int image = ChooseTabImage(editor::HasFlag(document, editor::DocReadOnly), modified, pinned);
    controls::SetTabText(kFileTabBar, tab, text);
    controls::SetTabImage(kFileTabBar, tab, core::ImageTable()[static_cast<std::size_t>(image)]);
    controls::SetTabTooltip(kFileTabBar, tab, document.path);
}

// The shown editor fills the editor area below the tab bar, its outline the code page.
void PlaceShownEditor(const EditorDocument& document) {
    if (!tk::IsWidget(document.editor)) return;
    const int tabHeight = TabHeight();
    // For example, an editor area 600 high with a tab height of 25 puts the editor at y 25, 575
    // high and as wide as the area.
    tk::ResizeWidget(document.editor, -1, tabHeight, tk::WidgetWidth(kEditorArea),
                     tk::WidgetHeight(kEditorArea) - tabHeight);
    const controls::TreeListId outline = DocumentOutline(document.id);
    // When a sidebar exists, the outline keeps its position and takes the sidebar page's size.
    if (outline && tk::IsWidget(kSidebar))
        controls::ResizeTreeList(outline, controls::kKeepValue, controls::kKeepValue,
                                 tk::TabPanelPageWidth(kSidebar), tk::TabPanelPageHeight(kSidebar));
}

void UpdateLineEndingMenu(const EditorDocument* active) {
    if (!tk::IsMenu(kMainMenu)) return;
    const int endings = static_cast<int>(editor::LineEndingTable().size());
    // Line-ending items are read as consecutive menu numbers from SWM_ConvertToLF in
    // LineEndingTable order, so a lineEnding of 1 checks SWM_ConvertToLF + 1; with no active
    // document, every item is unchecked.
    for (int i = 0; i < endings; ++i)
        tk::SetMenuItemChecked(kMainMenu, core::SWM_ConvertToLF + i, active && active->lineEnding == i);
}

void ShowMessage(std::string_view text) {
    if (tk::HasStatusBar(kMainWindow)) tk::SetStatusText(kMainWindow, kStatusMessageField, std::string(text));
}

void ShowCaretStatus(const EditorDocument& document, std::string_view text) {
    // The caret field is written whenever a status bar exists, and Undo and Redo are re-enabled
    // from the editor's history on each caret move.
    if (tk::HasStatusBar(kMainWindow))
        tk::SetStatusText(kMainWindow, kCaretStatusField, std::string(text), true);
    if (tk::IsMenu(kMainMenu)) {
        tk::DisableMenuItem(kMainMenu, core::SWM_Undo, !editor::CanUndoEdit(document.editor));
        tk::DisableMenuItem(kMainMenu, core::SWM_Redo, !editor::CanRedoEdit(document.editor));
    }
}

// A modal requester takes the mouse away before the button sees it leave.
void LeaveButtonHover(int widget) {
    if (auto* button = controls::FindCanvasButton(widget)) {
        button->state &= ~static_cast<unsigned>(controls::ButtonHovered);
        controls::DrawCanvasButton(widget);
    }
}

void AddDocument(const EditorDocument& document) {
    const int image = core::ImageTable()[core::SWI_New];
    const auto tab = controls::InsertTab(kFileTabBar, controls::kNoTab, document.name, image, 0);
    controls::SetCurrentTab(kFileTabBar, tab);
    // The document id in the tab's user data is the only link that FindTab and TabDocument use.
    controls::SetTabUserData(kFileTabBar, tab, document.id);
    // Geometry and layout are updated before placing, so the editor is sized against the current
    // tab height.
    UpdateMainWindowGeometry(true);
    LayoutEditorArea();
    PlaceShownEditor(document);
}

// A document's outline list is made when the document is first shown: a batch of
// documents opened behind the shown one would otherwise make, lay out and fill a list
// each, which took as long as making their editors.
void MakeOutlineListWhenShown(EditorDocument& document) {
    // A document gets at most one outline list; if making one fails, nothing is kept and a later
    // Shown notice tries again.
    if (DocumentOutline(document.id)) return;
    const controls::TreeListId outline = CreateOutlineList();
    if (!outline) return;
    KeepOutlineList(document.id, outline);
    StyleOutlineList(outline);
    controls::ShowTreeList(outline, true);  // until ShowDocument shows it in place
    FillCodeOutline(document);
}

void ShowDocument(const EditorDocument* active) {
    auto& chrome = Chrome();
    // A null active document forgets the placed one, so the next document shown is placed even if
    // it had been placed before.
    if (!active) {
        chrome.placed = editor::kNoDocument;
    } else if (chrome.placed != active->id) {
        PlaceShownEditor(*active);
        chrome.placed = active->id;
    }
    for (const auto& [id, outline] : OutlineListsByDocument())
        if (outline) controls::ShowTreeList(outline, !(active && id == active->id));
    // The title and the line-ending menu follow only a non-null active document.
    if (!active) return;
    SetTitle(*active);
    UpdateLineEndingMenu(active);
}

void MoveDocumentTab(const EditorDocument& document) {
    const int tab = FindTab(document.id);
    const int wanted = editor::GetDocumentTab(&document);
    // The tab moves only when both positions are known and they differ.
    if (tab >= 0 && wanted >= 0 && tab != wanted) controls::MoveTab(kFileTabBar, tab, wanted);
}

void CloseDocument(const EditorDocument& document) {
    auto& chrome = Chrome();
    const int tab = FindTab(document.id);
    if (tab >= 0) controls::RemoveTab(kFileTabBar, tab);
    // The outline list is taken out of the record and freed before the id is forgotten.
    if (const controls::TreeListId outline = TakeOutlineList(document.id)) controls::FreeTreeList(outline);
    ForgetDocumentOutline(document.id);
    // Clearing placed makes the next Shown notice place its editor afresh.
    if (chrome.placed == document.id) chrome.placed = editor::kNoDocument;
}

// Each edit starts the wait for the next parse over; typing may hide the log panel.
void NoteEdit() {
    // Removing and then re-adding restarts the wait: with a LexerUpdateTime of 500, edits at 0 and
    // 300 ms start the timer at 300 ms, so it fires at 800 ms.
    tk::RemoveWindowTimer(kMainWindow, kLexerTimer);
    tk::AddWindowTimer(kMainWindow, kLexerTimer, core::CurrentSettings().LexerUpdateTime);
    AutoToggleLogPanel(true);
}

}  // namespace

void ResetDocumentChrome() {
    // Clears the placed document, the stay-on-top flag and the record of outline lists.
    Chrome() = ChromeState{};
    ForgetOutlineLists();
}

void InstallDocumentChrome() {
    ResetDocumentChrome();
    editor::SetEditorHost(tk::WidgetParent{kMainWindow, kEditorArea, -1});
    editor::AddDocumentObserver(FollowDocuments);
    // Before every paint of the main window, the active document's caret status is refreshed.
    tk::SetWindowBeforePaintCallback(kMainWindow,
                                     [] { editor::RefreshCaretStatus(editor::ActiveDocument()); });
}

void FollowDocuments(const editor::DocumentNotice& notice) {
    EditorDocument* document = notice.document;
    switch (notice.event) {
        case DocumentEvent::Added:
            if (document) AddDocument(*document);
            break;
        case DocumentEvent::Parsed:
            // Rows made from a large document's entries take longer than a reparse that
            // changed none of them.
            if (document && !editor::LanguageOf(*document).outlineRowsKept) FillCodeOutline(*document);
            break;
        case DocumentEvent::Activated:
            // Selects the document's tab; a null document or one without a tab is ignored.
            if (const int tab = document ? FindTab(document->id) : -1; tab >= 0)
                controls::SetCurrentTab(kFileTabBar, tab);
            break;
        case DocumentEvent::Shown:
            // The outline list is made before ShowDocument, so it exists when the visibility of
            // every list is set.
            if (document) MakeOutlineListWhenShown(*document);
            ShowDocument(document);
            break;
        case DocumentEvent::Renamed:
        case DocumentEvent::StateChanged:
            if (!document) break;
            RefreshTab(*document);
            // The tab is always refreshed, but the title only for the active document.
            if (document == editor::ActiveDocument()) SetTitle(*document);
            break;
        case DocumentEvent::Moved:
            if (document) MoveDocumentTab(*document);
            break;
        case DocumentEvent::Closed:
            if (document) CloseDocument(*document);
            break;
        case DocumentEvent::Edited:
            NoteEdit();
            break;
        case DocumentEvent::CaretMoved:
            if (document) ShowCaretStatus(*document, notice.text);
            break;
        case DocumentEvent::LineEndingChanged:
            UpdateLineEndingMenu(document);
            break;
        case DocumentEvent::StatusMessage:
            ShowMessage(notice.text);
            break;
        case DocumentEvent::OpenRequested:
            LeaveButtonHover(kOpenButton);
            break;
        case DocumentEvent::SaveAsRequested:
            LeaveButtonHover(kSaveButton);
            break;
        case DocumentEvent::Quitting:
            break;
        case DocumentEvent::RecentListsChanged:
            BuildRecentFilesMenu();
            BuildRecentSessionsMenu();
            break;
        case DocumentEvent::LineSelectedBriefly:
            if (tk::IsWindow(kMainWindow)) tk::AddWindowTimer(kMainWindow, kLineSelectTimer, kLineSelectMs);
            break;
        case DocumentEvent::CompletionChosen:  // the help follows it
        case DocumentEvent::Opened:            // the explorer follows it
        case DocumentEvent::ViewUpdated:       // the sidebar's lists wait for it
            break;
    }
}

EditorDocument* TabDocument(int tab) {
    // A negative tab number gives null without asking the tab bar.
    if (tab < 0) return nullptr;
    return editor::FindDocument(controls::GetTabUserData(kFileTabBar, tab));
}

void TakeTabOrder() {
    std::vector<editor::DocumentId> order;
    const int tabs = controls::CountTabs(kFileTabBar);
    for (int i = 0; i < tabs; ++i)
        if (const EditorDocument* document = TabDocument(i)) order.push_back(document->id);
    editor::ReorderDocuments(order);
}

void RefreshDocumentChrome() {
    for (auto& document : editor::Documents().list) RefreshTab(*document);
    if (const EditorDocument* active = editor::ActiveDocument()) SetTitle(*active);
}

std::string FormatWindowTitle(const EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    // The path is used only when FullTitlePath is on and the path is not empty; otherwise the name
    // is used.
    std::string title = (s.FullTitlePath && !document.path.empty()) ? document.path : document.name;
    title += kTitleSuffix;
    // The star goes before the whole title: a modified main.c without FullTitlePath reads
    // "*main.c" followed by the suffix.
    if (s.ChangeMarker && editor::HasFlag(document, editor::DocModified)) title = "*" + title;
    return title;
}

int ChooseTabImage(bool readOnly, bool modified, bool pinned) {
    // Read-only outranks modified: a read-only, modified, pinned document gets SWI_LockedPinned.
    if (readOnly) return pinned ? core::SWI_LockedPinned : core::SWI_Locked;
    if (modified) return pinned ? core::SWI_DirtyPinned : core::SWI_DirtyPage;
    return pinned ? core::SWI_CleanPinned : core::SWI_CleanPage;
}

}  // namespace mainwindow

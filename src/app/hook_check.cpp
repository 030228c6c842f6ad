/*
 * Lists by name the hook slots that are still unfilled across the settings, lower-layer,
 * build-output, window and platform tables, so that a caller can see which wiring was never done.
 * SlotList gathers the names, each Check function walks one group of tables into it, and
 * ListEmptyHookSlots runs the groups in a fixed order. A slot counts as empty in one of three
 * ways: a callable that tests false, a build-output slot still equal to its default, or a list
 * slot missing its load or save half.
 */
#include "app/hook_check.h"

#include "compile/build_output.h"
#include "compile/build_state.h"
#include "core/clipboard_text.h"
#include "core/language_files.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "logic/themes.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "platform/platform_roles.h"

namespace app {
namespace {

// Holds the dotted names of the unfilled slots in the order they were checked, one entry for each
// failed check.
struct SlotList {
    std::vector<std::string> empty;
    template <class Slot>
    void Check(const char* name, const Slot& slot) {
        // Works for any slot type that tests false when unset, such as an empty function object or
        // a null pointer.
        if (!slot) empty.emplace_back(name);
    }
    // A slot of a record whose slots start as do-nothing defaults: still the default.
    template <class Slot>
    void CheckFilled(const char* name, Slot slot, Slot unfilled) {
        // The slot is copied and compared with ==, so its type must support equality. A slot that
        // was set to the same function as the default still counts as empty.
        if (slot == unfilled) empty.emplace_back(name);
    }
    template <class T>
    void CheckList(const char* name, const core::SettingsListSlot<T>& slot) {
        // Both halves are checked, and each missing half is reported under its own suffix: a tools
        // slot with neither gives settings.tools.load and settings.tools.save.
        if (!slot.load) empty.push_back(std::string(name) + ".load");
        if (!slot.save) empty.push_back(std::string(name) + ".save");
    }
};

void CheckSettingsHooks(SlotList& s) {
    const core::SettingsHooks& h = core::SettingsHooksTable();
    // Nine list slots come first, then six single slots of the same table.
    s.CheckList("settings.helpFavorites", h.helpFavorites);
    s.CheckList("settings.recentFiles", h.recentFiles);
    s.CheckList("settings.recentSessions", h.recentSessions);
    s.CheckList("settings.projectFolders", h.projectFolders);
    s.CheckList("settings.expandedFolders", h.expandedFolders);
    s.CheckList("settings.filePositions", h.filePositions);
    s.CheckList("settings.tools", h.tools);
    s.CheckList("settings.shortcuts", h.shortcuts);
    s.CheckList("settings.compilers", h.compilers);
    s.Check("settings.addCompiler", h.addCompiler);
    s.Check("settings.rememberTarget", h.rememberTarget);
    s.Check("settings.beforeWrite", h.beforeWrite);
    s.Check("settings.mainSplit", h.mainSplit);
    s.Check("settings.sidebarSplit", h.sidebarSplit);
    s.Check("settings.enableClipboardHistory", h.enableClipboardHistory);
    // `displays` is a seam: without it the toolkit's displays are read.
}

void CheckLowerLayerHooks(SlotList& s) {
    // Documents, editor setup, language, build, themes, language files and clipboard text each
    // keep their own hook record; they are checked together as one group.
    const editor::DocumentHooks& d = editor::Documents().hooks;
    s.Check("documents.passToolTrigger", d.passToolTrigger);
    s.Check("documents.documentSaved", d.documentSaved);
    s.Check("documents.takeSessionSettings", d.takeSessionSettings);
    s.Check("documents.applySessionSettings", d.applySessionSettings);
    s.Check("editorSetup.backgroundSet", editor::EditorSetup().backgroundSet);
    s.Check("language.compilerPath", editor::Language().hooks.compilerPath);
    const compile::BuildHooks& b = compile::Builds().hooks;
    s.Check("build.raiseOpenSettings", b.raiseOpenSettings);
    s.Check("build.rebuildHelpIndex", b.rebuildHelpIndex);
    s.Check("build.rebuildMenus", b.rebuildMenus);
    s.Check("build.showHelpHome", b.showHelpHome);
    const core::ThemeHooks& t = core::Themes().hooks;
    s.Check("themes.readWindowRow", t.readWindowRow);
    s.Check("themes.showWindowRow", t.showWindowRow);
    s.Check("themes.clearWindowUnsaved", t.clearWindowUnsaved);
    s.Check("themes.showColorPage", t.showColorPage);
    s.Check("themes.updateIdentifierStyling", t.updateIdentifierStyling);
    s.Check("themes.applyAppearance", t.applyAppearance);
    s.Check("themes.freezeMainWindow", t.freezeMainWindow);
    const core::LanguageFilesState& l = core::LanguageFiles();
    s.Check("languageFiles.languagePrepared", l.languagePrepared);
    s.Check("languageFiles.fillLanguageCombo", l.fillLanguageCombo);
    // `openForEditing` is a seam: without it the system's opener is used.
    s.Check("clipboardText.showStatus", core::ClipboardText().showStatus);
}

void CheckBuildOutput(SlotList& s) {
    const compile::BuildOutput& o = compile::Output();
    // A freshly built BuildOutput provides the do-nothing values to compare against. These slots
    // start filled with defaults, so a test for false would not show them as unset.
    const compile::BuildOutput defaults;
    s.CheckFilled("buildOutput.clearViews", o.clearViews, defaults.clearViews);
    s.CheckFilled("buildOutput.appendLine", o.appendLine, defaults.appendLine);
    s.CheckFilled("buildOutput.appendLines", o.appendLines, defaults.appendLines);
    s.CheckFilled("buildOutput.showView", o.showView, defaults.showView);
    s.CheckFilled("buildOutput.revealLog", o.revealLog, defaults.revealLog);
    s.CheckFilled("buildOutput.focusView", o.focusView, defaults.focusView);
    s.CheckFilled("buildOutput.windowId", o.windowId, defaults.windowId);
    s.CheckFilled("buildOutput.showStatus", o.showStatus, defaults.showStatus);
    s.CheckFilled("buildOutput.askChoice", o.askChoice, defaults.askChoice);
    s.CheckFilled("buildOutput.setButtonLook", o.setButtonLook, defaults.setButtonLook);
    s.CheckFilled("buildOutput.leaveButton", o.leaveButton, defaults.leaveButton);
    s.CheckFilled("buildOutput.hasBox", o.hasBox, defaults.hasBox);
    s.CheckFilled("buildOutput.fillBox", o.fillBox, defaults.fillBox);
    s.CheckFilled("buildOutput.countBoxRows", o.countBoxRows, defaults.countBoxRows);
    s.CheckFilled("buildOutput.boxSelection", o.boxSelection, defaults.boxSelection);
    s.CheckFilled("buildOutput.selectBoxRow", o.selectBoxRow, defaults.selectBoxRow);
    s.CheckFilled("buildOutput.boxRowData", o.boxRowData, defaults.boxRowData);
    s.CheckFilled("buildOutput.boxRowText", o.boxRowText, defaults.boxRowText);
    s.CheckFilled("buildOutput.setBoxTooltip", o.setBoxTooltip, defaults.setBoxTooltip);
    s.CheckFilled("buildOutput.startPolling", o.startPolling, defaults.startPolling);
    s.CheckFilled("buildOutput.stopPolling", o.stopPolling, defaults.stopPolling);
    s.CheckFilled("buildOutput.waitWithStop", o.waitWithStop, defaults.waitWithStop);
}

void CheckWindowHooks(SlotList& s) {
    // The main window's settingsOpen hook and the menus' commandHandled hook are the only slots of
    // this group.
    s.Check("mainWindow.settingsOpen", mainwindow::Hooks().settingsOpen);
    const mainwindow::MenuSources& m = mainwindow::Sources();
    s.Check("menus.commandHandled", m.commandHandled);
}

void CheckPlatformHooks(SlotList& s) {
    // The platform hooks are followed by the settings location's systemProgramFolder slot, which
    // is reported under its own prefix.
    const platform::PlatformHooks& p = platform::Hooks();
    s.Check("platform.noteCloseRequest", p.noteCloseRequest);
    s.Check("platform.noteAppearanceChanged", p.noteAppearanceChanged);
    s.Check("platform.closeAllForQuit", p.closeAllForQuit);
    s.Check("platform.writeSettings", p.writeSettings);
    s.Check("platform.openFiles", p.openFiles);
    s.Check("platform.isSettingsOpen", p.isSettingsOpen);
    s.Check("platform.isFindReplaceShown", p.isFindReplaceShown);
    s.Check("platform.bringToFront", p.bringToFront);
    s.Check("platform.pumpEvents", p.pumpEvents);
    s.Check("platform.refreshExplorer", p.refreshExplorer);
    s.Check("platform.refreshProjects", p.refreshProjects);
    s.Check("platform.followHelpNavigation", p.followHelpNavigation);
    // `programFolderSource` beside it is a seam for tests.
    s.Check("settingsLocation.systemProgramFolder", core::SettingsLocation().systemProgramFolder);
}

}  // namespace

// The groups run in a fixed order, so the returned names keep that order. An empty vector means
// every checked slot is filled, and the slots left out as seams are never reported.
std::vector<std::string> ListEmptyHookSlots() {
    SlotList slots;
    CheckSettingsHooks(slots);
    CheckLowerLayerHooks(slots);
    CheckBuildOutput(slots);
    CheckWindowHooks(slots);
    CheckPlatformHooks(slots);
    return slots.empty;
}

}  // namespace app

#include "app/hook_check.h"

#include "compile/build_output.h"
#include "compile/build_state.h"
#include "core/clipboard_text.h"
#include "core/language_files.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/themes_files.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup_state.h"
#include "editor/find_replace.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_hooks.h"
#include "platform/platform_roles.h"

namespace app {
namespace {

struct SlotList {
    std::vector<std::string> empty;
    void Note(const char* record, const char* slot) { empty.push_back(std::string(record) + "." + slot); }
    template <class Slot>
    void Check(const char* record, const char* name, const Slot& slot) {
        if (!slot) Note(record, name);
    }
    // A slot of a record whose slots start as do-nothing defaults: still the default.
    template <class Slot>
    void CheckFilled(const char* record, const char* name, Slot slot, Slot unfilled) {
        if (slot == unfilled) Note(record, name);
    }
    template <class T>
    void CheckList(const char* record, const char* name, const core::SettingsListSlot<T>& slot) {
        if (!slot.load) Note(record, (std::string(name) + ".load").c_str());
        if (!slot.save) Note(record, (std::string(name) + ".save").c_str());
    }
};

// Each expands a record's own list of its slots, with the check's `slots`, `record` (the
// record's name in the report) and `hooks` (the record) in scope; `unfilled` is a
// record of do-nothing defaults.
#define VOSTREL_CHECK_HOOK(type, name) slots.Check(record, #name, hooks.name);
#define VOSTREL_CHECK_LIST(type, name) slots.CheckList(record, #name, hooks.name);
#define VOSTREL_CHECK_FILLED(type, name, unfilledValue) \
    slots.CheckFilled(record, #name, hooks.name, unfilled.name);

void CheckCoreHooks(SlotList& slots) {
    {
        const char* record = "settings";
        const core::SettingsHooks& hooks = core::SettingsHooksTable();
        VOSTREL_SETTINGS_HOOKS(VOSTREL_CHECK_LIST, VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "settingsLocation";
        const core::SettingsLocationState& hooks = core::SettingsLocation();
        VOSTREL_SETTINGS_LOCATION_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "themes";
        const core::ThemeHooks& hooks = core::ThemeHooksTable();
        VOSTREL_THEME_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "languageFiles";
        const core::LanguageFilesState& hooks = core::LanguageFiles();
        VOSTREL_LANGUAGE_FILES_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "clipboardText";
        const core::ClipboardTextState& hooks = core::ClipboardText();
        VOSTREL_CLIPBOARD_TEXT_HOOKS(VOSTREL_CHECK_HOOK)
    }
}

void CheckEditorHooks(SlotList& slots) {
    {
        const char* record = "documents";
        const editor::DocumentHooks& hooks = editor::Documents().hooks;
        VOSTREL_DOCUMENT_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "editorSetup";
        const editor::EditorSetupState& hooks = editor::EditorSetup();
        VOSTREL_EDITOR_SETUP_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "language";
        const editor::LanguageHooks& hooks = editor::Language().hooks;
        VOSTREL_LANGUAGE_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "findReplace";
        const editor::FindReplaceHooks& hooks = editor::FindReplaceHooksTable();
        VOSTREL_FIND_REPLACE_HOOKS(VOSTREL_CHECK_HOOK)
    }
}

void CheckBuildHooks(SlotList& slots) {
    {
        const char* record = "build";
        const compile::BuildHooks& hooks = compile::Builds().hooks;
        VOSTREL_BUILD_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "buildOutput";
        const compile::BuildOutput& hooks = compile::Output();
        const compile::BuildOutput unfilled;
        VOSTREL_BUILD_OUTPUT_SLOTS(VOSTREL_CHECK_FILLED)
    }
}

void CheckWindowHooks(SlotList& slots) {
    {
        const char* record = "mainWindow";
        const mainwindow::MainWindowHooks& hooks = mainwindow::Hooks();
        VOSTREL_MAIN_WINDOW_HOOKS(VOSTREL_CHECK_HOOK)
    }
    {
        const char* record = "menus";
        const mainwindow::MenuSources& hooks = mainwindow::Sources();
        VOSTREL_MENU_SOURCES(VOSTREL_CHECK_HOOK)
    }
}

void CheckPlatformHooks(SlotList& slots) {
    const char* record = "platform";
    const platform::PlatformHooks& hooks = platform::Hooks();
    VOSTREL_PLATFORM_HOOKS(VOSTREL_CHECK_HOOK)
}

}  // namespace

std::vector<std::string> ListEmptyHookSlots() {
    SlotList slots;
    CheckCoreHooks(slots);
    CheckEditorHooks(slots);
    CheckBuildHooks(slots);
    CheckWindowHooks(slots);
    CheckPlatformHooks(slots);
    return slots.empty;
}

}  // namespace app

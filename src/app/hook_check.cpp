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
// A record of plain hooks, by the list that declares them.
#define VOSTREL_CHECK_RECORD(name, hooksRecord, SLOTS) \
    do {                                               \
        const char* record = name;                     \
        const auto& hooks = hooksRecord;               \
        SLOTS(VOSTREL_CHECK_HOOK)                      \
    } while (false)

void CheckSettingsHooks(SlotList& slots) {
    const char* record = "settings";
    const core::SettingsHooks& hooks = core::SettingsHooksTable();
    VOSTREL_SETTINGS_HOOKS(VOSTREL_CHECK_LIST, VOSTREL_CHECK_HOOK)
}

void CheckCoreHooks(SlotList& slots) {
    VOSTREL_CHECK_RECORD("settingsLocation", core::SettingsLocation(), VOSTREL_SETTINGS_LOCATION_HOOKS);
    VOSTREL_CHECK_RECORD("themes", core::ThemeHooksTable(), VOSTREL_THEME_HOOKS);
    VOSTREL_CHECK_RECORD("languageFiles", core::LanguageFiles(), VOSTREL_LANGUAGE_FILES_HOOKS);
    VOSTREL_CHECK_RECORD("clipboardText", core::ClipboardText(), VOSTREL_CLIPBOARD_TEXT_HOOKS);
}

void CheckEditorHooks(SlotList& slots) {
    VOSTREL_CHECK_RECORD("documents", editor::Documents().hooks, VOSTREL_DOCUMENT_HOOKS);
    VOSTREL_CHECK_RECORD("editorSetup", editor::EditorSetup(), VOSTREL_EDITOR_SETUP_HOOKS);
    VOSTREL_CHECK_RECORD("language", editor::Language().hooks, VOSTREL_LANGUAGE_HOOKS);
    VOSTREL_CHECK_RECORD("findReplace", editor::FindReplaceHooksTable(), VOSTREL_FIND_REPLACE_HOOKS);
}

void CheckBuildOutput(SlotList& slots) {
    const char* record = "buildOutput";
    const compile::BuildOutput& hooks = compile::Output();
    const compile::BuildOutput unfilled;
    VOSTREL_BUILD_OUTPUT_SLOTS(VOSTREL_CHECK_FILLED)
}

void CheckBuildHooks(SlotList& slots) {
    VOSTREL_CHECK_RECORD("build", compile::Builds().hooks, VOSTREL_BUILD_HOOKS);
}

void CheckWindowHooks(SlotList& slots) {
    VOSTREL_CHECK_RECORD("mainWindow", mainwindow::Hooks(), VOSTREL_MAIN_WINDOW_HOOKS);
    VOSTREL_CHECK_RECORD("menus", mainwindow::Sources(), VOSTREL_MENU_SOURCES);
}

void CheckPlatformHooks(SlotList& slots) {
    VOSTREL_CHECK_RECORD("platform", platform::Hooks(), VOSTREL_PLATFORM_HOOKS);
}

}  // namespace

std::vector<std::string> ListEmptyHookSlots() {
    SlotList slots;
    CheckSettingsHooks(slots);
    CheckCoreHooks(slots);
    CheckEditorHooks(slots);
    CheckBuildHooks(slots);
    CheckBuildOutput(slots);
    CheckWindowHooks(slots);
    CheckPlatformHooks(slots);
    return slots.empty;
}

}  // namespace app

/*
 * Builds and runs the tool editor window. CreateEditorWindow lays it out once. OpenToolEditor
 * fills it from a tool of ToolListCopy, or leaves it blank for a new tool, and disables the
 * settings window. CloseToolEditor writes the fields back into that copy and enables the settings
 * window again. The only state is EditorState, which records whether the editor is open and which
 * tool index it edits; closing resets it. Widget clicks and menu commands come in through
 * HandleToolEditorEvent. Tool shortcuts are read from and written to the shortcut page's rows with
 * EntryRowShortcut and SetEntryRowShortcut.
 */
#include "settingswindow/tool_editor.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/folder_requester.h"
#include "core/settings_location.h"
#include "editor/file_requesters.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/paths.h"
#include "logic/shortcut_codes.h"
#include "logic/shortcut_rows.h"
#include "logic/text_helpers.h"
#include "logic/tool_list_edits.h"
#include "logic/tool_macros.h"
#include "logic/translations.h"
#include "mainwindow/menus.h"
#include "mainwindow/shortcut_dialog.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "platform/platform_roles.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/shortcuts_page.h"
#include "settingswindow/tools_page.h"
#include "toolkit/dialogs.h"
#include "toolkit/form_widgets.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

using mainwindow::kSettingsWindow;
using mainwindow::kToolEditorWindow;

constexpr int kWidth = 460;
constexpr int kHeight = 360;
constexpr int kLabelX = 20;
constexpr int kLabelWidth = 70;
constexpr int kRowHeight = 20;
constexpr int kBrowseWidth = 30;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
// Trigger list rows from this one onward stand for the tool shortcut slots: slot s is row
// kFirstShortcutRow + s, and a row below it gives a negative slot.
constexpr int kFirstShortcutRow = compile::TrigShortcut1;
// Passed both to AskForShortcut and to JudgeCapturedShortcut, so the answer that means "cancelled"
// is the same value in both places.
constexpr int kCaptureCancelled = -1;
constexpr const char* kBrowseText = "\xE2\x80\xA6";  // "…"
constexpr const char* kMessageTitle = "Vostrel";

// open stops a second open and makes a second close do nothing; CloseToolEditor resets both fields
// to these defaults.
struct EditorState {
    bool open = false;
    int tool = -1;  // the working copy's tool being edited; -1 for a new one
};
EditorState& Editor() {
    static EditorState state;
    return state;
}

// Every widget the editor creates is placed directly in kToolEditorWindow.
tk::WidgetParent InEditor() {
    return {kToolEditorWindow, -1, -1};
}

// The fields of the tool: a label each, its entry to the right of it, and "…" buttons.
// The labels and the options are as wide as their texts need, and the window grows to
// hold them.
struct Field {
    int entry;
    int top;
    const char* key;
    int button;  // -1: none
};
// Rows sit 25 pixels apart, and each label is drawn 3 pixels below its entry's top. The
// executable, parameters and folder rows get a button; the name row has none.
constexpr Field kFields[] = {
    {kToolExecutableEntry, 30, "ExtTools.Executable", kToolExecutableButton},
    {kToolNameEntry, 55, "ExtTools.Name", -1},
    {kToolParametersEntry, 80, "ExtTools.Parameters", kToolMacroButton},
    {kToolFolderEntry, 105, "ExtTools.Directory", kToolFolderButton},
};
// Added to each widget's best width before widths are compared or applied.
constexpr int kTextMargin = 6;

// Returns the largest best width plus kTextMargin among the widgets, but never less than `least`;
// with an empty list it returns `least`.
int WidestOf(const std::vector<int>& widgets, int least) {
    int widest = least;
    for (int widget : widgets) widest = std::max(widest, tk::WidgetBestWidth(widget) + kTextMargin);
    return widest;
}

// When the window already exists this returns true and builds nothing, so field contents must come
// from LoadFields on every open. The window starts invisible; OpenToolEditor shows it. Labels and
// option boxes are made before anything else, so their best widths can size the window before the
// other widgets are placed.
bool CreateEditorWindow() {
    if (tk::IsWindow(kToolEditorWindow)) return true;
    const unsigned flags = tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowDialog |
                           tk::WindowInvisible | tk::WindowParentCentered;
    if (tk::OpenWindow(kToolEditorWindow, 0, 0, kWidth, kHeight, "", flags, kSettingsWindow) < 0)
        return false;
    std::vector<int> labels, boxes;
    for (const Field& field : kFields)
        labels.push_back(tk::CreateLabel(tk::AnyNumber, InEditor(),
                                         {kLabelX, field.top + 3, kLabelWidth, kRowHeight},
                                         core::Translate(field.key) + ":"));
    // Boxes start at 0,0 and are moved into place further down, once the options frame width is
    // known.
    for (int i = 0; i <= kToolLastOptionBox - kToolFirstOptionBox; ++i)
        boxes.push_back(tk::CreateCheckBox(kToolFirstOptionBox + i, InEditor(),
                                           {0, 0, kRowHeight, kRowHeight}, compile::ToolFlagText(i)));
    // half = (460 - 30) / 2 = 215. If the widest option box needs 245, optionsWidth = 245 + 20 =
    // 265 and w = 215 + 265 + 30 = 510. If it needs no more than 195, optionsWidth = 215 and w
    // stays 460. The triggers frame uses half and does not grow.
    const int labelWidth = WidestOf(labels, kLabelWidth);
    const int half = (kWidth - 30) / 2;
    const int optionsWidth = WidestOf(boxes, half - 20) + 20;
    const int w = std::max(kWidth, half + optionsWidth + 30);
    tk::ResizeWindow(kToolEditorWindow, -1, -1, w, kHeight);

    tk::CreateFrame(tk::AnyNumber, InEditor(), {10, 10, w - 20, 130}, core::Translate("ExtTools.Tool"));
    const int entryX = kLabelX + labelWidth;
    // With a 70 pixel label column: entryX = 90 and entryWidth = 460 - 20 - 30 - 90 = 320. The
    // browse button then ends at 440, which is w - 20, the frame's inner edge.
    const int entryWidth = w - 20 - kBrowseWidth - entryX;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        const Field& field = kFields[i];
        tk::ResizeWidget(labels[i], -1, -1, labelWidth, -1);
        tk::CreateEntry(field.entry, InEditor(), {entryX, field.top, entryWidth, kRowHeight}, "");
        if (field.button >= 0)
            tk::CreateButton(field.button, InEditor(),
                             {entryX + entryWidth, field.top, kBrowseWidth, kRowHeight}, kBrowseText);
        platform::Roles().entryCreated(tk::NativeWidgetId(field.entry));
    }

    tk::CreateFrame(tk::AnyNumber, InEditor(), {10, 150, half, 200}, core::Translate("ExtTools.Triggers"));
    // A single column as wide as the list. It gets one row per trigger, including the shortcut
    // rows, whose texts ShowToolShortcutRows rewrites later.
    tk::CreateColumnList(kToolTriggerList, InEditor(), {20, 170, half - 20, 170}, true, false);
    tk::AddListColumn(kToolTriggerList, "", half - 20);
    for (int row = 0; row < compile::kToolTriggerCount; ++row)
        tk::AddListRow(kToolTriggerList, compile::ToolTriggerName(row));

    const int optionsX = half + 20;
    tk::CreateFrame(tk::AnyNumber, InEditor(), {optionsX, 150, optionsWidth, 130},
                    core::Translate("ExtTools.Flags"));
    for (std::size_t i = 0; i < boxes.size(); ++i)
        tk::ResizeWidget(boxes[i], optionsX + 10, 170 + 20 * static_cast<int>(i),
                         std::min(tk::WidgetBestWidth(boxes[i]) + kTextMargin, optionsWidth - 20), -1);
    tk::CreateButton(kToolCancelButton, InEditor(), {w - 180, kHeight - 45, kButtonWidth, kButtonHeight},
                     core::Translate("Misc.Cancel"));
    tk::CreateButton(kToolOkButton, InEditor(), {w - 90, kHeight - 45, kButtonWidth, kButtonHeight},
                     core::Translate("Misc.OK"), true);
    // Return and Escape arrive as the menu commands SWM_Enter and SWM_Escape, which
    // HandleMenuChoice turns into OK and Cancel. Without a menu definition, these two are the only
    // window shortcuts.
    tk::AddWindowShortcut(kToolEditorWindow, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(kToolEditorWindow, tk::KeyEscape, core::SWM_Escape);
    if (auto* definition = mainwindow::ProgramMenuDefinition())
        mainwindow::InstallWindowShortcuts(*definition, kToolEditorWindow);
    return true;
}

// Trimmed and unquoted text, used only to pick the starting folder of the requesters.
std::string FieldText(int entry) {
    return compile::StripQuotes(core::TrimBlanks(tk::GetWidgetText(entry)));
}

// Slots are 0-based and the menu entry names are 1-based: slot 0 gives "ExtTools.Shortcut1" and
// slot 4 gives "ExtTools.Shortcut5".
std::string ShortcutMmid(int slot) {
    return "ExtTools.Shortcut" + std::to_string(slot + 1);
}

// A null tool empties every entry and unchecks every trigger row and option box.
void LoadFields(const compile::ExternalTool* tool) {
    tk::SetWidgetText(kToolExecutableEntry, tool ? tool->executable : "");
    tk::SetWidgetText(kToolNameEntry, tool ? tool->name : "");
    tk::SetWidgetText(kToolParametersEntry, tool ? tool->parameters : "");
    tk::SetWidgetText(kToolFolderEntry, tool ? tool->workingFolder : "");
    for (int row = 0; row < compile::kToolTriggerCount; ++row)
        tk::SetListRowChecked(kToolTriggerList, row, tool && (tool->triggers & compile::TriggerBit(row)));
    for (int i = 0; i <= kToolLastOptionBox - kToolFirstOptionBox; ++i) {
        // Option box i stands for ToolFlagRows()[i], the same index CreateEditorWindow used for
        // its text.
        const std::uint32_t bit = compile::ToolFlagRows()[static_cast<std::size_t>(i)].bit;
        tk::SetWidgetState(kToolFirstOptionBox + i, tool && (tool->flags & bit) ? 1 : 0);
    }
}

// Entry texts are passed as typed, not trimmed. Trigger and option bits are only ever ORed in
// here, one for each checked row or box.
compile::ToolEditorFields ReadFields() {
    compile::ToolEditorFields fields;
    fields.executable = tk::GetWidgetText(kToolExecutableEntry);
    fields.name = tk::GetWidgetText(kToolNameEntry);
    fields.parameters = tk::GetWidgetText(kToolParametersEntry);
    fields.folder = tk::GetWidgetText(kToolFolderEntry);
    for (int row = 0; row < compile::kToolTriggerCount; ++row)
        if (tk::IsListRowChecked(kToolTriggerList, row)) fields.triggers |= compile::TriggerBit(row);
    for (int i = 0; i <= kToolLastOptionBox - kToolFirstOptionBox; ++i)
        if (tk::GetWidgetState(kToolFirstOptionBox + i) == 1)
            fields.options |= compile::ToolFlagRows()[static_cast<std::size_t>(i)].bit;
    return fields;
}

void BrowseExecutable() {
    std::string start = FieldText(kToolExecutableEntry);
    if (start.empty()) start = core::SettingsLocation().programFolder;
    const bool windows = core::CurrentPlatformRules().flavor == core::PlatformFlavor::Windows;
    // Outside Windows, climbs to the parent folder while the path still contains ".app/", so the
    // requester does not start inside an application bundle.
    if (!windows)
        while (start.find(".app/") != std::string::npos) start = core::GetParentFolder(start);
    const std::string chosen = editor::RequestOpenFile(
        core::Translate("ExtTools.Executable"), start,
        core::TranslateFilter(windows ? "Filters.CompilerWin" : "Filters.CompilerMac"), 0, false);
    // An empty answer means the requester was cancelled, and every field stays as it was.
    if (chosen.empty()) return;
    tk::SetWidgetText(kToolExecutableEntry, chosen);
    // The name is filled from the executable only when it is blank, so a name the user typed is
    // kept. Focus and selection then move to the name so the user can overwrite it at once.
    if (core::TrimBlanks(tk::GetWidgetText(kToolNameEntry)).empty())
        tk::SetWidgetText(kToolNameEntry, compile::ToolNameFromExecutable(chosen));
    tk::SetWidgetFocus(kToolNameEntry);
    tk::SelectEntryText(kToolNameEntry);
}

void BrowseFolder() {
    std::string start = FieldText(kToolFolderEntry);
    // The starting folder is the folder field if set, otherwise the executable's parent folder,
    // otherwise the program folder.
    if (start.empty()) {
        const std::string executable = FieldText(kToolExecutableEntry);
        start =
            executable.empty() ? core::SettingsLocation().programFolder : core::GetParentFolder(executable);
    }
    const std::string chosen = core::ChooseFolder(core::Translate("ExtTools.Directory"), start);
    if (chosen.empty()) return;
    tk::SetWidgetText(kToolFolderEntry, chosen);
    tk::SetWidgetFocus(kToolFolderEntry);
}

void InsertMacro(int row) {
    const std::string token = compile::GetMacroToken(row);
    // The platform insertion at the caret is tried first. When it returns false, the token
    // replaces the entry's selection instead.
    if (!platform::Roles().insertAtCaret(tk::NativeWidgetId(kToolParametersEntry), token))
        tk::ReplaceEntrySelection(kToolParametersEntry, token);
    tk::SetWidgetFocus(kToolParametersEntry);
}

void ShowParameterHelp() {
    tk::MessageBox(
        kMessageTitle,
        core::TranslateWithValues("ExtTools.ParamHelpText",
                                  {{"PARAM1", compile::GetMacroToken(compile::MacroFile)},
                                   {"PARAM2", compile::GetMacroToken(compile::MacroCompiler)},
                                   {"ENVAR1", compile::ToolEnvironmentName(compile::MacroFile)},
                                   {"ENVAR2", compile::ToolEnvironmentName(compile::MacroCompiler)}}),
        tk::MessageInfo);
}

// Commands from SWM_AddonMacroFirst up to SWM_AddonMacroFirst + kToolMacroCount - 1 come from the
// macro popup. Each maps back to its token index; for example, SWM_AddonMacroFirst + 2 inserts
// token 2.
void HandleMenuChoice(int command) {
    if (command >= core::SWM_AddonMacroFirst &&
        command < core::SWM_AddonMacroFirst + compile::kToolMacroCount) {
        InsertMacro(command - core::SWM_AddonMacroFirst);
        return;
    }
    switch (command) {
        case core::SWM_AddonMacroHelp:
            ShowParameterHelp();
            break;
        case core::SWM_Enter:
            CloseToolEditor(true);
            break;
        case core::SWM_Escape:
            CloseToolEditor(false);
            break;
        case core::SWM_Quit:
            // The editor does not quit by itself; the quit command is handed on to the main
            // window.
            tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Quit);
            break;
        default:
            break;
    }
}

void HandleWidget(const tk::ToolkitEvent& event) {
    switch (static_cast<int>(event.object)) {
        case kToolExecutableButton:
            // A browse click handled after the editor has closed does nothing. This covers the
            // click that OpenToolEditor posts for a new tool.
            if (Editor().open) BrowseExecutable();
            break;
        case kToolMacroButton:
            ShowMacroMenu();
            break;
        case kToolFolderButton:
            BrowseFolder();
            break;
        case kToolTriggerList:
            // Only a double click assigns a shortcut. The payload is the row, and plain trigger
            // rows give a slot out of range, which is ignored.
            if (event.subtype == tk::WidgetLeftDoubleClick) {
                const int slot = static_cast<int>(event.payload) - kFirstShortcutRow;
                if (slot >= 0 && slot < compile::kToolShortcutCount) AssignToolShortcut(slot);
            }
            break;
        case kToolOkButton:
            CloseToolEditor(true);
            break;
        case kToolCancelButton:
            CloseToolEditor(false);
            break;
        default:
            break;
    }
}

}  // namespace

bool IsToolEditorOpen() {
    return Editor().open;
}

void OpenToolEditor(int tool) {
    if (Editor().open && tk::IsWindow(kToolEditorWindow)) return;
    auto& tools = ToolListCopy();
    // Indexes past the copy are ignored; -1 opens a blank editor for a new tool.
    if (tool >= static_cast<int>(tools.size())) return;
    if (!CreateEditorWindow()) return;
    // The settings window is disabled before the fields are filled and stays disabled until
    // CloseToolEditor.
    tk::DisableWindow(kSettingsWindow, true);
    Editor().tool = tool;
    if (tool >= 0) {
        // Check marks toggled on the tools page are folded into the copy first. Otherwise
        // LoadFields, and the flags CloseToolEditor passes on, would not see them.
        ReadToolChecks();
        tk::SetWindowTitle(kToolEditorWindow, core::Translate("ExtTools.Edit"));
        LoadFields(&tools[static_cast<std::size_t>(tool)]);
    } else {
        tk::SetWindowTitle(kToolEditorWindow, core::Translate("ExtTools.New"));
        LoadFields(nullptr);
    }
    // All five shortcut rows are read back from the shortcut page, so they show any change not yet
    // applied.
    ShowToolShortcutRows(-1);
    tk::HideWindow(kToolEditorWindow, false);
    tk::SetActiveWindow(kToolEditorWindow);
    tk::SetWidgetFocus(kToolExecutableEntry);
    Editor().open = true;
    // For a new tool, a click on the executable button is posted. The requester opens only once
    // that event is processed through HandleWidget, after the editor is visible and marked open.
    if (tool < 0)
        tk::EventPost({tk::WidgetEvent, kToolEditorWindow, kToolExecutableButton, tk::WidgetLeftClick, 0});
}

void CloseToolEditor(bool accept) {
    if (!Editor().open) return;
    auto& tools = ToolListCopy();
    int row = Editor().tool;
    if (accept) {
        // The tool's current flags go to MakeToolFromFields; a new tool passes 0.
        const std::uint32_t previous = row >= 0 ? tools[static_cast<std::size_t>(row)].flags : 0;
        const compile::ExternalTool tool = compile::MakeToolFromFields(ReadFields(), previous);
        if (row < 0) {
            // The appended row's index replaces -1, so the new tool is the row selected below.
            // After cancelling a new tool, row stays -1 and is passed on as is.
            row = AppendToolRow(tool);
        } else {
            tools[static_cast<std::size_t>(row)] = tool;
            ShowToolRow(row);
        }
    }
    tk::CloseWindow(kToolEditorWindow);
    // Shortcut changes made with AssignToolShortcut already sit in the shortcut page's rows and
    // stay there even when the editor is cancelled.
    Editor() = {};
    tk::DisableWindow(kSettingsWindow, false);
    tk::SetActiveWindow(kSettingsWindow);
    tk::SelectListRow(kToolList, row);
    tk::SetWidgetFocus(kToolList);
}

int HandleToolEditorEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::CloseRequestEvent:
            CloseToolEditor(false);
            break;
        case tk::WidgetEvent:
            HandleWidget(event);
            break;
        case tk::MenuChoiceEvent:
            HandleMenuChoice(static_cast<int>(event.object));
            break;
        default:
            break;
    }
    // Every event is reported as handled with 0.
    return 0;
}

// The popup is built on the first call and reused after that. Its item commands are the ones
// HandleMenuChoice maps back to macro tokens.
void ShowMacroMenu() {
    const int menu = mainwindow::kToolParametersPopup;
    if (!tk::IsMenu(menu)) {
        tk::CreatePopupMenu(menu);
        for (int row = 0; row < compile::kToolMacroCount; ++row)
            tk::AddMenuItem(menu, core::SWM_AddonMacroFirst + row, compile::GetMacroToken(row));
        tk::AddMenuSeparator(menu);
        tk::AddMenuItem(menu, core::SWM_AddonMacroHelp, core::TranslatePlain("ExtTools.ParamHelp"));
    }
    tk::ShowPopupMenu(menu, kToolEditorWindow);
}

// With slot -1 all five rows are rewritten; with slot 2, only row kFirstShortcutRow + 2. Each text
// is the trigger name, followed by the shortcut's description in parentheses when the row holds a
// nonzero code.
void ShowToolShortcutRows(int slot) {
    for (int s = 0; s < compile::kToolShortcutCount; ++s) {
        if (slot >= 0 && s != slot) continue;
        std::string text = compile::ToolTriggerName(kFirstShortcutRow + s);
        const int code = EntryRowShortcut(ShortcutMmid(s));
        if (code != 0) text += " (" + mainwindow::DescribeShortcut(code, 0) + ")";
        tk::SetListCell(kToolTriggerList, kFirstShortcutRow + s, 0, text);
    }
}

void AssignToolShortcut(int slot) {
    if (slot < 0 || slot >= compile::kToolShortcutCount) return;
    auto* definition = mainwindow::ProgramMenuDefinition();
    const std::string mmid = ShortcutMmid(slot);
    // Nothing happens when there is no menu definition or it has no "ExtTools.ShortcutN" entry for
    // this slot.
    if (!definition || !mainwindow::FindMenuEntry(definition, mmid)) return;
    const std::string name = compile::ToolTriggerName(kFirstShortcutRow + slot);
    const int row = kFirstShortcutRow + slot;
    // A refused key shows the message and asks again. An unrecognized key shows its message and
    // stops. Cancelling stops with nothing changed. Removed and Accepted fall through with `code`
    // set by JudgeCapturedShortcut.
    for (;;) {
        const int current = EntryRowShortcut(mmid);
        const int answer =
            mainwindow::AskForShortcut(core::Translate("Shortcuts.Shortcut"),
                                       core::TranslateWithValues("Shortcuts.Prompt", {{"NAME", name}}),
                                       current, kCaptureCancelled, kToolEditorWindow);
        int code = 0;
        switch (mainwindow::JudgeCapturedShortcut(answer, kCaptureCancelled, definition, code)) {
            case mainwindow::CaptureVerdict::Cancelled:
                return;
            case mainwindow::CaptureVerdict::Refused:
                tk::MessageBox(kMessageTitle, mainwindow::ShortcutMessage(), tk::MessageWarning);
                continue;
            case mainwindow::CaptureVerdict::NotRecognized:
                tk::MessageBox(kMessageTitle, core::Translate("Shortcuts.NotRecognized"), tk::MessageWarning);
                return;
            case mainwindow::CaptureVerdict::Removed:
            case mainwindow::CaptureVerdict::Accepted:
                break;
        }
        // SetEntryRowShortcut also takes the code away from any other row that held it, so all
        // five rows are redrawn, not only this one.
        if (code != current) SetEntryRowShortcut(mmid, code);
        ShowToolShortcutRows(-1);
        // The trigger row is checked when it now has a shortcut and unchecked when the shortcut
        // was removed.
        tk::SetListRowChecked(kToolTriggerList, row, code != 0);
        return;
    }
}

// A selected row inside the copy opens that tool. With no selection and allowNew, a new tool is
// opened. A selection past the end of the copy does nothing.
void EditSelectedTool(bool allowNew) {
    const int row = tk::SelectedListRow(kToolList);
    if (row >= 0 && row < static_cast<int>(ToolListCopy().size()))
        OpenToolEditor(row);
    else if (row < 0 && allowNew)
        OpenToolEditor(-1);
}

}  // namespace settingswindow

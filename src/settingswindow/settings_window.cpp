/*
 * Builds the settings window on its first opening and runs it. CreateSettingsWindow makes the page
 * list, one container per page filled by BuildPage, and the OK, Apply and Cancel buttons, and
 * records the page of each mapped field. Table-driven pages stack rows of the settings table; the
 * others place their widgets by hand. OpenSettings loads the fields from the current settings and
 * shows the window, HandleSettingsEvent routes clicks and window commands, and CloseSettings
 * applies and writes the settings when asked, leaving the window open when applying fails. All of
 * these share the state from SettingsWindow().
 */
#include "settingswindow/settings_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "compile/build_state.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/settings_keys.h"
#include "logic/translations.h"
#include "mainwindow/find_window.h"
#include "mainwindow/help_find.h"
#include "mainwindow/layout.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "platform/platform_roles.h"
#include "settingswindow/colors_page.h"
#include "settingswindow/field_map.h"
#include "settingswindow/font_choice.h"
#include "settingswindow/language_page.h"
#include "settingswindow/settings_apply.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/shortcuts_page.h"
#include "settingswindow/tool_editor.h"
#include "settingswindow/tools_page.h"
#include "toolkit/canvas.h"
#include "toolkit/editor_widget.h"
#include "toolkit/form_widgets.h"
#include "toolkit/shortcuts.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

// A reference to the same single object that the pages and applying reach through
// SettingsWindow().
SettingsWindowState& state = SettingsWindow();

using mainwindow::kMainWindow;
using mainwindow::kSettingsWindow;

// Passed as the widget number for frames and captions, which code never looks up.
constexpr int kAnyNumber = -1;
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 505;
constexpr int kListX = 10;
constexpr int kListWidth = 150;
// Pages start to the right of the list: 10 + 150 + 10 = 170.
constexpr int kPageX = 170;
constexpr int kBottomMargin = 60;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 25;
constexpr int kRowHeight = 20;
constexpr int kLabelHeight = 17;
constexpr int kSmallButtonHeight = 22;
constexpr int kBrowseWidth = 30;
constexpr int kDigitsWidth = 40;
constexpr const char* kBrowseText = "\xE2\x80\xA6";  // "…"
// Plain forms: rows stacked from the first row's top, a gap between blocks; a caption
// sits a little lower than the field beside it.
constexpr int kFirstRowTop = 20;
constexpr int kBlockGap = 10;
constexpr int kCaptionDrop = 3;
constexpr int kCheckX = 10;
// The caption column of the rows that put a field after their caption.
constexpr int kCaptionX = 27;
constexpr int kCaptionWidth = 140;
// 27 + 140 = 167: a field placed after its caption starts where the caption column ends.
constexpr int kFieldX = kCaptionX + kCaptionWidth;
// Option buttons after their caption start sooner: their captions are short and two
// buttons share the row.
constexpr int kOptionCaptionWidth = 105;
// 27 + 105 = 132.
constexpr int kOptionsX = kCaptionX + kOptionCaptionWidth;

// Caption keys of the 16 pages in page-number order: entry i is row i of the page list and the
// caption of page i's frame.
constexpr const char* kPageKeys[kPageCount] = {
    "Settings.UserInterface", "Settings.Language",      "Settings.Toolbar",      "Settings.Sidebar",
    "Settings.FileTabs",      "Settings.Compiler",      "Settings.CodeEditor",   "Settings.Shortcuts",
    "Settings.Folding",       "Settings.AutoFeatures",  "Settings.ColorStyles",  "Settings.PreviewTheme",
    "Settings.ExtTools",      "Settings.Compatibility", "Settings.ImportExport", "Settings.About",
};

// The page being built: its container and inner width.
struct Page {
    // Stays -1 until the page's container is created.
    int container = -1;
    int width = 0;
    int height = 0;
    bool newGroup = true;  // the next option button starts a group
};

// A page's widgets are children of its container inside the settings window.
tk::WidgetParent In(const Page& page) {
    return {kSettingsWindow, page.container, -1};
}

// A check box at x, narrowed to what its caption needs.
// Room a control may take up to the page's right edge (its frame's border).
constexpr int kPageEdge = 4;

// The width a control with a caption takes: what its caption needs, up to the page's edge.
void FitToCaption(const Page& page, int widget, int x) {
    const int best = tk::WidgetBestWidth(widget);
    // The width is changed only when the toolkit reports a best width above 0. Example: page width
    // 360, x 10 and a best width of 400 give 360 - 10 - 4 = 346.
    if (best > 0) tk::ResizeWidget(widget, -1, -1, std::min(best, page.width - x - kPageEdge), -1);
}

// A check box at x, as wide as its caption needs.
void AddCheck(Page& page, int widget, int top, const std::string& caption, int x = kCheckX) {
    // The box is created as wide as the page allows, with an x margin on both sides, and then
    // narrowed. A check box also ends any option group before it.
    tk::CreateCheckBox(widget, In(page), {x, top, page.width - 2 * x, kRowHeight}, caption);
    FitToCaption(page, widget, x);
    page.newGroup = true;
}

// The settings table's row of a widget (its number, or an option button's).
const core::SettingsWidget& TableWidget(int widget) {
    // An empty row, returned when no table row holds the widget.
    static const core::SettingsWidget kNone{};
    for (const core::SettingsKey& row : core::SettingsKeyTable()) {
        // A row's own widget counts only when its kind is not None; option buttons are matched in
        // every row.
        if (row.widget.kind != core::SettingsWidgetKind::None && row.widget.widget == widget)
            return row.widget;
        for (int i = 0; i < row.widget.optionCount; ++i)
            if (row.widget.options[static_cast<std::size_t>(i)].widget == widget) return row.widget;
    }
    return kNone;
}

std::string TableCaption(int widget) {
    return core::Translate(TableWidget(widget).captionKey);
}

// The check box of a table row, on a page that places its widgets itself.
void AddTableCheck(Page& page, int widget, int top, int x = kCheckX) {
    AddCheck(page, widget, top, TableCaption(widget), x);
}

// Declared here because AddOption binds it before its definition further down.
void RememberClickTime(int widget);

void AddOption(Page& page, int widget, int x, int top, int width, const std::string& caption) {
    // page.newGroup makes this button start a new group; later buttons join that group until
    // EndOptionGroup or a check box sets newGroup again.
    tk::CreateRadioButton(widget, In(page), {x, top, width, kRowHeight}, caption, page.newGroup);
    // The button is widened only when its caption needs more than the width given.
    if (tk::WidgetBestWidth(widget) > width) FitToCaption(page, widget, x);
    page.newGroup = false;
    // Each click on the button records its time; two quick clicks on the same button act as Enter.
    tk::BindWidgetEvent(widget, [widget](const tk::ToolkitEvent&) {
        RememberClickTime(widget);
        return false;
    });
}

void EndOptionGroup(Page& page) {
    page.newGroup = true;
}

void AddLabel(const Page& page, int x, int top, int width, const std::string& text) {
    tk::CreateLabel(kAnyNumber, In(page), {x, top, width, kLabelHeight}, text);
}

void AddEntry(const Page& page, int widget, int x, int top, int width) {
    tk::CreateEntry(widget, In(page), {x, top, width, kRowHeight}, "");
}

void AddDigits(const Page& page, int widget, int x, int top) {
    AddEntry(page, widget, x, top, kDigitsWidth);
    // Digits-only entries keep anything but digits out of the number fields.
    tk::SetEntryFlags(widget, tk::EntryDigitsOnly);
}

void AddButton(const Page& page, int widget, int x, int top, int width, int height, const std::string& text) {
    tk::CreateButton(widget, In(page), {x, top, width, height}, text);
}

void AddBrowse(const Page& page, int widget, int top) {
    // The "…" button starts 40 before the page's right edge and is 30 wide, so 10 is left before
    // the edge.
    AddButton(page, widget, page.width - 40, top, kBrowseWidth, kRowHeight, kBrowseText);
}

// A font field: caption, entry and "…" button (numbered after the field) in one row.
void AddFontField(const Page& page, int field, int top) {
    AddLabel(page, kCaptionX, top + kCaptionDrop, kCaptionWidth, TableCaption(field) + ":");
    // The entry stops 40 before the right edge, where the button placed by AddBrowse begins; that
    // button takes the number after the field.
    AddEntry(page, field, kFieldX, top, page.width - kFieldX - 40);
    AddBrowse(page, field + 1, top);
}

std::string OptionCaption(const core::SettingsOption& option) {
    // An option caption may carry a USER placeholder, which is filled with the current user's
    // name.
    return core::TranslateWithValues(option.captionKey, {{"USER", tk::UserName()}});
}

// Option buttons side by side from x: each takes an equal share of the row, or what its
// caption needs when that is more, and the next follows it.
void AddOptionsInOneLine(Page& page, const core::SettingsWidget& w, int x, int top) {
    // Example: page width 360, x 132 and two options give a share of (360 - 132 - 10) / 2 = 109. A
    // first caption that needs 130 takes 130, and the second button then starts at 262.
    const int share = (page.width - x - kCheckX) / w.optionCount;
    for (int i = 0; i < w.optionCount; ++i) {
        const core::SettingsOption& option = w.options[static_cast<std::size_t>(i)];
        AddOption(page, option.widget, x, top, share, OptionCaption(option));
        const int width = std::max(tk::WidgetBestWidth(option.widget), share);
        // Each width is capped by what is left from the current x to the page margin, but x still
        // advances by the uncapped width.
        tk::ResizeWidget(option.widget, -1, -1, std::min(width, page.width - x - kCheckX), -1);
        x += width;
    }
}

// The option buttons of a row stacked from `top`: under their caption when they have
// one, or after it on their row. Returns the top below them.
int AddTableOptions(Page& page, const core::SettingsWidget& w, int top) {
    int x = kCheckX;
    // Three layouts: a caption beside the buttons (they start at 132), a caption on its own row
    // above them (they start at 27, one row lower), or no caption (they start at 10).
    if (*w.captionKey && (w.flags & core::kCaptionBeside)) {
        AddLabel(page, kCaptionX, top + kCaptionDrop, kOptionCaptionWidth, core::Translate(w.captionKey));
        x = kOptionsX;
    } else if (*w.captionKey) {
        x = kCaptionX;
        AddLabel(page, x, top + kCaptionDrop, page.width - x - kCheckX, core::Translate(w.captionKey));
        top += kRowHeight;
    }
    // In one line the buttons share a single row; otherwise each button takes its own row.
    if (w.flags & core::kInOneLine) {
        AddOptionsInOneLine(page, w, x, top);
        top += kRowHeight;
    } else {
        for (int i = 0; i < w.optionCount; ++i, top += kRowHeight) {
            const core::SettingsOption& option = w.options[static_cast<std::size_t>(i)];
            AddOption(page, option.widget, x, top, page.width - x - kCheckX, OptionCaption(option));
        }
    }
    // The group ends here, so option buttons in the next row start a group of their own.
    EndOptionGroup(page);
    return top;
}

// A caption that takes a second line when its text is wider than the room it has.
// Returns its height.
int AddFittedLabel(const Page& page, int x, int top, int width, const std::string& text) {
    const int label = tk::CreateLabel(kAnyNumber, In(page), {x, top, width, kLabelHeight}, text);
    // One line when the caption fits; otherwise it is broken at the blank nearest its middle and
    // the label is made 34 high.
    if (tk::WidgetBestWidth(label) <= width) return kLabelHeight;
    tk::SetWidgetText(label, BreakNearMiddle(text));
    tk::ResizeWidget(label, -1, -1, -1, 2 * kLabelHeight);
    return 2 * kLabelHeight;
}

// An entry under its caption (two lines when the caption needs them), with a "…" button
// after it when the row has one. Returns the top below it.
int AddEntryUnderCaption(Page& page, const core::SettingsWidget& w, int top) {
    const int width = page.width - kCaptionX - kCheckX;
    const int captionHeight =
        AddFittedLabel(page, kCaptionX, top + kCaptionDrop, width, core::Translate(w.captionKey));
    // The entry goes one row below the caption, 17 further down when the caption took two lines:
    // 20 or 37 in all.
    top += kRowHeight + captionHeight - kLabelHeight;
    if (w.flags & core::kBrowseButton) {
        AddEntry(page, w.widget, kCaptionX, top, width - kBrowseWidth);
        // The browse button takes the widget number after the entry's.
        AddBrowse(page, w.widget + 1, top);
    } else {
        AddEntry(page, w.widget, kCaptionX, top, width);
    }
    return top + kRowHeight;
}

// A check box whose caption is a sentence with a number in it: the box takes the
// caption's first part, the digits and the second part follow on its row when they fit
// there, else they start the row below. Returns the top below them.
int AddCheckSentence(Page& page, const core::SettingsWidget& box, const core::SettingsWidget& digits,
                     int top) {
    constexpr int kGap = 5;
    // A second row stands a little apart from the box above it and the row below it.
    constexpr int kWrapGap = 2;
    // The box shows variant 0 of its own caption key; the label after the digits shows variant 1
    // of the digits row's key.
    AddCheck(page, box.widget, top, core::TranslateVariant(box.captionKey, 0));
    const int after = tk::CreateLabel(kAnyNumber, In(page), {0, 0, page.width - 2 * kCheckX, kLabelHeight},
                                      core::TranslateVariant(digits.captionKey, 1));
    // At least 1, so a label with no reported best width still gets a positive width.
    const int afterWidth = std::max(1, tk::WidgetBestWidth(after));
    int x = kCheckX + tk::WidgetWidth(box.widget) + kGap;
    int below = 0;
    // Example: page width 360 and a box 200 wide put the digits at 10 + 200 + 5 = 215. The row
    // fits only if 215 + 40 + 5 plus the label's width is at most 350, so a label wider than 90
    // wraps to x 27, one row and 2 lower.
    if (x + kDigitsWidth + kGap + afterWidth > page.width - kCheckX) {
        x = kCaptionX;
        top += kRowHeight + kWrapGap;
        below = 2 * kWrapGap;
    }
    AddDigits(page, digits.widget, x, top);
    tk::ResizeWidget(after, x + kDigitsWidth + kGap, top + kCaptionDrop, afterWidth, -1);
    // After a wrap the next row starts 4 lower than usual: 2 above the second row and 2 below it.
    return top + kRowHeight + below;
}

// One row of a plain form at `top`; returns the top of the next row.
int AddTableRow(Page& page, const core::SettingsWidget& w, int top) {
    const std::string caption = core::Translate(w.captionKey);
    switch (w.kind) {
        case core::SettingsWidgetKind::Check:
            AddCheck(page, w.widget, top, caption);
            // A visible box takes one row; a hidden box returns the same top, so it takes no room.
            if (!(w.flags & core::kHidden)) return top + kRowHeight;
            // Kept hidden: it still carries its setting through opening and applying.
            tk::HideWidget(w.widget, true);
            return top;
        case core::SettingsWidgetKind::Options:
            return AddTableOptions(page, w, top);
        case core::SettingsWidgetKind::Digits:
            AddLabel(page, kCaptionX, top + kCaptionDrop, kCaptionWidth, caption);
            AddDigits(page, w.widget, kFieldX, top);
            return top + kRowHeight;
        case core::SettingsWidgetKind::Entry:
            if (w.flags & core::kCaptionAbove) return AddEntryUnderCaption(page, w, top);
            AddLabel(page, kCaptionX, top + kCaptionDrop, kCaptionWidth, caption);
            AddEntry(page, w.widget, kFieldX, top, page.width - kFieldX - kCheckX);
            return top + kRowHeight;
        case core::SettingsWidgetKind::Font:
            AddFontField(page, w.widget, top);
            return top + kRowHeight;
        // A row with no widget adds nothing and leaves top as it is.
        case core::SettingsWidgetKind::None:
            break;
    }
    return top;
}

// The largest 32-bit int: as the default last block, it lets every block number through.
constexpr int kLastBlock = 0x7FFFFFFF;

// The page's rows of the settings table in blocks first..last, block under block from
// `top` (a small gap between blocks; within one by order, then table order). Returns the
// top below them.
int StackTableRows(Page& page, int index, int top, int first = 1, int last = kLastBlock) {
    std::vector<const core::SettingsWidget*> rows;
    for (const core::SettingsKey& row : core::SettingsKeyTable()) {
        const core::SettingsWidget& w = row.widget;
        // Only rows of this page that fall in the block range and are not placed by the page's own
        // code are stacked.
        if (w.page == index && w.block != core::kPlacedByPage && w.block >= first && w.block <= last)
            rows.push_back(&w);
    }
    // stable_sort keeps table order for rows with the same block and order.
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) {
        return a->block != b->block ? a->block < b->block : a->order < b->order;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A gap of 10 goes before the first row of each new block.
        if (i > 0 && rows[i]->block != rows[i - 1]->block) top += kBlockGap;
        // A row followed by one flagged kInCheckSentence is built together with it as one
        // sentence, and both rows are consumed.
        if (i + 1 < rows.size() && (rows[i + 1]->flags & core::kInCheckSentence)) {
            top = AddCheckSentence(page, *rows[i], *rows[i + 1], top);
            ++i;
            continue;
        }
        top = AddTableRow(page, *rows[i], top);
    }
    return top;
}

void BuildInterfacePage(Page& p) {
    // The button that shows the settings file goes under the last stacked row.
    const int below = StackTableRows(p, kInterfacePage, kFirstRowTop);
    AddButton(p, kShowSettingsFileButton, kCaptionX, below, 180, kSmallButtonHeight,
              core::Translate("Preferences.ShowSettingsFile"));
}

void BuildLanguagePage(Page& p) {
    AddLabel(p, 10, 23, 100, core::Translate("Preferences.SelectLanguage"));
    // The combo box is created 24 high, then given the toolkit's preferred height when the toolkit
    // reports one.
    tk::CreateComboBox(kLanguageBox, In(p), {110, 20, p.width - 120, kRowHeight + 4});
    const int comboHeight = tk::WidgetBestHeight(kLanguageBox);
    if (comboHeight > 0) tk::ResizeWidget(kLanguageBox, -1, -1, -1, comboHeight);
    // The file, author and date labels, numbered consecutively from kLanguageFileLabel and placed
    // 20 apart.
    for (int i = 0; i < 3; ++i)
        tk::CreateLabel(kLanguageFileLabel + i, In(p), {118, 53 + 20 * i, p.width - 128, kLabelHeight}, "");
    AddButton(p, kNewLanguageButton, 110, 120, p.width - 120, kSmallButtonHeight,
              core::Translate("Preferences.NewLanguage"));
}

void BuildToolbarPage(Page& p) {
    // The button that edits the themes stands under the two boxes that show the toolbar.
    const int below = StackTableRows(p, kToolbarPage, kFirstRowTop, 1, 1);
    AddButton(p, kEditThemesButton, kCaptionX, below, 160, kSmallButtonHeight,
              core::Translate("Preferences.EditThemes"));
    // Blocks 2 and later go below the button, after one block gap.
    StackTableRows(p, kToolbarPage, below + kSmallButtonHeight + kBlockGap, 2);
}

void BuildSidebarPage(Page& p) {
    StackTableRows(p, kSidebarPage, kFirstRowTop);
}

void BuildFileTabsPage(Page& p) {
    StackTableRows(p, kFileTabsPage, kFirstRowTop);
}

void BuildCompilerPage(Page& p) {
    // The compiler path's key follows the platform: it is placed here, the rest stacked below.
    AddLabel(p, kCaptionX, kFirstRowTop + kCaptionDrop, p.width - kCaptionX - kCheckX,
             core::Translate("Preferences.CompilerPath"));
    // An entry 360 - 67 = 293 wide at x 27 ends at 320, where AddBrowse puts the "…" button.
    AddEntry(p, kCompilerPathEntry, kCaptionX, kFirstRowTop + kRowHeight, p.width - 67);
    AddBrowse(p, kCompilerPathButton, kFirstRowTop + kRowHeight);
    // The table rows start below the caption row, the entry row and a gap: 20 + 40 + 10 = 70.
    StackTableRows(p, kCompilerPage, kFirstRowTop + 2 * kRowHeight + kBlockGap);
}

void BuildEditorPage(Page& p) {
    StackTableRows(p, kEditorPage, kFirstRowTop);
}

void BuildShortcutsPage(Page& p) {
    constexpr int kListHeight = 362;
    tk::CreateColumnList(kShortcutList, In(p), {10, 20, p.width - 20, kListHeight}, false);
    tk::AddListColumn(kShortcutList, core::Translate("Shortcuts.Action"), 175);
    tk::AddListColumn(kShortcutList, core::Translate("Shortcuts.Shortcut"), 120);
    tk::CreateCenteredLabel(kAnyNumber, In(p), {10, kListHeight + 28, p.width - 20, kLabelHeight},
                            core::Translate("Shortcuts.DoubleClick"));
    // The defaults button is centred, 120 wide, under the hint about double-clicking.
    AddButton(p, kShortcutDefaultsButton, (p.width - 120) / 2, kListHeight + 45, 120, kSmallButtonHeight,
              core::TranslateVariant("Misc.Defaults", 1));
}

void BuildFoldingPage(Page& p) {
    StackTableRows(p, kFoldingPage, kFirstRowTop);
}

void BuildAutoPage(Page& p) {
    const int below = StackTableRows(p, kAutoPage, kFirstRowTop);
    AddLabel(p, kCaptionX, below + kCaptionDrop, p.width - kCaptionX - kCheckX,
             core::Translate("Preferences.TabCompletes"));
}

void BuildPreviewPage(Page& p) {
    tk::CreateEditorWidget(kPreviewEditor, In(p), {10, 20, p.width - 20, 380});
    // The platform is told about the new editor widget before the preview text is filled in.
    platform::Roles().editorCreated(tk::NativeWidgetId(kPreviewEditor));
    FillPreviewText();
    // The button shows the colours page's caption and leads to that page.
    AddButton(p, kShowColorsButton, (p.width - 130) / 2, 410, 130, kSmallButtonHeight,
              core::TranslatePlain(kPageKeys[kColorsPage]));
}

void BuildToolsPage(Page& p) {
    constexpr int kListHeight = 382;
    tk::CreateColumnList(kToolList, In(p), {10, 20, p.width - 20, kListHeight}, true);
    tk::AddListColumn(kToolList, core::Translate("ExtTools.Name"), 130);
    tk::AddListColumn(kToolList, core::Translate("ExtTools.Triggers"), 190);
    tk::FillListColumn(kToolList, 1);
    // Five buttons share the width equally, (360 - 20) / 5 = 68 each, and are numbered
    // consecutively from kNewToolButton in the order of kKeys.
    const int step = (p.width - 20) / 5;
    constexpr const char* kKeys[] = {"ExtTools.New", "ExtTools.Edit", "ExtTools.Delete", "ExtTools.Up",
                                     "ExtTools.Down"};
    for (int i = 0; i < 5; ++i)
        AddButton(p, kNewToolButton + i, 10 + i * step, kListHeight + 20, step, kSmallButtonHeight,
                  core::Translate(kKeys[i]));
}

void BuildCompatibilityPage(Page& p) {
    StackTableRows(p, kCompatibilityPage, kFirstRowTop);
}

void BuildImportExportPage(Page& p) {
    tk::CreateFrame(kAnyNumber, In(p), {10, 25, p.width - 20, 190},
                    core::TranslatePlain(kPageKeys[kColorsPage]));
    // b = (360 - 70) / 3 = 96; the three buttons sit at the left (25), in the centre, and
    // right-aligned 25 from the edge.
    const int b = (p.width - 70) / 3;
    AddButton(p, kImportThemeButton, 25, 46, b, kSmallButtonHeight, core::Translate("Misc.Import"));
    AddButton(p, kExportThemeButton, (p.width - b) / 2, 46, b, kSmallButtonHeight,
              core::Translate("Misc.Export"));
    AddButton(p, kThemeDefaultsButton, p.width - b - 25, 46, b, kSmallButtonHeight,
              core::TranslateVariant("Misc.Defaults", 1));
    // The rows below are placed from the defaults button's actual height, so a taller button
    // pushes them down.
    const int h = tk::WidgetHeight(kThemeDefaultsButton);
    AddOption(p, kLightDefaultOption, 25, h + 66, p.width - 50,
              core::Translate("Preferences.UseLightDefaults"));
    AddOption(p, kLightFileOption, 25, h + 86, 70, core::Translate("Preferences.UseFile"));
    // Each pair of options (defaults, or a file) forms its own group; ending the group after the
    // file option lets the dark pair start a new one.
    EndOptionGroup(p);
    AddEntry(p, kLightThemeEntry, 95, h + 86, p.width - 150);
    AddButton(p, kLightThemeButton, p.width - 55, h + 86, kBrowseWidth, kRowHeight, kBrowseText);
    AddOption(p, kDarkDefaultOption, 25, h + 116, p.width - 50,
              core::Translate("Preferences.UseDarkDefaults"));
    AddOption(p, kDarkFileOption, 25, h + 136, 70, core::Translate("Preferences.UseFile"));
    EndOptionGroup(p);
    AddEntry(p, kDarkThemeEntry, 95, h + 136, p.width - 150);
    AddButton(p, kDarkThemeButton, p.width - 55, h + 136, kBrowseWidth, kRowHeight, kBrowseText);
    // Placed by hand at x 20, with the settings table's caption.
    AddTableCheck(p, kAutoAdjustBox, h + 166, 20);
}

void BuildAboutPage(Page& p) {
    const std::string text =
        "Vostrel 1.95\n\n"
        "Vostrel by the Vostrel developers\nhttps://www.vostrel.org\n\n- - - - -\n\n"
        "Scintilla editing component\nhttps://www.scintilla.org\n\n"
        "Tab bar component\nhttps://www.vostrel.org/tabbar\n\n"
        "Icon set\nhttps://www.vostrel.org/icons";
    // The text fills the page below the frame's caption, centred.
    tk::CreateCenteredLabel(kAnyNumber, In(p), {10, 25, p.width - 20, p.height - 35}, text);
}

void BuildPage(int index, Page& page) {
    // Dispatches by page number; the colours page is built by its own module from the container
    // and the width.
    switch (index) {
        case kInterfacePage:
            BuildInterfacePage(page);
            break;
        case kLanguagePage:
            BuildLanguagePage(page);
            break;
        case kToolbarPage:
            BuildToolbarPage(page);
            break;
        case kSidebarPage:
            BuildSidebarPage(page);
            break;
        case kFileTabsPage:
            BuildFileTabsPage(page);
            break;
        case kCompilerPage:
            BuildCompilerPage(page);
            break;
        case kEditorPage:
            BuildEditorPage(page);
            break;
        case kShortcutsPage:
            BuildShortcutsPage(page);
            break;
        case kFoldingPage:
            BuildFoldingPage(page);
            break;
        case kAutoPage:
            BuildAutoPage(page);
            break;
        case kColorsPage:
            BuildColorsPage(page.container, page.width);
            break;
        case kPreviewPage:
            BuildPreviewPage(page);
            break;
        case kToolsPage:
            BuildToolsPage(page);
            break;
        case kCompatibilityPage:
            BuildCompatibilityPage(page);
            break;
        case kImportExportPage:
            BuildImportExportPage(page);
            break;
        case kAboutPage:
            BuildAboutPage(page);
            break;
        default:
            break;
    }
}

void BindWindowKeys() {
    struct Binding {
        int key;
        int command;
    };
    // Enter, Ctrl+Enter and Escape stand for OK, Apply and Cancel; Page Down, Page Up, Ctrl+Tab
    // and Ctrl+Shift+Tab move through the pages.
    constexpr Binding kBindings[] = {
        {tk::KeyReturn, core::SWM_Enter},
        {tk::KeyReturn | tk::kShortcutCtrl, core::SWM_CtrlEnter},
        {tk::KeyEscape, core::SWM_Escape},
        {tk::KeyPageDown, core::SWM_NextTab},
        {tk::KeyTab | tk::kShortcutCtrl, core::SWM_NextTab},
        {tk::KeyPageUp, core::SWM_PrevTab},
        {tk::KeyTab | tk::kShortcutCtrl | tk::kShortcutShift, core::SWM_PrevTab},
        {(tk::KeyPad0 + 5) | tk::kShortcutCtrl, core::SWM_CtrlNum5},
    };
    for (const auto& b : kBindings) tk::AddWindowShortcut(kSettingsWindow, b.key, b.command);
    // The program menu's shortcuts are installed in this window too, when the definition exists.
    if (auto* definition = mainwindow::ProgramMenuDefinition())
        mainwindow::InstallWindowShortcuts(*definition, kSettingsWindow);
}

// Each option button keeps the time of its last click as its own integer.
void RememberClickTime(int widget) {
    // The tag holds the last click time, and 0 means no click. A second click within the system
    // double-click time clears the tag and posts Enter, which presses OK; otherwise the time is
    // stored, with 0 turned into 1 so the click is not read as no click.
    const std::int64_t now = tk::ElapsedMs();
    if (IsOptionDoubleClick(tk::GetWidgetTag(widget), now, DoubleClickTimeMs())) {
        tk::SetWidgetTag(widget, 0);
        tk::PostMenuChoice(kSettingsWindow, core::SWM_Enter);
    } else {
        tk::SetWidgetTag(widget, now == 0 ? 1 : now);
    }
}

// Focuses the first field of the pages that have one; the two list pages also clear their row
// selection.
void FocusPageField(int page) {
    switch (page) {
        case kLanguagePage:
            tk::SetWidgetFocus(kLanguageBox);
            break;
        case kFileTabsPage:
            tk::SetWidgetFocus(kTabFontField);
            break;
        case kCompilerPage:
            tk::SetWidgetFocus(kCompilerPathEntry);
            break;
        case kEditorPage:
            tk::SetWidgetFocus(kEditorFontField);
            break;
        case kCompatibilityPage:
            tk::SetWidgetFocus(kCustomWebsiteEntry);
            break;
        case kShortcutsPage:
            tk::SelectListRow(kShortcutList, -1);
            tk::SetWidgetFocus(kShortcutList);
            break;
        case kToolsPage:
            tk::SelectListRow(kToolList, -1);
            tk::SetWidgetFocus(kToolList);
            break;
        default:
            break;
    }
}

// The main window's target, debug and compiler boxes are disabled while this window is open, each
// only if it exists.
void SetMainToolbarBoxesDisabled(bool disabled) {
    for (int box : {mainwindow::kTargetBox, mainwindow::kDebugBox, mainwindow::kCompilerBox})
        if (tk::IsWidget(box)) tk::DisableWidget(box, disabled);
}

void HandleWidget(const tk::ToolkitEvent& event) {
    // The event's object is the widget number.
    const int widget = static_cast<int>(event.object);
    switch (widget) {
        case kPageList:
            // The page list acts only on a change, not on every event it sends.
            if (event.subtype == tk::WidgetChanged) ShowSettingsPage(tk::GetWidgetState(kPageList));
            return;
        case kShowSettingsFileButton:
            ShowSettingsFile();
            return;
        case kEditThemesButton:
            ShowSettingsPage(kImportExportPage);
            return;
        case kShowPreviewButton:
            ShowSettingsPage(kPreviewPage);
            return;
        case kShowColorsButton:
            ShowSettingsPage(kColorsPage);
            return;
        case kColorDefaultsButton:
        case kThemeDefaultsButton:
            ResetSwatchesToDefaults();
            // Reset swatches match the defaults, so there are no unsaved colours until the next
            // edit.
            state.unsavedColors = false;
            ShowSettingsPage(kColorsPage);
            return;
        case kImportThemeButton:
            ImportThemeIntoWindow();
            return;
        case kLanguageBox:
            if (event.subtype == tk::WidgetChanged) HandleLanguageBoxChange();
            return;
        case kNewLanguageButton:
            core::CreateLanguageFile();
            return;
        case kIconArchiveButton:
            BrowseIconTheme();
            return;
        case kLightThemeButton:
        case kDarkThemeButton:
            BrowseThemeFile(widget == kDarkThemeButton);
            return;
        case kTabFontButton:
        case kOutlineFontButton:
        case kProjectsFontButton:
        case kExplorerFontButton:
        case kLogFontButton:
        case kOutputFontButton:
        case kEditorFontButton:
            PickFontFor(widget - 1);  // the field before its button
            return;
        case kEdgeLineBox:
            // Only a change of the box runs the check.
            if (event.subtype == tk::WidgetChanged) WarnProportionalFont();
            return;
        case kExportThemeButton:
            core::ExportTheme(true);
            return;
        case kShortcutList:
            if (event.subtype == tk::WidgetLeftDoubleClick) CaptureRowShortcut(-1);
            return;
        case kShortcutDefaultsButton:
            ResetAllShortcuts();
            return;
        case kToolList:
            if (event.subtype == tk::WidgetLeftDoubleClick) EditSelectedTool(true);
            return;
        case kNewToolButton:
            OpenToolEditor(-1);
            return;
        case kEditToolButton:
            EditSelectedTool(false);
            return;
        case kDeleteToolButton:
            DeleteToolRow(-1);
            return;
        case kToolUpButton:
            MoveToolRow(-1);
            return;
        case kToolDownButton:
            MoveToolRow(1);
            return;
        case kOkButton:
            CloseSettings(true);
            return;
        case kCancelButton:
            CloseSettings(false);
            return;
        case kApplyButton:
            ApplySettings();
            return;
        default:
            break;
    }
    // Events of widgets not named above go to the colours page; a true result marks the colours as
    // changed.
    if (HandleColorsPageEvent(event)) state.unsavedColors = true;
}

void HandleMenuChoice(int command) {
    switch (command) {
        case core::SWM_Quit:
            editor::CloseAllDocuments(true, nullptr);
            break;
        case core::SWM_FullScreen:
            // The main window's own command waits while this window is open; its shortcut here does not.
            mainwindow::SetFullScreen(!mainwindow::IsFullScreen(), true);
            // The settings window is made active again after the switch.
            tk::SetActiveWindow(kSettingsWindow);
            break;
        case core::SWM_NextTab:
            // Stops at the last page, and PrevTab stops at page 0, so neither wraps round.
            if (state.page < kPageCount - 1) {
                tk::SetWidgetFocus(kPageList);
                ShowSettingsPage(state.page + 1);
            }
            break;
        case core::SWM_PrevTab:
            if (state.page > 0) {
                tk::SetWidgetFocus(kPageList);
                ShowSettingsPage(state.page - 1);
            }
            break;
        case core::SWM_Delete:
            // Delete acts only on the current page's list, and only while that list has the focus.
            if (state.page == kShortcutsPage && tk::FocusedWidget() == kShortcutList) ClearShortcutRow(-1);
            if (state.page == kToolsPage && tk::FocusedWidget() == kToolList) DeleteToolRow(-1);
            break;
        case core::SWM_Backspace:
            if (state.page == kShortcutsPage && tk::FocusedWidget() == kShortcutList)
                RestoreDefaultShortcut(-1);
            break;
        case core::SWM_Enter:
            // The keys post a click on the button, so they take the same path through HandleWidget
            // as a mouse click.
            tk::EventPost({tk::WidgetEvent, kSettingsWindow, kOkButton, tk::WidgetLeftClick, 0});
            break;
        case core::SWM_Escape:
            tk::EventPost({tk::WidgetEvent, kSettingsWindow, kCancelButton, tk::WidgetLeftClick, 0});
            break;
        case core::SWM_CtrlEnter:
            tk::EventPost({tk::WidgetEvent, kSettingsWindow, kApplyButton, tk::WidgetLeftClick, 0});
            break;
        case core::SWM_CtrlNum5: {
            // Shows the page number in the title, cut to at most 24 characters.
            constexpr std::size_t kMaxDiagnostic = 24;
            const std::string title =
                ("Page " + std::to_string(state.page) + " of " + std::to_string(kPageCount))
                    .substr(0, kMaxDiagnostic);
            tk::SetWindowTitle(kSettingsWindow, title);
            break;
        }
        default:
            break;
    }
}

}  // namespace

int DoubleClickTimeMs() {
    return tk::SystemMetric(tk::MetricDoubleClickTime);
}

bool IsOptionDoubleClick(std::int64_t lastClickMs, std::int64_t nowMs, int doubleClickMs) {
    // A stored time of 0 means no earlier click. Example: last 1000, now 1300 and a double-click
    // time of 500 give 300 < 500, a double click; now 1600 would not be one.
    return lastClickMs != 0 && nowMs - lastClickMs < doubleClickMs;
}

void RegisterSettingsWindowHooks() {
    mainwindow::Hooks().settingsOpen = IsSettingsOpen;
    // Lets the build code bring an open settings window to the front; it returns false when the
    // window is not open.
    compile::Builds().hooks.raiseOpenSettings = [] {
        if (!IsSettingsOpen()) return false;
        tk::SetActiveWindow(kSettingsWindow);
        return true;
    };
    RegisterThemeWindowHooks();
    core::LanguageFiles().fillLanguageCombo = FillLanguageCombo;
}

bool CreateSettingsWindow() {
    // The two compiler warning texts are translated when the window is made and marked as not yet
    // shown.
    state.compilerWarnings[0] = {core::Translate("Preferences.NoCompiler"), false};
    state.compilerWarnings[1] = {core::Translate("Preferences.CompilerMissing"), false};
    tk::InstallCompactStyle();
    // The window is opened invisible, as a dialog owned by the main window; a failed open makes
    // creation fail, and OpenSettings then returns.
    if (tk::OpenWindow(kSettingsWindow, 0, 0, kWindowWidth, kWindowHeight,
                       core::Translate("Preferences.Title"),
                       tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowInvisible | tk::WindowDialog,
                       kMainWindow) < 0)
        return false;
    // The list and the pages are 505 - 60 = 445 high, leaving the bottom for the buttons; pages
    // are 540 - 180 = 360 wide.
    const int inner = kWindowHeight - kBottomMargin;
    tk::CreateListBox(kPageList, {kSettingsWindow, -1, -1}, {kListX, 10, kListWidth, inner});
    const int pageWidth = kWindowWidth - 180;
    for (int i = 0; i < kPageCount; ++i) {
        tk::AddWidgetItem(kPageList, -1, core::TranslatePlain(kPageKeys[i]));
        Page page;
        page.container =
            tk::CreateContainer(kAnyNumber, {kSettingsWindow, -1, -1}, {kPageX, 10, pageWidth, inner});
        page.width = pageWidth;
        page.height = inner;
        state.pageContainers[static_cast<std::size_t>(i)] = page.container;
        tk::CreateFrame(kAnyNumber, In(page), {0, 0, pageWidth, inner}, core::TranslatePlain(kPageKeys[i]));
        BuildPage(i, page);
        // After each page is built, each mapped field that now exists and has no page yet is
        // recorded on this page, so every field keeps the first page that made it.
        for (const Field& field : FieldMap())
            if (tk::IsWidget(field.widget) && !state.fieldPages.count(field.widget))
                state.fieldPages[field.widget] = i;
        // Only page 0 stays visible, matching the list's selection below.
        tk::HideWidget(page.container, i != 0);
    }
    tk::SetWidgetState(kPageList, 0);
    const int y = kWindowHeight - 40;
    // Cancel, Apply and OK sit from left to right, 90 apart and 40 above the bottom edge.
    tk::CreateButton(kCancelButton, {kSettingsWindow, -1, -1},
                     {kWindowWidth - 270, y, kButtonWidth, kButtonHeight}, core::Translate("Misc.Cancel"));
    tk::CreateButton(kApplyButton, {kSettingsWindow, -1, -1},
                     {kWindowWidth - 180, y, kButtonWidth, kButtonHeight}, core::Translate("Misc.Apply"));
    tk::CreateButton(kOkButton, {kSettingsWindow, -1, -1},
                     {kWindowWidth - 90, y, kButtonWidth, kButtonHeight}, core::Translate("Misc.OK"), true);
    BindWindowKeys();
    FillShortcutList();
    state.page = 0;
    state.open = false;
    // Set last, so SwitchSettingsPage ignores page switches until every page is built.
    state.created = true;
    return true;
}

void ShowSettingsPage(int page) {
    // The preview is brought up to date before its page shows, once the window exists.
    if (page == kPreviewPage && state.created) UpdatePreview();
    SwitchSettingsPage(page);
}

void LoadSettingsFields() {
    const core::Settings& settings = core::CurrentSettings();
    for (const Field& field : FieldMap()) LoadField(field, settings);
    // In full screen the toolbar box shows the state the toolbar returns to, not its current one;
    // the ShowToolbar effect reads it back.
    if (mainwindow::IsFullScreen())
        tk::SetWidgetState(kToolbarBox, core::SettingsStartup().toolbarBeforeFullscreen ? 1 : 0);
    LoadSwatches();
    ShowShortcutTexts();
    RefillToolsList();
}

int OpenSettings(int page) {
    // Made when first opened: most sessions never open it, and its pages are most of the
    // widgets the program has.
    if (!state.created && !CreateSettingsWindow()) return 0;
    // A call on an open window only switches the page, when one is given, and raises the window.
    if (state.open) {
        if (page >= 0) ShowSettingsPage(page);
        tk::SetActiveWindow(kSettingsWindow);
        return 0;
    }
    // The find windows would act on the documents behind the settings being changed.
    mainwindow::HideFindWindow();
    if (tk::IsWindow(mainwindow::kFindInHelpWindow) && !tk::IsWindowHidden(mainwindow::kFindInHelpWindow))
        mainwindow::CloseHelpFindWindow();
    SetMainToolbarBoxesDisabled(true);
    FillLanguageCombo(nullptr);
    ShowLanguageInfo();
    // The fields are reloaded from the current settings on each opening, so edits dropped by
    // Cancel do not show again.
    LoadSettingsFields();
    if (page >= 0) ShowSettingsPage(page);
    // Covers a call with no page given when the window reopens on the preview page.
    if (state.page == kPreviewPage) UpdatePreview();
    if (state.firstOpening) {
        if (tk::IsWindow(kMainWindow)) {
            // Centred using outer sizes. Example: main window at x 100 and 1000 wide, settings
            // window 556 wide, give x = 100 + (1000 - 556) / 2 = 322.
            const int x = tk::WindowX(kMainWindow) +
                          (tk::WindowOuterWidth(kMainWindow) - tk::WindowOuterWidth(kSettingsWindow)) / 2;
            const int y = tk::WindowY(kMainWindow) +
                          (tk::WindowOuterHeight(kMainWindow) - tk::WindowOuterHeight(kSettingsWindow)) / 2;
            tk::ResizeWindow(kSettingsWindow, x, y, -1, -1);
        }
        state.firstOpening = false;
    } else if (tk::IsWindow(kMainWindow)) {
        mainwindow::CenterOnParentDisplay(kSettingsWindow, kMainWindow);
    }
    tk::HideWindow(kSettingsWindow, false);
    tk::SetWidgetFocus(kPageList);
    FocusPageField(state.page);
    tk::SetActiveWindow(kSettingsWindow);
    // The working copy of unsaved colours starts from the themes' state on each opening.
    state.unsavedColors = core::Themes().unsavedColors;
    state.open = true;
    return 0;
}

int CloseSettings(bool apply) {
    if (!state.open) return 0;
    // The tool editor belongs to the window: it goes first, without its edits.
    CloseToolEditor(false);
    if (apply) {
        // A failed check keeps the window open with nothing applied.
        if (!ApplySettings()) return 0;
        // The folder choice is set from the applied settings before the settings file is written.
        core::SetUseProgramFolder(core::CurrentSettings().SaveLocalSettings);
        core::WriteSettings();
    }
    tk::HideWindow(kSettingsWindow, true);
    SetMainToolbarBoxesDisabled(false);
    state.open = false;
    if (tk::IsWindow(kMainWindow)) tk::SetActiveWindow(kMainWindow);
    // Focus goes back to the active document's editor, when there is one.
    if (auto* d = editor::ActiveDocument()) tk::SetWidgetFocus(d->editor);
    return 0;
}

int HandleSettingsEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::CloseRequestEvent:
            // Closing the window from its title bar acts as Cancel.
            CloseSettings(false);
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
    // Always returns 0, whatever the event.
    return 0;
}

}  // namespace settingswindow

/*
 * Turns a JSON menu layout into a flat MenuPlan of items plus window shortcut bindings, and
 * rewrites layout titles and entry texts with translations. PlanMenuFromLayout builds one
 * PlanContext that the whole recursive walk shares. PlanArray guards the depth, and PlanArrayItems
 * dispatches on each string's first field. Around each body, the walk saves and restores the
 * context's submenu and condition, so every item records the innermost ones open. The translation
 * functions change the layout nodes and the definition's entries in place.
 */
#include "logic/menu_layout.h"

#include "logic/ids.h"
#include "logic/menu_text.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace mainwindow {

namespace {

constexpr std::string_view kHiddenFlag = "hidden";
constexpr std::string_view kProcedureSuffix = "()";
constexpr std::string_view kToolShortcutText = "ExtTools.Shortcut";
// Bodies nested deeper than this are ignored: no menu needs them, and each level is a
// call, so a definition nested thousands deep would otherwise overflow the stack.
constexpr int kMaxLayoutNesting = 64;

// State shared by the whole walk. `definition` and `plan` refer to the caller's objects, so the
// context must not outlive them. Whoever changes `submenu` or `condition` restores it afterwards,
// and `nesting` counts the PlanArray levels currently open.
struct PlanContext {
    MenuDefinition& definition;
    MenuPlan& plan;
    std::string submenu;
    std::string condition;
    int nesting = 0;
};

// An out-of-range field reads as empty, so commands with fewer fields than expected, such as
// "bar", need no length checks.
std::string Field(const std::vector<std::string>& fields, std::size_t n) {
    return n < fields.size() ? fields[n] : std::string();
}

// Field 3, or field 2 when field 3 is empty.
std::string TitleText(const std::vector<std::string>& fields) {
    // "sub:recent:~Recent" yields "~Recent"; "sub:recent" falls back to the key "recent".
    std::string text = Field(fields, 2);
    return text.empty() ? Field(fields, 1) : text;
}

// Each item takes the submenu and "if:" name open at the moment it is added, which is why callers
// set them before recursing into a body and restore them after.
void Add(PlanContext& context, MenuLayoutItem item) {
    item.submenu = context.submenu;
    item.condition = context.condition;
    context.plan.items.push_back(std::move(item));
}

// `withMnemonic` changes only the item text. `shortcutText` is filled whenever the entry carries a
// shortcut code, whether or not a binding is installed for it.
void AddEntry(PlanContext& context, const MenuEntry& entry, bool withMnemonic) {
    MenuLayoutItem item;
    item.kind = MenuItemKind::Command;
    item.textKey = entry.mmid;
    item.text = FormatMenuItemText(entry, withMnemonic, context.definition.rules);
    item.command = entry.command;
    if (entry.shortcut != 0)
        item.shortcutText = FormatShortcut(entry.shortcut, ShortcutStylePlain, context.definition.rules);
    item.image = entry.image;
    Add(context, std::move(item));
}

void PlanArray(PlanContext& context, core::JsonValue layout, int mode);

// With a positive count in field 2, looks up "mmid[0]", "mmid[1]" and so on, stopping at the first
// missing one: a count of 3 with only "recent[0]" and "recent[1]" defined adds two items.
// Otherwise the single entry `mmid` is used; a zero or negative count falls through to that path.
void PlanItem(PlanContext& context, const std::vector<std::string>& fields, int mode) {
    MenuDefinition& definition = context.definition;
    const std::string mmid = Field(fields, 1);
    const bool hidden = (mode & MenuModeHidden) != 0;
    const bool popup = (mode & MenuModePopup) != 0;
    const int count = ResolveMenuValue(&definition, Field(fields, 2), 0, false);
    if (count > 0) {
        // The family's entries: no mnemonics, no shortcuts.
        for (int i = 0; i < count; ++i) {
            const MenuEntry* entry = FindMenuEntry(&definition, mmid + "[" + std::to_string(i) + "]");
            if (!entry) break;
            if (!hidden) AddEntry(context, *entry, false);
        }
        return;
    }
    const MenuEntry* entry = FindMenuEntry(&definition, mmid);
    if (!entry) return;
    // The binding is recorded even in hidden mode, so a hidden title's entries still answer their
    // shortcuts.
    if (entry->shortcut != 0 && !popup && !(entry->flags & MenuEntryNoAdd))
        context.plan.shortcuts.push_back(ShortcutBinding{entry->shortcut, entry->command});
    // Popup items get no mnemonic; menu-bar items keep theirs.
    if (!hidden) AddEntry(context, *entry, !popup);
}

void PlanArrayItems(PlanContext& context, core::JsonValue layout, int mode);

void PlanArray(PlanContext& context, core::JsonValue layout, int mode) {
    // A null value, a non-array or a body at the depth limit is skipped, so only that body's items
    // are lost. The counter drops again after the call, so sibling bodies see the same depth.
    if (!layout || !layout.node->is_array() || context.nesting >= kMaxLayoutNesting) return;
    ++context.nesting;
    PlanArrayItems(context, layout, mode);
    --context.nesting;
}

void PlanArrayItems(PlanContext& context, core::JsonValue layout, int mode) {
    core::JsonNode& array = *layout.node;
    const bool rulesAreMac = context.definition.rules.flavor == core::PlatformFlavor::MacOS;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string()) continue;  // arrays that are no command's body
        const std::vector<std::string> fields = SplitLayoutCommand(array[i].get_ref<const std::string&>());
        // There is always a field 0: SplitLayoutCommand returns at least one field, even for an
        // empty string.
        const std::string& keyword = fields[0];
        // The body: the array right after the command, if there is one.
        core::JsonValue body;
        // Only keywords that own a body call consumeBody to step past it. An array after "item" or
        // "bar" stays in the loop and is then skipped as a non-string.
        if (i + 1 < array.size() && array[i + 1].is_array()) body = core::JsonValueIn(layout, array[i + 1]);
        auto consumeBody = [&] {
            if (body) ++i;
        };
        // "sub" and "item" are planned only inside a title or a popup. At the menu-bar top level
        // they are dropped, though a "sub" still consumes its body.
        const bool inMenu = (mode & (MenuModePopup | MenuModeInTitle)) != 0;

        if (keyword == "title") {
            consumeBody();
            // Popup builds skip titles together with their bodies, including any shortcuts inside
            // them.
            if (mode & MenuModePopup) continue;
            // For "title:tools:~Tools:hidden", no Title item is added and the body is planned in
            // hidden mode. Its items are left out, but their shortcuts are still bound and calls
            // are recorded with `hidden` set.
            if (Field(fields, 3) == kHiddenFlag) {
                PlanArray(context, body, mode | MenuModeHidden | MenuModeInTitle);
                continue;
            }
            MenuLayoutItem title;
            title.kind = MenuItemKind::Title;
            title.textKey = Field(fields, 1);
            title.text = FormatMenuTitle(TitleText(fields), context.definition.rules);
            Add(context, std::move(title));
            PlanArray(context, body, mode | MenuModeInTitle);
        } else if (keyword == "sub") {
            consumeBody();
            if (!inMenu) continue;
            const bool hidden = (mode & MenuModeHidden) != 0;
            // The submenu key is pushed only when visible, so items in a hidden submenu keep the
            // outer key. OpenSubmenu and CloseSubmenu are added or left out together.
            const std::string outer = context.submenu;
            if (!hidden) {
                MenuLayoutItem open;
                open.kind = MenuItemKind::OpenSubmenu;
                open.textKey = Field(fields, 1);
                open.text = FormatMenuTitle(TitleText(fields), context.definition.rules);
                Add(context, std::move(open));
                context.submenu = Field(fields, 1);
            }
            PlanArray(context, body, mode);
            if (!hidden) {
                context.submenu = outer;
                MenuLayoutItem close;
                close.kind = MenuItemKind::CloseSubmenu;
                close.textKey = Field(fields, 1);
                Add(context, std::move(close));
            }
        } else if (keyword == "item") {
            if (inMenu) PlanItem(context, fields, mode);
        } else if (keyword == "bar") {
            if (!(mode & MenuModeHidden)) {
                MenuLayoutItem bar;
                bar.kind = MenuItemKind::Separator;
                Add(context, std::move(bar));
            }
        } else if (keyword == "call") {
            std::string name = Field(fields, 1);
            if (name.empty()) continue;
            // "call:AddTools" becomes "AddTools()"; a name already holding "()" anywhere stays as
            // it is.
            if (name.find(kProcedureSuffix) == std::string::npos) name += kProcedureSuffix;
            MenuLayoutItem call;
            call.kind = MenuItemKind::Call;
            call.procedure = name;
            // Unlike other kinds, a call is added even in hidden mode, flagged so the builder can
            // tell.
            call.hidden = (mode & MenuModeHidden) != 0;
            Add(context, std::move(call));
        } else if (keyword == "win" || keyword == "mac") {
            consumeBody();
            // The comparison picks "win" bodies under every rule set except macOS, and "mac"
            // bodies only under macOS.
            if ((keyword == "mac") == rulesAreMac) PlanArray(context, body, mode);
        } else if (keyword == "if") {
            consumeBody();
            const std::string name = Field(fields, 1);
            // A name resolving to zero drops the body. Otherwise the body's items carry the name,
            // and the outer name is restored afterwards for the siblings.
            if (ResolveMenuValue(&context.definition, name, 0, false) == 0) continue;
            const std::string outer = context.condition;
            context.condition = name;
            PlanArray(context, body, mode);
            context.condition = outer;
        }
    }
}

// Joins the fields with ":" and drops trailing ":".
std::string JoinFields(const std::vector<std::string>& fields) {
    // {"title","file","",""} gives "title:file", while inner empty fields stay:
    // {"title","file","","hidden"} gives "title:file::hidden".
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out.push_back(':');
        out += fields[i];
    }
    while (!out.empty() && out.back() == ':') out.pop_back();
    return out;
}

}  // namespace

// Empty fields are kept, and the result is never empty. "bar" gives {"bar"}, "" gives {""}, and
// "sub:x:" gives {"sub","x",""}.
std::vector<std::string> SplitLayoutCommand(std::string_view command) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = command.find(':', start);
        fields.emplace_back(
            command.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return fields;
}

MenuPlan PlanMenuFromLayout(MenuDefinition& definition, core::JsonValue layout, int mode) {
    MenuPlan plan;
    PlanContext context{definition, plan, {}, {}, 0};
    PlanArray(context, layout, mode);
    return plan;
}

void SetMenuTitleText(core::JsonNode& value, std::string_view text) {
    if (!value.is_string()) return;
    const std::vector<std::string> fields = SplitLayoutCommand(value.get_ref<const std::string&>());
    // Non-string values are left alone. A "hidden" flag in field 3 survives the rewrite, and
    // fields after it are dropped.
    value = JoinFields({Field(fields, 0), Field(fields, 1), std::string(text), Field(fields, 3)});
}

void SetSubmenuTitleText(core::JsonNode& value, std::string_view text) {
    if (!value.is_string()) return;
    const std::vector<std::string> fields = SplitLayoutCommand(value.get_ref<const std::string&>());
    // Fields after the text are dropped.
    value = JoinFields({Field(fields, 0), Field(fields, 1), std::string(text)});
}

namespace {

// Only "title" and "sub" commands are rewritten, and only the arrays right after them are walked.
// Bodies of "win", "mac" and "if:" are skipped like any other non-string element. The same depth
// limit as planning applies.
void TranslateNestedLayout(core::JsonValue layout, int nesting) {
    if (!layout || !layout.node->is_array() || nesting >= kMaxLayoutNesting) return;
    core::JsonNode& array = *layout.node;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_string()) continue;
        const std::vector<std::string> fields = SplitLayoutCommand(array[i].get_ref<const std::string&>());
        const bool title = fields[0] == "title";
        if (!title && fields[0] != "sub") continue;
        const std::string key = Field(fields, 1);
        // Keys without a translation keep the text already in the layout.
        if (!key.empty() && core::HasTranslation(key)) {
            if (title)
                SetMenuTitleText(array[i], TranslateMenuText(key));
            else
                SetSubmenuTitleText(array[i], TranslateMenuText(key));
        }
        if (i + 1 < array.size() && array[i + 1].is_array()) {
            TranslateNestedLayout(core::JsonValueIn(layout, array[i + 1]), nesting + 1);
            ++i;
        }
    }
}

}  // namespace

void TranslateMenuLayout(core::JsonValue layout) {
    TranslateNestedLayout(layout, 0);
}

void TranslateMenuEntries(MenuDefinition& definition) {
    for (MenuEntry& entry : definition.entries) {
        if (entry.command >= core::SWM_AddonFirstSC && entry.command <= core::SWM_AddonLastSC) {
            // The range is numbered from 1: SWM_AddonFirstSC gives "1", the next command "2". That
            // number fills NUMBER in one shared text, and clearing MenuEntryUnlisted makes these
            // entries listed.
            const int number = entry.command - core::SWM_AddonFirstSC + 1;
            entry.displayText = ConvertMnemonics(
                core::TranslateWithValue("NUMBER", std::to_string(number), kToolShortcutText));
            entry.flags &= ~MenuEntryUnlisted;
        } else if (core::HasTranslation(entry.mmid)) {
            entry.displayText = TranslateMenuText(entry.mmid);
        }
    }
}

}  // namespace mainwindow

#include "logic/menu_definition.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "logic/command_ranges.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/text_helpers.h"

namespace mainwindow {

namespace {

// A definition may number a family of commands; more than this many entries in one
// family is a broken definition, not a menu.
constexpr int kMaxNumberedEntries = 4096;
constexpr std::string_view kImageFilePrefix = "file:";

// The counter generated numbers are taken from: numbers stay unique across every
// definition of the process (the program's, the settings window's copies).
int& NextGeneratedNumber() {
    static int next = core::kFirstNumberedMenuItem;
    return next;
}

// The member's text: strings as they are, whole numbers in decimal, anything else "".
std::string MemberText(core::JsonValue item, std::string_view name) {
    const core::JsonValue member = core::FindJsonMember(item, name);
    if (!member) return {};
    if (member.node->is_string()) return member.node->get<std::string>();
    if (member.node->is_number_integer()) return std::to_string(member.node->get<long long>());
    return {};
}

bool HasMember(core::JsonValue item, std::string_view name) {
    return static_cast<bool>(core::FindJsonMember(item, name));
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The leading decimal digits of the text, capped at INT_MAX.
int ReadLeadingNumber(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) break;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

// The number the text names, or nothing when it names none.
std::optional<int> ResolveName(MenuDefinition* definition, std::string_view text, bool imageMode) {
    if (text.empty()) return std::nullopt;
    if (imageMode && definition && text.substr(0, kImageFilePrefix.size()) == kImageFilePrefix) {
        if (!definition->loadImageFile) return std::nullopt;
        const int image = definition->loadImageFile(std::string(text.substr(kImageFilePrefix.size())));
        if (image < 0) return std::nullopt;
        return image;
    }
    const char first = text[0];
    if (IsDigit(first)) return ReadLeadingNumber(text);
    if (IsLetter(first) || first == '_' || first == '#') {
        const std::string name(text);
        if (core::HasRuntimeName(name)) return core::GetRuntimeValue(name);
        if (core::HasRuntimeName("#" + name)) return core::GetRuntimeValue("#" + name);
    }
    return std::nullopt;
}

// The number counters stop at the largest int, which they never hand out: a counter
// there has no number left, and a command that needs one gets kNoMenuCommand rather
// than a number another command has or one past the end that wraps to a negative.
constexpr int kNumbersUsedUp = INT_MAX;

void RaiseNextFree(MenuDefinition& definition, long long used) {
    if (used >= definition.nextFreeNumber)
        definition.nextFreeNumber = static_cast<int>(std::min<long long>(used + 1, kNumbersUsedUp));
}

// The next free number of the definition for a command without a value.
int TakeNextFree(const MenuDefinition& definition) {
    return definition.nextFreeNumber < kNumbersUsedUp ? definition.nextFreeNumber : kNoMenuCommand;
}

// Member `index` of a family numbered from `first`, or none past the largest int.
int FamilyMemberNumber(int first, int index) {
    const long long number = static_cast<long long>(first) + index;
    return number <= INT_MAX ? static_cast<int>(number) : kNoMenuCommand;
}

// Appends the entries mmid[0] .. mmid[count-1] of a numbered family.
void AppendNumberedEntries(MenuDefinition& definition, const MenuEntry& head, bool hasValue, int count) {
    for (int i = 0; i < count; ++i) {
        MenuEntry entry;
        entry.mmid = head.mmid + "[" + std::to_string(i) + "]";
        entry.flags = MenuEntryUnlisted;
        entry.command = hasValue ? FamilyMemberNumber(head.command, i)
                                 : GetNumberedItemId(&definition, head.command, i, true);
        definition.entries.push_back(std::move(entry));
    }
    // The whole family is taken, so the next command without a value gets a number
    // above it rather than one of the family's.
    if (hasValue && count > 0) RaiseNextFree(definition, static_cast<long long>(head.command) + count - 1);
}

void ReadOneItem(MenuDefinition& definition, core::JsonValue item, bool inUnlistedRun) {
    MenuEntry entry;
    entry.mmid = MemberText(item, "mmid");
    if (entry.mmid.empty()) return;
    entry.text = MemberText(item, "text");
    if (entry.text.empty()) entry.text = entry.mmid;
    entry.displayText = entry.text;

    const std::optional<int> value = ResolveName(&definition, MemberText(item, "value"), false);
    entry.command = value.has_value() ? *value : TakeNextFree(definition);

    const bool mac = UsesMacKeyboard(definition.rules);
    std::string shortcut = MemberText(item, mac ? "macShortcut" : "winShortcut");
    if (shortcut.empty()) shortcut = MemberText(item, "shortcut");
    entry.defaultShortcut = shortcut.empty() ? 0 : ParseShortcut(shortcut, definition.rules);
    entry.shortcut = entry.defaultShortcut;
    entry.image = ResolveMenuValue(&definition, MemberText(item, "image"), kNoImage, true);

    if (ReadMenuFlag(item, "unlisted", false, definition.rules) ||
        (inUnlistedRun && !ReadMenuFlag(item, "listed", false, definition.rules)))
        entry.flags |= MenuEntryUnlisted;
    if (ReadMenuFlag(item, "locked", false, definition.rules)) entry.flags |= MenuEntryLocked;
    if (ReadMenuFlag(item, "noadd", false, definition.rules)) entry.flags |= MenuEntryNoAdd;

    const int count =
        std::min(ResolveMenuValue(&definition, MemberText(item, "count"), 0, false), kMaxNumberedEntries);
    if (count > 0) entry.flags |= MenuEntryUnlisted;

    RaiseNextFree(definition, entry.command);
    definition.entries.push_back(entry);
    if (count > 0) AppendNumberedEntries(definition, entry, value.has_value(), count);
}

}  // namespace

void ResetGeneratedMenuNumbers() {
    NextGeneratedNumber() = core::kFirstNumberedMenuItem;
}

MenuDefinitionPtr ParseMenuDefinition(std::string_view json, const core::PlatformRules& rules,
                                      MenuImageLoader loadImageFile) {
    if (json.empty()) return nullptr;
    auto definition = std::make_unique<MenuDefinition>();
    definition->rules = rules;
    definition->loadImageFile = std::move(loadImageFile);
    if (!core::ParseJsonDocument(definition->document, json, core::kJsonIgnoreMemberCase)) return nullptr;
    if (!ReadMenuItems(*definition)) return nullptr;
    return definition;
}

bool ReadMenuItems(MenuDefinition& definition) {
    const core::JsonValue root = core::GetJsonRootObject(&definition.document);
    if (!root) return false;
    definition.entries.clear();
    // Commands without a value get numbers above every fixed command number and every
    // range that grows from one, and above the numbers already generated.
    definition.nextFreeNumber = std::max(core::kFirstNumberedMenuItem, NextGeneratedNumber());

    const core::JsonValue items = core::FindJsonMember(root, "items");
    if (!items || !items.node->is_array()) return true;
    bool unlistedRun = false;
    for (core::JsonNode& node : *items.node) {
        if (!node.is_object()) continue;
        const core::JsonValue item = core::JsonValueIn(items, node);
        if (HasMember(item, "mmid")) {
            ReadOneItem(definition, item, unlistedRun);
        } else if (HasMember(item, "unlisted")) {
            unlistedRun = true;
        } else if (HasMember(item, "listed")) {
            unlistedRun = false;
        }
    }
    return true;
}

void FreeMenuDefinition(MenuDefinitionPtr& definition) {
    if (!definition) return;
    definition->entries.clear();
    definition->installedShortcuts.clear();
    definition->generatedNumbers.clear();
    definition->popupMenus.clear();
    definition.reset();
}

bool ReadMenuFlag(core::JsonValue item, std::string_view member, bool defaultValue,
                  const core::PlatformRules& rules) {
    const core::JsonValue value = core::FindJsonMember(item, member);
    if (!value) return defaultValue;
    if (value.node->is_boolean()) return value.node->get<bool>();
    if (!value.node->is_string()) return defaultValue;
    const std::string word = core::ToLowerText(value.node->get<std::string>());
    static constexpr std::string_view kFalseWords[] = {"0", "false", "no", "off", "disabled", "disable"};
    static constexpr std::string_view kTrueWords[] = {"1", "true", "yes", "on", "enabled", "enable"};
    for (std::string_view w : kFalseWords)
        if (word == w) return false;
    for (std::string_view w : kTrueWords)
        if (word == w) return true;
    const bool mac = UsesMacKeyboard(rules);
    if (word == "win") return !mac;
    if (word == "mac") return mac;
    return defaultValue;
}

int ResolveMenuValue(MenuDefinition* definition, std::string_view text, int defaultValue, bool imageMode) {
    return ResolveName(definition, text, imageMode).value_or(defaultValue);
}

int GetNumberedItemId(MenuDefinition* definition, int base, int index, bool create) {
    if (!definition) return -1;
    for (const GeneratedNumber& g : definition->generatedNumbers)
        if (g.base == base && g.index == index) return g.number;
    if (!create) return -1;
    // Never hand out a number this definition already gave a command.
    const int number = std::max(NextGeneratedNumber(), definition->nextFreeNumber);
    if (number >= kNumbersUsedUp) return kNoMenuCommand;
    NextGeneratedNumber() = number + 1;
    RaiseNextFree(*definition, number);
    definition->generatedNumbers.push_back(GeneratedNumber{base, number, index});
    return number;
}

MenuEntry* SetMenuEntryText(MenuDefinition* definition, std::string_view mmid, std::string_view text) {
    MenuEntry* entry = FindMenuEntry(definition, mmid);
    if (entry) entry->displayText = std::string(text);
    return entry;
}

core::JsonValue FindMenuLayout(MenuDefinition* definition, std::string_view name) {
    if (!definition) return {};
    const core::JsonValue menus =
        core::FindJsonMember(core::GetJsonRootObject(&definition->document), "menus");
    const core::JsonValue layout = core::FindJsonMember(menus, name);
    if (!layout || !layout.node->is_array()) return {};
    return layout;
}

core::JsonValue NextLayoutValue(core::JsonValue container, core::JsonValue value) {
    if (!container || !value) return {};
    core::JsonNode& node = *container.node;
    if (!node.is_array() && !node.is_object()) return {};
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (&*it != value.node) continue;
        ++it;
        if (it == node.end()) return {};
        return core::JsonValueIn(container, *it);
    }
    return {};
}

int TrackPopupMenuId(MenuDefinition* definition, int menu, int mode) {
    if (!definition) return 0;
    if (mode == 1) {
        definition->popupMenus.insert(menu);
        return 1;
    }
    if (mode == 0) {
        definition->popupMenus.erase(menu);
        return 1;
    }
    return definition->popupMenus.count(menu) ? 1 : 0;
}

}  // namespace mainwindow

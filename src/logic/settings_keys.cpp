/*
 * Builds a constexpr array of setting rows by expanding VOSTREL_SETTINGS_TABLE. Each row carries a
 * group, a key, a type, flags, limits, effect bits, a widget, and for value rows a pointer to a
 * member of Settings plus a default of the matching type. Every lookup is a linear scan of the
 * array. Applying defaults, comparing two Settings and collecting effects all switch on the row's
 * type and use only the member pointer of that type. List rows have no member, so those three skip
 * them.
 */
#include "logic/settings_keys.h"

#include <array>

#include "logic/text_helpers.h"

namespace core {
namespace {

using S = Settings;
using W = SettingsWidget;

using L = SettingsLimits;

// Each helper fills exactly the member pointer and default slot that match its type, and leaves
// the others null or zero. The aggregate order is: group, key, type, flags, bool/int/float/text
// member, bool/int/float/text default, limits, list, effects, widget.
constexpr SettingsKey Bool(const char* group, const char* key, bool S::*member, bool fallback,
                           const L& limits, unsigned flags, unsigned effects, const W& widget) {
    return {group, key,    SettingType::Bool,  flags,   member, nullptr, nullptr, nullptr, fallback, 0, 0.0,
            "",    limits, SettingsList::None, effects, widget};
}
constexpr SettingsKey Int(const char* group, const char* key, int S::*member, int fallback, const L& limits,
                          unsigned flags, unsigned effects, const W& widget) {
    return {group,   key,   SettingType::Int, flags, nullptr, member, nullptr,
            nullptr, false, fallback,         0.0,   "",      limits, SettingsList::None,
            effects, widget};
}
constexpr SettingsKey Float(const char* group, const char* key, double S::*member, double fallback,
                            const L& limits, unsigned flags, unsigned effects, const W& widget) {
    return {group, key,    SettingType::Float, flags,   nullptr, nullptr, member, nullptr, false, 0, fallback,
            "",    limits, SettingsList::None, effects, widget};
}
constexpr SettingsKey Text(const char* group, const char* key, std::string S::*member, const char* fallback,
                           const L& limits, unsigned flags, unsigned effects, const W& widget) {
    return {group,    key,    SettingType::Text,  flags,   nullptr, nullptr, nullptr, member, false, 0, 0.0,
            fallback, limits, SettingsList::None, effects, widget};
}
// A numbered list; `stem` is its key without the number.
constexpr SettingsKey List(const char* group, const char* stem, SettingsList list, const L& limits,
                           unsigned flags) {
    // A list row has no member, no default, kNoEffect and kNoWidget, so the value code skips it
    // and it never adds effect bits.
    return {group,  stem, SettingType::List, flags,    nullptr, nullptr, nullptr, nullptr, false, 0, 0.0, "",
            limits, list, kNoEffect,         kNoWidget};
}

// Each row macro expands to a call followed by a comma. The whole table therefore becomes one
// initializer list, from which std::array deduces both its element type and its size.
#define VOSTREL_KEY_ROW(type, group, key, member, fallback, limits, flags, effects, widget) \
    type(group, key, &S::member, fallback, limits, flags, effects, widget),
#define VOSTREL_LIST_ROW(group, stem, list, limits, flags) \
    List(group, stem, SettingsList::list, limits, flags),
constexpr std::array kTable = {VOSTREL_SETTINGS_TABLE(VOSTREL_KEY_ROW, VOSTREL_LIST_ROW)};
#undef VOSTREL_KEY_ROW
#undef VOSTREL_LIST_ROW

}  // namespace

std::span<const SettingsKey> SettingsKeyTable() {
    return kTable;
}

// Both the group and the key are compared ignoring case. The first matching row wins, and nullptr
// means no row matched.
const SettingsKey* FindSettingsKey(const char* group, const char* key) {
    for (const SettingsKey& row : kTable)
        if (EqualsNoCase(row.group, group) && EqualsNoCase(row.key, key)) return &row;
    return nullptr;
}

// When no row holds the member, the result is a static default-constructed row rather than a null
// pointer, so callers always get a reference.
const SettingsKey& SettingsKeyOf(int Settings::*member) {
    for (const SettingsKey& row : kTable)
        if (row.intMember == member) return row;
    static const SettingsKey kNone{};
    return kNone;
}

const SettingsKey& SettingsListOf(SettingsList list) {
    for (const SettingsKey& row : kTable)
        if (row.type == SettingType::List && row.list == list) return row;
    static const SettingsKey kNone{};
    return kNone;
}

// With limits 1..10, the value 15 gives 10, -3 gives 1, and 7 stays 7.
int ClampToLimits(const SettingsLimits& limits, int value) {
    return value < limits.minimum ? limits.minimum : value > limits.maximum ? limits.maximum : value;
}

bool SettingDiffers(const SettingsKey& row, const Settings& before, const Settings& after) {
    switch (row.type) {
        case SettingType::Bool:
            return before.*row.boolMember != after.*row.boolMember;
        case SettingType::Int:
            return before.*row.intMember != after.*row.intMember;
        case SettingType::Float:
            return before.*row.floatMember != after.*row.floatMember;
        case SettingType::Text:
            return before.*row.textMember != after.*row.textMember;
        // A list row has no member to compare, so it never counts as changed.
        case SettingType::List:
            break;
    }
    return false;
}

// ORs together the effect bits of every changed row. If two rows change with effects 1 and 4, the
// result is 5. An unchanged row or a row with kNoEffect adds nothing.
unsigned ChangedSettingsEffects(const Settings& before, const Settings& after) {
    unsigned effects = kNoEffect;
    for (const SettingsKey& row : kTable)
        if (row.effects != kNoEffect && SettingDiffers(row, before, after)) effects |= row.effects;
    return effects;
}

void ApplySettingsDefaults(Settings& settings, const PlatformRules& rules) {
    for (const SettingsKey& row : kTable) {
        switch (row.type) {
            case SettingType::Bool:
                settings.*row.boolMember = row.boolDefault;
                break;
            case SettingType::Int:
                settings.*row.intMember = row.intDefault;
                break;
            case SettingType::Float:
                settings.*row.floatMember = row.floatDefault;
                break;
            case SettingType::Text:
                settings.*row.textMember = row.textDefault;
                break;
            case SettingType::List:
                break;
        }
    }
    // These writes come after the table loop, so the platform's fonts replace whatever defaults
    // the table gives these members.
    settings.FontName = rules.editorFontName;
    settings.FontSize = rules.editorFontSize;
    // Log and output panes get the same font name and size from the rules.
    settings.LogFontName = settings.OutputFontName = rules.logFontName;
    settings.LogFontSize = settings.OutputFontSize = rules.logFontSize;
}

}  // namespace core

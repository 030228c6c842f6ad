// The key table of the settings file, made from the rows of settings_table.h: every group
// and key in the order they are written, with type, member, default, when it is written,
// its effects and its settings-window widget. The keys whose rules go beyond one value
// per key carry a flag and are handled by their own code in settings_read.cpp /
// settings_write.cpp.
#pragma once

#include <span>

#include "logic/platform_rules.h"
#include "logic/settings_record.h"

namespace core {

enum class SettingType { Bool, Int, Float, Text, List };

// Numbered lists (Key1, Key2, ...) that sit at their place in a group.
enum class SettingsList {
    None,
    HelpBookmarks,
    RecentFiles,
    RecentSessions,
    RecentColors,
    FilePositions,
    Compilers,
    LanguageFiles,
    ProjectFolders,
    ExpandedFolders,
    SessionFiles,
};

struct SettingsKey {
    const char* group;
    const char* key;
    SettingType type;
    unsigned flags;
    bool Settings::*boolMember;
    int Settings::*intMember;
    double Settings::*floatMember;
    std::string Settings::*textMember;
    bool boolDefault;
    int intDefault;
    double floatDefault;
    const char* textDefault;
    SettingsLimits limits;  // a number's, or the most entries of a list
    SettingsList list;
    unsigned effects;  // SettingsEffect bits
    SettingsWidget widget;
};

// The whole table, in write order.
std::span<const SettingsKey> SettingsKeyTable();
// The row of group + key (matched ignoring case), or nullptr.
const SettingsKey* FindSettingsKey(const char* group, const char* key);
// The row of a number member, and the row of a list (an empty row for none).
const SettingsKey& SettingsKeyOf(int Settings::*member);
const SettingsKey& SettingsListOf(SettingsList list);
// The value, moved to the nearer limit when it lies outside them.
int ClampToLimits(const SettingsLimits& limits, int value);
// The effects of the rows whose values differ between the two records.
unsigned ChangedSettingsEffects(const Settings& before, const Settings& after);
// Whether the row's value differs between the two records (lists never do).
bool SettingDiffers(const SettingsKey& row, const Settings& before, const Settings& after);

// Every member to its default: the table's, then the fonts the platform has (the
// editor font and the log views' fonts, whose table defaults are the Windows and macOS
// ones).
void ApplySettingsDefaults(Settings& settings, const PlatformRules& rules = CurrentPlatformRules());

}  // namespace core

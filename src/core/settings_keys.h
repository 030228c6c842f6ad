// The key table of the settings file: every group and key in the order they are
// written, with type, member, default and when it is written. One table drives reading,
// writing and the defaults; the keys whose rules go beyond one value per key carry a
// flag and are handled by their own code in settings_read.cpp / settings_write.cpp.
#pragma once

#include <span>

#include "core/platform_rules.h"
#include "core/settings.h"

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

enum SettingsKeyFlag : unsigned {
    kKeyPlain = 0,
    kReadSpecial = 1u << 0,   // read by the group's own code (migration, limits, old keys)
    kWriteSpecial = 1u << 1,  // written by the group's own code (computed or conditional)
    kNotWritten = 1u << 2,    // old keys still read, never written
    kNotRead = 1u << 3,       // written, never read
    kWindowsOnly = 1u << 4,   // the group exists in the Windows build's file only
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
    SettingsList list;
};

// The whole table, in write order.
std::span<const SettingsKey> SettingsKeyTable();
// The row of group + key (matched ignoring case), or nullptr.
const SettingsKey* FindSettingsKey(const char* group, const char* key);

// Every member to its default: the table's, then the fonts the platform has (the
// editor font and the log views' fonts, whose table defaults are the Windows and macOS
// ones).
void ApplySettingsDefaults(Settings& settings, const PlatformRules& rules = CurrentPlatformRules());

}  // namespace core

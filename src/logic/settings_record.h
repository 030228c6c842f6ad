// The settings record: one plain value per key of the settings file, declared from the
// settings table (settings_table.h), and the entries of the settings lists.
// core/settings.h holds the process-wide record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logic/settings_table.h"

namespace core {

#define VOSTREL_SETTING_TYPE_Bool bool
#define VOSTREL_SETTING_TYPE_Int int
#define VOSTREL_SETTING_TYPE_Float double
#define VOSTREL_SETTING_TYPE_Text std::string

// One member per SETTING row of the table, named as the row says (x and y of [Window]
// are the main window's absolute place, kNoSavedPlace: none; [HelpWindow]'s keys take
// the prefix Help). Members start zeroed; their defaults live in the table
// (ResetSettings applies them).
struct Settings {
#define VOSTREL_DECLARE_SETTING(type, group, key, member, ...) VOSTREL_SETTING_TYPE_##type member{};
#define VOSTREL_NO_MEMBER(...)
    VOSTREL_SETTINGS_TABLE(VOSTREL_DECLARE_SETTING, VOSTREL_NO_MEMBER)
#undef VOSTREL_DECLARE_SETTING
#undef VOSTREL_NO_MEMBER
};

// The entries of the settings lists.
struct StoredFilePosition {
    std::string path;
    std::int64_t modDate = 0;
    int topLine = 1;
    int cursor = 0;
    std::string foldAt;
};

// One compiler installation: "path|version|kind" in the file.
struct StoredCompiler {
    std::string path;
    std::string version;
    int kind = 0;
    bool givesNoTargets = false;  // dropped at write unless it is the current compiler
};

// One external tool, its trigger and flag words as texts ("build,save").
struct StoredTool {
    std::string exe;
    std::string name;
    std::string dir;
    std::string params;
    std::string triggers;
    std::string flags;
};

// One shortcut override: key name as written and the shortcut text.
struct StoredShortcut {
    std::string name;
    std::string value;
};

}  // namespace core

// Checking the settings window's fields and applying them: the checks run in a fixed
// order and the first failure wins; applying takes every field into the settings, asks
// the restart questions and makes the other subsystems pick the changes up.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/settings.h"

namespace settingswindow {

// What a number field's text is.
enum class NumberCheck { Valid, Missing, Invalid, AtLeast1 };
// A run of decimal digits within [1, maximum]; an overflow or a value above the maximum
// is Invalid.
NumberCheck CheckNumberText(const std::string& text, int maximum, int* value = nullptr);

inline constexpr int kMaxFontSize = 200;
inline constexpr int kMaxTabWidth = 32;
inline constexpr int kMaxNumber = 0x7FFFFFFF;

// The fields the checks read; the window reads its widgets, tests give texts.
struct FieldReader {
    std::function<std::string(int widget)> text;
    std::function<bool(int widget)> checked;
};

// Whether the compiler path names an existing file (not a folder).
enum class CompilerPathState { Empty, Missing, Exists };

struct ValidationResult {
    bool ok = true;
    std::string messageKey;  // "" = no message
    std::string fontKey;     // the FONT placeholder's caption key, or ""
    int page = -1;           // the page to show, or -1
    int focus = -1;          // the field to focus, or -1
    bool warning = false;    // a compiler warning (does not refuse)
};

// The ordered checks. `warnings` are the shown-once flags of the two compiler warnings.
ValidationResult CheckSettingsFields(const FieldReader& fields, bool buildRunning, CompilerPathState compiler,
                                     std::array<bool, 2>& warnings);

bool ValidateSettings();

// What applying makes the other subsystems do, in the order it calls them. The window
// fills them with the real procedures; tests record the calls.
struct ApplyActions {
    std::function<int(const std::string& text, int buttons)> ask;  // a question, titled "Vostrel"
    std::function<void()> showLogPanel;  // LogAutoShow is being switched off while collapsed
    std::function<bool()> isLogCollapsed;
    std::function<void()> forgetOutlineExpansion;              // ExpandClasses changed
    std::function<void()> refreshFileLists;                    // hidden files of projects or explorer changed
    std::function<void(const std::string& path)> useCompiler;  // add, select, index, refresh targets
    std::function<void()> updateIdentifierStyling;
    std::function<void(bool restart)> applyLanguage;  // the choice of the language box
    std::function<bool()> languageChanged;
    std::function<void()> commitTools;
    std::function<bool()> commitShortcuts;  // true when a shortcut changed
    std::function<void()> updateTabBar;
    std::function<void()> arrangeSplitters;
    std::function<void()> rebuildToolbar;   // LargeIcons changed
    std::function<void()> rebuildKeywords;  // custom keywords changed
    std::function<void(bool shown)> setToolbarVisible;
    std::function<void()> applyAppearance;
    std::function<void()> clearRecentLists;
    std::function<void()> refreshDocuments;
    std::function<void()> reloadMenus;  // tools or shortcuts changed
    std::function<void()> writeSettings;
    std::function<bool()> closeForRestart;  // true when every document closed
};

ApplyActions& ApplyHooks();
// The real procedures.
void RegisterApplyActions();

// Takes the fields into the settings; false (nothing changed) when a check fails.
bool ApplySettings();

}  // namespace settingswindow

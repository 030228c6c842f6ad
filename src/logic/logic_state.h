// The pure code's run-time state, all in one record: the translations, the theme table,
// the runtime name table, the targets table, the menu definitions, the shortcut check
// and the deferred jobs. Each part keeps the namespace of the subsystem it serves and is
// reached through its own accessor (Translations(), Themes(), Targets()...), built on
// LogicSubsystem().
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "logic/command_ranges.h"
#include "logic/deferred_jobs.h"
#include "logic/menu_definition.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/targets.h"
#include "logic/themes.h"
#include "logic/translations.h"

namespace core {

inline constexpr std::size_t kRuntimeNameSlots = 1024;

struct RuntimeEntry {
    int value = 0;
    RuntimeProcedure procedure = nullptr;
};

struct RuntimeNameState {
    std::unordered_map<std::string, RuntimeEntry> entries = [] {
        std::unordered_map<std::string, RuntimeEntry> map;
        map.reserve(kRuntimeNameSlots);
        return map;
    }();
    std::vector<RuntimeProcedure> procedures;  // index + 1 is a procedure's value
};

struct LogicSubsystemState {
    TranslationState translations;
    ThemeState themes;
    RuntimeNameState runtimeNames;
    DeferredJobs deferredJobs;
    compile::TargetState targets = compile::FreshTargetState();
    mainwindow::MenuDefinitionState menuDefinitions{kFirstNumberedMenuItem, nullptr};
    mainwindow::ShortcutCheckState shortcutCheck;
};

LogicSubsystemState& LogicSubsystem();

}  // namespace core

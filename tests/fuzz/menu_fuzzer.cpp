// The menu definition: any JSON text parsed as the program's menus, with its layouts
// walked and its value names resolved.
#include "fuzz_input.h"
#include "logic/json_helpers.h"
#include "logic/menu_definition.h"
#include "logic/platform_rules.h"

namespace {

constexpr int kMaxDepth = 16;

// Walks a layout as the menu builder does: each value in turn, into nested lists.
void WalkLayout(mainwindow::MenuDefinition* definition, core::JsonValue container, bool imageMode,
                int depth) {
    if (depth > kMaxDepth) return;
    for (core::JsonValue v = core::GetFirstJsonItem(container); v;
         v = mainwindow::NextLayoutValue(container, v)) {
        if (v.node->is_string())
            mainwindow::ResolveMenuValue(definition, v.node->get<std::string>(), -1, imageMode);
        else if (v.node->is_array() || v.node->is_object())
            WalkLayout(definition, v, imageMode, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    mainwindow::ResetGeneratedMenuNumbers();
    auto definition = mainwindow::ParseMenuDefinition(
        input.rest, (input.switches & 1) ? core::kWindowsRules : core::kLinuxRules);
    if (!definition) return 0;
    for (const char* layout : {"MainMenu", "ContextMenu"})
        WalkLayout(definition.get(), mainwindow::FindMenuLayout(definition.get(), layout),
                   (input.switches & 2) != 0, 0);
    for (const auto& entry : definition->entries) mainwindow::FindMenuEntry(definition.get(), entry.mmid);
    mainwindow::GetNumberedItemId(definition.get(), 500, input.switches, true);
    mainwindow::FreeMenuDefinition(definition);
    return 0;
}

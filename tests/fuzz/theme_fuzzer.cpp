// Theme files: the [Theme] group of any bytes read into the theme table, as an import
// does, and the table written out again.
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "fuzz_input.h"
#include "logic/ini_text.h"
#include "logic/platform_rules.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::InitThemeTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::ResetThemes();
    core::InitThemeTable();
    const core::IniFile file = core::ParseIniText(fuzzing::AsText(data, size));
    core::IniReader reader = core::MakeIniReader(&file);
    if (core::SelectIniGroup(reader, "Theme")) core::ReadThemeEntries(reader);
    core::FormatThemeFileText(core::kLinuxRules, false);
    return 0;
}

// The settings reader: any bytes as the settings file, read in full with every rule and
// hook it has, with the rules of a switch-chosen build flavour.
#include <cstdlib>
#include <filesystem>

#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "fuzz_input.h"
#include "logic/ini_text.h"

namespace {

const core::PlatformRules* kFlavours[] = {&core::kLinuxRules, &core::kWindowsRules, &core::kMacRules};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader may probe the program folder for writing: keep that out of the tree.
    static const std::string folder =
        std::filesystem::temp_directory_path().string() + "/vostrel-fuzz-program/";
    std::filesystem::create_directories(folder);
    core::SettingsLocation().programFolderSource = [] { return folder; };
    core::InitThemeTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    core::ResetSettings();
    core::ResetSettingsHooks();
    const core::IniFile file = core::ParseIniText(input.rest);
    core::ReadSettingsFrom(&file, (input.switches & 1) != 0, *kFlavours[(input.switches >> 1) % 3]);
    return 0;
}

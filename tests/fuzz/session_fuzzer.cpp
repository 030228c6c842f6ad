// Session files: any bytes read as a session; what was read, written again and read back
// must name the same tabs with the same texts (a path loses no byte on the way).
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "logic/platform_rules.h"
#include "logic/session_files.h"

namespace {

bool SameTabs(const editor::SessionRecord& a, const editor::SessionRecord& b) {
    if (a.tabs.size() != b.tabs.size() || a.explorerPath != b.explorerPath) return false;
    for (std::size_t i = 0; i < a.tabs.size(); ++i) {
        const editor::SessionTab& x = a.tabs[i];
        const editor::SessionTab& y = b.tabs[i];
        if (x.path != y.path || x.contents != y.contents || x.active != y.active || x.build != y.build)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    const editor::SessionRecord read = editor::ParseSessionText(input.rest);
    const core::PlatformRules& rules = (input.switches & 1) ? core::kWindowsRules : core::kLinuxRules;
    const editor::SessionRecord again = editor::ParseSessionText(editor::FormatSessionText(read, rules));
    if (!SameTabs(read, again)) std::abort();
    return 0;
}

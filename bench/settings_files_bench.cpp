// Reading long settings and session files (no display): a settings file remembering
// 20,000 file positions (files that exist, so every entry is read in full), a session
// file of 20,000 tabs, and the look-ups of those positions when files are opened. Each
// look-up is meant to cost the same however many entries there are, so the time per
// entry should stay flat from 2,000 to 20,000.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_file.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "logic/ini_text.h"
#include "logic/recent_lists.h"
#include "logic/session_files.h"

namespace {

constexpr int kMostEntries = 20000;

// Files to remember positions of, on disk for the whole run.
struct PositionFolder {
    std::string folder;
    std::vector<std::string> files;
    PositionFolder() : folder("/tmp/vostrel_settings_bench_" + std::to_string(getpid())) {
        std::filesystem::create_directories(folder + "/program");
        for (int i = 0; i < kMostEntries; ++i) {
            files.push_back(folder + "/source file " + std::to_string(i) + ".monkey");
            std::ofstream(files.back()) << "' " << i << "\n";
        }
    }
    ~PositionFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const PositionFolder& Folder() {
    static const PositionFolder folder;
    return folder;
}

std::string SettingsWithPositions(int count) {
    std::string text = "\xEF\xBB\xBF\n[Interface]\nRememberPositions=1\n\n[FilePositions]\n";
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        text += "File" + number + "=" + Folder().files[static_cast<std::size_t>(n - 1)] + "\n";
        text += "ModDate" + number + "=1700000000\nTopLine" + number + "=12\nCursor" + number + "=345\n";
        text += "FoldAt" + number + "=3,7,19\n";
    }
    return text;
}

// Argument: the number of remembered positions. Parsing and the whole settings reader.
void BM_ReadSettingsWithFilePositions(benchmark::State& state) {
    const std::string text = SettingsWithPositions(static_cast<int>(state.range(0)));
    const std::string program = Folder().folder + "/program/";
    core::SettingsLocation().programFolderSource = [program] { return program; };
    core::InitThemeTable();
    std::size_t read = 0;
    for (auto _ : state) {
        core::ResetSettings();
        core::ResetSettingsHooks();
        const core::IniFile file = core::ParseIniText(text);
        core::ReadSettingsFrom(&file, true, core::kLinuxRules);
        read = core::SettingsHooksTable().filePositions.kept.size();
    }
    state.counters["positions"] = static_cast<double>(read);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSettingsWithFilePositions)
    ->Arg(2000)
    ->Arg(kMostEntries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Argument: the number of tabs. Reading the session file (the tabs' files are not opened).
void BM_ReadSessionOfManyTabs(benchmark::State& state) {
    editor::SessionRecord record;
    for (int i = 0; i < state.range(0); ++i)
        record.tabs.push_back(
            editor::SessionTab{Folder().files[static_cast<std::size_t>(i)], "", i == 0, false});
    const std::string text = editor::FormatSessionText(record, core::kLinuxRules);
    std::size_t tabs = 0;
    for (auto _ : state) {
        const editor::SessionRecord read = editor::ParseSessionText(text);
        tabs = read.tabs.size();
    }
    state.counters["tabs"] = static_cast<double>(tabs);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadSessionOfManyTabs)
    ->Arg(2000)
    ->Arg(kMostEntries)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Argument: the number of remembered positions. Every file looked up once, as opening
// each of them would.
void BM_LookUpFilePositions(benchmark::State& state) {
    std::vector<core::StoredFilePosition> stored;
    for (int i = 0; i < state.range(0); ++i)
        stored.push_back({Folder().files[static_cast<std::size_t>(i)], 1700000000, 12, 345, "3,7"});
    editor::FilePositionList list;
    editor::LoadFilePositions(list, stored);
    const editor::FilePositionSettings settings{true, true, true};
    int restored = 0;
    for (auto _ : state) {
        restored = 0;
        for (const auto& entry : stored)
            restored += editor::ChooseFilePositionRestore(list, entry.path, entry.modDate, settings,
                                                          core::kLinuxRules)
                            .restoreCaret;
    }
    state.counters["restored"] = restored;
}
BENCHMARK(BM_LookUpFilePositions)->Arg(2000)->Arg(kMostEntries)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

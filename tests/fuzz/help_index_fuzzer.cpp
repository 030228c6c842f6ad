// The help index builder's readers: the index lines, the modules page (its core object as
// JSON, walked for names at any depth) and the two key-code pages; a switch picks one.
#include <cstdint>

#include "fuzz_input.h"
#include "logic/help_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    mainwindow::HelpIndexMap index;
    mainwindow::HelpWords words;
    switch (input.switches % 4) {
        case 0:
            mainwindow::ReadHelpIndexText(input.rest, index, words);
            break;
        case 1:
            mainwindow::ReadModulesPage(input.rest, words);
            break;
        case 2:
            mainwindow::ReadKeyCodesPage(input.rest, words);
            break;
        default:
            mainwindow::ReadProgrammingKeyCodesPage(input.rest, words);
            break;
    }
    return 0;
}

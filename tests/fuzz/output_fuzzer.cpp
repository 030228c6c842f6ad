// The output recogniser: any compiler output, line by line, through each compiler kind
// and build mode, as the output views feed it.
#include <string>

#include "compile/output_recognition.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    compile::OutputContext context;
    context.newStyle = (input.switches & 1) != 0;
    context.wake = (input.switches & 2) != 0;
    context.launching = (input.switches & 4) != 0;
    context.buildFile = "/home/user/game/main.monkey";
    if (input.switches & 8) context.rules = core::kWindowsRules;
    std::size_t start = 0;
    while (start <= input.rest.size()) {
        std::size_t end = input.rest.find('\n', start);
        if (end == std::string_view::npos) end = input.rest.size();
        const compile::OutputLineRecord record =
            compile::RecognizeOutputLine(std::string(input.rest.substr(start, end - start)), context);
        compile::AdvanceOutputContext(context, record);
        compile::FailureMessageKeys(record.failure);
        start = end + 1;
    }
    return 0;
}

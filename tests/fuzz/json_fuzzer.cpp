// The JSON helpers: parsing any text, then paths of members and items looked up in it.
#include <string>

#include "fuzz_input.h"
#include "logic/json_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    // The input's first line (after the switches) is the path, the rest the document.
    const std::size_t lineEnd = input.rest.find('\n');
    const std::string_view path = input.rest.substr(0, lineEnd);
    const std::string_view text =
        lineEnd == std::string_view::npos ? std::string_view() : input.rest.substr(lineEnd + 1);
    core::JsonDocument document;
    if (!core::ParseJsonDocument(document, text, (input.switches & 1) ? core::kJsonIgnoreMemberCase : 0))
        return 0;
    const core::JsonValue root = core::GetJsonRootObject(&document);
    if (!root) return 0;
    const int first = input.switches >> 4, second = (input.switches >> 2) & 3;
    core::FindJsonValue(root, path, core::JsonAnyKind, first, second);
    core::GetJsonArray(root, path, first);
    core::GetJsonString(root, path, first, second);
    core::GetFirstJsonItem(root);
    return 0;
}

// The HTML export: any text with any styles, name and font gives a page that a strict XML
// parser accepts (the page declares XHTML). The first byte switches highlighting; the
// rest is the text, the style bytes taken from the text read backwards, the name and the
// font from its first and last bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/well_formed_xml.h"
#include "fuzz_input.h"
#include "logic/html_export.h"
#include "logic/themes.h"

namespace {

constexpr std::size_t kNameBytes = 12;
constexpr std::uint8_t kStyleCount = 24;  // past the lexer's styles too

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzzing::TakeSwitches(data, size);
    const std::string_view text = input.rest;
    std::vector<std::uint8_t> styles(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        styles[i] = static_cast<std::uint8_t>(text[text.size() - 1 - i]) % kStyleCount;
    if (input.switches & 2) styles.resize(styles.size() / 2);  // styles cut short
    core::ThemeTable theme{};
    editor::HtmlExportSettings settings;
    settings.fontName = std::string(text.substr(text.size() - std::min(text.size(), kNameBytes)));
    settings.fontSize = 10;
    settings.tabWidth = 4;
    settings.syntaxHighlighting = (input.switches & 1) != 0;
    const std::string page = editor::WriteHtmlExport(text, styles, theme, settings,
                                                     text.substr(0, std::min(text.size(), kNameBytes)));
    const std::string problem = test::CheckWellFormedXml(page);
    if (!problem.empty()) {
        std::fprintf(stderr, "not well-formed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}

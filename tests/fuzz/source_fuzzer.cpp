// The lexer and the outline parser on any source text: the outline with its fold
// levels, the identifier index built from it, and the styles with and without it.
#include <cstdlib>

#include "editor/identifier_classes.h"
#include "editor/keywords.h"
#include "editor/lexer.h"
#include "editor/outline_parser.h"
#include "fuzz_input.h"

namespace {

const editor::KeywordTables& BuiltinTables() {
    static const editor::KeywordTables tables = [] {
        editor::KeywordTables t;
        editor::BuildKeywordMaps(t, "", "");
        return t;
    }();
    return tables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzzing::AsText(data, size);
    constexpr int kDocument = 1;
    const editor::OutlineParse outline = editor::ParseSourceOutline(text, kDocument);
    if (outline.foldLevels.empty()) std::abort();  // every text has a last line
    const editor::IdentifierIndex index = editor::BuildIdentifierIndex(outline.entries, kDocument);
    editor::LexContext context;
    context.words = &BuiltinTables().lexerWords;
    if (editor::StyleText(text, context).size() != size) std::abort();
    context.identifiers = &index;
    if (editor::StyleText(text, context).size() != size) std::abort();
    return 0;
}

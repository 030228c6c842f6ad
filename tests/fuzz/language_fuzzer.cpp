// The language-file dialect: parsing, the preparation after loading, placeholder
// expansion and the lookups on the result.
#include <string>

#include "core/language_files.h"
#include "core/translations.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Translations are shared state: clear them so each input starts without anything left by the
    // one before.
    core::ResetTranslations();
    auto document = core::NewIniDocument();
    core::ParseLanguageText(fuzzing::AsText(data, size), *document);
    core::SetEnglishLanguageDocument(std::move(document));
    // The document now lives in the shared English slot, so it is reached from there rather than
    // through the moved-from pointer.
    core::IniDocument* english = core::EnglishLanguageDocument();
    core::PrepareLanguageDocument(english);
    core::SetPlaceholder(english, "NAME", "{N}|{name}", true);
    // Each key the input produced goes through every lookup kind.
    for (const auto& entry : english->entries) {
        core::TranslateVariant(entry.key, 1);
        core::TranslateForm(entry.key, 1);
        core::TranslatePlain(entry.key);
        core::TranslateFilter(entry.key);
    }
    // The whole input doubles as the text whose key line is replaced.
    core::ReplaceKeyLine(fuzzing::AsText(data, size), "Name ", "Name   = x");
    return 0;
}

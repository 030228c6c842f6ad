// Helpers of the logic tests, which link nothing but the logic library: golden files
// and the built-in English texts read straight from resources/english.ini.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "logic/translations.h"

namespace test {

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFileText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Compares with a golden file; VOSTREL_UPDATE_GOLDEN=1 rewrites the file instead.
inline void ExpectGolden(const std::string& text, const std::string& path) {
    if (const char* update = std::getenv("VOSTREL_UPDATE_GOLDEN"); update && *update == '1') {
        WriteFileText(path, text);
        return;
    }
    EXPECT_EQ(text, ReadFileText(path)) << "golden file " << path;
}

inline std::string FixturePath(const std::string& name) {
    return std::string(VOSTREL_SOURCE_DIR) + "/tests/fixtures/settings/" + name;
}

// The built-in English language as the program uses it: the file's texts with the
// product's name in place of {SOFTWARE}.
inline void UseBuiltInEnglish() {
    core::ResetTranslations();
    core::IniDocumentPtr english = core::NewIniDocument();
    core::ParseLanguageText(ReadFileText(VOSTREL_SOURCE_DIR "/resources/english.ini"), *english);
    core::SetPlaceholder(english.get(), "SOFTWARE", "Vostrel", false);
    core::ExpandAllPlaceholders(english.get());
    core::SetEnglishLanguageDocument(std::move(english));
}

}  // namespace test

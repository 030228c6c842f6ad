// Shared set-up for the settings tests: every piece of settings state reset, a private
// settings folder, and the English month names the header date uses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/custom_colors.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/themes.h"
#include "core/translations.h"
#include "toolkit/toolkit.h"

namespace settings_testing {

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

class SettingsTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/vostrel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        home = root + "/home";
        programFolder = root + "/program/";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(programFolder);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        userFolder = home + "/.config/Vostrel/";
        core::ResetSettings();
        core::ResetSettingsHooks();
        core::ResetSettingsLocation();
        core::ResetThemes();
        core::ResetCustomColors();
        core::ResetLifecycle();
        core::InitThemeTable();
        core::SettingsLocation().programFolderSource = [this] { return programFolder; };
        tk::SetProgramArgs({});
        auto english = core::NewIniDocument();
        core::ParseLanguageText("[Months]\nJan=Jan\nFeb=Feb\nMar=Mar\nApr=Apr\nMay=May\nJun=Jun\nJul=Jul\n"
                                "Aug=Aug\nSep=Sep\nOct=Oct\nNov=Nov\nDec=Dec\n",
                                *english);
        core::SetEnglishLanguageDocument(std::move(english));
    }
    void TearDown() override {
        core::ResetTranslations();
        core::ResetSettingsHooks();
        core::ResetSettingsLocation();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root, home, programFolder, userFolder;
};

}  // namespace settings_testing

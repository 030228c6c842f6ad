// Shared set-up for the settings tests: every piece of settings state reset, a private
// settings folder, and the English month names the header date uses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../logic/logic_fixture.h"
#include "core/custom_colors.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/settings_hooks.h"
#include "core/settings_location.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "logic/translations.h"
#include "toolkit/toolkit.h"

namespace settings_testing {

using test::ExpectGolden;
using test::FixturePath;
using test::ReadFileText;
using test::WriteFileText;

class SettingsTestBase : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp fills in the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a string literal. The unique folder it makes becomes root, and every other
        // folder below lives under it.
        char pattern[] = "/tmp/vostrel-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        home = root + "/home";
        programFolder = root + "/program/";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(programFolder);
        // HOME and XDG_CONFIG_HOME are both pointed inside root so the test never touches the real
        // home. userFolder is built from that same config value.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        userFolder = home + "/.config/Vostrel/";
        core::ResetSettings();
        core::ResetSettingsHooks();
        core::ResetSettingsLocation();
        core::ResetThemes();
        core::ResetThemeHooks();
        core::ResetCustomColors();
        core::ResetLifecycle();
        core::InitThemeTable();
        // The lambda captures this and returns the fixture's own programFolder. Each test
        // therefore sees the folder made under its own root.
        core::SettingsLocation().programFolderSource = [this] { return programFolder; };
        tk::SetProgramArgs({});
        // The English document holds only a Months section, with each key mapped to the same
        // three-letter text. Nothing else is parsed into it.
        auto english = core::NewIniDocument();
        core::ParseLanguageText(
            "[Months]\nJan=Jan\nFeb=Feb\nMar=Mar\nApr=Apr\nMay=May\nJun=Jun\nJul=Jul\n"
            "Aug=Aug\nSep=Sep\nOct=Oct\nNov=Nov\nDec=Dec\n",
            *english);
        core::SetEnglishLanguageDocument(std::move(english));
    }
    void TearDown() override {
        core::ResetTranslations();
        core::ResetSettingsHooks();
        core::ResetSettingsLocation();
        // The error_code overload keeps a failed removal from throwing inside TearDown. A folder
        // that cannot be removed is left behind without any report.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // programFolder and userFolder end in a slash, while root and home do not. home and
    // programFolder sit directly under root, and userFolder sits under home.
    std::string root, home, programFolder, userFolder;
};

}  // namespace settings_testing

// The update check's choice of a release from the updates file, its question and the
// request address.
#include "core/update_check.h"

#include <gtest/gtest.h>

#include "core/ini_file.h"
#include "core/language_files.h"
#include "core/translations.h"

namespace {

using core::ChooseUpdateRelease;
using core::ParseIniText;

TEST(UpdateRelease, TheHighestReleaseAboveOursIsOffered) {
    struct Case {
        const char* file;
        bool newer;
        int release;
        const char* version;
        const char* changes;
    };
    // Release 195 counts as our own here: 150 is skipped, 196 and 201 are newer, and 201 is
    // offered with its own version and changes.
    const Case cases[] = {
        {"[a]\nRelease=150\nVersion=old\n[b]\nRelease=196\nVersion=v196\n[c]\nRelease=201\nVersion="
         "v201\nChanges=c201\n",
         true, 201, "v201", "c201"},
        // Of equal releases the first in the file wins.
        {"[x]\nRelease=200\nVersion=first\n[y]\nRelease=200\nVersion=second\n", true, 200, "first", ""},
        {"[one]\nRelease=196\n", true, 196, "", ""},
        {"[nl]\nRelease=197\nChanges=a\\nb\\n\\nc\n", true, 197, "", "a\nb\n\nc"},
        // Our own release and older ones, a group without a release, an error page.
        {"[same]\nRelease=195\nVersion=now\n[old]\nRelease=12\n[none]\nVersion=9\n", false, 0, "", ""},
        {"<html><body>Not Found</body></html>", false, 0, "", ""},
        {"", false, 0, "", ""},
    };
    for (const auto& c : cases) {
        // Each case's text is parsed as an ini file first, and a failing check prints that text.
        const auto offer = ChooseUpdateRelease(ParseIniText(c.file));
        EXPECT_EQ(offer.newer, c.newer) << c.file;
        EXPECT_EQ(offer.release, c.release) << c.file;
        EXPECT_EQ(offer.version, c.version) << c.file;
        EXPECT_EQ(offer.changes, c.changes) << c.file;
    }
}

TEST(UpdateRelease, TheQuestionNamesTheVersionAndItsChanges) {
    // The translations are reset before and after, so the English document loaded here reaches no
    // other test.
    core::ResetTranslations();
    core::SetEnglishLanguageDocument(core::LoadLanguageFile(VOSTREL_SOURCE_DIR "/resources/english.ini"));
    core::UpdateOffer offer;
    offer.newer = true;
    offer.release = 196;
    // Without a version or changes the question drops the bracketed version and the Changes block.
    EXPECT_EQ(core::FormatUpdateQuestion(offer),
              "There is a new version available.\n\nWould you like to get it now?");
    offer.version = "2.0";
    offer.changes = "a\nb";
    EXPECT_EQ(core::FormatUpdateQuestion(offer),
              "There is a new version available (2.0).\n\nChanges:\na\nb\n\nWould you like to get it now?");
    core::ResetTranslations();
}

TEST(UpdateRequest, TheAddressGetsASchemeAndACacheBreaker) {
    struct Case {
        const char* address;
        const char* request;
    };
    const Case cases[] = {
        {"example.org/updates.ini", "http://example.org/updates.ini?random=7"},
        {"https://example.org/updates.ini", "https://example.org/updates.ini?random=7"},
        {"HTTP://example.org/u.ini", "HTTP://example.org/u.ini?random=7"},
        {"http://example.org/u.ini?channel=beta", "http://example.org/u.ini?channel=beta&random=7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::MakeUpdateRequestAddress(c.address, 7), c.request) << c.address;
}

}  // namespace

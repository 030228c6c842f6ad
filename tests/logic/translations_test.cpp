// Translation lookup: fall-back order, key matching, placeholders, variants and the
// text forms derived from a translation.
#include <gtest/gtest.h>

#include <string>

#include "logic/translations.h"
#include "logic_fixture.h"

namespace {

using core::IniDocumentPtr;

// Parses language-file text into a new document; both the English and the selected documents in
// these tests are built this way.
IniDocumentPtr DocumentOf(const std::string& text) {
    IniDocumentPtr document = core::NewIniDocument();
    core::ParseLanguageText(text, *document);
    return document;
}

class TranslationsTest : public ::testing::Test {
  protected:
    // Resetting here and again in TearDown keeps one test's selected language and placeholders out
    // of the next. The English text holds a duplicated Filters.TextFiles key, an empty
    // Misc.Welcome, and texts using "|", "~", "&&" and braces.
    void SetUp() override {
        core::ResetTranslations();
        core::SetEnglishLanguageDocument(
            DocumentOf("[Language]\nName = English\n"
                       "[Menus]\nFile = &File\nHelp = &Help\n"
                       "[Messages]\nFileNotCreated = Could not create file!\n"
                       "SaveChanges = Save changes to '{NAME}'?\n"
                       "FileNotFound = File not found:||{FILE}\n"
                       "Pair = {NAME} and {name} and {Other}\n"
                       "[Find]\nReplaced = Replaced 1 occurrence.|Replaced {N} occurrences.\n"
                       "[Update]\nNewVersion = There is a new version available.~There is a new version "
                       "available ({NAME}).\n"
                       "[Filters]\nTextFiles = Text Files\nLanguage = Language Files|*.ini|All Files|*.*\n"
                       "TextFiles = Text Files|*.txt|All Files|*.*\n"
                       "[Misc]\nAmpersands = Salt && &Pepper\nWelcome =\nOnlyEnglish = from English\n"
                       "[Months]\nJan = Jan\nFeb = Feb\nMar = Mar\nApr = Apr\nMay = May\nJun = Jun\n"
                       "Jul = Jul\nAug = Aug\nSep = Sep\nOct = Oct\nNov = Nov\nDec = Dec\n"));
    }
    void TearDown() override { core::ResetTranslations(); }

    // Replaces only the selected document; the English one from SetUp stays as the fallback.
    void SelectLanguage(const std::string& text) { core::SetSelectedLanguageDocument(DocumentOf(text)); }
};

TEST_F(TranslationsTest, FallsBackFromSelectedToEnglishToTheKey) {
    SelectLanguage(
        "[Menus]\nFile = &Datei\nHelp =\n"
        "[Misc]\nWelcome = Willkommen\n");
    struct Case {
        const char* key;
        bool keepEmpty;
        const char* expected;
    };
    // Lookup tries the selected text, then English, then returns the key itself untrimmed;
    // keepEmpty turns that last step into an empty text, and an empty key gives an empty text
    // either way.
    const Case cases[] = {
        {"Menus.File", false, "&Datei"},  // selected wins
        {"Menus.Help", false, "&Help"},   // empty in selected counts as missing
        {"Misc.OnlyEnglish", false, "from English"},
        {"Misc.Welcome", false, "Willkommen"},        // empty in English, set in selected
        {"Nowhere.Key", false, "Nowhere.Key"},        // the key itself
        {"  Nowhere.Key ", false, "  Nowhere.Key "},  // exactly as passed
        {"Nowhere.Key", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::Translate(c.key, c.keepEmpty), c.expected) << "key '" << c.key << "'";
    }
}

TEST_F(TranslationsTest, EmptyEnglishTextCountsAsMissing) {
    // With no selected language, the empty English Welcome falls through to the key, or to "" with
    // keepEmpty, and HasTranslation agrees it is missing.
    EXPECT_EQ(core::Translate("Misc.Welcome"), "Misc.Welcome");
    EXPECT_EQ(core::Translate("Misc.Welcome", true), "");
    EXPECT_FALSE(core::HasTranslation("Misc.Welcome"));
}

TEST_F(TranslationsTest, KeysMatchIgnoringCaseAndSurroundingBlanks) {
    for (const char* key :
         {"Messages.FileNotCreated", "messages.filenotcreated", "MESSAGES.FILENOTCREATED",
          "  Messages.FileNotCreated", "Messages.FileNotCreated  ", "\tMessages.FileNotCreated "}) {
        // Keys match whatever their letter case, and blanks or tabs around them are dropped before
        // matching.
        EXPECT_EQ(core::Translate(key), "Could not create file!") << "key '" << key << "'";
    }
    // A key of blanks only finds no entry, and a null document gives null.
    EXPECT_EQ(core::FindIniEntry("   ", core::EnglishLanguageDocument()), nullptr);
    EXPECT_EQ(core::FindIniEntry("Menus.File", static_cast<core::IniDocument*>(nullptr)), nullptr);
}

TEST_F(TranslationsTest, FirstOccurrenceOfADuplicatedKeyWins) {
    // Two entries share this key; the first one, without the filter bars, is returned.
    EXPECT_EQ(core::Translate("Filters.TextFiles"), "Text Files");
}

TEST_F(TranslationsTest, LineBreakMarksBecomeLineFeeds) {
    // Each "|" becomes a line feed, so "||" gives an empty line; the unfilled {FILE} stays as
    // written.
    EXPECT_EQ(core::Translate("Messages.FileNotFound"), "File not found:\n\n{FILE}");
    EXPECT_EQ(core::TranslateWithValue("FILE", "/tmp/a.txt", "Messages.FileNotFound"),
              "File not found:\n\n/tmp/a.txt");
}

TEST_F(TranslationsTest, TranslatingWithValuesReturnsTheTextAndKeepsNothing) {
    SelectLanguage("[Messages]\nSaveChanges = Änderungen an '{name}' speichern?\n");
    // The selected text writes {name} in lower case, yet the value given as NAME fills it.
    EXPECT_EQ(core::TranslateWithValue("NAME", "a.monkey", "Messages.SaveChanges"),
              "Änderungen an 'a.monkey' speichern?");
    // No later lookup sees the value: neither the same text nor another one using it.
    EXPECT_EQ(core::Translate("Messages.SaveChanges"), "Änderungen an '{name}' speichern?");
    EXPECT_EQ(core::Translate("Messages.Pair"), "{NAME} and {name} and {Other}");
    // Both documents' placeholder maps are still empty afterwards.
    EXPECT_TRUE(core::SelectedLanguageDocument()->placeholders.empty());
    EXPECT_TRUE(core::EnglishLanguageDocument()->placeholders.empty());
    // Several values at once, English where the selected language lacks the text, and
    // the language's own placeholders alongside.
    core::SetPlaceholder(core::EnglishLanguageDocument(), "Other", "z", false);
    // Values passed to the call win over the document's own (y, not z), names match in any case,
    // and Pair comes from English because the selected language lacks it.
    EXPECT_EQ(core::TranslateWithValues("Messages.Pair", {{"name", "x"}, {"OTHER", "y"}}), "x and x and y");
    // Other is not passed here, so the stored z fills it.
    EXPECT_EQ(core::TranslateWithValues("Messages.Pair", {{"NAME", "x"}}), "x and x and z");
    // A missing key comes back as itself, with no values applied.
    EXPECT_EQ(core::TranslateWithValues("Nowhere.Key", {{"NAME", "x"}}), "Nowhere.Key");
    EXPECT_EQ(core::TranslateVariantWithValues("Find.Replaced", 1, {{"N", "3"}}), "Replaced 3 occurrences.");
    // Without values the variant keeps {N} unfilled.
    EXPECT_EQ(core::TranslateVariant("Find.Replaced", 1), "Replaced {N} occurrences.");
    // Setting a placeholder of the language and resolving the key is what keeps a value.
    core::SetPlaceholder(core::SelectedLanguageDocument(), "name", "b.monkey", false);
    // Storing the value alone leaves the looked-up text unchanged.
    EXPECT_EQ(core::Translate("Messages.SaveChanges"), "Änderungen an '{name}' speichern?");
    // Resolving this one entry, with its key in any case, writes the stored value into it, so
    // later plain lookups return b.monkey.
    core::ResolveTranslation(core::SelectedLanguageDocument(), "messages.savechanges");
    EXPECT_EQ(core::Translate("Messages.SaveChanges"), "Änderungen an 'b.monkey' speichern?");
}

TEST_F(TranslationsTest, PlaceholdersMatchWithoutCaseAndUnsetOnesStay) {
    auto* english = core::EnglishLanguageDocument();
    // The name is trimmed and matched without case, so it fills both {NAME} and {name}; the unset
    // {Other} stays.
    core::SetPlaceholder(english, " Name ", "x", false);
    core::ResolveTranslation(english, "Messages.Pair");
    EXPECT_EQ(core::Translate("Messages.Pair"), "x and x and {Other}");
}

TEST_F(TranslationsTest, PlaceholderValuesAreInsertedLiterally) {
    struct Case {
        const char* value;
        const char* expected;
    };
    // A "|" in a value becomes a line break like the text's own; a value equal to the placeholder
    // is not scanned again, so it cannot loop; an empty value just removes the braces.
    const Case cases[] = {
        {"a|b", "Save changes to 'a\nb'?"},       // a "|" in a value is a line break too
        {"{NAME}", "Save changes to '{NAME}'?"},  // its own placeholder does not loop
        {"", "Save changes to ''?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::TranslateWithValue("NAME", c.value, "Messages.SaveChanges"), c.expected) << c.value;
    }
}

TEST_F(TranslationsTest, BracesThatNameNoPlaceholderStayAsWritten) {
    struct Case {
        const char* raw;
        const char* expected;
    };
    // Only a brace pair holding exactly a set name is replaced: in "{{NAME}}" the outer braces
    // stay, in "{NAME {NAME}" only the closed second one counts, and blanks inside, "{}" or an
    // unset name stay as written.
    const Case cases[] = {
        {"{{NAME}}", "{v}"},
        {"{NAME {NAME}", "{NAME v"},
        {"{NAME", "{NAME"},
        {"}{NAME}{", "}v{"},
        {"{ NAME }{}{unset}", "{ NAME }{}{unset}"},
        {"{Name}{OTHER}", "v{o|ther}"},  // a value is not scanned again; its "|" still breaks
    };
    for (const auto& c : cases) {
        IniDocumentPtr document = DocumentOf(std::string("[T]\nX = ") + c.raw + "\n");
        core::SetPlaceholder(document.get(), "NAME", "v", false);
        // The value holds braces and a bar, showing it is not scanned for placeholders while its
        // bar still becomes a line break.
        core::SetPlaceholder(document.get(), "OTHER", "{o|ther}", true);
        std::string expected = c.expected;
        // The expected texts write line breaks as "|", turned into line feeds here.
        for (char& ch : expected) ch = ch == '|' ? '\n' : ch;
        EXPECT_EQ(core::LookupTranslation(document.get(), "T.X"), expected) << c.raw;
    }
}

TEST_F(TranslationsTest, SetPlaceholderIgnoresBlankNamesAndCanReexpandEverything) {
    auto* english = core::EnglishLanguageDocument();
    // A name of blanks only is ignored, even with true.
    core::SetPlaceholder(english, "  ", "ignored", true);
    EXPECT_TRUE(english->placeholders.empty());
    // With true, every text of the document using the placeholder is expanded at once, so
    // SaveChanges and Pair both show z without a ResolveTranslation.
    core::SetPlaceholder(english, "NAME", "z", true);
    EXPECT_EQ(core::Translate("Messages.SaveChanges"), "Save changes to 'z'?");
    EXPECT_EQ(core::Translate("Messages.Pair"), "z and z and {Other}");
    // Missing documents are ignored.
    core::SetPlaceholder(nullptr, "NAME", "z", true);
    core::ExpandPlaceholders(nullptr, nullptr);
    core::ResolveTranslation(nullptr, "Messages.Pair");
}

TEST_F(TranslationsTest, VariantsAreLinesOfTheText) {
    // N is set and resolved in both documents, whichever of them supplies the text.
    for (auto* document : {core::EnglishLanguageDocument(), core::SelectedLanguageDocument()}) {
        core::SetPlaceholder(document, "N", "3", false);
        core::ResolveTranslation(document, "Find.Replaced");
    }
    // Variants are the text's lines counted from 0; an index past the last or below 0 gives "",
    // and a one-line text is its own variant 0.
    EXPECT_EQ(core::TranslateVariant("Find.Replaced", 0), "Replaced 1 occurrence.");
    EXPECT_EQ(core::TranslateVariant("Find.Replaced", 1), "Replaced 3 occurrences.");
    EXPECT_EQ(core::TranslateVariant("Find.Replaced", 2), "");
    EXPECT_EQ(core::TranslateVariant("Find.Replaced", -1), "");
    EXPECT_EQ(core::TranslateVariant("Menus.File", 0), "&File");
}

TEST_F(TranslationsTest, FormsAreTildeSeparatedFields) {
    // Forms are the parts between "~" counted from 0, empty past the end, and a text without "~"
    // is form 0 whole.
    EXPECT_EQ(core::TranslateForm("Update.NewVersion", 0), "There is a new version available.");
    EXPECT_EQ(core::TranslateFormWithValues("Update.NewVersion", 1, {{"NAME", "2.0"}}),
              "There is a new version available (2.0).");
    EXPECT_EQ(core::TranslateForm("Update.NewVersion", 2), "");
    EXPECT_EQ(core::TranslateForm("Menus.File", 0), "&File");
}

TEST_F(TranslationsTest, PlainTextDropsMnemonicMarks) {
    // TranslatePlain drops a single "&" and turns "&&" into one "&"; a missing key still comes
    // back as itself.
    EXPECT_EQ(core::TranslatePlain("Menus.File"), "File");
    EXPECT_EQ(core::TranslatePlain("Misc.Ampersands"), "Salt & Pepper");
    EXPECT_EQ(core::TranslatePlain("Nowhere.Key"), "Nowhere.Key");
}

TEST_F(TranslationsTest, FilterTurnsEveryLineBreakIntoABar) {
    // Each line break of the text becomes "|" again.
    EXPECT_EQ(core::TranslateFilter("Filters.Language"), "Language Files|*.ini|All Files|*.*");
    // Line breaks of any kind in a text (a selected language may bring CR).
    auto document = core::NewIniDocument();
    // The entry is added directly, key in lower case and with raw CR and LF breaks, without going
    // through parsing.
    document->entries.push_back({"filters.mixed", "", "A\r\n*.a\rB\n*.b\r\n"});
    core::SetSelectedLanguageDocument(std::move(document));
    // "\r\n" counts as one break, a lone "\r" or "\n" as one each, and the final break leaves a
    // trailing bar.
    EXPECT_EQ(core::TranslateFilter("Filters.Mixed"), "A|*.a|B|*.b|");
}

TEST_F(TranslationsTest, MonthsByIndex) {
    const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months are counted from 0 (0 is Jan, 11 is Dec); 12 and -1 give "".
    for (int month = 0; month < 12; ++month) EXPECT_EQ(core::TranslateMonth(month), names[month]);
    EXPECT_EQ(core::TranslateMonth(12), "");
    EXPECT_EQ(core::TranslateMonth(-1), "");
}

// A language file's date: eight digits with a real month become day, month name and
// year; everything else is shown as the file writes it.
TEST_F(TranslationsTest, LanguageDatesShowAsDayMonthYearOrAsWritten) {
    const struct {
        const char* written;
        const char* shown;
    } cases[] = {
        {"20210226", "26 Feb 2021"},  {"19991231", "31 Dec 1999"}, {"20200101", "01 Jan 2020"},
        {"2021-02-26", "2021-02-26"}, {"20210026", "20210026"},    {"20211326", "20211326"},
        {"2021o226", "2021o226"},     {"202102", "202102"},        {"next week", "next week"},
    };
    // Traced: "20210226" splits into year 2021, month 02 and day 26, shown as "26 Feb 2021" with
    // the day kept at two digits ("01 Jan"); month 00 or 13, a letter among the digits, a dash or
    // a length other than eight leaves the text as written.
    for (const auto& c : cases) EXPECT_EQ(core::FormatLanguageDate(c.written), c.shown) << c.written;
    // An empty date shows whatever Misc.Unknown translates to.
    EXPECT_EQ(core::FormatLanguageDate(""), core::Translate("Misc.Unknown"));
    SelectLanguage("[Months]\nFeb = Februar\n");
    // The month name goes through translation, so the selected language's Februar replaces Feb.
    EXPECT_EQ(core::FormatLanguageDate("20210226"), "26 Februar 2021");
}

TEST_F(TranslationsTest, HasTranslationAsksSelectedThenEnglish) {
    SelectLanguage("[Menus]\nFile =\nOnlyHere = hier\n");
    // File is empty in the selected language but set in English, so it still counts; OnlyHere
    // exists only in the selected one.
    EXPECT_TRUE(core::HasTranslation("Menus.File"));
    EXPECT_TRUE(core::HasTranslation("Menus.OnlyHere"));
    EXPECT_FALSE(core::HasTranslation("Menus.Nowhere"));
}

TEST_F(TranslationsTest, AfterFreeingTheDocumentsKeysComeBack) {
    // With both documents freed, lookups return the key, and TranslateWithValue returns it
    // unfilled.
    core::FreeLanguageDocuments();
    EXPECT_EQ(core::EnglishLanguageDocument(), nullptr);
    EXPECT_EQ(core::SelectedLanguageDocument(), nullptr);
    EXPECT_EQ(core::Translate("Menus.File"), "Menus.File");
    EXPECT_EQ(core::TranslateWithValue("NAME", "x", "Messages.SaveChanges"), "Messages.SaveChanges");
    EXPECT_FALSE(core::HasTranslation("Menus.File"));
    IniDocumentPtr document = core::NewIniDocument();
    // FreeIniDocument takes the pointer itself and leaves it null.
    core::FreeIniDocument(document);
    EXPECT_EQ(document, nullptr);
}

// The built-in English file with the lookups the program relies on.
TEST(TranslationsEnglishFileTest, BuiltInTextsResolveAsQuoted) {
    // Loads the built-in English, whose texts the lookups below quote.
    test::UseBuiltInEnglish();
    ASSERT_NE(core::EnglishLanguageDocument(), nullptr);
    EXPECT_EQ(core::Translate("Menus.File"), "&File");
    EXPECT_EQ(core::TranslatePlain("Menus.File"), "File");
    EXPECT_EQ(core::TranslateWithValue("NAME", "b.monkey", "Messages.SaveChanges"),
              "Save changes to 'b.monkey'?");
    EXPECT_EQ(core::Translate("Messages.FileNotFound"), "File not found:\n\n{FILE}");
    EXPECT_EQ(core::TranslateFilter("Filters.Language"), "Language Files|*.ini|All Files|*.*");
    EXPECT_EQ(core::Translate("Filters.TextFiles"), "Text Files");
    // Variant 1 of Misc.Defaults is "Defaults", so that text has at least two lines.
    EXPECT_EQ(core::TranslateVariant("Misc.Defaults", 1), "Defaults");
    EXPECT_EQ(core::TranslateMonth(1), "Feb");
    // This test has no fixture TearDown, so it resets the translations itself.
    core::ResetTranslations();
}

}  // namespace

// The language-file dialect, the preparation after loading, header replacement for new
// language files, and the list of known language files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/language_files.h"
#include "logic/platform_rules.h"
#include "logic/translations.h"

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Parses the text into a fresh document and returns its entries as (key, raw value) pairs in file
// order, duplicates included.
Entries ParsedEntries(const std::string& text) {
    core::IniDocument document;
    core::ParseLanguageText(text, document);
    Entries out;
    for (const auto& e : document.entries) out.emplace_back(e.key, e.raw);
    return out;
}

// Each test gets its own folder under /tmp, removed with everything in it when the test ends. If
// mkdtemp fails, the path is empty and the removal's error is ignored.
class TempFolder {
  public:
    TempFolder() {
        char pattern[] = "/tmp/vostrel-lang-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes the content in binary mode, so line endings and byte order marks reach the file
    // unchanged, and returns the file's full path.
    std::string Write(const std::string& name, const std::string& content) const {
        std::ofstream(File(name), std::ios::binary) << content;
        return File(name);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

TEST(LanguageFileParserTest, FirstNonBlank) {
    // The function returns the first byte that is not a space, tab, carriage return or line feed,
    // or 0 when there is none. A high byte comes back as an unsigned value (0xC3), not a negative
    // char.
    EXPECT_EQ(core::GetFirstNonBlank(""), 0);
    EXPECT_EQ(core::GetFirstNonBlank(" \t\r\n "), 0);
    EXPECT_EQ(core::GetFirstNonBlank("  ;x"), ';');
    EXPECT_EQ(core::GetFirstNonBlank("\t[G]"), '[');
    EXPECT_EQ(core::GetFirstNonBlank("\xC3\xA4"), 0xC3);
}

TEST(LanguageFileParserTest, LineEndingsAndByteOrderMarkGiveTheSameEntries) {
    const Entries expected = {{"language.name", "Deutsch"}, {"menus.file", "&Datei"}};
    const char* texts[] = {
        "[Language]\nName = Deutsch\n[Menus]\nFile = &Datei\n",
        "[Language]\r\nName = Deutsch\r\n[Menus]\r\nFile = &Datei\r\n",
        "[Language]\rName = Deutsch\r[Menus]\rFile = &Datei",
        "[Language]\r\nName = Deutsch\n\r[Menus]\rFile = &Datei\r\n",
        // A file saved with a UTF-8 byte-order mark keeps its first group line.
        "\xEF\xBB\xBF[Language]\r\nName = Deutsch\r\n[Menus]\r\nFile = &Datei\r\n",
    };
    // Line feed, carriage return plus line feed, a lone carriage return and mixed endings all give
    // the same two entries, and so does a leading UTF-8 mark.
    for (const char* text : texts) EXPECT_EQ(ParsedEntries(text), expected) << text;
}

TEST(LanguageFileParserTest, LineRules) {
    // Keys become lower case as "group.key", and a key before any group has no prefix. The group
    // name is trimmed and text after ']' is dropped. The value is trimmed, and its inner tab is
    // expected as a space. Only the first '=' splits, and ';' after it stays in the value. An
    // empty value is kept. A line with an empty name or no '=' is dropped. A line with an unclosed
    // '[' neither adds an entry nor changes the group. Duplicate keys are both kept.
    const Entries entries = ParsedEntries(
        "Name = before any group\n"
        "  ; a comment = not a key\n"
        "\t\n"
        "[  My Group \t]  trailing text = ignored\n"
        "Key\t=\tvalue with\ttab \n"
        "Eq = a = b ; c\n"
        "Empty =\n"
        " = no name\n"
        "no equals sign\n"
        "[broken group = x\n"
        "After = still My Group\n"
        "[Other]\n"
        "Key = second\n"
        "key = duplicate\n");
    const Entries expected = {
        {"name", "before any group"}, {"my group.key", "value with tab"},   {"my group.eq", "a = b ; c"},
        {"my group.empty", ""},       {"my group.after", "still My Group"}, {"other.key", "second"},
        {"other.key", "duplicate"},
    };
    EXPECT_EQ(entries, expected);
}

TEST(LanguageFileParserTest, EntriesResolveLineBreaksAndKeepPlaceholders) {
    core::IniDocument document;
    document.placeholders["software"] = "Vostrel";
    // Placeholders are looked up by lower-case name, and '|' becomes a line break in the resolved
    // text. For example, "{SOFTWARE}|two" resolves to "Vostrel\ntwo". The return value is the
    // number of entries.
    EXPECT_EQ(core::ParseLanguageText("[A]\nB = {SOFTWARE}|two\n", document), 1);
    EXPECT_EQ(document.entries[0].resolved, "Vostrel\ntwo");
    // Parsing again replaces the entries and keeps the placeholders.
    EXPECT_EQ(core::ParseLanguageText("", document), 0);
    EXPECT_TRUE(document.entries.empty());
    EXPECT_EQ(document.placeholders.size(), 1u);
}

TEST(LanguageFileParserTest, FilesThatCannotBeReadGiveNoDocument) {
    TempFolder folder;
    // A file that cannot be read gives -1, with or without a document to fill. Loading it gives no
    // document, yet an empty file loads as a document with no entries.
    EXPECT_EQ(core::ParseLanguageFile(folder.File("missing.ini"), nullptr), -1);
    core::IniDocument document;
    EXPECT_EQ(core::ParseLanguageFile(folder.File("missing.ini"), &document), -1);
    EXPECT_EQ(core::LoadLanguageFile(folder.File("missing.ini")), nullptr);
    const auto empty = core::LoadLanguageFile(folder.Write("empty.ini", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->entries.empty());
    const std::string file = folder.Write("de.ini", "\xEF\xBB\xBF[Language]\r\nName = Deutsch\r\n");
    // The key is looked up regardless of case against the stored "language.name", past the UTF-8
    // mark and CRLF endings. A blank key or an empty path gives an empty string.
    EXPECT_EQ(core::ReadLanguageKey(file, "Language.Name"), "Deutsch");
    EXPECT_EQ(core::ReadLanguageKey(file, " "), "");
    EXPECT_EQ(core::ReadLanguageKey("", "Language.Name"), "");
}

TEST(LanguageFileHeaderTest, ReplaceKeyLine) {
    struct Case {
        const char* text;
        const char* prefix;
        const char* expected;
    };
    // The first occurrence of the prefix, even inside a longer word, is replaced up to its line
    // end, and the line end is kept. For example, "FileName = a" becomes "FileNEW". Matching is
    // case-sensitive. A match with no line end after it, or an empty prefix, leaves the text
    // unchanged.
    const Case cases[] = {
        {"[L]\nName   = English\nAuthor = x\n", "Name ", "[L]\nNEW\nAuthor = x\n"},
        {"[L]\r\nName = English\r\nX", "Name ", "[L]\r\nNEW\r\nX"},
        {"[L]\rName = English\rX", "Name ", "[L]\rNEW\rX"},
        {"FileName = a\nName = b\n", "Name ", "FileNEW\nName = b\n"},  // first occurrence anywhere
        {"[L]\nname = lower\n", "Name ", "[L]\nname = lower\n"},       // case matters
        {"[L]\nName = no line end", "Name ", "[L]\nName = no line end"},
        {"[L]\nName = x\n", "", "[L]\nName = x\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::ReplaceKeyLine(c.text, c.prefix, "NEW"), c.expected) << c.text;
}

TEST(LanguageFileHeaderTest, NewLanguageHeaderWithEitherLineEnd) {
    const std::string lf =
        "[Language]\nName   = English\nAuthor = {SOFTWARE} Default\nDate   = 20210226\n\n[Menus]\n";
    // Only the Name, Author and Date values change. The padding before '=' and each line's ending
    // are kept, and an empty author leaves "Author = " with nothing after it.
    EXPECT_EQ(core::MakeNewLanguageText(lf, "Deutsch", "anna", 20240305),
              "[Language]\nName   = Deutsch\nAuthor = anna\nDate   = 20240305\n\n[Menus]\n");
    const std::string crlf =
        "[Language]\r\nName   = English\r\nAuthor = {SOFTWARE} Default\r\nDate   = 20210226\r\n";
    EXPECT_EQ(core::MakeNewLanguageText(crlf, "Deutsch", "", 20240305),
              "[Language]\r\nName   = Deutsch\r\nAuthor = \r\nDate   = 20240305\r\n");
}

// Translations and language files are global state, so they are reset both before and after each
// test.
class LanguagePreparationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetTranslations();
        core::ResetLanguageFiles();
    }
    void TearDown() override {
        core::ResetTranslations();
        core::ResetLanguageFiles();
    }
};

TEST_F(LanguagePreparationTest, PreparationEditsTextsAndSetsPlaceholders) {
    int prepared = 0;
    // The hook counts how many documents were prepared.
    core::LanguageFiles().languagePrepared = [&] { ++prepared; };
    auto english = core::NewIniDocument();
    core::ParseLanguageText(
        "[File]\nOpen = &Open...\n[Settings]\nLanguage = La&nguage\n"
        "[Sidebar]\nExplorerWin = Explorer\nExplorerMac = Finder\n[Editor]\nNewName = new\n"
        "[Messages]\nAbout = About {SOFTWARE} in {EXPLORER}\n",
        *english);
    core::SetEnglishLanguageDocument(std::move(english));
    core::PrepareLanguageDocument(core::EnglishLanguageDocument());
    // A trailing "..." becomes the three-byte sequence shown, and the access key marker '&' stays
    // in place.
    EXPECT_EQ(core::Translate("File.Open"), "&Open\xE2\x80\xA6");
    EXPECT_EQ(core::Translate("Settings.Language"), "La&nguage");
    // Both placeholders are filled in during preparation. {EXPLORER} takes the ExplorerWin text
    // here, not the ExplorerMac one.
    EXPECT_EQ(core::Translate("Messages.About"), "About Vostrel in Explorer");
    EXPECT_EQ(core::LanguageFiles().newDocumentBaseName, "new");
    EXPECT_EQ(core::LanguageFiles().explorerName, "Explorer");

    auto selected = core::NewIniDocument();
    core::ParseLanguageText(
        "[Settings]\nLanguage = &Sprache\n[Editor]\nNewName = neu\n[Sidebar]\nExplorerWin = Dateien\n",
        *selected);
    core::SetSelectedLanguageDocument(std::move(selected));
    core::PrepareLanguageDocument(core::SelectedLanguageDocument());
    // When a selected document is prepared, Translate prefers its text. A label that differs from
    // the English one gets the English text added in parentheses.
    EXPECT_EQ(core::Translate("Settings.Language"), "&Sprache (Language)");
    EXPECT_EQ(core::LanguageFiles().newDocumentBaseName, "neu");
    EXPECT_EQ(core::LanguageFiles().explorerName, "Dateien");
    EXPECT_EQ(prepared, 2);
    // A null document prepares nothing and does not call the hook.
    core::PrepareLanguageDocument(nullptr);
    EXPECT_EQ(prepared, 2);
}

TEST_F(LanguagePreparationTest, ListIsSortedByNameAndHoldsEachPathOnce) {
    TempFolder folder;
    const std::string zulu = folder.Write("z.ini", "[Language]\nName = zulu\n");
    const std::string alpha = folder.Write("a.INI", "[Language]\nName = Alpha\n");
    const std::string bom = folder.Write("bom.ini", "\xEF\xBB\xBF[Language]\r\nName = Bravo\r\n");
    const std::string twin = folder.Write("twin.ini", "[Language]\nName = ALPHA\n");
    folder.Write("nameless.ini", "[Menus]\nFile = x\n");
    folder.Write("other.txt", "[Language]\nName = Text\n");
    core::ScanLanguageFolder(folder.Path());
    // The same folder named with a trailing slash adds no second copy of any path.
    core::ScanLanguageFolder(folder.Path() + "/");  // scanned again: nothing new
    std::vector<std::string> names;
    for (const auto& entry : core::LanguageList()) names.push_back(entry.name);
    // Equal names (ignoring case) keep the order in which they came (files come sorted).
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "ALPHA", "Bravo", "zulu"}));
    EXPECT_EQ(core::LanguageFilePaths(), (std::vector<std::string>{alpha, twin, bom, zulu}));

    // Added directly, a file without a name shows its file name.
    const auto* nameless = core::AddLanguageFile(folder.File("nameless.ini"));
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(nameless->name, "nameless.ini");
    EXPECT_EQ(core::AddLanguageFile(folder.File("missing.ini")), nullptr);
    EXPECT_EQ(core::AddLanguageFile(folder.Path()), nullptr);
    EXPECT_EQ(core::AddLanguageFile(""), nullptr);
    EXPECT_EQ(core::LanguageList().size(), 5u);
    core::ScanLanguageFolder("");
    EXPECT_EQ(core::LanguageList().size(), 5u);
}

TEST_F(LanguagePreparationTest, ScanSkipsPipesAndOversizedFilesAndFindsNamesAnywhere) {
    TempFolder folder;
    // The pipe must be passed over rather than opened and waited on.
    ASSERT_EQ(mkfifo(folder.File("pipe.ini").c_str(), 0600), 0);  // would block a plain open
    // Over the scan's limit, though its name stands at the start (a sparse file).
    const std::string huge = folder.Write("huge.ini", "[Language]\nName = Huge\n");
    // Resizing to 200 << 20 bytes, that is 200 MiB, puts the file over the scan's size limit,
    // though its name line sits at the very start.
    fs::resize_file(huge, std::uintmax_t{200} << 20);
    // The filler is 7 + 65530 + 1 = 65538 bytes, so the name lies beyond the first 65536 bytes.
    // Only the first Name counts: Far, not Second.
    const std::string filler = "[Misc]\n" + std::string(65530, ';') + "\n";  // the name crosses a read piece
    folder.Write("far.ini", filler + "[Language]\nName = Far\nName = Second\n");
    // A name line that ends the file is still read, and '|' becomes a line break.
    folder.Write("tail.ini", "[Language]\r\nName = Tail|Line");  // no line end after the name
    folder.Write("bom.ini", "\xEF\xBB\xBF[Language]\nName = Bom\n");
    core::ScanLanguageFolder(folder.Path());
    std::vector<std::string> names;
    for (const auto& entry : core::LanguageList()) names.push_back(entry.name);
    // The pipe and the oversized file are skipped, and the others are listed sorted by name.
    EXPECT_EQ(names, (std::vector<std::string>{"Bom", "Far", "Tail\nLine"}));
    // Named directly, the large file is taken.
    const auto* added = core::AddLanguageFile(huge);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->name, "Huge");
}

TEST_F(LanguagePreparationTest, PathsCompareByThePlatformRules) {
    TempFolder folder;
    const std::string path = folder.Write("de.ini", "[Language]\nName = Deutsch\n");
    ASSERT_NE(core::AddLanguageFile(path), nullptr);
    std::string upper = path;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Windows and Mac rules find the path written in upper case, Linux rules do not, and a "./"
    // part names the same folder under every rule.
    EXPECT_NE(core::FindLanguageFile(upper, core::kWindowsRules), nullptr);
    EXPECT_NE(core::FindLanguageFile(upper, core::kMacRules), nullptr);
    EXPECT_EQ(core::FindLanguageFile(upper, core::kLinuxRules), nullptr);
    EXPECT_NE(core::FindLanguageFile(folder.Path() + "/./de.ini", core::kLinuxRules), nullptr);
}

// Which row the settings window's language box selects, and when a choice counts as
// another language (asks to restart).
TEST(LanguageBoxChoiceTest, RowByPreferredThenSelectedFileThenName) {
    const std::vector<core::LanguageFileEntry> list = {
        {"/s/Deutsch.ini", "Deutsch"}, {"/s/Vostrel_English.ini", "English"}, {"/s/fr.ini", "Francais"}};
    const std::string english = "/s/Vostrel_English.ini";
    const struct {
        const char* what;
        core::LanguageChoice choice;
        core::PlatformRules rules;
        int row;
    } cases[] = {
        {"no file chosen: the English file", {"", "", "", english}, core::kLinuxRules, 1},
        {"the chosen file", {"", "/s/fr.ini", "Deutsch", english}, core::kLinuxRules, 2},
        {"preferred before the chosen file",
         {"/s/Deutsch.ini", "/s/fr.ini", "", english},
         core::kLinuxRules,
         0},
        {"a preferred file not listed: the chosen one",
         {"/x.ini", "/s/fr.ini", "", english},
         core::kLinuxRules,
         2},
        {"a chosen file gone: by name, case ignored",
         {"", "/gone.ini", "deutsch", english},
         core::kLinuxRules,
         0},
        {"nothing matches", {"", "/gone.ini", "Latin", english}, core::kLinuxRules, -1},
        {"paths by the platform: Linux tells case apart",
         {"", "/S/FR.INI", "", english},
         core::kLinuxRules,
         -1},
        {"paths by the platform: Windows does not", {"", "/S/FR.INI", "", english}, core::kWindowsRules, 2},
        {"paths by the platform: a dot part is the same folder",
         {"", "/s/./fr.ini", "", english},
         core::kLinuxRules,
         2},
    };
    // As the cases show, a preferred file that is listed wins, then the chosen file, then a name
    // match that ignores case, then the English file when no file was chosen. Otherwise the result
    // is -1. Paths are compared by the given platform's rules.
    for (const auto& c : cases) EXPECT_EQ(core::ChooseLanguageRow(list, c.choice, c.rules), c.row) << c.what;

    // As the cases show, the first argument is the picked file and the second the file in use,
    // where empty stands for the English file. The choice counts as another language when the two
    // differ under the platform's rules, so letter case alone differs on Linux but not on Windows.
    EXPECT_FALSE(core::IsOtherLanguage(english, "", english, core::kLinuxRules));
    EXPECT_TRUE(core::IsOtherLanguage("/s/fr.ini", "", english, core::kLinuxRules));
    EXPECT_FALSE(core::IsOtherLanguage("/s/fr.ini", "/s/fr.ini", english, core::kLinuxRules));
    EXPECT_TRUE(core::IsOtherLanguage(english, "/s/fr.ini", english, core::kLinuxRules));
    EXPECT_TRUE(core::IsOtherLanguage("/s/FR.ini", "/s/fr.ini", english, core::kLinuxRules));
    EXPECT_FALSE(core::IsOtherLanguage("/s/FR.ini", "/s/fr.ini", english, core::kWindowsRules));
}

}  // namespace

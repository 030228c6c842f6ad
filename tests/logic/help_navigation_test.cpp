// What the help view may show (the navigation policy), and the help bookmarks.
#include "logic/help_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/help_favorites.h"
#include "logic/ids.h"

namespace {

using core::kLinuxRules;
using core::kMacRules;
using core::kWindowsRules;
using mainwindow::HelpNavigationAction;

// The fixture folder is built by pasting the string literals together, with a trailing slash so
// that page names can be appended. PolicyTable asks the real disk about paths under it, so its
// expectations depend on which fixture files exist there.
const std::string kDocs = VOSTREL_SOURCE_DIR "/tests/fixtures/help/install/docs/Html/";
// Encoded names are appended to this URL, and PolicyTable expects them to read back as kDocs plus
// the decoded name.
const std::string kDocsUrl = mainwindow::MakeFileUrl(kDocs, kLinuxRules);
// txt is not in this list, yet index.txt still opens in the editor, because IsHelpSourceExtension
// accepts txt even when the list is empty.
constexpr const char* kSourceExtensions = " wx cxs monkey2 monkey ";

// Names the actions so that EXPECT_STREQ prints readable words when a decision differs.
const char* ActionName(HelpNavigationAction action) {
    switch (action) {
        case HelpNavigationAction::Allow:
            return "allow";
        case HelpNavigationAction::Refuse:
            return "refuse";
        case HelpNavigationAction::OpenInEditor:
            return "editor";
    }
    // Reached only by a value outside the three enumerators the switch covers.
    return "?";
}

// The cases expect each % followed by two hex digits, in either letter case, to become one byte,
// and any other % to stay as it is. An encoded slash decodes to a real one.
TEST(HelpNavigation, DecodesPercentSequences) {
    EXPECT_EQ(mainwindow::DecodePercentText("demo%20file.monkey"), "demo file.monkey");
    EXPECT_EQ(mainwindow::DecodePercentText("%C3%a9t%C3%A9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(mainwindow::DecodePercentText("100% sure %2"), "100% sure %2");
    EXPECT_EQ(mainwindow::DecodePercentText("%zz%"), "%zz%");
    EXPECT_EQ(mainwindow::DecodePercentText("a%2Fb"), "a/b");
}

// Each case encodes a path and reads it back, expecting a Local URL that gives the same path. A
// Windows drive path gains a leading slash and forward slashes, and a UNC path \\server\share
// becomes the host "server". Blanks, '#' and '?' are encoded, and each byte above ASCII gets its
// own %XX.
TEST(HelpNavigation, MakesFileUrlsThatReadBack) {
    struct Case {
        const core::PlatformRules* rules;
        std::string path;
        std::string url;
    } cases[] = {
        {&kLinuxRules, "/docs/demo file#1.monkey", "file:///docs/demo%20file%231.monkey"},
        {&kLinuxRules, "/d/\xC3\xA9.html", "file:///d/%C3%A9.html"},
        {&kWindowsRules, "C:\\Docs\\My Page.html", "file:///C:/Docs/My%20Page.html"},
        {&kWindowsRules, "\\\\server\\share\\a.html", "file://server/share/a.html"},
        {&kMacRules, "/Users/x/a?.html", "file:///Users/x/a%3F.html"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mainwindow::MakeFileUrl(c.path, *c.rules), c.url);
        const auto read = mainwindow::ReadHelpUrl(c.url, *c.rules);
        EXPECT_EQ(read.kind, mainwindow::HelpUrlKind::Local) << c.url;
        EXPECT_EQ(read.path, c.path) << c.url;
    }
}

// Context help names pages with an anchor: the anchor stays one, the path is encoded.
TEST(HelpNavigation, PageUrlsKeepTheirAnchor) {
    // Unlike MakeFileUrl, which encodes '#' as %23, MakeHelpPageUrl keeps the first '#' as the
    // anchor. Only the blanks after it are encoded.
    EXPECT_EQ(mainwindow::MakeHelpPageUrl("/docs/Modules/a b.html#Draw Image", kLinuxRules),
              "file:///docs/Modules/a%20b.html#Draw%20Image");
    EXPECT_EQ(mainwindow::MakeHelpPageUrl("/docs/Home.html", kLinuxRules), "file:///docs/Home.html");
    // Reading a page URL back drops the anchor from the path and reports the extension in lower
    // case, without its dot.
    const auto read =
        mainwindow::ReadHelpUrl(mainwindow::MakeHelpPageUrl("/docs/x.html#KEY_A", kLinuxRules), kLinuxRules);
    EXPECT_EQ(read.path, "/docs/x.html");
    EXPECT_EQ(read.extension, "html");
}

// The policy over the fixture documentation folder, on the disk as it is.
TEST(HelpNavigation, PolicyTable) {
    // passMark is the flag given to the decision, and clearsMark is the expected clearPassMark.
    // With the mark set, a page that is shown or one that exists but is refused clears it. A
    // missing file is refused with the mark kept.
    struct Case {
        std::string url;
        bool passMark;
        HelpNavigationAction action;
        bool clearsMark;
        std::string path;  // expected decoded path ("" = not checked)
    } cases[] = {
        {kDocsUrl + "home.html", false, HelpNavigationAction::Allow, false, kDocs + "home.html"},
        {kDocsUrl + "Modules/monkey.lang.html#Print", false, HelpNavigationAction::Allow, false, ""},
        {"file://localhost" + kDocs + "home.html?from=index", false, HelpNavigationAction::Allow, false, ""},
        {kDocsUrl + "logo.png", false, HelpNavigationAction::Allow, false, ""},
        // A source link with a blank in its name opens in the editor, decoded.
        {kDocsUrl + "examples/demo%20file.monkey", false, HelpNavigationAction::OpenInEditor, false,
         kDocs + "examples/demo file.monkey"},
        {kDocsUrl + "examples/demo%20file.monkey#top", false, HelpNavigationAction::OpenInEditor, false, ""},
        {kDocsUrl + "index.txt", false, HelpNavigationAction::OpenInEditor, false, ""},
        // Going back onto a source page the program showed itself: shown, the mark used up.
        {kDocsUrl + "examples/demo%20file.monkey", true, HelpNavigationAction::Allow, true, ""},
        {kDocsUrl + "home.html", true, HelpNavigationAction::Allow, true, ""},
        // Nothing to open, a program, a folder, a hidden NUL: refused.
        {kDocsUrl + "examples/missing.monkey", false, HelpNavigationAction::Refuse, false, ""},
        {kDocsUrl + "examples/missing.monkey", true, HelpNavigationAction::Refuse, false, ""},
        {kDocsUrl + "setup.sh", false, HelpNavigationAction::Refuse, false, ""},
        {kDocsUrl + "setup.sh", true, HelpNavigationAction::Refuse, true, ""},
        {kDocsUrl + "Modules/", false, HelpNavigationAction::Refuse, false, ""},
        {kDocsUrl + "Modules", true, HelpNavigationAction::Refuse, true, ""},
        {kDocsUrl + "home.html%00.sh", false, HelpNavigationAction::Refuse, false, ""},
        {"file://otherhost/docs/home.html", false, HelpNavigationAction::Refuse, false, ""},
        // The web: pages yes, downloads and programs no.
        {"http://example.com/", false, HelpNavigationAction::Allow, false, ""},
        {"https://example.com/forum/viewtopic.php?t=3#p2", false, HelpNavigationAction::Allow, false, ""},
        {"https://example.com/docs/Page.HTML", false, HelpNavigationAction::Allow, false, ""},
        {"http://example.com/files/setup.exe", false, HelpNavigationAction::Refuse, false, ""},
        {"https://example.com/get/release.zip?mirror=2", false, HelpNavigationAction::Refuse, false, ""},
        {"https://example.com/get/run%2Esh", false, HelpNavigationAction::Refuse, false, ""},
        {"about:blank", true, HelpNavigationAction::Allow, false, ""},
        {"javascript:alert(1)", false, HelpNavigationAction::Refuse, false, ""},
        {"data:text/html,<script>x()</script>", false, HelpNavigationAction::Refuse, false, ""},
        {"mailto:someone@example.com", false, HelpNavigationAction::Refuse, false, ""},
        {"ftp://example.com/pub/file.html", false, HelpNavigationAction::Refuse, false, ""},
    };
    // Each case is checked three ways: the action, the mark clearing, and DecideNavigationPolicy.
    // The policy must be true only for Allow, so both OpenInEditor and Refuse keep the view where
    // it is.
    for (const auto& c : cases) {
        const auto decision =
            mainwindow::DecideHelpNavigation(c.url, c.passMark, kSourceExtensions, kLinuxRules);
        EXPECT_STREQ(ActionName(decision.action), ActionName(c.action)) << c.url << " mark " << c.passMark;
        EXPECT_EQ(decision.clearPassMark, c.clearsMark) << c.url << " mark " << c.passMark;
        EXPECT_EQ(mainwindow::DecideNavigationPolicy(decision), c.action == HelpNavigationAction::Allow)
            << c.url;
        if (!c.path.empty()) {
            EXPECT_EQ(decision.path, c.path) << c.url;
        }
    }
}

// The probe stub reports every path as a File and records it, so the Windows cases need no real
// files and the test can see which path was asked about.
TEST(HelpNavigation, WindowsPathsAndTheEditorsOwnSourceTypes) {
    std::vector<std::string> probed;
    const mainwindow::PathKindProbe probe = [&](const std::string& path) {
        probed.push_back(path);
        return mainwindow::PathKind::File;
    };
    // "CXS" matches "cxs" in the list regardless of case. The decoded path is given back in
    // Windows form, with backslashes and a real blank.
    auto decision = mainwindow::DecideHelpNavigation("file:///C:/Docs/My%20Game.CXS", false,
                                                     kSourceExtensions, kWindowsRules, probe);
    EXPECT_EQ(decision.action, HelpNavigationAction::OpenInEditor);
    EXPECT_EQ(decision.path, "C:\\Docs\\My Game.CXS");
    // A UNC file URL with an HTML page is allowed even with an empty source list, and its path is
    // rebuilt with a leading double backslash.
    decision =
        mainwindow::DecideHelpNavigation("file://server/share/docs/a.html", false, "", kWindowsRules, probe);
    EXPECT_EQ(decision.action, HelpNavigationAction::Allow);
    EXPECT_EQ(decision.path, "\\\\server\\share\\docs\\a.html");
    // A plain path, as some browser components report local pages.
    decision = mainwindow::DecideHelpNavigation("C:\\Docs\\a.monkey2", false, kSourceExtensions,
                                                kWindowsRules, probe);
    EXPECT_EQ(decision.action, HelpNavigationAction::OpenInEditor);
    // The plain path reaches the probe unchanged, as the last recorded entry.
    EXPECT_EQ(probed.back(), "C:\\Docs\\a.monkey2");
    // A type the editor does not know opens nowhere.
    decision = mainwindow::DecideHelpNavigation("file:///C:/Docs/a.bmx", false, kSourceExtensions,
                                                kWindowsRules, probe);
    // bmx is refused even though the probe says the file exists, because it is not a listed source
    // type.
    EXPECT_EQ(decision.action, HelpNavigationAction::Refuse);

    // txt is accepted with an empty list, and names separated by "*." and ';' are found. Only a
    // whole name matches, so "x" does not match within "wx", and an empty extension never matches.
    EXPECT_TRUE(mainwindow::IsHelpSourceExtension("txt", ""));
    EXPECT_TRUE(mainwindow::IsHelpSourceExtension("wx", "*.wx;*.cxs"));
    EXPECT_FALSE(mainwindow::IsHelpSourceExtension("x", "wx, cxs"));
    EXPECT_FALSE(mainwindow::IsHelpSourceExtension("", " wx "));
}

// Only a '#' after the last path segment starts an anchor. A '#' inside a folder name stays, and a
// query is kept. An anchor-only or empty URL gives an empty key.
TEST(HelpFavorites, PageKeysDropTheAnchorOfTheFileOnly) {
    EXPECT_EQ(mainwindow::GetHelpPageKey("file:///d/a.html#Print"), "file:///d/a.html");
    EXPECT_EQ(mainwindow::GetHelpPageKey("file:///d#1/a.html"), "file:///d#1/a.html");
    EXPECT_EQ(mainwindow::GetHelpPageKey("http://h/p.html?q=1#z"), "http://h/p.html?q=1");
    EXPECT_EQ(mainwindow::GetHelpPageKey("#top"), "");
    EXPECT_EQ(mainwindow::GetHelpPageKey(""), "");
}

// Adding puts the newest page first. Adding a page already stored, with its anchor ignored, moves
// it to the top instead of adding a second entry, which leaves a.html before b.html.
TEST(HelpFavorites, NewestFirstOneEntryPerPage) {
    std::vector<std::string> favorites;
    EXPECT_TRUE(mainwindow::AddHelpFavorite(favorites, "file:///d/a.html#Print", kLinuxRules));
    EXPECT_TRUE(mainwindow::AddHelpFavorite(favorites, "file:///d/b.html", kLinuxRules));
    EXPECT_TRUE(mainwindow::AddHelpFavorite(favorites, "file:///d/a.html", kLinuxRules));  // moves to the top
    EXPECT_EQ(favorites, (std::vector<std::string>{"file:///d/a.html", "file:///d/b.html"}));
    // An empty page key is refused: false is returned and the list is left alone.
    EXPECT_FALSE(mainwindow::AddHelpFavorite(favorites, "#anchor", kLinuxRules));

    // Linux names differ by letter case; Windows and macOS names do not.
    EXPECT_TRUE(mainwindow::AddHelpFavorite(favorites, "file:///D/A.html", kLinuxRules));
    EXPECT_EQ(favorites.size(), 3u);
    std::vector<std::string> windows = {"file:///C:/Docs/a.html", "http://h/A.html"};
    // Under Windows rules the file URL matches whatever the letter case and the anchor.
    EXPECT_EQ(mainwindow::FindHelpFavorite(windows, "file:///c:/docs/A.HTML#x", kWindowsRules), 0);
    // The case-insensitive match does not reach http URLs, so A.html and a.html differ there and
    // -1 means not found.
    EXPECT_EQ(mainwindow::FindHelpFavorite(windows, "http://h/a.html", kWindowsRules), -1);
    EXPECT_EQ(mainwindow::FindHelpFavorite(windows, "file:///C:/Docs/a.html", kLinuxRules), 0);
    EXPECT_EQ(mainwindow::FindHelpFavorite(windows, "file:///C:/docs/a.html", kLinuxRules), -1);
    // macOS rules match file URLs regardless of case, as Windows rules do.
    EXPECT_EQ(mainwindow::FindHelpFavorite(windows, "file:///C:/docs/a.html", kMacRules), 0);

    // Removal also goes by page key, so the anchored URL removes b.html. A second removal finds
    // nothing and returns false.
    EXPECT_TRUE(mainwindow::RemoveHelpFavorite(favorites, "file:///d/b.html#x", kLinuxRules));
    EXPECT_FALSE(mainwindow::RemoveHelpFavorite(favorites, "file:///d/b.html", kLinuxRules));
    EXPECT_EQ(favorites, (std::vector<std::string>{"file:///D/A.html", "file:///d/a.html"}));
}

// After kMaxHelpFavorites + 1 distinct adds, the oldest page, 0.html, has been dropped from the
// back, so the list holds exactly the maximum.
TEST(HelpFavorites, NeverMoreThanTheCommandRangeHolds) {
    std::vector<std::string> favorites;
    for (int i = 0; i <= mainwindow::kMaxHelpFavorites; ++i) {
        mainwindow::AddHelpFavorite(favorites, "http://h/" + std::to_string(i) + ".html", kLinuxRules);
    }
    ASSERT_EQ(favorites.size(), static_cast<std::size_t>(mainwindow::kMaxHelpFavorites));
    EXPECT_EQ(favorites.front(), "http://h/" + std::to_string(mainwindow::kMaxHelpFavorites) + ".html");
    EXPECT_EQ(favorites.back(), "http://h/1.html");
    // The index is the command minus SWM_FavFirst, so the last command slot maps to index
    // kMaxHelpFavorites - 1.
    EXPECT_EQ(
        mainwindow::FavoriteIndexOfCommand(core::SWM_FavFirst + mainwindow::kMaxHelpFavorites - 1, favorites),
        mainwindow::kMaxHelpFavorites - 1);
    // Commands below SWM_FavFirst or beyond the range give -1.
    EXPECT_EQ(mainwindow::FavoriteIndexOfCommand(core::SWM_AddonFirstM, favorites), -1);
    EXPECT_EQ(mainwindow::FavoriteIndexOfCommand(core::SWM_FavFirst - 1, favorites), -1);
    // The index is bounded by the current list size, not by the maximum: command SWM_FavFirst + 1
    // with one entry gives -1.
    EXPECT_EQ(mainwindow::FavoriteIndexOfCommand(core::SWM_FavFirst + 1, {"x"}), -1);
}

// Each bookmark gets the next command from SWM_FavFirst. Its text is the decoded last path
// segment, so a URL ending in '/' gets empty text.
TEST(HelpFavorites, BookmarksMenu) {
    const std::vector<std::string> favorites = {"file:///d/My%20Page.html", "http://h/forum/"};
    auto menu = mainwindow::BuildFavoritesMenu(favorites, "file:///d/My%20Page.html#Top", kLinuxRules);
    ASSERT_TRUE(menu.shown);
    ASSERT_EQ(menu.bookmarks.size(), 2u);
    EXPECT_EQ(menu.bookmarks[0].command, core::SWM_FavFirst);
    EXPECT_EQ(menu.bookmarks[0].text, "My Page.html");
    EXPECT_EQ(menu.bookmarks[1].command, core::SWM_FavFirst + 1);
    EXPECT_EQ(menu.bookmarks[1].text, "");
    // Because the current page, with its anchor ignored, is already bookmarked, the action offered
    // is to remove it, and a bar is shown since bookmarks exist.
    EXPECT_TRUE(menu.bar);
    EXPECT_EQ(menu.actionCommand, core::SWM_FavDelete);
    EXPECT_EQ(menu.actionKey, "Sidebar.HelpRemove");
    EXPECT_EQ(menu.actionImage, core::SWI_Delete);

    // With no bookmarks there is no bar, and a page not yet bookmarked is offered for adding.
    menu = mainwindow::BuildFavoritesMenu({}, "file:///d/other.html", kLinuxRules);
    EXPECT_TRUE(menu.shown);
    EXPECT_FALSE(menu.bar);
    EXPECT_EQ(menu.actionCommand, core::SWM_FavAdd);
    EXPECT_EQ(menu.actionKey, "Sidebar.HelpAdd");
    EXPECT_EQ(menu.actionImage, core::SWI_Add);

    // An empty URL or "http:/" hides the menu entirely.
    EXPECT_FALSE(mainwindow::BuildFavoritesMenu(favorites, "", kLinuxRules).shown);
    EXPECT_FALSE(mainwindow::BuildFavoritesMenu(favorites, "http:/", kLinuxRules).shown);
}

}  // namespace

/*
 * Keeps the help bookmarks as page keys in a vector, newest first. GetHelpPageKey cuts the anchor
 * off an address. FindHelpFavorite and RemoveHelpFavorite match keys through HelpPageKeysEqual,
 * which compares file addresses by the platform's path rules and all other addresses exactly.
 * AddHelpFavorite removes an equal key before putting the new one at the front, so no key appears
 * twice. BuildFavoritesMenu turns the list into numbered menu items plus one Add or Remove action
 * that depends on whether the current page is already bookmarked.
 */
#include "mainwindow/help_favorites.h"

#include <algorithm>

#include "core/paths.h"
#include "mainwindow/help_navigation.h"

namespace mainwindow {

namespace {

// What a web view reports for a page it could not name.
constexpr std::string_view kNoPageKey = "http:/";

}  // namespace

// The '#' is looked for only after the last slash, so a '#' in an earlier path part stays.
// Example: "a/b#c/d.html#top" becomes "a/b#c/d.html". Without a '#', find gives npos and substr
// keeps the whole address.
std::string GetHelpPageKey(std::string_view url) {
    const std::size_t lastSlash = url.rfind('/');
    const std::size_t fileStart = lastSlash == std::string_view::npos ? 0 : lastSlash + 1;
    const std::size_t anchor = url.find('#', fileStart);
    return std::string(url.substr(0, anchor));
}

bool HelpPageKeysEqual(std::string_view a, std::string_view b, const core::PlatformRules& rules) {
    const HelpUrl first = ReadHelpUrl(a, rules);
    const HelpUrl second = ReadHelpUrl(b, rules);
    // Both addresses must be file addresses. A file address against a web address falls through to
    // the exact comparison.
    if (first.kind == HelpUrlKind::Local && second.kind == HelpUrlKind::Local) {
        return core::PathsEqual(first.path, second.path, rules);
    }
    return a == b;
}

int FindHelpFavorite(const std::vector<std::string>& favorites, std::string_view url,
                     const core::PlatformRules& rules) {
    const std::string key = GetHelpPageKey(url);
    for (std::size_t i = 0; i < favorites.size(); ++i) {
        if (HelpPageKeysEqual(favorites[i], key, rules)) return static_cast<int>(i);
    }
    return -1;
}

bool AddHelpFavorite(std::vector<std::string>& favorites, std::string_view url,
                     const core::PlatformRules& rules) {
    const std::string key = GetHelpPageKey(url);
    if (key.empty()) return false;
    // Removing first makes an equal bookmark move to the front instead of being duplicated. Only
    // the first equal entry is found and removed.
    RemoveHelpFavorite(favorites, key, rules);
    favorites.insert(favorites.begin(), key);
    // Trimming after the insert drops entries from the end, which are the oldest.
    if (favorites.size() > static_cast<std::size_t>(kMaxHelpFavorites)) favorites.resize(kMaxHelpFavorites);
    return true;
}

bool RemoveHelpFavorite(std::vector<std::string>& favorites, std::string_view url,
                        const core::PlatformRules& rules) {
    const int index = FindHelpFavorite(favorites, url, rules);
    if (index < 0) return false;
    favorites.erase(favorites.begin() + index);
    return true;
}

int FavoriteIndexOfCommand(int command, const std::vector<std::string>& favorites) {
    // Example: command SWM_FavFirst + 2 with five bookmarks gives 2. A command below SWM_FavFirst
    // gives a negative index, and so do commands past the list or the reserved range; all of these
    // give -1.
    const int index = command - core::SWM_FavFirst;
    return index >= 0 && index < static_cast<int>(favorites.size()) && index < kMaxHelpFavorites ? index : -1;
}

FavoritesMenu BuildFavoritesMenu(const std::vector<std::string>& favorites, std::string_view currentUrl,
                                 const core::PlatformRules& rules) {
    FavoritesMenu menu;
    const std::string key = GetHelpPageKey(currentUrl);
    // A page the web view could not name gets no menu: shown stays false and the lists stay empty.
    if (key.empty() || key == kNoPageKey) return menu;
    menu.shown = true;
    const std::size_t count = std::min(favorites.size(), static_cast<std::size_t>(kMaxHelpFavorites));
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& favorite = favorites[i];
        // The menu text is the part after the last slash, or the whole key when there is no slash.
        // It is percent-decoded before it is shown.
        const std::size_t slash = favorite.rfind('/');
        menu.bookmarks.push_back(
            {core::SWM_FavFirst + static_cast<int>(i),
             DecodePercentText(slash == std::string::npos ? favorite : favorite.substr(slash + 1))});
    }
    menu.bar = !menu.bookmarks.empty();
    // The action offers removal when the current page is already a bookmark, and adding otherwise.
    if (FindHelpFavorite(favorites, key, rules) >= 0) {
        menu.actionCommand = core::SWM_FavDelete;
        menu.actionKey = "Sidebar.HelpRemove";
        menu.actionImage = core::SWI_Delete;
    } else {
        menu.actionCommand = core::SWM_FavAdd;
        menu.actionKey = "Sidebar.HelpAdd";
        menu.actionImage = core::SWI_Add;
    }
    return menu;
}

}  // namespace mainwindow

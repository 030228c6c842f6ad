// The help bookmarks (HelpFavorites): page keys, newest first, kept in the settings as
// [HelpWindow] Bookmark1, Bookmark2, ... and offered in the bookmarks menu as commands
// 500 + their index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/ids.h"
#include "core/platform_rules.h"

namespace mainwindow {

// The commands of the bookmarks end where the next numbered range begins.
inline constexpr int kMaxHelpFavorites = core::SWM_AddonFirstM - core::SWM_FavFirst;

// The address with an anchor ("#" and what follows) removed from its last path part;
// the rest unchanged.
std::string GetHelpPageKey(std::string_view url);
// Two keys name one page: file addresses when their paths are equal by the platform's
// rules (exactly on Linux), other addresses when they are equal.
bool HelpPageKeysEqual(std::string_view a, std::string_view b,
                       const core::PlatformRules& rules = core::CurrentPlatformRules());
// Index of the bookmark equal to the page's key, -1 when none.
int FindHelpFavorite(const std::vector<std::string>& favorites, std::string_view url,
                     const core::PlatformRules& rules = core::CurrentPlatformRules());
// The page's key becomes the first bookmark (an equal one moves there); the oldest
// bookmarks beyond kMaxHelpFavorites are dropped. False for an empty key.
bool AddHelpFavorite(std::vector<std::string>& favorites, std::string_view url,
                     const core::PlatformRules& rules = core::CurrentPlatformRules());
// Removes the bookmark equal to the page's key; false when there was none.
bool RemoveHelpFavorite(std::vector<std::string>& favorites, std::string_view url,
                        const core::PlatformRules& rules = core::CurrentPlatformRules());
// The bookmark a menu command chooses, -1 when the command is not one of them.
int FavoriteIndexOfCommand(int command, const std::vector<std::string>& favorites);

struct FavoritesMenuItem {
    int command = 0;
    std::string text;  // the bookmark's file name, percent-decoded (data: make it menu-safe)
};

// The bookmarks menu (popup 7) for the page a web view shows.
struct FavoritesMenu {
    bool shown = false;  // false: no page key ("" or "http:/"), no menu
    std::vector<FavoritesMenuItem> bookmarks;
    bool bar = false;       // a bar after the bookmarks
    int actionCommand = 0;  // SWM_FavAdd or SWM_FavDelete
    std::string actionKey;  // its translation key
    int actionImage = -1;
};
FavoritesMenu BuildFavoritesMenu(const std::vector<std::string>& favorites, std::string_view currentUrl,
                                 const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace mainwindow

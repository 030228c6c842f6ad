// Command numbers generated for lists that grow at run time. Each family has a fixed
// range so that a long list can never produce the numbers of the next family.
#pragma once

#include "logic/ids.h"

namespace core {

inline constexpr int kHelpFavoriteFirst = SWM_FavFirst;        // 500
inline constexpr int kHelpFavoriteLast = SWM_AddonFirstM - 1;  // 999
inline constexpr int kToolMenuFirst = SWM_AddonFirstM;         // 1000
inline constexpr int kToolMenuLast = SWM_ImportFirst - 1;      // 1499
inline constexpr int kImportMenuFirst = SWM_ImportFirst;       // 1500
inline constexpr int kImportMenuLast = SWM_ExampleFirst - 1;   // 1999
inline constexpr int kExampleMenuFirst = SWM_ExampleFirst;     // 2000
inline constexpr int kFirstNumberedMenuItem = 25600;
inline constexpr int kExampleMenuLast = kFirstNumberedMenuItem - 1;

}  // namespace core

namespace core {
static_assert(kHelpFavoriteFirst <= kHelpFavoriteLast && kHelpFavoriteLast < kToolMenuFirst);
static_assert(kToolMenuLast < kImportMenuFirst && kImportMenuLast < kExampleMenuFirst);
static_assert(kExampleMenuLast < kFirstNumberedMenuItem);
}  // namespace core

// Where the pop-out help window opens.
#include <gtest/gtest.h>

#include "mainwindow/help_window.h"

namespace {

using mainwindow::ChooseHelpWindowPlace;
using mainwindow::HelpWindowPlace;

TEST(HelpWindowPlace, BesideTheMainWindowWithoutAStoredPlace) {
    const mainwindow::DesktopList one = {{0, 0, 2000, 1000}};
    const mainwindow::DesktopList two = {{0, 0, 2000, 1000}, {2000, 100, 1600, 900}};
    struct Case {
        const mainwindow::DesktopList* desktops;
        int mainDesktop;
        int mainCentreX;
        HelpWindowPlace expected;
    } cases[] = {
        // One desktop: the half the main window's centre is not on (0.6 of the width and
        // beyond counts as the right).
        {&one, 0, 1199, {1000, 50, 950, 800, false}},
        {&one, 0, 1200, {0, 50, 950, 800, false}},
        // Two: the other desktop, on its half next to the main window's.
        {&two, 0, 500, {2000, 145, 760, 720, false}},
        {&two, 1, 2500, {1000, 50, 950, 800, false}},
    };
    for (const auto& c : cases) {
        const HelpWindowPlace place =
            ChooseHelpWindowPlace(*c.desktops, c.mainDesktop, c.mainCentreX, {}, false);
        EXPECT_EQ(place.x, c.expected.x) << c.mainCentreX;
        EXPECT_EQ(place.y, c.expected.y) << c.mainCentreX;
        EXPECT_EQ(place.width, c.expected.width) << c.mainCentreX;
        EXPECT_EQ(place.height, c.expected.height) << c.mainCentreX;
    }
}

TEST(HelpWindowPlace, AStoredPlaceIsKept) {
    const HelpWindowPlace stored{30, 40, 500, 600, true};
    const HelpWindowPlace place = ChooseHelpWindowPlace({{0, 0, 2000, 1000}}, 0, 100, stored, true);
    EXPECT_EQ(place.x, 30);
    EXPECT_EQ(place.y, 40);
    EXPECT_EQ(place.width, 500);
    EXPECT_EQ(place.height, 600);
    EXPECT_TRUE(place.maximized);
}

}  // namespace

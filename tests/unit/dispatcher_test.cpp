#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "core/ids.h"
#include "core/lifecycle.h"

namespace {

TEST(Dispatcher, AStaleMenuTargetIsForgottenWhenItGoesAway) {
    app::ResetDispatcher();
    auto& d = app::Dispatcher();
    d.tabMenuDocument = 0x1234;
    d.logMenuEditor = 2;
    app::ForgetDispatcherTarget(0x9999);  // something else went away
    EXPECT_EQ(d.tabMenuDocument, 0x1234);
    EXPECT_EQ(d.logMenuEditor, 2);
    app::ForgetDispatcherTarget(0x1234);
    EXPECT_EQ(d.tabMenuDocument, 0);
    app::ForgetDispatcherTarget(2);
    EXPECT_EQ(d.logMenuEditor, -1);
}

TEST(Dispatcher, UnboundCommandsDoNothing) {
    core::ResetLifecycle();
    app::ResetDispatcher();
    for (int command : {core::SWM_Backspace, 198, 254, 60000}) {
        EXPECT_FALSE(app::IsCommandBound(command));
        app::RunCommand(command);
    }
    EXPECT_FALSE(core::Lifecycle().quitRequested);
    app::RunCommand(core::SWM_Quit);
    EXPECT_TRUE(core::Lifecycle().quitRequested);
    core::ResetLifecycle();
}

}  // namespace

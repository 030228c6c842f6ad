#include <gtest/gtest.h>

#include "app/dispatcher.h"
#include "core/lifecycle.h"
#include "logic/ids.h"

namespace {

TEST(Dispatcher, AStaleTabMenuTargetIsForgottenWhenItsDocumentGoesAway) {
    app::ResetDispatcher();
    auto& d = app::Dispatcher();
    d.tabMenuDocument = 0x1234;
    d.logMenuEditor = 2;
    app::ForgetTabMenuDocument(0x9999);  // another document went away
    EXPECT_EQ(d.tabMenuDocument, 0x1234);
    app::ForgetTabMenuDocument(0x1234);
    EXPECT_EQ(d.tabMenuDocument, 0);
    // Document numbers and log view numbers are different things: closing document 2
    // leaves the log menu's view alone.
    app::ForgetTabMenuDocument(2);
    EXPECT_EQ(d.logMenuEditor, 2);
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

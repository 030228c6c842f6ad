// The piece of the editor notification handler that needs no editor: the caret status
// text.
#include "editor/notifications.h"

#include <gtest/gtest.h>

namespace {

TEST(CaretStatus, LineColumnAndSelection) {
    EXPECT_EQ(editor::FormatCaretStatus(12, 5, 3), "12 : 5 [3]");
    EXPECT_EQ(editor::FormatCaretStatus(1, 0, 0), "1 : 0");
}

}  // namespace

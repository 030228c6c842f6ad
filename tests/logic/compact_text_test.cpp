// The 16- and 12-byte texts of records kept by the hundred thousand: texts in place (up
// to 15 or 11 bytes) and on the heap, and the borders between them, through every copy,
// move and assignment, also from a part of the text itself.
#include "logic/compact_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

template <class Text>
class CompactTextTest : public testing::Test {};
using CompactTextSizes = testing::Types<core::CompactText, core::ShortCompactText>;
TYPED_TEST_SUITE(CompactTextTest, CompactTextSizes);

// Lengths on both sides of both borders, a NUL and bytes above 0x7F among them.
std::vector<std::string> SampleTexts() {
    return {"",
            "a",
            std::string("a\0b", 3),
            "Eleven_byte",
            "Twelve_bytes",
            "Fourteen_bytes",
            "Exactly15Chars_",
            "Exactly16Chars__",
            std::string("Seventeen\xC3\xA9_bytes"),
            "AVeryLongClassNameThatNeedsTheHeap"};
}

TYPED_TEST(CompactTextTest, HoldsEveryLengthWhole) {
    using CompactText = TypeParam;
    static_assert(sizeof(core::CompactText) == 16 && sizeof(core::ShortCompactText) == 12);
    for (const std::string& text : SampleTexts()) {
        SCOPED_TRACE(text.size());
        const CompactText kept(text);
        EXPECT_EQ(kept.View(), text);
        EXPECT_EQ(kept.size(), text.size());
        EXPECT_EQ(kept.empty(), text.empty());
        EXPECT_EQ(std::string(kept), text);
        EXPECT_TRUE(kept == text);
        EXPECT_FALSE(kept == text + "x");
    }
    EXPECT_TRUE(CompactText().empty());
}

// Every pair of forms: a copy and a move into a text that held either form before.
TYPED_TEST(CompactTextTest, CopiesAndMovesBetweenForms) {
    using CompactText = TypeParam;
    for (const std::string& from : SampleTexts()) {
        for (const std::string& before : SampleTexts()) {
            SCOPED_TRACE(std::to_string(from.size()) + " over " + std::to_string(before.size()));
            CompactText source(from);
            CompactText copied(before);
            copied = source;
            EXPECT_EQ(copied.View(), from);
            EXPECT_EQ(source.View(), from);  // the copy owns its own bytes
            copied = std::string_view("changed");
            EXPECT_EQ(source.View(), from);

            CompactText moved(before);
            moved = std::move(source);
            EXPECT_EQ(moved.View(), from);
            EXPECT_TRUE(source.empty());  // a moved-from text is empty and usable
            source = std::string_view(before);
            EXPECT_EQ(source.View(), before);

            CompactText constructed(std::move(moved));
            EXPECT_EQ(constructed.View(), from);
            EXPECT_TRUE(moved.empty());
            const CompactText copy(constructed);
            EXPECT_EQ(copy, constructed);
        }
    }
}

// Assigning a text to itself, or a part of itself, keeps the bytes it is made of alive
// until the new text is made.
TYPED_TEST(CompactTextTest, AssignsFromItself) {
    using CompactText = TypeParam;
    for (const std::string& text : SampleTexts()) {
        SCOPED_TRACE(text.size());
        CompactText kept(text);
        CompactText& alias = kept;
        kept = alias;
        EXPECT_EQ(kept.View(), text);
        kept = std::move(alias);
        EXPECT_EQ(kept.View(), text);
        if (text.size() < 2) continue;
        kept = kept.View().substr(1);
        EXPECT_EQ(kept.View(), std::string_view(text).substr(1));
        kept = kept.View().substr(0, kept.size() - 1);
        EXPECT_EQ(kept.View(), std::string_view(text).substr(1, text.size() - 2));
    }
}

}  // namespace

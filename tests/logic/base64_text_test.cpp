/*
 * Checks the core base64 encoder and decoder in three ways. Fixed pairs of bytes and text are
 * checked in both directions. Malformed text must decode to an empty string. Every byte value must
 * survive a round trip, with the input length landing on each remainder modulo 3.
 */
#include "logic/base64_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case is checked both ways. The text is streamed on a decoding mismatch so the failure names
// its input.
TEST(Base64Text, EncodesAndDecodesTheStandardForm) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
        {std::string("a\0b", 3), "YQBi"},  // a NUL stays part of the text
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xF0\x9F\x98\x80",
         "R3LDvMOfZSDwn5iA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::EncodeBase64Text(c.bytes), c.text);
        EXPECT_EQ(core::DecodeBase64Text(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Text, RejectsWhatIsNotBase64) {
    // Left-out padding is accepted; everything else malformed gives nothing.
    EXPECT_EQ(core::DecodeBase64Text("Zg"), "f");
    EXPECT_EQ(core::DecodeBase64Text("Zm8"), "fo");
    // Each malformed input must give an empty string, the same result as decoding empty text. The
    // streamed input therefore is the only way to tell which case failed.
    for (const char* bad : {"Z", "Zg=", "Zg===", "Zm9v!A==", "Zg==Zg==", "Zm 9v", "====", "Zm9vY"})
        EXPECT_EQ(core::DecodeBase64Text(bad), "") << bad;
}

TEST(Base64Text, EveryByteSurvivesTheRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Cutting 0 to 3 leading bytes gives lengths 256, 255, 254 and 253, which leave remainders 1,
    // 0, 2 and 1 modulo 3. That covers both padded endings and the unpadded one.
    for (std::size_t cut = 0; cut < 4; ++cut) {
        const std::string part = bytes.substr(cut);
        EXPECT_EQ(core::DecodeBase64Text(core::EncodeBase64Text(part)), part);
    }
}

}  // namespace

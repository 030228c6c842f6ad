/*
 * CopyToClipboard hands its text to the replaceable setClipboard hook and, only when that hook
 * returns true, reports through the status text hook. For non-empty text it reports the parsed
 * Copied message with {TEXT} filled in, and for empty text the Cleared message. The fixture loads
 * an English document with just those two messages, swaps the setter for a recorder that returns
 * `accept`, and resets both global states on teardown so later tests see their defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/clipboard_text.h"
#include "core/language_files.h"
#include "logic/translations.h"

namespace {

class CopyToClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ResetTranslations();
        core::IniDocumentPtr english = core::NewIniDocument();
        core::ParseLanguageText(
            "[Messages]\nCopied = Copied to clipboard: '{TEXT}'\nCleared = Clipboard cleared.\n", *english);
        core::SetEnglishLanguageDocument(std::move(english));
        core::ResetClipboardText();
        // The recorder stores every text, even one it then refuses, so a test can tell an
        // attempted copy from a reported one.
        core::ClipboardText().setClipboard = [this](const std::string& text) {
            clipboard.push_back(text);
            return accept;
        };
    }
    void TearDown() override {
        core::ResetClipboardText();
        core::ResetTranslations();
    }
    std::vector<std::string> clipboard;
    std::vector<std::string> status;
    bool accept = true;
};

TEST_F(CopyToClipboardTest, ShowsWhatWasCopiedOrCleared) {
    core::SetStatusTextHook([this](const std::string& text) { status.push_back(text); });
    EXPECT_TRUE(core::CopyToClipboard("C:\\Monkey\\main.monkey"));
    EXPECT_TRUE(core::CopyToClipboard(""));
    EXPECT_EQ(clipboard, (std::vector<std::string>{"C:\\Monkey\\main.monkey", ""}));
    EXPECT_EQ(status, (std::vector<std::string>{"Copied to clipboard: 'C:\\Monkey\\main.monkey'",
                                                "Clipboard cleared."}));
}

TEST_F(CopyToClipboardTest, CopiesWithoutAStatusBar) {
    // No status hook is installed here, so the copy must still succeed and reach the clipboard.
    EXPECT_TRUE(core::CopyToClipboard("text"));
    EXPECT_EQ(clipboard, std::vector<std::string>{"text"});
}

TEST_F(CopyToClipboardTest, ClaimsNothingWhenTheClipboardRefuses) {
    core::SetStatusTextHook([this](const std::string& text) { status.push_back(text); });
    accept = false;
    EXPECT_FALSE(core::CopyToClipboard("text"));
    EXPECT_TRUE(status.empty());
}

}  // namespace

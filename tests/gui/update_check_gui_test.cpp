// The update check in the running program, against a server of the test's own on
// 127.0.0.1: the menu command and the daily check at start-up, what each answer of the
// server shows, and the download page opened on Yes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../common/local_http_server.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "core/settings.h"
#include "core/update_check.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/main_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"

namespace {

namespace fs = std::filesystem;
using testing_http::Reply;

// Bounds how long a transfer may take, set for every test in SetUp. The "/slow.ini" case, expected
// to fail, ends after this long instead of the usual timeout.
constexpr int kShortTimeoutMs = 400;
// An updates file whose later section offers release 201 as version 2.01. The escaped "\n" in
// Changes becomes the line break between "Faster" and "Safer" in kNewerQuestion.
constexpr const char* kNewer =
    "[Old]\nRelease=150\n[New]\nRelease=201\nVersion=2.01\nChanges=Faster\\nSafer\n";
// Release 195 is what the tests treat as the running program's own, since fetching this file
// expects kLatestText.
constexpr const char* kSame = "[Now]\nRelease=195\nVersion=1.95\n";
constexpr const char* kNewerQuestion =
    "There is a new version available (2.01).\n\nChanges:\nFaster\nSafer\n\nWould you like to get it now?";
constexpr const char* kLatestText = "You are using the latest version of Vostrel.";
constexpr const char* kFailureText = "Could not check website for updates!";

// The folder the program reads Vostrel.ini from, under XDG_CONFIG_HOME, which the test environment
// sets.
fs::path SettingsFolder() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
}

// A file that does not exist yet reads as an empty string, which the wait in
// YesOpensTheDownloadPage relies on.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program's loop (idle tasks included) until the check is idle again.
bool RunUntilCheckEnds() {
    // The limit covers the whole wait. Returning false lets the caller's ASSERT fail instead of
    // hanging the test.
    const auto start = tk::ElapsedMs();
    while (core::UpdateCheck().step != core::UpdateIdle) {
        if (tk::ElapsedMs() - start > testing_gui::kDefaultWaitMs) return false;
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }
    return true;
}

// Chooses "Check for Updates" and runs the loop until the check has started.
bool ChooseCheckForUpdates() {
    // The choice is posted like a user's menu pick. The loop then runs until the step leaves
    // UpdateIdle, so a following RunUntilCheckEnds cannot return before the check began.
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_CheckForUpdates);
    const auto start = tk::ElapsedMs();
    while (core::UpdateCheck().step == core::UpdateIdle) {
        if (tk::ElapsedMs() - start > testing_gui::kDefaultWaitMs) return false;
        app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }
    return true;
}

// A scripted reply to the next message box. The boxes that were shown are read back later with
// TakeShownDialogs.
tk::ScriptedAnswer Answer(int answer) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogMessage;
    a.answer = answer;
    return a;
}

// One local server per test. "/missing.ini" has no reply set, and the tests expect a failure for
// it.
class UpdateCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        server.SetReply("/updates.ini", {200, kNewer, "", false});
        server.SetReply("/same.ini", {200, kSame, "", false});
        // A redirect to "/updates.ini", so following it must give the same question as fetching
        // that file directly.
        server.SetReply("/moved.ini", {302, "", "/updates.ini", false});
        server.SetReply("/slow.ini", {200, "", "", true});
        core::UpdateCheck().transferTimeoutMs = kShortTimeoutMs;
    }
    // Each test starts the program itself, so it is shut down after every test.
    void TearDown() override { app::ExitProgram(0); }

    void WriteSettings(const std::string& interfaceKeys) {
        fs::create_directories(SettingsFolder());
        // Opening the stream this way replaces any earlier file. The keys are appended under
        // [Interface].
        std::ofstream(SettingsFolder() / "Vostrel.ini", std::ios::binary) << "\xEF\xBB\xBF\n[Interface]\n"
                                                                          << interfaceKeys;
    }
    // The program started as the user left it, with the updates file at `path`.
    void StartWith(const std::string& address, const std::string& interfaceKeys = "") {
        // UpdateAddress comes first, so keys added by DailyCheck stay in the same [Interface]
        // section.
        WriteSettings("UpdateAddress=" + address + "\n" + interfaceKeys);
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    }
    testing_http::LocalHttpServer server;
};

TEST_F(UpdateCheck, TheMenuCommandReportsWhatTheServerSaid) {
    struct Case {
        const char* name;
        std::string address;
        int style;
        const char* text;
        const char* status;
    };
    // A local port with nothing listening on it, giving a refused connection instead of a reply
    // from `server`.
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(testing_http::UnusedLocalPort()) + "/u.ini";
    const Case cases[] = {
        {"a newer release", server.Address("/updates.ini"), tk::MessageQuestion, kNewerQuestion, "done."},
        {"a redirect to it", server.Address("/moved.ini"), tk::MessageQuestion, kNewerQuestion, "done."},
        {"our own release", server.Address("/same.ini"), tk::MessageInfo, kLatestText, "done."},
        {"an error page", server.Address("/missing.ini"), tk::MessageWarning, kFailureText, "error!"},
        {"a refused connection", refused, tk::MessageWarning, kFailureText, "error!"},
        {"a server that never answers", server.Address("/slow.ini"), tk::MessageWarning, kFailureText,
         "error!"},
    };
    StartWith(server.Address("/updates.ini"));
    for (const auto& c : cases) {
        // The live settings are changed between cases, so one start of the program serves all six.
        // Resetting LastAutoUpdate to 0 lets the final check show whether this case stored today.
        core::EditableSettings().UpdateAddress = c.address;
        core::EditableSettings().LastAutoUpdate = 0;
        // Questions are answered No, so no download page is opened. The info and warning boxes get
        // Ok.
        tk::PushDialogAnswer(Answer(c.style == tk::MessageQuestion ? tk::AnswerNo : tk::AnswerOk));
        ASSERT_TRUE(ChooseCheckForUpdates()) << c.name;
        // The language shows "..." as its ellipsis character.
        const std::string checking = core::Translate("Update.Checking");
        EXPECT_EQ(tk::GetStatusText(mainwindow::kMainWindow, 0), checking) << c.name;
        ASSERT_TRUE(RunUntilCheckEnds()) << c.name;
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].title, "Vostrel") << c.name;
        EXPECT_EQ(shown[0].text, c.text) << c.name;
        // The finished check appends to the same status text. For example, the refused case ends
        // as the checking text, a space and "error!".
        EXPECT_EQ(tk::GetStatusText(mainwindow::kMainWindow, 0), checking + " " + c.status) << c.name;
        // Only a file that was read counts as today's check.
        EXPECT_EQ(core::CurrentSettings().LastAutoUpdate == tk::TodayAsNumber(),
                  c.style != tk::MessageWarning)
            << c.name;
    }
    // Every box shown was answered by a pushed answer.
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(UpdateCheck, ASecondCommandWhileOneRunsDoesNothing) {
    // The slow reply keeps the first check running, so the second choice arrives while the step is
    // not idle.
    StartWith(server.Address("/slow.ini"));
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    ASSERT_TRUE(ChooseCheckForUpdates());
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_CheckForUpdates);
    ASSERT_TRUE(RunUntilCheckEnds());
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
    // A single request proves the second choice started nothing. rfind at position 0 tests that
    // the target begins with the path followed by a "random" query.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target.rfind("/slow.ini?random=", 0), 0u);
    EXPECT_EQ(server.Requests()[0].userAgent, core::kUpdateUserAgent);
}

TEST_F(UpdateCheck, YesOpensTheDownloadPage) {
    // A stand-in for the desktop's opener that notes what it was given.
    const fs::path bin = SettingsFolder().parent_path().parent_path() / "bin";
    fs::create_directories(bin);
    const fs::path noted = bin / "opened.txt";
    // The script writes its first argument, with no line end, so the file can be compared exactly
    // with the download address.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > '" << noted.string() << "'\n";
    // The owner needs execute permission for the shell to run the script.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);

    StartWith(server.Address("/updates.ini"));
    tk::PushDialogAnswer(Answer(tk::AnswerYes));
    ASSERT_TRUE(ChooseCheckForUpdates());
    ASSERT_TRUE(RunUntilCheckEnds());
    ASSERT_EQ(tk::TakeShownDialogs().size(), 1u);
    // The opener runs as a separate process, so the loop is pumped until it has written the file.
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return !ReadText(noted).empty(); }));
    EXPECT_EQ(ReadText(noted), core::kDownloadPageAddress);
}

// The program runs its start-up once per process, so each start is a test of its own.
class DailyCheck : public UpdateCheck {
  protected:
    // A check is due because the setting is on and the last check is 0. The check must already be
    // running once start-up returns.
    void StartDue(const std::string& path) {
        StartWith(server.Address(path), "CheckForUpdates=1\nLastAutoUpdate=0\n");
        ASSERT_NE(core::UpdateCheck().step, core::UpdateIdle);
        ASSERT_TRUE(RunUntilCheckEnds());
    }
    bool CheckedToday() { return core::CurrentSettings().LastAutoUpdate == tk::TodayAsNumber(); }
};

TEST_F(DailyCheck, ANewerReleaseIsOffered) {
    // Pushed before starting, because the daily check asks its question during start-up.
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    StartDue("/updates.ini");
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kNewerQuestion);
    EXPECT_TRUE(CheckedToday());
}

TEST_F(DailyCheck, OurOwnReleaseShowsNothing) {
    // Unlike the menu command, which shows kLatestText for this file, the daily check stays
    // silent.
    StartDue("/same.ini");
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_TRUE(CheckedToday());
}

TEST_F(DailyCheck, AFailureShowsNothingAndIsTriedAgainNextTime) {
    StartDue("/missing.ini");
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    // A failed check leaves LastAutoUpdate at 0, so the next start tries again.
    EXPECT_FALSE(CheckedToday());
}

TEST_F(DailyCheck, NothingIsFetchedWhenTodayWasChecked) {
    // Today's stamp is already stored, so start-up leaves the check idle and sends no request.
    StartWith(server.Address("/updates.ini"),
              "CheckForUpdates=1\nLastAutoUpdate=" + std::to_string(tk::TodayAsNumber()) + "\n");
    EXPECT_EQ(core::UpdateCheck().step, core::UpdateIdle);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DailyCheck, NothingIsFetchedWhenTheSettingIsOff) {
    // With the setting off, nothing is fetched even though LastAutoUpdate is 0.
    StartWith(server.Address("/updates.ini"), "CheckForUpdates=0\nLastAutoUpdate=0\n");
    EXPECT_EQ(core::UpdateCheck().step, core::UpdateIdle);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace

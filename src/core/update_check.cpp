/*
 * Runs the update check across two threads that share one UpdateCheckState. StartUpdateCheck, on
 * the GUI thread, builds the request address and starts a worker that downloads the updates file
 * into the state, sets the step to downloaded or failed and wakes the event loop.
 * HandleUpdateResult, run as an idle task, joins that worker, reports the result and returns the
 * step to idle, which is what lets the next StartUpdateCheck go ahead. StopUpdateCheck and the
 * state's destructor set the cancel flag and then join, so a running download ends before the
 * state goes away. The atomic step is the only hand-off between the threads.
 */
#include "core/update_check.h"

#include <random>

#include "core/clipboard_text.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/http.h"
#include "toolkit/process.h"
#include "toolkit/toolkit.h"

namespace core {
namespace {

constexpr const char* kDefaultScheme = "http://";
constexpr const char* kSchemeMark = "://";
constexpr const char* kEscapedLineBreak = "\\n";
constexpr int kNewVersionWithoutName = 0;
constexpr int kNewVersionWithName = 1;

// Turns each two-byte backslash-n pair into a real line break and copies every other byte
// unchanged; a lone backslash at the very end fails the two-byte compare and is copied as it is.
std::string RestoreLineBreaks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, kEscapedLineBreak) == 0) {
            out += '\n';
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// A fresh generator is seeded on each call; the result lies in 0 to limit inclusive, so a limit of
// 1000 gives 1001 possible values.
int RandomUpTo(int limit) {
    std::random_device seed;
    std::mt19937 generator(seed());
    return std::uniform_int_distribution<int>(0, limit)(generator);
}

// The first field of the status bar, when the main window has one.
void ShowCheckStatus(const std::string& text) {
    // Does nothing while no status hook is set.
    if (const auto& show = ClipboardText().showStatus) show(text);
}

// Worker body: it reads requestAddress and cancel, which StartUpdateCheck wrote before the thread
// started; a timeout of 0 leaves the request's own limits.
void DownloadUpdatesFile() {
    UpdateCheckState& s = UpdateCheck();
    s.step = UpdateDownloading;
    tk::HttpRequest request;
    request.address = s.requestAddress;
    request.userAgent = kUpdateUserAgent;
    if (s.transferTimeoutMs > 0) request.timeoutMs = request.connectTimeoutMs = s.transferTimeoutMs;
    request.cancel = &s.cancel;
    tk::HttpResponse response = tk::HttpGet(request);
    // A failed response leaves the body empty. The body is written before the step, so a GUI
    // thread that sees UpdateDownloaded reads a complete body.
    s.body = response.ok ? std::move(response.body) : std::string();
    s.step = response.ok ? UpdateDownloaded : UpdateFailed;
    // Balances the CountWorker call StartUpdateCheck makes before starting this thread.
    UncountWorker();
    // The result is taken by an idle task: the loop, asleep at rest, must look.
    tk::WakeEventWait();
}

void ReportUpdatesFile(UpdateCheckState& s) {
    if (!s.silent) ShowCheckStatus(Translate("Update.Checking") + " " + Translate("Misc.Done"));
    const UpdateOffer offer = ChooseUpdateRelease(ParseIniText(s.body));
    // The day is remembered whether or not a newer release is found, so StartDueUpdateCheck skips
    // the rest of today; a failed download never gets here and is tried again at the next start.
    RememberUpdateCheckDay(tk::TodayAsNumber());
    if (offer.newer) {
        const int answer = tk::MessageBox(kUpdateMessageTitle, FormatUpdateQuestion(offer),
                                          tk::MessageQuestion, tk::MessageYesNo);
        // Only a Yes answer opens the download page.
        if (answer == tk::AnswerYes) tk::OpenWithSystem(kDownloadPageAddress);
    } else if (!s.silent) {
        tk::MessageBox(kUpdateMessageTitle, Translate("Update.Latest"), tk::MessageInfo);
    }
}

void ReportFailure(const UpdateCheckState& s) {
    // A silent check stays quiet about failures.
    if (s.silent) return;
    ShowCheckStatus(Translate("Update.Checking") + " " + Translate("Misc.Error"));
    tk::MessageBox(kUpdateMessageTitle, Translate("Update.CouldNotCheck"), tk::MessageWarning);
}

void JoinWorker(UpdateCheckState& s) {
    // Joining a thread that is not joinable would throw, so repeated joins from Stop, Handle and
    // the destructor are harmless.
    if (s.worker.joinable()) s.worker.join();
}

}  // namespace

// Any group whose Release exceeds ownRelease sets newer, but only a strictly higher release
// replaces the one kept. Example with own 195 and groups 190, 200, 197, 200: 190 is skipped, the
// first 200 is kept, and 197 and the second 200 only confirm newer. A group without Release reads
// as 0 and is skipped.
UpdateOffer ChooseUpdateRelease(const IniFile& file, int ownRelease) {
    UpdateOffer offer;
    for (const IniGroup& group : file.groups) {
        const IniReader reader{&file, &group};
        const int release = ReadIniInt(reader, "Release", 0);
        if (release <= ownRelease) continue;
        offer.newer = true;
        if (release <= offer.release) continue;
        offer.release = release;
        offer.version = ReadIniText(reader, "Version");
        offer.changes = RestoreLineBreaks(ReadIniText(reader, "Changes"));
    }
    return offer;
}

std::string FormatUpdateQuestion(const UpdateOffer& offer) {
    std::string text;
    // The form with the name placeholder is used only when the offer names a version; the changes
    // section is added only when there are changes.
    if (offer.version.empty()) {
        text = TranslateForm("Update.NewVersion", kNewVersionWithoutName);
    } else {
        text = TranslateFormWithValues("Update.NewVersion", kNewVersionWithName, {{"NAME", offer.version}});
    }
    if (!offer.changes.empty()) text += "\n\n" + Translate("Update.Changes") + "\n" + offer.changes;
    return text + "\n\n" + Translate("Update.GetItNow");
}

std::string MakeUpdateRequestAddress(const std::string& address, int random) {
    std::string request = address.find(kSchemeMark) == std::string::npos ? kDefaultScheme + address : address;
    request += request.find('?') == std::string::npos ? "?random=" : "&random=";
    return request + std::to_string(random);
}

UpdateCheckState::~UpdateCheckState() {
    // Cancel is set before the join, so a running download is broken off instead of waited out.
    cancel = true;
    JoinWorker(*this);
}

UpdateCheckState& UpdateCheck() {
    Lifecycle();  // made first, so it outlives the worker this state joins when it ends
    static UpdateCheckState state;
    return state;
}

void StartUpdateCheck(bool silent) {
    UpdateCheckState& s = UpdateCheck();
    // A start is ignored while the step is anything but idle; only HandleUpdateResult and
    // StopUpdateCheck return it to idle.
    if (s.step != UpdateIdle) return;
    s.silent = silent;
    // Network start-up is tried again on each later check until it succeeds once.
    if (!s.networkReady) s.networkReady = tk::StartNetwork();
    if (!s.networkReady) {
        if (!silent)
            tk::MessageBox(kUpdateMessageTitle, Translate("Update.NoConnection"), tk::MessageWarning);
        return;
    }
    s.step = UpdateStarted;
    if (!silent) ShowCheckStatus(Translate("Update.Checking"));
    s.requestAddress =
        MakeUpdateRequestAddress(CurrentSettings().UpdateAddress, RandomUpTo(kUpdateRandomLimit));
    s.body.clear();
    s.cancel = false;
    // Assigning a new thread to a still joinable std::thread would end the program, so any earlier
    // worker is joined first.
    JoinWorker(s);
    // Counted before the thread exists, so the count never misses a running worker.
    CountWorker();
    s.worker = std::thread(DownloadUpdatesFile);
}

void StartDueUpdateCheck() {
    const Settings& settings = CurrentSettings();
    if (settings.CheckForUpdates && !Lifecycle().quitRequested &&
        settings.LastAutoUpdate != tk::TodayAsNumber())
        StartUpdateCheck(true);
}

void HandleUpdateResult() {
    UpdateCheckState& s = UpdateCheck();
    // The atomic step is read once, so the check below and the choice of report agree.
    const int step = s.step;
    if (step != UpdateDownloaded && step != UpdateFailed) return;
    // The worker has already set its final step, so only its last calls remain to be waited for.
    JoinWorker(s);
    if (step == UpdateDownloaded)
        ReportUpdatesFile(s);
    else
        ReportFailure(s);
    // Clearing the body and setting idle last reopens StartUpdateCheck only after the report is
    // done.
    s.body.clear();
    s.step = UpdateIdle;
}

void StopUpdateCheck() {
    UpdateCheckState& s = UpdateCheck();
    // Same end state as HandleUpdateResult, but nothing is reported.
    s.cancel = true;
    JoinWorker(s);
    s.body.clear();
    s.step = UpdateIdle;
}

}  // namespace core

// The update check: the updates file ("updates.ini") is fetched from the address in the
// settings on a worker thread, into memory; the GUI thread reads the result in an idle
// task, picks the newest release above the program's own and offers its download.
//
// The updates file holds one group per release with the keys Release (a number),
// Version (the text shown) and Changes (backslash-n for a line break).
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "logic/ini_text.h"

namespace core {

inline constexpr int kProgramRelease = 195;
inline constexpr const char* kUpdateMessageTitle = "Vostrel";
inline constexpr const char* kDownloadPageAddress = "https://www.vostrel.org/download.html";
inline constexpr const char* kUpdateUserAgent = "Mozilla/5.0 Gecko/41.0 Firefox/41.0";
// The request carries "?random=" and a number up to this, so that no cache answers.
inline constexpr int kUpdateRandomLimit = 1000;

enum UpdateCheckStep : int {
    UpdateIdle = 0,
    UpdateStarted = 1,
    UpdateDownloading = 2,
    UpdateDownloaded = 3,
    UpdateFailed = 4,
};

struct UpdateOffer {
    bool newer = false;  // some group has a release above the program's
    int release = 0;     // the highest of them; the first group wins a tie
    std::string version;
    std::string changes;  // line breaks restored
};

// --- Pure parts ---

UpdateOffer ChooseUpdateRelease(const IniFile& file, int ownRelease = kProgramRelease);
// The question shown for an offer (translated texts).
std::string FormatUpdateQuestion(const UpdateOffer& offer);
// The address with "http://" in front when it names no scheme, and the cache breaker.
std::string MakeUpdateRequestAddress(const std::string& address, int random);

// --- The check ---

struct UpdateCheckState {
    // Written by the worker (2, then 3 or 4 as its last word), by the GUI thread otherwise.
    std::atomic<int> step{UpdateIdle};
    bool networkReady = false;
    bool silent = false;
    std::string requestAddress;
    std::string body;  // the worker's download; read only once the step is 3
    std::thread worker;
    std::atomic<bool> cancel{false};
    int transferTimeoutMs = 0;  // 0: the toolkit's limit (tests shorten it)
    ~UpdateCheckState();
};

UpdateCheckState& UpdateCheck();

// Starts a check unless one runs. A silent check reports nothing but a newer release.
void StartUpdateCheck(bool silent);
// The start-up's daily check: when the setting asks for it, no quit is pending and
// today has not been checked yet.
void StartDueUpdateCheck();
// Idle task: reports a finished download or a failure and makes the check idle again.
void HandleUpdateResult();
// Exit: ends a running download at once and waits for its thread.
void StopUpdateCheck();

}  // namespace core

#include "core/single_instance.h"

#include <chrono>
#include <cstdlib>

#include "core/command_line.h"
#include "core/settings_location.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "toolkit/events.h"
#include "toolkit/file_system.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace core {
namespace {

constexpr const char* kRuntimeFolderVariable = "XDG_RUNTIME_DIR";
// No parameter can hold a NUL (an argument ends at one), while a file name may hold a
// line feed.
constexpr char kParameterSeparator = '\0';
constexpr std::int64_t kNanosecondsPerMs = 1000000;
// Each round meets a file that changed under it (made, removed or replaced by another
// start at the same moment); a few rounds settle any honest race.
constexpr int kClaimRounds = 5;

bool IsStale(const tk::OwnFileFacts& facts) {
    return tk::WallClockNs() - facts.modifiedNs > kHandOverStaleMs * kNanosecondsPerMs;
}

// Hands the text to the instance that owns the open file. Nothing when the round must
// be tried again: the name no longer leads to this file, or it was stale and is gone.
std::optional<InstanceRole> HandOverThroughFile(const std::string& path, tk::OwnFileHandle file,
                                                const std::string& text) {
    if (!tk::LockOwnFile(file)) return InstanceRole::Alone;
    std::optional<InstanceRole> role;
    const tk::OwnFileFacts opened = tk::InspectOpenOwnFile(file);
    if (!tk::IsSameOwnFile(opened, tk::InspectOwnFile(path))) {
        // Replaced or removed since it was opened: look again.
    } else if (IsStale(opened)) {
        tk::RemoveOwnFileName(path);  // its first instance no longer runs
    } else {
        // A hand-over the first instance has not taken yet stays; ours follows it.
        const auto pending = tk::ReadOwnFile(file, kMaxHandOverBytes);
        const bool written = pending && tk::ReplaceOwnFileContent(file, *pending + text);
        role = written ? InstanceRole::HandedOver : InstanceRole::Alone;
    }
    tk::UnlockOwnFile(file);
    return role;
}

// Takes a waiting hand-over into the queue and tells the window; under `w.mutex`.
void TakeHandOver(SingleInstanceWatch& w) {
    auto text = TakeHandOverFromFile(w.file);
    if (!text) return;
    w.texts.push_back(std::move(*text));
    tk::EventPost(tk::ToolkitEvent{w.eventKind, w.window, 0, 0, 0});
}

void StopHeartbeat(SingleInstanceWatch& w) {
    {
        std::lock_guard lock(w.mutex);
        w.stopHeartbeat = true;
    }
    w.wake.notify_all();
    tk::WakeOwnFileWatch(w.writes);
    if (w.heartbeat.joinable()) w.heartbeat.join();
    tk::StopOwnFileWatch(w.writes);
    w.writes = tk::kNoOwnFileWatch;
}

// Waits one beat unless told to stop, then renews the heartbeat; false when stopped.
bool WaitOneBeat(SingleInstanceWatch& w, std::unique_lock<std::mutex>& lock) {
    if (w.wake.wait_for(lock, std::chrono::milliseconds(kHandOverPollMs), [&w] { return w.stopHeartbeat; }))
        return false;
    tk::TouchOwnFile(w.file);
    return true;
}

// Sleeps until the file is written, renewing the heartbeat whenever that takes a
// beat; a watch that fails goes on as a heartbeat alone.
void WatchWrites(SingleInstanceWatch& w) {
    for (;;) {
        const tk::OwnFileWaitEnd end = tk::WaitForOwnFileWrite(w.writes, kHandOverPollMs);
        std::unique_lock lock(w.mutex);
        if (w.stopHeartbeat) return;
        switch (end) {
            case tk::OwnFileWaitEnd::Written:
                TakeHandOver(w);  // renews the heartbeat too
                break;
            case tk::OwnFileWaitEnd::TimedOut:
                tk::TouchOwnFile(w.file);
                break;
            case tk::OwnFileWaitEnd::Woken:
                break;
            case tk::OwnFileWaitEnd::Failed:
                WaitOneBeat(w, lock);
                break;
        }
    }
}

void BeatOnly(SingleInstanceWatch& w) {
    std::unique_lock lock(w.mutex);
    while (WaitOneBeat(w, lock)) {
    }
}

void StartHeartbeat(SingleInstanceWatch& w) {
    w.stopHeartbeat = false;
    w.heartbeat = std::thread([&w] {
        if (w.writes != tk::kNoOwnFileWatch)
            WatchWrites(w);
        else
            BeatOnly(w);
    });
}

}  // namespace

std::string FindHandOverFolder() {
    const char* runtime = std::getenv(kRuntimeFolderVariable);
    if (runtime && IsAbsolutePath(runtime) && tk::IsClosedOwnFolder(runtime))
        return EnsureTrailingBackslash(runtime);
    const std::string user = GetUserDataFolder(kProductName, kCompanyName, false);
    if (user.empty()) return {};
    if (!tk::ReadFileStamp(user).exists) CreateFolderWithParents(user);
    return tk::IsClosedOwnFolder(user) ? user : std::string();
}

std::string HandOverFilePath(const std::string& folder, const std::string& name) {
    return folder.empty() ? std::string() : EnsureTrailingBackslash(folder) + "." + name;
}

std::string FormatHandOverText(const std::vector<std::string>& args, const std::string& currentFolder) {
    std::string text;
    for (const auto& arg : args) {
        std::string value = arg;
        if (!arg.empty() && !IsAbsolutePath(arg) && !currentFolder.empty()) {
            const std::string full = EnsureTrailingBackslash(currentFolder) + arg;
            if (tk::ReadFileStamp(full).exists) value = full;
        }
        text += kParameterSeparator + value;
    }
    return text.empty() ? std::string(1, kParameterSeparator) : text;
}

HandOverClaim ClaimHandOverFile(const std::string& path, const std::string& text) {
    for (int round = 0; round < kClaimRounds; ++round) {
        const tk::OwnFileFacts facts = tk::InspectOwnFile(path);
        if (facts.status == tk::OwnFileStatus::Refused) return {};
        if (facts.status == tk::OwnFileStatus::Missing) {
            const tk::OwnFileHandle file = tk::CreateOwnFile(path);
            if (file != tk::kNoOwnFile) return {InstanceRole::First, file};
            continue;  // made by another start just now, or it cannot be made at all
        }
        const tk::OwnFileHandle file = tk::OpenOwnFile(path);
        if (file == tk::kNoOwnFile) continue;
        const auto role = HandOverThroughFile(path, file, text);
        tk::CloseOwnFile(file);
        if (role) return {*role, tk::kNoOwnFile};
    }
    return {};
}

std::optional<std::string> TakeHandOverFromFile(tk::OwnFileHandle file) {
    if (!tk::LockOwnFile(file)) return std::nullopt;
    std::optional<std::string> taken;
    if (tk::InspectOpenOwnFile(file).size > 0) {
        const auto bytes = tk::ReadOwnFile(file, kMaxHandOverBytes);
        taken = bytes && !bytes->empty() ? bytes->substr(1) : std::string();
        tk::ReplaceOwnFileContent(file, {});
    }
    tk::TouchOwnFile(file);
    tk::UnlockOwnFile(file);
    return taken;
}

SingleInstanceWatch::~SingleInstanceWatch() {
    StopHeartbeat(*this);
}

SingleInstanceWatch& InstanceWatch() {
    static SingleInstanceWatch state;
    return state;
}

InstanceRole StartSingleInstance(int window, const std::string& name, int eventKind, int timer) {
    SingleInstanceWatch& w = InstanceWatch();
    const std::string trimmed(TrimBlanks(name));
    if (w.active || !tk::IsWindow(window) || trimmed.empty() || eventKind < tk::FirstProgramEvent ||
        timer < 0)
        return InstanceRole::Alone;
    const std::string path = HandOverFilePath(FindHandOverFolder(), trimmed);
    if (path.empty()) return InstanceRole::Alone;
    const HandOverClaim claim =
        ClaimHandOverFile(path, FormatHandOverText(ProgramArgs(), tk::CurrentFolder()));
    if (claim.role != InstanceRole::First) return claim.role;

    w.window = window;
    w.eventKind = eventKind;
    w.timer = timer;
    w.path = path;
    w.file = claim.file;
    w.texts.clear();
    w.writes = tk::WatchOwnFileWrites(path);
    if (w.writes == tk::kNoOwnFileWatch) {
        tk::AddWindowTimer(window, timer, kHandOverPollMs);
        // Every timer of the window polls: its own one keeps the pace when no other runs.
        w.binding = tk::BindWindowEvent(window, tk::TimerTickEvent,
                                        [](const tk::ToolkitEvent&) { PollHandOverFile(); });
    }
    // A hand-over written before the watch began is taken at once.
    PollHandOverFile();
    StartHeartbeat(w);
    w.active = true;
    return InstanceRole::First;
}

void PollHandOverFile() {
    SingleInstanceWatch& w = InstanceWatch();
    if (w.file == tk::kNoOwnFile) return;
    std::lock_guard lock(w.mutex);
    TakeHandOver(w);
}

bool StopSingleInstance() {
    SingleInstanceWatch& w = InstanceWatch();
    if (!w.active) return false;
    if (w.binding >= 0) tk::Unbind(w.binding);
    if (tk::IsWindow(w.window)) tk::RemoveWindowTimer(w.window, w.timer);
    StopHeartbeat(w);
    // Under the lock, so that a start handing over right now finds the name gone and
    // runs as the first instance instead of writing into a file nobody reads.
    tk::LockOwnFile(w.file);
    if (tk::IsSameOwnFile(tk::InspectOpenOwnFile(w.file), tk::InspectOwnFile(w.path)))
        tk::RemoveOwnFileName(w.path);
    tk::UnlockOwnFile(w.file);
    tk::CloseOwnFile(w.file);
    w.file = tk::kNoOwnFile;
    w.binding = -1;
    w.active = false;
    return true;
}

std::vector<std::string> SplitHandOverText(const std::string& text) {
    std::vector<std::string> parameters;
    if (text.empty()) return parameters;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kParameterSeparator, start);
        parameters.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parameters;
        start = end + 1;
    }
}

std::optional<std::vector<std::string>> TakeHandOverParameters() {
    SingleInstanceWatch& w = InstanceWatch();
    std::string text;
    {
        std::lock_guard lock(w.mutex);
        if (w.texts.empty()) return std::nullopt;
        text = std::move(w.texts.front());
        w.texts.pop_front();
    }
    return SplitHandOverText(text);
}

}  // namespace core

#include "core/single_instance.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

#include "core/command_line.h"
#include "core/settings_location.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "toolkit/events.h"
#include "toolkit/file_io.h"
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
// The first line of the file names the first instance: "owner <pid> <boot> <started>"
// (older versions write no <started>).
constexpr std::string_view kOwnerPrefix = "owner ";
constexpr char kOwnerFieldSeparator = ' ';
constexpr char kOwnerLineEnd = '\n';

bool IsStale(const tk::OwnFileFacts& facts) {
    return tk::WallClockNs() - facts.modifiedNs > kHandOverStaleMs * kNanosecondsPerMs;
}

template <typename Number>
bool ParseWholeNumber(std::string_view text, Number& value) {
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && last == text.data() + text.size();
}

// "<pid> <boot>" with " <started>" where the version that wrote it knew it.
std::optional<tk::ProcessMark> ParseOwnerFields(std::string_view fields) {
    const std::size_t blank = fields.find(kOwnerFieldSeparator);
    if (blank == std::string_view::npos) return std::nullopt;
    tk::ProcessMark owner;
    if (!ParseWholeNumber(fields.substr(0, blank), owner.pid)) return std::nullopt;
    const std::string_view rest = fields.substr(blank + 1);
    const std::size_t next = rest.find(kOwnerFieldSeparator);
    owner.boot = std::string(rest.substr(0, next));
    if (next != std::string_view::npos && !ParseWholeNumber(rest.substr(next + 1), owner.started))
        return std::nullopt;
    return owner;
}

// The file as a start finds it: the line naming the first instance (a file made by an
// older start has none), then the hand-overs it has not taken yet.
struct HandOverContent {
    std::optional<tk::ProcessMark> owner;
    std::string pending;
};

HandOverContent SplitHandOverContent(const std::string& bytes) {
    HandOverContent content{std::nullopt, bytes};
    if (bytes.rfind(kOwnerPrefix, 0) != 0) return content;
    const std::size_t end = bytes.find(kOwnerLineEnd);
    if (end == std::string::npos) return content;
    content.owner =
        ParseOwnerFields(std::string_view(bytes).substr(kOwnerPrefix.size(), end - kOwnerPrefix.size()));
    if (content.owner) content.pending = bytes.substr(end + 1);
    return content;
}

std::string OwnOwnerLine() {
    return FormatHandOverOwner(tk::CurrentProcessMark());
}

// A file taken over by a later start (after this process's heartbeat had stopped for a
// while) names that start: it is no longer this process's to take from or remove.
bool IsOwnedByAnother(const HandOverContent& content) {
    return content.owner && *content.owner != tk::CurrentProcessMark();
}

// What a start did with a file it found, under the file's lock.
enum class FoundFile {
    LookAgain,   // the name no longer leads to this file, or it was stale and is gone
    HandedOver,  // its first instance has our parameters
    TakenOver,   // its first instance ended without a word: this start watches it now
    Refused,     // it cannot be locked, read or written
};

FoundFile HandOverThroughFile(const std::string& path, tk::OwnFileHandle file, const std::string& text) {
    if (!tk::LockOwnFile(file)) return FoundFile::Refused;
    FoundFile found = FoundFile::Refused;
    const tk::OwnFileFacts opened = tk::InspectOpenOwnFile(file);
    if (!tk::IsSameOwnFile(opened, tk::InspectOwnFile(path))) {
        found = FoundFile::LookAgain;  // replaced or removed since it was opened
    } else if (const auto bytes = tk::ReadOwnFile(file, kMaxHandOverBytes)) {
        const HandOverContent content = SplitHandOverContent(*bytes);
        // Its heartbeat stopped long ago, or it was killed or crashed moments ago (its
        // heartbeat still looks fresh): nobody watches the file. What was handed to it
        // and never taken stays, however old, for this start to open.
        const bool unwatched = IsStale(opened) || (content.owner && tk::CheckProcessFate(*content.owner) ==
                                                                        tk::ProcessFate::Gone);
        if (unwatched) {
            if (tk::ReplaceOwnFileContent(file, OwnOwnerLine() + content.pending))
                found = FoundFile::TakenOver;
        } else if (tk::ReplaceOwnFileContent(file, *bytes + text)) {
            // A hand-over the first instance has not taken yet stays; ours follows it.
            found = FoundFile::HandedOver;
        }
    } else if (IsStale(opened)) {
        tk::RemoveOwnFileName(path);  // unreadable, and its first instance no longer runs
        found = FoundFile::LookAgain;
    }
    tk::UnlockOwnFile(file);
    return found;
}

// A file this start has just made names it as the first instance, before any hand-over
// a later start may have put there meanwhile.
void NameOwnerOfNewFile(tk::OwnFileHandle file) {
    if (!tk::LockOwnFile(file)) return;
    if (const auto bytes = tk::ReadOwnFile(file, kMaxHandOverBytes))
        tk::ReplaceOwnFileContent(file, OwnOwnerLine() + SplitHandOverContent(*bytes).pending);
    tk::UnlockOwnFile(file);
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

std::string FormatHandOverOwner(const tk::ProcessMark& owner) {
    return std::string(kOwnerPrefix) + std::to_string(owner.pid) + kOwnerFieldSeparator + owner.boot +
           kOwnerFieldSeparator + std::to_string(owner.started) + kOwnerLineEnd;
}

HandOverClaim ClaimHandOverFile(const std::string& path, const std::string& text) {
    for (int round = 0; round < kClaimRounds; ++round) {
        const tk::OwnFileFacts facts = tk::InspectOwnFile(path);
        if (facts.status == tk::OwnFileStatus::Refused) return {};
        if (facts.status == tk::OwnFileStatus::Missing) {
            // Nothing when made by another start just now, or when it cannot be made at all.
            const tk::OwnFileHandle file = tk::CreateOwnFile(path);
            if (file == tk::kNoOwnFile) continue;
            NameOwnerOfNewFile(file);
            return {InstanceRole::First, file};
        }
        const tk::OwnFileHandle file = tk::OpenOwnFile(path);
        if (file == tk::kNoOwnFile) continue;
        const FoundFile found = HandOverThroughFile(path, file, text);
        if (found == FoundFile::TakenOver) return {InstanceRole::First, file};
        tk::CloseOwnFile(file);
        if (found == FoundFile::HandedOver) return {InstanceRole::HandedOver, tk::kNoOwnFile};
        if (found == FoundFile::Refused) return {};
    }
    return {};
}

std::optional<std::string> TakeHandOverFromFile(tk::OwnFileHandle file) {
    if (!tk::LockOwnFile(file)) return std::nullopt;
    std::optional<std::string> taken;
    if (tk::InspectOpenOwnFile(file).size > 0) {
        const auto bytes = tk::ReadOwnFile(file, kMaxHandOverBytes);
        const HandOverContent content = bytes ? SplitHandOverContent(*bytes) : HandOverContent{};
        // One that cannot be read (too large) is dropped; the window still comes up.
        if (!bytes || (!content.pending.empty() && !IsOwnedByAnother(content))) {
            taken = content.pending.empty() ? std::string() : content.pending.substr(1);
            tk::ReplaceOwnFileContent(file, OwnOwnerLine());
        }
    }
    tk::TouchOwnFile(file);
    tk::UnlockOwnFile(file);
    return taken;
}

void ReleaseHandOverFile(const std::string& path, tk::OwnFileHandle file) {
    // Under the lock, so that a start handing over right now finds the name gone and
    // runs as the first instance instead of writing into a file nobody reads.
    tk::LockOwnFile(file);
    const auto bytes = tk::ReadOwnFile(file, kMaxHandOverBytes);
    const bool ours = !bytes || !IsOwnedByAnother(SplitHandOverContent(*bytes));
    if (ours && tk::IsSameOwnFile(tk::InspectOpenOwnFile(file), tk::InspectOwnFile(path)))
        tk::RemoveOwnFileName(path);
    tk::UnlockOwnFile(file);
    tk::CloseOwnFile(file);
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
    ReleaseHandOverFile(w.path, w.file);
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

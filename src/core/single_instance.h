// One running instance per user: the first process keeps a hand-over file in a per-user
// folder and watches it; a program started later writes its parameters into that file
// and ends, and the first one opens them. The file's modification time is the first
// instance's heartbeat: a file older than the stale limit belongs to a process that no
// longer runs. Its first line names the first instance's process (its number and when it
// started), so a start right after that process was killed or crashed, while the
// heartbeat still looks fresh, sees that nobody watches the file; a process that was
// given the same number later is not taken for it. A start that finds nobody watching
// becomes the first instance with the same file, and opens the hand-overs still waiting
// there, however old.
//
// The hand-over text is one NUL character before each parameter (a lone NUL for none),
// UTF-8: parameters, file names among them, may hold line feeds but never a NUL. Hand-overs that arrive
// before the first instance took the last one are appended, so none is lost; every one taken is queued for
// its own event.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/file_io.h"
#include "toolkit/own_file.h"

namespace core {

inline constexpr int kHandOverEvent = 65543;
inline constexpr int kHandOverPollMs = 2000;
inline constexpr std::int64_t kHandOverStaleMs = 9000;
// Bigger hand-overs are not read (the file is only ever written by our own processes).
inline constexpr std::size_t kMaxHandOverBytes = std::size_t{1} << 20;

enum class InstanceRole {
    First,       // this process watches the file
    HandedOver,  // another instance has this process's parameters: end without writing settings
    Alone,       // no usable hand-over file: run on without the watch
};

// --- The file part, without windows ---

// $XDG_RUNTIME_DIR when it is an absolute folder of the user's that nobody else may
// write, else the per-user settings folder under the same condition (made when
// missing); with a trailing separator, "" when neither will do.
std::string FindHandOverFolder();
// folder + "." + name; "" for an empty folder.
std::string HandOverFilePath(const std::string& folder, const std::string& name);

// The first line of the file, naming the process that watches it.
std::string FormatHandOverOwner(const tk::ProcessMark& owner);

// The text a second instance hands over; parameters that name an existing path relative
// to `currentFolder` are made absolute, since the first instance runs elsewhere.
std::string FormatHandOverText(const std::vector<std::string>& args, const std::string& currentFolder);

struct HandOverClaim {
    InstanceRole role = InstanceRole::Alone;
    tk::OwnFileHandle file = tk::kNoOwnFile;  // open for the first instance only
};
// Becomes the first instance (a new file, or the file of one that is gone or whose
// heartbeat is stale, with the hand-overs it had not taken), hands `text` over to a live
// one, or gives up (Alone) when the name is taken by anything that is not the user's own
// private file. A stale file that cannot be read is removed first.
HandOverClaim ClaimHandOverFile(const std::string& path, const std::string& text);
// The poll's file work: takes the pending text (without its leading separator), leaves
// the file with its owner line alone and renews the heartbeat. Nothing when no hand-over
// waits or the file names another process as its first instance; an empty text when one
// waited but could not be read.
std::optional<std::string> TakeHandOverFromFile(tk::OwnFileHandle file);
// The first instance's end: removes the file's name, unless the name leads to another
// file now or the file names another process (a later start took it over after this
// one's heartbeat had stopped), and closes the file.
void ReleaseHandOverFile(const std::string& path, tk::OwnFileHandle file);

// --- The watch of the first instance ---

struct SingleInstanceWatch {
    bool active = false;
    int window = -1;
    int eventKind = 0;
    int timer = -1;
    int binding = -1;
    std::string path;
    tk::OwnFileHandle file = tk::kNoOwnFile;
    std::deque<std::string> texts;  // taken, not yet handled, oldest first (under `mutex`)
    // The heartbeat runs on its own thread, so a long modal loop or a blocking wait on
    // the GUI thread never lets the file go stale while this process lives. Where the
    // system tells of writes to the file, the same thread sleeps until one comes and
    // takes the hand-over itself: nothing polls. Elsewhere a window timer polls.
    std::thread heartbeat;
    tk::OwnFileWatch writes = tk::kNoOwnFileWatch;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopHeartbeat = false;
    ~SingleInstanceWatch();
};

SingleInstanceWatch& InstanceWatch();

// Refuses (Alone) an active watch, a missing window, a blank name, an event kind not
// above 65535 or a negative timer. As the first instance: a hand-over written to the
// file is taken as it comes; where the system cannot tell of writes, the timer runs
// every 2000 ms on the window, and each tick of any timer of the window polls the file.
InstanceRole StartSingleInstance(int window, const std::string& name, int eventKind, int timer);
// Takes a waiting hand-over and posts the watch's event to its window for it.
void PollHandOverFile();
// Ends the watch and removes the file; true when one was active.
bool StopSingleInstance();
// The parameters of a taken hand-over text (without its leading separator); none for "".
std::vector<std::string> SplitHandOverText(const std::string& text);
// The parameters of the oldest hand-over not yet handled.
std::optional<std::vector<std::string>> TakeHandOverParameters();

}  // namespace core

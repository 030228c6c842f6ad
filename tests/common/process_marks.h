// Processes for tests of what files name their writer or owner by: one that has ended,
// and one that runs until the test drops it, each with the mark the program would give
// it (toolkit/file_io.h).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

#include "toolkit/file_io.h"

namespace process_marks {

// A process of this system start that has ended (and been collected). Its start is
// not known: the mark names it by its number alone.
inline tk::ProcessMark EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return {static_cast<long>(child), tk::CurrentBootMarker(), 0};
}

// A child process of this system start that runs until it is dropped, with the mark it
// gives of itself.
class LiveProcess {
  public:
    LiveProcess() {
        int channel[2];
        if (pipe(channel) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const std::uint64_t started = tk::CurrentProcessMark().started;
            if (write(channel[1], &started, sizeof started) != sizeof started) _exit(1);
            pause();
            _exit(0);
        }
        std::uint64_t started = 0;
        if (pid_ > 0 && read(channel[0], &started, sizeof started) == sizeof started)
            mark_ = {static_cast<long>(pid_), tk::CurrentBootMarker(), started};
        close(channel[0]);
        close(channel[1]);
    }
    ~LiveProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    // pid 0 when it could not be started.
    const tk::ProcessMark& mark() const { return mark_; }

  private:
    pid_t pid_ = -1;
    tk::ProcessMark mark_;
};

}  // namespace process_marks

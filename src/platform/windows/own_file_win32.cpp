// Win32 forms of the own files (toolkit/own_file.h). Built in place of
// toolkit/own_file.cpp in the Windows build; it reaches the OS only through winos.
// Windows keeps no mode bits: a file is the user's own when the user owns it and its
// access list lets in nobody but the user and the administrators.
#include <cstddef>
#include <cstdint>

#include "platform/windows/win_os.h"
#include "toolkit/own_file.h"

namespace tk {
namespace {

constexpr std::size_t kReadChunkBytes = 4096;

winos::Handle OsHandle(OwnFileHandle file) {
    return reinterpret_cast<winos::Handle>(file);
}

OwnFileHandle FromOsHandle(winos::Handle handle) {
    return handle ? reinterpret_cast<OwnFileHandle>(handle) : kNoOwnFile;
}

// The facts of what the open handle reaches; Usable only for a plain file on a disk of
// the user's own that nobody else may enter.
OwnFileFacts FactsOf(winos::Handle handle) {
    winos::FileFacts facts;
    winos::FileSecurity security;
    if (!winos::ReadOpenFileFacts(handle, facts)) return {OwnFileStatus::Refused};
    const bool usable = facts.disk && !facts.folder && !facts.link &&
                        winos::ReadOpenFileSecurity(handle, security) &&
                        security.owner == winos::FileOwner::User && !security.othersMayEnter;
    OwnFileFacts own;
    own.status = usable ? OwnFileStatus::Usable : OwnFileStatus::Refused;
    own.size = static_cast<std::int64_t>(facts.size);
    own.modifiedNs = facts.modifiedNs;
    own.device = facts.volume;
    own.inode = facts.fileIndex;
    return own;
}

}  // namespace

OwnFileFacts InspectOwnFile(const std::string& path) {
    if (path.empty()) return {OwnFileStatus::Refused};
    winos::Handle handle = winos::OpenFileNoFollow(path);
    if (!handle) {
        // Only a name that is not there counts as missing; one we may not open is refused.
        return {winos::IsNameMissing(path) ? OwnFileStatus::Missing : OwnFileStatus::Refused};
    }
    const OwnFileFacts facts = FactsOf(handle);
    winos::CloseOsHandle(handle);
    return facts;
}

OwnFileFacts InspectOpenOwnFile(OwnFileHandle file) {
    if (file == kNoOwnFile) return {OwnFileStatus::Refused};
    return FactsOf(OsHandle(file));
}

bool IsSameOwnFile(const OwnFileFacts& a, const OwnFileFacts& b) {
    return a.status != OwnFileStatus::Missing && b.status != OwnFileStatus::Missing && a.device == b.device &&
           a.inode == b.inode;
}

bool IsClosedOwnFolder(const std::string& folder) {
    winos::FileFacts facts;
    winos::FileSecurity security;
    return !folder.empty() && winos::ReadFileFacts(folder, false, facts) && facts.folder && !facts.link &&
           winos::ReadFileSecurity(folder, security) && security.owner == winos::FileOwner::User &&
           !security.othersMayWrite;
}

OwnFileHandle CreateOwnFile(const std::string& path) {
    if (path.empty()) return kNoOwnFile;
    return FromOsHandle(winos::CreateUserOnlyFile(path));
}

OwnFileHandle OpenOwnFile(const std::string& path) {
    if (path.empty()) return kNoOwnFile;
    winos::Handle handle = winos::OpenFileNoFollow(path);
    if (!handle) return kNoOwnFile;
    if (FactsOf(handle).status != OwnFileStatus::Usable) {
        winos::CloseOsHandle(handle);
        return kNoOwnFile;
    }
    return FromOsHandle(handle);
}

void CloseOwnFile(OwnFileHandle file) {
    if (file == kNoOwnFile) return;
    winos::Handle handle = OsHandle(file);
    winos::CloseOsHandle(handle);
}

bool LockOwnFile(OwnFileHandle file) {
    return file != kNoOwnFile && winos::LockWholeFile(OsHandle(file));
}

void UnlockOwnFile(OwnFileHandle file) {
    if (file != kNoOwnFile) winos::UnlockWholeFile(OsHandle(file));
}

std::optional<std::string> ReadOwnFile(OwnFileHandle file, std::size_t maxBytes) {
    if (file == kNoOwnFile) return std::nullopt;
    std::string bytes;
    char chunk[kReadChunkBytes];
    for (;;) {
        std::size_t got = 0;
        if (!winos::ReadFileAt(OsHandle(file), bytes.size(), chunk, sizeof chunk, got)) return std::nullopt;
        if (got == 0) return bytes;
        if (bytes.size() + got > maxBytes) return std::nullopt;
        bytes.append(chunk, got);
    }
}

bool ReplaceOwnFileContent(OwnFileHandle file, const std::string& bytes) {
    return file != kNoOwnFile && winos::EmptyOpenFile(OsHandle(file)) &&
           winos::WriteFileAt(OsHandle(file), 0, bytes.data(), bytes.size());
}

bool TouchOwnFile(OwnFileHandle file) {
    return file != kNoOwnFile && winos::TouchOpenFile(OsHandle(file));
}

bool RemoveOwnFileName(const std::string& path) {
    return !path.empty() && winos::DeleteFileName(path);
}

std::int64_t WallClockNs() {
    return winos::WallClockNs();
}

// No watch here: the hand-over is polled.
OwnFileWatch WatchOwnFileWrites(const std::string&) {
    return kNoOwnFileWatch;
}

OwnFileWaitEnd WaitForOwnFileWrite(OwnFileWatch, int) {
    return OwnFileWaitEnd::Failed;
}

void WakeOwnFileWatch(OwnFileWatch) {}

void StopOwnFileWatch(OwnFileWatch) {}

}  // namespace tk

// Win32 forms of the file facts (toolkit/file_system.h) and of the process marks
// (toolkit/file_io.h). Built in place of toolkit/file_system.cpp in the Windows build;
// it reaches the OS only through winos.
#include <cstddef>
#include <cstdint>

#include "platform/windows/win_os.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"

namespace tk {

namespace {

constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLetterCount = sizeof kSuffixLetters - 1;
constexpr std::size_t kSuffixLength = 6;
// Each attempt that meets an existing folder draws a new suffix; this many in a row
// means something other than chance is at work.
constexpr int kUniqueFolderAttempts = 100;

bool IsTrustedOwner(winos::FileOwner owner) {
    return owner == winos::FileOwner::User || owner == winos::FileOwner::Administrator;
}

// "" when the system gave no random bytes.
std::string RandomSuffix() {
    unsigned char bytes[kSuffixLength] = {};
    if (!winos::FillRandomBytes(bytes, sizeof bytes)) return {};
    std::string suffix;
    for (unsigned char byte : bytes) suffix += kSuffixLetters[byte % kSuffixLetterCount];
    return suffix;
}

}  // namespace

FileStamp ReadFileStamp(const std::string& path) {
    FileStamp stamp;
    winos::FileFacts facts;
    if (path.empty() || !winos::ReadFileFacts(path, true, facts)) return stamp;
    stamp.exists = true;
    stamp.folder = facts.folder;
    stamp.regular = facts.disk && !facts.folder;
    stamp.size = static_cast<std::int64_t>(facts.size);
    stamp.modifiedNs = facts.modifiedNs;
    stamp.device = facts.volume;
    stamp.inode = facts.fileIndex;
    // Windows keeps "nobody may write this" as the read-only attribute, which holds for
    // administrators too.
    stamp.readOnly = !stamp.folder && facts.readOnlyAttribute;
    return stamp;
}

bool IsRunnableFile(const std::string& path) {
    return ReadFileStamp(path).regular && winos::IsProgramImage(path);
}

// The system tells program images by their contents, and runs no script by itself.
bool IsProgramFile(const std::string& path) {
    return IsRunnableFile(path);
}

bool IsTrustedExecutable(const std::string& path) {
    winos::FileSecurity security;
    return IsRunnableFile(path) && winos::ReadFileSecurity(path, security) &&
           IsTrustedOwner(security.owner) && !security.othersMayWrite;
}

bool EnsurePrivateFolder(const std::string& folder, std::string* /*reason*/) {
    if (folder.empty() || winos::CreateUserOnlyFolder(folder) == winos::FolderCreated::Failed) return false;
    winos::FileSecurity security;
    if (!IsOwnFolder(folder) || !winos::ReadFileSecurity(folder, security)) return false;
    return !security.othersMayEnter || winos::RestrictToUser(folder);
}

bool IsOwnFolder(const std::string& folder) {
    winos::FileFacts facts;
    winos::FileSecurity security;
    return !folder.empty() && winos::ReadFileFacts(folder, false, facts) && facts.folder && !facts.link &&
           winos::ReadFileSecurity(folder, security) && security.owner == winos::FileOwner::User;
}

std::string MakePrivateFolder(const std::string& prefix) {
    for (int attempt = 0; attempt < kUniqueFolderAttempts; ++attempt) {
        const std::string suffix = RandomSuffix();
        if (suffix.empty()) return {};
        const std::string path = prefix + suffix;
        switch (winos::CreateUserOnlyFolder(path)) {
            case winos::FolderCreated::Made:
                return path;
            case winos::FolderCreated::AlreadyThere:
                continue;
            case winos::FolderCreated::Failed:
                return {};
        }
    }
    return {};
}

NewFileResult CreatePrivateFile(const std::string& path, const void* data, std::size_t size) {
    if (path.empty()) return NewFileResult::Failed;
    switch (winos::CreateNewFile(path, data, size)) {
        case winos::NewFileResult::Created:
            return NewFileResult::Created;
        case winos::NewFileResult::Exists:
            return NewFileResult::Exists;
        case winos::NewFileResult::Failed:
            break;
    }
    return NewFileResult::Failed;
}

RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) return RenameResult::Failed;
    switch (winos::RenameWithoutReplacing(from, to)) {
        case winos::RenameResult::Renamed:
            return RenameResult::Renamed;
        case winos::RenameResult::Exists:
            return RenameResult::Exists;
        case winos::RenameResult::Failed:
            break;
    }
    return RenameResult::Failed;
}

// Nothing here tells whether another process still runs: every mark is unknown, and
// what asks goes by its other signs (how old a file is).
ProcessMark CurrentProcessMark() {
    return {};
}

ProcessFate CheckProcessFate(const ProcessMark&) {
    return ProcessFate::Unknown;
}

std::optional<std::uint64_t> DrawRandomBits() {
    std::uint64_t bits = 0;
    if (!winos::FillRandomBytes(&bits, sizeof bits)) return std::nullopt;
    return bits;
}

}  // namespace tk

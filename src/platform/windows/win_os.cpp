// Win32 side of winos: the only file of the Windows procedures that sees <windows.h>.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// windows.h first: the other system headers build on its types.
#include <windows.h>

#include <aclapi.h>
#include <bcrypt.h>
#include <sddl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>

#include "platform/windows/win_os.h"

namespace winos {

namespace {

// Two passes: the first call only measures, the second fills; an empty string returns early since
// the API takes no zero length.
std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), count);
    return wide;
}

// Same two-pass measure then fill as Wide, in the other direction.
std::string Narrow(const wchar_t* text, std::size_t length) {
    if (length == 0) return {};
    int count = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), narrow.data(), count, nullptr, nullptr);
    return narrow;
}

// The name is cut at the first '=' from index 1, so "=C:=C:\x" keeps the name "=C:"; an entry
// without '=' is all name.
std::wstring UpperName(const std::wstring& entry) {
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towupper(c); });
    return name;
}

// The environment block CreateProcessW wants: entries sorted by name ignoring case,
// each NUL-ended, one more NUL at the end.
std::wstring EnvironmentBlock(const std::vector<std::string>& environment) {
    std::vector<std::wstring> entries;
    for (const auto& entry : environment) entries.push_back(Wide(entry));
    // Names are compared upper-cased, so "path=..." and "PATH=..." sort as equal, and the stable
    // sort keeps them in their given order.
    std::stable_sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
        return UpperName(a) < UpperName(b);
    });
    std::wstring block;
    for (const auto& entry : entries) {
        block += entry;
        block += L'\0';
    }
    // The final NUL ends the block after the last entry's own NUL.
    block += L'\0';
    return block;
}

// Handles created with these attributes can be inherited by a child; CreateChildPipe takes the
// flag off our own end afterwards.
SECURITY_ATTRIBUTES Inheritable() {
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.bInheritHandle = TRUE;
    return attributes;
}

}  // namespace

// Both ends start inheritable; the end we keep is then made non-inheritable, so a child never
// holds our end and cannot keep the pipe open. For an output pipe (ChildEnd::Write) the read end
// is ours.
bool CreateChildPipe(PipeEnds& ends, ChildEnd childEnd) {
    SECURITY_ATTRIBUTES attributes = Inheritable();
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &attributes, 0)) return false;
    HANDLE ours = childEnd == ChildEnd::Read ? write : read;
    SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0);
    ends.read = read;
    ends.write = write;
    return true;
}

Handle OpenNullInput() {
    SECURITY_ATTRIBUTES attributes = Inheritable();
    HANDLE handle = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                OPEN_EXISTING, 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

Handle OpenNullOutput() {
    SECURITY_ATTRIBUTES attributes = Inheritable();
    HANDLE handle = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes,
                                OPEN_EXISTING, 0, nullptr);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Takes the handle by reference and nulls it, so a second close is harmless and fields such as
// Child::input show the handle is gone.
void CloseOsHandle(Handle& handle) {
    if (handle) CloseHandle(handle);
    handle = nullptr;
}

bool StartProcess(const StartRequest& request, Handle& process, std::uint32_t& processId) {
    std::wstring application = Wide(request.application);
    std::wstring commandLine = Wide(request.commandLine);
    std::wstring folder = Wide(request.workingFolder);
    // An environment block is always passed, so an empty list gives the child no variables rather
    // than ours.
    std::wstring environment = EnvironmentBlock(request.environment);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    DWORD creation = CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP;
    BOOL inherit = FALSE;
    std::vector<char> attributeStorage;
    // Each handle once: standard error may share the pipe of standard output, and the
    // list refuses a handle named twice.
    HANDLE inherited[3] = {request.input, request.output, nullptr};
    // Input and output are always listed; error only when it is a handle of its own.
    DWORD inheritedCount = 2;
    if (request.error != request.output) inherited[inheritedCount++] = request.error;
    // Detached: no standard handles, no inheritance and no attribute list.
    if (request.detached) {
        creation |= DETACHED_PROCESS;
    } else {
        creation |= CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT;
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
        startup.StartupInfo.wShowWindow = SW_HIDE;
        startup.StartupInfo.hStdInput = request.input;
        startup.StartupInfo.hStdOutput = request.output;
        startup.StartupInfo.hStdError = request.error;
        // Only the child's three ends are inherited, never any other handle we hold.
        SIZE_T size = 0;
        // This first call only reports the size the list needs.
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        attributeStorage.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeStorage.data());
        if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return false;
        if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                       inheritedCount * sizeof inherited[0], nullptr, nullptr)) {
            DeleteProcThreadAttributeList(list);
            return false;
        }
        startup.lpAttributeList = list;
        // Inheritance must be on for the handle list to apply; the list then limits it to those
        // handles.
        inherit = TRUE;
    }
    PROCESS_INFORMATION info{};
    // An empty application becomes null so CreateProcessW takes the program from the command line,
    // which it needs in a writable buffer.
    BOOL created = CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(),
                                  nullptr, nullptr, inherit, creation, environment.data(),
                                  folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo, &info);
    // The list is deleted whether or not the start worked; its storage outlives it.
    if (startup.lpAttributeList) DeleteProcThreadAttributeList(startup.lpAttributeList);
    if (!created) return false;
    // The first thread's handle is not kept; only the process handle and id are returned.
    CloseHandle(info.hThread);
    process = info.hProcess;
    processId = info.dwProcessId;
    return true;
}

// 0 stands for a closed or broken pipe, a failed or cancelled read and an empty read alike;
// ReadPipeLines treats each as the end.
std::size_t ReadPipe(Handle pipe, char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return got;
}

// Loops until every byte is out; a write that moves nothing counts as failure rather than looping
// forever.
bool WritePipe(Handle pipe, const char* data, std::size_t size) {
    while (size > 0) {
        DWORD put = 0;
        if (!WriteFile(pipe, data, static_cast<DWORD>(size), &put, nullptr) || put == 0) return false;
        data += put;
        size -= put;
    }
    return true;
}

// A zero wait asks only whether the process has ended; exitCode is left untouched while it runs.
bool IsProcessRunning(Handle process, int& exitCode) {
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return true;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    exitCode = static_cast<int>(code);
    return false;
}

bool WaitProcess(Handle process, int limitMs) {
    return WaitForSingleObject(process, static_cast<DWORD>(limitMs)) == WAIT_OBJECT_0;
}

void TerminateProcessHandle(Handle process) {
    // Exit code (UINT)-1, which reads back as -1 through IsProcessRunning.
    TerminateProcess(process, static_cast<UINT>(-1));
}

void TerminateProcessById(std::uint32_t processId, int limitMs) {
    // Needs the right to wait as well as to terminate; a process we cannot open is skipped.
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId);
    if (!process) return;
    TerminateProcess(process, static_cast<UINT>(-1));
    WaitForSingleObject(process, static_cast<DWORD>(limitMs));
    CloseHandle(process);
}

// One snapshot mapping each process id to its parent's id; empty when the snapshot cannot be
// taken.
std::map<std::uint32_t, std::uint32_t> SnapshotProcessParents() {
    std::map<std::uint32_t, std::uint32_t> parents;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return parents;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        parents[entry.th32ProcessID] = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parents;
}

std::vector<std::string> CurrentEnvironment() {
    std::vector<std::string> environment;
    wchar_t* block = GetEnvironmentStringsW();
    if (!block) return environment;
    // Entries are NUL-ended and the block ends with an empty one, where the loop stops.
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
        environment.push_back(Narrow(entry, wcslen(entry)));
    FreeEnvironmentStringsW(block);
    return environment;
}

namespace {

// Heap copy of the body and its argument, handed to the new thread.
struct ThreadStart {
    ThreadBody body;
    void* argument;
};

DWORD WINAPI RunThread(LPVOID parameter) {
    // Copied out and freed before the body runs; StartThread frees it only when no thread was
    // made, so exactly one side frees it.
    ThreadStart start = *static_cast<ThreadStart*>(parameter);
    delete static_cast<ThreadStart*>(parameter);
    start.body(start.argument);
    return 0;
}

}  // namespace

Handle StartThread(ThreadBody body, void* argument) {
    auto* start = new ThreadStart{body, argument};
    HANDLE thread = CreateThread(nullptr, 0, RunThread, start, 0, nullptr);
    if (!thread) delete start;
    return thread;
}

void CancelThreadRead(Handle thread) {
    // Cancels a read the thread has pending; with none pending it does nothing, which is why
    // ReadPipeLines also checks closing.
    CancelSynchronousIo(thread);
}

bool WaitThread(Handle thread, int limitMs) {
    return WaitForSingleObject(thread, static_cast<DWORD>(limitMs)) == WAIT_OBJECT_0;
}

void SleepMs(int ms) {
    Sleep(static_cast<DWORD>(ms));
}

Handle CreateLock() {
    auto* section = new CRITICAL_SECTION;
    InitializeCriticalSection(section);
    return section;
}

void EnterLock(Handle lock) {
    EnterCriticalSection(static_cast<CRITICAL_SECTION*>(lock));
}
void LeaveLock(Handle lock) {
    LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(lock));
}

namespace {

// FILETIME counts 100 ns steps from 1601; the stamps count nanoseconds from 1970.
constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;
constexpr std::int64_t kNanosecondsPerFileTimeStep = 100;
constexpr int kDwordBits = 32;
// The account Windows installs its own files under; no well-known SID type names it.
constexpr const wchar_t* kTrustedInstallerSid =
    L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
// Rights that let an account change a file, or give itself the right to.
constexpr DWORD kWriteRights =
    FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Joins two 32-bit halves: high 1 and low 2 give 4294967298.
std::uint64_t Join(DWORD high, DWORD low) {
    return (std::uint64_t{high} << kDwordBits) | low;
}

using SidBytes = std::vector<unsigned char>;

// Owned copy of a SID that outlives the buffer it came from; empty on failure, which SameSid never
// matches.
SidBytes CopySidBytes(PSID sid) {
    SidBytes bytes(GetLengthSid(sid));
    if (!CopySid(static_cast<DWORD>(bytes.size()), bytes.data(), sid)) bytes.clear();
    return bytes;
}

// The SID the process token holds in the given class (TokenUser or TokenOwner).
SidBytes TokenSid(TOKEN_INFORMATION_CLASS kind) {
    // Measures the token information first, then reads it; empty on any failure.
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool read = size > 0 && GetTokenInformation(token, kind, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read) return {};
    // The SID pointer lies inside buffer, so it is copied before buffer goes away.
    PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                 : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    return CopySidBytes(sid);
}

bool SameSid(PSID sid, const SidBytes& other) {
    return !other.empty() && EqualSid(sid, const_cast<unsigned char*>(other.data()));
}

// The running user, and the owner its new files get (the administrators when elevated).
struct OwnSids {
    // Both SIDs are read from the token when an OwnSids is made.
    SidBytes user = TokenSid(TokenUser);
    SidBytes newFileOwner = TokenSid(TokenOwner);
    bool Match(PSID sid) const { return SameSid(sid, user) || SameSid(sid, newFileOwner); }
};

// True for the local system account, the built-in administrators group and the installer account
// named by kTrustedInstallerSid.
bool IsAdministratorSid(PSID sid) {
    if (IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid))
        return true;
    PSID installer = nullptr;
    // The installer SID is parsed on each call and freed with LocalFree.
    if (!ConvertStringSidToSidW(kTrustedInstallerSid, &installer)) return false;
    const bool same = EqualSid(sid, installer);
    LocalFree(installer);
    return same;
}

// An access list with one entry, inherited by what is made inside: the running user may
// do everything.
bool MakeUserOnlyAcl(std::vector<unsigned char>& storage) {
    SidBytes user = TokenSid(TokenUser);
    if (user.empty()) return false;
    // ACL header plus one allow entry whose SidStart DWORD is overlaid by the SID: a 28-byte SID
    // gives 8 + 12 − 4 + 28 = 44 bytes.
    const DWORD size =
        sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + static_cast<DWORD>(user.size());
    storage.assign(size, 0);
    auto* acl = reinterpret_cast<PACL>(storage.data());
    // The inherit flags pass the entry on to files and folders created inside.
    return InitializeAcl(acl, size, ACL_REVISION) &&
           AddAccessAllowedAceEx(acl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                                 FILE_ALL_ACCESS, user.data());
}

// Steps since 1601 minus the offset, times 100: a FILETIME equal to kFileTimeUnixEpoch gives 0,
// one step more gives 100 ns, and earlier times come out negative.
std::int64_t FileTimeToNs(const FILETIME& time) {
    const auto steps = static_cast<std::int64_t>(Join(time.dwHighDateTime, time.dwLowDateTime));
    return (steps - kFileTimeUnixEpoch) * kNanosecondsPerFileTimeStep;
}

// Who owns a file and who else its access list lets in.
FileSecurity JudgeSecurity(PSID owner, PACL dacl) {
    const OwnSids own;
    FileSecurity security;
    // A null owner leaves the owner field at its default.
    if (owner) {
        security.owner = own.Match(owner)            ? FileOwner::User
                         : IsAdministratorSid(owner) ? FileOwner::Administrator
                                                     : FileOwner::Other;
    }
    if (!dacl) {
        // No access list at all lets everyone do everything.
        security.othersMayWrite = security.othersMayEnter = true;
        return security;
    }
    // Only allow entries that apply to the object itself count; ours and the administrators' are
    // skipped. An entry letting a users group read gives othersMayEnter only; one with any
    // kWriteRights bit also gives othersMayWrite.
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) continue;
        const auto* header = static_cast<ACE_HEADER*>(entry);
        // Denials only narrow; inherit-only entries apply to what is made inside.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = &allowed->SidStart;
        if (own.Match(sid) || IsAdministratorSid(sid)) continue;
        security.othersMayEnter = true;
        if ((allowed->Mask & kWriteRights) != 0) security.othersMayWrite = true;
    }
    return security;
}

// Security attributes that admit the running user only and take nothing from the
// parent folder. Filled in place: the attributes point at the descriptor beside them.
struct UserOnlyAttributes {
    std::vector<unsigned char> acl;
    SECURITY_DESCRIPTOR descriptor{};
    SECURITY_ATTRIBUTES attributes{};

    // The protected flag stops the parent folder's entries from being inherited, so the single
    // user-only entry is all the object gets.
    bool Make() {
        if (!MakeUserOnlyAcl(acl) ||
            !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor, TRUE, reinterpret_cast<PACL>(acl.data()), FALSE) ||
            !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
            return false;
        attributes.nLength = sizeof attributes;
        attributes.lpSecurityDescriptor = &descriptor;
        // The handle opened with these attributes is not passed to children.
        attributes.bInheritHandle = FALSE;
        return true;
    }
};

}  // namespace

bool ReadFileFacts(const std::string& path, bool followLinks, FileFacts& facts) {
    const std::wstring wide = Wide(path);
    // Backup semantics opens folders too; no rights beyond reading attributes are asked.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // Asks only to read attributes and shares everything, so files others hold open can still be
    // examined.
    HANDLE file = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool read = ReadOpenFileFacts(file, facts);
    CloseHandle(file);
    return read;
}

bool ReadOpenFileFacts(Handle file, FileFacts& facts) {
    // Reset first, so a failed read leaves the defaults, with disk still set by GetFileType.
    facts = FileFacts{};
    facts.disk = GetFileType(file) == FILE_TYPE_DISK;
    BY_HANDLE_FILE_INFORMATION info{};
    // A device has no file information; a file on a disk always has.
    if (!GetFileInformationByHandle(file, &info)) return !facts.disk;
    facts.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    facts.link = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.readOnlyAttribute = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Volume serial plus the joined file index tell whether two paths name the same file.
    facts.size = Join(info.nFileSizeHigh, info.nFileSizeLow);
    facts.modifiedNs = FileTimeToNs(info.ftLastWriteTime);
    facts.volume = info.dwVolumeSerialNumber;
    facts.fileIndex = Join(info.nFileIndexHigh, info.nFileIndexLow);
    return true;
}

// owner and dacl point into descriptor, so JudgeSecurity runs before it is freed.
bool ReadFileSecurity(const std::string& path, FileSecurity& security) {
    std::wstring wide = Wide(path);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    security = JudgeSecurity(owner, dacl);
    LocalFree(descriptor);
    return true;
}

bool ReadOpenFileSecurity(Handle file, FileSecurity& security) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    security = JudgeSecurity(owner, dacl);
    LocalFree(descriptor);
    return true;
}

// Succeeds only for a file Windows can run; which kind it is gets ignored.
bool IsProgramImage(const std::string& path) {
    DWORD kind = 0;
    return GetBinaryTypeW(Wide(path).c_str(), &kind) != 0;
}

// A new folder gets the protected user-only list; an existing one reports AlreadyThere with its
// security untouched.
FolderCreated CreateUserOnlyFolder(const std::string& path) {
    UserOnlyAttributes security;
    if (!security.Make()) return FolderCreated::Failed;
    if (CreateDirectoryW(Wide(path).c_str(), &security.attributes)) return FolderCreated::Made;
    return GetLastError() == ERROR_ALREADY_EXISTS ? FolderCreated::AlreadyThere : FolderCreated::Failed;
}

// Replaces the access list with the user-only one and marks it protected, dropping inherited
// entries.
bool RestrictToUser(const std::string& path) {
    std::vector<unsigned char> acl;
    if (!MakeUserOnlyAcl(acl)) return false;
    std::wstring wide = Wide(path);
    return SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, reinterpret_cast<PACL>(acl.data()), nullptr) == ERROR_SUCCESS;
}

// NTSTATUS values of 0 and above mean success.
bool FillRandomBytes(void* bytes, std::size_t size) {
    return BCryptGenRandom(nullptr, static_cast<PUCHAR>(bytes), static_cast<ULONG>(size),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) >= 0;
}

// A result of MAX_PATH or more is the size needed, not a path, and gives an empty string like a
// failure.
std::string SystemFolder() {
    wchar_t buffer[MAX_PATH];
    UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return Narrow(buffer, length);
}

NewFileResult CreateNewFile(const std::string& path, const void* data, std::size_t size) {
    UserOnlyAttributes security;
    if (!security.Make()) return NewFileResult::Failed;
    std::wstring wide = Wide(path);
    // CREATE_NEW fails on anything already there, a link included.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, &security.attributes, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS ? NewFileResult::Exists : NewFileResult::Failed;
    const auto* bytes = static_cast<const char*>(data);
    bool written = true;
    while (size > 0 && written) {
        // Each write is capped at MAXDWORD bytes, the most one WriteFile takes.
        DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
        DWORD put = 0;
        written = WriteFile(file, bytes, chunk, &put, nullptr) && put > 0;
        bytes += put;
        size -= put;
    }
    CloseHandle(file);
    if (written) return NewFileResult::Created;
    // A partly written file is deleted, so its name does not stay behind holding half the data.
    DeleteFileW(wide.c_str());
    return NewFileResult::Failed;
}

// Reports Exists only for the two name-taken errors; every other failure is Failed.
RenameResult RenameWithoutReplacing(const std::string& from, const std::string& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails on anything that has the name.
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), 0)) return RenameResult::Renamed;
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? RenameResult::Exists
                                                                       : RenameResult::Failed;
}

namespace {

// The user's other processes open the same file; deleting its name stays possible.
constexpr DWORD kShareWithOthers = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// MAXDWORD for both halves of the length covers every 64-bit offset, past the current end too.
constexpr DWORD kWholeFileLow = MAXDWORD;
constexpr DWORD kWholeFileHigh = MAXDWORD;

// Splits the offset into the two halves OVERLAPPED carries; on these handles it only places the
// read or write.
OVERLAPPED AtOffset(std::uint64_t offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> kDwordBits);
    return place;
}

}  // namespace

// Readable and writable, shared with others, user-only and protected; null when the name exists or
// creation fails.
Handle CreateUserOnlyFile(const std::string& path) {
    UserOnlyAttributes security;
    if (!security.Make()) return nullptr;
    // CREATE_NEW fails on anything already there, a link included.
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareWithOthers,
                              &security.attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// A link at the path is opened itself, not followed to its target.
Handle OpenFileNoFollow(const std::string& path) {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, kShareWithOthers, nullptr,
                              OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

// Only not-found errors count as missing; access denied and other failures give false.
bool IsNameMissing(const std::string& path) {
    if (GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Without the fail-immediately flag this waits until the exclusive lock is granted.
bool LockWholeFile(Handle file) {
    OVERLAPPED place = AtOffset(0);
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, kWholeFileLow, kWholeFileHigh, &place) != 0;
}

void UnlockWholeFile(Handle file) {
    OVERLAPPED place = AtOffset(0);
    UnlockFileEx(file, 0, kWholeFileLow, kWholeFileHigh, &place);
}

// Reading at or past the end fails with ERROR_HANDLE_EOF, reported as success with got 0.
bool ReadFileAt(Handle file, std::uint64_t offset, char* buffer, std::size_t size, std::size_t& got) {
    OVERLAPPED place = AtOffset(offset);
    DWORD read = 0;
    got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(size), &read, &place))
        return GetLastError() == ERROR_HANDLE_EOF;
    got = read;
    return true;
}

// Each chunk is placed at its own offset, so the shared file pointer is never relied on.
bool WriteFileAt(Handle file, std::uint64_t offset, const char* data, std::size_t size) {
    while (size > 0) {
        OVERLAPPED place = AtOffset(offset);
        const DWORD chunk = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!WriteFile(file, data, chunk, &put, &place) || put == 0) return false;
        data += put;
        size -= put;
        offset += put;
    }
    return true;
}

// Moves the file pointer to 0 and cuts the file there.
bool EmptyOpenFile(Handle file) {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

// Only the last-write time is set to now; creation and access times stay as they are.
bool TouchOpenFile(Handle file) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return SetFileTime(file, nullptr, nullptr, &now) != 0;
}

bool DeleteFileName(const std::string& path) {
    return DeleteFileW(Wide(path).c_str()) != 0;
}

// On the same scale as FileFacts::modifiedNs, so the two can be compared directly.
std::int64_t WallClockNs() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return FileTimeToNs(now);
}

}  // namespace winos

#include "compile/built_program.h"

#include "logic/paths.h"

namespace compile {

namespace {

// The files below the folder, links to folders not descended into.
std::vector<std::string> ListFilesBelow(const std::string& folder) {
    std::vector<std::string> files;
    if (folder.empty()) return files;
    core::ListFolder(core::EnsureTrailingBackslash(folder), "", files, "", core::ListRecursive);
    return files;
}

// Calls `visit` with each runnable file below the folders and its stamp until it
// returns false.
template <class Visit>
void VisitRunnableFiles(const std::vector<std::string>& folders, Visit visit) {
    for (const std::string& folder : folders) {
        for (std::string& path : ListFilesBelow(folder)) {
            const tk::FileStamp stamp = tk::ReadFileStamp(path);
            if (!stamp.regular || !tk::IsRunnableFile(path)) continue;
            if (!visit(std::move(path), stamp)) return;
        }
    }
}

}  // namespace

ProgramFileStamps StampProgramFiles(const std::vector<std::string>& folders) {
    ProgramFileStamps stamps;
    VisitRunnableFiles(folders, [&](std::string&& path, const tk::FileStamp& stamp) {
        stamps.emplace(std::move(path), stamp);
        return true;
    });
    return stamps;
}

bool HasNewProgramFile(const std::vector<std::string>& folders, const ProgramFileStamps& before) {
    bool found = false;
    VisitRunnableFiles(folders, [&](std::string&& path, const tk::FileStamp& stamp) {
        const auto known = before.find(path);
        // Only a new or changed file's contents are looked at.
        found = (known == before.end() || known->second != stamp) && tk::IsProgramFile(path);
        return !found;
    });
    return found;
}

}  // namespace compile

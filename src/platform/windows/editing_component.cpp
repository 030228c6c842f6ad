/*
 * Unpacks the carried data into a file name and its bytes, then finds or makes an on-disk copy
 * whose content matches exactly and loads it through the loader table. ReadCarriedLibrary must
 * succeed first. LoadEditingComponent tries the program folder's three places and an existing
 * settings folder, loading the first match. Only when none loads does it create the settings
 * folder and write its own copy there. SystemComponentLoader fills the table with the toolkit's
 * file calls and winos's loader, while tests can pass their own.
 */
#include "platform/windows/editing_component.h"

#include <cstdint>
#include <vector>

#include "core/settings_location.h"
#include "core/text_file.h"
#include "logic/paths.h"
#include "platform/windows/win_desktop_os.h"
#include "toolkit/file_io.h"
#include "toolkit/toolkit.h"

namespace winplat {

namespace {

constexpr std::size_t kUtf16UnitBytes = 2;
// Folders beside the program where an installation may keep the library.
constexpr const char* kProgramSubfolders[] = {"", "Contents\\Resources\\", "Resources\\"};

// Rejects "", "." and "..", and any name holding a slash, backslash or drive colon, so joining it
// to a folder cannot step outside that folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/:") == std::string::npos;
}

// Only absolute places: a bare or relative name would reach whatever lies in the
// current folder or on the system's library search path.
std::string PlaceIn(const std::string& folder, const std::string& subfolder, const std::string& fileName) {
    if (!core::IsAbsolutePath(folder, core::kWindowsRules)) return {};
    return core::EnsureTrailingBackslash(folder, core::kWindowsRules) + subfolder + fileName;
}

// A missing readFile or an unreadable file counts as not holding it; the whole content is
// compared, so a stale copy of the same size is refused.
bool HoldsLibrary(const ComponentLoader& loader, const std::string& path, const CarriedLibrary& library) {
    std::string bytes;
    return loader.readFile && loader.readFile(path, bytes) && bytes == library.bytes;
}

}  // namespace

bool ReadCarriedLibrary(std::string_view blob, CarriedLibrary& library) {
    std::size_t at = 0;
    // Scans 2-byte units from offset 0 for the first all-zero one: the blob "a\0b\0\0\0XY" stops
    // at 4, giving the name "ab" and the bytes "XY".
    for (; at + kUtf16UnitBytes <= blob.size(); at += kUtf16UnitBytes) {
        if (blob[at] == '\0' && blob[at + 1] == '\0') break;
    }
    // Without a zero unit the loop leaves `at` past the last whole unit, so an empty, odd-tailed
    // or unended blob fails here.
    if (at + kUtf16UnitBytes > blob.size()) return false;  // the name never ends
    const std::string name =
        core::DecodeText(reinterpret_cast<const std::uint8_t*>(blob.data()), at, core::kEncodingUtf16LE);
    const std::string_view bytes = blob.substr(at + kUtf16UnitBytes);
    if (!IsPlainFileName(name) || bytes.empty()) return false;
    library.fileName = name;
    // The view points into `blob`, which must outlive `library`.
    library.bytes = bytes;
    return true;
}

ComponentLoader SystemComponentLoader() {
    ComponentLoader loader;
    loader.programFolder = core::PathFolder(tk::ProgramPath(), core::kWindowsRules);
    loader.settingsFolder = [](bool create) { return core::GetSettingsFolder(create); };
    loader.readFile = [](const std::string& path, std::string& bytes) {
        auto read = tk::ReadWholeFile(path);
        if (!read) return false;
        bytes.assign(read->begin(), read->end());
        return true;
    };
    loader.writeFile = [](const std::string& path, std::string_view bytes) {
        return tk::WriteFileAtomically(path, bytes.data(), bytes.size());
    };
    loader.loadLibrary = [](const std::string& path) { return winos::LoadLibraryAt(path); };
    return loader;
}

bool LoadEditingComponent(const ComponentLoader& loader, const CarriedLibrary& library) {
    if (!loader.loadLibrary || !IsPlainFileName(library.fileName)) return false;
    std::vector<std::string> places;
    for (const char* subfolder : kProgramSubfolders)
        places.push_back(PlaceIn(loader.programFolder, subfolder, library.fileName));
    const std::string settingsFolder = loader.settingsFolder ? loader.settingsFolder(false) : std::string();
    places.push_back(PlaceIn(settingsFolder, "", library.fileName));

    for (const std::string& place : places) {
        if (place.empty() || !HoldsLibrary(loader, place, library)) continue;
        // A matching copy that fails to load falls through to the next place.
        if (loader.loadLibrary(place)) return true;
    }

    // Our own copy in the settings folder, written fresh and read back before loading.
    const std::string ownFolder = loader.settingsFolder ? loader.settingsFolder(true) : std::string();
    const std::string ownCopy = PlaceIn(ownFolder, "", library.fileName);
    if (ownCopy.empty() || !loader.writeFile || !loader.writeFile(ownCopy, library.bytes)) return false;
    // Reading back catches a write that did not land or a file changed before loading.
    return HoldsLibrary(loader, ownCopy, library) && loader.loadLibrary(ownCopy);
}

bool LoadCarriedEditingComponent(const ComponentLoader& loader, std::string_view carried) {
    CarriedLibrary library;
    return ReadCarriedLibrary(carried, library) && LoadEditingComponent(loader, library);
}

}  // namespace winplat

// The Windows build carries the editing component (Scintilla) as a library inside its
// own data and loads a copy that is byte for byte the carried one. The OS and the file
// system come in through a loader table, so the rule runs and is tested anywhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace winplat {

// The carried library: its file name, then its bytes.
struct CarriedLibrary {
    std::string fileName;  // UTF-8, a plain file name
    std::string_view bytes;
};

// Reads the built-in data: the file name as UTF-16 LE text ended by a zero unit,
// directly followed by the library's bytes. False when the name is missing, unended,
// not a plain file name, or no bytes follow.
bool ReadCarriedLibrary(std::string_view blob, CarriedLibrary& library);

struct ComponentLoader {
    // Absolute folders with a trailing separator; an empty or relative one is not used.
    std::string programFolder;
    // The settings folder, made when `create` is set; "" when there is none.
    std::function<std::string(bool create)> settingsFolder;
    std::function<bool(const std::string& path, std::string& bytes)> readFile;
    std::function<bool(const std::string& path, std::string_view bytes)> writeFile;
    // Loads the library at the absolute path and registers the editor widget class.
    std::function<bool(const std::string& path)> loadLibrary;
};

// The loader of the real Windows build: the program's folder, the settings folder, the
// checked file writer and winos::LoadLibraryAt.
ComponentLoader SystemComponentLoader();

// Loads the first copy beside the program (in the program folder, its
// Contents\Resources\ or Resources\ folder) or in the settings folder whose bytes equal
// the carried library's; when none loads, writes the carried library to the settings
// folder (replacing a stale copy there) and loads that. Copies that differ are left
// alone and never loaded. True when the component is loaded.
bool LoadEditingComponent(const ComponentLoader& loader, const CarriedLibrary& library);

// The name of the program's data resource that carries the library.
inline constexpr const char* kCarriedComponentResource = "EDITING_COMPONENT";

// The start-up's loading: the carried data read as above, then loaded by the rule above.
// False, without touching the disk, when the data does not hold a library.
bool LoadCarriedEditingComponent(const ComponentLoader& loader, std::string_view carried);

}  // namespace winplat

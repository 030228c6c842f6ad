// The modules of a language installation: the importable modules listed for the
// Import submenu, the Import line a chosen module becomes, and the search for a
// module's file by name (Control+double-click on an import line).
//
// Folders are read through a FolderReader, so the walks run over a fixture in tests;
// the real reader is core::ReadFolderEntries. Symbolic links to folders are followed
// one level (a module folder may be a link) and the recursive search stops at a fixed
// depth, so a link loop or a very deep tree cannot keep it going.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/command_ranges.h"
#include "logic/paths.h"
#include "logic/platform_rules.h"
#include "logic/text_edits.h"

namespace editor {

// Lists one folder into `entries` (sorted by name); false when it cannot be listed.
using FolderReader = std::function<bool(const std::string& folder, std::vector<core::FolderEntry>& entries)>;

inline constexpr std::string_view kModulesFolderName = "modules";
inline constexpr std::string_view kExtraModulesFolderName = "modules_ext";
inline constexpr std::string_view kCompilerFolderName = "bin";
inline constexpr std::string_view kImportKeyword = "Import ";
// Folder levels below its start that FindFileInFolder looks into.
inline constexpr int kMaxFolderSearchDepth = 32;
// The Import submenu's command range holds this many entries.
inline constexpr int kMaxImportModules = core::kImportMenuLast - core::kImportMenuFirst + 1;

struct ImportModuleEntry {
    int menuId = 0;            // kImportMenuFirst + its index in the list
    std::string importName;    // sub-folder "." file name without extension: mojo.graphics
    std::string relativePath;  // sub-folder, separator, file name: below the modules folder
};
using ImportModuleList = std::vector<ImportModuleEntry>;

// The modules folder of the compiler at `compilerPath` (its bin folder's parent +
// "modules", with a trailing separator); a folder of that name in another letter case
// when the exact one is absent. "" without a compiler.
std::string FindModulesFolder(std::string_view compilerPath,
                              const FolderReader& read = core::ReadFolderEntries,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// The importable modules, in listing order: every file with the extension monkey or
// monkey2 (letter case ignored) directly inside a sub-folder of the modules folder (or
// a link to a folder there). Deeper folders are not scanned; at most kMaxImportModules entries. Empty without
// a compiler or a modules folder.
ImportModuleList ScanImportModules(std::string_view compilerPath,
                                   const FolderReader& read = core::ReadFolderEntries,
                                   const core::PlatformRules& rules = core::CurrentPlatformRules());

// "Import " + the module's import name + the document's line end, inserted at the
// start of the caret's line (`lineStart`); the caret goes to the start of the new line.
TextEdit InsertImportLine(const ImportModuleEntry& entry, int lineStart, std::string_view lineEnd);

// The file `name` below the installation's modules, then below its modules_ext.
// `folder` is the compiler's folder (a last part "bin" is left for its parent) or the
// installation folder. An import name with its extension names its file exactly
// (mojo.graphics.monkey is mojo/graphics.monkey, the entry the Import list shows) and
// is looked for as such first; otherwise the first file of that name below the
// folders (FindFileInFolder). "" when not found or when either is empty.
std::string FindModuleFile(std::string_view name, std::string_view folder,
                           const FolderReader& read = core::ReadFolderEntries,
                           const core::PlatformRules& rules = core::CurrentPlatformRules());

// The path of the first file below `folder` (sub-folders included, in listing order,
// down to kMaxFolderSearchDepth levels) whose name equals `name` ignoring letter case;
// "" when none or when either is empty. The folders that are no links are searched
// first; then, when a link was passed by, again with one link level followed.
std::string FindFileInFolder(std::string_view name, std::string_view folder,
                             const FolderReader& read = core::ReadFolderEntries,
                             const core::PlatformRules& rules = core::CurrentPlatformRules());

// --- Import lines (Control+double-click) ---

// The file name an import line names ("" when none): the quoted name of a "#Import",
// else the word after "import "; angle brackets removed, separators the platform's.
std::string ImportNameFromLine(std::string_view line);
// The places to look for an imported name, in order (up to 12): the document's folder,
// the modules, the current folder; then the same with ".monkey", ".monkey2", ".cxs".
// `findModule` resolves a name below the compiler's modules ("" when none).
std::vector<std::string> ImportCandidates(const std::string& name, const std::string& documentPath,
                                          const std::string& compilerPath,
                                          const std::function<std::string(const std::string&)>& findModule);

}  // namespace editor

// Session files (".vsesh"): the open tabs with their paths (and the whole text of the
// documents never saved), the active tab, the main build file, the build target, the
// debug switch and the explorer folder, as text and back. Reading and writing the file
// and applying a session to the documents are the caller's.
//
// Layout: a UTF-8 byte-order mark and a line end (the first line is empty), the group
// [Config] with Target, Debug and ExplorerPath, then [File1] .. [FileN] in tab order
// with Path, Contents (Base64 of the text, only for a document without path), Active=1
// and Build=1 where they apply; "key=value" without blanks, an empty line before every
// group but the first, every line ended by the platform's line end.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logic/platform_rules.h"

namespace editor {

inline constexpr const char* kSessionFileExtension = "vsesh";

struct SessionTab {
    std::string path;      // "" for a document never saved
    std::string contents;  // that document's whole text (bytes as they are)
    bool active = false;
    bool build = false;  // locked as the main build file
};

struct SessionRecord {
    bool hasConfig = false;  // read: the file has a [Config] group
    std::string target;      // the target id as the compiler reports it; "" for none
    bool debug = true;       // read: a missing Debug key checks the box
    std::string explorerPath;
    std::vector<SessionTab> tabs;  // tab order
};

// The bytes of a session file. A line break can never be part of a value: a tab whose
// path holds one is left out (its file cannot be named in the file) and a target or
// explorer folder holding one is written empty, so no value can make lines or groups of
// its own.
std::string FormatSessionText(const SessionRecord& session,
                              const core::PlatformRules& rules = core::CurrentPlatformRules());

// The session in the bytes, as lenient as the settings reader (byte-order mark
// optional, names ignoring letter case, booleans read by ParseBool). The tabs are the
// groups File1, File2, ... up to the first missing number.
SessionRecord ParseSessionText(std::string_view bytes);

// The tabs a session restores: those without a path, and those whose path `isFile`
// finds to be a file (a folder or a missing file is skipped).
std::vector<SessionTab> SelectSessionTabs(const SessionRecord& session,
                                          const std::function<bool(const std::string& path)>& isFile);

}  // namespace editor

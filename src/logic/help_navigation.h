// What the help view may show. Documentation comes from the language installation and
// is outside input: a page may link anywhere, so every navigation is judged here before
// the view follows it. Local documentation pages and pictures are shown; local source
// files open in the editor instead; web pages are shown; anything else (other local
// files, other schemes, downloads and programs) is refused.
//
// Pure decisions over the address text; the one look at the disk (does the path name a
// file or a folder) goes through a probe the caller may replace.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "logic/platform_rules.h"

namespace mainwindow {

// "%XX" sequences (two hexadecimal digits) turned into their bytes; a "%" without two
// digits after it stays as it is.
std::string DecodePercentText(std::string_view text);

// The file URL of a local path: "file://" + the path with "/" separators and every byte
// outside letters, digits, "-._~/" percent-encoded ("file:///C:/..." for a Windows
// drive, "file://server/share/..." for a network path).
std::string MakeFileUrl(std::string_view path,
                        const core::PlatformRules& rules = core::CurrentPlatformRules());

// The URL of a documentation page given as a path with an optional anchor
// ("…/Modules/x.html#Name"): the path as MakeFileUrl gives it, the anchor encoded the
// same way after "#".
std::string MakeHelpPageUrl(std::string_view page,
                            const core::PlatformRules& rules = core::CurrentPlatformRules());

enum class HelpUrlKind {
    Local,  // a file URL of this machine (or, without a scheme, a path)
    Web,    // http or https
    Blank,  // about: pages (the view's own empty page)
    Other,  // any other scheme, or a file URL of another host
};

struct HelpUrl {
    HelpUrlKind kind = HelpUrlKind::Other;
    std::string path;       // Local: the decoded path without query and anchor, in the platform's form
    std::string extension;  // lower case, from the last path part ("" when it has no ".")
};

// Takes an address apart as the navigation policy needs it.
HelpUrl ReadHelpUrl(std::string_view url, const core::PlatformRules& rules = core::CurrentPlatformRules());

enum class PathKind { Missing, File, Folder };
using PathKindProbe = std::function<PathKind(const std::string& path)>;
// Links are followed.
PathKind ProbePathKind(const std::string& path);

enum class HelpNavigationAction {
    Allow,         // the view goes there
    Refuse,        // the view stays
    OpenInEditor,  // the view stays and `path` opens in an editor tab
};

struct HelpNavigationDecision {
    HelpNavigationAction action = HelpNavigationAction::Refuse;
    std::string path;            // the local path (decoded) of a local address
    bool clearPassMark = false;  // the pass mark was used up by this navigation
};

// The judgement of HandleHelpNavigation. `passMark` is set before a navigation the
// program starts itself (history, pop-out transfers, a file chosen to show): the next
// navigation to an existing local path uses it up, and it lets a source file show in the
// view instead of opening in the editor. `sourceExtensions` are the editor's source
// types (blank, comma or semicolon separated; "txt" always counts).
//
// - about: pages are allowed; http and https addresses when their last path part has no
//   extension or that of a page or picture; every other scheme is refused.
// - A local documentation page, style sheet, script or picture is allowed.
// - An existing local source file opens in the editor (with the pass mark: is shown).
// - Folders, missing source files and any other local file are refused.
HelpNavigationDecision DecideHelpNavigation(std::string_view url, bool passMark,
                                            std::string_view sourceExtensions,
                                            const core::PlatformRules& rules = core::CurrentPlatformRules(),
                                            const PathKindProbe& probe = ProbePathKind);

// DecideNavigationPolicy's answer to the web view's policy question: true sends "use",
// false sends nothing, so the view does not navigate.
bool DecideNavigationPolicy(const HelpNavigationDecision& decision);

// Whether the extension (lower case) is one the help view shows as a page or picture.
bool IsHelpDocumentExtension(std::string_view extension);
// Whether it is one of the editor's source types (see DecideHelpNavigation).
bool IsHelpSourceExtension(std::string_view extension, std::string_view sourceExtensions);

}  // namespace mainwindow

/*
 * Decides whether the help view follows an address, and builds file URLs for help pages.
 * ReadHelpUrl splits an address into a kind, a decoded platform path and a lower-case extension,
 * using ReadScheme, ReadFileUrl and ToPlatformPath under the given platform rules.
 * DecideHelpNavigation then judges that kind; for a local path it probes the disk once and checks
 * the extension against the document list and the source list. MakeFileUrl and MakeHelpPageUrl
 * work the other way, percent-encoding a path into a file URL. DecodePercentText serves both the
 * file-path and the web-path readings.
 */
#include "logic/help_navigation.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "logic/text_helpers.h"

namespace mainwindow {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFileScheme = "file";
constexpr std::string_view kAboutScheme = "about";
constexpr std::string_view kLocalHost = "localhost";
constexpr std::string_view kAlwaysSourceExtension = "txt";
// Separators between the entries of the editor's source extension list.
constexpr std::string_view kExtensionSeparators = " ,;\t";
constexpr std::string_view kUnreservedMarks = "-._~/";
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kHexBase = 16;
constexpr int kFirstHexLetterValue = 10;
constexpr int kHexDigitBits = 4;
constexpr unsigned char kLowNibble = 0x0F;

// Pages, their style sheets and scripts, and pictures: what documentation is made of.
constexpr std::array<std::string_view, 13> kDocumentExtensions = {
    "html", "htm", "xhtml", "css", "js", "png", "gif", "jpg", "jpeg", "bmp", "svg", "ico", "webp",
};
// Addresses of web pages that name their server's page maker.
constexpr std::array<std::string_view, 5> kWebPageExtensions = {"php", "asp", "aspx", "jsp", "shtml"};

// Returns -1 for a character that is not a hex digit; callers test for >= 0 before using the
// value.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + kFirstHexLetterValue;
    if (c >= 'A' && c <= 'F') return c - 'A' + kFirstHexLetterValue;
    return -1;
}

bool IsSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The scheme before the first ":" in lower case, "" when the text does not start with
// one. A single letter is a drive where the platform has drive letters.
std::string ReadScheme(std::string_view url, const core::PlatformRules& rules) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        if (!IsSchemeCharacter(url[i], i == 0)) return {};
    }
    // With drive letters, "C:\x" has a one-letter scheme that is taken as a drive, so the address
    // counts as a plain path.
    if (colon == 1 && rules.hasDriveLetters) return {};
    return core::ToLowerText(url.substr(0, colon));
}

// The part before the first "?" or "#".
std::string_view WithoutQueryAndAnchor(std::string_view text) {
    // find returns npos for a missing mark, so min picks the earlier mark; with neither present,
    // substr(0, npos) keeps the whole text.
    return text.substr(0, std::min(text.find('?'), text.find('#')));
}

// Lower-case extension of the last part of a "/"-separated (or platform) path.
std::string ExtensionOfLastPart(std::string_view path, const core::PlatformRules& rules) {
    std::size_t start = 0;
    // Scans back for either "/" or the platform separator, so "a\b.TXT" gives "txt", and "a.b/c"
    // gives "" because only the last part is searched for a dot.
    for (std::size_t i = path.size(); i > 0; --i) {
        if (path[i - 1] == '/' || path[i - 1] == rules.separator) {
            start = i;
            break;
        }
    }
    const std::string_view name = path.substr(start);
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : core::ToLowerText(name.substr(dot + 1));
}

// A decoded local path in the platform's form: Windows drops the "/" before a drive
// and writes "\".
std::string ToPlatformPath(std::string path, const core::PlatformRules& rules) {
    if (!rules.hasDriveLetters) return path;
    // "/C:/x" loses its leading "/" and then becomes "C:\x".
    if (path.size() >= 3 && path[0] == '/' && path[2] == ':' && IsSchemeCharacter(path[1], true))
        path.erase(0, 1);
    std::replace(path.begin(), path.end(), '/', rules.separator);
    return path;
}

HelpUrl ReadFileUrl(std::string_view rest, const core::PlatformRules& rules) {
    HelpUrl result;
    std::string prefix;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        // The authority is dropped; with no "/" after the host the path is empty, and
        // DecideHelpNavigation later refuses that.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        if (!host.empty() && !core::EqualsNoCase(host, kLocalHost)) {
            // Another machine's file: only Windows reaches it, as a network path.
            if (!rules.hasDriveLetters) return result;
            // The host becomes a network path prefix "\\server"; without drive letters the result
            // stays Other and is refused.
            prefix = std::string(2, rules.separator) + DecodePercentText(host);
        }
    }
    result.kind = HelpUrlKind::Local;
    result.path = prefix + ToPlatformPath(DecodePercentText(WithoutQueryAndAnchor(rest)), rules);
    result.extension = ExtensionOfLastPart(result.path, rules);
    return result;
}

bool ContainsExtension(std::string_view list, std::string_view extension) {
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t start = list.find_first_not_of(kExtensionSeparators, at);
        if (start == std::string_view::npos) break;
        std::size_t end = list.find_first_of(kExtensionSeparators, start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view word = list.substr(start, end - start);
        while (!word.empty() && (word.front() == '*' || word.front() == '.')) word.remove_prefix(1);
        if (!word.empty() && core::EqualsNoCase(word, extension)) return true;
        at = end;
    }
    return false;
}

// Packs the action, path and mark-clearing flag into a decision.
HelpNavigationDecision Decide(HelpNavigationAction action, std::string path = {},
                              bool clearPassMark = false) {
    HelpNavigationDecision decision;
    decision.action = action;
    decision.path = std::move(path);
    decision.clearPassMark = clearPassMark;
    return decision;
}

}  // namespace

std::string DecodePercentText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a%2Fb" gives "a/b"; a "%" near the end without two hex digits, as in "%4", is copied as
        // it is.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * kHexBase + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

namespace {

// Appends the bytes percent-encoded, letters, digits and "-._~/" as they are (and the
// drive's ":" where there are drive letters).
void AppendUrlEncoded(std::string& url, std::string_view text, const core::PlatformRules& rules) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Encodes byte by byte: a space becomes "%20", and a UTF-8 byte 0xE9 becomes "%E9" in
        // upper-case hex.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           kUnreservedMarks.find(c) != std::string_view::npos ||
                           (c == ':' && rules.hasDriveLetters);
        if (plain) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(kHexDigits[byte >> kHexDigitBits]);
            url.push_back(kHexDigits[byte & kLowNibble]);
        }
    }
}

}  // namespace

std::string MakeFileUrl(std::string_view path, const core::PlatformRules& rules) {
    std::string slashed(path);
    if (rules.hasDriveLetters) std::replace(slashed.begin(), slashed.end(), rules.separator, '/');
    std::string url = "file://";
    if (slashed.substr(0, 2) == "//") {
        slashed.erase(0, 2);  // a network path: its server is the URL's host
    } else if (slashed.empty() || slashed.front() != '/') {
        url.push_back('/');
    }
    AppendUrlEncoded(url, slashed, rules);
    return url;
}

std::string MakeHelpPageUrl(std::string_view page, const core::PlatformRules& rules) {
    const std::size_t anchor = page.find('#');
    // Only the part before "#" is a path; the "#" is added raw so it is not percent-encoded with
    // the path.
    std::string url = MakeFileUrl(page.substr(0, anchor), rules);
    if (anchor != std::string_view::npos) {
        url.push_back('#');
        AppendUrlEncoded(url, page.substr(anchor + 1), rules);
    }
    return url;
}

HelpUrl ReadHelpUrl(std::string_view url, const core::PlatformRules& rules) {
    const std::string scheme = ReadScheme(url, rules);
    // ReadScheme lower-cases, so "HTTP:" and "File:" are recognised; no scheme means a bare local
    // path.
    if (scheme.empty()) {
        // No scheme: a plain path as some browser components report local pages.
        HelpUrl result;
        result.kind = HelpUrlKind::Local;
        result.path = ToPlatformPath(std::string(WithoutQueryAndAnchor(url)), rules);
        result.extension = ExtensionOfLastPart(result.path, rules);
        return result;
    }
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (scheme == kFileScheme) return ReadFileUrl(rest, rules);
    HelpUrl result;
    if (scheme == kAboutScheme) {
        result.kind = HelpUrlKind::Blank;
    } else if (scheme == "http" || scheme == "https") {
        result.kind = HelpUrlKind::Web;
        std::string_view address = WithoutQueryAndAnchor(rest);
        // The host is skipped so only the path gives the extension; "//host" alone leaves an empty
        // path, so the extension is "" and the address counts as a page.
        if (address.substr(0, 2) == "//") {
            address.remove_prefix(2);
            const std::size_t slash = address.find('/');
            address = slash == std::string_view::npos ? std::string_view() : address.substr(slash);
        }
        // The query was cut before decoding, so "x.php?f=a.exe" gives "php".
        result.extension = ExtensionOfLastPart(DecodePercentText(address), rules);
    }
    return result;
}

PathKind ProbePathKind(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; any error is reported as Missing.
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return PathKind::Missing;
    return fs::is_directory(status) ? PathKind::Folder : PathKind::File;
}

// Compares exactly, so the extension must already be lower case, as ReadHelpUrl gives it.
bool IsHelpDocumentExtension(std::string_view extension) {
    return std::find(kDocumentExtensions.begin(), kDocumentExtensions.end(), extension) !=
           kDocumentExtensions.end();
}

bool IsHelpSourceExtension(std::string_view extension, std::string_view sourceExtensions) {
    if (extension.empty()) return false;
    return extension == kAlwaysSourceExtension || ContainsExtension(sourceExtensions, extension);
}

HelpNavigationDecision DecideHelpNavigation(std::string_view url, bool passMark,
                                            std::string_view sourceExtensions,
                                            const core::PlatformRules& rules, const PathKindProbe& probe) {
    const HelpUrl target = ReadHelpUrl(url, rules);
    switch (target.kind) {
        case HelpUrlKind::Blank:
            return Decide(HelpNavigationAction::Allow);
        case HelpUrlKind::Web: {
            const bool page = target.extension.empty() || IsHelpDocumentExtension(target.extension) ||
                              std::find(kWebPageExtensions.begin(), kWebPageExtensions.end(),
                                        target.extension) != kWebPageExtensions.end();
            return Decide(page ? HelpNavigationAction::Allow : HelpNavigationAction::Refuse);
        }
        case HelpUrlKind::Other:
            return Decide(HelpNavigationAction::Refuse);
        case HelpUrlKind::Local:
            break;
    }
    // A NUL byte cuts a path short where the system reads it.
    if (target.path.empty() || target.path.find('\0') != std::string::npos)
        return Decide(HelpNavigationAction::Refuse);
    // The disk is looked at only here, for a non-empty local path.
    const PathKind kind = probe(target.path);
    // A missing target leaves the pass mark set for the next navigation.
    const bool clearMark = passMark && kind != PathKind::Missing;
    if (kind == PathKind::Folder) return Decide(HelpNavigationAction::Refuse, target.path, clearMark);
    // Document extensions are allowed whether or not the probe found the file.
    if (IsHelpDocumentExtension(target.extension))
        return Decide(HelpNavigationAction::Allow, target.path, clearMark);
    if (kind == PathKind::File && IsHelpSourceExtension(target.extension, sourceExtensions)) {
        // With the pass mark the source file is shown in the view; without it the file opens in
        // the editor.
        return Decide(passMark ? HelpNavigationAction::Allow : HelpNavigationAction::OpenInEditor,
                      target.path, clearMark);
    }
    // Refused, yet the path is still reported and the mark is cleared if the path exists.
    return Decide(HelpNavigationAction::Refuse, target.path, clearMark);
}

bool DecideNavigationPolicy(const HelpNavigationDecision& decision) {
    // OpenInEditor answers false as well, so the view stays where it is.
    return decision.action == HelpNavigationAction::Allow;
}

}  // namespace mainwindow

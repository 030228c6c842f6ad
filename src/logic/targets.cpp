/*
 * Keeps the compile targets table: fixed builtin rows in a set order, plus rows added for any id a
 * compiler reports that no builtin row accepts. A refresh parses the compiler's output, either a
 * usage text listing targets or old-style version and "targets:" lines, into a report.
 * ApplyNewStyleTargets or ApplyOldStyleTargets then resets availability and registers each
 * reported id. Registration can also resolve a target remembered from settings, so
 * RememberTargetSetting must run before the refresh for it to take effect. Folder names come from
 * the first accepted id, unless an installed target's folder matched the row.
 */
#include "logic/targets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "logic/ids.h"
#include "logic/text_helpers.h"

namespace compile {

namespace {

// Row order is significant: the kTarget* row constants index into this table, and each row's
// accepted ids are comma-separated and matched case-insensitively once normalised.
constexpr std::array<BuiltinTarget, kBuiltinTargetCount> kBuiltinTargets = {{
    {"android,Android_Game,Android_Game_(Api_3),Android_Game_(Experimental)", "Android",
     core::SWI_TargetAndroid},
    {"Android_Game_(Api_10)", "Android (New)", core::SWI_TargetAndroid},
    {"ndk,Android_NDK", "Android NDK", core::SWI_TargetAndroid},
    {"flash,Flash_Game", "Flash", core::SWI_TargetFlash},
#ifdef __APPLE__
    {"glfw,Glfw_Game,Desktop_Game,Desktop_Game_(Glfw2)", "GLFW (Mac)", core::SWI_TargetGLFW},
    {"glfw3,Desktop_Game_(Glfw3)", "GLFW3 (Mac)", core::SWI_TargetGLFW},
#else
    {"glfw,Glfw_Game,Desktop_Game,Desktop_Game_(Glfw2)", "GLFW (PC)", core::SWI_TargetGLFW},
    {"glfw3,Desktop_Game_(Glfw3)", "GLFW3 (PC)", core::SWI_TargetGLFW},
#endif
    {"glfw3+angle,Desktop_Game_(Glfw3+Angle)", "GLFW3+Angle", core::SWI_TargetGLFW},
    {"html5,Html5_Game", "HTML5", core::SWI_TargetHTML5},
    {"ios,iOS_Game", "iOS", core::SWI_TargetIOS},
    {"ouya,Android_(Ouya)_Game,Android_Ouya,Android_Game_(Ouya)", "Ouya", core::SWI_TargetOuya},
    {"psm,Psm_Game,PS_Mobile_Game", "PSM", core::SWI_TargetPSM},
    {"stdcpp,C++_Tool", "STDCPP", core::SWI_TargetSTDCPP},
    {"winrt_win8,win8,Windows_8_Game,Windows_RT_Game_(Tablet)", "Windows RT", core::SWI_TargetWin8},
    {"winrt_winphone8,winphone8,Windows_Phone_8_Game,Windows_RT_Game_(Phone)", "Win RT Phone",
     core::SWI_TargetWPhone8},
    {"xna,Xna_Game", "XNA", core::SWI_TargetXNA},
    {"desktop,_mx2_desktop_", "Desktop", core::SWI_TargetGLFW},
    {"emscripten,_mx2_emscripten_", "Emscripten", core::SWI_OutlineComment},
    {"windows,_mx2_windows_", "Windows", core::SWI_TargetWin8},
    {"linux,_mx2_linux_", "Linux", core::SWI_TargetGLFW},
    {"macos,_mx2_macos_", "MacOS", core::SWI_TargetIOS},
    {"wasm,_mx2_wasm_", "Wasm", core::SWI_OutlineComment},
    {"raspbian,_mx2_raspbian_", "Raspbian", core::SWI_OutlineComment},
}};

constexpr const char* kNewStyleListMarker = "target, one of:";
// The trailing blank is part of the marker, and this marker is matched case-sensitively on the
// original line.
constexpr const char* kOldStyleTargetsMarker = "targets: ";
// Monkey versions are stored times 100 so two decimals survive as an integer: "V84.0" becomes
// 8400.
constexpr double kVersionScale = 100.0;
constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Traced for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080, and 4*146097 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly count decimal digits and advances pos past them. It fails on a non-digit or on
// running out of text, leaving pos at that byte.
bool ReadDigits(const std::string& text, std::size_t& pos, std::size_t count, unsigned& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i, ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
        value = value * 10 + static_cast<unsigned>(text[pos] - '0');
    }
    return true;
}

}  // namespace

const std::array<BuiltinTarget, kBuiltinTargetCount>& BuiltinTargets() {
    return kBuiltinTargets;
}

// Each builtin row starts with normalised ids, no reported name, no flags (so not available) and
// no build folder.
TargetState FreshTargetState() {
    TargetState fresh;
    for (const auto& row : kBuiltinTargets)
        fresh.table.push_back(
            {"", NormaliseAcceptedIds(row.acceptedIds), row.displayName, row.imageId, 0, ""});
    return fresh;
}

// Strips outer commas, lowercases and wraps in commas, so "ndk,Android_NDK" becomes
// ",ndk,android_ndk,". Text made only of commas, or empty, gives ",,".
std::string NormaliseAcceptedIds(const std::string& ids) {
    std::size_t first = ids.find_first_not_of(',');
    if (first == std::string::npos) return ",,";
    std::size_t last = ids.find_last_not_of(',');
    return "," + core::ToLowerText(ids.substr(first, last - first + 1)) + ",";
}

// A table shorter than the builtin rows is rebuilt from scratch. Otherwise the rows added by
// registration are dropped and the builtin rows lose availability and build folder but keep their
// reported names.
void ResetTargets(TargetState& targets) {
    if (targets.table.size() < static_cast<std::size_t>(kBuiltinTargetCount)) {
        targets = FreshTargetState();
        return;
    }
    targets.table.resize(kBuiltinTargetCount);
    for (auto& row : targets.table) {
        row.flags &= ~kTargetAvailable;
        row.buildFolder.clear();
    }
    targets.availableCount = 0;
}

int FindTargetById(const TargetState& targets, const std::string& id) {
    const auto& table = targets.table;
    // Wrapping the id in commas matches whole ids only: "glfw" finds the row holding ",glfw," and
    // not the one holding ",glfw3,". The first row in table order wins.
    std::string key = "," + core::ToLowerText(id) + ",";
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].acceptedIds.find(key) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// An unknown id gets a new available row that uses the id as its display name and folder.
// Registering an already available row does not count it twice. Returns -1 only for an empty id.
int RegisterTarget(TargetState& targets, const std::string& id) {
    if (id.empty()) return -1;
    int row = FindTargetById(targets, id);
    if (row < 0) {
        targets.table.push_back({id, "," + core::ToLowerText(id) + ",", id, 0, kTargetAvailable, ""});
        row = static_cast<int>(targets.table.size()) - 1;
        targets.availableCount++;
    } else if (!(targets.table[row].flags & kTargetAvailable)) {
        targets.table[row].flags |= kTargetAvailable;
        targets.availableCount++;
    }
    targets.table[row].reportedName = id;
    // A remembered id waiting to be resolved is settled on the first row it matches and then
    // cleared, so later registrations leave it alone.
    if (!targets.rememberedTargetId.empty() && FindTargetById(targets, targets.rememberedTargetId) == row) {
        targets.rememberedTarget = row;
        targets.rememberedTargetId.clear();
    }
    return row;
}

std::vector<int> AvailableTargetRows(const TargetState& targets) {
    std::vector<int> rows;
    const auto& table = targets.table;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].flags & kTargetAvailable) rows.push_back(static_cast<int>(i));
    return rows;
}

bool RunsBuiltProgramUnannounced(int row) {
    return row == kTargetGlfw || row == kTargetGlfw3 || row == kTargetGlfw3Angle || row == kTargetStdcpp;
}

// The first accepted id names the folder: ",glfw3+angle,desktop_game_(glfw3+angle)," gives
// "glfw3+angle". An out-of-range row or ids made only of commas give "".
std::string TargetFolderName(const TargetState& targets, int row) {
    const auto& table = targets.table;
    if (row < 0 || row >= static_cast<int>(table.size())) return "";
    const std::string& ids = table[row].acceptedIds;
    std::size_t start = ids.find_first_not_of(',');
    if (start == std::string::npos) return "";
    return ids.substr(start, ids.find(',', start) - start);
}

// An installed target's folder found by ApplyInstalledTargets takes precedence over the first
// accepted id.
std::string TargetBuildFolderName(const TargetState& targets, int row) {
    const auto& table = targets.table;
    if (row >= 0 && row < static_cast<int>(table.size()) && !table[row].buildFolder.empty())
        return table[row].buildFolder;
    return TargetFolderName(targets, row);
}

// Reads the first line of the form "TARGET_NAME = value", key in any case, optionally led by '#',
// with a CR ending and surrounding quotes removed: #TARGET_NAME="Html5 Game" gives Html5 Game. A
// key such as TARGET_NAMES is skipped because '=' must follow it.
std::string ParseInstalledTargetName(const std::string& targetFileText) {
    constexpr std::string_view kKey = "TARGET_NAME";
    for (const std::string& raw : core::SplitText(targetFileText, '\n')) {
        std::string_view line = core::TrimBlanks(raw);
        if (!line.empty() && line.back() == '\r') line = core::TrimBlanks(line.substr(0, line.size() - 1));
        if (!line.empty() && line.front() == '#') line.remove_prefix(1);
        if (line.size() < kKey.size() || !core::EqualsNoCase(line.substr(0, kKey.size()), kKey)) continue;
        std::string_view rest = core::TrimBlanks(line.substr(kKey.size()));
        if (rest.empty() || rest.front() != '=') continue;
        std::string_view value = core::TrimBlanks(rest.substr(1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return "";
}

// Blanks in the installed name stand for underscores in the reported id: "Html5 Game" matches
// "Html5_Game", case ignored. Lengths are compared first because the replacement keeps the length.
bool IsInstalledTargetNamed(const std::string& installedName, const std::string& reportedId) {
    if (installedName.empty() || installedName.size() != reportedId.size()) return false;
    std::string name = installedName;
    std::replace(name.begin(), name.end(), ' ', '_');
    return core::EqualsNoCase(name, reportedId);
}

// Only available rows that have a reported name are matched, and the first installed target with a
// non-empty folder wins.
void ApplyInstalledTargets(TargetState& targets, const std::vector<InstalledTarget>& installed) {
    for (TargetEntry& row : targets.table) {
        if (!(row.flags & kTargetAvailable) || row.reportedName.empty()) continue;
        for (const InstalledTarget& target : installed) {
            if (!target.folder.empty() && IsInstalledTargetNamed(target.name, row.reportedName)) {
                row.buildFolder = target.folder;
                break;
            }
        }
    }
}

// The row is a provisional choice, falling back to the HTML5 row for an empty or unknown id.
// RegisterTarget may move it once the id shows up in a refresh.
void RememberTargetSetting(TargetState& targets, const std::string& id) {
    targets.rememberedTargetId = id;
    int row = id.empty() ? -1 : FindTargetById(targets, id);
    targets.rememberedTarget = row >= 0 ? row : kTargetHtml5;
}

namespace {

// Where the list of targets starts in a lower-cased usage text, or npos. A compiler of
// the app-type generation also says "target, one of:" on its -apptype= line (the web
// target's kinds), so the -target= option's own line is taken first; without one, the
// last such phrase.
std::size_t FindTargetListStart(const std::string& text) {
    constexpr std::string_view kOption = "-target=";
    constexpr std::string_view kOneOf = "one of:";
    for (std::size_t lineStart = 0; lineStart < text.size();) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string_view line =
            core::TrimBlanks(std::string_view(text).substr(lineStart, lineEnd - lineStart));
        // Input is already lowercased. When "target, one of:" is absent from the option line, a
        // bare "one of:" on it is accepted instead.
        if (line.substr(0, kOption.size()) == kOption) {
            // Converts the match position within the trimmed line back into a position in the
            // whole text.
            const std::size_t offset = static_cast<std::size_t>(line.data() - text.data());
            std::size_t at = line.find(kNewStyleListMarker);
            std::size_t size = std::string_view(kNewStyleListMarker).size();
            if (at == std::string_view::npos) {
                at = line.find(kOneOf);
                size = kOneOf.size();
            }
            if (at != std::string_view::npos) return offset + at + size;
        }
        lineStart = lineEnd + 1;
    }
    const std::size_t last = text.rfind(kNewStyleListMarker);
    return last == std::string::npos ? last : last + std::string_view(kNewStyleListMarker).size();
}

// A target id is one plain word: a piece holding a blank or a line break is the text
// around the list, not a target.
bool IsPlainTargetId(std::string_view id) {
    return !id.empty() && id.find_first_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

NewStyleTargetReport ParseNewStyleTargets(const std::string& usageText) {
    NewStyleTargetReport report;
    std::string text = core::ToLowerText(usageText);
    // The compiler counts as wake when the text starts with "wake " or any line after the first
    // does.
    report.isWake = text.rfind("wake ", 0) == 0 || text.find("\nwake ") != std::string::npos;
    const std::size_t from = FindTargetListStart(text);
    if (from == std::string::npos) return report;
    report.listsTargets = true;
    // The list runs to the first full stop after its start: "target, one of: desktop, emscripten,
    // wasm. more" yields desktop, emscripten and wasm.
    std::size_t stop = text.find('.', from);
    std::string list(
        core::TrimBlanks(text.substr(from, stop == std::string::npos ? std::string::npos : stop - from)));
    for (const auto& piece : core::SplitText(list, ',')) {
        std::string id(core::TrimBlanks(piece));
        if (IsPlainTargetId(id)) report.ids.push_back(id);
    }
    return report;
}

// Reads the number after the first "v" in any case and scales it: "V84.0" gives 8400. No "v", or
// no digits after it, gives nothing.
std::optional<std::int64_t> ParseMonkeyVersionNumber(const std::string& versionText) {
    std::size_t v = core::FindTextNoCase(versionText, "v");
    if (v == std::string::npos) return std::nullopt;
    const char* start = versionText.c_str() + v + 1;
    char* end = nullptr;
    double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    return static_cast<std::int64_t>(std::llround(value * kVersionScale));
}

// Only an upper-case 'V' followed by YYYY-MM-DD is read, as seconds since 1970 at midnight:
// "V1970-01-02" gives 86400. Anything after the day is ignored.
std::optional<std::int64_t> ParseCerberusVersionDate(const std::string& versionText) {
    std::size_t pos = 0;
    if (versionText.empty() || versionText[0] != 'V') return std::nullopt;
    pos = 1;
    unsigned year = 0, month = 0, day = 0;
    if (!ReadDigits(versionText, pos, 4, year) || pos >= versionText.size() || versionText[pos++] != '-' ||
        !ReadDigits(versionText, pos, 2, month) || pos >= versionText.size() || versionText[pos++] != '-' ||
        !ReadDigits(versionText, pos, 2, day))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return DaysFromCivil(year, month, day) * kSecondsPerDay;
}

OldStyleTargetReport ParseOldStyleTargets(const std::string& output) {
    OldStyleTargetReport report;
    for (const std::string& raw : core::SplitText(output, '\n')) {
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::string lower = core::ToLowerText(line);
        // A later version line overwrites an earlier one. An unreadable Monkey number leaves
        // versionNumber unset, whereas an unreadable Cerberus date sets it to 0.
        if (std::size_t at = lower.find("monkey compiler"); at != std::string::npos) {
            std::string text(core::TrimBlanks(line.substr(at + std::string("monkey compiler").size())));
            report.versionText = text;
            if (auto number = ParseMonkeyVersionNumber(text)) report.versionNumber = number;
        } else if (std::size_t at2 = lower.find("cerberus compiler"); at2 != std::string::npos) {
            std::string text(core::TrimBlanks(line.substr(at2 + std::string("cerberus compiler").size())));
            report.versionText = text;
            report.versionNumber = ParseCerberusVersionDate(text).value_or(0);
        } else if (std::size_t at3 = line.find(kOldStyleTargetsMarker); at3 != std::string::npos) {
            // The ids are the blank-separated words after "targets:", with empty pieces from
            // repeated blanks skipped.
            std::size_t colon = line.find("targets:");
            for (const auto& piece :
                 core::SplitText(line.substr(colon + std::string("targets:").size()), ' '))
                if (!piece.empty()) report.ids.push_back(piece);
        }
    }
    return report;
}

int ApplyNewStyleTargets(TargetState& targets, const NewStyleTargetReport& report) {
    targets.compilerVersionText = "Monkey2";
    targets.compilerVersionNumber = 0;
    targets.compilerIsWake = report.isWake;
    targets.compilerListsTargets = report.listsTargets;
    // The reset must come before registering, so availability left from the previous compiler does
    // not carry over.
    ResetTargets(targets);
    if (report.listsTargets) {
        for (const auto& id : report.ids) RegisterTarget(targets, id);
        return -1;
    }
    // A compiler that lists no targets is given the Desktop and Emscripten rows through their
    // first accepted ids, and Desktop is returned as the row to prefer. A compiler that lists
    // targets returns -1 and prefers none.
    RegisterTarget(targets, TargetFolderName(targets, kTargetDesktop));
    RegisterTarget(targets, TargetFolderName(targets, kTargetEmscripten));
    return kTargetDesktop;
}

void ApplyOldStyleTargets(TargetState& targets, const OldStyleTargetReport& report) {
    targets.compilerIsWake = false;
    // A report without a version line leaves the text empty but keeps the previous number.
    targets.compilerVersionText = report.versionText.value_or("");
    // Without a version line the number keeps its previous value.
    if (report.versionNumber) targets.compilerVersionNumber = *report.versionNumber;
    ResetTargets(targets);
    for (const auto& id : report.ids) RegisterTarget(targets, id);
}

// Keeps the previous row if it is still offered. Otherwise it prefers GLFW, then GLFW3, then
// Desktop, then the first offered row: with HTML5 and GLFW3 offered and iOS previous, GLFW3 is
// chosen.
int ChooseTargetAfterRefresh(const std::vector<int>& offeredRows, int previous) {
    if (offeredRows.empty()) return -1;
    auto offered = [&](int row) {
        for (int r : offeredRows)
            if (r == row) return true;
        return false;
    };
    if (offered(previous)) return previous;
    if (offered(kTargetGlfw)) return kTargetGlfw;
    if (offered(kTargetGlfw3)) return kTargetGlfw3;
    if (offered(kTargetDesktop)) return kTargetDesktop;
    return offeredRows.front();
}

// Wraps around in both directions: row 0 stepped by -1 over 5 rows gives 4. A step of -7 gives (-7
// + 5) % 5 = -2, which the second adjustment turns into 3.
int StepTargetRow(int currentRow, int direction, int rowCount) {
    if (rowCount <= 0) return -1;
    int row = (direction + currentRow + rowCount) % rowCount;
    return row < 0 ? row + rowCount : row;
}

// Debug takes the table's second entry, and anything else its first.
const char* BuildConfigName(bool debug) {
    return kBuildConfigTable[debug ? 1 : 0];
}

}  // namespace compile

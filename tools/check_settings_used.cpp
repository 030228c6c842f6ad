// Checks that every setting of the settings table is read by the program: for each
// SETTING row of logic/settings_table.h, some code outside the places that only carry
// settings between the file, the record and the settings window reads its member. Those
// places are the table and what is made from it (the record, the key table), the
// settings file's writer and the settings window; the file's reader counts, for what it
// decides by a setting (an old version's migration, which lists it reads), but only
// where it reads the member, not where it stores a value into it. A read is the member
// named after "." "->" or "Settings::" in code (comments and literals do not count)
// and not followed by an assignment; a member whose name other records also use
// (x, Width) is taken as read wherever that name is read. Code the compiler never sees
// does not count either: a group under "#if 0" or "#elif 0", up to its "#else", "#elif"
// or "#endif" (groups nested in it included). Files are read as the compiler reads them
// (a byte-order mark skipped, line ends, continued lines and digraphs as it takes them).
//
// The few settings that only the file and the settings window keep on purpose are
// named in kUnusedByDesign; one of them that something reads after all is reported too,
// so the list holds only what it says.
//
// Usage: vostrel_check_settings_used <src folder>
// Prints one line per finding and exits 1 when there is any, 2 when the table cannot be
// read.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "source_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClean = 0;
constexpr int kFindings = 1;
constexpr int kUnreadable = 2;

constexpr std::string_view kTablePath = "logic/settings_table.h";
constexpr std::string_view kRowStart = "SETTING(";
constexpr std::size_t kMemberField = 3;  // type, group, key, member, ...

// Settings kept only by the file and the settings window: the build and launch command
// lines are edited there while no build step uses them, the program log flag is written
// back as it was read, and the full-screen state is written as it was at the time but
// never read back (every start begins out of full screen).
constexpr std::string_view kUnusedByDesign[] = {"BuildCommand", "LaunchCommand", "ProgramLog", "Fullscreen"};

// Files and folders whose uses do not count: the table and what is made from it, the
// file's writer and the settings window.
constexpr std::string_view kCarriers[] = {
    "logic/settings_table.h",  "logic/settings_record.h", "logic/settings_keys.h",
    "logic/settings_keys.cpp", "core/settings_write.cpp", "settingswindow/",
};

struct Setting {
    std::string member;
    int line = 0;
};

bool IsCarrier(const std::string& path) {
    for (std::string_view carrier : kCarriers)
        if (carrier.back() == '/' ? path.rfind(carrier, 0) == 0 : path == carrier) return true;
    return false;
}

bool IsUnusedByDesign(const std::string& member) {
    for (std::string_view name : kUnusedByDesign)
        if (member == name) return true;
    return false;
}

// The fields of a row up to the member: plain words and quoted texts without commas.
std::vector<std::string> LeadingFields(std::string_view row, std::size_t count) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : row) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            fields.push_back(field);
            if (fields.size() == count) return fields;
            field.clear();
            continue;
        }
        if (c != ' ' || quoted) field += c;
    }
    return fields;
}

std::vector<Setting> ReadSettings(const std::string& table) {
    std::vector<Setting> settings;
    std::istringstream lines(source_text::CodeOnly(table));
    std::istringstream written(table);
    std::string line, writtenLine;
    for (int number = 1; std::getline(lines, line) && std::getline(written, writtenLine); ++number) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kRowStart.size(), kRowStart) != 0) continue;
        // The group and key are literals: take the fields from the text as written.
        const std::size_t open = writtenLine.find(kRowStart) + kRowStart.size();
        const auto fields = LeadingFields(std::string_view(writtenLine).substr(open), kMemberField + 1);
        if (fields.size() == kMemberField + 1 && !fields[kMemberField].empty())
            settings.push_back({fields[kMemberField], number});
    }
    return settings;
}

// What stands before the name at `at`: a member access or a member pointer.
bool FollowsAccess(const std::string& code, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && (code[before - 1] == ' ' || code[before - 1] == '\t' || code[before - 1] == '\n'))
        --before;
    if (before >= 1 && code[before - 1] == '.') return true;
    if (before >= 2 && code.compare(before - 2, 2, "->") == 0) return true;
    constexpr std::string_view kScope = "Settings::";
    return before >= kScope.size() && code.compare(before - kScope.size(), kScope.size(), kScope) == 0;
}

// An assignment follows the name ending at `end` ("=", "+=", "|=", "<<=" ..., not "==").
bool IsAssigned(const std::string& code, std::size_t end) {
    std::size_t at = code.find_first_not_of(" \t\n", end);
    if (at == std::string::npos) return false;
    constexpr std::string_view kCompound[] = {"<<=", ">>=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^="};
    for (std::string_view op : kCompound)
        if (code.compare(at, op.size(), op) == 0) return true;
    return code[at] == '=' && (at + 1 >= code.size() || code[at + 1] != '=');
}

// The condition of an #if or #elif line, without its blanks.
std::string_view ConditionOf(std::string_view line, std::string_view directive) {
    std::string_view rest =
        line.substr(static_cast<std::size_t>(directive.data() - line.data()) + directive.size());
    const std::size_t begin = rest.find_first_not_of(source_text::kLineBlanks);
    if (begin == std::string_view::npos) return {};
    const std::size_t end = rest.find_last_not_of(source_text::kLineBlanks);
    return rest.substr(begin, end - begin + 1);
}

// The code with every group the compiler skips for certain blanked (line breaks kept):
// one whose condition is "0", and everything nested in it. A group whose condition is
// anything else, and an #else, may be compiled, so it stays.
void BlankDisabledGroups(std::string& code) {
    struct Conditional {
        bool outerLive;  // the code around the #if is compiled
        bool live;       // the current group is compiled
    };
    std::vector<Conditional> open;
    std::size_t start = 0;
    while (start < code.size()) {
        const std::size_t end = std::min(code.find('\n', start), code.size());
        const std::string_view line(code.data() + start, end - start);
        const std::string_view directive = source_text::DirectiveOf(line);
        const bool liveBefore = open.empty() || open.back().live;
        if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
            const bool disabled = directive == "if" && ConditionOf(line, directive) == "0";
            open.push_back({liveBefore, liveBefore && !disabled});
        } else if (directive == "elif" && !open.empty()) {
            open.back().live = open.back().outerLive && ConditionOf(line, directive) != "0";
        } else if ((directive == "else" || directive == "elifdef" || directive == "elifndef") &&
                   !open.empty()) {
            open.back().live = open.back().outerLive;
        } else if (directive == "endif" && !open.empty()) {
            open.pop_back();
        }
        if (!liveBefore || !(open.empty() || open.back().live))
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(start),
                      code.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        start = end + 1;
    }
}

// The code of a source as the compiler reads it, without comments, literals and the
// groups it skips.
std::string CompiledCode(const std::string& bytes) {
    std::string code =
        source_text::CodeOnly(source_text::JoinContinuedLines(source_text::NormalizeSource(bytes)));
    source_text::SpellDigraphs(code);
    BlankDisabledGroups(code);
    return code;
}

// Whether the code reads the member somewhere.
bool ReadsMember(const std::string& code, const std::string& member) {
    for (std::size_t at = code.find(member); at != std::string::npos; at = code.find(member, at + 1)) {
        const std::size_t end = at + member.size();
        if (at > 0 && source_text::IsIdentifierChar(code[at - 1])) continue;
        if (end < code.size() && source_text::IsIdentifierChar(code[end])) continue;
        if (FollowsAccess(code, at) && !IsAssigned(code, end)) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vostrel_check_settings_used <src folder>\n";
        return kUnreadable;
    }
    const fs::path root = argv[1];
    const std::vector<Setting> settings = ReadSettings(source_text::ReadFile(root / kTablePath));
    if (settings.empty()) {
        std::cerr << (root / kTablePath).string() << ": no SETTING rows found\n";
        return kUnreadable;
    }
    std::error_code error;
    const std::vector<std::string> files = source_text::ListFiles(root, error);
    if (error) {
        std::cerr << argv[1] << ": " << error.message() << "\n";
        return kUnreadable;
    }
    std::vector<std::string> codes;
    for (const auto& path : files) {
        if (IsCarrier(path)) continue;
        const std::string bytes = source_text::ReadFile(root / path);
        if (source_text::IsText(bytes)) codes.push_back(CompiledCode(bytes));
    }

    int findings = 0;
    std::set<std::string> members;
    for (const Setting& setting : settings) {
        members.insert(setting.member);
        bool read = false;
        for (const auto& code : codes)
            if ((read = ReadsMember(code, setting.member))) break;
        const std::string place = std::string(kTablePath) + ":" + std::to_string(setting.line) + ": ";
        if (!read && !IsUnusedByDesign(setting.member)) {
            std::cout << place << setting.member << " is read by nothing but the settings file and window\n";
            ++findings;
        } else if (read && IsUnusedByDesign(setting.member)) {
            std::cout << place << setting.member << " is read, but listed as kept unused\n";
            ++findings;
        }
    }
    for (std::string_view name : kUnusedByDesign) {
        if (members.count(std::string(name))) continue;
        std::cout << name << " is listed as kept unused, but no setting has that member\n";
        ++findings;
    }
    if (findings > 0) {
        std::cout << findings << " setting(s) not read as the list says\n";
        return kFindings;
    }
    std::cout << settings.size() << " settings are read or kept unused on purpose\n";
    return kClean;
}

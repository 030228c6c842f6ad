// Checks that the start-up's hook check covers every record of hook slots. A record
// declares its slots from an X-macro list of its own header, expanded with a declaring
// macro (VOSTREL_DECLARE_SLOT and VOSTREL_DECLARE_FILLED_SLOT of logic/hook_slots.h, or
// one of the same shape, VOSTREL_DECLARE_..._SLOT); the check (app/hook_check.cpp)
// expands the same list. Every list that a file of the tree expands with a declaring
// macro must be named in the check's code (comments and literals do not count), so a
// record cannot be added that nothing checks. Files are read as the compiler reads them
// (continued lines joined).
//
// Usage: vostrel_check_hook_records <src folder>
// Prints one line per list the check leaves out ("path:line: what") and exits 1 when
// there is any, 2 when the check or any list cannot be found.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "source_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kClean = 0;
constexpr int kUnchecked = 1;
constexpr int kUnreadable = 2;

constexpr std::string_view kCheckPath = "app/hook_check.cpp";
constexpr std::string_view kDeclaringPrefix = "VOSTREL_DECLARE_";
constexpr std::string_view kDeclaringSuffix = "_SLOT";

struct DeclaredList {
    std::string name;
    std::string path;
    int line = 0;
};

std::size_t SkipBlanksBack(std::string_view code, std::size_t end) {
    while (end > 0 && (source_text::IsLineBlank(code[end - 1]) || code[end - 1] == '\n')) --end;
    return end;
}

// The macro whose arguments hold the name at `at`: the name before the "(" that opens
// the argument list around it, or "" when the name is no argument.
std::string_view ExpandedAround(std::string_view code, std::size_t at) {
    std::size_t before = SkipBlanksBack(code, at);
    if (before == 0 || (code[before - 1] != '(' && code[before - 1] != ',')) return {};
    int depth = 0;
    for (std::size_t i = before; i-- > 0;) {
        if (code[i] == ')') {
            ++depth;
        } else if (code[i] == '(' && depth > 0) {
            --depth;
        } else if (code[i] == '(') {
            const std::size_t end = SkipBlanksBack(code, i);
            std::size_t begin = end;
            while (begin > 0 && source_text::IsIdentifierChar(code[begin - 1])) --begin;
            return code.substr(begin, end - begin);
        }
    }
    return {};
}

bool IsDeclaringMacro(std::string_view name) {
    return name.starts_with(kDeclaringPrefix) && name.ends_with(kDeclaringSuffix);
}

int LineAt(std::string_view code, std::size_t at) {
    int line = 1;
    for (std::size_t i = 0; i < at; ++i)
        if (code[i] == '\n') ++line;
    return line;
}

std::string CodeOf(const std::string& bytes) {
    return source_text::CodeOnly(source_text::JoinContinuedLines(source_text::NormalizeSource(bytes)));
}

// The lists a file expands with a declaring macro, each once, at its first place.
void FindDeclaredLists(const std::string& path, const std::string& code, std::vector<DeclaredList>& lists,
                       std::set<std::string>& seen) {
    for (const auto& [at, name] : source_text::NamesIn(code)) {
        if (!IsDeclaringMacro(name)) continue;
        const std::string_view list = ExpandedAround(code, at);
        if (list.empty() || IsDeclaringMacro(list)) continue;
        if (seen.insert(std::string(list)).second)
            lists.push_back({std::string(list), path, LineAt(code, at)});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vostrel_check_hook_records <src folder>\n";
        return kUnreadable;
    }
    const fs::path root = argv[1];
    std::error_code error;
    const std::vector<std::string> files = source_text::ListFiles(root, error);
    if (error) {
        std::cerr << argv[1] << ": " << error.message() << "\n";
        return kUnreadable;
    }
    std::set<std::string> checked;
    bool checkFound = false;
    std::vector<DeclaredList> lists;
    std::set<std::string> seen;
    for (const auto& path : files) {
        const std::string bytes = source_text::ReadFile(root / path);
        if (!source_text::IsText(bytes)) continue;
        const std::string code = CodeOf(bytes);
        if (path == kCheckPath) {
            checkFound = true;
            for (const auto& [at, name] : source_text::NamesIn(code)) checked.emplace(name);
        }
        FindDeclaredLists(path, code, lists, seen);
    }
    if (!checkFound || lists.empty()) {
        std::cerr << argv[1] << ": "
                  << (checkFound ? "no list declares hook slots" : "no " + std::string(kCheckPath)) << "\n";
        return kUnreadable;
    }
    int unchecked = 0;
    for (const DeclaredList& list : lists) {
        if (checked.count(list.name)) continue;
        std::cout << list.path << ":" << list.line << ": " << list.name
                  << " declares a record's hook slots, but " << kCheckPath << " does not check them\n";
        ++unchecked;
    }
    if (unchecked > 0) {
        std::cout << unchecked << " record(s) of hook slots left out of the hook check\n";
        return kUnchecked;
    }
    std::cout << lists.size() << " records of hook slots are checked\n";
    return kClean;
}

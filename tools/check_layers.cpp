// Checks the source tree against the dependency rule of docs/design.md: every
// #include of a program header names a folder the including folder may use, every
// #include <...> is the C++ standard library or a library header the folder may use,
// no include climbs with ".." or names its file through a macro, the editing component's
// raw messages appear only where the rule allows them, and the modules of a folder
// (x.h with x.cpp) do not include each other in a loop. Every file under the folder is
// read, whatever its extension, unless it holds a NUL byte (not text). The tables are
// read from the design document itself, so the rule has one text.
//
// Usage: vostrel_check_layers <design.md> <src folder>
// Prints one line per crossing ("path:line: what") and exits 1 when there is any, 2
// when the tables cannot be read.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "source_text.h"

namespace fs = std::filesystem;

using source_text::CodeOnly;
using source_text::IsIdentifierChar;
using source_text::IsText;
using source_text::ReadFile;

namespace {

constexpr int kClean = 0;
constexpr int kCrossings = 1;
constexpr int kUnreadable = 2;

constexpr std::string_view kFolderTableHead = "| Folder |";
constexpr std::string_view kMessageTableHead = "| Editing-component messages |";
constexpr std::string_view kLoopTableHead = "| Include loops between modules allowed only in |";
constexpr std::string_view kAnyLibrary = "any";

struct FolderRule {
    std::set<std::string> folders;     // program folders it may include besides itself
    std::vector<std::string> headers;  // <...> headers besides the standard library ("x/" a folder of them)
    bool anyHeader = false;
};

struct Rules {
    std::map<std::string, FolderRule> folders;
    std::vector<std::string> messageWords;   // texts that are raw component messages
    std::vector<std::string> messagePlaces;  // where they may appear ("x/" a folder)
    std::set<std::string> loopFolders;       // folders whose modules may still form include loops
};

std::vector<std::string> SplitCells(std::string_view row) {
    std::vector<std::string> cells;
    std::size_t start = row.find('|');
    while (start != std::string_view::npos) {
        const std::size_t end = row.find('|', start + 1);
        if (end == std::string_view::npos) break;
        cells.emplace_back(row.substr(start + 1, end - start - 1));
        start = end;
    }
    return cells;
}

// The words written in backticks in a cell.
std::vector<std::string> CodeWords(std::string_view cell) {
    std::vector<std::string> words;
    for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`', open)) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) break;
        words.emplace_back(cell.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return words;
}

// The rows of the table whose header row starts with `head`, without the header and
// the separator row.
std::vector<std::vector<std::string>> TableRows(const std::string& document, std::string_view head) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(document);
    std::string line;
    bool inTable = false;
    int skip = 0;
    while (std::getline(lines, line)) {
        if (!inTable) {
            if (line.rfind(head, 0) == 0) {
                inTable = true;
                skip = 1;  // the separator row
            }
            continue;
        }
        if (line.empty() || line[0] != '|') break;
        if (skip > 0) {
            --skip;
            continue;
        }
        rows.push_back(SplitCells(line));
    }
    return rows;
}

bool ReadRules(const std::string& document, Rules& rules) {
    for (const auto& row : TableRows(document, kFolderTableHead)) {
        if (row.size() < 3) return false;
        const auto names = CodeWords(row[0]);
        if (names.size() != 1) return false;
        FolderRule rule;
        for (auto& folder : CodeWords(row[1])) rule.folders.insert(folder);
        for (auto& header : CodeWords(row[2])) {
            if (header == kAnyLibrary)
                rule.anyHeader = true;
            else
                rule.headers.push_back(header);
        }
        rules.folders[names[0]] = rule;
    }
    const auto messageRows = TableRows(document, kMessageTableHead);
    if (messageRows.size() != 1 || messageRows[0].size() < 2) return false;
    rules.messageWords = CodeWords(messageRows[0][0]);
    rules.messagePlaces = CodeWords(messageRows[0][1]);
    const auto loopRows = TableRows(document, kLoopTableHead);
    if (loopRows.size() != 1 || loopRows[0].empty()) return false;
    for (auto& folder : CodeWords(loopRows[0][0])) rules.loopFolders.insert(folder);
    return !rules.folders.empty() && !rules.messageWords.empty() && !rules.messagePlaces.empty();
}

// A standard library header: a name without a dot or a slash (<vector>, <cstdio>).
bool IsStandardHeader(std::string_view name) {
    return name.find_first_of("./") == std::string_view::npos;
}

bool MatchesPlace(std::string_view path, std::string_view place) {
    return place.back() == '/' ? path.rfind(place, 0) == 0 : path == place;
}

// Whether the include path has a ".." part: it would reach a folder other than the one
// it names, through the include folders of any layer.
bool ClimbsUp(std::string_view name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// The first place of `word` in the code line where it stands as a name: not inside a
// longer name, and, unless it ends in '_' (a prefix like SCI_), not followed by more of
// one. npos when there is none.
std::size_t FindWord(std::string_view line, std::string_view word) {
    const bool prefix = word.back() == '_' || !IsIdentifierChar(word.back());
    for (std::size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
        if (IsIdentifierChar(word.front()) && at > 0 && IsIdentifierChar(line[at - 1])) continue;
        const std::size_t end = at + word.size();
        if (!prefix && end < line.size() && IsIdentifierChar(line[end])) continue;
        return at;
    }
    return std::string_view::npos;
}

// The module a program file belongs to: its path without the extension (x.h and x.cpp
// are one module).
std::string ModuleOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
}

// A folder's state record (`<folder>_state`) holds the records of its parts, so it
// includes their headers; the parts reach their own record through it. Its includes of
// the parts are what the one record per folder asks for, not a dependency between modules.
bool IsStateRecordModule(const std::string& module, const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
    return module == folder + "/" + last + "_state";
}

struct ModuleInclude {
    std::string path;  // the including file
    int line = 0;
};

// Which modules of one folder include which: module -> included module -> first place.
using ModuleGraph = std::map<std::string, std::map<std::string, ModuleInclude>>;

// Strongly connected groups of more than one module (Tarjan's algorithm, iterative so a
// long chain cannot overflow the stack), each sorted.
std::vector<std::vector<std::string>> IncludeLoops(const ModuleGraph& graph) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> loops;
    int next = 0;
    struct Frame {
        std::string module;
        std::vector<std::string> targets;
        std::size_t at = 0;
    };
    auto targetsOf = [&](const std::string& module) {
        std::vector<std::string> targets;
        const auto found = graph.find(module);
        if (found != graph.end())
            for (const auto& [target, place] : found->second) targets.push_back(target);
        return targets;
    };
    for (const auto& [root, edges] : graph) {
        if (index.count(root)) continue;
        std::vector<Frame> frames;
        auto enter = [&](const std::string& module) {
            index[module] = low[module] = next++;
            stack.push_back(module);
            onStack.insert(module);
            frames.push_back({module, targetsOf(module), 0});
        };
        enter(root);
        while (!frames.empty()) {
            Frame& frame = frames.back();
            if (frame.at < frame.targets.size()) {
                const std::string target = frame.targets[frame.at++];
                if (!index.count(target))
                    enter(target);
                else if (onStack.count(target))
                    low[frame.module] = std::min(low[frame.module], index[target]);
                continue;
            }
            const std::string module = frame.module;
            frames.pop_back();
            if (!frames.empty()) low[frames.back().module] = std::min(low[frames.back().module], low[module]);
            if (low[module] != index[module]) continue;
            std::vector<std::string> group;
            do {
                group.push_back(stack.back());
                onStack.erase(stack.back());
                stack.pop_back();
            } while (group.back() != module);
            if (group.size() > 1) {
                std::sort(group.begin(), group.end());
                loops.push_back(group);
            }
        }
    }
    std::sort(loops.begin(), loops.end());
    return loops;
}

struct Checker {
    const Rules& rules;
    int crossings = 0;
    std::map<std::string, ModuleGraph> modules;  // per folder

    void Report(const std::string& path, int line, const std::string& what) {
        std::cout << "src/" << path << ":" << line << ": " << what << "\n";
        ++crossings;
    }

    // The folder a file belongs to: its first path part, or the file itself at the top.
    static std::string FolderOf(const std::string& path) {
        const std::size_t slash = path.find('/');
        return slash == std::string::npos ? path : path.substr(0, slash);
    }

    static std::string Allowed(const std::string& folder, const FolderRule& rule) {
        std::string list;
        for (const auto& other : rule.folders) list += (list.empty() ? "" : ", ") + other;
        return list.empty() ? folder + " may include no other folder" : folder + " may include only " + list;
    }

    void NoteModuleInclude(const std::string& path, const std::string& folder, int line,
                           const std::string& name) {
        const std::string from = ModuleOf(path);
        const std::string to = ModuleOf(name);
        if (from == to || IsStateRecordModule(from, folder)) return;
        auto& edges = modules[folder][from];
        if (!edges.count(to)) edges[to] = {path, line};
    }

    void CheckInclude(const std::string& path, const std::string& folder, const FolderRule& rule, int line,
                      char open, const std::string& name) {
        if (ClimbsUp(name)) {
            Report(path, line, "includes " + name + ", a path that climbs with ..");
            return;
        }
        if (open == '<') {
            if (IsStandardHeader(name) || rule.anyHeader) return;
            for (const auto& header : rule.headers)
                if (MatchesPlace(name, header)) return;
            Report(path, line, "includes <" + name + ">, a library header " + folder + " may not use");
            return;
        }
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos) {
            Report(path, line, "includes \"" + name + "\" without its folder");
            return;
        }
        const std::string target = name.substr(0, slash);
        if (target == folder) {
            NoteModuleInclude(path, folder, line, name);
            return;
        }
        if (rule.folders.count(target)) return;
        Report(path, line, "includes " + name + ", but " + Allowed(folder, rule) + " (docs/design.md)");
    }

    bool MayUseMessages(const std::string& path) const {
        return std::any_of(rules.messagePlaces.begin(), rules.messagePlaces.end(),
                           [&](const std::string& place) { return MatchesPlace(path, place); });
    }

    // An include line: its name checked, or a report that it has none written out.
    void CheckIncludeLine(const std::string& path, const std::string& folder, const FolderRule& rule,
                          int line, const std::string& codeLine, const std::string& writtenLine,
                          std::size_t after, bool mayUseMessages) {
        const std::size_t open = codeLine.find_first_not_of(" \t", after);
        std::size_t end = std::string::npos;
        if (open != std::string::npos && (codeLine[open] == '<' || codeLine[open] == '"'))
            end = writtenLine.find(codeLine[open] == '<' ? '>' : '"', open + 1);
        if (end == std::string::npos) {
            Report(path, line, "includes through a macro or an unwritten name; name the header itself");
            return;
        }
        const std::string name = writtenLine.substr(open + 1, end - open - 1);
        CheckInclude(path, folder, rule, line, codeLine[open], name);
        if (mayUseMessages) return;
        for (const auto& word : rules.messageWords)
            if (name == word)
                Report(path, line, "includes " + name + " outside the typed editing-component layer");
    }

    void CheckFile(const std::string& path, const std::string& text) {
        const std::string folder = FolderOf(path);
        const auto found = rules.folders.find(folder);
        if (found == rules.folders.end()) {
            Report(path, 1, "is in " + folder + ", a folder the dependency rule does not name");
            return;
        }
        const FolderRule& rule = found->second;
        const bool mayUseMessages = MayUseMessages(path);
        // Only code is searched; include lines are read from the text as written.
        std::istringstream code(CodeOnly(text));
        std::istringstream written(text);
        std::string codeLine, writtenLine;
        for (int line = 1; std::getline(code, codeLine) && std::getline(written, writtenLine); ++line) {
            const std::size_t hash = codeLine.find_first_not_of(" \t");
            if (hash != std::string::npos && codeLine[hash] == '#') {
                const std::size_t word = codeLine.find_first_not_of(" \t", hash + 1);
                if (word != std::string::npos && codeLine.compare(word, 7, "include") == 0) {
                    std::size_t after = word + 7;
                    while (after < codeLine.size() && IsIdentifierChar(codeLine[after]))
                        ++after;  // include_next
                    CheckIncludeLine(path, folder, rule, line, codeLine, writtenLine, after, mayUseMessages);
                    continue;
                }
            }
            if (mayUseMessages) continue;
            for (const auto& word : rules.messageWords)
                if (FindWord(codeLine, word) != std::string::npos)
                    Report(path, line, "uses " + word + " outside the typed editing-component layer");
        }
    }

    // Module pairs of one folder that include each other, and larger include loops.
    void CheckModuleLoops() {
        for (const auto& [folder, graph] : modules) {
            if (rules.loopFolders.count(folder)) continue;
            for (const auto& [from, edges] : graph)
                for (const auto& [to, place] : edges) {
                    if (to < from) continue;
                    const auto back = graph.find(to);
                    if (back == graph.end() || !back->second.count(from)) continue;
                    const ModuleInclude& other = back->second.at(from);
                    Report(place.path, place.line,
                           from + " and " + to + " include each other (src/" + other.path + ":" +
                               std::to_string(other.line) + ")");
                }
            for (const auto& group : IncludeLoops(graph)) {
                if (group.size() < 3) continue;  // a pair, reported above
                std::string members;
                for (const auto& module : group) members += (members.empty() ? "" : ", ") + module;
                const auto& edges = graph.at(group.front());
                const auto into = std::find_if(edges.begin(), edges.end(), [&](const auto& edge) {
                    return std::binary_search(group.begin(), group.end(), edge.first);
                });
                const ModuleInclude& first = into->second;
                Report(first.path, first.line,
                       "is in an include loop of " + std::to_string(group.size()) + " modules: " + members);
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vostrel_check_layers <design.md> <src folder>\n";
        return kUnreadable;
    }
    Rules rules;
    if (!ReadRules(ReadFile(argv[1]), rules)) {
        std::cerr << argv[1] << ": the dependency tables are missing or malformed\n";
        return kUnreadable;
    }
    const fs::path root = argv[2];
    std::error_code error;
    if (!fs::is_directory(root, error)) {
        std::cerr << argv[2] << ": not a folder\n";
        return kUnreadable;
    }
    const std::vector<std::string> files = source_text::ListFiles(root, error);
    if (error) {
        std::cerr << argv[2] << ": " << error.message() << "\n";
        return kUnreadable;
    }
    Checker checker{rules, 0, {}};
    std::size_t read = 0;
    for (const auto& path : files) {
        const std::string bytes = ReadFile(root / path);
        if (!IsText(bytes)) continue;
        checker.CheckFile(path, bytes);
        ++read;
    }
    checker.CheckModuleLoops();
    if (checker.crossings > 0) {
        std::cout << checker.crossings << " crossing(s) of the dependency rule\n";
        return kCrossings;
    }
    std::cout << read << " files follow the dependency rule\n";
    return kClean;
}

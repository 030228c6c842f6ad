// Checks the source tree against the dependency rule of docs/design.md: every
// #include of a program header names a folder the including folder may use, every
// #include <...> is the C++ standard library or a library header the folder may use,
// no include climbs with "..", is written other than plainly or names its file through a
// macro, the editing component's raw messages appear only where the rule allows them
// (also in longer names, and no token paste can make them), and the modules of a folder
// (x.h with x.cpp) do not include each other in a loop. Every file under the folder is
// read as the compiler reads it (a byte-order mark at its start skipped, a lone carriage
// return taken for a line break, continued lines joined, "%:" taken for "#", form feeds
// and vertical tabs taken for blanks), whatever its extension; a file that is not text,
// a symbolic link or anything else that is not a plain file or folder is a crossing
// itself, as what it holds cannot be checked. The tables are read from the design
// document itself, so the rule has one text.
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
using source_text::DirectiveOf;
using source_text::IsIdentifierChar;
using source_text::IsIdentifierStart;
using source_text::IsLineBlank;
using source_text::IsText;
using source_text::JoinContinuedLines;
using source_text::kLineBlanks;
using source_text::NamesIn;
using source_text::NormalizeSource;
using source_text::ReadFile;
using source_text::SpellDigraphs;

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
    std::vector<std::string> messageNames;    // names that are raw component messages
    std::vector<std::string> messageHeaders;  // headers that declare them
    std::vector<std::string> messagePlaces;   // where they may appear ("x/" a folder)
    std::set<std::string> loopFolders;        // folders whose modules may still form include loops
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
    for (auto& word : CodeWords(messageRows[0][0]))
        (word.find_first_of("/.") == std::string::npos ? rules.messageNames : rules.messageHeaders)
            .push_back(word);
    rules.messagePlaces = CodeWords(messageRows[0][1]);
    const auto loopRows = TableRows(document, kLoopTableHead);
    if (loopRows.size() != 1 || loopRows[0].empty()) return false;
    for (auto& folder : CodeWords(loopRows[0][0])) rules.loopFolders.insert(folder);
    return !rules.folders.empty() && !rules.messageNames.empty() && !rules.messagePlaces.empty();
}

// A standard library header: a name without a dot or a slash (<vector>, <cstdio>).
bool IsStandardHeader(std::string_view name) {
    return name.find_first_of("./") == std::string_view::npos;
}

bool MatchesPlace(std::string_view path, std::string_view place) {
    return place.back() == '/' ? path.rfind(place, 0) == 0 : path == place;
}

// The parts of an include path between its slashes.
std::vector<std::string_view> PathParts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        parts.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Whether the include path has a ".." part: it would reach a folder other than the one
// it names, through the include folders of any layer.
bool ClimbsUp(std::string_view name) {
    const auto parts = PathParts(name);
    return std::find(parts.begin(), parts.end(), "..") != parts.end();
}

// Whether the include path is written plainly: not from the root, without a "." part or
// a doubled slash. Written otherwise, it names a header under a name that is not its own.
bool IsWrittenPlainly(std::string_view name) {
    for (const auto part : PathParts(name))
        if (part.empty() || part == ".") return false;
    return true;
}

// Whether `word` (one of the component's names) stands in the name where a part of the
// name begins: at its start, after an underscore, or anywhere when it begins with a
// capital (a part of a name written in capitals or camel case). So SendEditorMessageText,
// kSCI_LIMIT and sci_alias carry the component's names, kFirstNonAscii and Scintilla do not.
bool CarriesWord(std::string_view name, std::string_view word) {
    const bool capital = word.front() >= 'A' && word.front() <= 'Z';
    for (std::size_t at = name.find(word); at != std::string_view::npos; at = name.find(word, at + 1))
        if (capital || at == 0 || name[at - 1] == '_') return true;
    return false;
}

// The module a program file belongs to: its path without the extension (x.h and x.cpp
// are one module).
std::string ModuleOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path
                                                                                   : path.substr(0, dot);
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

// Where the name of a header begins to be looked for in an include line (#include,
// #include_next, #import), or npos for any other line.
std::size_t IncludeDirectiveEnd(std::string_view line) {
    const std::string_view directive = DirectiveOf(line);
    if (directive != "include" && directive != "include_next" && directive != "import")
        return std::string_view::npos;
    return static_cast<std::size_t>(directive.data() - line.data()) + directive.size();
}

// The parameters of the macro a #define line defines, "__VA_ARGS__" and "__VA_OPT__"
// among them; none for any other line or a macro without parameters.
std::set<std::string> MacroParameters(std::string_view line) {
    const std::string_view directive = DirectiveOf(line);
    if (directive != "define") return {};
    std::size_t at =
        line.find_first_not_of(kLineBlanks, static_cast<std::size_t>(directive.data() - line.data()) + 6);
    while (at < line.size() && IsIdentifierChar(line[at])) ++at;  // the macro's name
    if (at >= line.size() || line[at] != '(') return {};          // "(" right after the name
    const std::size_t close = std::min(line.find(')', at), line.size());
    std::set<std::string> parameters{"__VA_ARGS__", "__VA_OPT__"};
    for (const auto& [place, name] : NamesIn(line.substr(at, close - at))) parameters.emplace(name);
    return parameters;
}

// The operand a paste ("##" at `at`) starts from: the name left of it, or left of the
// paste before it when they form a chain (a ## b ## c starts from a); "" when that
// operand is no name.
std::string_view PasteStart(std::string_view line, std::size_t at) {
    auto blanksBefore = [&](std::size_t end) {
        while (end > 0 && IsLineBlank(line[end - 1])) --end;
        return end;
    };
    for (;;) {
        const std::size_t end = blanksBefore(at);
        std::size_t begin = end;
        while (begin > 0 && IsIdentifierChar(line[begin - 1])) --begin;
        const std::size_t before = blanksBefore(begin);
        if (begin == end || before < 2 || line.compare(before - 2, 2, "##") != 0)
            return line.substr(begin, end - begin);
        at = before - 2;
    }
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
        if (from == to) return;
        auto& edges = modules[folder][from];
        if (!edges.count(to)) edges[to] = {path, line};
    }

    void CheckInclude(const std::string& path, const std::string& folder, const FolderRule& rule, int line,
                      char open, const std::string& name) {
        if (ClimbsUp(name)) {
            Report(path, line, "includes " + name + ", a path that climbs with ..");
            return;
        }
        if (!IsWrittenPlainly(name)) {
            Report(path, line,
                   "includes " + name + ", a path not written plainly (from the root, a . part or //)");
            return;
        }
        const std::size_t slash = name.find('/');
        // A program folder named in <...> is reached through the same include folders.
        const bool namesProgramFolder =
            slash != std::string::npos && rules.folders.count(name.substr(0, slash));
        if (open == '<' && !namesProgramFolder) {
            if (IsStandardHeader(name) || rule.anyHeader) return;
            for (const auto& header : rule.headers)
                if (MatchesPlace(name, header)) return;
            Report(path, line, "includes <" + name + ">, a library header " + folder + " may not use");
            return;
        }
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
        const std::size_t open = codeLine.find_first_not_of(kLineBlanks, after);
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
        const std::string named = fs::path(name).lexically_normal().generic_string();
        for (const auto& header : rules.messageHeaders)
            if (named == header)
                Report(path, line, "includes " + header + " outside the typed editing-component layer");
    }

    // Names that carry one of the component's names, outside the places that may use them.
    void CheckNames(const std::string& path, int line, std::string_view codeLine) {
        std::set<std::string_view> reported;
        for (const auto& [place, name] : NamesIn(codeLine))
            for (const auto& word : rules.messageNames)
                if (CarriesWord(name, word) && reported.insert(name).second)
                    Report(path, line,
                           "uses " + std::string(name) + " outside the typed editing-component layer");
    }

    // Whether a name pasted onto `start` could be one of the component's names: `start`
    // begins one of them, or one of them begins `start`.
    const std::string* BegunMessageName(std::string_view start) const {
        for (const auto& word : rules.messageNames)
            if (word.starts_with(start) || start.starts_with(word)) return &word;
        return nullptr;
    }

    // Token pastes ("##") of a line: each must start from a name written out in the macro
    // that begins none of the component's names. One that starts from a parameter could
    // make any name, also from pieces that are no names of the component themselves
    // (a macro that pastes its arguments, handed "tk::SendEditor" and "Message").
    void CheckPastes(const std::string& path, int line, std::string_view codeLine) {
        const std::set<std::string> parameters = MacroParameters(codeLine);
        for (std::size_t at = codeLine.find("##"); at != std::string_view::npos;
             at = codeLine.find("##", at + 2)) {
            const std::string_view start = PasteStart(codeLine, at);
            if (start.empty() || !IsIdentifierStart(start.front())) continue;
            if (parameters.count(std::string(start))) {
                Report(path, line,
                       "pastes onto " + std::string(start) +
                           ", a macro parameter: a paste must start from a name written out");
            } else if (const std::string* word = BegunMessageName(start)) {
                Report(path, line, "pastes onto " + std::string(start) + ", which can begin " + *word);
            }
        }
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
        const std::string joined = JoinContinuedLines(NormalizeSource(text));
        std::string codeText = CodeOnly(joined);
        SpellDigraphs(codeText);
        std::istringstream code(codeText);
        std::istringstream written(joined);
        std::string codeLine, writtenLine;
        for (int line = 1; std::getline(code, codeLine) && std::getline(written, writtenLine); ++line) {
            CheckPastes(path, line, codeLine);
            const std::size_t after = IncludeDirectiveEnd(codeLine);
            if (after != std::string::npos) {
                CheckIncludeLine(path, folder, rule, line, codeLine, writtenLine, after, mayUseMessages);
                continue;
            }
            if (!mayUseMessages) CheckNames(path, line, codeLine);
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

// What a path under the source folder is. Only plain files are read: a link may lead
// anywhere (a folder of another layer, a file outside the tree) and would be read, if at
// all, under a name that is not its own.
enum class EntryKind { File, Link, Other };

struct Entry {
    std::string path;  // relative to the source folder
    EntryKind kind = EntryKind::File;
    bool operator<(const Entry& other) const { return path < other.path; }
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
    std::vector<Entry> entries;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code kindError;
        const bool link = it->is_symlink(kindError);
        if (!link && it->is_directory(kindError)) continue;
        const EntryKind kind = link                             ? EntryKind::Link
                               : it->is_regular_file(kindError) ? EntryKind::File
                                                                : EntryKind::Other;
        entries.push_back({it->path().lexically_relative(root).generic_string(), kind});
    }
    if (error) {
        std::cerr << argv[2] << ": " << error.message() << "\n";
        return kUnreadable;
    }
    std::sort(entries.begin(), entries.end());
    Checker checker{rules, 0, {}};
    std::size_t read = 0;
    for (const auto& [path, kind] : entries) {
        if (kind == EntryKind::Link) {
            checker.Report(path, 1, "is a symbolic link; the source tree holds plain files and folders only");
            continue;
        }
        if (kind == EntryKind::Other) {
            checker.Report(path, 1, "is neither a plain file nor a folder");
            continue;
        }
        const std::string bytes = ReadFile(root / path);
        if (!IsText(bytes)) {
            checker.Report(path, 1,
                           "holds a NUL byte: it is not text, so what it includes cannot be checked");
            continue;
        }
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

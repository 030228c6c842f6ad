// Checks the source tree against the dependency rule of docs/design.md: every
// #include of a program header names a folder the including folder may use, every
// #include <...> is the C++ standard library or a library header the folder may use,
// and the editing component's raw messages appear only where the rule allows them.
// The two tables are read from the design document itself, so the rule has one text.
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

namespace fs = std::filesystem;

namespace {

constexpr int kClean = 0;
constexpr int kCrossings = 1;
constexpr int kUnreadable = 2;

constexpr std::string_view kFolderTableHead = "| Folder |";
constexpr std::string_view kMessageTableHead = "| Editing-component messages |";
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
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    return !rules.folders.empty() && !rules.messageWords.empty() && !rules.messagePlaces.empty();
}

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Blanks a raw string literal R"delim(...)delim" whose opening quote is at `quote`
// (line breaks kept); the position of its closing quote, or the end of the text.
std::size_t BlankRawString(std::string& text, std::size_t quote) {
    const std::size_t open = text.find('(', quote);
    if (open == std::string::npos) return text.size();
    const std::string closing = ")" + text.substr(quote + 1, open - quote - 1) + "\"";
    std::size_t end = text.find(closing, open);
    end = end == std::string::npos ? text.size() : end + closing.size() - 1;
    for (std::size_t i = quote + 1; i < end && i < text.size(); ++i)
        if (text[i] != '\n') text[i] = ' ';
    return end;
}

// The source with comments and the contents of string and character literals blanked
// (line breaks kept), so only code is searched; include lines are read from the text
// as written.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    enum { Code, LineComment, BlockComment, String, Char } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const char next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
            case Code:
                if (c == 'R' && next == '"' && (i == 0 || !IsIdentifierChar(out[i - 1]))) {
                    i = BlankRawString(out, i + 1);
                    continue;
                }
                if (c == '/' && next == '/')
                    state = LineComment;
                else if (c == '/' && next == '*')
                    state = BlockComment;
                else if (c == '"')
                    state = String;
                else if (c == '\'')
                    state = Char;
                else
                    continue;
                if (state == LineComment || state == BlockComment) out[i] = ' ';
                break;
            case LineComment:
                if (c == '\n')
                    state = Code;
                else
                    out[i] = ' ';
                break;
            case BlockComment:
                if (c == '*' && next == '/') {
                    out[i] = out[i + 1] = ' ';
                    ++i;
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
            case String:
            case Char:
                if (c == '\n') {
                    state = Code;  // an unclosed literal ends with its line
                } else if (c == '\\') {
                    out[i] = ' ';
                    if (i + 1 < out.size() && out[i + 1] != '\n') out[++i] = ' ';
                } else if ((state == String && c == '"') || (state == Char && c == '\'')) {
                    state = Code;
                } else if (c != '\n') {
                    out[i] = ' ';
                }
                break;
        }
    }
    return out;
}

// A standard library header: a name without a dot or a slash (<vector>, <cstdio>).
bool IsStandardHeader(std::string_view name) {
    return name.find_first_of("./") == std::string_view::npos;
}

bool MatchesPlace(std::string_view path, std::string_view place) {
    return place.back() == '/' ? path.rfind(place, 0) == 0 : path == place;
}

struct Checker {
    const Rules& rules;
    int crossings = 0;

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

    void CheckInclude(const std::string& path, const std::string& folder, const FolderRule& rule, int line,
                      char open, const std::string& name) {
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
        if (target == folder || rule.folders.count(target)) return;
        Report(path, line, "includes " + name + ", but " + Allowed(folder, rule) + " (docs/design.md)");
    }

    bool MayUseMessages(const std::string& path) const {
        return std::any_of(rules.messagePlaces.begin(), rules.messagePlaces.end(),
                           [&](const std::string& place) { return MatchesPlace(path, place); });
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
        std::istringstream code(CodeOnly(text));
        std::istringstream written(text);
        std::string codeLine, writtenLine;
        for (int line = 1; std::getline(code, codeLine) && std::getline(written, writtenLine); ++line) {
            const std::size_t hash = codeLine.find_first_not_of(" \t");
            if (hash != std::string::npos && codeLine[hash] == '#') {
                const std::size_t word = codeLine.find_first_not_of(" \t", hash + 1);
                if (word != std::string::npos && codeLine.compare(word, 7, "include") == 0) {
                    const std::size_t open = writtenLine.find_first_of("<\"", word + 7);
                    if (open != std::string::npos) {
                        const char close = writtenLine[open] == '<' ? '>' : '"';
                        const std::size_t end = writtenLine.find(close, open + 1);
                        if (end != std::string::npos) {
                            const std::string name = writtenLine.substr(open + 1, end - open - 1);
                            CheckInclude(path, folder, rule, line, writtenLine[open], name);
                            if (!mayUseMessages) {
                                for (const auto& word : rules.messageWords)
                                    if (name == word)
                                        Report(path, line,
                                               "includes " + name +
                                                   " outside the typed editing-component layer");
                            }
                        }
                    }
                    continue;
                }
            }
            if (mayUseMessages) continue;
            for (const auto& word : rules.messageWords)
                if (codeLine.find(word) != std::string::npos)
                    Report(path, line, "uses " + word + " outside the typed editing-component layer");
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
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string extension = it->path().extension().string();
        if (extension == ".h" || extension == ".cpp" || extension == ".mm")
            files.push_back(fs::relative(it->path(), root).generic_string());
    }
    if (error) {
        std::cerr << argv[2] << ": " << error.message() << "\n";
        return kUnreadable;
    }
    std::sort(files.begin(), files.end());
    Checker checker{rules};
    for (const auto& path : files) checker.CheckFile(path, ReadFile(root / path));
    if (checker.crossings > 0) {
        std::cout << checker.crossings << " crossing(s) of the dependency rule\n";
        return kCrossings;
    }
    std::cout << files.size() << " files follow the dependency rule\n";
    return kClean;
}

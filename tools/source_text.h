// What the source checks of tools/ share: reading a file, telling text from other
// bytes, listing a tree's files, reading a source as the compiler reads it (its marks and
// line ends, continued lines, digraphs, directives), and the code of a source with its
// comments and literals blanked out.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace source_text {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

inline bool IsIdentifierStart(char c) {
    return IsIdentifierChar(c) && !(c >= '0' && c <= '9');
}

// A name in a text and where it begins.
struct NameAt {
    std::size_t at = 0;
    std::string_view name;
};

// The names in a text, in order (numbers passed over).
inline std::vector<NameAt> NamesIn(std::string_view text) {
    std::vector<NameAt> names;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsIdentifierChar(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsIdentifierChar(text[i])) ++i;
        if (IsIdentifierStart(text[start])) names.push_back({start, text.substr(start, i - start)});
    }
    return names;
}

// The blanks the compiler allows within a line, also before and inside a directive.
inline constexpr std::string_view kLineBlanks = " \t\f\v";

inline bool IsLineBlank(char c) {
    return kLineBlanks.find(c) != std::string_view::npos;
}

// The source as the compiler takes it before reading a line: a UTF-8 byte-order mark at
// its start dropped (the compiler skips it, so a directive right after it is one), and
// every line end the compiler knows (a line feed, a carriage return and a line feed, a
// carriage return alone) written as a line feed. Every line keeps its number.
inline std::string NormalizeSource(const std::string& bytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const std::size_t start = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    std::string text;
    text.reserve(bytes.size() - start);
    for (std::size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            text.push_back(bytes[i]);
        else if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
            text.push_back('\n');
    }
    return text;
}

// The text with every line that ends in a backslash joined to the next, as the compiler
// joins them before it reads a name or a directive. The line breaks taken out are put
// back after the joined line, so every later line keeps its number; a joined line is
// reported at its first.
inline std::string JoinContinuedLines(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    int joined = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            std::size_t end = i + 1;
            while (end < text.size() && (IsLineBlank(text[end]) || text[end] == '\r')) ++end;
            if (end < text.size() && text[end] == '\n') {
                ++joined;
                i = end;
                continue;
            }
        }
        out.push_back(text[i]);
        if (text[i] == '\n') {
            out.append(static_cast<std::size_t>(joined), '\n');
            joined = 0;
        }
    }
    out.append(static_cast<std::size_t>(joined), '\n');
    return out;
}

// The code with the digraphs of "#" and "##" ("%:", "%:%:") written as those, keeping
// every column.
inline void SpellDigraphs(std::string& code) {
    for (std::size_t at = code.find("%:"); at != std::string::npos; at = code.find("%:", at + 1)) {
        code[at] = '#';
        code[at + 1] = ' ';
        if (code.compare(at + 2, 2, "%:") == 0) {
            code.replace(at + 1, 3, "#  ");
            at += 2;
        }
    }
}

// The directive a line of code holds ("include" for "#  include ..."), or "".
inline std::string_view DirectiveOf(std::string_view line) {
    const std::size_t hash = line.find_first_not_of(kLineBlanks);
    if (hash == std::string_view::npos || line[hash] != '#') return {};
    const std::size_t word = line.find_first_not_of(kLineBlanks, hash + 1);
    if (word == std::string_view::npos) return {};
    std::size_t end = word;
    while (end < line.size() && IsIdentifierChar(line[end])) ++end;
    return line.substr(word, end - word);
}

// Blanks a raw string literal R"delim(...)delim" whose opening quote is at `quote`
// (line breaks kept); the position of its closing quote, or the end of the text.
inline std::size_t BlankRawString(std::string& text, std::size_t quote) {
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
// (line breaks kept), so only code is searched.
inline std::string CodeOnly(const std::string& text) {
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

// Whether the file's bytes are text: no NUL among them.
inline bool IsText(const std::string& bytes) {
    return bytes.find('\0') == std::string::npos;
}

// The regular files below `root`, as paths relative to it with "/" separators, sorted.
inline std::vector<std::string> ListFiles(const std::filesystem::path& root, std::error_code& error) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace source_text

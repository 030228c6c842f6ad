// What the source checks of tools/ share: reading a file, telling text from other
// bytes, listing a tree's files, and the code of a source with its comments and
// literals blanked out.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

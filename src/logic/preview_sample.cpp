/*
 * Turns the fixed sample lines into preview text with one style byte per character. ExpandMarkers
 * first swaps each line's tab and quote markers for real characters and a line feed is appended;
 * BuildStyledSample then walks that line, drops every brace marker and sets the current style from
 * the caller's lookup of the prefixed name, with {.} giving 0. The line feed resets the style, so
 * no style carries over into the next line.
 */
#include "logic/preview_sample.h"

#include <array>

namespace core {
namespace {

constexpr std::array<std::string_view, 17> kSampleLines = {
    "{Directive}#If{.} TARGET={String}''GLFW''",
    "{Keyword}Const {Const}THIS{.}:{Type}Int = {Identifier}THAT",
    "{Keyword}Global {Global}globVar{.}:{Type}Int = {Number}1",
    "{Directive}#EndIf",
    "",
    "{Keyword}Class {Class}myClass",
    "{TAB}{Keyword}Function {Identifier}myFunc{.}:{Type}Int{.}()",
    "{TAB}{TAB}{Keyword}Local {Local}locVar{.}:{Type}Int{.} = {Number}10",
    "{TAB}{TAB}{Keyword}Return {Local}locVar",
    "{TAB}{Keyword}End Function",
    "{TAB}",
    "{TAB}{Comment}' Set integer n",
    "{TAB}{Keyword}Field {Field}n{.}:{Type}Int{.} = {Identifier}myFunc{.}()",
    "{Keyword}End {Keyword}Class",
    "",
    "{Remark}#Rem BLOCK COMMENT",
    "{Remark}#End",
};

constexpr std::string_view kTabMarker = "{TAB}";
constexpr std::string_view kQuoteMarker = "''";
constexpr std::string_view kPlainStyleName = ".";
constexpr std::string_view kStylePrefix = "#SWSS_";

// The line with its tab and quote markers replaced.
std::string ExpandMarkers(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        // substr clamps at the end of the text, so a marker cut short by the line's end compares
        // unequal instead of reading past it.
        if (raw.substr(i, kTabMarker.size()) == kTabMarker) {
            out += '\t';
            i += kTabMarker.size();
        } else if (raw.substr(i, kQuoteMarker.size()) == kQuoteMarker) {
            out += '"';
            i += kQuoteMarker.size();
        } else {
            out += raw[i++];
        }
    }
    return out;
}

}  // namespace

std::span<const std::string_view> PreviewSampleLines() {
    return kSampleLines;
}

StyledSample BuildStyledSample(std::span<const std::string_view> lines,
                               const std::function<int(const std::string& name)>& styleOfName) {
    StyledSample sample;
    for (std::string_view raw : lines) {
        const std::string line = ExpandMarkers(raw) + "\n";
        int style = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '{') {
                // A marker without its "}" runs to the line's end; the line still ends.
                auto close = line.find('}', i + 1);
                const bool closed = close != std::string::npos;
                // Example: for "{ab\n" (size 4) close becomes 3, the line feed, and name is "ab".
                // i is set to 2, so the loop's ++i lands on the line feed, which is still written
                // out and resets the style.
                if (!closed) close = line.size() - 1;
                const std::string name = line.substr(i + 1, close - i - 1);
                style = name == kPlainStyleName ? 0 : styleOfName(std::string(kStylePrefix) + name);
                // For a closed marker i rests on the "}", and the loop's ++i steps past it.
                i = closed ? close : close - 1;
                continue;
            }
            if (line[i] == '\n') style = 0;
            sample.text += line[i];
            sample.styles.push_back(static_cast<std::uint8_t>(style));
        }
    }
    return sample;
}

}  // namespace core

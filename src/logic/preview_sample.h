// The sample program of the settings window's preview page: fixed lines in which a
// style name in braces switches the style of the text after it.
//   {Name}  the lexer style the runtime name table gives "#SWSS_" + Name (0 when absent)
//   {.}     style 0
//   {TAB}   a tab character
//   ''      a double quote
// Every line ends with a line feed, which resets the style to 0 and is itself style 0.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The text and one style number per byte of it.
struct StyledSample {
    std::string text;
    std::vector<std::uint8_t> styles;
};

std::span<const std::string_view> PreviewSampleLines();
// `styleOfName` gets the full runtime name ("#SWSS_Keyword").
StyledSample BuildStyledSample(std::span<const std::string_view> lines,
                               const std::function<int(const std::string& name)>& styleOfName);

}  // namespace core

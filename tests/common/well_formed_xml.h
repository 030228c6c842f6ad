// A strict XML parser's verdict on a page: the HTML export declares XHTML, so every page
// it writes must parse as XML. Used by the export's tests and its fuzz target.
#pragma once

#include <expat.h>

#include <string>
#include <string_view>

namespace test {

// "" when the text is well-formed XML; else the parser's message and the line and column.
inline std::string CheckWellFormedXml(std::string_view text) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return "no parser";
    std::string problem;
    if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_ERROR) {
        problem = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
                  std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                  std::to_string(XML_GetCurrentColumnNumber(parser));
    }
    XML_ParserFree(parser);
    return problem;
}

}  // namespace test

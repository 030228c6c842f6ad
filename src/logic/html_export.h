// The HTML export: a document as a stand-alone XHTML 1.0 Strict page that looks like the
// editor (its font, the theme's background and style colours and font styles, the
// document's indentation width as tab size), made from plain values: the text's bytes,
// one style byte per text byte, the theme, a few settings and the document's name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "logic/platform_rules.h"
#include "logic/themes.h"

namespace editor {

struct HtmlExportSettings {
    std::string fontName;            // FontName
    int fontSize = 0;                // FontSize, points
    int tabWidth = 0;                // TabWidth: the tab size when the text shows no indentation
    bool syntaxHighlighting = true;  // SyntaxHighlighting: without it no style rules and no spans
};

// The CSS declarations of lexer style 0..15: its colour, and the font weight, style
// and decoration for style 0 and for every style whose style bits differ from style 0's.
std::string GetStyleCss(const core::ThemeTable& theme, int style);

// The bytes of the page. The text is walked character by character (a byte of a broken
// UTF-8 sequence counts as one); a character's style is the style byte at its first
// byte (0 where `styles` ends). Each run of one style other than plain text (0) is one
// span; "&", "<" and ">" are escaped; CR LF, CR and LF all become one LF. The name is
// escaped for the title and the font name quoted in the style sheet, so neither can add
// markup.
std::string WriteHtmlExport(std::string_view text, std::span<const std::uint8_t> styles,
                            const core::ThemeTable& theme, const HtmlExportSettings& settings,
                            std::string_view name);

// Where the export's file requester starts: the folder last exported to when this same
// document was the one exported last; the current folder for an untitled document;
// else the document's path with ".htm" appended.
std::string SuggestHtmlExportPath(std::string_view documentPath, std::string_view lastExportedDocument,
                                  std::string_view lastExportFolder, std::string_view currentFolder,
                                  const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace editor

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

// The same page written a piece at a time, so that a large document can be exported
// without holding the window: the head, then the text's bytes in any number of pieces,
// then the end. Written whole, the pieces give WriteHtmlExport's page.
struct HtmlBodyWriter {
    std::size_t position = 0;  // the next byte of the text to convert
    std::uint8_t current = 0;  // the style of the run written last
    bool afterCR = false;      // the byte before `position` was a CR
    bool highlighting = true;
};
// Appends the head; `text` (the whole text) gives the indentation width.
HtmlBodyWriter BeginHtmlExport(std::string& out, std::string_view text, const core::ThemeTable& theme,
                               const HtmlExportSettings& settings, std::string_view name);
// Converts the text from the writer's position up to `end`; a character that starts
// before `end` is converted whole. `styles` holds the style bytes of the text from byte
// `stylesFirst` on (bytes outside it count as plain text).
void ContinueHtmlExport(HtmlBodyWriter& writer, std::string& out, std::string_view text,
                        std::span<const std::uint8_t> styles, std::size_t stylesFirst, std::size_t end);
// The same from a part of the text that is held apart from the rest: `part` holds the
// text's bytes from byte `partFirst` on, and `partStyles` their styles. The part must
// reach kHtmlExportPartMargin bytes past `end` where the text goes on, so that a
// character starting before `end` is read whole.
inline constexpr std::size_t kHtmlExportPartMargin = 3;  // the bytes after a character's first
void ContinueHtmlExportFromPart(HtmlBodyWriter& writer, std::string& out, std::string_view part,
                                std::size_t partFirst, std::span<const std::uint8_t> partStyles,
                                std::size_t end);
// Closes the last run and appends the end of the page.
void FinishHtmlExport(HtmlBodyWriter& writer, std::string& out);

// Where the export's file requester starts: the folder last exported to when this same
// document was the one exported last; the current folder for an untitled document;
// else the document's path with ".htm" appended.
std::string SuggestHtmlExportPath(std::string_view documentPath, std::string_view lastExportedDocument,
                                  std::string_view lastExportFolder, std::string_view currentFolder,
                                  const core::PlatformRules& rules = core::CurrentPlatformRules());

}  // namespace editor

#include "logic/html_export.h"

#include <algorithm>
#include <array>

#include "logic/colors.h"
#include "logic/ids.h"
#include "logic/indentation.h"
#include "logic/paths.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kDocumentType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
constexpr std::string_view kExportExtension = ".htm";
constexpr int kStyledStyleCount = 16;  // lexer styles 0..15
constexpr std::uint8_t kPlainStyle = core::SWSS_Normal;
constexpr std::uint8_t kNoStyle = core::SWSS_Null;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDeleteCode = 0x7F;

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD
// Control characters are shown as their pictures (U+2400 + code, U+2421 for delete):
// XML allows none of them but tab and line ends, and a reader should see that one is there.
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;
constexpr char32_t kNotCharacterFFFE = 0xFFFE;
constexpr char32_t kNotCharacterFFFF = 0xFFFF;

bool StandsOutsideSpans(std::uint8_t style) {
    return style == kPlainStyle || style == kNoStyle;
}

// A control character the page cannot hold as it is.
constexpr bool IsHiddenControl(unsigned char c) {
    return (c < kFirstPrintable && c != '\t' && c != kCR && c != kLF) || c == kDeleteCode;
}

// Appends the character at `pos` as the page may hold it and returns its length in bytes:
// a byte that starts no valid UTF-8 sequence becomes U+FFFD, as do the two code points XML
// forbids (U+FFFE, U+FFFF); a control character becomes its picture. Everything else,
// markup characters included, is copied: the callers escape those.
std::size_t AppendXmlCharacter(std::string& out, std::string_view text, std::size_t pos) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < kFirstNonAscii) {
        if (c == kDeleteCode)
            core::AppendUtf8(out, kDeletePicture);
        else if (IsHiddenControl(c))
            core::AppendUtf8(out, kControlPictures + c);
        else
            out += static_cast<char>(c);
        return 1;
    }
    int length = 1;
    const char32_t cp = DecodeUtf8At(text, pos, &length);
    if (length == 1 || cp == kNotCharacterFFFE || cp == kNotCharacterFFFF)
        out += kReplacementUtf8;
    else
        out.append(text.data() + pos, static_cast<std::size_t>(length));
    return static_cast<std::size_t>(length);
}

void AppendEscapedText(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        switch (text[pos]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                pos += AppendXmlCharacter(out, text, pos);
                continue;
        }
        ++pos;
    }
}

// A CSS string in single quotes. Quotes and backslashes are escaped, and so are "<", ">"
// and "&" and control characters (as hex escapes), so the name can neither end the
// string nor the style element, whether the page is read as HTML or as XML.
void AppendCssString(std::string& out, std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out += '\'';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char ch = text[pos];
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= kFirstNonAscii) {
            pos += AppendXmlCharacter(out, text, pos);
            continue;
        }
        ++pos;
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < kFirstPrintable || c == kDeleteCode || c == '<' || c == '>' || c == '&') {
            out += '\\';
            if (c >= 0x10) out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
            out += ' ';
        } else {
            out += ch;
        }
    }
    out += '\'';
}

void AppendStyleDeclarations(std::string& out, const core::ThemeTable& theme, int style) {
    const core::ThemeEntry& row = theme[core::kStyleThemeMap[style]];
    const core::ThemeEntry& plainRow = theme[core::kStyleThemeMap[kPlainStyle]];
    out += "color:";
    out += core::FormatColor(row.color);
    out += "; ";
    if (style != kPlainStyle && row.style == plainRow.style) return;
    out += (row.style & core::kStyleBold) ? "font-weight:bold; " : "font-weight:normal; ";
    out += (row.style & core::kStyleItalic) ? "font-style:italic; " : "font-style:normal; ";
    out += (row.style & core::kStyleUnderline) ? "text-decoration:underline; " : "text-decoration:none; ";
}

void AppendHead(std::string& out, std::string_view text, const core::ThemeTable& theme,
                const HtmlExportSettings& settings, std::string_view name) {
    out += kUtf8Bom;
    out += kDocumentType;
    out += "<html>\n<head>\n<title>";
    AppendEscapedText(out, name);
    out += "</title>\n<style type='text/css'>\nbody { font-family:";
    AppendCssString(out, settings.fontName);
    out += ",monospace; font-size:";
    out += std::to_string(settings.fontSize);
    out += "pt;   white-space: pre;\n";
    const std::string width = std::to_string(DetectIndentWidth(text, settings.tabWidth));
    out += "  tab-size: " + width + ";\n";
    out += "  -moz-tab-size: " + width + ";\n";
    out += "  -o-tab-size: " + width + ";\n";
    out += "background-color:";
    out += core::FormatColor(theme[core::ThemeEditorBackground].color);
    out += "; ";
    AppendStyleDeclarations(out, theme, kPlainStyle);
    out += "}\n";
    if (settings.syntaxHighlighting) {
        for (int style = 1; style < kStyledStyleCount; ++style) {
            out += ".s" + std::to_string(style) + " { ";
            AppendStyleDeclarations(out, theme, style);
            out += "}\n";
        }
    }
    out += "</style>\n</head>\n\n<body>";
}

// Bytes the body writes otherwise than as they are.
constexpr bool IsSpecialInBody(unsigned char c) {
    return c == '&' || c == '<' || c == '>' || c == kCR || c == kLF || IsHiddenControl(c);
}

void AppendSpanOpening(std::string& out, std::uint8_t style) {
    // Made once: a styled source opens a span every few characters.
    static const std::array<std::string, 256> kOpenings = [] {
        std::array<std::string, 256> openings;
        for (std::size_t i = 0; i < openings.size(); ++i)
            openings[i] = "<span class='s" + std::to_string(i) + "'>";
        return openings;
    }();
    out += kOpenings[style];
}

// The style of the byte at `pos`; `styles` starts at byte `first` of the text, and bytes
// it does not cover are plain text.
std::uint8_t StyleAt(std::span<const std::uint8_t> styles, std::size_t first, std::size_t pos,
                     bool highlighting) {
    if (!highlighting) return kNoStyle;
    return pos >= first && pos - first < styles.size() ? styles[pos - first] : kPlainStyle;
}

}  // namespace

std::string GetStyleCss(const core::ThemeTable& theme, int style) {
    std::string out;
    if (style < 0 || style >= kStyledStyleCount) return out;
    AppendStyleDeclarations(out, theme, style);
    return out;
}

HtmlBodyWriter BeginHtmlExport(std::string& out, std::string_view text, const core::ThemeTable& theme,
                               const HtmlExportSettings& settings, std::string_view name) {
    AppendHead(out, text, theme, settings, name);
    HtmlBodyWriter writer;
    writer.current = kNoStyle;
    writer.highlighting = settings.syntaxHighlighting;
    return writer;
}

void ContinueHtmlExport(HtmlBodyWriter& writer, std::string& out, std::string_view text,
                        std::span<const std::uint8_t> styles, std::size_t stylesFirst, std::size_t end) {
    const bool highlighting = writer.highlighting;
    std::size_t pos = writer.position;
    end = std::min(end, text.size());
    while (pos < end) {
        // Plain ASCII of the current style is copied in one piece.
        std::size_t run = pos;
        while (run < end) {
            const unsigned char b = static_cast<unsigned char>(text[run]);
            if (b >= kFirstNonAscii || IsSpecialInBody(b) ||
                StyleAt(styles, stylesFirst, run, highlighting) != writer.current)
                break;
            ++run;
        }
        if (run > pos) {
            out.append(text.data() + pos, run - pos);
            writer.afterCR = false;
            pos = run;
            continue;
        }
        // One character that changes the style, needs escaping or is beyond ASCII.
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        const std::uint8_t style = StyleAt(styles, stylesFirst, pos, highlighting);
        if (style != writer.current) {
            if (!StandsOutsideSpans(writer.current)) out += "</span>";
            if (!StandsOutsideSpans(style)) AppendSpanOpening(out, style);
            writer.current = style;
        }
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case kCR:
                out += kLF;
                break;
            case kLF:
                if (!writer.afterCR) out += kLF;
                break;
            default:
                writer.afterCR = false;
                pos += AppendXmlCharacter(out, text, pos);
                continue;
        }
        writer.afterCR = c == kCR;
        ++pos;
    }
    writer.position = pos;
}

void ContinueHtmlExportFromPart(HtmlBodyWriter& writer, std::string& out, std::string_view part,
                                std::size_t partFirst, std::span<const std::uint8_t> partStyles,
                                std::size_t end) {
    if (writer.position < partFirst || end <= writer.position) return;
    writer.position -= partFirst;
    ContinueHtmlExport(writer, out, part, partStyles, 0, end - partFirst);
    writer.position += partFirst;
}

void FinishHtmlExport(HtmlBodyWriter& writer, std::string& out) {
    if (!StandsOutsideSpans(writer.current)) out += "</span>";
    writer.current = kNoStyle;
    out += "</body>\n</html>";
}

std::string WriteHtmlExport(std::string_view text, std::span<const std::uint8_t> styles,
                            const core::ThemeTable& theme, const HtmlExportSettings& settings,
                            std::string_view name) {
    std::string out;
    // The page holds at least the text; escapes and spans grow it as they come.
    constexpr std::size_t kHeadBytes = 4096;
    out.reserve(text.size() + kHeadBytes);
    HtmlBodyWriter writer = BeginHtmlExport(out, text, theme, settings, name);
    ContinueHtmlExport(writer, out, text, styles, 0, text.size());
    FinishHtmlExport(writer, out);
    return out;
}

std::string SuggestHtmlExportPath(std::string_view documentPath, std::string_view lastExportedDocument,
                                  std::string_view lastExportFolder, std::string_view currentFolder,
                                  const core::PlatformRules& rules) {
    if (!lastExportFolder.empty() && core::PathsEqual(documentPath, lastExportedDocument, rules))
        return std::string(lastExportFolder);
    if (documentPath.empty()) return std::string(currentFolder);
    return std::string(documentPath) + std::string(kExportExtension);
}

}  // namespace editor

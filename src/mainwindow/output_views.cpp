#include "mainwindow/output_views.h"

#include "compile/output_recognition.h"
#include "core/colors.h"
#include "core/settings.h"
#include "core/themes.h"
#include "core/translations.h"
#include "editor/documents.h"
#include "toolkit/dialogs.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_io.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/widgets.h"

namespace mainwindow {

namespace {

constexpr int kUtf8CodePage = 65001;
constexpr int kContainerLexer = 0;  // the program styles the lines itself
constexpr int kLastMargin = 4;
constexpr int kDefaultFontSize = 10;
constexpr int kClearedScrollWidth = 10;
constexpr int kStyleMask = 31;
// Theme rows of the build log's own styles, in style order 1 to 3.
constexpr int kLogStyleRows[] = {core::ThemeLogText + 1, core::ThemeLogText + 2, core::ThemeLogResult};

std::uintptr_t U(int value) { return static_cast<std::uintptr_t>(value); }

std::intptr_t Send(int view, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
    return tk::SendEditorMessage(view, message, wParam, lParam);
}

const core::ThemeEntry& Row(int row) { return core::CurrentThemeTable()[static_cast<std::size_t>(row)]; }

void ApplyRowBits(int view, int style, int row) {
    const int bits = Row(row).style;
    Send(view, sci::SCI_STYLESETBOLD, U(style), (bits & core::kStyleBold) ? 1 : 0);
    Send(view, sci::SCI_STYLESETITALIC, U(style), (bits & core::kStyleItalic) ? 1 : 0);
    Send(view, sci::SCI_STYLESETUNDERLINE, U(style), (bits & core::kStyleUnderline) ? 1 : 0);
}

constexpr const char* kMessageTitle = "Vostrel";

void FocusActiveEditor() {
    if (editor::EditorDocument* document = editor::ActiveDocument(); document && tk::IsWidget(document->editor))
        tk::SetWidgetFocus(document->editor);
}

// Runs the change with the view writable, then makes it read-only again.
template <typename Change>
void Writable(int view, Change change) {
    Send(view, sci::SCI_SETREADONLY, 0);
    change();
    Send(view, sci::SCI_SETREADONLY, 1);
}

}  // namespace

void SetupOutputView(int view) {
    if (!tk::IsEditorWidget(view)) return;
    Send(view, sci::SCI_SETCODEPAGE, U(kUtf8CodePage));
    Send(view, sci::SCI_SETLEXER, U(kContainerLexer));
    Send(view, sci::SCI_SETSCROLLWIDTHTRACKING, 1);
    for (int margin = 0; margin <= kLastMargin; ++margin) Send(view, sci::SCI_SETMARGINWIDTHN, U(margin), 0);
    Send(view, sci::SCI_SETREADONLY, 1);
    Send(view, sci::SCI_SETUNDOCOLLECTION, 0);
    Send(view, sci::SCI_EMPTYUNDOBUFFER);
    Send(view, sci::SCI_SETZOOM, 0);
    ClearLogView(view);
}

void StyleOutputView(int view) {
    if (!tk::IsEditorWidget(view)) return;
    const auto& s = core::CurrentSettings();
    const bool buildLog = view == kBuildLog;
    std::string fontName = buildLog ? s.LogFontName : s.OutputFontName;
    int fontSize = buildLog ? s.LogFontSize : s.OutputFontSize;
    if (fontName.empty() || fontSize <= 0) {
        fontName.clear();
        fontSize = kDefaultFontSize;
    }
    const int backRow = buildLog ? core::ThemeLogBackground : core::ThemeOutputBackground;
    const int textRow = buildLog ? core::ThemeLogText : core::ThemeOutputText;
    const int styleDefault = sci::STYLE_DEFAULT;
    tk::SendEditorMessageText(view, sci::SCI_STYLESETFONT, U(styleDefault), fontName);
    Send(view, sci::SCI_STYLESETSIZE, U(styleDefault), fontSize);
    ApplyRowBits(view, styleDefault, textRow);
    Send(view, sci::SCI_STYLESETBACK, U(styleDefault), Row(backRow).color);
    Send(view, sci::SCI_STYLESETBACK, U(sci::STYLE_LINENUMBER), Row(backRow).color);
    Send(view, sci::SCI_STYLESETFORE, U(styleDefault), Row(textRow).color);
    Send(view, sci::SCI_STYLECLEARALL);
    if (!buildLog) return;
    int style = compile::kOutputStyleError;
    for (int row : kLogStyleRows) {
        Send(view, sci::SCI_STYLESETFORE, U(style), Row(row).color);
        ApplyRowBits(view, style, row);
        ++style;
    }
}

void StyleOutputViews() {
    StyleOutputView(kBuildLog);
    StyleOutputView(kProgramOutput);
}

void ClearLogView(int view) {
    if (!tk::IsEditorWidget(view)) return;
    Writable(view, [&] {
        Send(view, sci::SCI_CLEARALL);
        Send(view, sci::SCI_SETSCROLLWIDTH, U(kClearedScrollWidth));
    });
}

std::intptr_t AppendLogText(int view, const std::string& text, std::intptr_t length) {
    if (!tk::IsEditorWidget(view)) return 0;
    if (length < 0 || length > static_cast<std::intptr_t>(text.size())) length = static_cast<std::intptr_t>(text.size());
    return tk::SendEditorMessage(view, sci::SCI_APPENDTEXT, static_cast<std::uintptr_t>(length),
                                 reinterpret_cast<std::intptr_t>(text.data()));
}

void AppendLogLine(int view, const std::string& text) {
    if (!tk::IsEditorWidget(view)) return;
    Writable(view, [&] {
        AppendLogText(view, text + "\n");
        Send(view, sci::SCI_GOTOPOS, U(static_cast<int>(Send(view, sci::SCI_GETLENGTH))));
    });
}

void StyleLastOutputLine(int view, int style, int n) {
    if (!tk::IsEditorWidget(view)) return;
    const int line = static_cast<int>(Send(view, sci::SCI_GETLINECOUNT)) - 1 - n;
    if (line < 0) return;
    const std::intptr_t start = Send(view, sci::SCI_GETLINEINDENTPOSITION, U(line));
    const std::intptr_t end = Send(view, sci::SCI_GETLENGTH);
    if (start >= end) return;
    Send(view, sci::SCI_STARTSTYLING, static_cast<std::uintptr_t>(start), kStyleMask);
    Send(view, sci::SCI_SETSTYLING, static_cast<std::uintptr_t>(end - start), style);
}

void ShowLogTab(int tab) {
    if (tk::IsWidget(kLogPanel)) tk::SetWidgetState(kLogPanel, tab);
}

void CopyLogSelection(int view) {
    if (!tk::IsEditorWidget(view)) return;
    if (!editor::GetEditorSelectionText(view).empty()) Send(view, sci::SCI_COPY);
}

void SelectAllLog(int view) {
    if (tk::IsEditorWidget(view)) Send(view, sci::SCI_SELECTALL);
}

void ClearLogCommand(int view) {
    if (tk::IsEditorWidget(view)) {
        const std::intptr_t readOnly = Send(view, sci::SCI_GETREADONLY);
        Send(view, sci::SCI_SETREADONLY, 0);
        Send(view, sci::SCI_CLEARALL);
        Send(view, sci::SCI_SETREADONLY, static_cast<std::uintptr_t>(readOnly));
    }
    FocusActiveEditor();
}

int SaveLogToFile(int view) {
    if (!tk::IsEditorWidget(view)) return editor::kDocumentFailed;
    const std::string path = editor::RequestSaveFile(core::Translate("Logs.Save"), core::CurrentSettings().LastSavePath,
                                                     core::TranslateFilter("Filters.TextFiles"), 0);
    if (path.empty()) return editor::kDocumentCancelled;
    if (!tk::WriteFileAtomically(path, editor::GetEditorText(view))) {
        tk::MessageBox(kMessageTitle, core::Translate("Logs.NotSaved"), tk::MessageWarning);
        return editor::kDocumentFailed;
    }
    tk::MessageBox(kMessageTitle, core::Translate("Logs.Saved"), tk::MessageInfo);
    return editor::kDocumentDone;
}

void SaveLogCommand(int view) {
    SaveLogToFile(view);
    FocusActiveEditor();
}

}  // namespace mainwindow

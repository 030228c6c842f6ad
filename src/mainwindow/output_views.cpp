#include "mainwindow/output_views.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>

#include "core/settings.h"
#include "core/theme_state.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "logic/colors.h"
#include "logic/output_recognition.h"
#include "logic/translations.h"
#include "mainwindow/window_numbers.h"
#include "platform/platform_roles.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_io.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {

namespace {

constexpr int kDefaultFontSize = 10;
constexpr int kClearedScrollWidth = 10;
// Theme rows of the build log's own styles, in style order 1 to 3.
constexpr int kLogStyleRows[] = {core::ThemeLogText + 1, core::ThemeLogText + 2, core::ThemeLogResult};

const core::ThemeEntry& Row(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)];
}

void ApplyRowBits(int view, int style, int row) {
    editor::SetEditorStyleEmphasis(view, style, Row(row).style);
}

constexpr const char* kMessageTitle = "Vostrel";

// The component grows a text's buffers (its bytes and its styles) by copying all they
// hold into new memory, a little more each time: on a long log every such step stalls
// the window, the longer the log the longer, and fresh memory costs a fault per page.
// A log therefore makes room ahead of its text in large steps: at first
// kFirstLogRoomBytes (address space only, until the text reaches it), then twice what
// it needs, so the copies are few. Beyond kLargestLogRoomBytes the component's own
// growth takes over.
constexpr std::size_t kFirstLogRoomBytes = std::size_t{64} << 20;
constexpr std::size_t kLargestLogRoomBytes = std::size_t{256} << 20;

// Per view: the room made for its text (clearing the view forgets it).
std::map<int, std::size_t>& LogRooms() {
    static std::map<int, std::size_t> state;
    return state;
}

void ForgetLogRoom(int view) {
    LogRooms().erase(view);
}

// Makes room for `incoming` more bytes after the view's `length` bytes.
void MakeLogRoom(int view, std::size_t length, std::size_t incoming) {
    std::size_t& reserved = LogRooms()[view];
    const std::size_t needed = length + incoming;
    if (needed <= reserved || needed > kLargestLogRoomBytes) return;
    reserved = std::clamp(needed * 2, kFirstLogRoomBytes, kLargestLogRoomBytes);
    editor::ReserveEditorText(view, reserved);
}

// The bytes and styles of one append, kept from append to append: during a build each
// poll tick appends up to a megabyte, and fresh memory for it every time would cost a
// fault per page. Released after an append larger than kKeptAppendBytes.
constexpr std::size_t kKeptAppendBytes = std::size_t{4} << 20;

struct AppendBuffers {
    std::string text;
    std::string styles;
};

AppendBuffers& Appending() {
    static AppendBuffers state;
    return state;
}

void FocusActiveEditor() {
    if (editor::EditorDocument* document = editor::ActiveDocument();
        document && tk::IsWidget(document->editor))
        tk::SetWidgetFocus(document->editor);
}

// Runs the change with the view writable, then makes it read-only again.
template <typename Change>
void Writable(int view, Change change) {
    editor::SetEditorReadOnly(view, false);
    change();
    editor::SetEditorReadOnly(view, true);
}

}  // namespace

void SetupOutputView(int view) {
    if (!tk::IsEditorWidget(view)) return;
    // The program styles the lines itself.
    editor::SetEditorStyledByProgram(view);
    editor::SetEditorScrollWidthTracking(view, true);
    for (int margin = 0; margin <= editor::kEditorLastMargin; ++margin)
        editor::SetEditorMarginWidth(view, margin, 0);
    editor::SetEditorReadOnly(view, true);
    editor::SetEditorUndoCollection(view, false);
    // Nobody listens to the views' changes; told of each append, the component would
    // copy and convert every appended byte for a notification.
    editor::SetEditorChangeReports(view, false);
    editor::EmptyEditorUndoHistory(view);
    editor::SetEditorZoom(view, 0);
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
    const int styleDefault = editor::kEditorStyleDefault;
    editor::SetEditorStyleFont(view, styleDefault, fontName);
    editor::SetEditorStyleSize(view, styleDefault, fontSize);
    ApplyRowBits(view, styleDefault, textRow);
    editor::SetEditorStyleBack(view, styleDefault, Row(backRow).color);
    platform::Roles().editorBackgroundSet(tk::NativeWidgetId(view), Row(backRow).color);
    editor::SetEditorStyleBack(view, editor::kEditorStyleLineNumber, Row(backRow).color);
    editor::SetEditorStyleFore(view, styleDefault, Row(textRow).color);
    editor::CopyEditorDefaultStyle(view);
    if (!buildLog) return;
    int style = compile::kOutputStyleError;
    for (int row : kLogStyleRows) {
        editor::SetEditorStyleFore(view, style, Row(row).color);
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
        editor::ClearEditorText(view);
        editor::SetEditorScrollWidth(view, kClearedScrollWidth);
    });
    ForgetLogRoom(view);
}

void AppendLogLines(int view, const std::vector<compile::ShownLine>& lines) {
    if (!tk::IsEditorWidget(view) || lines.empty()) return;
    auto& [text, styles] = Appending();
    text.clear();
    styles.clear();
    for (const compile::ShownLine& line : lines) {
        const std::size_t start = text.size();
        text += line.text;
        text += '\n';
        // Unstyled text keeps style 0, which looks like the default.
        const char style = static_cast<char>(line.style == compile::kOutputStyleDefault ? 0 : line.style);
        const std::size_t indent = std::min(line.text.find_first_not_of(" \t"), line.text.size());
        styles.append(indent, 0);
        styles.append(text.size() - start - indent, style);
    }
    MakeLogRoom(view, static_cast<std::size_t>(editor::GetEditorLength(view)), text.size());
    editor::AppendEditorStyledText(view, text, styles);
    editor::GoToEditorPosition(view, editor::GetEditorLength(view));
    if (text.capacity() > kKeptAppendBytes) Appending() = AppendBuffers{};
}

void ShowLogTab(int tab) {
    if (tk::IsWidget(kLogPanel)) tk::SetWidgetState(kLogPanel, tab);
}

void CopyLogSelection(int view) {
    if (!tk::IsEditorWidget(view)) return;
    if (!editor::GetEditorSelectionText(view).empty())
        editor::RunEditorCommand(view, editor::EditorCommand::Copy);
}

void SelectAllLog(int view) {
    if (tk::IsEditorWidget(view)) editor::RunEditorCommand(view, editor::EditorCommand::SelectAll);
}

void ClearLogCommand(int view) {
    if (tk::IsEditorWidget(view)) {
        const bool readOnly = editor::IsEditorReadOnly(view);
        editor::SetEditorReadOnly(view, false);
        editor::ClearEditorText(view);
        editor::SetEditorReadOnly(view, readOnly);
        ForgetLogRoom(view);
    }
    FocusActiveEditor();
}

int SaveLogToFile(int view) {
    if (!tk::IsEditorWidget(view)) return editor::kDocumentFailed;
    const std::string path =
        editor::RequestSaveFile(core::Translate("Logs.Save"), core::CurrentSettings().LastSavePath,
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

#include "editor/editor_text.h"

#include <vector>

#include "toolkit/editor_widget.h"
#include "toolkit/scintilla_ids.h"

namespace editor {
namespace {

// The layout of Scintilla's Sci_TextRange for SCI_GETTEXTRANGE.
struct TextRange {
    long cpMin;
    long cpMax;
    char* text;
};

}  // namespace

int GetEditorLength(int editor) { return static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_GETLENGTH)); }

std::string GetEditorRange(int editor, int start, int end) {
    if (!tk::IsEditorWidget(editor) || start < 0 || end <= start || end > GetEditorLength(editor)) return {};
    // SCI_GETTEXTRANGE writes the bytes and a terminating NUL.
    std::vector<char> buffer(static_cast<std::size_t>(end - start) + 1, '\0');
    TextRange range{start, end, buffer.data()};
    auto length = tk::SendEditorMessage(editor, sci::SCI_GETTEXTRANGE, 0, reinterpret_cast<std::intptr_t>(&range));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

void ReplaceEditorRange(int editor, int start, int end, const std::string& text) {
    if (!tk::IsEditorWidget(editor)) return;
    tk::SendEditorMessage(editor, sci::SCI_SETTARGETSTART, static_cast<std::uintptr_t>(start));
    tk::SendEditorMessage(editor, sci::SCI_SETTARGETEND, static_cast<std::uintptr_t>(end));
    tk::SendEditorMessage(editor, sci::SCI_REPLACETARGET, text.size(), reinterpret_cast<std::intptr_t>(text.data()));
}

}  // namespace editor

/*
 * Wraps the native message, file, folder, colour and font dialogs behind plain functions, each of
 * which first checks whether dialogs are scripted. In scripted mode, TakeAnswer records every
 * prompt and pops the next queued answer if its kind matches; otherwise it counts the prompt as
 * unexpected, and the caller returns its "nobody answered" result. Without scripting, OK-only
 * message boxes obey the answered-alone switch, which can also close a notice already on the
 * screen. While a box is shown, a realize emission hook strips its own minimise and maximise
 * decorations.
 */
#include "toolkit/dialogs.h"

#include <gtk/gtk.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>

#include <deque>
#include <optional>
#include <utility>

#include "toolkit/internal.h"

namespace tk {
namespace {

struct DialogScript {
    bool on = false;
    std::deque<ScriptedAnswer> answers;
    std::vector<ShownDialog> shown;
    // Prompts that found no answer of their kind at the front of the queue; only ResetDialogScript
    // sets this back to zero.
    int unexpected = 0;
};

struct NoticeState {
    // While set, OK-only message boxes return AnswerOk at once without being shown.
    bool answeredAlone = false;
    // The notice on the screen (its native dialog exists only while it is shown).
    wxMessageDialog* showing = nullptr;
};

DialogScript& Script() {
    // Never destroyed (internal.h).
    static auto* state = new DialogScript;
    return *state;
}

NoticeState& Notices() {
    // Never destroyed (internal.h).
    static auto* state = new NoticeState;
    return *state;
}

// Takes the scripted answer for a prompt; nullopt (counted as unexpected) when none of
// that kind is next.
std::optional<ScriptedAnswer> TakeAnswer(int kind, const std::string& title, const std::string& text,
                                         int buttons = MessageOk) {
    auto& s = Script();
    // Every prompt is recorded, whether or not it gets an answer.
    s.shown.push_back(ShownDialog{kind, title, text, buttons});
    // A mismatched answer stays at the front of the queue and is taken by the next prompt of its
    // own kind.
    if (s.answers.empty() || s.answers.front().kind != kind) {
        ++s.unexpected;
        return std::nullopt;
    }
    ScriptedAnswer a = s.answers.front();
    s.answers.pop_front();
    return a;
}

// Builds wx's "description|patterns" pairs joined by "|": {"Text","*.txt"} and {"All","*"} give
// "Text|*.txt|All|*"; an empty list gives "*".
wxString Wildcard(const std::vector<FilePattern>& patterns) {
    wxString out;
    for (const auto& p : patterns) {
        if (!out.empty()) out += "|";
        out += internal::ToWx(p.description) + "|" + internal::ToWx(p.patterns);
    }
    return out.empty() ? wxString("*") : out;
}

void SplitInitialPath(const std::string& path, wxString& folder, wxString& name) {
    // Splits at the last slash: "docs/b.txt" gives folder "docs/" and name "b.txt"; with no slash,
    // folder is left as passed in and the whole path becomes the name.
    auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        name = internal::ToWx(path);
        return;
    }
    folder = internal::ToWx(path.substr(0, slash + 1));
    name = internal::ToWx(path.substr(slash + 1));
}

wxWindow* ActiveTopWindow() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// A message box belongs to its window: no minimise or maximise button of its own. GTK
// makes the box inside wx's modal loop, so its window gets that as it is realized.
gboolean OnWidgetRealized(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
    // params[0] is the widget being realized; the hook sees every widget realized while it is
    // installed, so only message dialogs are changed.
    auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (GTK_IS_MESSAGE_DIALOG(object)) {
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(object))) {
            gdk_window_set_decorations(
                window, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
            gdk_window_set_functions(window, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
        }
    }
    // Returning FALSE would remove the hook after its first call; MessageBox removes it itself
    // once the modal loop ends.
    return TRUE;  // stays installed until removed
}

}  // namespace

namespace internal {
bool DialogsScripted() {
    return Script().on;
}
}  // namespace internal

void AnswerNoticesAlone(bool on) {
    NoticeState& notices = Notices();
    notices.answeredAlone = on;
    if (!on || !notices.showing) return;
    // The box runs GTK's own loop, which ends with the response given here.
    if (GtkWidget* box = notices.showing->GetHandle(); box && GTK_IS_DIALOG(box))
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
}

bool AreNoticesAnsweredAlone() {
    return Notices().answeredAlone;
}

int MessageBox(const std::string& title, const std::string& text, int style, int buttons) {
    // The result when nobody can answer: AnswerOk for MessageOk, AnswerCancel for
    // MessageYesNoCancel, and AnswerNo for any other button set.
    const int unanswered = buttons == MessageOk            ? AnswerOk
                           : buttons == MessageYesNoCancel ? AnswerCancel
                                                           : AnswerNo;
    // Checked before the script, so an OK notice answered alone neither takes a scripted answer
    // nor shows up in the shown list.
    if (buttons == MessageOk && Notices().answeredAlone) return AnswerOk;
    if (Script().on) {
        auto a = TakeAnswer(DialogMessage, title, text, buttons);
        if (a) return a->answer;
        return unanswered;
    }
    // Without a display no one can answer.
    if (internal::IsDisplayLost()) return unanswered;
    // Any button value not named here falls back to a plain OK box.
    long flags = buttons == MessageYesNo            ? wxYES_NO
                 : buttons == MessageYesNoDefaultNo ? wxYES_NO | wxNO_DEFAULT
                 : buttons == MessageYesNoCancel    ? wxYES_NO | wxCANCEL
                                                    : wxOK;
    flags |= style == MessageWarning    ? wxICON_WARNING
             : style == MessageError    ? wxICON_ERROR
             : style == MessageQuestion ? wxICON_QUESTION
                                        : wxICON_INFORMATION;
    wxMessageDialog dialog(ActiveTopWindow(), internal::ToWx(text), internal::ToWx(title), flags);
    const guint realize = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(realize, 0, OnWidgetRealized, nullptr, nullptr);
    // Only OK boxes are registered, so AnswerNoticesAlone never closes a question; the earlier
    // pointer is restored afterwards, so an outer notice becomes current again when a nested box
    // ends.
    wxMessageDialog* const before = Notices().showing;
    if (buttons == MessageOk) Notices().showing = &dialog;
    const int answer = dialog.ShowModal();
    Notices().showing = before;
    g_signal_remove_emission_hook(realize, hook);
    switch (answer) {
        case wxID_YES:
            return AnswerYes;
        case wxID_NO:
            return AnswerNo;
        case wxID_CANCEL:
            return AnswerCancel;
        // Any other id, wxID_OK included, counts as AnswerOk.
        default:
            return AnswerOk;
    }
}

std::vector<std::string> RequestOpenFiles(const std::string& title, const std::string& initialPath,
                                          const std::vector<FilePattern>& patterns, int patternIndex,
                                          bool multiple, int* selectedPattern) {
    if (Script().on) {
        auto a = TakeAnswer(DialogOpenFile, title, initialPath);
        // No filter is chosen in scripted mode, so the requested index is echoed back.
        if (selectedPattern) *selectedPattern = patternIndex;
        return a ? a->paths : std::vector<std::string>{};
    }
    wxString folder, name;
    SplitInitialPath(initialPath, folder, name);
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | (multiple ? wxFD_MULTIPLE : 0);
    wxFileDialog dialog(ActiveTopWindow(), internal::ToWx(title), folder, name, Wildcard(patterns), style);
    // A negative index keeps the dialog's default filter.
    if (patternIndex >= 0) dialog.SetFilterIndex(patternIndex);
    if (dialog.ShowModal() != wxID_OK) return {};
    // Written only on OK; on cancel, *selectedPattern keeps its old value.
    if (selectedPattern) *selectedPattern = dialog.GetFilterIndex();
    wxArrayString paths;
    dialog.GetPaths(paths);
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(internal::FromWx(p));
    return out;
}

std::string RequestSaveFile(const std::string& title, const std::string& initialPath,
                            const std::vector<FilePattern>& patterns, int patternIndex,
                            int* selectedPattern) {
    if (Script().on) {
        auto a = TakeAnswer(DialogSaveFile, title, initialPath);
        if (selectedPattern) *selectedPattern = patternIndex;
        // Only the first scripted path is used; an answer with no paths counts as a cancel.
        return a && !a->paths.empty() ? a->paths.front() : std::string();
    }
    wxString folder, name;
    SplitInitialPath(initialPath, folder, name);
    wxFileDialog dialog(ActiveTopWindow(), internal::ToWx(title), folder, name, Wildcard(patterns),
                        wxFD_SAVE);
    if (patternIndex >= 0) dialog.SetFilterIndex(patternIndex);
    if (dialog.ShowModal() != wxID_OK) return {};
    if (selectedPattern) *selectedPattern = dialog.GetFilterIndex();
    return internal::FromWx(dialog.GetPath());
}

std::string RequestFolder(const std::string& title, const std::string& initialFolder) {
    if (Script().on) {
        auto a = TakeAnswer(DialogFolder, title, initialFolder);
        return a && !a->paths.empty() ? a->paths.front() : std::string();
    }
    wxDirDialog dialog(ActiveTopWindow(), internal::ToWx(title), internal::ToWx(initialFolder));
    return dialog.ShowModal() == wxID_OK ? internal::FromWx(dialog.GetPath()) : std::string();
}

int RequestColor(int initialColor, const std::vector<int>& customColors, bool withCustomArea) {
    if (Script().on) {
        // The recorded prompt text is the initial colour written in decimal.
        auto a = TakeAnswer(DialogColor, "", std::to_string(initialColor));
        return a ? a->color : -1;
    }
    wxColourData data;
    if (initialColor >= 0) data.SetColour(wxColour(static_cast<unsigned long>(initialColor)));
    data.SetChooseFull(withCustomArea);
    // At most NUM_CUSTOM entries are copied; a negative entry leaves its slot unset.
    for (std::size_t i = 0; i < customColors.size() && i < wxColourData::NUM_CUSTOM; ++i)
        if (customColors[i] >= 0)
            data.SetCustomColour(static_cast<int>(i), wxColour(static_cast<unsigned long>(customColors[i])));
    wxColourDialog dialog(ActiveTopWindow(), &data);
    if (dialog.ShowModal() != wxID_OK) return -1;
    wxColour c = dialog.GetColourData().GetColour();
    return c.Red() | (c.Green() << 8) | (c.Blue() << 16);
}

bool RequestFont(FontChoice& font) {
    if (Script().on) {
        auto a = TakeAnswer(DialogFont, font.name, "");
        // A scripted answer with an empty font name counts as a cancel, and font is left
        // unchanged.
        if (!a || a->font.name.empty()) return false;
        font = a->font;
        return true;
    }
    wxFontData data;
    // A size of zero or less falls back to 10 points.
    wxFont initial(wxFontInfo(font.size > 0 ? font.size : 10)
                       .FaceName(internal::ToWx(font.name))
                       .Bold(font.bold)
                       .Italic(font.italic));
    data.SetInitialFont(initial);
    wxFontDialog dialog(ActiveTopWindow(), data);
    if (dialog.ShowModal() != wxID_OK) return false;
    wxFont chosen = dialog.GetFontData().GetChosenFont();
    font.name = internal::FromWx(chosen.GetFaceName());
    font.size = chosen.GetPointSize();
    // Bold is reported for any weight at least as heavy as wxFONTWEIGHT_BOLD.
    font.bold = chosen.GetWeight() >= wxFONTWEIGHT_BOLD;
    font.italic = chosen.GetStyle() == wxFONTSTYLE_ITALIC;
    return true;
}

void ScriptDialogs(bool on) {
    Script().on = on;
}
bool AreDialogsScripted() {
    return Script().on;
}
void PushDialogAnswer(const ScriptedAnswer& answer) {
    Script().answers.push_back(answer);
}
std::vector<ShownDialog> TakeShownDialogs() {
    // Returns the recorded prompts and leaves the list empty for the next round.
    return std::exchange(Script().shown, {});
}
int UnexpectedDialogCount() {
    return Script().unexpected;
}
// Leaves the scripting switch as it is; only the queue, the record and the counter are cleared.
void ResetDialogScript() {
    auto& s = Script();
    s.answers.clear();
    s.shown.clear();
    s.unexpected = 0;
}

}  // namespace tk

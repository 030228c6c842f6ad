#include "toolkit/statusbar.h"

#include "toolkit/internal.h"

namespace tk {
namespace {

// wx's status bar draws a changed text at once, outside the window system's frames.
// Just before a frame, that drew everything else waiting too, and the frame then
// painted the editor all over again; a text changed then is left to that frame.
class StatusBar : public wxStatusBar {
  public:
    explicit StatusBar(wxWindow* parent) : wxStatusBar(parent, wxID_ANY), defaults_(this) {}

    // Each drawing of a text takes the bar's default font and colours.
    wxVisualAttributes GetDefaultAttributes() const override {
        return defaults_.Get([this] { return wxStatusBar::GetDefaultAttributes(); });
    }

  protected:
    void DoUpdateStatusText(int number) override {
        wxRect field;
        if (!internal::IsPreparingFrame())
            wxStatusBar::DoUpdateStatusText(number);
        else if (GetFieldRect(number, field))
            RefreshRect(field);
    }

  private:
    internal::KeptDefaultAttributes defaults_;
};

wxStatusBar* BarOf(int window) {
    auto* w = internal::FindWindowRecord(window);
    return w && w->frame ? w->frame->GetStatusBar() : nullptr;
}

}  // namespace

bool CreateStatusBar(int window, const std::vector<int>& widths) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame || widths.empty()) return false;
    FreeStatusBar(window);
    auto* bar = new StatusBar(w->frame);
    bar->SetFieldsCount(static_cast<int>(widths.size()));
    w->frame->SetStatusBar(bar);
    bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    return true;
}

void FreeStatusBar(int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame || !w->frame->GetStatusBar()) return;
    wxStatusBar* bar = w->frame->GetStatusBar();
    w->frame->SetStatusBar(nullptr);
    bar->Destroy();
}

bool HasStatusBar(int window) {
    return BarOf(window) != nullptr;
}

void SetStatusText(int window, int field, const std::string& text, bool centred) {
    wxStatusBar* bar = BarOf(window);
    if (!bar || field < 0 || field >= bar->GetFieldsCount()) return;
    wxString value = internal::ToWx(text);
    // wx centres a field's text that starts with a tab.
    bar->SetStatusText(centred ? "\t" + value : value, field);
}

std::string GetStatusText(int window, int field) {
    wxStatusBar* bar = BarOf(window);
    if (!bar || field < 0 || field >= bar->GetFieldsCount()) return {};
    wxString value = bar->GetStatusText(field);
    if (value.StartsWith("\t")) value.Remove(0, 1);
    return internal::FromWx(value);
}

int StatusBarHeight(int window) {
    wxStatusBar* bar = BarOf(window);
    return bar && bar->IsShown() ? bar->GetSize().y : 0;
}

}  // namespace tk

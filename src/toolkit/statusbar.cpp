#include "toolkit/statusbar.h"

#include "toolkit/internal.h"

namespace tk {
namespace {

wxStatusBar* BarOf(int window) {
    auto* w = internal::FindWindowRecord(window);
    return w && w->frame ? w->frame->GetStatusBar() : nullptr;
}

}  // namespace

bool CreateStatusBar(int window, const std::vector<int>& widths) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame || widths.empty()) return false;
    FreeStatusBar(window);
    wxStatusBar* bar = w->frame->CreateStatusBar(static_cast<int>(widths.size()));
    if (!bar) return false;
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

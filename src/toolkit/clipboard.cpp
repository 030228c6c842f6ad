#include "toolkit/clipboard.h"

#include <wx/clipbrd.h>

#include "toolkit/internal.h"

namespace tk {

bool SetClipboardText(const std::string& text) {
    wxClipboardLocker lock;
    if (!lock) return false;
    if (text.empty()) {
        wxTheClipboard->Clear();
        return true;
    }
    return wxTheClipboard->SetData(new wxTextDataObject(internal::ToWx(text)));
}

std::string GetClipboardText() {
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return {};
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data)) return {};
    return internal::FromWx(data.GetText());
}

}  // namespace tk

#include "toolkit/menus.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "toolkit/internal.h"

namespace tk {
namespace {

struct MenuRecord {
    int number = -1;
    int window = -1;                // the window of a menu bar; -1 for popups
    wxMenuBar* bar = nullptr;       // owned by the frame once attached
    std::unique_ptr<wxMenu> popup;  // popups are ours
    std::vector<wxMenu*> open;      // the menu being filled and its open submenus
};

struct MenuState {
    std::map<int, MenuRecord> menus;
    int popupWindow = -1;  // the window a shown popup reports to
};

MenuState& State() {
    static MenuState state;
    return state;
}

MenuRecord* Find(int menu) {
    auto it = State().menus.find(menu);
    return it == State().menus.end() ? nullptr : &it->second;
}

wxMenu* Current(MenuRecord& r) { return r.open.empty() ? nullptr : r.open.back(); }

// GTK would bind every shortcut text of a menu bar as an accelerator of the window;
// the program's own shortcut tables decide which keys are commands.
void StripAccelerators(int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame) return;
    GObject* object = G_OBJECT(w->frame->GetHandle());
    std::vector<GtkAccelGroup*> groups;
    for (GSList* g = gtk_accel_groups_from_object(object); g; g = g->next)
        groups.push_back(static_cast<GtkAccelGroup*>(g->data));
    for (auto* group : groups) gtk_window_remove_accel_group(GTK_WINDOW(w->frame->GetHandle()), group);
}

wxString Label(const std::string& text, const std::string& shortcutText) {
    wxString label = internal::ToWx(text);
    if (!shortcutText.empty()) label += "\t" + internal::ToWx(shortcutText);
    return label;
}

wxMenuItem* FindItem(int menu, int command) {
    auto* r = Find(menu);
    if (!r) return nullptr;
    if (r->bar) return r->bar->FindItem(command);
    return r->popup ? r->popup->FindItem(command) : nullptr;
}

void AfterChange(MenuRecord& r) {
    if (r.bar) StripAccelerators(r.window);
}

void CollectItems(const wxMenu* menu, int depth, std::vector<MenuItemInfo>& out) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        MenuItemInfo info;
        info.depth = depth;
        info.separator = item->IsSeparator();
        info.submenu = item->IsSubMenu();
        info.command = info.separator || info.submenu ? -1 : item->GetId();
        info.text = internal::FromWx(item->GetItemLabelText());
        wxString label = item->GetItemLabel();
        int tab = label.Find('\t');
        if (tab != wxNOT_FOUND) info.shortcutText = internal::FromWx(label.Mid(static_cast<std::size_t>(tab) + 1));
        info.checked = item->IsCheckable() && item->IsChecked();
        info.disabled = !item->IsEnabled();
        out.push_back(info);
        if (item->IsSubMenu()) CollectItems(item->GetSubMenu(), depth + 1, out);
    }
}

}  // namespace

bool CreateMenuBar(int menu, int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame) return false;
    FreeMenu(menu);
    auto* bar = new wxMenuBar;
    w->frame->SetMenuBar(bar);
    MenuRecord r;
    r.number = menu;
    r.window = window;
    r.bar = bar;
    State().menus[menu] = std::move(r);
    StripAccelerators(window);
    return true;
}

bool CreatePopupMenu(int menu) {
    FreeMenu(menu);
    MenuRecord r;
    r.number = menu;
    r.popup = std::make_unique<wxMenu>();
    r.open.push_back(r.popup.get());
    State().menus[menu] = std::move(r);
    return true;
}

void FreeMenu(int menu) {
    auto& menus = State().menus;
    auto it = menus.find(menu);
    if (it == menus.end()) return;
    if (it->second.bar) {
        if (auto* w = internal::FindWindowRecord(it->second.window); w && w->frame) w->frame->SetMenuBar(nullptr);
        delete it->second.bar;
    }
    menus.erase(it);
}

bool IsMenu(int menu) { return Find(menu) != nullptr; }

void AddMenuTitle(int menu, const std::string& title) {
    auto* r = Find(menu);
    if (!r || !r->bar) return;
    auto* top = new wxMenu;
    r->bar->Append(top, internal::ToWx(title));
    r->open.assign(1, top);
    AfterChange(*r);
}

void AddMenuItem(int menu, int command, const std::string& text, const std::string& shortcutText, int image,
                 bool checkable) {
    auto* r = Find(menu);
    wxMenu* m = r ? Current(*r) : nullptr;
    if (!m) return;
    auto* item = new wxMenuItem(m, command, Label(text, shortcutText), wxEmptyString,
                                checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    if (image >= 0 && !checkable) {
        wxBitmap bitmap = internal::ImageBitmap(image);
        if (bitmap.IsOk()) item->SetBitmap(bitmap);
    }
    m->Append(item);
    AfterChange(*r);
}

void AddMenuSeparator(int menu) {
    auto* r = Find(menu);
    if (wxMenu* m = r ? Current(*r) : nullptr) m->AppendSeparator();
}

void OpenSubmenu(int menu, const std::string& text, int image) {
    auto* r = Find(menu);
    wxMenu* m = r ? Current(*r) : nullptr;
    if (!m) return;
    auto* sub = new wxMenu;
    auto* item = new wxMenuItem(m, wxID_ANY, internal::ToWx(text), wxEmptyString, wxITEM_NORMAL, sub);
    if (image >= 0) {
        wxBitmap bitmap = internal::ImageBitmap(image);
        if (bitmap.IsOk()) item->SetBitmap(bitmap);
    }
    m->Append(item);
    r->open.push_back(sub);
    AfterChange(*r);
}

void CloseSubmenu(int menu) {
    auto* r = Find(menu);
    if (r && r->open.size() > 1) r->open.pop_back();
}

void SetMenuItemChecked(int menu, int command, bool checked) {
    if (auto* item = FindItem(menu, command); item && item->IsCheckable()) item->Check(checked);
}
bool IsMenuItemChecked(int menu, int command) {
    auto* item = FindItem(menu, command);
    return item && item->IsCheckable() && item->IsChecked();
}
void DisableMenuItem(int menu, int command, bool disabled) {
    if (auto* item = FindItem(menu, command)) item->Enable(!disabled);
}
bool IsMenuItemDisabled(int menu, int command) {
    auto* item = FindItem(menu, command);
    return item && !item->IsEnabled();
}
void SetMenuItemText(int menu, int command, const std::string& text, const std::string& shortcutText) {
    if (auto* item = FindItem(menu, command)) {
        item->SetItemLabel(Label(text, shortcutText));
        if (auto* r = Find(menu)) AfterChange(*r);
    }
}
std::string GetMenuItemText(int menu, int command) {
    auto* item = FindItem(menu, command);
    return item ? internal::FromWx(item->GetItemLabelText()) : std::string();
}

void ShowPopupMenu(int menu, int window) {
    auto* r = Find(menu);
    auto* w = internal::FindWindowRecord(window);
    if (!r || !r->popup || !w || !w->frame) return;
    // PopupMenu runs a nested loop; the choice is delivered as the window's event.
    int chosen = w->frame->GetPopupMenuSelectionFromUser(*r->popup);
    if (chosen != wxID_NONE) DeliverEvent(ToolkitEvent{MenuChoiceEvent, window, chosen, 0, 0});
}

void HideMenuBar(int window, bool hide) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame || !w->frame->GetMenuBar()) return;
    w->frame->GetMenuBar()->Show(!hide);
    w->frame->SendSizeEvent();
}

int MenuBarHeight(int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame || !w->frame->GetMenuBar() || !w->frame->GetMenuBar()->IsShown()) return 0;
    return w->frame->GetMenuBar()->GetSize().y;
}

std::vector<MenuItemInfo> GetMenuItems(int menu) {
    std::vector<MenuItemInfo> out;
    auto* r = Find(menu);
    if (!r) return out;
    if (r->bar) {
        for (std::size_t i = 0; i < r->bar->GetMenuCount(); ++i) {
            MenuItemInfo title;
            title.text = internal::FromWx(wxMenuItem::GetLabelText(r->bar->GetMenuLabel(i)));
            title.submenu = true;
            out.push_back(title);
            CollectItems(r->bar->GetMenu(i), 1, out);
        }
    } else if (r->popup) {
        CollectItems(r->popup.get(), 0, out);
    }
    return out;
}

}  // namespace tk

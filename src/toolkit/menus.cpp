#include "toolkit/menus.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "toolkit/internal.h"

namespace tk {
namespace {

struct MenuRecord {
    int number = -1;
    int window = -1;                // the window of a menu bar; of a popup, the one it was last shown for
    wxMenuBar* bar = nullptr;       // owned by the frame once attached
    std::unique_ptr<wxMenu> popup;  // popups are ours
    gulong hiddenHandler = 0;       // a popup's "hide" signal
    std::vector<wxMenu*> open;      // the menu being filled and its open submenus
};

struct MenuState {
    std::map<int, MenuRecord> menus;
    int shownPopup = -1;  // the popup menu on the screen now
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

void OnPopupHidden(GtkWidget*, gpointer menu) {
    if (State().shownPopup == GPOINTER_TO_INT(menu)) State().shownPopup = -1;
}

// GTK places a popup at the pointer of the event that asks for it. Menus are shown
// from the program's event queue, after the native event is over, so a pointer event
// over the window stands in for it.
GdkEvent* NewPointerEvent(GdkWindow* window) {
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    event->motion.window = GDK_WINDOW(g_object_ref(window));
    event->motion.send_event = TRUE;
    event->motion.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    return event;
}

// GTK would bind every shortcut text of a menu bar as an accelerator of the window;
// the program's own shortcut tables decide which keys are commands.
void StripAccelerators(int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w) return;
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
    if (!w) return false;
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
    // A chosen item (of the menu or of one of its submenus) reports to the window the
    // menu was shown for.
    r.popup->Bind(wxEVT_MENU, [menu](wxCommandEvent& e) {
        if (auto* shown = Find(menu)) DeliverEvent(ToolkitEvent{MenuChoiceEvent, shown->window, e.GetId(), 0, 0});
    });
    r.hiddenHandler = g_signal_connect(r.popup->m_menu, "hide", G_CALLBACK(OnPopupHidden), GINT_TO_POINTER(menu));
    r.open.push_back(r.popup.get());
    State().menus[menu] = std::move(r);
    return true;
}

void FreeMenu(int menu) {
    auto& menus = State().menus;
    auto it = menus.find(menu);
    if (it == menus.end()) return;
    if (it->second.bar) {
        if (auto* w = internal::FindWindowRecord(it->second.window)) w->frame->SetMenuBar(nullptr);
        delete it->second.bar;
    }
    if (it->second.popup) {
        GtkWidget* native = it->second.popup->m_menu;
        if (State().shownPopup == menu) gtk_menu_popdown(GTK_MENU(native));
        if (it->second.hiddenHandler) g_signal_handler_disconnect(native, it->second.hiddenHandler);
        if (State().shownPopup == menu) State().shownPopup = -1;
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
    // wx shows a submenu's native menu when it is attached; GTK takes such a submenu for
    // one already open, and a click on its entry would close it instead of opening it.
    gtk_widget_hide(sub->m_menu);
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
    if (!r || !r->popup || !w) return;
    GdkWindow* anchor = gtk_widget_get_window(w->frame->GetHandle());
    if (!anchor) return;  // a window that is not shown
    if (State().shownPopup >= 0)
        if (auto* shown = Find(State().shownPopup)) gtk_menu_popdown(GTK_MENU(shown->popup->m_menu));
    r->window = window;
    r->popup->SetupBitmaps(w->frame);
    // Shown without a loop of its own: the program's events go on while it is open, and
    // the choice arrives as the window's menu event.
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) trigger = NewPointerEvent(anchor);
    gtk_menu_popup_at_pointer(GTK_MENU(r->popup->m_menu), trigger);
    gdk_event_free(trigger);
    if (gtk_widget_get_visible(r->popup->m_menu)) State().shownPopup = menu;
}

int ShownPopupMenu() { return State().shownPopup; }

namespace {

bool ShownItemRect(const wxMenuItem* item, Rect& rect) {
    GtkWidget* native = item ? item->GetMenuItem() : nullptr;
    if (!native || !gtk_widget_get_mapped(native)) return false;
    GtkWidget* top = gtk_widget_get_toplevel(native);
    GdkWindow* topWindow = top ? gtk_widget_get_window(top) : nullptr;
    int x = 0, y = 0, originX = 0, originY = 0;
    if (!topWindow || !gtk_widget_translate_coordinates(native, top, 0, 0, &x, &y)) return false;
    gdk_window_get_origin(topWindow, &originX, &originY);
    rect = Rect{originX + x, originY + y, gtk_widget_get_allocated_width(native), gtk_widget_get_allocated_height(native)};
    return true;
}

// The item of a popup that is shown now, or nullptr.
wxMenuItem* ShownPopupItem(int menu, int command) {
    auto* r = Find(menu);
    if (!r || !r->popup || State().shownPopup != menu) return nullptr;
    return r->popup->FindItem(command);
}

}  // namespace

bool GetPopupItemScreenRect(int menu, int command, Rect& rect) { return ShownItemRect(ShownPopupItem(menu, command), rect); }

bool GetPopupSubmenuScreenRect(int menu, int command, Rect& rect) {
    wxMenuItem* item = ShownPopupItem(menu, command);
    const wxMenu* submenu = item ? item->GetMenu() : nullptr;
    const wxMenu* parent = submenu ? submenu->GetParent() : nullptr;
    if (!parent) return false;
    for (const wxMenuItem* entry : parent->GetMenuItems())
        if (entry->GetSubMenu() == submenu) return ShownItemRect(entry, rect);
    return false;
}

void HideMenuBar(int window, bool hide) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame->GetMenuBar()) return;
    w->frame->GetMenuBar()->Show(!hide);
    w->frame->SendSizeEvent();
}

int MenuBarHeight(int window) {
    auto* w = internal::FindWindowRecord(window);
    if (!w || !w->frame->GetMenuBar() || !w->frame->GetMenuBar()->IsShown()) return 0;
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

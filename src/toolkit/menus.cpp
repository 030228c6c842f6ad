#include "toolkit/menus.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>

#include "toolkit/events.h"
#include "toolkit/internal.h"

namespace tk {
namespace {

struct MenuRecord {
    int number = -1;
    int window = -1;                // the window of a menu bar; of a popup, the one it was last shown for
    wxMenuBar* bar = nullptr;       // owned by the frame once attached
    std::unique_ptr<wxMenu> popup;  // popups are ours
    gulong hiddenHandler = 0;       // a popup's "hide" signal
    std::function<void()> opening;  // a menu bar's: runs as one of its menus opens
    std::vector<wxMenu*> open;      // the menu being filled and its open submenus
};

struct MenuState {
    std::map<int, MenuRecord> menus;
    int shownPopup = -1;  // the popup menu on the screen now
};

MenuState& State() {
    // Never destroyed (internal.h).
    static auto* state = new MenuState;
    return *state;
}

MenuRecord* Find(int menu) {
    auto it = State().menus.find(menu);
    return it == State().menus.end() ? nullptr : &it->second;
}

wxMenu* Current(MenuRecord& r) {
    return r.open.empty() ? nullptr : r.open.back();
}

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
    gdk_event_set_device(event,
                         gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
    return event;
}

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

// Shortcut texts are shown by a label of our own beside the item's text, not as a
// native accelerator: GTK would show an accelerator in its own words and order
// ("Shift+Ctrl+S" for the program's "Ctrl+Shift+S").
constexpr const char* kShortcutLabelKey = "vostrel-shortcut-label";
constexpr const char* kTextLabelKey = "vostrel-text-label";
constexpr int kShortcutGap = 24;

GtkLabel* ItemLabel(const wxMenuItem* item, const char* key) {
    GtkWidget* native = item ? item->GetMenuItem() : nullptr;
    return native ? static_cast<GtkLabel*>(g_object_get_data(G_OBJECT(native), key)) : nullptr;
}

// "&" marks the mnemonic and "&&" is an ampersand; GTK marks it with "_".
std::string GtkMnemonicText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') out += '_';
            out += text[i];
        } else if (text[i] == '_') {
            out += "__";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Puts the item's text label and a shortcut label side by side (once), then shows the
// shortcut text.
void ShowShortcutText(const wxMenuItem* item, const std::string& shortcutText) {
    GtkWidget* native = item->GetMenuItem();
    GtkLabel* shortcut = ItemLabel(item, kShortcutLabelKey);
    if (!shortcut) {
        if (shortcutText.empty()) return;
        GtkWidget* text = gtk_bin_get_child(GTK_BIN(native));
        if (!GTK_IS_LABEL(text)) return;
        g_object_ref(text);
        gtk_container_remove(GTK_CONTAINER(native), text);
        GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, kShortcutGap);
        gtk_box_pack_start(GTK_BOX(row), text, TRUE, TRUE, 0);
        g_object_unref(text);
        GtkWidget* label = gtk_label_new(nullptr);
        gtk_style_context_add_class(gtk_widget_get_style_context(label), "dim-label");
        gtk_box_pack_end(GTK_BOX(row), label, FALSE, FALSE, 0);
        gtk_container_add(GTK_CONTAINER(native), row);
        gtk_widget_show_all(row);
        g_object_set_data(G_OBJECT(native), kTextLabelKey, text);
        g_object_set_data(G_OBJECT(native), kShortcutLabelKey, label);
        shortcut = GTK_LABEL(label);
    }
    gtk_label_set_text(shortcut, shortcutText.c_str());
}

std::string ShortcutTextOf(const wxMenuItem* item) {
    GtkLabel* shortcut = ItemLabel(item, kShortcutLabelKey);
    return shortcut ? gtk_label_get_text(shortcut) : std::string();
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
        if (!info.separator) info.shortcutText = ShortcutTextOf(item);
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
    bar->Bind(wxEVT_MENU_OPEN, [menu](wxMenuEvent& e) {
        auto* r = Find(menu);
        if (r && r->opening) {
            auto opening = r->opening;  // the callback may rebuild the menu
            opening();
        }
        e.Skip();
    });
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
        if (auto* shown = Find(menu))
            DeliverEvent(ToolkitEvent{MenuChoiceEvent, shown->window, e.GetId(), 0, 0});
    });
    r.hiddenHandler =
        g_signal_connect(r.popup->m_menu, "hide", G_CALLBACK(OnPopupHidden), GINT_TO_POINTER(menu));
    r.open.push_back(r.popup.get());
    State().menus[menu] = std::move(r);
    return true;
}

void FreeMenu(int menu) {
    auto& menus = State().menus;
    auto it = menus.find(menu);
    if (it == menus.end()) return;
    if (it->second.bar) {
        if (auto* w = internal::FindWindowRecord(it->second.window); w && w->frame)
            w->frame->SetMenuBar(nullptr);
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

namespace internal {
void ForgetMenuBarsOfWindow(int window) {
    std::erase_if(State().menus,
                  [window](const auto& entry) { return entry.second.bar && entry.second.window == window; });
}
}  // namespace internal

bool IsMenu(int menu) {
    return Find(menu) != nullptr;
}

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
    auto* item = new wxMenuItem(m, command, internal::ToWx(text), wxEmptyString,
                                checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    if (image >= 0 && !checkable) {
        wxBitmap bitmap = internal::ImageBitmap(image);
        if (bitmap.IsOk()) item->SetBitmap(bitmap);
    }
    m->Append(item);
    ShowShortcutText(item, shortcutText);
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
    auto* item = FindItem(menu, command);
    if (!item) return;
    if (GtkLabel* label = ItemLabel(item, kTextLabelKey)) {
        // wx would look for its label where the row of labels stands: wx keeps the text
        // for its lookups and the label is set here.
        item->wxMenuItemBase::SetItemLabel(internal::ToWx(text));
        gtk_label_set_text_with_mnemonic(label, GtkMnemonicText(text).c_str());
    } else {
        item->SetItemLabel(internal::ToWx(text));
    }
    ShowShortcutText(item, shortcutText);
    if (auto* r = Find(menu)) AfterChange(*r);
}
std::string GetMenuItemText(int menu, int command) {
    auto* item = FindItem(menu, command);
    return item ? internal::FromWx(item->GetItemLabelText()) : std::string();
}

void ShowPopupMenu(int menu, int window) {
    auto* r = Find(menu);
    auto* w = internal::FindWindowRecord(window);
    if (!r || !r->popup || !w || !w->frame) return;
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

void SetMenuOpeningCallback(int menu, std::function<void()> callback) {
    if (auto* r = Find(menu); r && r->bar) r->opening = std::move(callback);
}

int ShownPopupMenu() {
    return State().shownPopup;
}

namespace {

bool ShownItemRect(GtkWidget* native, Rect& rect) {
    if (!native || !gtk_widget_get_mapped(native)) return false;
    GtkWidget* top = gtk_widget_get_toplevel(native);
    GdkWindow* topWindow = top ? gtk_widget_get_window(top) : nullptr;
    int x = 0, y = 0, originX = 0, originY = 0;
    if (!topWindow || !gtk_widget_translate_coordinates(native, top, 0, 0, &x, &y)) return false;
    gdk_window_get_origin(topWindow, &originX, &originY);
    rect = Rect{originX + x, originY + y, gtk_widget_get_allocated_width(native),
                gtk_widget_get_allocated_height(native)};
    return true;
}

}  // namespace

bool GetMenuItemScreenRect(int menu, int command, Rect& rect) {
    const wxMenuItem* item = FindItem(menu, command);
    return item && ShownItemRect(item->GetMenuItem(), rect);
}

bool GetSubmenuEntryScreenRect(int menu, int command, Rect& rect, int level) {
    const wxMenuItem* item = FindItem(menu, command);
    const wxMenu* submenu = item ? item->GetMenu() : nullptr;
    for (int up = 1; submenu && up < level; ++up) submenu = submenu->GetParent();
    const wxMenu* parent = submenu ? submenu->GetParent() : nullptr;
    if (!parent) return false;
    for (const wxMenuItem* entry : parent->GetMenuItems())
        if (entry->GetSubMenu() == submenu) return ShownItemRect(entry->GetMenuItem(), rect);
    return false;
}

bool GetMenuTitleScreenRect(int menu, int title, Rect& rect) {
    auto* r = Find(menu);
    if (!r || !r->bar || title < 0 || title >= static_cast<int>(r->bar->GetMenuCount())) return false;
    GtkWidget* owner = r->bar->GetMenu(static_cast<std::size_t>(title))->m_owner;
    if (!owner || !gtk_widget_get_mapped(owner)) return false;
    return ShownItemRect(owner, rect);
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

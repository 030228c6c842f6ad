/*
 * Opens folders, shows files and their properties in the desktop's file manager, and moves paths
 * to the Trash on Linux. A show request turns the path into a file URI, connects to the session
 * bus or to the hook's bus address, and calls FileManager1 without waiting. FinishShowItems reads
 * the reply, and EndFileRequest opens the folder when nothing was shown, then tells the
 * fileRequestEnded hook. The DesktopShellHooks instance is process-wide state that callers set and
 * ResetDesktopShell restores.
 */
#include "platform/linux/desktop_shell.h"

#include <gio/gio.h>

#include <filesystem>
#include <memory>

#include "logic/paths.h"
#include "logic/platform_rules.h"
#include "platform/shell_text.h"
#include "toolkit/file_system.h"
#include "toolkit/process.h"

namespace platform {

namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";
constexpr const char* kFileManagerInterface = "org.freedesktop.FileManager1";
constexpr const char* kShowItemsMethod = "ShowItems";
constexpr const char* kShowPropertiesMethod = "ShowItemProperties";
// Long enough for a file manager that the bus starts on demand.
constexpr int kShowItemsTimeoutMs = 20000;

bool OpenFolder(const std::string& folder) {
    if (DesktopShell().openFolder) return DesktopShell().openFolder(folder);
    return tk::OpenWithSystem(folder);
}

void EndFileRequest(const std::string& folder, bool shown) {
    // The folder is opened before the hook is told, so the hook sees the fallback already done.
    if (!shown) OpenFolder(folder);
    if (DesktopShell().fileRequestEnded) DesktopShell().fileRequestEnded(shown);
}

struct ShowRequest {
    std::string folder;
};

void FinishShowItems(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes ownership of the request allocated in CallFileManager, so it is freed when this
    // callback returns.
    std::unique_ptr<ShowRequest> request(static_cast<ShowRequest*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // Any reply counts as shown. An error, a timeout or a missing file manager gives no reply and
    // leads to the folder.
    const bool shown = reply != nullptr;
    if (reply) g_variant_unref(reply);
    g_clear_error(&error);
    EndFileRequest(request->folder, shown);
}

GDBusConnection* ConnectToBus() {
    GError* error = nullptr;
    GDBusConnection* bus = nullptr;
    if (DesktopShell().busAddress.empty()) {
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    } else {
        // With a private address these flags make the connection authenticate as a client and
        // register with the bus, as a session bus connection does.
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        bus = g_dbus_connection_new_for_address_sync(DesktopShell().busAddress.c_str(), flags, nullptr,
                                                     nullptr, &error);
    }
    // The error is discarded; a null connection alone tells the caller that the bus could not be
    // reached.
    g_clear_error(&error);
    return bus;
}

// The file as a file:// URI, escaped by GLib; "" when it cannot be made.
std::string FileUri(const std::string& path) {
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error) return {};
    gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string text = uri;
    g_free(uri);
    return text;
}

}  // namespace

DesktopShellHooks& DesktopShell() {
    static DesktopShellHooks hooks;
    return hooks;
}

void ResetDesktopShell() {
    DesktopShell() = DesktopShellHooks{};
}

bool OpenWithShell(const std::string& text, bool keep) {
    const std::string target = ShellOpenTarget(text, keep, core::kLinuxRules);
    return !target.empty() && tk::OpenWithSystem(target);
}

namespace {

// Asks the file manager to act on one file; its folder opens when the file manager
// refuses or is not there.
void CallFileManager(const char* method, const std::string& path, const std::string& folder) {
    const std::string uri = FileUri(path);
    GDBusConnection* bus = uri.empty() ? nullptr : ConnectToBus();
    // Without a URI or a bus the fallback runs at once, so the folder opens and the hook is told
    // before this returns.
    if (!bus) {
        EndFileRequest(folder, false);
        return;
    }
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri.c_str());
    constexpr const char* kNoStartupId = "";
    g_dbus_connection_call(bus, kFileManagerName, kFileManagerPath, kFileManagerInterface, method,
                           g_variant_new("(ass)", &uris, kNoStartupId), nullptr, G_DBUS_CALL_FLAGS_NONE,
                           kShowItemsTimeoutMs, nullptr, FinishShowItems, new ShowRequest{folder});
    g_object_unref(bus);
}

}  // namespace

bool ShowInExplorer(const std::string& path) {
    if (path.empty()) return false;
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    if (!stamp.exists) return false;
    if (stamp.folder) return OpenFolder(path);
    CallFileManager(kShowItemsMethod, path, core::PathFolder(path, core::kLinuxRules));
    // True means the request was made. Whether the file manager showed the file is known only
    // later, through fileRequestEnded.
    return true;
}

bool ShowFileProperties(const std::string& path) {
    if (path.empty()) return false;
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    if (!stamp.exists) return false;
    // A folder's fallback is the folder itself; a file's is the folder that holds it.
    CallFileManager(kShowPropertiesMethod, path,
                    stamp.folder ? path : core::PathFolder(path, core::kLinuxRules));
    return true;
}

bool MoveToTrash(const std::string& path) {
    // A path with an embedded NUL is refused, since c_str would cut it at that byte and name a
    // different path.
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool moved = g_file_trash(file, nullptr, &error) != FALSE;
    g_clear_error(&error);
    g_object_unref(file);
    return moved;
}

}  // namespace platform

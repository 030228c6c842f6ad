// A D-Bus of the test's own and a stand-in for the desktop's file manager on it (the
// freedesktop FileManager1 service), so tests that show files reach no desktop session.
#pragma once

#include <gio/gio.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "toolkit/process.h"

namespace testing_dbus {

inline constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
inline constexpr int kBusStartLimitMs = 10000;
inline constexpr const char* kFileManagerXml =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "</interface></node>";

// A bus daemon listening in `folder` (which must outlive it); `address` stays empty when
// it did not start.
struct PrivateBus {
    tk::ChildProcess daemon = tk::kNoChild;
    std::string address;

    explicit PrivateBus(const std::string& folder) {
        const std::string config = folder + "/bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder
                              << "</listen><policy context='default'><allow send_destination='*'/>"
                                 "<allow receive_sender='*'/><allow own='*'/></policy></busconfig>";
        daemon =
            tk::StartChildProcess(kDbusDaemon, {"--config-file=" + config, "--nofork", "--print-address=1"});
        // The address is its first line of standard output; it may warn on standard error.
        while (daemon != tk::kNoChild && address.empty() && tk::WaitChildLine(daemon, kBusStartLimitMs)) {
            auto line = tk::TakeChildLine(daemon);
            if (line && line->stream == tk::OutputStream::Output) address = line->text;
        }
    }
    ~PrivateBus() { tk::CloseChildProcess(daemon); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
};

// The FileManager1 service, answering on a thread of its own; it notes each call as the
// method's name, a blank and the item's URI.
class FakeFileManager {
  public:
    explicit FakeFileManager(const std::string& address) : context_(g_main_context_new()) {
        std::promise<bool> started;
        auto ready = started.get_future();
        thread_ = std::thread([this, address, &started] { Serve(address, started); });
        serving_ = ready.get();
    }
    ~FakeFileManager() {
        stopping_ = true;
        g_main_context_wakeup(context_);
        thread_.join();
        g_main_context_unref(context_);
    }
    FakeFileManager(const FakeFileManager&) = delete;
    FakeFileManager& operator=(const FakeFileManager&) = delete;

    bool Serving() const { return serving_; }
    std::vector<std::string> ShownItems() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }

  private:
    static void HandleCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* manager = static_cast<FakeFileManager*>(self);
        if (g_strcmp0(method, "ShowItems") == 0 || g_strcmp0(method, "ShowItemProperties") == 0) {
            GVariantIter* uris = nullptr;
            const gchar* startupId = nullptr;
            g_variant_get(parameters, "(as&s)", &uris, &startupId);
            const gchar* uri = nullptr;
            std::lock_guard<std::mutex> lock(manager->mutex_);
            while (g_variant_iter_loop(uris, "&s", &uri))
                manager->shown_.push_back(std::string(method) + " " + uri);
            g_variant_iter_free(uris);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    // Connects, registers the object and owns the name on this thread's own context, so
    // calls are answered here while the test thread waits for the reply.
    void Serve(const std::string& address, std::promise<bool>& started) {
        g_main_context_push_thread_default(context_);
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        GDBusConnection* bus =
            g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kFileManagerXml, nullptr);
        static const GDBusInterfaceVTable table = {HandleCall, nullptr, nullptr, {}};
        bool ok = bus && node &&
                  g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0],
                                                    &table, this, nullptr, nullptr) != 0;
        if (ok) {
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
            ok = owned != nullptr;
            if (owned) g_variant_unref(owned);
        }
        started.set_value(ok);
        while (!stopping_) g_main_context_iteration(context_, TRUE);
        if (node) g_dbus_node_info_unref(node);
        if (bus) g_object_unref(bus);
        g_main_context_pop_thread_default(context_);
    }

    GMainContext* context_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    bool serving_ = false;
    std::mutex mutex_;
    std::vector<std::string> shown_;
};

}  // namespace testing_dbus

// The platform rules all builds share, and the Linux roles: the file manager is asked
// over a private D-Bus with a stand-in FileManager1 service.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "build_fixture.h"
#include "logic/platform_rules.h"
#include "platform/linux/desktop_shell.h"
#include "platform/linux/editing_component.h"
#include "platform/shell_text.h"
#include "toolkit/process.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ShellOpenTarget, LocalPathsStayPathsAndBareNamesBecomeAddresses) {
    struct Case {
        const core::PlatformRules& rules;
        std::string text;
        bool keep;
        std::string target;
    };
    const Case cases[] = {
        {core::kLinuxRules, "example.com/docs", false, "http://example.com/docs"},
        {core::kLinuxRules, "https://example.com", false, "https://example.com"},
        {core::kLinuxRules, "file:///usr/share/doc/index.html", false, "file:///usr/share/doc/index.html"},
        {core::kLinuxRules, "/usr/share/doc/index.html", false, "/usr/share/doc/index.html"},
        {core::kLinuxRules, "docs/index.html", true, "docs/index.html"},
        {core::kLinuxRules, "", false, ""},
        {core::kLinuxRules, "", true, ""},
        {core::kMacRules, "/Users/me/index.html", false, "/Users/me/index.html"},
        {core::kMacRules, "example.com", false, "http://example.com"},
        {core::kWindowsRules, "C:\\docs\\index.html", false, "C:\\docs\\index.html"},
        {core::kWindowsRules, "C:/docs/index.html", false, "C:/docs/index.html"},
        {core::kWindowsRules, "\\\\server\\docs\\index.html", false, "\\\\server\\docs\\index.html"},
        {core::kWindowsRules, "/docs/index.html", false, "http:///docs/index.html"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(platform::ShellOpenTarget(test.text, test.keep, test.rules), test.target) << test.text;
}

TEST(LinuxEditingComponent, IsLinkedInAndAlwaysThere) {
    EXPECT_TRUE(platform::LoadEditingComponent());
}

// ---- The file manager over D-Bus ----

constexpr const char* kDbusDaemon = "/usr/bin/dbus-daemon";
constexpr int kBusStartLimitMs = 10000;
constexpr const char* kFileManagerXml =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "<method name='ShowItemProperties'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
    "</interface></node>";

// A bus of our own, so no desktop session is reached.
struct PrivateBus {
    testfixture::TempFolder folder;
    tk::ChildProcess daemon = tk::kNoChild;
    std::string address;

    PrivateBus() {
        const std::string config = folder.path + "/bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << folder.path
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
};

// The FileManager1 service, answering on a thread of its own.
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
    bool Serving() const { return serving_; }
    Lines ShownItems() {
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
    Lines shown_;
};

class LinuxFileManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(kDbusDaemon)) GTEST_SKIP() << "dbus-daemon is not installed";
        bus = std::make_unique<PrivateBus>();
        ASSERT_FALSE(bus->address.empty());
        auto& hooks = platform::DesktopShell();
        hooks.busAddress = bus->address;
        hooks.openFolder = [this](const std::string& folder) {
            openedFolders.push_back(folder);
            return true;
        };
        hooks.fileRequestEnded = [this](bool shown) { answers.push_back(shown); };
        file = folder.path + "/a b#c.monkey";
        testfixture::WriteText(file, "x");
    }
    void TearDown() override { platform::ResetDesktopShell(); }
    // Runs our side of the bus until the file manager's answer came back.
    void WaitForAnswer() {
        while (answers.empty()) g_main_context_iteration(nullptr, TRUE);
    }
    std::unique_ptr<PrivateBus> bus;
    testfixture::TempFolder folder;
    std::string file;
    Lines openedFolders;
    std::vector<bool> answers;
};

TEST_F(LinuxFileManager, AFileIsShownSelectedByTheFileManager) {
    FakeFileManager manager(bus->address);
    ASSERT_TRUE(manager.Serving());
    ASSERT_TRUE(platform::ShowInExplorer(file));
    WaitForAnswer();
    EXPECT_EQ(answers, std::vector<bool>{true});
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    EXPECT_EQ(manager.ShownItems(), Lines{std::string("ShowItems ") + uri});
    EXPECT_NE(std::string(uri).find("a%20b%23c.monkey"), std::string::npos);
    g_free(uri);
    EXPECT_TRUE(openedFolders.empty());
}

TEST_F(LinuxFileManager, WithoutAFileManagerTheFilesFolderOpens) {
    ASSERT_TRUE(platform::ShowInExplorer(file));
    WaitForAnswer();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(openedFolders, Lines{folder.path + "/"});
}

TEST_F(LinuxFileManager, PropertiesAreShownByTheFileManagerElseTheFolderOpens) {
    {
        FakeFileManager manager(bus->address);
        ASSERT_TRUE(manager.Serving());
        ASSERT_TRUE(platform::ShowFileProperties(folder.path));
        WaitForAnswer();
        gchar* uri = g_filename_to_uri(folder.path.c_str(), nullptr, nullptr);
        EXPECT_EQ(manager.ShownItems(), Lines{std::string("ShowItemProperties ") + uri});
        g_free(uri);
    }
    // Without a file manager: a file's folder, a folder itself.
    answers.clear();
    ASSERT_TRUE(platform::ShowFileProperties(file));
    WaitForAnswer();
    answers.clear();
    ASSERT_TRUE(platform::ShowFileProperties(folder.path));
    WaitForAnswer();
    EXPECT_EQ(openedFolders, (Lines{folder.path + "/", folder.path}));
    EXPECT_FALSE(platform::ShowFileProperties(folder.path + "/missing"));
}

TEST(LinuxTrash, AFileGoesToTheTrashAndWhatCannotGoStays) {
    testfixture::TempFolder folder;
    // The user's Trash on the file's own file system.
    const std::string home = folder.path + "/home";
    std::filesystem::create_directories(home);
    const std::string file = home + "/old notes.txt";
    testfixture::WriteText(file, "x");
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedData ? savedData : "";
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    const bool moved = platform::MoveToTrash(file);
    if (savedData)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(moved);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(home + "/data/Trash/files/old notes.txt"));
    // Nothing there, or no Trash on its file system: false, and nothing is deleted.
    EXPECT_FALSE(platform::MoveToTrash(home + "/missing.txt"));
    EXPECT_FALSE(platform::MoveToTrash(""));
    EXPECT_FALSE(platform::MoveToTrash("/proc/self/status"));
    EXPECT_TRUE(std::filesystem::exists("/proc/self/status"));
}

TEST_F(LinuxFileManager, AFolderOpensAndAMissingPathDoesNothing) {
    EXPECT_TRUE(platform::ShowInExplorer(folder.path));
    EXPECT_FALSE(platform::ShowInExplorer(folder.path + "/missing"));
    EXPECT_FALSE(platform::ShowInExplorer(""));
    EXPECT_EQ(openedFolders, Lines{folder.path});
    EXPECT_TRUE(answers.empty());
}

}  // namespace

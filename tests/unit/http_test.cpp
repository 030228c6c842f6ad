// The toolkit's HTTP GET against a server of the test's own on 127.0.0.1.
#include "toolkit/http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../common/local_http_server.h"

namespace {

// The short timeout keeps the case of a server that never answers quick. The cancellation test
// overrides it with a long timeout.
constexpr int kShortTimeoutMs = 300;

class HttpGet : public ::testing::Test {
  protected:
    // Both assertions run before any reply is set, so a server that did not start or a network
    // layer that failed to start stops each test at once. Each reply gives status, body and
    // redirect target. The last field is set only for /slow, which the failure cases treat as a
    // server that never answers.
    void SetUp() override {
        ASSERT_TRUE(server.IsRunning());
        ASSERT_TRUE(tk::StartNetwork());
        server.SetReply("/updates.ini", {200, "[A]\nRelease=200\n", "", false});
        server.SetReply("/moved", {302, "", "/updates.ini", false});
        server.SetReply("/gone", {404, "[A]\nRelease=300\n", "", false});
        server.SetReply("/broken", {500, "", "", false});
        // /loop redirects to itself, so following redirects can only end at the client's own
        // limit.
        server.SetReply("/loop", {302, "", "/loop", false});
        server.SetReply("/slow", {200, "", "", true});
        // The body is one byte longer than kHttpMaxBodyBytes: the smallest answer that must be
        // refused.
        server.SetReply("/large", {200, std::string(tk::kHttpMaxBodyBytes + 1, 'x'), "", false});
    }
    // Every request made through this helper carries the same agent string and the short timeout.
    tk::HttpResponse Get(const std::string& address) {
        tk::HttpRequest request;
        request.address = address;
        request.userAgent = "VostrelTest/1";
        request.timeoutMs = kShortTimeoutMs;
        return tk::HttpGet(request);
    }
    testing_http::LocalHttpServer server;
};

TEST_F(HttpGet, ABodyComesBackAndTheAgentIsSent) {
    const auto response = Get(server.Address("/updates.ini?random=5"));
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "[A]\nRelease=200\n");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The query string reaches the server unchanged as part of the request target.
    EXPECT_EQ(server.Requests()[0].target, "/updates.ini?random=5");
    EXPECT_EQ(server.Requests()[0].userAgent, "VostrelTest/1");
}

TEST_F(HttpGet, ARedirectIsFollowed) {
    const auto response = Get(server.Address("/moved"));
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, "[A]\nRelease=200\n");
    // The redirect costs one request and the followed target a second.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(HttpGet, FailuresAreReportedAsFailures) {
    struct Case {
        const char* name;
        std::string address;
        long status;  // the last answer's, 0 when none came
    };
    const Case cases[] = {
        {"an error page, whatever its body", server.Address("/gone"), 404},
        {"a server error", server.Address("/broken"), 500},
        {"endless redirects", server.Address("/loop"), 302},
        {"a server that never answers", server.Address("/slow"), 0},
        {"an answer above the cap", server.Address("/large"), 200},
        {"a refused connection", "http://127.0.0.1:" + std::to_string(testing_http::UnusedLocalPort()) + "/",
         0},
        {"another protocol", "file:///etc/passwd", 0},
        {"no address", "", 0},
    };
    for (const auto& c : cases) {
        const auto response = Get(c.address);
        EXPECT_FALSE(response.ok) << c.name;
        // A failure still reports the status of the last answer that arrived. A 404 with a body is
        // a failure, and so is an over-cap 200. Cases with no answer at all report 0.
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_FALSE(response.error.empty()) << c.name;
    }
}

TEST_F(HttpGet, AnotherThreadCanEndATransfer) {
    std::atomic<bool> cancel{false};
    tk::HttpRequest request;
    request.address = server.Address("/slow");
    // Without the flag, the request would wait up to this long on /slow. The test only passes
    // quickly because the flag ends the transfer.
    request.timeoutMs = 60000;  // far beyond the wait: only the flag ends it soon
    request.cancel = &cancel;
    // The flag is set after 100 ms, while HttpGet is already blocked waiting on /slow.
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    const auto response = tk::HttpGet(request);
    // The thread is joined before anything is checked, so it does not outlive the flag it writes.
    stopper.join();
    EXPECT_FALSE(response.ok);
}

}  // namespace

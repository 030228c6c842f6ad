// A small HTTP server on 127.0.0.1 for tests, on a thread of its own: each request is
// answered by its path (the query ignored) from a table the test fills, and every
// request is recorded. Nothing in a test that uses it reaches another machine: proxy
// settings are switched off for the process while it runs.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Reply {
    int status = 200;
    std::string body;
    std::string location;  // sent as Location (redirects)
    bool stall = false;    // read the request, then never answer
};

struct Request {
    std::string target;  // path and query as sent
    std::string userAgent;
};

class LocalHttpServer {
  public:
    // Proxy variables are cleared and no_proxy is set to "*" before the socket opens, so HTTP
    // clients in this process connect straight to the server. Binding to port 0 lets the kernel
    // choose a free port. On any failure the constructor returns early: port_ stays 0, no thread
    // starts, and IsRunning reports false.
    LocalHttpServer() {
        for (const char* name :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(name);
        setenv("no_proxy", "*", 1);
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = LoopbackAddress(0);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, kBacklog) != 0)
            return;
        socklen_t size = sizeof address;
        // The port the kernel chose can only be read back from the bound socket.
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }

    // Serve sees stop_ within one kPollMs poll. The thread is joined before stalled_ is touched,
    // because that thread fills it until it has ended.
    ~LocalHttpServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int fd : stalled_) close(fd);
        if (listener_ >= 0) close(listener_);
    }

    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool IsRunning() const { return port_ != 0; }
    int Port() const { return port_; }
    std::string Address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // This replaces any earlier reply for the same path. Lookups use the target cut at its first
    // '?', so a key that contains '?' is never matched.
    void SetReply(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }

    // This returns a copy taken under the lock, in the order the requests arrived.
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    static constexpr int kBacklog = 8;
    static constexpr int kPollMs = 20;
    static constexpr int kRequestReadLimitMs = 2000;

    static sockaddr_in LoopbackAddress(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    // Any status not listed here gets the reason phrase "Status".
    static std::string ReasonOf(int status) {
        switch (status) {
            case 200:
                return "OK";
            case 301:
                return "Moved Permanently";
            case 302:
                return "Found";
            case 404:
                return "Not Found";
            case 500:
                return "Internal Server Error";
            default:
                return "Status";
        }
    }

    // The key begins with CRLF, so the request line itself never matches. The name must match case
    // for case, with one blank after the colon. For a head holding "\r\nUser-Agent: x\r\n", this
    // gives "x". With no CRLF after the value, it runs to the end of the head.
    static std::string HeaderValue(const std::string& head, const std::string& name) {
        const std::string key = "\r\n" + name + ": ";
        const auto at = head.find(key);
        if (at == std::string::npos) return {};
        const auto start = at + key.size();
        return head.substr(start, head.find("\r\n", start) - start);
    }

    // The request head, up to the empty line; "" when none came in time.
    static std::string ReadHead(int fd) {
        std::string head;
        char chunk[1024];
        // waited grows only on polls that time out, so data that keeps trickling in can run past
        // kRequestReadLimitMs. A read of 0 or an error ends the loop early with what came so far.
        for (int waited = 0; head.find("\r\n\r\n") == std::string::npos && waited < kRequestReadLimitMs;) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kPollMs) <= 0) {
                waited += kPollMs;
                continue;
            }
            const ssize_t got = read(fd, chunk, sizeof chunk);
            if (got <= 0) break;
            head.append(chunk, static_cast<std::size_t>(got));
        }
        return head;
    }

    void Answer(int fd) {
        const std::string head = ReadHead(fd);
        // The request line is method, blank, target, blank, version. "GET /x?y=1 HTTP/1.1" gives
        // the target "/x?y=1". Without two blanks, the target stays empty.
        const auto firstBlank = head.find(' ');
        const auto secondBlank = head.find(' ', firstBlank + 1);
        Request request;
        if (firstBlank != std::string::npos && secondBlank != std::string::npos)
            request.target = head.substr(firstBlank + 1, secondBlank - firstBlank - 1);
        request.userAgent = HeaderValue(head, "User-Agent");
        // The 404 is used when the path is not in the table. The request is recorded even when its
        // head is empty.
        Reply reply{404, "<html><body>Not here</body></html>", "", false};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
            // The query is dropped before lookup, so "/x?y=1" is looked up as "/x".
            const auto found = replies_.find(request.target.substr(0, request.target.find('?')));
            if (found != replies_.end()) reply = found->second;
        }
        // A stalled connection is left open, so the client waits until the destructor closes it.
        if (reply.stall) {
            stalled_.push_back(fd);
            return;
        }
        std::string response =
            "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
        if (!reply.location.empty()) response += "Location: " + reply.location + "\r\n";
        // Content-Length with Connection: close lets the client read exactly the body and then see
        // the connection end.
        response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        response += reply.body;
        for (std::size_t sent = 0; sent < response.size();) {
            // MSG_NOSIGNAL stops a client that has hung up from raising SIGPIPE. Any send error
            // ends the sending.
            const ssize_t put = send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (put <= 0) break;
            sent += static_cast<std::size_t>(put);
        }
        close(fd);
    }

    // Connections are answered one at a time on this thread. A stalled request or a slow head
    // therefore holds up the ones behind it.
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, kPollMs) <= 0) continue;
            const int fd = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) Answer(fd);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<int> stalled_;  // the server thread's own until it has ended
};

// A port on 127.0.0.1 where nothing listens: a connection there is refused.
inline int UnusedLocalPort() {
    // Binding to port 0 makes the kernel pick a free port, which is read back and then released by
    // closing the socket. The function returns 0 when the socket, bind or lookup fails.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0) close(fd);
    return port;
}

}  // namespace testing_http

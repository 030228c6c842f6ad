// HTTP GET into memory (the update check's small text file). Only http and https are
// spoken, redirects included; every transfer has a time limit and a size cap, and a
// flag lets another thread abort it. Safe to run on a worker thread once the network
// has been started on the GUI thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace tk {

inline constexpr int kHttpTimeoutMs = 30000;
inline constexpr int kHttpConnectTimeoutMs = 10000;
inline constexpr std::size_t kHttpMaxBodyBytes = std::size_t{1} << 20;
inline constexpr int kHttpMaxRedirects = 5;

struct HttpRequest {
    std::string address;
    std::string userAgent;
    int timeoutMs = kHttpTimeoutMs;
    int connectTimeoutMs = kHttpConnectTimeoutMs;
    std::size_t maxBodyBytes = kHttpMaxBodyBytes;
    // Set by another thread to end the transfer early (it then fails).
    const std::atomic<bool>* cancel = nullptr;
};

struct HttpResponse {
    bool ok = false;   // the transfer completed with a success status (2xx)
    long status = 0;   // status of the last answer (after redirects); 0 when none came
    std::string body;  // kept for failures too (an error page)
    std::string error;
};

// Starts the network layer once for the process; true once it has succeeded. Call it on
// the GUI thread before any worker transfers.
bool StartNetwork();
HttpResponse HttpGet(const HttpRequest& request);

}  // namespace tk

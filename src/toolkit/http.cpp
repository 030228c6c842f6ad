// HTTP GET over libcurl (toolkit/http.h).
#include "toolkit/http.h"

#include <curl/curl.h>

#include <memory>

namespace tk {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kFirstSuccessStatus = 200;
constexpr long kFirstRedirectStatus = 300;

std::atomic<bool> networkStarted{false};

struct Transfer {
    std::string* body = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    const std::size_t bytes = size * count;
    if (transfer->body->size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // anything but `bytes` ends the transfer with an error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

int WatchCancel(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* transfer = static_cast<Transfer*>(context);
    return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

bool StartNetwork() {
    if (!networkStarted) networkStarted = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return networkStarted;
}

HttpResponse HttpGet(const HttpRequest& request) {
    HttpResponse response;
    if (request.address.empty() || !networkStarted) {
        response.error = request.address.empty() ? "no address" : "network not started";
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Transfer transfer{&response.body, request.maxBodyBytes, false, request.cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    // Signals would reach the whole program; the worker thread must not use them.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, WatchCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    if (!request.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());

    const CURLcode result = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK) {
        response.error =
            transfer.tooLarge ? "answer too large" : (errorText[0] ? errorText : curl_easy_strerror(result));
        return response;
    }
    // An error page, or a redirect that was not followed, is not the file asked for.
    if (response.status < kFirstSuccessStatus || response.status >= kFirstRedirectStatus) {
        response.error = "HTTP status " + std::to_string(response.status);
        return response;
    }
    response.ok = true;
    return response;
}

}  // namespace tk

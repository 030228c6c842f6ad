// HTTP GET over libcurl (toolkit/http.h). libcurl is loaded when the network is first
// started rather than with the program: most sessions never make a transfer, and its
// libraries (TLS, Kerberos, LDAP, SSH...) would be loaded and relocated at every start.
#include "toolkit/http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <memory>

namespace tk {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kFirstSuccessStatus = 200;
constexpr long kFirstRedirectStatus = 300;

// The library's ABI name, as the loader would look it up for a linked program.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// Filled once by StartNetwork on the GUI thread before any transfer runs.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

struct NetworkState {
    std::atomic<bool> started{false};
    CurlFunctions curl;
};

NetworkState& Network() {
    // Never destroyed (internal.h).
    static auto* state = new NetworkState;
    return *state;
}

template <typename Function>
bool FindFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// False when the library or one of its functions is missing (then no transfer is made).
bool LoadCurl() {
    if (Network().curl.easyStrerror) return true;
    void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    CurlFunctions found;
    if (FindFunction(library, "curl_global_init", found.globalInit) &&
        FindFunction(library, "curl_easy_init", found.easyInit) &&
        FindFunction(library, "curl_easy_setopt", found.easySetopt) &&
        FindFunction(library, "curl_easy_perform", found.easyPerform) &&
        FindFunction(library, "curl_easy_getinfo", found.easyGetinfo) &&
        FindFunction(library, "curl_easy_cleanup", found.easyCleanup) &&
        FindFunction(library, "curl_easy_strerror", found.easyStrerror)) {
        Network().curl = found;  // kept loaded to the end, as a linked library would be
        return true;
    }
    dlclose(library);
    return false;
}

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
    void operator()(CURL* handle) const { Network().curl.easyCleanup(handle); }
};

}  // namespace

bool StartNetwork() {
    if (!Network().started)
        Network().started = LoadCurl() && Network().curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return Network().started;
}

HttpResponse HttpGet(const HttpRequest& request) {
    const CurlFunctions& curl = Network().curl;
    HttpResponse response;
    if (request.address.empty() || !Network().started) {
        response.error = request.address.empty() ? "no address" : "network not started";
        return response;
    }
    std::unique_ptr<CURL, EasyDeleter> handle(curl.easyInit());
    if (!handle) {
        response.error = "no transfer handle";
        return response;
    }
    Transfer transfer{&response.body, request.maxBodyBytes, false, request.cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = handle.get();
    curl.easySetopt(c, CURLOPT_URL, request.address.c_str());
    curl.easySetopt(c, CURLOPT_HTTPGET, 1L);
    curl.easySetopt(c, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl.easySetopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(c, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects));
    curl.easySetopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
    curl.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    // Signals would reach the whole program; the worker thread must not use them.
    curl.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(c, CURLOPT_WRITEFUNCTION, CollectBody);
    curl.easySetopt(c, CURLOPT_WRITEDATA, &transfer);
    curl.easySetopt(c, CURLOPT_XFERINFOFUNCTION, WatchCancel);
    curl.easySetopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(c, CURLOPT_ERRORBUFFER, errorText);
    if (!request.userAgent.empty()) curl.easySetopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());

    const CURLcode result = curl.easyPerform(c);
    curl.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    if (result != CURLE_OK) {
        response.error =
            transfer.tooLarge ? "answer too large" : (errorText[0] ? errorText : curl.easyStrerror(result));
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

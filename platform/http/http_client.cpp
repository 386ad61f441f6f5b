// The HTTP client in use: the process's libcurl client unless a test
// installed another.
#include "platform/http/http_client.h"

#include "platform/http/curl_http_client.h"

namespace platform::http {

namespace {

HttpClient* g_currentHttpClient = nullptr;

HttpClient& ProcessCurlClient() {
    static CurlHttpClient client;
    return client;
}

} // namespace

HttpClient& CurrentHttpClient() {
    return g_currentHttpClient != nullptr ? *g_currentHttpClient : ProcessCurlClient();
}

void SetCurrentHttpClient(HttpClient* client) { g_currentHttpClient = client; }

ScopedHttpClient::ScopedHttpClient(HttpClient& client) : previous_(g_currentHttpClient) {
    g_currentHttpClient = &client;
}

ScopedHttpClient::~ScopedHttpClient() { g_currentHttpClient = previous_; }

} // namespace platform::http

// The libcurl HTTP client: GET with the request options mapped onto curl's,
// curl's failures and error statuses turned into EHttpError.
#include "platform/http/curl_http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <mutex>
#include <stop_token>
#include <string>

namespace platform::http {

namespace {

void CurlGlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // curl_global_cleanup is left to the process's end: other clients
        // may still run while static objects are destroyed.
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw EHttpError("Request failed. (curl_global_init)");
    });
}

size_t CurlAppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirections
// the one of the final answer.
size_t CurlKeepStatusLine(char* data, size_t size, size_t count, void* target) {
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        *static_cast<std::string*>(target) = std::string(line);
    }
    return size * count;
}

// Certificate check that lets an expired or not yet valid certificate pass;
// every other fault of the chain still fails the connection.
int CurlDateTolerantVerify(int preverified, X509_STORE_CTX* store) {
    if (preverified != 0) return 1;
    const int error = X509_STORE_CTX_get_error(store);
    if (error == X509_V_ERR_CERT_HAS_EXPIRED || error == X509_V_ERR_CERT_NOT_YET_VALID) {
        X509_STORE_CTX_set_error(store, X509_V_OK);
        return 1;
    }
    return 0;
}

CURLcode CurlInstallDateTolerantVerify(CURL*, void* sslContext, void*) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    SSL_CTX_set_verify(context, SSL_CTX_get_verify_mode(context), CurlDateTolerantVerify);
    return CURLE_OK;
}

// Progress callback: a non-zero answer makes curl abandon the transfer
// (CURLE_ABORTED_BY_CALLBACK). Curl calls it at least about once a second,
// also while it waits for the connection or the answer.
int CurlStopWhenAsked(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

std::string_view CurlFailureText(CURLcode code) {
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return "Host not found.";
    case CURLE_COULDNT_CONNECT: return "Failed to connect.";
    case CURLE_OPERATION_TIMEDOUT: return "Connection timed out.";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return "Secure connection failed.";
    case CURLE_TOO_MANY_REDIRECTS: return "Too many redirections.";
    case CURLE_ABORTED_BY_CALLBACK: return "Request cancelled.";
    default: return "Request failed.";
    }
}

struct CurlHeaderList {
    curl_slist* list = nullptr;
    ~CurlHeaderList() { curl_slist_free_all(list); }
};

// Clears the handle's pointers to one request's buffers when the request
// ends, so that the handle never holds them dangling.
struct CurlRequestBuffersRelease {
    CURL* curl;
    ~CurlRequestBuffersRelease() {
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, nullptr);
    }
};

} // namespace

struct CurlHttpClient::Handle {
    CURL* curl = nullptr;
    ~Handle() {
        if (curl != nullptr) curl_easy_cleanup(curl);
    }
};

CurlHttpClient::CurlHttpClient() : handle_(std::make_unique<Handle>()) {
    CurlGlobalInitOnce();
    handle_->curl = curl_easy_init();
    if (handle_->curl == nullptr) throw EHttpError("Request failed. (curl_easy_init)");
}

CurlHttpClient::~CurlHttpClient() = default;

HttpResponse CurlHttpClient::Get(std::string_view url, const HttpRequestOptions& options) {
    CURL* curl = handle_->curl;
    // A reset keeps the live connections and the caches of the handle.
    curl_easy_reset(curl);

    const std::string address(url);
    HttpResponse response;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlHeaderList headers;
    const CurlRequestBuffersRelease release{curl};

    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillory");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlAppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CurlKeepStatusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &statusLine);
    if (options.ConnectTimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.ConnectTimeoutSeconds));
    if (options.IgnoreCertificateNameAndDate) {
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, CurlInstallDateTolerantVerify);
    }
    if (options.FollowRedirections) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }
    std::stop_token stop = options.Stop;
    if (stop.stop_possible()) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlStopWhenAsked);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    if (!options.KeepAlive) {
        headers.list = curl_slist_append(headers.list, "Connection: close");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        const std::string reason = errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code);
        throw EHttpError(std::string(CurlFailureText(code)) + " (" + reason + ")");
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.Status = static_cast<int32_t>(status);
    if (status >= 400)
        throw EHttpError(!statusLine.empty() ? statusLine : "HTTP error " + std::to_string(status));
    return response;
}

} // namespace platform::http

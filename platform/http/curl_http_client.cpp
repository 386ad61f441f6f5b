// The libcurl HTTP client: GET into memory or into a file, with the request
// options mapped onto curl's, curl's failures and error statuses turned
// into EHttpError. No C++ exception crosses curl's frames: the callbacks
// keep what they catch and the request raises it once curl has returned.
#include "platform/http/curl_http_client.h"

#include "platform/http/download_file.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <exception>
#include <mutex>
#include <span>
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
    case CURLE_PARTIAL_FILE: return "Transfer incomplete.";
    case CURLE_ABORTED_BY_CALLBACK: return "Request cancelled.";
    default: return "Request failed.";
    }
}

// What the callbacks of one download share with the request.
struct CurlDownloadState {
    CURL* curl;
    DownloadFile& file;
    const DownloadProgress& progress;
    std::stop_token stop;
    // The first exception a callback caught; raised once curl has returned.
    std::exception_ptr failure{};
};

long CurlResponseStatus(CURL* curl) {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// Writes the body into the download file. The body of an error status is
// not wanted: answering 0 ends the transfer (the status is reported after
// curl returns).
size_t CurlWriteDownload(char* data, size_t size, size_t count, void* target) {
    auto& state = *static_cast<CurlDownloadState*>(target);
    if (CurlResponseStatus(state.curl) >= 400) return 0;
    try {
        state.file.Write(std::span<const char>(data, size * count));
    } catch (...) {
        state.failure = std::current_exception();
        return 0;
    }
    return size * count;
}

// Reports the bytes received to the caller's progress function and honours
// the stop token; a non-zero answer makes curl abandon the transfer.
int CurlDownloadProgress(void* target, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto& state = *static_cast<CurlDownloadState*>(target);
    if (state.stop.stop_requested()) return 1;
    if (!state.progress || CurlResponseStatus(state.curl) >= 400) return 0;
    try {
        state.progress(static_cast<int64_t>(now), static_cast<int64_t>(total));
    } catch (...) {
        state.failure = std::current_exception();
        return 1;
    }
    return 0;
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

namespace {

// The request's buffers: they must outlive the transfer that curl runs.
struct CurlRequest {
    explicit CurlRequest(std::string_view url) : address(url) {}
    std::string address;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};
    CurlHeaderList headers;
};

// Sets `curl` (freshly reset) up for a GET of `request.address` with
// `options`; the body's and the progress's callbacks are the caller's.
void CurlSetUpGet(CURL* curl, CurlRequest& request, const HttpRequestOptions& options) {
    curl_easy_setopt(curl, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillory");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, request.errorText);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CurlKeepStatusLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &request.statusLine);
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
    if (!options.KeepAlive) {
        request.headers.list = curl_slist_append(request.headers.list, "Connection: close");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, request.headers.list);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    }
}

// Raises curl's failure `code` (not CURLE_OK) in the system's words.
[[noreturn]] void CurlRaiseFailure(CURLcode code, const CurlRequest& request) {
    const std::string reason =
        request.errorText[0] != '\0' ? std::string(request.errorText) : curl_easy_strerror(code);
    throw EHttpError(std::string(CurlFailureText(code)) + " (" + reason + ")");
}

// Raises an error status (400 or more) with its status line.
void CurlRaiseErrorStatus(long status, const CurlRequest& request) {
    if (status >= 400)
        throw EHttpError(!request.statusLine.empty() ? request.statusLine : "HTTP error " + std::to_string(status));
}

} // namespace

HttpResponse CurlHttpClient::Get(std::string_view url, const HttpRequestOptions& options) {
    CURL* curl = handle_->curl;
    // A reset keeps the live connections and the caches of the handle.
    curl_easy_reset(curl);

    CurlRequest request(url);
    HttpResponse response;
    const CurlRequestBuffersRelease release{curl};
    CurlSetUpGet(curl, request, options);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlAppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    std::stop_token stop = options.Stop;
    if (stop.stop_possible()) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlStopWhenAsked);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) CurlRaiseFailure(code, request);
    const long status = CurlResponseStatus(curl);
    response.Status = static_cast<int32_t>(status);
    CurlRaiseErrorStatus(status, request);
    return response;
}

int64_t CurlHttpClient::Download(std::string_view url, std::string_view path, const HttpRequestOptions& options,
                                 const DownloadProgress& progress) {
    CURL* curl = handle_->curl;
    curl_easy_reset(curl);

    DownloadFile file(path);
    CurlRequest request(url);
    CurlDownloadState state{curl, file, progress, options.Stop, {}};
    const CurlRequestBuffersRelease release{curl};
    CurlSetUpGet(curl, request, options);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlWriteDownload);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlDownloadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(curl);
    if (state.failure) std::rethrow_exception(state.failure);
    // An error status comes first: its body was refused, which curl reports
    // as a write error.
    CurlRaiseErrorStatus(CurlResponseStatus(curl), request);
    if (code != CURLE_OK) CurlRaiseFailure(code, request);
    // Curl itself reports a connection that closes early; an answer that
    // ends within its length announced otherwise is caught here.
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0 && file.Written() < static_cast<int64_t>(announced))
        throw EHttpError("Transfer incomplete. (" + std::to_string(file.Written()) + " of " +
                         std::to_string(announced) + " bytes received)");
    file.Commit();
    return file.Written();
}

} // namespace platform::http

// The libcurl HTTP client: the program's own HttpClient. One easy handle
// per client object, reused between requests so that a kept-alive
// connection serves the next request to the same host. curl_global_init
// runs once per process, on the first client made.
//
// Errors (EHttpError), each in the system's words with curl's reason
// appended in parentheses:
//   - host name not resolved: "Host not found."
//   - connection refused or unreachable: "Failed to connect."
//   - time-out: "Connection timed out."
//   - certificate or secure-channel failure: "Secure connection failed."
//   - too many redirections: "Too many redirections."
//   - the connection closed before the length the server announced had
//     arrived: "Transfer incomplete."
//   - the request's stop token asked to stop: "Request cancelled."
//   - anything else: "Request failed."
//   - a status of 400 or more: the server's status line, for example
//     "HTTP/1.1 404 Not Found".
// Download streams the body into its temporary file as it arrives and
// reports progress as curl counts it (at least about once a second, also
// while the server keeps silent). A file that cannot be written raises
// platform::EInOutError; an exception of the progress function ends the
// transfer and is raised as it was thrown.
// One thread at a time per object (any thread; a request may run beside
// the user-interface thread).
#pragma once

#include "platform/http/http_client.h"

#include <memory>

namespace platform::http {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResponse Get(std::string_view url, const HttpRequestOptions& options) override;
    int64_t Download(std::string_view url, std::string_view path, const HttpRequestOptions& options,
                     const DownloadProgress& progress) override;

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace platform::http

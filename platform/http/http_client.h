// The HTTP client service: plain GET requests of small text answers (the
// version check). The program's implementation runs on libcurl; tests
// point it at a local fake server (tests/support/fake_http_server.h) or
// hand in a recording client.
//
// A request that cannot be made (no network, refused connection, time-out,
// a status of 400 or more) raises EHttpError with a message in the
// system's words; the answer body is returned as received.
//
// A client must outlive the objects it was handed to (services.h of
// platform/ui). Get may be called from any one thread at a time.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace platform::http {

class EHttpError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

struct HttpRequestOptions {
    // Seconds allowed for the connection; 0 leaves the library's default.
    int32_t ConnectTimeoutSeconds = 0;
    // Accept certificates whose name or date does not match.
    bool IgnoreCertificateNameAndDate = false;
    // Follow redirections, also between plain and encrypted connections.
    bool FollowRedirections = true;
    bool KeepAlive = true;
    // Asked from another thread, ends the request within about a second
    // with EHttpError "Request cancelled."; the default never asks.
    std::stop_token Stop{};
};

struct HttpResponse {
    int32_t Status = 0;
    std::string Body;
};

// Called while a download runs, on the thread that called Download, with
// the bytes received so far and the total the server announced (0 while
// unknown). An exception it raises ends the transfer and leaves Download.
using DownloadProgress = std::function<void(int64_t read, int64_t total)>;

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // GET `url`; raises EHttpError when no answer with a status below 400
    // arrives.
    virtual HttpResponse Get(std::string_view url, const HttpRequestOptions& options) = 0;
    // GET `url` into the file `path` (a path of this system). The body is
    // written to a temporary file beside it, which replaces `path` only
    // when the whole body arrived: a status of 400 or more, a transfer
    // error, a body shorter than the length the server announced, or an
    // exception of `progress` leaves no file of the download behind and
    // `path` as it was. Raises EHttpError for the failures (the message
    // says what went wrong) and lets `progress`'s exception through.
    // Answers the number of bytes written.
    virtual int64_t Download(std::string_view url, std::string_view path, const HttpRequestOptions& options,
                             const DownloadProgress& progress);
};

} // namespace platform::http

// The HTTP client's download for clients that only answer whole requests:
// the body is fetched with Get and then written through a DownloadFile.
#include "platform/http/http_client.h"

#include "platform/http/download_file.h"

#include <string>

namespace platform::http {

int64_t HttpClient::Download(std::string_view url, std::string_view path, const HttpRequestOptions& options,
                             const DownloadProgress& progress) {
    if (options.Stop.stop_requested()) throw EHttpError("Request cancelled.");
    const HttpResponse response = Get(url, options);
    if (response.Status >= 400) throw EHttpError("HTTP error " + std::to_string(response.Status));
    if (options.Stop.stop_requested()) throw EHttpError("Request cancelled.");
    const auto size = static_cast<int64_t>(response.Body.size());
    if (progress) progress(size, size);
    DownloadFile file(path);
    file.Write(response.Body);
    file.Commit();
    return file.Written();
}

} // namespace platform::http

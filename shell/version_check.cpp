// The version check's local version text, address and request.
#include "shell/version_check.h"

#include "datamodel/text_routines.h"
#include "platform/base/version_info.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace shell {

namespace {

std::string& VersionCheckHostSetting() {
    static std::string host(kDefaultVersionCheckHost);
    return host;
}

} // namespace

std::string LocalVersionText() {
    const std::optional<platform::VersionInfo> info = platform::ProgramVersionInfo();
    if (!info) return {};
    return info->ProductVersion + info->ServicePack;
}

std::string VersionCheckUrl() {
    return VersionCheckHostSetting() + "/CheckVersion.php?Alias=" + std::string(kVersionCheckAlias);
}

void SetVersionCheckHost(std::string hostWithScheme) {
    VersionCheckHostSetting() = hostWithScheme.empty() ? std::string(kDefaultVersionCheckHost) : std::move(hostWithScheme);
}

std::string FetchNewestVersion(platform::http::HttpClient& client, std::string_view url,
                               const platform::http::HttpRequestOptions& options) {
    std::string body = client.Get(url, options).Body;
    // One line end after the text is the server's way of ending a line.
    if (body.ends_with("\r\n"))
        body.resize(body.size() - 2);
    else if (body.ends_with('\n'))
        body.pop_back();
    // A version is one short line of printable text; anything else (an
    // error page, a damaged answer) is not understood.
    const bool printable = std::all_of(body.begin(), body.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (body.size() > kMaxVersionAnswerLength || !printable)
        throw platform::http::EHttpError("The version server's answer could not be read.");
    return body;
}

std::string FetchNewestVersion(platform::http::HttpClient& client, const platform::http::HttpRequestOptions& options) {
    return FetchNewestVersion(client, VersionCheckUrl(), options);
}

bool VersionIsCurrent(std::string_view answer, std::string_view localVersion) {
    const std::string trimmed = datamodel::TrimStr(answer);
    return trimmed == "?" || trimmed == datamodel::TrimStr(localVersion);
}

} // namespace shell

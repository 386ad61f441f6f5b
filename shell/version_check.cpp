// The version check's local version text, address and request.
#include "shell/version_check.h"

#include "datamodel/text_routines.h"
#include "platform/base/version_info.h"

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

std::string FetchNewestVersion(const platform::http::HttpRequestOptions& options) {
    return platform::http::CurrentHttpClient().Get(VersionCheckUrl(), options).Body;
}

bool VersionIsCurrent(std::string_view answer, std::string_view localVersion) {
    const std::string trimmed = datamodel::TrimStr(answer);
    return trimmed == "?" || trimmed == datamodel::TrimStr(localVersion);
}

} // namespace shell

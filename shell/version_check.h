// The version check: the program's own version text and the request that
// asks the maker's server for the newest one. The about window's "Check for
// Updates" link and the main window's timer both use it, through
// BackgroundVersionCheck (background_version_check.h), so that the request
// never holds up the user-interface thread.
//
// The server answers a GET of VersionCheckUrl() with the newest version's
// text (for example "33.00D"), or "?" when it does not know the alias.
//
// The host setting belongs to the user-interface thread (it is not
// synchronised); FetchNewestVersion with an address may run on any thread.
#pragma once

#include "shell/server_constants.h"

#include "platform/http/http_client.h"
#include "quillory/tax_year.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace shell {

// The server the program asks, with its scheme.
inline constexpr std::string_view kDefaultVersionCheckHost = kVersionCheckHost;
// The alias of this year's program, sent as the query value "Alias".
inline constexpr std::string_view kVersionCheckAlias = quillory::kYearDatabaseAlias;

// The running program's version: "ProductVersion" followed directly by
// "ServicePack" of the program's version data ("33.00" and "D" read
// "33.00D"); "" when the program carries no version data.
std::string LocalVersionText();

// The address of the version check: the host + "/CheckVersion.php?Alias=" +
// kVersionCheckAlias.
std::string VersionCheckUrl();

// Replaces the host (scheme included, no final "/"; tests use
// "http://127.0.0.1:PORT"); "" restores kDefaultVersionCheckHost.
void SetVersionCheckHost(std::string hostWithScheme);

// The longest answer read as a version text.
inline constexpr size_t kMaxVersionAnswerLength = 32;

// GETs `url` (VersionCheckUrl() when not given) through `client` and
// answers the body without one final line end. A body longer than
// kMaxVersionAnswerLength or holding other than printable ASCII raises
// EHttpError, as the client's own failures do. Blocks until the client
// answers: the user-interface thread goes through BackgroundVersionCheck.
std::string FetchNewestVersion(platform::http::HttpClient& client, std::string_view url,
                               const platform::http::HttpRequestOptions& options);
std::string FetchNewestVersion(platform::http::HttpClient& client, const platform::http::HttpRequestOptions& options);

// Whether `answer` of the server means that the program is current: the
// trimmed answer is "?" or equals the trimmed `localVersion` (exact,
// case-sensitive). An empty answer is the caller's own case.
bool VersionIsCurrent(std::string_view answer, std::string_view localVersion);

} // namespace shell

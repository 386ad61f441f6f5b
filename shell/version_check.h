// TEMPORARY: the version check's two calls, as the version-check header of
// the Help menu's work declares them; replaced by that header at merge.
#pragma once

#include "platform/http/http_client.h"

#include <string>

namespace shell {

// The program's own version text: product version followed by the service
// pack ("33.00D"); empty when the program carries no version data.
std::string LocalVersionText();
// The newest version's text as the version server answers it ("?" when it
// does not know); raises EHttpError when no answer arrives.
std::string FetchNewestVersion(const platform::http::HttpRequestOptions& options);

} // namespace shell

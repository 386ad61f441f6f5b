// The scheme rule of the web pages (see help_web_pages.h).
#include "shell/help_web_pages.h"

namespace shell {

std::string WebPageAddress(std::string_view page) {
    if (page.find("://") != std::string_view::npos) return std::string(page);
    return "https://" + std::string(page);
}

} // namespace shell

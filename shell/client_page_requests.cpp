// The client window's page requests (see client_page_requests.h).
#include "shell/client_page_requests.h"

namespace shell {
namespace {

// The form indexes of the 1098 and 1098-T windows.
constexpr int32_t kPageForm1098 = 17;
constexpr int32_t kPageForm1098T = 21;

bool PageConditionHolds(ClientPage page, int32_t activeFormIndex) {
    switch (page) {
    case ClientPage::Instructions1098T:
        return activeFormIndex == kPageForm1098T;
    case ClientPage::Setup1098:
        return activeFormIndex == kPageForm1098;
    default:
        return true;
    }
}

} // namespace

std::optional<ClientPage> ClientPageRequests::Take(int32_t activeFormIndex) {
    for (int32_t i = 0; i < kClientPageCount; ++i) {
        const auto page = static_cast<ClientPage>(i);
        if (!set_[static_cast<size_t>(i)] || !PageConditionHolds(page, activeFormIndex)) continue;
        set_[static_cast<size_t>(i)] = false;
        return page;
    }
    return std::nullopt;
}

} // namespace shell

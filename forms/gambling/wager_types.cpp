// The types of wager of box 3 (see wager_types.h).
#include "forms/gambling/wager_types.h"

#include "formkit/window/filter_conditions.h"
#include "platform/text/trim.h"

#include <charconv>

namespace forms::gambling {
namespace {

constexpr std::size_t kDescriptionWidth = 15;

} // namespace

std::optional<std::string_view> WagerName(std::string_view code) {
    const std::string_view trimmed = platform::TrimView(code);
    if (trimmed.empty()) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), number);
    if (error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    if (number < 1) return kWagerTypes.front().name;
    if (static_cast<std::size_t>(number) > kWagerTypes.size()) return std::nullopt;
    return kWagerTypes[static_cast<std::size_t>(number) - 1].name;
}

std::string WagerDescription(std::string_view code, int64_t cents) {
    const std::optional<std::string_view> name = WagerName(code);
    if (!name) return {};
    std::string amount;
    if (cents > 0) {
        amount = formkit::AmountMoneyText(cents);
        if (const std::size_t dollar = amount.find('$'); dollar != std::string::npos) amount.erase(dollar, 1);
    }
    std::string text = std::string(*name) + " " + amount;
    if (text.size() > kDescriptionWidth) text.resize(kDescriptionWidth);
    return text;
}

} // namespace forms::gambling

// AggregateExpression::Parse: the SUM and COUNT texts of aggregate
// elements.
#include "report/aggregate_expression.h"

#include "platform/base/format.h"
#include "platform/text/ansi_case.h"
#include "report/report_error.h"

namespace report {

namespace {

std::string_view TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

AggregateExpression AggregateExpression::Parse(std::string_view text) {
    const std::string_view trimmed = TrimBlanks(text);
    const size_t open = trimmed.find('(');
    const std::string_view name = TrimBlanks(trimmed.substr(0, open));
    std::string_view argument;
    bool wellFormed = true;
    if (open != std::string_view::npos) {
        wellFormed = trimmed.back() == ')';
        argument = TrimBlanks(trimmed.substr(open + 1, trimmed.size() - open - 2));
    }
    if (wellFormed && platform::AnsiSameText(name, "COUNT") && (argument.empty() || argument == "*"))
        return AggregateExpression{Function::Count, {}};
    if (wellFormed && open != std::string_view::npos && platform::AnsiSameText(name, "SUM") && !argument.empty())
        return AggregateExpression{Function::Sum, std::string(argument)};
    throw EReportError(platform::Format("Unknown aggregate expression '%s'", text));
}

} // namespace report

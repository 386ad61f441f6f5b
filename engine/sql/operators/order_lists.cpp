// ORDER BY list conversions of the operators.
#include "engine/sql/operators/order_lists.h"

#include "platform/text/ansi_case.h"

#include <algorithm>

namespace zod {

// Converts column lists between ";"-separated texts and three parallel lists, where entry i of the
// direction and case lists describes column i of the field list. ParseOrderLists splits the texts
// and JoinOrderLists rebuilds them. Empty parts are dropped without trimming: "a;;b;" gives a and
// b, and an empty text gives an empty list. A name that itself contains ";" does not survive a
// round trip.
TZODStringList SplitOperatorNames(std::string_view text) {
    TZODStringList names;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find(';', start);
        const std::string_view part =
            end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start);
        if (!part.empty()) names.emplace_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return names;
}

std::string JoinOperatorNames(const TZODStringList& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ';';
        text += names[i];
    }
    return text;
}

void ParseOrderLists(std::string_view fieldNames, std::string_view descFieldNames, std::string_view noCaseFieldNames,
                     TZODStringList& orderCase, TZODStringList& orderDirections, TZODStringList& orderFields) {
    orderCase.clear();
    orderDirections.clear();
    orderFields = SplitOperatorNames(fieldNames);
    const TZODStringList desc = SplitOperatorNames(descFieldNames);
    const TZODStringList noCase = SplitOperatorNames(noCaseFieldNames);
    auto contains = [](const TZODStringList& list, const std::string& name) {
        return std::any_of(list.begin(), list.end(),
                           [&](const std::string& item) { return platform::AnsiSameText(item, name); });
    };
    // Flags are looked up by name, so duplicate columns get the same flags, and a descending name
    // missing from the field list has no effect. For "a;b;c" with descending "B" and
    // case-insensitive "c", the directions are ASC, DESC, ASC and the cases CASE, CASE, NO_CASE.
    for (const std::string& name : orderFields) {
        orderDirections.emplace_back(contains(desc, name) ? "DESC" : "ASC");
        orderCase.emplace_back(contains(noCase, name) ? "NO_CASE" : "CASE");
    }
}

void JoinOrderLists(std::string& fieldNames, std::string& descFieldNames, std::string& noCaseFieldNames,
                    const TZODStringList& orderCase, const TZODStringList& orderDirections,
                    const TZODStringList& orderFields) {
    TZODStringList desc;
    TZODStringList noCase;
    for (size_t i = 0; i < orderFields.size(); ++i) {
        // The size checks let either flag list be shorter than the field list: a column without an
        // entry counts as ascending and case-sensitive.
        if (i < orderDirections.size() && orderDirections[i] == "DESC") desc.push_back(orderFields[i]);
        if (i < orderCase.size() && orderCase[i] == "NO_CASE") noCase.push_back(orderFields[i]);
    }
    fieldNames = JoinOperatorNames(orderFields);
    descFieldNames = JoinOperatorNames(desc);
    noCaseFieldNames = JoinOperatorNames(noCase);
}

} // namespace zod

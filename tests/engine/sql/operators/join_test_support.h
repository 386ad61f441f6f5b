// Helpers of the join operator tests: key lists written as "T.Column"
// texts, a join built and opened with a select list, and a nested-loop
// model of every join kind that the merge's results are checked against.
#pragma once

#include "engine/sql/operators/ao_join.h"
#include "tests/engine/sql/operators/operator_fixture.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace zod::testing {

// A key list from "Table.Column" or "Column" texts.
inline TZODFields JoinKeys(std::initializer_list<std::string_view> names) {
    TZODFields fields;
    for (std::string_view name : names) {
        TZODSelectListItem item;
        const size_t dot = name.find('.');
        if (dot != std::string_view::npos) {
            item.TableName = std::string(name.substr(0, dot));
            name = name.substr(dot + 1);
        }
        item.FieldName = std::string(name);
        fields.Add(item);
    }
    return fields;
}

// One row of a model table: a key and a text, either may be NULL.
struct ModelRow {
    Cell Key;
    Cell Text;
};

// The rows a join of `left` and `right` must give, as (left key, left
// text, right key, right text) with "NULL" for NULL: pairs whose keys are
// equal and not NULL and for which `residual` holds, plus the unmatched
// rows of the kept sides NULL-extended. Sorted.
inline RowTable ModelJoin(uint8_t kind, const std::vector<ModelRow>& left, const std::vector<ModelRow>& right,
                          const std::function<bool(const ModelRow&, const ModelRow&)>& residual) {
    auto text = [](const Cell& cell) { return cell ? *cell : std::string("NULL"); };
    const bool cross = kind == TZODAOJoin::kJoinCross;
    RowTable rows;
    std::vector<bool> rightMatched(right.size(), false);
    for (const ModelRow& l : left) {
        bool matched = false;
        for (size_t j = 0; j < right.size(); ++j) {
            const ModelRow& r = right[j];
            const bool keys = cross || (l.Key && r.Key && std::stoll(*l.Key) == std::stoll(*r.Key));
            if (!keys || !residual(l, r)) continue;
            matched = true;
            rightMatched[j] = true;
            rows.push_back({text(l.Key), text(l.Text), text(r.Key), text(r.Text)});
        }
        if (!matched && (kind == TZODAOJoin::kJoinLeft || kind == TZODAOJoin::kJoinFull))
            rows.push_back({text(l.Key), text(l.Text), "NULL", "NULL"});
    }
    if (kind == TZODAOJoin::kJoinRight || kind == TZODAOJoin::kJoinFull)
        for (size_t j = 0; j < right.size(); ++j)
            if (!rightMatched[j]) rows.push_back({"NULL", "NULL", text(right[j].Key), text(right[j].Text)});
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline std::vector<RowValues> ModelTableRows(const std::vector<ModelRow>& rows) {
    std::vector<RowValues> values;
    for (const ModelRow& row : rows) values.push_back({row.Key, row.Text});
    return values;
}

} // namespace zod::testing

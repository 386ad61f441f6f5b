// The client/state distribution's counts and lines (see
// client_state_distribution.h).
#include "clients/client_state_distribution.h"

#include "datamodel/comma_text.h"
#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "engine/access/database.h"
#include "engine/access/query.h"
#include "platform/dataset/field.h"
#include "platform/dataset/params.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace clients {
namespace state_distribution_counts {
namespace {

// A return table's name is a four-character form prefix followed by the client's id. The prefix
// selects the tables of a form, and the rest of the name leads to the CLIENT row.
constexpr size_t kDistributionPrefixLength = 4;
// Both columns are counted separately, so one return with a state in each adds to two states. The
// state totals may therefore exceed the number of returns.
constexpr std::string_view kStateColumns[] = {"STATE1", "STATE2"};

// `name` as a quoted name of a statement.
std::string DistributionQuotedName(std::string_view name) {
    // A table name cannot be bound as a parameter, so it goes into the statement's text. Inner
    // quotes are doubled to keep it a single name: A"B becomes "A""B".
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Throws std::invalid_argument when the form is unknown, has no table prefix or is not among
// kDistributionForms, so callers never search with an empty prefix.
std::string_view PrefixOfForm(std::string_view form) {
    const int type = datamodel::FindFormTypeByName(form);
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(type);
    if (info == nullptr || info->TablePrefix.empty() ||
        std::find(kDistributionForms.begin(), kDistributionForms.end(), form) == kDistributionForms.end())
        throw std::invalid_argument("no client/state distribution for form " + std::string(form));
    return info->TablePrefix;
}

// The current-year database's return tables of `form`, in order.
std::vector<std::string> ReturnTables(datamodel::TQLDM& dataModule, std::string_view form) {
    // The prefix is resolved before the database is asked, so an unsuitable form raises without
    // listing any tables.
    const std::string_view prefix = PrefixOfForm(form);
    zod::TZODStringList tables;
    dataModule.ZEVIRezuZaduBase().GetTablesList(tables);
    const std::vector<std::string> names(tables.begin(), tables.end());
    return DistributionTablesOf(names, prefix);
}

std::string TextOf(const platform::TField& field) { return field.IsNull() ? std::string() : field.AsString(); }

// A statement over the current-year database, closed when it goes.
class DistributionQuery {
public:
    DistributionQuery() { query_.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName)); }
    // An exception leaving a destructor would end the program, so a failing Close is swallowed.
    ~DistributionQuery() {
        try {
            query_.Close();
        } catch (...) {
            // Only read; nothing to keep.
        }
    }
    DistributionQuery(const DistributionQuery&) = delete;
    DistributionQuery& operator=(const DistributionQuery&) = delete;

    // Closes the previous result before replacing the statement, which lets one object serve table
    // after table. The reference is to the same query each time, so a result must be read before
    // the next Prepare.
    zod::TZODQuery& Prepare(const std::string& sql) {
        query_.Close();
        query_.SetSQL(sql);
        return query_;
    }
    zod::TZODQuery& Query() { return query_; }

private:
    zod::TZODQuery query_;
};

// The client row of a return table: its id, name and tax year (all empty
// when the client is gone).
struct DistributionClient {
    std::string Id;
    std::string Name;
    std::string TaxYear;
};

// Holds a query of its own, so looking up a client does not disturb the statement its caller is
// counting with.
class ClientReader {
public:
    DistributionClient Read(std::string_view tableName) {
        zod::TZODQuery& query = query_.Prepare("SELECT ID, NAME1, TAXYEAR FROM CLIENT WHERE ID = :ID");
        // The id is what follows the prefix. The name must have at least four characters, or
        // substr throws; DistributionTablesOf lets only longer ones through.
        query.ParamByName("ID").SetAsString(std::string(tableName.substr(kDistributionPrefixLength)));
        query.Open();
        DistributionClient client;
        if (!query.Eof()) {
            client.Id = TextOf(query.FieldByName("ID"));
            client.Name = TextOf(query.FieldByName("NAME1"));
            client.TaxYear = TextOf(query.FieldByName("TAXYEAR"));
        }
        query.Close();
        return client;
    }

private:
    DistributionQuery query_;
};

bool PassesYear(const DistributionClient& client, std::string_view yearFilter) {
    // Without a filter even a table whose client is gone passes. With one, such a table drops out,
    // because its empty tax year cannot equal a filter that is not empty.
    return yearFilter.empty() || client.TaxYear == yearFilter;
}

// Expects a statement whose count column is named T. It closes the query again, so the caller can
// bind another value and run the same statement once more.
int64_t CountOf(zod::TZODQuery& query) {
    query.Open();
    const int64_t count = query.Eof() ? 0 : query.FieldByName("T").AsInteger();
    query.Close();
    return count;
}

} // namespace
} // namespace state_distribution_counts

std::vector<std::string> DistributionTablesOf(std::span<const std::string> tables, std::string_view prefix) {
    using state_distribution_counts::kDistributionPrefixLength;
    std::vector<std::string> found;
    // Names are split at a fixed position, so a prefix of any other length finds nothing.
    if (prefix.size() != kDistributionPrefixLength) return found;
    for (const std::string& table : tables) {
        // A bare prefix carries no client id. The trimmed length decides, but the name is kept
        // exactly as listed.
        if (platform::TrimView(table).size() <= kDistributionPrefixLength) continue;
        if (std::string_view(table).substr(0, kDistributionPrefixLength) == prefix) found.push_back(table);
    }
    // Sorting makes the order of the lines independent of the order in which the database lists
    // its tables.
    std::sort(found.begin(), found.end());
    return found;
}

// Works on the given names alone and reads no database. A form missing from the registry keeps the
// count 0 instead of raising.
std::array<int32_t, kDistributionForms.size()> CountDistributionTables(std::span<const std::string> tables) {
    std::array<int32_t, kDistributionForms.size()> counts{};
    for (size_t form = 0; form < kDistributionForms.size(); ++form) {
        const datamodel::TFormTypeInfo* info =
            datamodel::FormTypeByNumber(datamodel::FindFormTypeByName(kDistributionForms[form]));
        if (info != nullptr) counts[form] = static_cast<int32_t>(DistributionTablesOf(tables, info->TablePrefix).size());
    }
    return counts;
}

std::vector<std::string> DistributionStates(datamodel::TQLDM& dataModule, std::string_view form,
                                            std::string_view yearFilter) {
    namespace counts = state_distribution_counts;
    // The set merges states found in several tables or in both columns, and it also gives the
    // result its sorted order.
    std::set<std::string> states;
    counts::ClientReader clients;
    counts::DistributionQuery distinct;
    for (const std::string& table : counts::ReturnTables(dataModule, form)) {
        if (!counts::PassesYear(clients.Read(table), yearFilter)) continue;
        const std::string name = counts::DistributionQuotedName(table);
        for (const std::string_view column : counts::kStateColumns) {
            const std::string c(column);
            // Voided returns and blank states are left out here, so a state that occurs only on
            // voided returns gets no column.
            zod::TZODQuery& query = distinct.Prepare("SELECT DISTINCT " + c + " FROM " + name +
                                                     " WHERE VOID=FALSE AND TRIM(" + c + ")<>''");
            query.Open();
            platform::TField& state = query.FieldByName(c);
            for (query.First(); !query.Eof(); query.Next())
                if (!state.IsNull()) states.insert(state.AsString());
            query.Close();
        }
    }
    return {states.begin(), states.end()};
}

// Goes through the form's tables once, adding each count to the client's line and to the grand
// totals together. Counts and StateTotals run parallel to States: index i means the same state in
// all three.
StateDistribution CountStateDistribution(datamodel::TQLDM& dataModule, std::string_view form,
                                         std::string_view yearFilter, std::vector<std::string> states) {
    namespace counts = state_distribution_counts;
    StateDistribution result;
    result.FormName = std::string(form);
    result.States = std::move(states);
    result.StateTotals.assign(result.States.size(), 0);
    counts::ClientReader clients;
    counts::DistributionQuery count;
    for (const std::string& table : counts::ReturnTables(dataModule, form)) {
        const counts::DistributionClient client = clients.Read(table);
        if (!counts::PassesYear(client, yearFilter)) continue;
        const std::string name = counts::DistributionQuotedName(table);
        DistributionLine line;
        line.Id = client.Id;
        line.Name = platform::AnsiUpperCase(client.Name);
        line.Counts.assign(result.States.size(), 0);
        line.Returns = counts::CountOf(count.Prepare("SELECT COUNT(*) T FROM " + name + " WHERE VOID = FALSE"));
        result.Returns += line.Returns;
        // A client without unvoided returns gets no line. Its zero has already been added to the
        // total, where it changes nothing.
        if (line.Returns <= 0) continue;
        for (const std::string_view column : counts::kStateColumns) {
            // The statement is prepared once per column and only the state is bound anew: five
            // states take two statements and ten runs.
            zod::TZODQuery& query =
                count.Prepare("SELECT COUNT(*) T FROM " + name + " WHERE " + std::string(column) +
                              " = :STATE AND VOID = FALSE");
            for (size_t state = 0; state < result.States.size(); ++state) {
                query.ParamByName("STATE").SetAsString(result.States[state]);
                const int64_t found = counts::CountOf(query);
                // Both columns add to the same cell: with NY in STATE1 of three returns and in
                // STATE2 of one, the NY cell ends at 4.
                line.Counts[state] += found;
                line.StateTotal += found;
                result.StateTotals[state] += found;
                result.StateTotal += found;
            }
        }
        result.Lines.push_back(std::move(line));
    }
    return result;
}

// Every line has the number of states plus four cells: id, name, the form name or the return
// count, one cell per state, and the total. The columns line up only while all three kinds of line
// keep that order.
std::vector<std::string> StateDistributionLines(const StateDistribution& distribution) {
    // In the clients' lines a zero is shown as an empty cell, whereas the totals line writes its
    // zeros out.
    const auto cell = [](int64_t count) { return count == 0 ? std::string() : std::to_string(count); };
    std::vector<std::string> lines;
    datamodel::CommaTextLine line;
    line.Add(kDistributionIdCaption);
    line.Add(kDistributionNameCaption);
    line.Add(distribution.FormName);
    for (const std::string& state : distribution.States) line.Add(state);
    line.Add(kDistributionTotalCaption);
    lines.emplace_back(line.Text());
    for (const DistributionLine& client : distribution.Lines) {
        // One builder serves all the lines, so it has to be emptied first or the previous cells
        // would stay in front.
        line.Clear();
        line.Add(client.Id);
        line.Add(client.Name);
        line.Add(std::to_string(client.Returns));
        for (const int64_t count : client.Counts) line.Add(cell(count));
        line.Add(cell(client.StateTotal));
        lines.emplace_back(line.Text());
    }
    line.Clear();
    // The empty cell stands in the id column and keeps the totals under their states.
    line.Add({});
    line.Add(kDistributionTotalsCaption);
    line.Add(std::to_string(distribution.Returns));
    for (const int64_t total : distribution.StateTotals) line.Add(std::to_string(total));
    line.Add(std::to_string(distribution.StateTotal));
    lines.emplace_back(line.Text());
    return lines;
}

} // namespace clients

// The client/state distribution: for one form with state columns (STATE1,
// STATE2 and VOID in its return tables), one line per client that filed
// returns of it, the number of its non-void returns and, per state named on
// those returns, how many of them name the state (a return naming one state
// in both columns counts twice there), then the totals line. The lines are
// comma text (datamodel/comma_text.h).
//
// Table names are taken only from the database's own table list, and only
// those whose first four characters are the registry's table prefix of the
// form; they enter the statements quoted as names. Client ids and state
// values are always bound as parameters, so a value holding a quote is
// counted like any other.
//
// User-interface thread only (the data module's).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace clients {

// The forms offered, in the dialog's order, by their registry form names.
inline constexpr std::array<std::string_view, 9> kDistributionForms{
    "1099-B", "1099-DIV", "1099-INT", "1099-K", "1099-MISC", "1099-NEC", "1099-OID", "1099-R", "W-2"};

// The header's fixed captions.
inline constexpr std::string_view kDistributionIdCaption = "CLIENT ID";
inline constexpr std::string_view kDistributionNameCaption = "NAME";
inline constexpr std::string_view kDistributionTotalCaption = "TOTAL";
inline constexpr std::string_view kDistributionTotalsCaption = "TOTALS";

// The return tables of `prefix` among `tables`: the names longer than four
// characters (trimmed) that start with the prefix, in ascending order.
std::vector<std::string> DistributionTablesOf(std::span<const std::string> tables, std::string_view prefix);

// For each form of kDistributionForms, the number of its return tables
// among `tables`.
std::array<int32_t, kDistributionForms.size()> CountDistributionTables(std::span<const std::string> tables);

// One client's line.
struct DistributionLine {
    std::string Id;
    std::string Name; // upper case
    int64_t Returns = 0;
    // Per state of StateDistribution::States.
    std::vector<int64_t> Counts;
    int64_t StateTotal = 0;
};

struct StateDistribution {
    std::string FormName;
    // Ascending, each once.
    std::vector<std::string> States;
    std::vector<DistributionLine> Lines;
    int64_t Returns = 0;
    std::vector<int64_t> StateTotals;
    int64_t StateTotal = 0;
};

// The states named by the non-void returns of `form` (a name of
// kDistributionForms) in the current-year database: STATE1 and STATE2
// values that are not blank, of the clients whose TaxYear equals
// `yearFilter` (every client when it is empty). Raises the engine's
// exception when a statement fails.
std::vector<std::string> DistributionStates(datamodel::TQLDM& dataModule, std::string_view form,
                                            std::string_view yearFilter);

// The distribution of `form` over `states` (DistributionStates), with the
// same year filter. Raises the engine's exception when a statement fails.
StateDistribution CountStateDistribution(datamodel::TQLDM& dataModule, std::string_view form,
                                         std::string_view yearFilter, std::vector<std::string> states);

// The file's lines: the header ("CLIENT ID", "NAME", the form, the states,
// "TOTAL"), one line per client (empty cells for 0 counts), the totals
// line (an empty value, "TOTALS", every column total written).
std::vector<std::string> StateDistributionLines(const StateDistribution& distribution);

} // namespace clients

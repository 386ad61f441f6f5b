// The checks of the form windows' Verify command: what a filing needs of
// the active client's filer data and of every return that is not void,
// turned into warning lines in the order a person reads them (the client's
// lines, then each return's in the table's order, then the share of
// returns without a TIN). A pure function of the client's values, the
// form's description (whether it has a CFSP box) and a VerifyReturnSource
// that hands over the returns one by one; it never writes to the returns.
//
// The lines go to a sink as they are found, so that a walk that fails half
// way still leaves the lines found before the failure with the caller.
//
// One thread per call; the source is walked once, first to last.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/form_totals.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

// The client's values Verify reads (the Client row of the active client).
struct VerifyClient {
    std::string Id;
    std::string TIN;
    std::string Name1;
    std::string Street1;
    std::string City;
    std::string State;
    std::string Zip;
    bool Foreign = false;
    bool CorporateApplies = false;
    std::string CorporateName1;
    std::string CorporateStreet1;
    std::string CorporateCity;
    std::string CorporateState;
    std::string CorporateZip;
    bool CorporateForeign = false;
    bool CorrectedReturns = false;
    bool CFSP = false;
};

// The returns of one form as Verify reads them: what Totals reads
// (ReturnSource; Begin binds the currency columns whose sign is checked),
// and by column name the return's texts and Boolean indicators, and its
// record number.
class VerifyReturnSource : public ReturnSource {
public:
    // Of the current return: its `Counter`; a Boolean column (a null one
    // is false); a text column as stored (a null one is empty). An unknown
    // column raises the source's error.
    virtual int32_t Counter() const = 0;
    virtual bool Flag(std::string_view field) const = 0;
    virtual std::string Text(std::string_view field) const = 0;
    // The amount of a currency column in ten-thousandths; by default read
    // from its text (0 when that is no number).
    virtual int64_t AmountOf(std::string_view field) const;
    // Whether a date column holds a date other than the zero date; by
    // default whether its text is not blank.
    virtual bool HasDate(std::string_view field) const;
    // The number of detail rows of the current return (form_detail.h);
    // std::nullopt: the source does not count them.
    virtual std::optional<int32_t> DetailRows() const { return std::nullopt; }
};

// Receives each warning line as it is found (Windows-1252); an empty line
// separates the summary.
using VerifyWarningSink = std::function<void(std::string_view line)>;

// What the walk over the returns counted: the returns that are not void,
// and those of them without a TIN.
struct VerifyCounts {
    int32_t returns = 0;
    int32_t missingTins = 0;
};

// The client's lines, in their fixed order ("Taxpayer ID (TIN) for client
// "%s" is not valid" ... "Corporate Zip Code for client "%s" not
// specified"), %s the client's Id.
void VerifyClientLines(const VerifyClient& client, const VerifyWarningSink& warn);

// Walks `returns` from the first return to the last and writes the lines of
// each return that is not void, in the order of the form's rules that run
// in Verify ("ID # %d: ..." with its Counter; form_rule_engine.h). For the
// 1099 list: the corrected indicators against the client's
// CorrectedReturns, the TIN (not valid, or not specified), name line 1,
// street, city, state and ZIP of a domestic address, the CFSP code when the
// client files through CFSP and `form` has a CFSP box, and one line per
// column of `currencyColumns` (the table's stored currency columns, in the
// table's column order) whose value is below 0; then the lines of the
// form's hooks (FormHooks::VerifyExtra), and the line of the detail rows'
// hooks when the source counts the return's rows (DetailHooks::
// ReturnRowsFault). Errors of the source propagate
// unchanged, after the lines of the returns before.
VerifyCounts VerifyReturnLines(const FormDescription& form, const VerifyClient& client, VerifyReturnSource& returns,
                               std::span<const std::string_view> currencyColumns, const VerifyWarningSink& warn);

// The summary, only when a return has no TIN: an empty line, "Too many TINS
// are missing!" when 20% or more of the returns have none, and "Percentage
// of TINS missing = %3.2f%".
void VerifySummaryLines(const VerifyCounts& counts, const VerifyWarningSink& warn);

// The three above in their order.
VerifyCounts VerifyAll(const FormDescription& form, const VerifyClient& client, VerifyReturnSource& returns,
                       std::span<const std::string_view> currencyColumns, const VerifyWarningSink& warn);

// VerifyAll's lines, collected.
std::vector<std::string> VerifyWarnings(const FormDescription& form, const VerifyClient& client,
                                        VerifyReturnSource& returns,
                                        std::span<const std::string_view> currencyColumns);

// Whether `form` has a box on the return's CFSP column.
bool HasCfspBox(const FormDescription& form);

} // namespace formkit

// The control-report tables of the four investment forms (see
// investment_control_report.h): each return's rows, the texts computed from
// its indicators and state lines, and the summary's totals.
#include "forms/investment/investment_control_report.h"

#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <string>
#include <string_view>

namespace forms::investment {
namespace control_layouts {
namespace {

using Cell = ReportBoxCell;
using Side = ReportSideCell;
using Total = ReportTotal;
using Value = ReportValue;
using Zone = ReportZone;
using report::ReportContext;

// Used where a text depends on whether a state was entered, so that a column holding nothing but
// blanks counts as empty.
std::string Trimmed(ReportContext& c, std::string_view column) {
    return platform::TrimStr(TrptInvestment::FieldTextOf(c, column));
}
bool Flag(ReportContext& c, std::string_view column) { return TrptInvestment::FieldFlagOf(c, column); }

// ---- 1099-B: the indicator texts of boxes 2, 3, 5, 6, 7 and 12.
std::string BTerm(ReportContext& c) {
    // The long-term flag wins if both term flags are set. Ordinary is added to the term instead of
    // replacing it: long-term with ordinary gives "Long-term / Ordinary", ordinary alone gives
    // "Ordinary", and no flag gives an empty text.
    std::string text = Flag(c, "LongTerm") ? "Long-term" : Flag(c, "ShortTerm") ? "Short-term" : "";
    if (Flag(c, "Ordinary")) text += text.empty() ? "Ordinary" : " / Ordinary";
    return text;
}
std::string BProceedsKind(ReportContext& c) {
    // At most one text is returned, and QOF takes precedence over collectibles when both flags are
    // set.
    return Flag(c, "QOF") ? "Proceeds from QOF" : Flag(c, "Collectibles") ? "Proceeds from collectibles" : "";
}
std::string BNoncovered(ReportContext& c) { return Flag(c, "Noncovered") ? "Noncovered security" : ""; }
std::string BReported(ReportContext& c) {
    // Gplc is tested first, so a return with both flags set is shown as net proceeds.
    return Flag(c, "Gplc") ? "Reported: Net Proceeds" : Flag(c, "Gp") ? "Reported: Gross Proceeds" : "";
}
std::string BLossNotAllowed(ReportContext& c) {
    return Flag(c, "LossNotAllowed") ? "Loss not allowed on Proceeds" : "";
}
std::string BBasisReported(ReportContext& c) { return Flag(c, "BasisReported") ? "Basis Reported to IRS" : ""; }
std::string BStateId1(ReportContext& c) { return TrptInvestment::PrefixedOf(c, "ID # ", "PayerState1Number"); }
std::string BStateId2(ReportContext& c) { return TrptInvestment::PrefixedOf(c, "ID # ", "PayerState2Number"); }
std::string BState1(ReportContext& c) {
    const std::string state = Trimmed(c, "State1");
    // The text doubles as the caption of the state tax amount, so it is never empty: "NY" gives
    // "NY Tax ", and a blank state gives "ST #1 Tax ". The space at the end is part of the
    // caption.
    return (state.empty() ? "ST #1" : state) + " Tax ";
}
std::string BState2(ReportContext& c) {
    const std::string state = Trimmed(c, "State2");
    return (state.empty() ? "ST #2" : state) + " Tax ";
}
std::string BEmail(ReportContext& c) { return TrptInvestment::PrefixedOf(c, "EMAIL: ", "Email"); }
// The prefix is put before whatever the column holds, so an empty column still yields "CUSIP No.
// ". The state numbers and the e-mail go through PrefixedOf instead.
std::string BCusip(ReportContext& c) { return "CUSIP No. " + TrptInvestment::FieldTextOf(c, "Cusip"); }
std::string BDescription(ReportContext& c) { return TrptInvestment::FieldTextOf(c, "Description"); }
std::string B8949(ReportContext& c) {
    return "Applicable check box on Form 8949: " + TrptInvestment::FieldTextOf(c, "CB8949");
}

// Three kinds of cell occur in the two 1099-B tables: a fixed caption with a column, a computed
// text with no column and Value::None, and a column whose caption is computed. Both tables have 11
// entries, matched by position: the date acquired with the date sold, the first state's ID with
// its tax. Inserting an entry in one table alone would shift the pairs below it.
constexpr Cell kBFirst[] = {
    {"Date Acquired", "Acquisition", Value::ShortDate},
    {"Proceeds", "Proceeds", Value::Amount},
    {"Accrued", "Accrued", Value::Amount},
    {{}, {}, Value::None, BTerm},
    {"Federal", "Federal", Value::Amount},
    {{}, {}, Value::None, BReported},
    {"Box 8", "Profit", Value::Amount},
    {"Box 10", "UnrealThisYear", Value::Amount},
    {{}, {}, Value::None, BBasisReported},
    {{}, {}, Value::None, BStateId1},
    {{}, {}, Value::None, BStateId2},
};
constexpr Cell kBSecond[] = {
    {"Date Sold", "Disposition", Value::ShortDate},
    {"Cost", "Cost", Value::Amount},
    {"Wash Sale", "WashSaleLoss", Value::Amount},
    {{}, {}, Value::None, BProceedsKind},
    {{}, {}, Value::None, BNoncovered},
    {{}, {}, Value::None, BLossNotAllowed},
    {"Box 9", "UnrealLastYear", Value::Amount},
    {"Box 11", "Aggregate", Value::Amount},
    {"Bartering", "Bartering", Value::Amount},
    {{}, "State1Tax", Value::Amount, BState1},
    {{}, "State2Tax", Value::Amount, BState2},
};
// The first member is the row. Row 6 is skipped here because kBControlLayout gives it to the
// account.
constexpr Side kBSide[] = {
    {5, Zone::Address, "Email", BEmail},
    {7, Zone::Address, "Cusip", BCusip},
    {8, Zone::Address, "Description", BDescription, true},
    {10, Zone::Address, "CB8949", B8949, true},
};
// The year captions are joined at compile time. A string literal cannot be a template argument, so
// each beginning is a named constant that kJoined can take. With a tax year of 2024 and a prior
// year of 2023, the totals read "8 - P/L in 2024", "9 - Unrealized P/L - 12/31/2023" and "10 -
// Unrealized P/L - 12/31/2024".
inline constexpr std::string_view kBProfitFormat = "8 - P/L in ";
inline constexpr std::string_view kBLastYearFormat = "9 - Unrealized P/L - 12/31/";
inline constexpr std::string_view kBThisYearFormat = "10 - Unrealized P/L - 12/31/";
// All 12 amount columns of the two cell tables are totalled in this one list, with fuller captions
// than the cells have. The dates and the indicator texts have nothing to add up. The other three
// forms split their totals into two lists.
constexpr Total kBTotals[] = {
    {"1d - Proceeds", "Proceeds"},
    {"1e - Cost or Other Basis", "Cost"},
    {"1f - Accrued Market Discount", "Accrued"},
    {"1g - Wash Sale Loss", "WashSaleLoss"},
    {"4 - Federal Income Tax WH", "Federal"},
    {quillory::kJoined<kBProfitFormat, quillory::kTaxYear>, "Profit"},
    {quillory::kJoined<kBLastYearFormat, quillory::kPriorTaxYear>, "UnrealLastYear"},
    {quillory::kJoined<kBThisYearFormat, quillory::kTaxYear>, "UnrealThisYear"},
    {"11 - Aggregate P/L", "Aggregate"},
    {"13 - Bartering", "Bartering"},
    {"Total State #1 Tax WH", "State1Tax"},
    {"Total State #2 Tax WH", "State2Tax"},
};

// ---- 1099-DIV.
std::string DivState1(ReportContext& c) {
    const std::string state = Trimmed(c, "State1");
    // A blank state gives "St #1 Tax" and an entered one gives, for example, "NY Tax ". The ending
    // space belongs to the second case alone, unlike on the 1099-B, where both cases have it.
    return state.empty() ? "St #1 Tax" : state + " Tax ";
}
std::string DivState2(ReportContext& c) {
    const std::string state = Trimmed(c, "State2");
    return state.empty() ? "St #2 Tax" : state + " Tax ";
}
// Adds the prefix itself, so this function returns "EMAIL: " even when the column is empty.
std::string DivEmail(ReportContext& c) { return "EMAIL: " + TrptInvestment::FieldTextOf(c, "Email"); }

// Ten entries, as many as in kDivSecond, and the totals tables repeat the same order so that a sum
// has the same place as the amounts it adds up.
constexpr Cell kDivFirst[] = {
    {"Box 1a", "Ordinary", Value::Amount},     {"Box 1b", "QualifiedDividends", Value::Amount},
    {"Box 2a", "Capital", Value::Amount},      {"Box 2b", "S1250", Value::Amount},
    {"Box 2c", "S1202", Value::Amount},        {"Box 2d", "Collectibles", Value::Amount},
    {"Box 2e", "S897ordinary", Value::Amount}, {"Box 2f", "S897capital", Value::Amount},
    {"Box 3", "Nondividend", Value::Amount},   {"Box 4", "Federal", Value::Amount},
};
constexpr Cell kDivSecond[] = {
    {"Box 5", "S199A", Value::Amount},
    {"Box 6", "Investment", Value::Amount},
    {"Box 7", "ForeignTax", Value::Amount},
    {"Box 8", "ForeignCountry", Value::Text},
    {"Box 9", "Cash", Value::Amount},
    {"Box 10", "NonCash", Value::Amount},
    {"Box 12", "Exempt", Value::Amount},
    {"Box 13", "Private", Value::Amount},
    {{}, "State1Tax", Value::Amount, DivState1},
    {{}, "State2Tax", Value::Amount, DivState2},
};
constexpr Side kDivSide[] = {{6, Zone::Address, "Email", DivEmail}};
constexpr Total kDivFirstTotals[] = {
    {"Box 1a", "Ordinary"},     {"Box 1b", "QualifiedDividends"}, {"Box 2a", "Capital"}, {"Box 2b", "S1250"},
    {"Box 2c", "S1202"},        {"Box 2d", "Collectibles"},       {"Box 2e", "S897ordinary"},
    {"Box 2f", "S897capital"},  {"Box 3", "Nondividend"},         {"Box 4", "Federal"},
};
// The empty entry keeps the place of box 8, a country code that has no total. Without it, the
// totals from box 9 on would move up one place and no longer match kDivSecond.
constexpr Total kDivSecondTotals[] = {
    {"Box 5", "S199A"}, {"Box 6", "Investment"}, {"Box 7", "ForeignTax"}, {},
    {"Box 9", "Cash"},  {"Box 10", "NonCash"},   {"Box 12", "Exempt"},    {"Box 13", "Private"},
    {"St #1 Tax", "State1Tax"}, {"St #2 Tax", "State2Tax"},
};

// ---- 1099-INT and 1099-OID: a state line's code, " Tax" after it.
std::string State1Code(ReportContext& c) {
    const std::string state = Trimmed(c, "State1");
    // Blanks count as no state and return an empty text, where the 1099-B and 1099-DIV functions
    // fall back to a numbered caption. An entered state is returned as stored, not trimmed, so
    // "NY" gives "NY Tax". Both the interest and the OID tables use this function.
    return state.empty() ? state : TrptInvestment::FieldTextOf(c, "State1") + " Tax";
}
std::string State2Code(ReportContext& c) {
    const std::string state = Trimmed(c, "State2");
    return state.empty() ? state : TrptInvestment::FieldTextOf(c, "State2") + " Tax";
}
std::string IntCountry(ReportContext& c) { return TrptInvestment::FieldTextOf(c, "ForeignCountry"); }
// The context is not needed, but the parameter must stay because a side cell takes its text from a
// function of this signature.
std::string IntEmailCaption(ReportContext&) { return "EMAIL:"; }
std::string IntEmail(ReportContext& c) { return TrptInvestment::FieldTextOf(c, "Email"); }

// The state tax cells use Value::StateTax and also name the state column, so the cell knows both
// the amount and the state it belongs to. The first state closes this table and the second closes
// kIntSecond, which puts the two side by side at the seventh entry.
constexpr Cell kIntFirst[] = {
    {"Box 1", "InterestIncome", Value::Amount}, {"Box 2", "Early", Value::Amount},
    {"Box 3", "InterestOnBonds", Value::Amount}, {"Box 4", "Federal", Value::Amount},
    {"Box 5", "Investment", Value::Amount},     {"Box 6", "ForeignTax", Value::Amount},
    {{}, "State1Tax", Value::StateTax, State1Code, "State1"},
};
constexpr Cell kIntSecond[] = {
    {"Box 8", "TaxExempt", Value::Amount},
    {"Box 9", "PrivateActivity", Value::Amount},
    {"Box 10", "MarketDiscount", Value::Amount},
    {"Box 11", "BondPremium", Value::Amount},
    {"Box 12", "BondPremiumOnTreasury", Value::Amount},
    {"Box 13", "BondPremiumOnExemptBond", Value::Amount},
    {{}, "State2Tax", Value::StateTax, State2Code, "State2"},
};
// The country of box 7 is shown here, centred in the TIN zone, which is why the cell tables go
// from box 6 to box 8. The e-mail is split into a caption and a value in two zones of row 6, so
// the two entries must keep the same row. The other forms put the caption into the text itself.
constexpr Side kIntSide[] = {
    {5, Zone::Tin, "ForeignCountry", IntCountry, false, report::TextAlign::Center},
    {6, Zone::Marker, "lbEmail", IntEmailCaption},
    {6, Zone::Address, "Email", IntEmail},
};
constexpr Total kIntFirstTotals[] = {
    {"Box 1", "InterestIncome"}, {"Box 2", "Early"},      {"Box 3", "InterestOnBonds"}, {"Box 4", "Federal"},
    {"Box 5", "Investment"},     {"Box 6", "ForeignTax"}, {"State 1", "State1Tax"},
};
constexpr Total kIntSecondTotals[] = {
    {"Box 8", "TaxExempt"},    {"Box 9", "PrivateActivity"},        {"Box 10", "MarketDiscount"},
    {"Box 11", "BondPremium"}, {"Box 12", "BondPremiumOnTreasury"}, {"Box 13", "BondPremiumOnExemptBond"},
    {"State 2", "State2Tax"},
};

// ---- 1099-OID.
std::string OidEmail(ReportContext& c) { return TrptInvestment::PrefixedOf(c, "EMAIL: ", "Email"); }

constexpr Cell kOidFirst[] = {
    {"Box 1", "Original", Value::Amount},       {"Box 2", "Other", Value::Amount},
    {"Box 3", "Early", Value::Amount},          {"Box 4", "Federal", Value::Amount},
    {"Box 5", "MarketDiscount", Value::Amount}, {"Box 6", "AcquisitionPremium", Value::Amount},
    {"Box 8", "OriginalUS", Value::Amount},
};
// The two descriptions are printed as text without a caption. Both state lines stand in this
// table, while the interest form has one in each, so kOidFirst is free for boxes 1 to 8.
constexpr Cell kOidSecond[] = {
    {"Box 9", "Investment", Value::Amount},
    {"Box 10", "BondPremium", Value::Amount},
    {"Box 11", "TaxExemptOID", Value::Amount},
    {{}, "Description1", Value::Text},
    {{}, "Description2", Value::Text},
    {{}, "State1Tax", Value::StateTax, State1Code, "State1"},
    {{}, "State2Tax", Value::StateTax, State2Code, "State2"},
};
constexpr Side kOidSide[] = {{6, Zone::Address, "Email", OidEmail}};
constexpr Total kOidFirstTotals[] = {
    {"Box 1", "Original"},       {"Box 2", "Other"},
    {"Box 3", "Early"},          {"Box 4", "Federal"},
    {"Box 5", "MarketDiscount"}, {"Box 6", "AcquisitionPremium"},
    {"Box 8", "OriginalUS"},
};
// Two empty entries stand for the descriptions, which cannot be summed, and keep the state totals
// at the sixth and seventh places as in kOidSecond.
constexpr Total kOidSecondTotals[] = {
    {"Box 9", "Investment"}, {"Box 10", "BondPremium"}, {"Box 11", "TaxExemptOID"}, {}, {},
    {"State 1", "State1Tax"}, {"State 2", "State2Tax"},
};

} // namespace
} // namespace control_layouts


// The left and right members bound the two amount columns, and the first must end before the
// second begins: here 5.6 against 5.7. No secondTotals are named, so that member keeps its default
// and kBTotals carries the whole summary. The account row has to stay clear of the rows used in
// kBSide.
const InvestmentReportLayout kBControlLayout{
    .title = "1099-B Control Report",
    .boxesHeader = "          Boxes 1a - 1g, 2 - 16          ",
    .tinLeft = 2.95,
    .firstLeft = 3.9,
    .firstRight = 5.6,
    .secondLeft = 5.7,
    .secondRight = 7.45,
    .foreignMarker = "(Foreign)",
    .accountRow = 6,
    .cfspAboveNotice = true,
    .first = control_layouts::kBFirst,
    .second = control_layouts::kBSecond,
    .side = control_layouts::kBSide,
    .firstTotals = control_layouts::kBTotals,
};

// The totals come in two lists that mirror the two cell tables, so a box added to one of the cell
// tables needs an entry, possibly an empty one, at the same place in its totals.
const InvestmentReportLayout kDivControlLayout{
    .title = "1099-DIV Control Report",
    .boxesHeader = "          Boxes 1a-1b, 2a-2f, 3-15          ",
    .tinLeft = 3.05,
    .firstLeft = 3.9,
    .firstRight = 5.55,
    .secondLeft = 5.75,
    .secondRight = 7.45,
    .accountCaptionAlways = true,
    .first = control_layouts::kDivFirst,
    .second = control_layouts::kDivSecond,
    .side = control_layouts::kDivSide,
    .firstTotals = control_layouts::kDivFirstTotals,
    .secondTotals = control_layouts::kDivSecondTotals,
};

// The RTN is read from the client through clientSuffixColumn, as it is not a column of the return
// and so cannot be an ordinary cell or side entry.
const InvestmentReportLayout kIntControlLayout{
    .title = "1099-INT Control Report",
    .boxesHeader = "                Boxes 1 - 17                ",
    .tinLeft = 3.15,
    .firstLeft = 4.0,
    .firstRight = 5.7,
    .secondLeft = 5.85,
    .secondRight = 7.45,
    .accountCaptionAlways = true,
    .first = control_layouts::kIntFirst,
    .second = control_layouts::kIntSecond,
    .side = control_layouts::kIntSide,
    .firstTotals = control_layouts::kIntFirstTotals,
    .secondTotals = control_layouts::kIntSecondTotals,
    .clientSuffixColumn = "RTN",
};

// Unlike the dividend and interest layouts, this one leaves accountCaptionAlways at its default.
// Its second column starts at 5.6, further left than theirs, and ends at the same 7.45, which
// leaves it more width.
const InvestmentReportLayout kOidControlLayout{
    .title = "1099-OID Control Report",
    .boxesHeader = "      Boxes 1-11 / State Withholding      ",
    .tinLeft = 3.15,
    .firstLeft = 4.0,
    .firstRight = 5.5,
    .secondLeft = 5.6,
    .secondRight = 7.45,
    .first = control_layouts::kOidFirst,
    .second = control_layouts::kOidSecond,
    .side = control_layouts::kOidSide,
    .firstTotals = control_layouts::kOidFirstTotals,
    .secondTotals = control_layouts::kOidSecondTotals,
};

} // namespace forms::investment

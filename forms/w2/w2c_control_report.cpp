// The W-2c control report's layout and sums (see w2c_control_report.h).
#include "forms/w2/w2c_control_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "efile/w2c_corrections.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/reports/register_report.h"
#include "forms/w2/w2c_record_values.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace forms::w2 {
namespace w2c_control {
namespace {

using clients::ClientReportFont;
using formkit::ControlReport;

// The layout constants below are products of kInch, so horizontal and vertical positions share one
// unit; only the small summary margin near the end of the constructor is added as a plain number.
constexpr double kInch = ControlReport::kInch;
constexpr double kHeaderHeight = 0.79 * kInch;
constexpr double kSeparatorHeight = 0.10 * kInch;
constexpr double kRowHeight = 0.16 * kInch;
// Rows are addressed by index from 0. The constructor fills indexes up to 15 (12 + slot 3), so
// this count must stay above the highest index passed to add, which does no range check.
constexpr std::size_t kRows = 17;

constexpr double kBlockWidth = 2.35 * kInch;
// Two label and value pairs: the label, the previous value's and the
// corrected value's right edges.
struct PairColumns {
    // Values are placed by their right edge: the left edge is the right edge less kValueWidth. For
    // kFirst the previous value runs from 3.67 to 4.45 inches, just clear of the label, which ends
    // at 3.65.
    double label;
    double labelWidth;
    double previousRight;
    double correctedRight;
};
constexpr PairColumns kFirst{2.40 * kInch, 1.25 * kInch, 4.45 * kInch, 5.25 * kInch};
constexpr PairColumns kSecond{5.30 * kInch, 0.80 * kInch, 6.75 * kInch, 7.50 * kInch};
constexpr double kValueWidth = 0.78 * kInch;

// The fourteen summed items: label, previous and corrected column.
struct W2cItem {
    // Column names carry a one-letter side prefix, P or C, before a shared stem; the constructor
    // cuts that letter off to name the printed elements.
    std::string_view label;
    std::string_view previous;
    std::string_view corrected;
};
// The order matters: the constructor prints the first eight entries on rows 0 to 7 by index. The
// other six are placed by hand in the second pair of columns, and the summary walks all fourteen
// in this order.
constexpr W2cItem kItems[] = {
    {"Wages", "PWages", "CWages"},          {"Federal", "PFederal", "CFederal"},
    {"SS Wages", "PSSWages", "CSSWages"},   {"SS Withheld", "PSSTax", "CSSTax"},
    {"MD Wages", "PMDWages", "CMDWages"},   {"MD Withheld", "PMDTax", "CMDTax"},
    {"SS Tips", "PSSTips", "CSSTips"},      {"Allocated Tips", "PAllTips", "CAllTips"},
    {"Dependent Care", "PDepCare", "CDepCare"}, {"Nonqual Plans", "PNonqual", "CNonqual"},
    {"12a)", "PB12Amt1", "CB12Amt1"},       {"12b)", "PB12Amt2", "CB12Amt2"},
    {"12c)", "PB12Amt3", "CB12Amt3"},       {"12d)", "PB12Amt4", "CB12Amt4"},
};

// Flattens the items to 28 names, previous before corrected for each ("PWages", "CWages",
// "PFederal" ...). The base class gets this list while it is being constructed, so it can't depend
// on members of TrptW2c.
std::vector<std::string> SummedColumns() {
    std::vector<std::string> columns;
    for (const W2cItem& item : kItems) {
        columns.emplace_back(item.previous);
        columns.emplace_back(item.corrected);
    }
    return columns;
}

// The prefix picks the name: "" reads FirstName, "P" reads PFirstName. Blank parts are skipped
// together with their space, so "Ann", "", "Lee" gives "Ann Lee". A name with no parts gives an
// empty string, which the callers use as the test for "no previous name".
std::string W2cName(report::ReportContext& c, std::string_view prefix) {
    std::string name;
    for (const char* part : {"FirstName", "MiddleInitial", "LastName"}) {
        const std::string text = platform::TrimStr(report::CurrentText(c, std::string(prefix) + part));
        if (text.empty()) continue;
        if (!name.empty()) name += ' ';
        name += text;
    }
    return name;
}

} // namespace
} // namespace w2c_control

// Builds the layout once; the texts are computed later by callbacks that run while the report
// prints. Those callbacks capture this and read block_, hash_ and the current record of returns_,
// so the report object must stay in place and the table in sources must outlive it.
TrptW2c::TrptW2c(const formkit::ControlReportSources& sources)
    : ControlReport(sources, std::string(kTitle), w2c_control::SummedColumns(), w2c_control::kHeaderHeight),
      returns_(sources.Returns) {
    using namespace w2c_control;
    const report::ReportFont text = ClientReportFont(8);
    const report::ReportFont bold = ClientReportFont(8, true);

    // The subtitle element already exists in the first band, so it is found by name. The index
    // name is read as the subtitle prints, not here, so a sort order changed after construction
    // still shows.
    for (report::ReportElement& element : definition_.Bands[0].Elements)
        if (element.Name == "lbSubTitle")
            element.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
                print.Text = SubtitleOf(returns_.GetIndexName());
            };
    report::ReportBand& columns = ColumnHeaderBand();
    columns.Elements.push_back(HeaderLabel("lbEmployee", "Employee Name and Address", 0, kBlockWidth));
    columns.Elements.push_back(HeaderLabel("lbBox", "Form W-2 Box  ", kFirst.label, kFirst.labelWidth));
    report::ReportElement previous =
        HeaderLabel("lbPrevious", "Previous", kFirst.previousRight - kValueWidth, kValueWidth);
    previous.Alignment = report::TextAlign::Right;
    columns.Elements.push_back(std::move(previous));
    report::ReportElement corrected =
        HeaderLabel("lbCorrected", "Corrected", kFirst.correctedRight - kValueWidth, kValueWidth);
    corrected.Alignment = report::TextAlign::Right;
    columns.Elements.push_back(std::move(corrected));

    std::array<report::ReportBand, kRows> rows;
    // StartRows comes before the changes to the rows: the height is set over whatever it leaves,
    // and the callback it may leave on row 0 is wrapped next.
    StartRows(rows);
    for (report::ReportBand& row : rows) row.Height = kRowHeight;
    // ReadW2c hangs on row 0 alone because it adds to the hash: on a second row it would count the
    // same SSN again. It runs before row 0 prints, so the block_ lines on rows 0 to 4 show this
    // W-2c and not the one before. It runs even when the wrapped callback answers false, and that
    // answer is passed on unchanged.
    rows[0].BeforePrint = [this, common = std::move(rows[0].BeforePrint)](report::ReportContext& context) {
        const bool print = !common || common(context);
        ReadW2c(context);
        return print;
    };
    // Captures the local rows by reference, so it is of use only inside the constructor; no print
    // callback may hold it.
    const auto add = [&rows](std::size_t row, report::ReportElement element) {
        rows[row].Elements.push_back(std::move(element));
    };
    // The left column.
    for (std::size_t line = 0; line < block_.size(); ++line)
        add(line, RowText("Block" + std::to_string(line + 1), 0, kBlockWidth, kRowHeight,
                          [this, line](report::ReportContext&) { return block_[line]; }, text));
    add(5, RowText("ForeignCountry", 0, kBlockWidth, kRowHeight,
                   [](report::ReportContext& c) { return FieldFlag(c, "Foreign") ? FieldText(c, "CountryCode")
                                                                                 : std::string(); },
                   text));
    add(6, RowText("Email", 0, kBlockWidth, kRowHeight,
                   [](report::ReportContext& c) { return Prefixed(c, "EMAIL: ", "Email"); }, text));
    add(7, RowLabel("lbSsnNumber", "SS Number", 0, 1.0 * kInch, kRowHeight, bold));
    add(7, RowText("lbVoid", 1.1 * kInch, 1.2 * kInch, kRowHeight,
                   [this](report::ReportContext&) { return PrintingVoid() ? std::string(kVoidText) : std::string(); },
                   bold));
    add(8, RowText("CorrectSsn", 0, kBlockWidth, kRowHeight,
                   [this](report::ReportContext& c) {
                       // Whether the SSN is shortened is asked for each record at print time, so
                       // the setting need not be known when the layout is built.
                       const std::string ssn = FieldText(c, "SSN");
                       const std::string shown =
                           TruncateTINs() ? datamodel::TruncateTIN("SSN", ssn) : datamodel::FormatTIN("SSN", ssn);
                       return shown + " (C)";
                   },
                   text));
    add(9, RowText("IncorrectSsn", 0, kBlockWidth, kRowHeight,
                   [](report::ReportContext& c) {
                       // A blank field stays blank; without this test a lone " (X)" would print on
                       // every W-2c whose SSN was right.
                       const std::string ssn = platform::TrimStr(FieldText(c, "IncorrectSSN"));
                       return ssn.empty() ? ssn : datamodel::FormatTIN("SSN", ssn) + " (X)";
                   },
                   text));
    add(10, RowText("lbCorrSsnOrName", 0, kBlockWidth, kRowHeight,
                    [](report::ReportContext& c) {
                        // One filled part of the previous name is enough: a W-2c with only
                        // PLastName set gets the line even when IncorrectSSN is blank.
                        const bool changed = !platform::TrimStr(FieldText(c, "IncorrectSSN")).empty() ||
                                             !W2cName(c, "P").empty();
                        return changed ? std::string(kCorrectedSsnOrName) : std::string();
                    },
                    text));

    // A label with its previous and corrected values.
    const auto pair = [&](std::size_t row, const PairColumns& at, std::string name, std::string_view label,
                          std::function<std::string(report::ReportContext&)> previousText,
                          std::function<std::string(report::ReportContext&)> correctedText) {
        // One name makes three elements: "Wages" gives lbWages, PWages and CWages. Names therefore
        // have to differ between calls for the elements to stay distinct.
        add(row, RowLabel("lb" + name, label, at.label, at.labelWidth, kRowHeight, text));
        add(row, RowText("P" + name, at.previousRight - kValueWidth, kValueWidth, kRowHeight, std::move(previousText),
                         text, report::TextAlign::Right, true));
        add(row, RowText("C" + name, at.correctedRight - kValueWidth, kValueWidth, kRowHeight,
                         std::move(correctedText), text, report::TextAlign::Right, true));
    };
    // A box's values show only while the W-2c reports the box
    // (efile/w2c_corrections.h): a box that is no correction shows neither.
    const auto amount = [this](std::string column) {
        // The column name is held by value because the callback outlives the constructor's
        // strings. An unreported box gives empty text, while a reported amount of zero still goes
        // through the amount formatting.
        return [this, column = std::move(column)](report::ReportContext&) {
            const std::optional<platform::Currency> reported = ReportedAmount(column);
            return reported ? RowAmountText(MoneyText(reported->Scaled())) : std::string();
        };
    };
    const auto mark = [this](std::string column) {
        // Both tests are needed: a reported box that went from checked to unchecked shows X under
        // Previous and nothing under Corrected.
        return [this, column = std::move(column)](report::ReportContext& c) {
            return Reported(column) && FieldFlag(c, column) ? std::string("X") : std::string();
        };
    };
    // The item's index is also its row. "PWages" loses its first letter to become the stem
    // "Wages", from which pair builds the element names.
    for (std::size_t item = 0; item < 8; ++item)
        pair(item, kFirst, std::string(kItems[item].previous).substr(1), kItems[item].label,
             amount(std::string(kItems[item].previous)), amount(std::string(kItems[item].corrected)));
    add(0, RowText("Year", kSecond.label, kSecond.labelWidth, kRowHeight,
                   [](report::ReportContext& c) { return FieldText(c, "Year"); }, bold));
    // The second pair of columns starts on row 8, so its headings sit on row 7, beside Allocated
    // Tips of the first pair. Moving those pairs means moving these headings too.
    add(7, RowLabel("lbPrevious2", "Previous", kSecond.previousRight - kValueWidth, kValueWidth, kRowHeight, bold));
    add(7, RowLabel("lbCorrected2", "Corrected", kSecond.correctedRight - kValueWidth, kValueWidth, kRowHeight, bold));
    pair(8, kFirst, "STA", "Statutory employee", mark("PSTA"), mark("CSTA"));
    pair(8, kSecond, "DepCare", "Dependent Care", amount("PDepCare"), amount("CDepCare"));
    pair(9, kFirst, "RET", "Retirement plan", mark("PRET"), mark("CRET"));
    pair(9, kSecond, "Nonqual", "Nonqual Plans", amount("PNonqual"), amount("CNonqual"));
    pair(10, kFirst, "TPS", "Third-party sick pay", mark("PTPS"), mark("CTPS"));
    add(10, RowText("ReportingState", kSecond.label, 2.2 * kInch, kRowHeight,
                    [](report::ReportContext& c) {
                        const std::string state = platform::TrimStr(FieldText(c, "PState1"));
                        return state.empty() ? state : "Reporting ST ( " + state + " )";
                    },
                    text));
    // Slots 0 to 3 fill rows 12 to 15. Slot 2, for example, is row 14 with n "3" and letter "c":
    // "Box 14c" reads PB14Line3 and CB14Line3, and "12c)" reads PB12Amt3 and CB12Amt3.
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const std::string n = std::to_string(slot + 1);
        const std::string letter(1, static_cast<char>('a' + slot));
        // Makes the callback for one side, with n copied because it is gone after this pass of the
        // loop. Side 'P' and n "2" read PB14Line2 and print "P: " before the text.
        const auto line = [this, n](char side) {
            return [this, n, side](report::ReportContext& c) {
                const std::string column = std::string(1, side) + "B14Line" + n;
                if (!Reported(column)) return std::string();
                const std::string value = platform::TrimStr(FieldText(c, column));
                return value.empty() ? value : std::string(1, side) + ": " + value;
            };
        };
        pair(12 + slot, kFirst, "B14Line" + n, "Box 14" + letter, line('P'), line('C'));
        const auto box12 = [this, n](char side) {
            return [this, n, side](report::ReportContext& c) {
                const std::string code = platform::TrimStr(FieldText(c, std::string(1, side) + "B12Code" + n));
                const std::optional<platform::Currency> money = ReportedAmount(std::string(1, side) + "B12Amt" + n);
                // The line needs both a code and a reported amount. The correction rules are asked
                // about the amount column only; the code is just tested for being blank. Code D
                // prints as "[D] " and the amount, trimmed so that no padding follows the bracket.
                if (code.empty() || !money) return std::string();
                return "[" + code + "] " + platform::TrimStr(RowAmountText(MoneyText(money->Scaled())));
            };
        };
        // The underscore in the stem gives elements PB12_1 and CB12_1, apart from the amount
        // columns PB12Amt1 and CB12Amt1.
        pair(12 + slot, kSecond, "B12_" + n, "12" + letter + ")", box12('P'), box12('C'));
    }
    FinishRows(rows, kSeparatorHeight);

    // The summary.
    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 0);
    double top = kSummaryTop;
    summary.Elements.push_back(At(RowLabel("lbTotalEmployees", "Total employees:", 0, 1.3 * kInch, kRowHeight, text),
                                  top));
    // The count and the hash are read through callbacks because they are known only once the
    // records have been printed; a text fixed here would show their values at construction.
    summary.Elements.push_back(At(RowText(
                                      "TotalEmployees", 1.3 * kInch, 1.0 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return std::to_string(RecordCount()); }, text),
                                  top));
    top += kRowHeight;
    summary.Elements.push_back(At(RowLabel("lbHashOfSSN", "Hash of (C) SSN:", 0, 1.3 * kInch, kRowHeight, text), top));
    summary.Elements.push_back(At(RowText(
                                      "HashOfSSN", 1.3 * kInch, 1.2 * kInch, kRowHeight,
                                      [this](report::ReportContext&) { return std::to_string(hash_); }, text),
                                  top));
    for (const W2cItem& item : kItems) {
        // Moved down before use, so the first item lands one row under the hash. All fourteen
        // items use the first pair's columns here, including those that print in the second pair
        // on the rows.
        top += kRowHeight;
        summary.Elements.push_back(At(RowLabel("lbTotal" + std::string(item.previous), item.label, kFirst.label,
                                               kFirst.labelWidth, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(TotalAmount("Total" + std::string(item.previous), {std::string(item.previous)},
                                                  kFirst.previousRight, kValueWidth, kRowHeight, text),
                                      top));
        summary.Elements.push_back(At(TotalAmount("Total" + std::string(item.corrected),
                                                  {std::string(item.corrected)}, kFirst.correctedRight, kValueWidth,
                                                  kRowHeight, text),
                                      top));
    }
    // By now top is kSummaryTop plus 15 row heights (one for the hash, fourteen for the items).
    // One more row height covers the last line itself, and 4 units are left below it.
    summary.Height = top + kRowHeight + 4;
    definition_.Bands.push_back(std::move(summary));

    // The sums add up what each W-2c reports.
    SetTotalledAmount([this](report::ReportContext&, std::string_view column) {
        // A box that is no correction adds zero even when its field holds a value, by the same
        // rule that leaves it blank on the rows. The scaled integers are added, so no rounding
        // creeps into the sums.
        const std::optional<platform::Currency> reported = ReportedAmount(column);
        return reported ? reported->Scaled() : int64_t{0};
    });

    // Wraps the callback the base class may have set instead of replacing it. The hash is cleared
    // at the start of a run, so printing twice doesn't double it, and HashOfSSN still gives the
    // last run's value afterwards.
    definition_.BeforeReport = [this, common = std::move(definition_.BeforeReport)](report::ReportContext& context) {
        if (common) common(context);
        hash_ = 0;
    };
}

// Reads the record returns_ stands on at the time of the call and keeps nothing between calls, so
// the answer is right only while the table is on the W-2c being printed or summed.
std::optional<platform::Currency> TrptW2c::ReportedAmount(std::string_view column) const {
    const formkit::DataSetRecordView row(returns_);
    return efile::W2cReportedAmount(W2cRecordValues(row), column);
}

// The yes-or-no counterpart of ReportedAmount, used for the check boxes and the box 14 texts,
// which have no amount to return.
bool TrptW2c::Reported(std::string_view column) const {
    const formkit::DataSetRecordView row(returns_);
    return efile::W2cColumnReported(W2cRecordValues(row), column);
}

// Lines keep their order and their own spacing; trimming serves only to test for blanks. {"Ann
// Lee", "", "1 Main St", "", "Town"} becomes "Ann Lee", "1 Main St", "Town" and two empty lines.
// With five lines in and five out, next can't run past the end.
std::array<std::string, 5> TrptW2c::EmployeeBlock(std::array<std::string, 5> lines) {
    std::array<std::string, 5> block;
    std::size_t next = 0;
    for (std::string& line : lines)
        if (!platform::TrimStr(line).empty()) block[next++] = std::move(line);
    return block;
}

std::string TrptW2c::SubtitleOf(std::string_view indexName) {
    static constexpr std::pair<std::string_view, std::string_view> kSubtitles[] = {
        {"IX_DEFAULT", "Sorted by Natural Order"}, {"IX_TIN", "Sorted by Taxpayer ID"},
        {"IX_STATE", "Sorted by State"},           {"IX_ZIP", "Sorted by ZIP Code"},
        {"IX_NAME", "Sorted by Employee Name"},    {"IX_PSTATE1", "Sorted by Reporting State"},
    };
    // The name is trimmed and upper-cased before the comparison, so entries in the table must be
    // in capitals to match: " ix_name" finds "Sorted by Employee Name".
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const auto& [index, subtitle] : kSubtitles)
        if (name == index) return std::string(subtitle);
    // An index that isn't listed, or an empty name, ends up here; a new sort order needs its own
    // entry above to get its own subtitle.
    return std::string(kSortingPreference);
}

// Prepares what the rows of one W-2c share, and is meant to run once for each: a second call would
// refill block_ harmlessly but add the SSN to the hash again.
void TrptW2c::ReadW2c(report::ReportContext& context) {
    const std::string previous = w2c_control::W2cName(context, "P");
    // For a foreign address the trim removes the joining space when the state or the postal code
    // is blank, so two blanks give an empty line that EmployeeBlock drops. The country code prints
    // apart, on row 5.
    const std::string city =
        FieldFlag(context, "Foreign")
            ? platform::TrimStr(FieldText(context, "ForeignState") + " " + FieldText(context, "ForeignPostalCode"))
            : datamodel::FormatCityStateZip40(FieldText(context, "City"), FieldText(context, "State"),
                                              FieldText(context, "Zip"), FieldText(context, "ZipExt"));
    // An empty previous name is passed on as it is, not as "()", so that EmployeeBlock can take
    // the line out and move the street up.
    block_ = EmployeeBlock({w2c_control::W2cName(context, ""), previous.empty() ? previous : "(" + previous + ")",
                            platform::TrimStr(FieldText(context, "Street")),
                            platform::TrimStr(FieldText(context, "Street2")), city});
    // VOID W-2cs stay out of the hash though they count as employees, so the two figures can cover
    // different sets. The hash is a plain sum: SSNs read as 100000001 and 100000002 give
    // 200000003. Nine-digit numbers leave a 64-bit sum ample room.
    if (!PrintingVoid()) hash_ += formkit::TrptRegister::TinNumber(FieldText(context, "SSN"));
}

std::unique_ptr<formkit::ControlReport> MakeW2cControlReport(const formkit::ControlReportSources& sources) {
    return std::make_unique<TrptW2c>(sources);
}

} // namespace forms::w2

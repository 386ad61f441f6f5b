// The client activity report's layout and the events that add up its
// totals (see client_activity_report.h).
#include "clients/reports/client_activity_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/data_module.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "report/report_context.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include "quillory/tax_year.h"

#include <string>
#include <utility>

namespace clients {
namespace client_activity_report {
namespace {

// Heights and offsets are set so that text stays inside its band. A detail line starts at 1 and is
// 10 high, ending at 11 of 12. The last summary row starts at 30 and ends at 40 of 44. Raise a
// band's height together with the font or line height.
constexpr double kActivityColumnHeaderHeight = 16;
constexpr double kActivityDetailHeight = 12;
constexpr double kActivitySummaryHeight = 44;
constexpr double kActivityLineHeight = 10;
constexpr double kActivityFont = 8;

// Left edge and width of a column. The caption, the detail cell and the yearly total take their
// position from the same constant, so moving a column moves them together.
struct ActivityColumn {
    double Left;
    double Width;
};
// The columns run left to right without overlap: Id ends at 50 and Name starts at 52, and the
// count columns are 4 apart (338 + 60 = 398, the next at 402). Widening one means shifting those
// to its right.
constexpr ActivityColumn kActivityId{0, 50};
constexpr ActivityColumn kActivityName{52, 170};
constexpr ActivityColumn kActivityTin{224, 62};
constexpr ActivityColumn kActivityForm{288, 48};
constexpr ActivityColumn kActivityCurrent{338, 60};
constexpr ActivityColumn kActivityPrior{402, 60};
constexpr ActivityColumn kActivityTotal{466, 60};
// The summary's captions.
constexpr ActivityColumn kActivityTotalCaption{150, 180};

// A year's caption: the year with four blanks on both sides.
std::string YearCaption(std::string_view year) { return "    " + std::string(year) + "    "; }

// For a Field element, Text holds the name of the data set column, not the words to print.
report::ReportElement ActivityField(std::string name, const ActivityColumn& column, std::string_view columnName) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Field;
    element.Text = std::string(columnName);
    element.Left = column.Left;
    element.Top = 1;
    element.Width = column.Width;
    element.Height = kActivityLineHeight;
    element.Font = ClientReportFont(kActivityFont);
    return element;
}

// A count of `column`, centred under its caption, its text given by
// `text`.
report::ReportElement ActivityCount(std::string name, const ActivityColumn& column, double top, bool bold,
                                    std::function<std::string(report::ReportContext&)> text) {
    return ClientReportText(std::move(name), column.Left, top, column.Width, kActivityLineHeight, std::move(text),
                            ClientReportFont(kActivityFont, bold), report::TextAlign::Center);
}

} // namespace
} // namespace client_activity_report


// The work table is picked once, here, and data_ stays bound to that object for the report's life.
TrptActiveForms::TrptActiveForms(datamodel::TQLDM& dataModule) : TrptActiveForms(dataModule, dataModule.WorkTable()) {}

TrptActiveForms::TrptActiveForms(datamodel::TQLDM& dataModule, platform::TDataSet& data)
    : dataModule_(dataModule), data_(data) {}

std::string TrptActiveForms::Title() {
    return "Reporting Year " + std::string(quillory::kTaxYear) + "/" + std::string(quillory::kPriorTaxYear) +
           " Activity Report";
}

std::string TrptActiveForms::SubtitleOf(std::string_view indexName, int32_t voidAnswer) {
    // The index name is trimmed and upper-cased before the compare, so " ix_name" gives
    // kSortedByName. An empty or unknown name falls through to kSortingPreference.
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    std::string subtitle(name == "CLIENT"    ? kSortedById
                         : name == "IX_NAME" ? kSortedByName
                         : name == "IX_TIN"  ? kSortedByTin
                                             : kSortingPreference);
    // The answer starts as 0, so the suffix is absent until SetVoidAnswer passes 6.
    if (voidAnswer == kVoidsExcludedAnswer) subtitle += kVoidsExcluded;
    return subtitle;
}

bool TrptActiveForms::IsWageReport(std::string_view form) {
    // Trimming lets a padded "W-2 " match. The compare is case-sensitive, and a form that matches
    // neither text is counted by AddToTotals as an information return.
    const std::string_view trimmed = platform::TrimView(form);
    return trimmed == "W-2" || trimmed == "W-2C";
}

int64_t TrptActiveForms::LineCount(std::string_view column) const {
    const platform::TField& field = data_.FieldByName(column);
    // A null count is taken as 0, so a filer with no returns in one year still prints a number and
    // leaves that year's totals unchanged.
    return field.IsNull() ? 0 : field.AsInteger();
}

// The form is read from the data set's current row, so this must run while that row is being
// printed. Grand stays the sum of the other two: a "W-2" line of 5 and a "1099-INT" line of 3 give
// Grand 8, WageReports 5 and InformationReturns 3.
void TrptActiveForms::AddToTotals(YearTotals& totals, int64_t count) const {
    totals.Grand += count;
    if (IsWageReport(data_.FieldByName("Form").AsString())) {
        totals.WageReports += count;
    } else {
        totals.InformationReturns += count;
    }
}

report::ReportDefinition TrptActiveForms::Definition() {
    report::ReportDefinition definition;
    definition.Title = std::string(kCaption);
    definition.Page = ClientReportPage();
    definition.PrintIfEmpty = false;
    // Without this reset a second generation, such as printing after a preview, would add its
    // counts on top of the first one's.
    definition.BeforeReport = [this](report::ReportContext&) {
        current_ = {};
        prior_ = {};
    };
    // The title is fixed when the layout is built. The subtitle is a callback that reads the
    // Client index and voidAnswer_ when it is called, so an answer set after Definition() can
    // still show.
    definition.Bands.push_back(ClientReportPageHeader(
        dataModule_, Title(), [this] { return SubtitleOf(ClientIndexName(dataModule_), voidAnswer_); }));
    definition.Bands.push_back(ColumnHeaderBand());
    definition.Bands.push_back(DetailBand());
    definition.Bands.push_back(SummaryBand());
    return definition;
}

std::unique_ptr<report::ReportPrinter> TrptActiveForms::MakePrinter(report::ReportPrinter::Clock clock) {
    // Printers made from one object share current_ and prior_, so two of them must not generate
    // pages at the same time.
    return std::make_unique<report::ReportPrinter>(Definition(), &data_, std::move(clock));
}

report::ReportBand TrptActiveForms::ColumnHeaderBand() {
    using namespace client_activity_report;
    report::ReportBand band;
    band.Name = "ColumnHeader";
    band.Kind = report::BandKind::ColumnHeader;
    band.Height = kActivityColumnHeaderHeight;
    const report::ReportFont font = ClientReportFont(kActivityFont, true);
    // The captions table holds string_views, so both year captions must be named locals that live
    // until the loop has used them.
    const std::string current = YearCaption(quillory::kTaxYear);
    const std::string prior = YearCaption(quillory::kPriorTaxYear);
    const struct {
        std::string_view Caption;
        ActivityColumn Column;
        report::TextAlign Alignment;
    } captions[] = {
        {"Client ID", kActivityId, report::TextAlign::Left},
        {"Client's Name", kActivityName, report::TextAlign::Left},
        {"Taxpayer ID", kActivityTin, report::TextAlign::Left},
        {"Tax Form", kActivityForm, report::TextAlign::Left},
        {current, kActivityCurrent, report::TextAlign::Center},
        {prior, kActivityPrior, report::TextAlign::Center},
        {"Total", kActivityTotal, report::TextAlign::Center},
    };
    int number = 0;
    for (const auto& caption : captions) {
        band.Elements.push_back(ClientReportLabel("Caption" + std::to_string(++number), caption.Caption,
                                                  caption.Column.Left, 2, caption.Column.Width, kActivityLineHeight,
                                                  font, caption.Alignment));
    }
    band.Elements.push_back(ClientReportRule("ColumnRule", 12));
    return band;
}

report::ReportBand TrptActiveForms::DetailBand() {
    using namespace client_activity_report;
    report::ReportBand band;
    band.Name = "Detail";
    band.Kind = report::BandKind::Detail;
    band.Height = kActivityDetailHeight;
    band.Elements.push_back(ActivityField("Id", kActivityId, "Id"));
    band.Elements.push_back(ActivityField("Name", kActivityName, "Name"));
    band.Elements.push_back(ActivityField("TaxpayerID", kActivityTin, "TaxpayerID"));
    band.Elements.push_back(ActivityField("Form", kActivityForm, "Form"));
    // Printing a count adds it to its year's totals.
    band.Elements.push_back(ActivityCount("CCount", kActivityCurrent, 1, false, [this](report::ReportContext&) {
        // The count is added as a side effect of giving the text, so this event must run once per
        // line; a second evaluation would count the line twice.
        const int64_t count = LineCount("CCount");
        AddToTotals(current_, count);
        return std::to_string(count);
    }));
    band.Elements.push_back(ActivityCount("PCount", kActivityPrior, 1, false, [this](report::ReportContext&) {
        const int64_t count = LineCount("PCount");
        AddToTotals(prior_, count);
        return std::to_string(count);
    }));
    band.Elements.push_back(ActivityCount("LineTotal", kActivityTotal, 1, false, [this](report::ReportContext&) {
        // Reads both columns again and leaves the totals alone, so it does not depend on the two
        // count cells before it. With CCount 4 and PCount null the line prints 4, 0 and 4.
        return std::to_string(LineCount("CCount") + LineCount("PCount"));
    }));
    return band;
}

report::ReportBand TrptActiveForms::SummaryBand() {
    using namespace client_activity_report;
    report::ReportBand band;
    band.Name = "Summary";
    band.Kind = report::BandKind::Summary;
    band.Height = kActivitySummaryHeight;
    band.Elements.push_back(ClientReportRule("SummaryRule", 1));
    // A pointer to member names the total of a row, so one table serves both years: the same Total
    // is applied to current_ and to prior_.
    const struct {
        std::string_view Caption;
        int64_t YearTotals::* Total;
    } rows[] = {
        {kGrandTotals, &YearTotals::Grand},
        {kWageReports, &YearTotals::WageReports},
        {kInformationReturns, &YearTotals::InformationReturns},
    };
    // The rows start at 6, 18 and 30. A fourth row would start at 42 and need a higher band than
    // 44.
    double top = 6;
    int number = 0;
    for (const auto& row : rows) {
        ++number;
        const bool bold = number == 1;
        band.Elements.push_back(ClientReportLabel("TotalCaption" + std::to_string(number), row.Caption,
                                                  kActivityTotalCaption.Left, top, kActivityTotalCaption.Width,
                                                  kActivityLineHeight, ClientReportFont(kActivityFont, bold)));
        // The member pointer is copied into the event because the rows table is gone when the
        // report prints. The totals are read at print time, after the detail lines have added to
        // them; reading them here would give the values from before the run.
        band.Elements.push_back(ActivityCount("CurrentTotal" + std::to_string(number), kActivityCurrent, top, bold,
                                              [this, total = row.Total](report::ReportContext&) {
                                                  return std::to_string(current_.*total);
                                              }));
        band.Elements.push_back(ActivityCount("PriorTotal" + std::to_string(number), kActivityPrior, top, bold,
                                              [this, total = row.Total](report::ReportContext&) {
                                                  return std::to_string(prior_.*total);
                                              }));
        top += 12;
    }
    return band;
}

} // namespace clients

// The bands the recipient and employee masters share (see
// master_list_report.h).
#include "clients/reports/master_list_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/report_context.h"

#include <utility>
#include <vector>

namespace clients {
namespace master_list_report {
namespace {

using report::MakeBand;

// The heights and positions belong together: a line's text starts 0.5 down and is 10 high, which
// leaves 0.5 free at the bottom of the 11 of kLineHeight.
constexpr double kHeaderHeight = 44;
constexpr double kColumnHeaderHeight = 16;
constexpr double kLineHeight = 11;
constexpr double kSummaryHeight = 24;
constexpr double kFontSize = 8;

struct MasterColumn {
    double Left;
    double Width;
};
// The column header and the detail lines share these boxes, so captions stay above their values.
// Each box begins 6 after the one before ends: 0 to 270, 276 to 360, 366 to 540.
constexpr MasterColumn kNameBox{0, 270};
constexpr MasterColumn kTinBox{276, 84};
constexpr MasterColumn kEmailBox{366, 174};

report::ReportElement MasterLineText(std::string name, const MasterColumn& column,
                                     std::function<std::string(report::ReportContext&)> text) {
    return ClientReportText(std::move(name), column.Left, 0.5, column.Width, 10, std::move(text),
                            ClientReportFont(kFontSize));
}

} // namespace
} // namespace master_list_report

// The captions are string views and are kept as such, so the texts behind them must outlive this
// object, as constants do.
MasterListReport::MasterListReport(zod::TZODTable& table, Captions captions) : table_(table), captions_(captions) {}

MasterListReport::~MasterListReport() = default;

// Both columns are trimmed first, so padding in the row reaches neither the type nor the number
// that the formatting works on.
std::string MasterListReport::TaxpayerIdOf(const platform::TDataSet& row, bool truncate) {
    const std::string type = platform::TrimStr(row.FieldByName("TINType").AsString());
    const std::string tin = platform::TrimStr(row.FieldByName("TIN").AsString());
    return truncate ? datamodel::TruncateTIN(type, tin) : datamodel::FormatTIN(type, tin);
}

report::ReportDefinition MasterListReport::Definition() {
    report::ReportDefinition definition;
    definition.Title = std::string(captions_.Caption);
    definition.Page = ClientReportPage();
    definition.PrintIfEmpty = false;
    // Empties the block left from an earlier run, so a second report from the same object does not
    // start with the last row of the first.
    definition.BeforeReport = [this](report::ReportContext&) { lines_ = {}; };
    definition.Bands.push_back(PageHeaderBand());
    definition.Bands.push_back(ColumnHeaderBand());
    definition.Bands.push_back(DetailBand());
    definition.Bands.push_back(SummaryBand());
    return definition;
}

std::unique_ptr<report::ReportPrinter> MasterListReport::MakePrinter(report::ReportPrinter::Clock clock) {
    // The printer gets its own copy of the definition, but the events in it still point to this
    // object and its table.
    return std::make_unique<report::ReportPrinter>(Definition(), &table_, std::move(clock));
}

report::ReportBand MasterListReport::PageHeaderBand() {
    using namespace master_list_report;
    report::ReportBand band = MakeBand("PageHeader", report::BandKind::PageHeader, kHeaderHeight);
    AddClientReportDateAndPage(band, "DateTime", "PageNumber");
    band.Elements.push_back(ClientReportLabel("Title", captions_.Title, 150, 0, 240, 14, ClientReportFont(11, true),
                                              report::TextAlign::Center));
    // The index name is read when the header is printed, not when the band is built. It is trimmed
    // and upper-cased first, so " ix_zip" reaches SubtitleOf as "IX_ZIP". The answer is copied
    // into a string within the same expression, while the temporary name still exists.
    band.Elements.push_back(ClientReportText(
        "Subtitle", 60, 18, 420, 12,
        [this](report::ReportContext&) {
            return std::string(SubtitleOf(platform::AnsiUpperCase(platform::TrimStr(table_.GetIndexName()))));
        },
        ClientReportFont(9), report::TextAlign::Center));
    return band;
}

report::ReportBand MasterListReport::ColumnHeaderBand() {
    using namespace master_list_report;
    report::ReportBand band = MakeBand("ColumnHeader", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    const report::ReportFont font = ClientReportFont(kFontSize, true);
    const std::pair<std::string_view, MasterColumn> captions[] = {
        {captions_.NameColumn, kNameBox}, {captions_.TinColumn, kTinBox}, {kEmailColumn, kEmailBox}};
    // Counted up before use, so the elements are named "Caption1" to "Caption3".
    int number = 0;
    for (const auto& [caption, column] : captions) {
        band.Elements.push_back(ClientReportLabel("Caption" + std::to_string(++number), caption, column.Left, 2,
                                                  column.Width, 10, font));
    }
    band.Elements.push_back(ClientReportRule("ColumnRule", 12));
    return band;
}

report::ReportBand MasterListReport::DetailBand() {
    using namespace master_list_report;
    report::ReportBand detail = MakeBand("Detail", report::BandKind::Detail, kLineHeight);
    // Fills lines_ once per row, before the line texts and the child bands' conditions read it;
    // they take whatever block is there. It answers true in every case, so a row with an empty
    // address block still prints its taxpayer id and e-mail address.
    detail.BeforePrint = [this](report::ReportContext&) {
        lines_ = ReadAddressLines(table_);
        for (std::string& line : lines_) line = platform::AnsiUpperCase(platform::TrimStr(line));
        return true;
    };
    // Makes the text element for one address line, named from 1: position 0 is "Line1". The inner
    // function copies `position` because it runs long after this method has returned.
    auto line = [this](size_t position) {
        return MasterLineText("Line" + std::to_string(position + 1), kNameBox,
                              [this, position](report::ReportContext&) { return lines_[position]; });
    };
    detail.Elements.push_back(line(0));
    // The flag is read as each row prints, so a change through SetTruncateTINs counts even after
    // the definition was handed out.
    detail.Elements.push_back(MasterLineText(
        "TaxpayerID", kTinBox, [this](report::ReportContext&) { return TaxpayerIdOf(table_, truncateTINs_); }));
    detail.Elements.push_back(MasterLineText("Email", kEmailBox, [this](report::ReportContext&) {
        return platform::TrimStr(table_.FieldByName("Email").AsString());
    }));
    // Starts at 1 because the detail band itself prints position 0. With a block of three filled
    // lines, children 1 and 2 print and 3 and 4 do not, so the row takes 3 x 11 = 33 in height
    // instead of 55.
    for (size_t position = 1; position < lines_.size(); ++position) {
        report::ReportBand child =
            MakeBand("ChildBand" + std::to_string(position), report::BandKind::Detail, kLineHeight);
        child.BeforePrint = [this, position](report::ReportContext&) { return !lines_[position].empty(); };
        child.Elements.push_back(line(position));
        detail.Children.push_back(std::move(child));
    }
    return detail;
}

report::ReportBand MasterListReport::SummaryBand() {
    using namespace master_list_report;
    report::ReportBand band = MakeBand("Summary", report::BandKind::Summary, kSummaryHeight);
    band.Elements.push_back(ClientReportRule("SummaryRule", 4));
    band.Elements.push_back(
        ClientReportLabel("TotalCaption", captions_.TotalCaption, 0, 10, 140, 12, ClientReportFont(9, true)));
    // The count is taken from the table when the summary prints, not added up from the detail
    // lines.
    band.Elements.push_back(ClientReportText(
        "TotalCount", 142, 10, 200, 12,
        [this](report::ReportContext&) { return std::to_string(table_.RecordCount()); }, ClientReportFont(9, true)));
    return band;
}

// A blank text adds no line, so the lines that follow move up and the address block has no gaps.
void AddTrimmedLine(std::vector<std::string>& lines, std::string_view text) {
    std::string trimmed = platform::TrimStr(text);
    if (!trimmed.empty()) lines.push_back(std::move(trimmed));
}

// Stops at the shorter of the two sizes: two lines leave positions 2 to 4 as empty strings, and a
// sixth line would be dropped.
MasterListReport::AddressLines FirstFiveLines(const std::vector<std::string>& lines) {
    MasterListReport::AddressLines block;
    for (size_t position = 0; position < block.size() && position < lines.size(); ++position)
        block[position] = lines[position];
    return block;
}

} // namespace clients

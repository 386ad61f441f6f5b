// The client master list's layout and the events that fill a filer's block
// (see client_master_report.h).
#include "clients/reports/client_master_report.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "report/report_context.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include "quillory/tax_year.h"

#include <string>
#include <utility>
#include <vector>

namespace clients {
namespace client_master_report {
namespace {

using report::MakeBand;

// Band heights, in points.
constexpr double kColumnHeaderHeight = 16;
// A filer line starts at 0.5 and is 10 high, ending at 10.5, which fits both the 12-point detail
// band and the 11-point child bands. The constructor measures the bands from these heights, so a
// change here carries into the fit test.
constexpr double kDetailHeight = 12;
constexpr double kChildHeight = 11;
constexpr double kSpacerHeight = 6;
constexpr double kSummaryHeight = 22;
// What each band adds to the fit test's sums beside its height.
constexpr double kBandAllowance = 0.1;

// The columns: left edge and width, in points inside the margins.
struct Column {
    // Left edge and width of a column. Neighbours are 2 points apart, and the last one ends at 424
    // + 116 = 540, the same edge the contact column reaches with 328 + 212.
    double Left;
    double Width;
};
constexpr Column kIdColumn{0, 52};
constexpr Column kNameColumn{54, 190};
constexpr Column kTinColumn{246, 80};
constexpr Column kYearColumn{328, 26};
constexpr Column kTelephoneColumn{356, 66};
constexpr Column kEMailColumn{424, 116};
// The contacts run from the year column to the right margin.
constexpr Column kContactColumn{328, 212};

constexpr double kLineTop = 0.5;
constexpr double kLineHeight = 10;
constexpr double kLineFont = 8;

// A filer line's text in `column`.
report::ReportElement LineText(std::string name, const Column& column,
                               std::function<std::string(report::ReportContext&)> text) {
    return ClientReportText(std::move(name), column.Left, kLineTop, column.Width, kLineHeight, std::move(text),
                            ClientReportFont(kLineFont));
}

// A column of the data set as it stands.
report::ReportElement LineField(std::string name, const Column& column, std::string_view columnName) {
    // Bound to the column by name, so the value is printed without the trimming that ClientText
    // gives.
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = report::ElementKind::Field;
    element.Text = std::string(columnName);
    element.Left = column.Left;
    element.Top = kLineTop;
    element.Width = column.Width;
    element.Height = kLineHeight;
    element.Font = ClientReportFont(kLineFont);
    return element;
}

// `text` + `suffix` when the trimmed text is not blank, else empty.
std::string WithSuffix(const std::string& text, std::string_view suffix) {
    // Tests for an empty string and does no trimming itself; its callers pass ClientText, which
    // has already trimmed. Without the test a filer with no contact would print a bare " (W-2
    // Contact)".
    return text.empty() ? std::string() : text + std::string(suffix);
}

} // namespace
} // namespace client_master_report


TrptClientMaster::TrptClientMaster(datamodel::TQLDM& dataModule) : dataModule_(dataModule) {
    using namespace client_master_report;
    // The layout is built once here just to be measured and is then dropped; MakePrinter builds
    // its own. Measuring the real bands keeps the fit test in step when a band is added or
    // resized.
    const report::ReportDefinition definition = Definition();
    for (const report::ReportBand& band : definition.Bands) {
        switch (band.Kind) {
        case report::BandKind::Detail:
            // The block is taken at its full size, as if each child band were printed: 12.1 for
            // the detail, 5 x 11.1 for the text lines and 6.1 for the spacer, 73.7 in all.
            blockHeight_ += band.Height + kBandAllowance;
            for (const report::ReportBand& child : band.Children) blockHeight_ += child.Height + kBandAllowance;
            break;
        case report::BandKind::PageHeader:
        case report::BandKind::PageFooter:
        case report::BandKind::ColumnHeader:
        case report::BandKind::Summary:
            // The summary is included in the height reserved on each page, which keeps room for it
            // below the last filer.
            fixedHeight_ += band.Height + kBandAllowance;
            break;
        // Definition() makes no group bands. One added later would have to be counted here, or the
        // fit test would miss its height.
        case report::BandKind::GroupHeader:
        case report::BandKind::GroupFooter:
            break;
        }
    }
}

std::string_view TrptClientMaster::SubtitleOf(std::string_view indexName) {
    // Case and outer blanks do not matter: "Ix_Tin " gives kSortedByTin. An empty or unknown name
    // gives kSortingPreference.
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    if (name == "CLIENT") return kSortedById;
    if (name == "IX_NAME") return kSortedByName;
    if (name == "IX_TIN") return kSortedByTin;
    return kSortingPreference;
}

// Moves later lines up over a blank one, so the address prints without a gap. With Name2 blank and
// the rest filled, Street1, Street2 and the city line move from slots 3, 4 and 5 to 2, 3 and 4,
// and slot 5 is cleared. Slots 0 (country) and 1 (Name1) are not touched.
void TrptClientMaster::CompactAddressLines(AddressBlock& lines) {
    for (size_t position = 2; position <= 4; ++position) {
        if (!lines[position].empty()) continue;
        // The copy reads up to slot 5, the last one used. Slot 5 is cleared afterwards, or the
        // city line would appear twice.
        for (size_t line = position; line < 5; ++line) lines[line] = lines[line + 1];
        lines[5].clear();
    }
}

// Slot 0 is the country, 1 and 2 the names, 3 and 4 the streets and 5 the city line. The texts are
// trimmed because CompactAddressLines and the child bands test them with empty(); a line of blanks
// would otherwise hold a row open.
TrptClientMaster::AddressBlock TrptClientMaster::ReadAddressLines(const platform::TDataSet& client) {
    auto text = [&client](std::string_view column) { return platform::TrimStr(client.FieldByName(column).AsString()); };
    AddressBlock lines;
    lines[1] = text("Name1");
    lines[2] = text("Name2");
    lines[3] = text("Street1");
    lines[4] = text("Street2");
    // A city line of blanks alone (no city, state or ZIP code) is an empty
    // line.
    if (client.FieldByName("Foreign").AsBoolean()) {
        lines[5] = platform::TrimStr(
            datamodel::FitCityStateZip40(text("Street3"), text("MMREFForeignState"), text("MMREFPostalCode"), ""));
        // Set for foreign filers alone. For the others slot 0 stays empty and does not cause
        // ChildBand5 to print.
        lines[0] = platform::TrimStr(dataModule_.GetCountryName(text("MMREFCountryCode")));
    } else {
        lines[5] = platform::TrimStr(
            datamodel::FormatCityStateZip40(text("City"), text("State"), text("Zip"), text("ZipExt")));
    }
    // Must come after slot 5 is filled, because the city line is among those that move up.
    CompactAddressLines(lines);
    return lines;
}

// Reads the Client table's current row. That is the row being printed, because MakePrinter gives
// the same table to the printer. Trimming makes a field of blanks count as empty in the bands'
// tests.
std::string TrptClientMaster::ClientText(std::string_view column) const {
    return platform::TrimStr(dataModule_.Client().FieldByName(column).AsString());
}

bool TrptClientMaster::ClientFlag(std::string_view column) const {
    return dataModule_.Client().FieldByName(column).AsBoolean();
}

// A closed table counts as having no rows left, so a report without state ids still prints.
bool TrptClientMaster::StateIdLeft() {
    zod::TZODTable& csid = dataModule_.Csid();
    return csid.Active() && !csid.Eof();
}

// Reading takes the row: each call returns "State/StateID", such as "NY/123", and moves on, so
// successive cells show successive rows. Calling it to test for a value would lose that row;
// StateIdLeft is the test that does not move.
std::string TrptClientMaster::NextStateId() {
    if (!StateIdLeft()) return {};
    zod::TZODTable& csid = dataModule_.Csid();
    std::string text = platform::TrimStr(csid.FieldByName("State").AsString()) + "/" +
                       platform::TrimStr(csid.FieldByName("StateID").AsString());
    csid.Next();
    return text;
}

report::ReportDefinition TrptClientMaster::Definition() {
    report::ReportDefinition definition;
    definition.Title = std::string(kCaption);
    definition.Page = ClientReportPage();
    definition.PrintIfEmpty = false;
    // Clears what an earlier generation left behind. A kept inactiveCount_ would be added to the
    // next run's count, and a kept printedHeight_ could force an early page break.
    definition.BeforeReport = [this](report::ReportContext&) {
        inactiveCount_ = 0;
        printedHeight_ = 0;
        addressLines_ = {};
    };
    // The last callback belongs to the page header and sets printedHeight_ back to 0, so the fit
    // test measures the current page alone. The subtitle callback reads the Client index when
    // called, not when the layout is built.
    definition.Bands.push_back(ClientReportPageHeader(
        dataModule_, std::string(kTitle) + " (" + std::string(quillory::kTaxYear) + ")",
        [this] { return std::string(SubtitleOf(ClientIndexName(dataModule_))); },
        [this] { printedHeight_ = 0; }));
    definition.Bands.push_back(ColumnHeaderBand());
    definition.Bands.push_back(DetailBand());
    definition.Bands.push_back(SummaryBand());
    return definition;
}

std::unique_ptr<report::ReportPrinter> TrptClientMaster::MakePrinter(report::ReportPrinter::Clock clock) {
    // The printer walks the data module's Client table itself, which is why the events can read
    // the filer through ClientText and ClientFlag.
    return std::make_unique<report::ReportPrinter>(Definition(), &dataModule_.Client(), std::move(clock));
}

report::ReportBand TrptClientMaster::ColumnHeaderBand() {
    using namespace client_master_report;
    report::ReportBand band = MakeBand("ColumnHeader", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    const report::ReportFont font = ClientReportFont(kLineFont, true);
    const std::pair<std::string_view, Column> captions[] = {
        {"Client ID", kIdColumn},     {"Name and Address", kNameColumn}, {"Taxpayer ID", kTinColumn},
        {"Year", kYearColumn},        {"Telephone", kTelephoneColumn},   {"E-Mail", kEMailColumn},
    };
    int number = 0;
    for (const auto& [caption, column] : captions) {
        band.Elements.push_back(ClientReportLabel("Caption" + std::to_string(++number), caption, column.Left, 2,
                                                  column.Width, kLineHeight, font));
    }
    band.Elements.push_back(ClientReportRule("ColumnRule", 12));
    return band;
}

report::ReportBand TrptClientMaster::DetailBand() {
    using namespace client_master_report;
    report::ReportBand detail = MakeBand("Detail", report::BandKind::Detail, kDetailHeight);
    // Runs before anything of the filer is printed: first the page decision, then the address,
    // which the name lines and the child bands' tests read from addressLines_.
    detail.BeforePrint = [this](report::ReportContext& context) {
        // Asks for a new page when the whole block might not fit. With a body height of 700, a
        // fixedHeight_ of 80 and a block of 73.7, that happens once printedHeight_ reaches 546.3.
        // Child bands that turn out empty are still reckoned in, so a filer may move to the next
        // page a little early but is not split.
        if (printedHeight_ + fixedHeight_ + blockHeight_ >= context.PageBodyHeight()) context.RequestNewPage();
        if (dataModule_.Csid().Active()) dataModule_.Csid().First();
        addressLines_ = ReadAddressLines(dataModule_.Client());
        return true;
    };
    // Each printed line of the block counts toward the fit test, the blank
    // line between two filers too, so that the count keeps up with what the
    // page holds; a new page starts the count again (the page header's
    // event).
    auto counted = [this](report::ReportBand& band) {
        // The height is copied into the event because the band passed in is a local that is moved
        // into the layout before any printing.
        band.AfterPrint = [this, height = band.Height](report::ReportContext&) { printedHeight_ += height; };
    };
    counted(detail);

    // The label is made empty; its event supplies the client id and the font for the current
    // filer.
    report::ReportElement id = ClientReportLabel("Id", "", kIdColumn.Left, kLineTop, kIdColumn.Width, kLineHeight,
                                                 ClientReportFont(kLineFont));
    id.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
        const std::string clientId = ClientText("Id");
        print.Text = clientId;
        if (ClientFlag("InActive")) {
            print.Font.Italic = true;
            print.Font.StrikeOut = true;
            // Counted where the id is printed, so the summary's inactive count covers the filers
            // listed so far in this generation.
            ++inactiveCount_;
        }
        // The filer's state-id rows, from its first.
        dataModule_.FilterCSIDByClient(clientId);
        // The rewind follows the filter so that the first state-id cell gets the filer's first
        // row. Both happen in the detail band, ahead of the child bands whose tests and cells use
        // the table.
        if (dataModule_.Csid().Active()) dataModule_.Csid().First();
    };
    detail.Elements.push_back(std::move(id));
    detail.Elements.push_back(LineText("TaxpayerID", kTinColumn, [this](report::ReportContext&) {
        return datamodel::FormatTIN(ClientText("TINType"), ClientText("TIN"),
                                    dataModule_.Program().PrefSuppressDashes);
    }));
    detail.Elements.push_back(LineText("TaxYear", kYearColumn, [this](report::ReportContext&) {
        // A filer with tax year 2024 and CorrectedReturns set prints "2024c".
        return ClientText("TaxYear") + (ClientFlag("CorrectedReturns") ? "c" : "");
    }));
    detail.Elements.push_back(LineField("Telephone", kTelephoneColumn, "Telephone"));
    detail.Elements.push_back(LineField("EMail", kEMailColumn, "EMail"));
    detail.Elements.push_back(LineText("Line1", kNameColumn, [this](report::ReportContext&) { return addressLines_[1]; }));

    auto line = [this](size_t number) {
        return LineText("Line" + std::to_string(number), kNameColumn,
                        [this, number](report::ReportContext&) { return addressLines_[number]; });
    };
    // The number goes into the element's name alone. Which row a cell shows depends on how many
    // cells have printed before it for this filer.
    auto stateId = [this](int number) {
        return LineText("StateId" + std::to_string(number), kTinColumn,
                        [this](report::ReportContext&) { return NextStateId(); });
    };
    // The event keeps flagColumn and text as string_views, so callers must pass texts that live as
    // long as the layout, such as the literals used below.
    auto flag = [this](std::string name, const Column& column, std::string_view flagColumn, std::string_view text) {
        return LineText(std::move(name), column, [this, flagColumn, text](report::ReportContext&) {
            return ClientFlag(flagColumn) ? std::string(text) : std::string();
        });
    };

    report::ReportBand child1 = MakeBand("ChildBand1", report::BandKind::Detail, kChildHeight);
    // Each test in this and the next four bands names the values its own cells print, so a line
    // with nothing to show takes no space. A cell added to a band needs its value added to the
    // test, or it is lost when the others are empty.
    child1.BeforePrint = [this](report::ReportContext&) {
        return ClientFlag("Foreign") || !addressLines_[2].empty() || ClientFlag("TransferAgent") ||
               !ClientText("TelephoneForQuestions").empty();
    };
    child1.Elements.push_back(line(2));
    child1.Elements.push_back(flag("Foreign", kIdColumn, "Foreign", "(Foreign)"));
    child1.Elements.push_back(flag("TransferAgent", kTinColumn, "TransferAgent", "(Transfer Agent)"));
    child1.Elements.push_back(LineText("TelephoneForQuestions", kTelephoneColumn,
                                       [this](report::ReportContext&) { return ClientText("TelephoneForQuestions"); }));

    report::ReportBand child2 = MakeBand("ChildBand2", report::BandKind::Detail, kChildHeight);
    // StateIdLeft is asked before the band's own cell takes a row. With two state ids, this band
    // prints the first and ChildBand3 the second; ChildBand4 then finds none left and prints just
    // for an address line or an ACA contact.
    child2.BeforePrint = [this](report::ReportContext&) {
        return ClientFlag("FinalReturn") || !addressLines_[3].empty() || StateIdLeft() || !ClientText("Contact").empty();
    };
    child2.Elements.push_back(flag("Final", kIdColumn, "FinalReturn", "(Final)"));
    child2.Elements.push_back(stateId(1));
    child2.Elements.push_back(LineText("Contact", kContactColumn, [this](report::ReportContext&) {
        return WithSuffix(ClientText("Contact"), " (W-2 Contact)");
    }));
    child2.Elements.push_back(line(3));

    report::ReportBand child3 = MakeBand("ChildBand3", report::BandKind::Detail, kChildHeight);
    // Slot 4 is tested after compaction, so it may hold Street2 or the city line that moved up.
    child3.BeforePrint = [this](report::ReportContext&) {
        return ClientFlag("MMREFTermBusiness") || !addressLines_[4].empty() || StateIdLeft() ||
               !ClientText("ContactForQuestions").empty();
    };
    child3.Elements.push_back(stateId(2));
    child3.Elements.push_back(line(4));
    child3.Elements.push_back(LineText("ContactForQuestions", kContactColumn, [this](report::ReportContext&) {
        return WithSuffix(ClientText("ContactForQuestions"), " (1099,1098,5498 Contact)");
    }));
    child3.Elements.push_back(flag("TermBusiness", kIdColumn, "MMREFTermBusiness", "(Term Bus)"));

    report::ReportBand child4 = MakeBand("ChildBand4", report::BandKind::Detail, kChildHeight);
    // Slot 5 is filled when no address line above it was blank; otherwise the city line has moved
    // up and this band depends on its other two values.
    child4.BeforePrint = [this](report::ReportContext&) {
        return !addressLines_[5].empty() || StateIdLeft() || !ClientText("ACAContact").empty();
    };
    child4.Elements.push_back(stateId(3));
    child4.Elements.push_back(line(5));
    child4.Elements.push_back(LineText("ACAContact", kContactColumn, [this](report::ReportContext&) {
        return WithSuffix(ClientText("ACAContact"), " (ACA Contact)");
    }));

    report::ReportBand child5 = MakeBand("ChildBand5", report::BandKind::Detail, kChildHeight);
    // The country keeps its place in this last text line however far the address lines moved up.
    // The band also prints for a fourth state id when there is no country.
    child5.BeforePrint = [this](report::ReportContext&) { return !addressLines_[0].empty() || StateIdLeft(); };
    child5.Elements.push_back(stateId(4));
    child5.Elements.push_back(LineText("Country", kNameColumn, [this](report::ReportContext&) { return addressLines_[0]; }));

    // The blank line between two filers.
    report::ReportBand child6 = MakeBand("ChildBand6", report::BandKind::Detail, kSpacerHeight);

    // The order of this list is the order of the lines and also the order in which the state-id
    // cells take their rows. The counter is attached before the move, while the local band still
    // holds its height.
    for (report::ReportBand* child : {&child1, &child2, &child3, &child4, &child5, &child6}) {
        counted(*child);
        detail.Children.push_back(std::move(*child));
    }
    return detail;
}

report::ReportBand TrptClientMaster::SummaryBand() {
    using namespace client_master_report;
    report::ReportBand band = MakeBand("Summary", report::BandKind::Summary, kSummaryHeight);
    band.Elements.push_back(ClientReportRule("SummaryRule", 1));
    band.Elements.push_back(ClientReportLabel("TotalCaption", kTotalCaption, 0, 7, 100, 12, ClientReportFont(9, true)));
    // The text is made when the summary prints, since inactiveCount_ is complete only after the
    // last filer. Inactive filers are part of the record count: 12 clients of which 3 are inactive
    // give "12", kInactiveCaption and "3". With none inactive the total stands alone.
    band.Elements.push_back(ClientReportText(
        "TotalCount", 102, 7, 300, 12,
        [this](report::ReportContext&) {
            std::string text = std::to_string(dataModule_.Client().RecordCount());
            if (inactiveCount_ > 0) text += std::string(kInactiveCaption) + std::to_string(inactiveCount_);
            return text;
        },
        ClientReportFont(9, true)));
    return band;
}

} // namespace clients

// The W-2c Register Listing's layout (see w2c_register.h).
#include "forms/w2/w2c_register.h"

#include "clients/reports/client_master_report_header.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "forms/w2/w2_register.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "report/current_row.h"
#include "report/report_context.h"

#include <string>
#include <string_view>
#include <utility>

namespace forms::w2 {
namespace w2c_register {
namespace {

using clients::ClientReportFont;

// Builds the W-2c listing on top of the register base class: the constructor keeps the base's
// first band, then adds a column header, a two-line detail and a summary. Positions are given in
// inches and converted here to points, 72 to the inch. Nothing is read from the returns while the
// layout is built; the callbacks stored in the elements read the current row at print time.
// Printing a detail row also feeds its SSN to the base's hash, which the summary lines report at
// the end, so the detail callback has to run before the summary.
constexpr double CInches(double inches) { return inches * 72.0; }
constexpr double kCLineFont = 8;
constexpr double kCTextHeight = 11;

struct CColumn {
    double left;
    double width;
};
// The first line's columns leave 0.05 inch between neighbours: Year ends at 0.45 and SSN starts at
// 0.50. Street ends at 4.25 + 3.25 = 7.50 inches, or 540 points, the same right edge as the
// country on the second line, so widening a column means moving those after it.
constexpr CColumn kYear{0, CInches(0.45)};
constexpr CColumn kSsn{CInches(0.50), CInches(0.90)};
constexpr CColumn kName{CInches(1.45), CInches(2.75)};
constexpr CColumn kStreet{CInches(4.25), CInches(3.25)};
// The second line: city, VOID, previous name, incorrect SSN, country.
constexpr CColumn kCity{0, CInches(2.55)};
constexpr CColumn kVoid{CInches(2.60), CInches(0.45)};
constexpr CColumn kPrevious{CInches(3.10), CInches(2.10)};
constexpr CColumn kIncorrect{CInches(5.25), CInches(1.05)};
constexpr CColumn kCountry{CInches(6.35), CInches(1.15)};

// Trims the column's text, so a value of blanks counts as empty in the tests made by CName and by
// the second line's callbacks.
std::string CText(report::ReportContext& context, std::string_view column) {
    return platform::TrimStr(report::CurrentText(context, column));
}

// Joins the filled name parts with single spaces. The prefix picks the set of columns: "" reads
// FirstName, "P" reads PFirstName. "Ann", an empty initial and "Lee" give "Ann Lee" without a
// double space, and three empty parts give an empty string.
std::string CName(report::ReportContext& context, std::string_view prefix) {
    std::string name;
    for (const char* part : {"FirstName", "MiddleInitial", "LastName"}) {
        const std::string text = CText(context, std::string(prefix) + part);
        if (text.empty()) continue;
        if (!name.empty()) name += ' ';
        name += text;
    }
    return name;
}

report::ReportElement CHeader(std::string name, std::string_view text, const CColumn& column) {
    report::ReportFont font = ClientReportFont(9);
    font.Underline = true;
    return clients::ClientReportLabel(std::move(name), text, column.left, 1, column.width, 14, font);
}

// The text callback is kept in the element and called for the row being printed, so what it
// captures must live as long as the report does.
report::ReportElement CLine(std::string name, const CColumn& column,
                            std::function<std::string(report::ReportContext&)> text) {
    return clients::ClientReportText(std::move(name), column.left, 1, column.width, kCTextHeight, std::move(text),
                                     ClientReportFont(kCLineFont));
}

// The listing's own title, spelt as the form's name is not ("W-2C").
constexpr std::string_view kW2cRegisterTitle = "W-2c Register Listing";

} // namespace
} // namespace w2c_register

TrptW2cRegister::TrptW2cRegister(const formkit::RegisterSources& sources)
    : TrptRegister(sources.Clients, sources.Program, sources.Returns, std::string(w2c_register::kW2cRegisterTitle),
                   sources.Form) {
    using namespace w2c_register;
    // Drops the bands the base class placed after its first one. This has to come before the
    // pushes below, or the listing's own bands would go too.
    definition_.Bands.resize(1);
    // The subtitle is looked up by name in the band that was kept, and its text is worked out at
    // print time, so it follows the index the returns are on then and not the one at construction.
    // Without an element of that name the loop changes nothing.
    for (report::ReportElement& element : definition_.Bands[0].Elements)
        if (element.Name == "lbSubTitle")
            element.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
                print.Text = SubtitleOf(Returns().GetIndexName());
            };

    report::ReportBand columns = report::MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, 16);
    columns.Elements.push_back(CHeader("lbYear", "Year", kYear));
    columns.Elements.push_back(CHeader("lbTaxpayerID", "SS Number", kSsn));
    columns.Elements.push_back(
        CHeader("lbName", "              Employee's Name              ", kName));
    columns.Elements.push_back(CHeader("lbStreet", "             Street Address             ", kStreet));
    definition_.Bands.push_back(std::move(columns));

    const datamodel::ProgramValues& program = sources.Program;
    report::ReportBand detail = report::MakeBand("DetailBand1", report::BandKind::Detail, CInches(0.18));
    detail.BeforePrint = [this](report::ReportContext& context) {
        // The VOID test withholds the SSN from the hash only; the callback returns true for VOID
        // rows as well, so they still get their two lines.
        if (!report::CurrentFlag(context, "Void")) AddToHash(CText(context, "SSN"));
        return true;
    };
    detail.Elements.push_back(CLine("Year", kYear, [](report::ReportContext& c) { return CText(c, "Year"); }));
    // The program values are captured by reference, so the dash preference is read as each row
    // prints and the values must outlive the report.
    detail.Elements.push_back(CLine("TaxpayerId", kSsn, [&program](report::ReportContext& c) {
        return datamodel::FormatTIN("SSN", CText(c, "SSN"), program.PrefSuppressDashes);
    }));
    detail.Elements.push_back(CLine("EmployeeFullName", kName, [](report::ReportContext& c) { return CName(c, ""); }));
    detail.Elements.push_back(CLine("Street", kStreet, [](report::ReportContext& c) { return CText(c, "Street"); }));

    // The second line is a child band of the detail, which ties it to the same row. Its 0.21 inch
    // is 15.12 points, room for a text that starts at 1 and is 11 high.
    report::ReportBand second = report::MakeBand("ChildBand1", report::BandKind::Detail, CInches(0.21));
    second.Elements.push_back(CLine("CityStateZip", kCity, [](report::ReportContext& c) {
        // A foreign address is joined here from its own state and postal columns, skipping empty
        // parts: "Toronto", "ON" and "M5V 2T6" give "Toronto ON M5V 2T6". The result is cut to 40
        // characters.
        if (report::CurrentFlag(c, "Foreign")) {
            std::string line = CText(c, "City");
            for (const char* part : {"ForeignState", "ForeignPostalCode"}) {
                const std::string text = CText(c, part);
                if (!text.empty()) line += (line.empty() ? "" : " ") + text;
            }
            return line.substr(0, 40);
        }
        return platform::TrimStr(
            datamodel::FormatCityStateZip40(CText(c, "City"), CText(c, "State"), CText(c, "Zip"), CText(c, "ZipExt")));
    }));
    second.Elements.push_back(CLine("lbVoid", kVoid, [](report::ReportContext& c) {
        return report::CurrentFlag(c, "Void") ? std::string("VOID") : std::string();
    }));
    second.Elements.push_back(CLine("EmployeePFullName", kPrevious, [](report::ReportContext& c) {
        const std::string previous = CName(c, "P");
        // The brackets go on only when a previous name exists; otherwise the element stays blank
        // instead of printing an empty pair.
        return previous.empty() ? previous : "( " + previous + " )";
    }));
    second.Elements.push_back(CLine("IncorrectSSN", kIncorrect, [](report::ReportContext& c) {
        const std::string ssn = CText(c, "IncorrectSSN");
        return ssn.empty() ? ssn : "(" + datamodel::FormatTIN("SSN", ssn) + ")";
    }));
    second.Elements.push_back(CLine("ForeignCountry", kCountry, [](report::ReportContext& c) {
        // A country code left in a row that is not marked Foreign is not printed.
        return report::CurrentFlag(c, "Foreign") ? CText(c, "CountryCode") : std::string();
    }));
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = report::MakeBand("SummaryBand1", report::BandKind::Summary, 36);
    // The captions start under the employee's name at 1.45 inches and are 1.5 wide, so the values
    // begin at 3.00 inches, 0.05 after the captions end.
    AddCountAndHashLines(summary, {.totalCaption = TrptW2Register::kTotalEmployees,
                                   .hashCaption = TrptW2Register::kHashOfSsn,
                                   .captionLeft = kName.left,
                                   .captionWidth = CInches(1.5),
                                   .valueLeft = kName.left + CInches(1.55),
                                   .countWidth = CInches(1.2),
                                   .hashWidth = CInches(1.5),
                                   .textHeight = kCTextHeight,
                                   .font = ClientReportFont(kCLineFont)});
    definition_.Bands.push_back(std::move(summary));
}

std::string TrptW2cRegister::SubtitleOf(std::string_view indexName) {
    static constexpr std::pair<std::string_view, std::string_view> kSubtitles[] = {
        {"IX_DEFAULT", "Sorted by Natural Order"}, {"IX_TIN", "Sorted by Taxpayer ID"},
        {"IX_STATE", "Sorted by State"},           {"IX_NAME", "Sorted by Employee Name"},
        {"IX_ZIP", "Sorted by ZIP Code"},
    };
    // Trimming and upper-casing make the match independent of case and padding: " ix_zip " finds
    // IX_ZIP. An empty name matches no entry and falls through to the default text.
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const auto& [index, subtitle] : kSubtitles)
        if (name == index) return std::string(subtitle);
    return std::string(kSortingPreference);
}

std::unique_ptr<formkit::TrptRegister> MakeW2cRegister(const formkit::RegisterSources& sources) {
    return std::make_unique<TrptW2cRegister>(sources);
}

} // namespace forms::w2

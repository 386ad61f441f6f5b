// The register listings' layout and events (see register_report.h).
#include "formkit/reports/register_report.h"

#include "clients/reports/client_master_report_header.h"
#include "formkit/reports/form_report_header.h"
#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "report/current_row.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace formkit {
namespace register_report {
namespace {

using clients::ClientReportFont;
using report::MakeBand;
using report::ReportFieldText;
using clients::ClientReportLabel;
using clients::ClientReportText;

// Sizes are in points. A 2-point top margin plus the header label's 12-point height ends at 14,
// inside the 16-point column band.
constexpr double kHeaderHeight = 58;
constexpr double kColumnHeaderHeight = 16;
constexpr double kHeaderFont = 9;
constexpr double kLineFont = 8;
constexpr double kTextHeight = 11;

// There are 72 points to the inch, so the 7.5 in where the last column ends is 540 points.
constexpr double Inches(double inches) { return inches * 72.0; }

// Row 1 of an entry is 0.18 in high, row 2 0.21 in.
constexpr double kRow1Height = Inches(0.18);
// Row 2 is 15.12 points and row 1 12.96. A line cell starts at 0.5 and is 11 high, ending at 11.5,
// so it fits both rows; a larger kTextHeight needs taller rows.
constexpr double kRow2Height = Inches(0.21);
// The second summary line starts at 8 + 11 + 2 = 21 and ends at 32, which leaves 4 points below
// it.
constexpr double kSummaryHeight = 36;

// Left edge and width of a column, in points inside the margins.
struct Column {
    double Left;
    double Width;
};
// Row 1's cells.
constexpr Column kNameControlColumn{0, Inches(0.39)};
// Starts at 33.12 points and ends at 191.52, about 5 points short of the taxpayer ID cell at
// 196.56, so a full name does not touch the number.
constexpr Column kNameColumn{Inches(0.46), Inches(2.2)};
constexpr Column kTinColumn{Inches(2.73), Inches(0.77)};
constexpr Column kStreetColumn{Inches(3.50), Inches(2.27)};
constexpr Column kAptColumn{Inches(5.81), Inches(0.29)};
constexpr Column kAccountColumn{Inches(6.16), Inches(7.5 - 6.16)};
// Row 2's cells that differ from row 1's: the mark and the city line.
constexpr Column kMarkColumn{0, Inches(0.44)};
// Spans the street and apartment cells of row 1 and stops where the account cell begins.
constexpr Column kCityColumn{Inches(3.50), Inches(6.16 - 3.50)};
// The column headers, each up to the next.
constexpr Column kNameControlHeader{0, Inches(0.46)};
constexpr Column kNameHeader{Inches(0.46), Inches(2.73 - 0.46)};
constexpr Column kTinHeader{Inches(2.73), Inches(3.50 - 2.73)};
constexpr Column kStreetHeader{Inches(3.50), Inches(5.81 - 3.50)};
constexpr Column kAptHeader{Inches(5.81), Inches(6.16 - 5.81)};
constexpr Column kAccountHeader{Inches(6.16), Inches(7.5 - 6.16)};
// The summary: captions at 0.46 in, values at 1.95 in.
constexpr double kSummaryCaptionLeft = Inches(0.46);
constexpr double kSummaryValueLeft = Inches(1.95);

// Places one 8-point cell of an entry. The text comes from a callback, so it is worked out while
// printing from the current row, not when the layout is built.
report::ReportElement LineText(std::string name, const Column& column,
                               std::function<std::string(report::ReportContext&)> text) {
    return ClientReportText(std::move(name), column.Left, 0.5, column.Width, kTextHeight, std::move(text),
                            ClientReportFont(kLineFont));
}

// The trimmed value of `columnName`.
report::ReportElement TrimmedField(std::string name, const Column& column, std::string columnName) {
    // The column name is moved into the callback, because the callback is run long after this
    // function and its parameter are gone.
    return LineText(std::move(name), column, [columnName = std::move(columnName)](report::ReportContext& context) {
        return platform::TrimStr(ReportFieldText(context, columnName));
    });
}

// A column header: 9 pt, underlined across the blanks its caption is
// centred in.
report::ReportFont HeaderFont() {
    report::ReportFont font = ClientReportFont(kHeaderFont);
    font.Underline = true;
    return font;
}

report::ReportElement HeaderLabel(std::string name, std::string_view text, const Column& column) {
    return ClientReportLabel(std::move(name), text, column.Left, 2, column.Width, 12, HeaderFont());
}

// Takes a left edge instead of a Column, since the summary values do not line up with the cells of
// an entry.
report::ReportElement SummaryText(std::string name, double left, double top,
                                  std::function<std::string(report::ReportContext&)> text) {
    return ClientReportText(std::move(name), left, top, 120, kTextHeight, std::move(text),
                            ClientReportFont(kLineFont));
}

// Searches the bands and one level of children; a band nested deeper is not found. The match is
// exact, case included. The pointer leads into the definition's vectors, so adding a band to the
// same vector may invalidate it.
report::ReportBand* FindBand(report::ReportDefinition& definition, std::string_view name) {
    for (report::ReportBand& band : definition.Bands) {
        if (band.Name == name) return &band;
        for (report::ReportBand& child : band.Children)
            if (child.Name == name) return &child;
    }
    return nullptr;
}

// Returns the first element of that name, taking a band's own elements before those of its
// children. Adding elements to the same band may invalidate the pointer, so use it before the next
// push_back there. Null is a normal answer for "AccountNo", which some forms do not have.
report::ReportElement* FindElement(report::ReportDefinition& definition, std::string_view name) {
    for (report::ReportBand& band : definition.Bands) {
        for (report::ReportElement& element : band.Elements)
            if (element.Name == name) return &element;
        for (report::ReportBand& child : band.Children)
            for (report::ReportElement& element : child.Elements)
                if (element.Name == name) return &element;
    }
    return nullptr;
}

} // namespace
} // namespace register_report


// Copies the names that identify the stored table, but not the window table's filter, so the
// cursor starts unfiltered. The unique_ptr frees the cursor if Open throws.
std::unique_ptr<zod::TZODTable> OpenListingCursor(const zod::TZODTable& windowTable) {
    auto cursor = std::make_unique<zod::TZODTable>();
    cursor->SetDatabaseName(windowTable.GetDatabaseName());
    cursor->SetTableName(windowTable.GetTableName());
    const std::string index = windowTable.GetIndexName();
    // Set before Open so that the cursor opens in the window's order; with no index named, the
    // cursor keeps its default order.
    if (!index.empty()) cursor->SetIndexName(index);
    cursor->Open();
    return cursor;
}

// Builds the layout common to the registers. The callbacks capture this and read members when they
// run, so a title or flag set after construction still shows. Band and element names are the keys
// by which Trpt1099Register finds and changes parts; renaming one here means renaming it there.
TrptRegister::TrptRegister(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                           zod::TZODTable& returns, std::string title, const FormDescription& form)
    : roles_(form.roles), clients_(clients), program_(program), returns_(returns), title_(std::move(title)) {
    using namespace register_report;
    definition_.Page = clients::ClientReportPage();
    // An empty listing prints no pages; AfterPreview is what tells the user that there was nothing
    // to report.
    definition_.PrintIfEmpty = false;
    // Runs at the start of a generation. Without the reset, printing after a preview from the same
    // object would add the taxpayer IDs a second time and double the hash. Reading the client here
    // also picks up changes made since the last run.
    definition_.BeforeReport = [this](report::ReportContext&) {
        tinHash_ = 0;
        client_ = ReadFormReportClient(clients_, program_);
    };

    // The title callback reads title_ while printing, so a variant applied after construction
    // appears in the header: "1099-NEC Register Listing" with tax year "2023" gives "1099-NEC
    // Register Listing (2023)". The trim drops the trailing blank when the client has no taxpayer
    // ID.
    report::ReportBand header = FormReportPageHeader(
        kHeaderHeight, FormReportHeaderNames{"ClientName"},
        [this] { return title_ + " (" + client_.TaxYear + ")"; }, [this] { return client_.Name; },
        [this] { return platform::TrimStr("Taxpayer ID " + client_.TaxpayerId); }, kSortingPreference, &form);
    definition_.Bands.push_back(std::move(header));

    report::ReportBand columns = MakeBand("ColumnHeaderBand1", report::BandKind::ColumnHeader, kColumnHeaderHeight);
    columns.Elements.push_back(HeaderLabel("lbNameControl", "Name", kNameControlHeader));
    columns.Elements.push_back(HeaderLabel("lbName", "Name", kNameHeader));
    columns.Elements.push_back(HeaderLabel("lbTaxpayerID", "Taxpayer ID", kTinHeader));
    columns.Elements.push_back(HeaderLabel("lbStreet", "Street Address", kStreetHeader));
    definition_.Bands.push_back(std::move(columns));

    // This base band does not add to the hash. A descendant has to call AddToHash from its own
    // BeforePrint, as Trpt1099Register does; otherwise the summary prints 0.
    report::ReportBand detail = MakeBand("DetailBand1", report::BandKind::Detail, kRow1Height);
    detail.Elements.push_back(TrimmedField("NCtrl", kNameControlColumn, "NameControl"));
    detail.Elements.push_back(TrimmedField("Name1", kNameColumn, "Name1"));
    // Register listings print the whole TIN, whatever the last control
    // report truncated.
    detail.Elements.push_back(LineText("TaxpayerId", kTinColumn, [this](report::ReportContext& context) {
        return datamodel::FormatTIN(ReportFieldText(context, "TINType"), ReportFieldText(context, "TIN"),
                                    program_.PrefSuppressDashes);
    }));
    detail.Elements.push_back(TrimmedField("StreetLine1", kStreetColumn, "Street"));

    // Row 2 is a child of the detail band, so it belongs to the same entry yet can be suppressed
    // by its own BeforePrint.
    report::ReportBand second = MakeBand("ChildBand1", report::BandKind::Detail, kRow2Height);
    second.Elements.push_back(LineText("lbVoid", kMarkColumn, [this](report::ReportContext& context) {
        return std::string(Trpt1099Register::StatusText(report::CurrentFlag(context, roles_.correctedG),
                                                        report::CurrentFlag(context, roles_.correctedC),
                                                        report::CurrentFlag(context, roles_.voided)));
    }));
    second.Elements.push_back(LineText("CityStateZip", kCityColumn, [](report::ReportContext& context) {
        // A foreign return takes its city line from Street3, as it stands there; City, State and
        // the ZIP fields are not read for it.
        if (report::CurrentFlag(context, "Foreign")) return platform::TrimStr(ReportFieldText(context, "Street3"));
        return platform::TrimStr(
            datamodel::FormatCityStateZip40(ReportFieldText(context, "City"), ReportFieldText(context, "State"),
                                            ReportFieldText(context, "Zip"), ReportFieldText(context, "ZipExt")));
    }));
    // The row is moved in, so its cells must be added before this line; later changes go through
    // FindBand.
    detail.Children.push_back(std::move(second));
    definition_.Bands.push_back(std::move(detail));

    report::ReportBand summary = MakeBand("SummaryBand1", report::BandKind::Summary, kSummaryHeight);
    summary.Elements.push_back(ClientReportLabel("lbTotalRecords", kTotalCaption, kSummaryCaptionLeft, 8, 110,
                                                 kTextHeight, ClientReportFont(kLineFont)));
    summary.Elements.push_back(SummaryText("TotalRecords", kSummaryValueLeft, 8, [](report::ReportContext& context) {
        return std::to_string(context.RecordsPrinted());
    }));
    summary.Elements.push_back(ClientReportLabel("lbHashOfTIN", kHashCaption, kSummaryCaptionLeft, 8 + kTextHeight + 2,
                                                 110, kTextHeight, ClientReportFont(kLineFont)));
    // The sum is read when the summary prints, after the entries have added their numbers.
    summary.Elements.push_back(SummaryText("HashOfTIN", kSummaryValueLeft, 8 + kTextHeight + 2,
                                           [this](report::ReportContext&) { return HashText(tinHash_); }));
    definition_.Bands.push_back(std::move(summary));
}

// Undoes the variant's filter on the borrowed cursor. A listing that never applied a variant
// leaves the cursor alone, including any filter somebody else put on it. Exceptions are caught
// because one leaving a destructor would end the program.
TrptRegister::~TrptRegister() {
    if (!variantApplied_) return;
    try {
        if (returns_.Filtered()) {
            // Filtering goes off before the text is cleared, so the empty expression is never the
            // active filter.
            returns_.SetFiltered(false);
            returns_.SetFilter(std::string());
        }
    } catch (...) {
        // The table went away with the window; nothing is left to undo.
    }
}

// Replaces title and filter instead of combining them: a second variant overwrites the first one's
// filter and suffix, while the leading word of the title survives.
void TrptRegister::ApplyVariant(std::string_view suffix, std::string_view filter) {
    SetTitle(Trpt1099Register::VariantTitle(Title(), suffix));
    // Set before the filter calls, so if one of them throws, the destructor still checks whether a
    // filter is on.
    variantApplied_ = true;
    returns_.SetFilter(std::string(filter));
    returns_.SetFiltered(true);
}

// Offers the same two lines as the base summary at positions chosen by the descendant. The element
// names are the same too, so a name search finds whichever comes first. The callbacks do not hold
// on to `lines`, but the hash line captures this and needs the object alive while printing.
void TrptRegister::AddCountAndHashLines(report::ReportBand& summary, const CountAndHashLines& lines) const {
    constexpr double kCountTop = 8;
    // The hash line stands 2 points below the count: a text height of 11 puts it at 21.
    const double hashTop = kCountTop + lines.textHeight + 2;
    summary.Elements.push_back(clients::ClientReportLabel("lbTotalRecords", lines.totalCaption, lines.captionLeft, kCountTop,
                                                 lines.captionWidth, lines.textHeight, lines.font));
    summary.Elements.push_back(clients::ClientReportText(
        "TotalRecords", lines.valueLeft, kCountTop, lines.countWidth, lines.textHeight,
        [](report::ReportContext& context) { return std::to_string(context.RecordsPrinted()); }, lines.font));
    summary.Elements.push_back(clients::ClientReportLabel("lbHashOfTIN", lines.hashCaption, lines.captionLeft, hashTop,
                                                 lines.captionWidth, lines.textHeight, lines.font));
    summary.Elements.push_back(clients::ClientReportText("HashOfTIN", lines.valueLeft, hashTop, lines.hashWidth,
                                                lines.textHeight,
                                                [this](report::ReportContext&) { return HashText(tinHash_); },
                                                lines.font));
}

// Works on a copy, so definition_ keeps its own title. The copy's Title is fixed at this call,
// whereas the page header's callback goes on reading title_.
report::ReportDefinition TrptRegister::Definition() const {
    report::ReportDefinition definition = definition_;
    definition.Title = title_;
    return definition;
}

// The printer gets a pointer to the borrowed return table, not a copy, so printing moves that
// cursor.
std::unique_ptr<report::ReportPrinter> TrptRegister::MakePrinter(report::ReportPrinter::Clock clock) const {
    return std::make_unique<report::ReportPrinter>(Definition(), &returns_, std::move(clock));
}

// The old message is cleared first, so a notice from an earlier empty listing does not linger
// after one with records.
void TrptRegister::AfterPreview(datamodel::MainWindowServices* mainWindow) const {
    if (mainWindow == nullptr) return;
    mainWindow->ShowTrayMessage({}, {});
    // Active is tested first, so a closed table is never asked whether it is empty; it is reported
    // as having no records.
    if (!returns_.Active() || returns_.IsEmpty()) mainWindow->ShowTrayMessage(title_, kNoRecords);
}

// Whole text or nothing: "123456789" gives 123456789, while "12-3456789" stops at the dash and
// counts 0, as do blank text and a number too large for 64 bits. Leading zeros add nothing, so
// "012345678" counts 12345678.
int64_t TrptRegister::TinNumber(std::string_view tin) {
    const std::string text = platform::TrimStr(tin);
    if (text.empty()) return 0;
    std::string_view digits = text;
    // from_chars accepts a minus sign but not a plus, so a leading plus is removed by hand.
    if (digits.front() == '+') digits.remove_prefix(1);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Both tests are needed: from_chars reports success for a numeric start such as "12" in
    // "12-3456789", and only the end position shows that text was left over.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

// 999999999999999 prints in full; 1234567890123456 prints as 1.23456789012346E+15, rounded to 15
// digits. With nine-digit numbers the sum needs more than a million returns to get there.
std::string TrptRegister::HashText(int64_t hash) {
    constexpr int64_t kPlainLimit = 1000000000000000; // 10^15
    if (hash < kPlainLimit && hash > -kPlainLimit) return std::to_string(hash);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.15G", static_cast<double>(hash));
    return text.data();
}


// Starts from the finished base layout, changes elements by name, then adds its own. The
// FindElement and FindBand results are used without a null test here, so these names have to exist
// in the base layout and the page header.
Trpt1099Register::Trpt1099Register(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                   zod::TZODTable& returns, std::string title, const FormDescription& form)
    : TrptRegister(clients, program, returns, std::move(title), form), texts_(form.reporting.registerListing) {
    using namespace register_report;
    FindElement(definition_, "lbName")->Text = std::string(texts_.NameCaption);
    FindElement(definition_, "lbStreet")->Text = std::string(texts_.StreetCaption);
    FindElement(definition_, "lbTotalRecords")->Text = std::string(texts_.TotalCaption);
    // Positions in the form's texts are in inches, and zero or less means the form sets none, so
    // the base layout's value stays.
    if (texts_.CountLeft > 0) FindElement(definition_, "TotalRecords")->Left = Inches(texts_.CountLeft);
    if (texts_.NameControlWidth > 0) FindElement(definition_, "NCtrl")->Width = Inches(texts_.NameControlWidth);
    if (texts_.NameLeft > 0) {
        report::ReportElement& name = *FindElement(definition_, "Name1");
        // Moves the left edge while the right edge stays put, and must run before Left changes.
        // With NameLeft 0.6 the edge goes from 33.12 to 43.2 points and the width from 158.4 to
        // 148.32, still ending at 191.52.
        name.Width -= Inches(texts_.NameLeft) - name.Left;
        name.Left = Inches(texts_.NameLeft);
    }
    report::ReportBand& columns = *FindBand(definition_, "ColumnHeaderBand1");
    columns.Elements.push_back(HeaderLabel("lbApt", "Apt.", kAptHeader));
    const bool codeColumn = !texts_.CodeColumn.empty();
    // The form's own account column takes precedence over the account role. If both are empty and
    // there is no code column, neither the heading nor the cell is added.
    const std::string_view accountColumn = texts_.AccountColumn.empty() ? roles_.account : texts_.AccountColumn;
    if (codeColumn || !accountColumn.empty())
        columns.Elements.push_back(HeaderLabel("lbAccount", texts_.AccountCaption, kAccountHeader));

    report::ReportBand& detail = *FindBand(definition_, "DetailBand1");
    // Runs for an entry before it prints. A VOID return is left out of the hash but still listed,
    // since the result is true either way.
    detail.BeforePrint = [this](report::ReportContext& context) {
        if (!report::CurrentFlag(context, roles_.voided)) AddToHash(ReportFieldText(context, "TIN"));
        return true;
    };
    detail.Elements.push_back(TrimmedField("AptNo", kAptColumn, "Apartment"));
    // A code column takes the place of the account number under the same element name,
    // "AccountNo", so ApplyTypeSizes treats both alike.
    if (codeColumn) {
        report::ReportElement code = LineText(
            "AccountNo", kAccountColumn, [column = std::string(texts_.CodeColumn)](report::ReportContext& context) {
                std::string text = platform::TrimStr(ReportFieldText(context, column));
                // Pads short codes with zeros to four characters: "12" becomes "0012". An empty
                // code stays blank instead of turning into "0000", and longer ones are unchanged.
                if (!text.empty() && text.size() < 4) text.insert(0, 4 - text.size(), '0');
                return text;
            });
        code.Alignment = report::TextAlign::Right;
        detail.Elements.push_back(std::move(code));
    } else if (!accountColumn.empty()) {
        detail.Elements.push_back(TrimmedField("AccountNo", kAccountColumn, std::string(accountColumn)));
    }

    report::ReportBand& second = *FindBand(definition_, "ChildBand1");
    // The Missing TIN variant prints one row per return. The flag is read while printing, because
    // SetMissingTIN can be called only after this constructor.
    second.BeforePrint = [this](report::ReportContext&) { return !missingTin_; };
    second.Elements.push_back(TrimmedField("Name2", kNameColumn, "Name2"));
    second.Elements.push_back(LineText("lbSecondTINNotice", kTinColumn, [this](report::ReportContext& context) {
        return TinMatchingText(tinMatchingError_, ReportFieldText(context, "BulkTinResult"),
                               report::CurrentFlag(context, "SecondTINNotice"), texts_);
    }));
    // With a code column the delivery point goes under the apartment, otherwise under the account
    // number.
    second.Elements.push_back(LineText("DeliveryPoint", codeColumn ? kAptColumn : kAccountColumn,
                                       [](report::ReportContext& context) {
        const std::string point = platform::TrimStr(ReportFieldText(context, "DeliveryPoint"));
        // Without a delivery point the cell stays blank, with no lone "DP".
        return point.empty() ? point : "DP " + point;
    }));

    report::ReportElement& subtitle = *FindElement(definition_, "lbSubTitle");
    // The index is asked for while printing, so the subtitle follows the cursor's order at that
    // time. An index without a subtitle leaves the label's text as it was.
    subtitle.BeforePrint = [this](report::ReportContext&, report::ElementPrint& print) {
        const std::string_view text = SubtitleOf(Returns().GetIndexName(), texts_);
        if (!text.empty()) print.Text = std::string(text);
    };
    // Has to come last: it resizes the elements present at this point and looks up "AccountNo", so
    // a cell added later would keep its default size.
    ApplyTypeSizes();
}

void Trpt1099Register::ApplyTypeSizes() {
    using namespace register_report;
    // Covers a band and its direct children, so resizing DetailBand1 changes both rows of an
    // entry.
    const auto resize = [](report::ReportBand& band, double size) {
        for (report::ReportElement& element : band.Elements) element.Font.Size = size;
        for (report::ReportBand& child : band.Children)
            for (report::ReportElement& element : child.Elements) element.Font.Size = size;
    };
    if (texts_.HeaderFontSize > 0) resize(*FindBand(definition_, "ColumnHeaderBand1"), texts_.HeaderFontSize);
    if (texts_.LineFontSize > 0) {
        resize(*FindBand(definition_, "DetailBand1"), texts_.LineFontSize);
        resize(*FindBand(definition_, "SummaryBand1"), texts_.LineFontSize);
    }
    report::ReportElement* account = FindElement(definition_, "AccountNo");
    // A form without an account or code column has no such cell, and a zero limit or size means
    // the form asks for no shrinking.
    if (account == nullptr || texts_.AccountShrinkAfter == 0 || texts_.AccountShrinkFontSize <= 0) return;
    // Wraps the cell's existing event, which moves into the new closure and runs first, because
    // the length can be tested only once that event has filled in the text.
    account->BeforePrint = [text = std::move(account->BeforePrint), after = texts_.AccountShrinkAfter,
                            size = texts_.AccountShrinkFontSize](report::ReportContext& context,
                                                                 report::ElementPrint& print) {
        text(context, print);
        // The limit itself still fits: with a limit of 15, a text of 15 bytes keeps its size and
        // one of 16 shrinks. The size is set on the print, not on the element, whose own font
        // stays as it was.
        if (print.Text.size() > after) print.Font.Size = size;
    };
}

// Four tests are written out and the loop adds nine more, from '111111111' to '999999999'. Zeros
// are already in the first part, so the loop starts at 1.
std::string Trpt1099Register::MissingTinFilter() {
    std::string filter = "(TIN = '') or (TIN = '000000000') or (TIN = '123456789') or (TIN = '987654321')";
    for (char digit = '1'; digit <= '9'; ++digit) filter += " or (TIN = '" + std::string(9, digit) + "')";
    return filter;
}

// "1099-NEC Register Listing" with the Missing TIN suffix becomes "1099-NEC Missing TIN Register".
// A title without a blank is replaced by the suffix alone.
std::string Trpt1099Register::VariantTitle(std::string_view title, std::string_view suffix) {
    const std::size_t blank = title.find(' ');
    const std::string_view head = blank == std::string_view::npos ? std::string_view() : title.substr(0, blank + 1);
    return std::string(head) + std::string(suffix);
}

// The name is trimmed and upper-cased before the lookup, so "ix_tin " gives "Sorted by Taxpayer
// ID". The views point to string literals and stay valid.
std::string_view Trpt1099Register::SubtitleOf(std::string_view indexName) {
    static constexpr std::pair<std::string_view, std::string_view> kSubtitles[] = {
        {"IX_NAMECONTROL", "Sorted by Name Control"}, {"IX_TIN", "Sorted by Taxpayer ID"},
        {"IX_APARTMENT", "Sorted by Apartment"},      {"IX_NAME1", "Sorted by Recipient Name"},
        {"IX_ACCOUNT", "Sorted by Account Number"},   {"IX_STATE", "Sorted by State"},
        {"IX_CASE", "Sorted by Case Number"},         {"IX_ZIP", "Sorted by ZIP Code"},
    };
    const std::string name = platform::AnsiUpperCase(platform::TrimStr(indexName));
    for (const auto& [index, subtitle] : kSubtitles)
        if (name == index) return subtitle;
    return {};
}

// The form's own wording is tested before the general subtitle is returned. The name subtitle
// comes ahead of OwnIndex, should both concern IX_NAME1.
std::string_view Trpt1099Register::SubtitleOf(std::string_view indexName, const RegisterListingTexts& texts) {
    const std::string_view text = SubtitleOf(indexName);
    const std::string index = platform::AnsiUpperCase(platform::TrimStr(indexName));
    if (texts.NaturalOrderSubtitle && index == "IX_DEFAULT") return kNaturalOrder;
    if (!texts.NameSubtitle.empty() && index == "IX_NAME1") return texts.NameSubtitle;
    // Only the table's index name is upper-cased, so OwnIndex must be given in capitals to match.
    if (!texts.OwnIndex.empty() && index == texts.OwnIndex) return texts.OwnSubtitle;
    return text;
}

std::string Trpt1099Register::TinMatchingText(bool tinMatchingVariant, std::string_view resultCode,
                                              bool secondNotice, const RegisterListingTexts& texts) {
    // The notice wins over the error text, even in the TIN Matching Error variant. Without it,
    // result code "3" gives "TIN ERR = 3" there and an empty cell in the other listings.
    if (texts.SecondTinNotice && secondNotice) return std::string(kSecondTinNotice);
    return tinMatchingVariant ? std::string(kTinErrorPrefix) + std::string(resultCode) : std::string();
}

// The order of the tests is the precedence: a return with both correction flags shows "(C)", and
// one that is also void shows "VOID".
std::string_view Trpt1099Register::StatusText(bool correctedG, bool correctedC, bool isVoid) {
    std::string_view text;
    if (correctedG) text = "(G)";
    if (correctedC) text = "(C)";
    if (isVoid) text = "VOID";
    return text;
}

// The flag also suppresses row 2 while printing. False just stores the flag; a title and filter
// applied earlier stay.
void Trpt1099Register::SetMissingTIN(bool value) {
    missingTin_ = value;
    if (value) ApplyVariant(kMissingTinSuffix, MissingTinFilter());
}

// The flag also makes row 2 show the result code. It is stored before the filter is applied, so it
// stays set if the filter throws.
void Trpt1099Register::SetTINMatchingError(bool value) {
    tinMatchingError_ = value;
    if (value) ApplyVariant(kTinMatchingSuffix, kTinMatchingFilter);
}

// Changes the title and the filter; the layout's events do not consult this flag.
void Trpt1099Register::SetCFSPException(bool value) {
    cfspException_ = value;
    if (value) ApplyVariant(kCfspSuffix, kCfspFilter);
}

} // namespace formkit

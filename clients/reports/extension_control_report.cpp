// The extension-of-time control report's layout (see
// extension_control_report.h). Lengths in points inside the page margins
// (letter: 540 points wide).
#include "clients/reports/extension_control_report.h"

#include "platform/text/trim.h"
#include "report/report_context.h"

#include <string>
#include <utility>

namespace clients {
namespace extension_control_report {
namespace {

using report::MakeBand;

// Lays out the control report as a value: page header, column captions, one detail line per record
// and a summary with totals, documents and lines to fill in by hand. Definition copies the
// object's current texts into the labels, so the setters must run before it, and later changes do
// not reach a definition already made. Only the number of filers is worked out while printing. The
// makers for fonts, labels and rules keep sizes uniform, and column captions and fields share one
// set of positions.
constexpr double kBodyWidth = 540.0;
// The three columns: ID, NAME, TIN.
constexpr double kIdLeft = 0.0;
constexpr double kNameLeft = 90.0;
// The columns span 0 to 85, 90 to 420 and 430 to 540, so the last one ends exactly at the body
// width. Widening one means moving or narrowing its neighbours.
constexpr double kTinLeft = 430.0;
constexpr double kIdColumnWidth = 85.0;
constexpr double kNameColumnWidth = 330.0;
constexpr double kTinColumnWidth = 110.0;
// A summary line's height, and the room for a handwritten entry.
constexpr double kLine = 16.0;
// This is also the width of the captions before the entry lines, so a caption's box ends where its
// line begins. The line then runs from 110 to 330.
constexpr double kEntryLineLeft = 110.0;
constexpr double kEntryLineWidth = 220.0;

// The family is not set here and stays at the default of ReportFont.
report::ReportFont Font(double size, bool bold = false, bool italic = false) {
    report::ReportFont font;
    font.Size = size;
    font.Bold = bold;
    font.Italic = italic;
    return font;
}

// What `text` means depends on `kind`: the printed words for a label, the column name for a field,
// and the name of the value, such as "DateTime", for system data.
report::ReportElement Element(std::string name, report::ElementKind kind, double left, double top, double width,
                              double height, std::string text, report::ReportFont font,
                              report::TextAlign alignment = report::TextAlign::Left) {
    report::ReportElement element;
    element.Name = std::move(name);
    element.Kind = kind;
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    element.Text = std::move(text);
    element.Font = std::move(font);
    element.Alignment = alignment;
    return element;
}

report::ReportElement Label(std::string name, double left, double top, double width, std::string text,
                            report::ReportFont font, report::TextAlign alignment = report::TextAlign::Left) {
    // The box is 4 points higher than the type: 14-point type gets 18 points, 10-point type gets
    // 14. A larger font therefore needs more room before the next element.
    return Element(std::move(name), report::ElementKind::Label, left, top, width, font.Size + 4, std::move(text),
                   font, alignment);
}

report::ReportElement Rule(std::string name, double left, double top, double width, double pen = 1.0) {
    // The text is empty and the font only fills the parameter.
    report::ReportElement rule = Element(std::move(name), report::ElementKind::HorizontalLine, left, top, width, 4.0,
                                         {}, Font(10));
    rule.PenWidth = pen;
    return rule;
}

// The line with the file name arrives finished and is the same on each page.
report::ReportBand PageHeader(const std::string& fileNameLine) {
    report::ReportBand band = MakeBand("PageHeader", report::BandKind::PageHeader, 78.0);
    report::ReportElement when =
        Element("DateTime", report::ElementKind::SystemData, 0, 0, 250, 12, "DateTime", Font(8));
    band.Elements.push_back(std::move(when));
    report::ReportElement page = Element("PageNumber", report::ElementKind::SystemData, kBodyWidth - 150, 0, 150, 12,
                                         "PageNumber", Font(8), report::TextAlign::Right);
    page.Prefix = "Page ";
    band.Elements.push_back(std::move(page));
    band.Elements.push_back(Label("Title", 0, 18, kBodyWidth, std::string(TrptExtOfTime::kTitle), Font(14, true),
                                  report::TextAlign::Center));
    band.Elements.push_back(Label("FileName", 0, 40, kBodyWidth, fileNameLine, Font(10), report::TextAlign::Center));
    band.Elements.push_back(Label("Submit", 0, 58, kBodyWidth, std::string(TrptExtOfTime::kSubmitLine),
                                  Font(9, false, true), report::TextAlign::Center));
    return band;
}

report::ReportBand ColumnHeader() {
    report::ReportBand band = MakeBand("ColumnHeader", report::BandKind::ColumnHeader, 22.0);
    const report::ReportFont bold = Font(10, true);
    band.Elements.push_back(
        Label("IdCaption", kIdLeft, 2, kIdColumnWidth, std::string(TrptExtOfTime::kIdCaption), bold));
    band.Elements.push_back(
        Label("NameCaption", kNameLeft, 2, kNameColumnWidth, std::string(TrptExtOfTime::kNameCaption), bold));
    band.Elements.push_back(
        Label("TinCaption", kTinLeft, 2, kTinColumnWidth, std::string(TrptExtOfTime::kTinCaption), bold));
    // The captions start at 2 and are 14 high, so the rule at 16 touches their lower edge. Its box
    // ends at 20, inside the 22-point band.
    band.Elements.push_back(Rule("ColumnRule", 0, 16, kBodyWidth));
    return band;
}

report::ReportBand Detail() {
    report::ReportBand band = MakeBand("Detail", report::BandKind::Detail, 15.0);
    const report::ReportFont font = Font(10);
    // The fields name columns of the record set, so the set that is printed must have columns with
    // these names.
    band.Elements.push_back(Element("ID", report::ElementKind::Field, kIdLeft, 1, kIdColumnWidth, 13,
                                    std::string(TrptExtOfTime::kIdColumn), font));
    band.Elements.push_back(Element("NAME", report::ElementKind::Field, kNameLeft, 1, kNameColumnWidth, 13,
                                    std::string(TrptExtOfTime::kNameColumn), font));
    band.Elements.push_back(Element("TIN", report::ElementKind::Field, kTinLeft, 1, kTinColumnWidth, 13,
                                    std::string(TrptExtOfTime::kTinColumn), font));
    return band;
}

} // namespace
} // namespace extension_control_report

void TrptExtOfTime::SetTransmitter(std::string_view tcc, std::string_view name1) {
    // Both texts are copied, so the caller's buffers may go after the call.
    tcc_ = std::string(tcc);
    transmitterName_ = std::string(name1);
}

std::string TrptExtOfTime::FileNameLine() const {
    // A name of blanks counts as none and gives way to kEmptyFileName; " a.txt " becomes "( a.txt
    // )".
    const std::string_view name = platform::TrimView(fileName_);
    return "( " + std::string(name.empty() ? kEmptyFileName : name) + " )";
}

report::ReportDefinition TrptExtOfTime::Definition() const {
    using namespace extension_control_report;
    report::ReportDefinition definition;
    definition.Title = std::string(kTitle);
    definition.PrintIfEmpty = true;
    definition.Bands.push_back(PageHeader(FileNameLine()));
    definition.Bands.push_back(ColumnHeader());
    definition.Bands.push_back(Detail());

    const report::ReportFont plain = Font(10);
    const report::ReportFont bold = Font(10, true);
    // The height is 0 for now because it depends on the number of documents; it is set once the
    // last line is placed.
    report::ReportBand summary = MakeBand("Summary", report::BandKind::Summary, 0);
    // `y` is the top of the next element and is moved on after each one, so inserting a line
    // shifts all that follow. The first labels land at 12, 28 and 44, the rule at 64.
    double y = 12;
    summary.Elements.push_back(Label("Tcc", 0, y, kBodyWidth, std::string(kTccPrefix) + tcc_, plain));
    y += kLine;
    report::ReportElement filers = Label("TotalFilers", 0, y, kBodyWidth, std::string(kTotalFilersPrefix), plain);
    // The count is not known while the layout is built, so the text is put together at printing.
    // The function captures nothing and does not tie the definition to this object.
    filers.BeforePrint = [](report::ReportContext& context, report::ElementPrint& print) {
        print.Text = std::string(kTotalFilersPrefix) + std::to_string(context.RecordsPrinted());
    };
    summary.Elements.push_back(std::move(filers));
    y += kLine;
    // Unlike the filers, this count is a text held by the object and is printed as given.
    summary.Elements.push_back(
        Label("RecordCount", 0, y, kBodyWidth, std::string(kRecordCountPrefix) + recordCount_, plain));
    y += kLine + 4;
    summary.Elements.push_back(Rule("Rule", 0, y, kBodyWidth, 1.5));
    y += 10;
    summary.Elements.push_back(Label("TransmitterName", 0, y, kBodyWidth, transmitterName_, bold));
    y += kLine + 6;
    summary.Elements.push_back(Label("Documents", 0, y, kBodyWidth, std::string(kDocumentsCaption), bold));
    y += kLine;
    // The first document stands at 112 and each takes 16 points. With no documents the caption
    // stays and the next section moves up. The element names count from 1.
    for (size_t i = 0; i < documents_.size(); ++i) {
        summary.Elements.push_back(Label("Document" + std::to_string(i + 1), 0, y, kBodyWidth,
                                         std::string(kDocumentPrefix) + documents_[i], plain));
        y += kLine;
    }
    y += 14;
    summary.Elements.push_back(Label("TransmitterUse", 0, y, kBodyWidth, std::string(kTransmitterUse), bold));
    y += kLine + 10;
    summary.Elements.push_back(Label("DateSubmitted", 0, y, kEntryLineLeft, std::string(kDateSubmitted), plain));
    // The rule starts 9 points below the caption's top, so that it runs beside the lower part of
    // the words.
    summary.Elements.push_back(Rule("DateSubmittedLine", kEntryLineLeft, y + 9, kEntryLineWidth));
    y += kLine + 10;
    summary.Elements.push_back(Label("IrsFileName", 0, y, kEntryLineLeft, std::string(kIrsFileName), plain));
    summary.Elements.push_back(Rule("IrsFileNameLine", kEntryLineLeft, y + 9, kEntryLineWidth));
    y += kLine;
    // The height comes to 194 plus 16 for each document, so three documents give 242. It must be
    // taken after the last step of `y`, or the lowest lines would fall outside the band.
    summary.Height = y;
    definition.Bands.push_back(std::move(summary));
    return definition;
}

} // namespace clients

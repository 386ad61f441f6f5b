// A report's layout as data: the page, the bands (page header, column
// header, group header, detail with its chained child bands, group footer,
// summary, page footer) and the elements each band prints (labels, data
// fields, SUM and COUNT aggregates with display masks, system data such as
// the date and the page number, lines and frames). Events before and after
// a band, and before each element, let a report's own code decide what
// prints and change texts and fonts; they receive the ReportContext of the
// generation (report_context.h).
//
// Lengths are points (1/72 inch); an element's place is relative to its
// band's top-left corner inside the page margins. Texts are Windows-1252,
// as the program holds them.
//
// Plain data; no Qt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace report {

class ReportContext;

enum class TextAlign : uint8_t { Left, Center, Right };

struct ReportFont {
    std::string Family = "Arial";
    double Size = 10.0; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// What an element prints.
enum class ElementKind : uint8_t {
    // Text as it stands.
    Label,
    // The display text of the data set's column named Text (TField::
    // DisplayText: "$1,234.50" for a currency field); numbers and dates
    // through Mask when it is not empty (number_mask.h; FormatDateTime).
    // The column may be qualified by its table ("Worktable.State"); a
    // null value prints nothing. Without a data set: Prefix alone.
    Field,
    // Text "SUM(<column>)" or "COUNT" (also "COUNT(*)"), in any case: the
    // sum of the column, or the number of detail records, over the records
    // printed in the element's scope (the group for a group header or
    // footer and their children, else the whole report so far, the record
    // being printed included), formatted with Mask ("#,##0", "#,##0.00",
    // "0"; empty: plain digits). Integer and currency columns sum exactly.
    Aggregate,
    // Text "DateTime", "Date", "Time" or "PageNumber": the generation's
    // clock or the page's number, after Prefix ("Page "); also
    // "ReportTitle" (the definition's Title) and "DetailNo" (detail
    // records printed so far).
    SystemData,
    // A line across the element's width, at its vertical middle.
    HorizontalLine,
    // A line down the element's height, at its horizontal middle.
    VerticalLine,
    // The element's outline.
    Frame,
};

// What an element's BeforePrint may change for one printing.
struct ElementPrint {
    std::string Text;  // the text about to print (after Prefix, mask)
    ReportFont Font;
    bool Visible = true;
};

struct ReportElement {
    std::string Name;
    ElementKind Kind = ElementKind::Label;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    std::string Text;
    std::string Prefix;
    std::string Mask;
    ReportFont Font;
    TextAlign Alignment = TextAlign::Left;
    // Lines and frames.
    double PenWidth = 1.0;
    // Called just before the element prints; may change what it prints.
    std::function<void(ReportContext&, ElementPrint&)> BeforePrint;
};

enum class BandKind : uint8_t {
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Detail,
    GroupFooter,
    Summary,
    PageFooter,
};

struct ReportBand {
    std::string Name;
    BandKind Kind = BandKind::Detail;
    double Height = 0;
    std::vector<ReportElement> Elements;
    // Group header and footer: the column whose change of value between two
    // detail records ends one group (its footer) and starts the next (its
    // header). A footer belongs to the header of the same column.
    std::string GroupColumn;
    // Before the band prints: false leaves it (and its children) out this
    // time, and drops a new-page request it made. It may call
    // ReportContext::RequestNewPage. A detail band left out is not counted
    // by the aggregates.
    std::function<bool(ReportContext&)> BeforePrint;
    // After the band has printed.
    std::function<void(ReportContext&)> AfterPrint;
    // Every printing of the band starts a new page (except at the top of a
    // page).
    bool ForceNewPage = false;
    // Child bands chained under this one, in order; each is considered,
    // with its own BeforePrint, after this band has printed.
    std::vector<ReportBand> Children;
};

// A band of `kind` named `name`, `height` points high, still empty.
inline ReportBand MakeBand(std::string name, BandKind kind, double height) {
    ReportBand band;
    band.Name = std::move(name);
    band.Kind = kind;
    band.Height = height;
    return band;
}

// Lets the detail bands of `bands` give way to the footers: they still
// count in the sums, but take no room and print nothing (a report printed
// with its details suppressed).
inline void SuppressDetailBands(std::vector<ReportBand>& bands) {
    for (ReportBand& band : bands) {
        if (band.Kind != BandKind::Detail) continue;
        band.Height = 0;
        band.Elements.clear();
    }
}

// Paper and margins, in points; letter portrait by default.
struct ReportPageSetup {
    double Width = 612.0;
    double Height = 792.0;
    double LeftMargin = 36.0;
    double RightMargin = 36.0;
    double TopMargin = 36.0;
    double BottomMargin = 54.0;
};

struct ReportDefinition {
    // The report printer's title: the preview's caption, the print job's.
    std::string Title;
    ReportPageSetup Page;
    std::vector<ReportBand> Bands;
    // An empty data set still makes a page (page header, column header,
    // summary); false: it makes none.
    bool PrintIfEmpty = false;
    // At the start of every generation, before the first band (a report
    // printed again counts afresh): zero the report's own totals here.
    std::function<void(ReportContext&)> BeforeReport;
};

} // namespace report

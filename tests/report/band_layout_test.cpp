// Where the bands of a report land: the page header and column header on
// every page, details with their child bands as their BeforePrint decides,
// page footers at the foot of every page, a band that does not fit (or
// asks for it, or is forced) beginning the next page but never leaving a
// page empty, and the positions of the primitives on the paper.
#include "report/report_context.h"
#include "report/report_printer.h"
#include "tests/report/report_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace report_test;
using report::ReportContext;
using report::ReportPrinter;

std::string Names(int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i) {
        if (!out.empty()) out += '|';
        out += (i < 10 ? "P0" : "P") + std::to_string(i);
    }
    return out;
}

TEST(BandLayout, HeadersOnEveryPageDetailsFillTheRoomAboveTheFooter) {
    auto data = NumberedPeople(16);
    ReportDefinition definition = SmallPageReport({Band(BandKind::Detail, "Detail", 10, {Field("Name")}),
                                                   Band(BandKind::Summary, "Summary", 10, {Label("Total")})});
    ReportPrinter printer(definition, data.get(), FixedClock());
    printer.GenerateAll();

    // 140 points between the column header and the page footer: 14 details.
    const std::vector<std::string> expected = {
        "People|Page 1|Name|" + Names(1, 14) + "|End of page",
        "People|Page 2|Name|" + Names(15, 16) + "|Total|End of page",
    };
    EXPECT_EQ(Transcripts(printer), expected);
    EXPECT_EQ(printer.Status(), report::ReportStatus::Finished);
    EXPECT_FALSE(printer.Cancelled());
}

TEST(BandLayout, PrimitivesStandOnThePaperOffsetByTheMargins) {
    auto data = NumberedPeople(15);
    ReportDefinition definition = SmallPageReport({Band(BandKind::Detail, "Detail", 10, {Field("Name", "", 30)})});
    definition.Bands[2].Elements[0].Alignment = report::TextAlign::Right;
    definition.Bands[2].Elements[0].Font.Size = 8;
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    ASSERT_EQ(printer.PageCount(), 2);

    const report::GeneratedPage& first = printer.Page(1);
    EXPECT_EQ(first.Width, 300);
    EXPECT_EQ(first.Height, 200);
    struct Place {
        int page;
        const char* text;
        double left, top;
    };
    const Place places[] = {
        {1, "People", 20, 10},       // page header at the top margin
        {1, "Page 1", 170, 10},      //
        {1, "Name", 20, 30},         // column header under it
        {1, "P01", 50, 40},          // first detail under the column header
        {1, "P14", 50, 170},         //
        {1, "End of page", 20, 180}, // the footer ends at the bottom margin
        {2, "Page 2", 170, 10},      //
        {2, "P15", 50, 40},          //
        {2, "End of page", 20, 180}, // at the foot even of a short page
    };
    for (const Place& place : places) {
        const report::TextPrimitive* text = FindText(printer.Page(place.page), place.text);
        ASSERT_NE(text, nullptr) << place.text << " on page " << place.page;
        EXPECT_DOUBLE_EQ(text->Left, place.left) << place.text;
        EXPECT_DOUBLE_EQ(text->Top, place.top) << place.text;
    }
    const report::TextPrimitive* detail = FindText(first, "P01");
    EXPECT_EQ(detail->Width, 100);
    EXPECT_EQ(detail->Height, 10);
    EXPECT_EQ(detail->Alignment, report::TextAlign::Right);
    EXPECT_EQ(detail->Font.Size, 8);
}

TEST(BandLayout, ChildBandsPrintAsTheirConditionsAnswer) {
    // Amount > 0 prints child "Paid" and, chained under it, "Large" when
    // the count is above 5; "Blank" prints under every detail. A child
    // left out takes its own children with it.
    auto data = People({Person("Ann", "CA", 10000, 9), Person("Bob", "CA", 0, 9), Person("Cy", "CA", 10000, 1)});
    ReportBand detail = Band(BandKind::Detail, "Detail", 10, {Field("Name")});
    ReportBand paid = Band(BandKind::Detail, "Paid", 10, {Label("paid")});
    paid.BeforePrint = [](ReportContext& context) { return context.Data()->FieldByName("Amount").AsCurrency() > 0; };
    ReportBand large = Band(BandKind::Detail, "Large", 10, {Label("large")});
    large.BeforePrint = [](ReportContext& context) { return context.Data()->FieldByName("Count").AsInteger() > 5; };
    paid.Children.push_back(large);
    detail.Children.push_back(paid);
    detail.Children.push_back(Band(BandKind::Detail, "Blank", 5));
    detail.Children.back().Elements.push_back(Label("-"));

    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer),
              std::vector<std::string>{"People|Page 1|Name|Ann|paid|large|-|Bob|-|Cy|paid|-|End of page"});
    // Each printed band advances by its height: Bob's line follows Ann's
    // three bands and the blank.
    EXPECT_DOUBLE_EQ(FindText(printer.Page(1), "Bob")->Top, 40 + 10 + 10 + 10 + 5);
}

TEST(BandLayout, ADetailLeftOutByItsBeforePrintPrintsNothingAndSkipsItsChildren) {
    auto data = People({Person("Ann"), Person("Bob", "CA", 0, 0, true), Person("Cy")});
    ReportBand detail = Band(BandKind::Detail, "Detail", 10, {Field("Name")});
    detail.BeforePrint = [](ReportContext& context) { return !context.Data()->FieldByName("Void").AsBoolean(); };
    detail.Children.push_back(Band(BandKind::Detail, "Child", 10, {Field("Name", "", 50)}));
    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|Ann|Ann|Cy|Cy|End of page"});
}

TEST(BandLayout, AChildThatDoesNotFitBeginsTheNextPageWithoutItsDetail) {
    // 13 details fill 130 of the 140 points; the 14th detail fits, its
    // 20-point child does not and opens page 2 by itself.
    auto data = NumberedPeople(14);
    ReportBand detail = Band(BandKind::Detail, "Detail", 10, {Field("Name")});
    ReportBand note = Band(BandKind::Detail, "Note", 20, {Label("note")});
    note.BeforePrint = [](ReportContext& context) { return context.RecordsPrinted() == 14; };
    detail.Children.push_back(note);
    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), (std::vector<std::string>{"People|Page 1|Name|" + Names(1, 14) + "|End of page",
                                                              "People|Page 2|Name|note|End of page"}));
    EXPECT_DOUBLE_EQ(FindText(printer.Page(2), "note")->Top, 40);
}

TEST(BandLayout, RequestNewPageMovesTheBandToTheNextPageButNeverLeavesAPageEmpty) {
    // Asked by the first detail of the report and by P03.
    auto data = NumberedPeople(4);
    ReportBand detail = Band(BandKind::Detail, "Detail", 10, {Field("Name")});
    detail.BeforePrint = [](ReportContext& context) {
        const std::string name = context.Data()->FieldByName("Name").AsString();
        if (name == "P01" || name == "P03") context.RequestNewPage();
        return true;
    };
    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), (std::vector<std::string>{"People|Page 1|Name|P01|P02|End of page",
                                                              "People|Page 2|Name|P03|P04|End of page"}));
}

TEST(BandLayout, ARequestFromABandThatIsLeftOutIsDropped) {
    auto data = NumberedPeople(3);
    ReportBand detail = Band(BandKind::Detail, "Detail", 10, {Field("Name")});
    detail.BeforePrint = [](ReportContext& context) {
        if (context.Data()->FieldByName("Name").AsString() != "P02") return true;
        context.RequestNewPage();
        return false;
    };
    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|P01|P03|End of page"});
}

TEST(BandLayout, ForceNewPageStartsEachGroupOnItsOwnPageExceptAtTheTop) {
    auto data = People({Person("Ann", "CA"), Person("Bob", "CA"), Person("Cy", "NY"), Person("Di", "TX")});
    ReportBand header = Band(BandKind::GroupHeader, "StateHeader", 10, {Field("State")});
    header.GroupColumn = "State";
    header.ForceNewPage = true;
    ReportPrinter printer(SmallPageReport({header, Band(BandKind::Detail, "Detail", 10, {Field("Name")})}),
                          data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), (std::vector<std::string>{"People|Page 1|Name|CA|Ann|Bob|End of page",
                                                              "People|Page 2|Name|NY|Cy|End of page",
                                                              "People|Page 3|Name|TX|Di|End of page"}));
}

TEST(BandLayout, ABlockFitTestKeepsEachDetailWithItsChildren) {
    // The client master list's way: before each detail, the room its whole
    // block needs is compared with what is left of the page.
    auto data = NumberedPeople(6);
    ReportBand detail = Band(BandKind::Detail, "Detail", 20, {Field("Name")});
    detail.Children.push_back(Band(BandKind::Detail, "Address", 20, {Label("address")}));
    detail.Children.push_back(Band(BandKind::Detail, "Blank", 10));
    std::vector<double> printedHeights;
    detail.BeforePrint = [&](ReportContext& context) {
        printedHeights.push_back(context.PrintedHeight());
        const double block =
            context.BandHeight("Detail") + context.BandHeight("address") + context.BandHeight("BLANK");
        EXPECT_EQ(block, 50);
        EXPECT_EQ(context.BandHeight("NoSuchBand"), 0);
        EXPECT_EQ(context.PageBodyHeight(), 180);
        if (context.PrintedHeight() + block + context.BandHeight("PageFooter") > context.PageBodyHeight())
            context.RequestNewPage();
        return true;
    };
    ReportPrinter printer(SmallPageReport({detail}), data.get());
    printer.GenerateAll();
    // 30 points of headers, then blocks of 50: after two (130), a third
    // and the footer would need 190 of the 180. Without the test the third
    // block's blank line alone would go over.
    EXPECT_EQ(Transcripts(printer),
              (std::vector<std::string>{"People|Page 1|Name|P01|address|P02|address|End of page",
                                        "People|Page 2|Name|P03|address|P04|address|End of page",
                                        "People|Page 3|Name|P05|address|P06|address|End of page"}));
    // P03 and P05 see 130 and ask for the new page they then print on.
    EXPECT_EQ(printedHeights, (std::vector<double>{30, 80, 130, 80, 130, 80}));
}

TEST(BandLayout, ABandTallerThanAPagePrintsOnAFreshPageInsteadOfLooping) {
    auto data = NumberedPeople(2);
    ReportPrinter printer(SmallPageReport({Band(BandKind::Detail, "Detail", 500, {Field("Name")})}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), (std::vector<std::string>{"People|Page 1|Name|P01|End of page",
                                                              "People|Page 2|Name|P02|End of page"}));
}

TEST(BandLayout, ElementsCanBeChangedOrHiddenJustBeforeTheyPrint) {
    auto data = People({Person("Ann", "CA", 0, 0, true), Person("Bob")});
    ReportElement name = Field("Name");
    name.BeforePrint = [](ReportContext& context, report::ElementPrint& print) {
        if (context.Data()->FieldByName("Void").AsBoolean()) {
            print.Font.Italic = true;
            print.Font.StrikeOut = true;
            print.Text += " (void)";
        }
    };
    ReportElement state = Field("State", "", 100);
    state.BeforePrint = [](ReportContext& context, report::ElementPrint& print) {
        print.Visible = context.Data()->FieldByName("Name").AsString() != "Bob";
    };
    ReportPrinter printer(SmallPageReport({Band(BandKind::Detail, "Detail", 10, {name, state})}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|Ann (void)|CA|Bob|End of page"});
    const report::TextPrimitive* ann = FindText(printer.Page(1), "Ann (void)");
    EXPECT_TRUE(ann->Font.Italic && ann->Font.StrikeOut);
    EXPECT_FALSE(FindText(printer.Page(1), "Bob")->Font.StrikeOut);
}

TEST(BandLayout, LinesAndFramesBecomeTheirPrimitives) {
    ReportElement rule = Element(ElementKind::HorizontalLine, "", 10, 2, 200, 6);
    rule.PenWidth = 0.5;
    ReportElement bar = Element(ElementKind::VerticalLine, "", 40, 0, 4, 8);
    ReportElement box = Element(ElementKind::Frame, "", 5, 1, 50, 7);
    ReportElement hidden = Element(ElementKind::Frame, "", 0, 0, 10, 10);
    hidden.BeforePrint = [](ReportContext&, report::ElementPrint& print) { print.Visible = false; };
    ReportDefinition definition = SmallPageReport({Band(BandKind::Summary, "Summary", 10, {rule, bar, box, hidden})});
    ReportPrinter printer(definition, nullptr);
    printer.GenerateAll();
    ASSERT_EQ(printer.PageCount(), 1);
    std::vector<report::LinePrimitive> lines;
    std::vector<report::FramePrimitive> frames;
    for (const report::PagePrimitive& item : printer.Page(1).Items) {
        if (const auto* line = std::get_if<report::LinePrimitive>(&item)) lines.push_back(*line);
        if (const auto* frame = std::get_if<report::FramePrimitive>(&item)) frames.push_back(*frame);
    }
    // The summary band's top is 40 (margin 10, headers 30); left margin 20.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].X1, 30);
    EXPECT_EQ(lines[0].X2, 230);
    EXPECT_EQ(lines[0].Y1, 45);
    EXPECT_EQ(lines[0].Y2, 45);
    EXPECT_EQ(lines[0].Width, 0.5);
    EXPECT_EQ(lines[1].X1, 62);
    EXPECT_EQ(lines[1].X2, 62);
    EXPECT_EQ(lines[1].Y1, 40);
    EXPECT_EQ(lines[1].Y2, 48);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Left, 25);
    EXPECT_EQ(frames[0].Top, 41);
    EXPECT_EQ(frames[0].Width, 50);
    EXPECT_EQ(frames[0].Height, 7);
}

} // namespace

// Groups and totals: a group header where the group column changes, its
// footer before the next group's header and at the end, SUM and COUNT per
// group and for the whole report through their masks, exact currency
// sums, and details left out by their BeforePrint not being counted.
#include "platform/dataset/database_error.h"
#include "report/report_context.h"
#include "report/report_error.h"
#include "report/report_printer.h"
#include "tests/report/report_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace report_test;
using report::ReportContext;
using report::ReportPrinter;

// Meant for the two group kinds only: any kind other than GroupHeader gets a name ending in
// "Footer". GroupColumn ties the band to its column, and a header and a footer with the same
// column belong to one group.
ReportBand GroupBand(BandKind kind, const char* column, std::vector<ReportElement> elements) {
    ReportBand band = Band(kind, std::string(column) + (kind == BandKind::GroupHeader ? "Header" : "Footer"), 10,
                           std::move(elements));
    band.GroupColumn = column;
    return band;
}

// CA: 3 people, NY: 2, TX: 1.
std::unique_ptr<VectorDataSet> PeopleByState() {
    // Amounts are in ten-thousandths. CA adds up to 1234567.8910 - 250 + 0 = 1234317.8910, NY to
    // 0.50 + 0.50 = 1.00, and TX has 0.0001, which prints as 0.00 but still counts in the exact
    // total. The last numbers fill the Count column: 6, 9 and 6 per state.
    return People({Person("Ann", "CA", 12345678910, 1), Person("Bob", "CA", -2500000, 2),
                   Person("Cy", "CA", 0, 3), Person("Di", "NY", 5000, 4), Person("Ed", "NY", 5000, 5),
                   Person("Flo", "TX", 1, 6)});
}

ReportDefinition StateReport() {
    // SUM(Count) adds up the column named Count, while COUNT takes the number of records, so "c="
    // and "n=" differ within a group. The summary uses the same expressions as the group footer
    // but over all records.
    return SmallPageReport({
        GroupBand(BandKind::GroupHeader, "State", {Field("State")}),
        Band(BandKind::Detail, "Detail", 10, {Field("Name")}),
        GroupBand(BandKind::GroupFooter, "State",
                  {Aggregate("SUM(Amount)", "#,##0.00"), Aggregate("COUNT", "", "n=", 100),
                   Aggregate("SUM(Count)", "#,##0", "c=", 150)}),
        Band(BandKind::Summary, "Summary", 10,
             {Aggregate("SUM(Amount)", "#,##0.00"), Aggregate("COUNT", "#,##0", "n=", 100)}),
    });
}

TEST(GroupTotals, EachGroupHasItsHeaderAndAFooterWithItsOwnTotals) {
    auto data = PeopleByState();
    ReportPrinter printer(StateReport(), data.get());
    printer.GenerateAll();
    // A group's totals begin again from zero after its footer, while those of the summary run on:
    // 1234317.8910 + 1 + 0.0001 = 1234318.8911.
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{
                                        "People|Page 1|Name|"
                                        "CA|Ann|Bob|Cy|1,234,317.89|n=3|c=6|"
                                        "NY|Di|Ed|1.00|n=2|c=9|"
                                        "TX|Flo|0.00|n=1|c=6|"
                                        "1,234,318.89|n=6|End of page"});
}

TEST(GroupTotals, InnerGroupsCloseBeforeOuterOnesAndReopenWithThem) {
    // Bob stands last in CA and first in NY, so his name does not change where the state does. The
    // name group must close and reopen all the same, or his records 3 and 4 would be summed
    // together as 7.
    auto data = People({Person("Ann", "CA", 10000, 1), Person("Ann", "CA", 10000, 2), Person("Bob", "CA", 10000, 3),
                        Person("Bob", "NY", 10000, 4)});
    // Headers are listed from the outer group to the inner one and footers the other way round,
    // which is also the order they print in. From Ann to Bob only the name group closes; from CA
    // to NY both do.
    ReportDefinition definition = SmallPageReport({
        GroupBand(BandKind::GroupHeader, "State", {Field("State")}),
        GroupBand(BandKind::GroupHeader, "Name", {Field("Name", "", 10)}),
        Band(BandKind::Detail, "Detail", 10, {Field("Count", "0", 20)}),
        GroupBand(BandKind::GroupFooter, "Name", {Aggregate("SUM(Count)", "0", "name ")}),
        GroupBand(BandKind::GroupFooter, "State", {Aggregate("SUM(Count)", "0", "state ")}),
    });
    // The fourteen rows of group and detail bands stand together on one page of this height, so a
    // single transcript shows their whole order.
    definition.Page.Height = 400;
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|"
                                                             "CA|Ann|1|2|name 3|Bob|3|name 3|state 6|"
                                                             "NY|Bob|4|name 4|state 4|End of page"});
}

TEST(GroupTotals, ASkippedDetailIsNotCountedAndALeftOutGroupHeaderStillStartsItsGroup) {
    // The last argument marks Bob and Di as void. Counting them would turn the sums 1.00 and 4.00
    // into 3.00 and 12.00.
    auto data = People({Person("Ann", "CA", 10000), Person("Bob", "CA", 20000, 0, true), Person("Cy", "NY", 40000),
                        Person("Di", "NY", 80000, 0, true)});
    ReportDefinition definition = StateReport();
    definition.Bands[2].BeforePrint = [](ReportContext&) { return false; }; // the group header
    // Returning false leaves the band out for the current record, and with it the record's part in
    // the totals. Di is the last record, yet the footer of NY still prints after her. The group
    // header's own false above hides its line only: NY begins at zero and gives 4.00, not 5.00.
    definition.Bands[3].BeforePrint = [](ReportContext& context) {
        return !context.Data()->FieldByName("Void").AsBoolean();
    };
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|"
                                                             "Ann|1.00|n=1|c=0|"
                                                             "Cy|4.00|n=1|c=0|"
                                                             "5.00|n=2|End of page"});
}

TEST(GroupTotals, CurrencySumsKeepEveryTenThousandth) {
    // Two amounts of 16 significant digits: a sum in doubles would end in
    // ...024.6910 after its 15 digits.
    auto data = People({Person("Ann", "CA", 1234567890123456), Person("Bob", "CA", 1234567890123456)});
    ReportBand summary = Band(BandKind::Summary, "Summary", 10, {Aggregate("SUM(Amount)", "#,##0.0000")});
    // The same column under its qualified lower-case name. With an empty mask the sum prints in
    // plain digits, without grouping but with all its decimals.
    summary.Elements.push_back(Aggregate("SUM(worktable.amount)", "", "", 150));
    // The summary is the sole band passed in. Records are summed even though no detail band prints
    // them.
    ReportPrinter printer(SmallPageReport({summary}), data.get());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer),
              std::vector<std::string>{"People|Page 1|Name|246,913,578,024.6912|246913578024.6912|End of page"});
}

TEST(GroupTotals, RunningTotalsInTheDetailAndTheFooterCountWhatIsPrintedSoFar) {
    // A detail's aggregate includes its own record; a page footer counts
    // the records printed on and before its page.
    auto data = NumberedPeople(16);
    ReportDefinition definition = SmallPageReport({Band(BandKind::Detail, "Detail", 10, {Aggregate("COUNT")})});
    // The last band is the page footer that SmallPageReport adds after the bands it is given.
    definition.Bands.back().Elements.push_back(Aggregate("COUNT", "", "so far ", 150));
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_NE(FindText(printer.Page(1), "14"), nullptr);
    // The 15th record opens page 2, so the footer of page 1 has to be made before that record is
    // counted; otherwise it would say 15.
    EXPECT_NE(FindText(printer.Page(1), "so far 14"), nullptr);
    EXPECT_NE(FindText(printer.Page(2), "16"), nullptr);
    EXPECT_NE(FindText(printer.Page(2), "so far 16"), nullptr);
}

TEST(GroupTotals, AGroupFooterThatDoesNotFitMovesToTheNextPage) {
    // 14 details fill page 1; CA's footer opens page 2.
    auto data = NumberedPeople(14);
    // The footer has no matching header here, and its own GroupColumn is enough to form the group.
    // The count of 14 must survive the page break although no detail of the group is on page 2.
    ReportDefinition definition = SmallPageReport({
        Band(BandKind::Detail, "Detail", 10, {Field("Name")}),
        GroupBand(BandKind::GroupFooter, "State", {Aggregate("COUNT", "", "CA: ")}),
    });
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(Transcript(printer.Page(2)), "People|Page 2|Name|CA: 14|End of page");
}

TEST(GroupTotals, AnUnknownAggregateOrColumnStopsTheStartWithItsMessage) {
    auto data = PeopleByState();
    ReportDefinition unknown = SmallPageReport({Band(BandKind::Summary, "Summary", 10, {Aggregate("AVG(Amount)")})});
    ReportPrinter printer(unknown, data.get());
    try {
        // Expressions are parsed by Start itself, so the error arrives before any Step and leaves
        // the printer Finished without a page.
        printer.Start();
        FAIL() << "the report started";
    } catch (const report::EReportError& error) {
        EXPECT_STREQ(error.what(), "Unknown aggregate expression 'AVG(Amount)'");
    }
    EXPECT_EQ(printer.Status(), report::ReportStatus::Finished);
    EXPECT_EQ(printer.PageCount(), 0);

    // "SUM(Wages)" is a well-formed expression, and only the lookup of its column fails. The error
    // is therefore the data set's EDatabaseError and not an EReportError.
    ReportDefinition missing = SmallPageReport({Band(BandKind::Summary, "Summary", 10, {Aggregate("SUM(Wages)")})});
    ReportPrinter second(missing, data.get());
    EXPECT_THROW(second.GenerateAll(), platform::EDatabaseError);
    EXPECT_EQ(second.Status(), report::ReportStatus::Finished);
}

} // namespace

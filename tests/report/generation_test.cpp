// The generation as the preview drives it: page by page with Step and its
// announcements, progress, cancelling, starting again, the empty report
// with and without PrintIfEmpty, a report without data, errors of events
// and the data set, and the system data of each page.
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "report/report_context.h"
#include "report/report_printer.h"
#include "tests/report/report_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace report_test;
using report::ReportContext;
using report::ReportPrinter;
using report::ReportStatus;

// 40 people at 14 a page: pages of 14, 14 and 12 with the summary.
ReportDefinition ThreePageReport() {
    // SmallPageReport puts two bands before these and the page footer after them. The tests below
    // therefore reach the detail as Bands[2] and the summary as Bands[3]; a change in the bands it
    // adds would shift both indexes.
    return SmallPageReport({Band(BandKind::Detail, "Detail", 10, {Field("Name")}),
                            Band(BandKind::Summary, "Summary", 10, {Aggregate("COUNT", "", "Total ")})});
}

TEST(Generation, StepMakesOnePageAtATimeAndAnnouncesItAndTheProgress) {
    auto data = NumberedPeople(40);
    ReportPrinter printer(ThreePageReport(), data.get());
    std::vector<std::pair<int32_t, ReportStatus>> announced;
    std::vector<int32_t> progress;
    // The status is read inside the callback because it has to be the one in force at the moment
    // of the announcement; after Step returns it may have moved on.
    printer.OnPageAvailable = [&](int32_t page) { announced.emplace_back(page, printer.Status()); };
    printer.OnProgress = [&](int32_t percent) { progress.push_back(percent); };
    EXPECT_EQ(printer.Status(), ReportStatus::Ready);
    EXPECT_EQ(printer.Title(), "People");

    EXPECT_TRUE(printer.Step()); // starts by itself
    EXPECT_EQ(printer.Status(), ReportStatus::Busy);
    EXPECT_EQ(printer.PageCount(), 1);
    // Page 2 began with the 15th record, which is already on it.
    EXPECT_EQ(printer.ProgressPercent(), 15 * 100 / 40);
    EXPECT_TRUE(printer.Step());
    EXPECT_EQ(printer.PageCount(), 2);
    // Step answers whether there is more to make, not whether it made a page: this call completes
    // page 3 and still returns false. Further calls return false as well and add nothing, so a
    // loop on Step ends cleanly.
    EXPECT_FALSE(printer.Step());
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.Status(), ReportStatus::Finished);
    EXPECT_EQ(printer.ProgressPercent(), 100);
    EXPECT_FALSE(printer.Step());

    // The last page is announced once the printer is finished.
    const std::vector<std::pair<int32_t, ReportStatus>> pages = {
        {1, ReportStatus::Busy}, {2, ReportStatus::Busy}, {3, ReportStatus::Finished}};
    EXPECT_EQ(announced, pages);
    ASSERT_FALSE(progress.empty());
    // Sorted order alone would still allow equal neighbours, and in a sorted list any repeated
    // value stands next to its twin. The two checks together prove that the percentages strictly
    // rise.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end()) << "a percent came twice";
    EXPECT_EQ(progress.back(), 100);
    // Pages 1 and 2 take 28 records, which leaves P29 to P40 here. The count in the summary covers
    // the whole report, hence 40 and not the 12 of this page.
    EXPECT_EQ(Transcript(printer.Page(3)), "People|Page 3|Name|" + [] {
        std::string names;
        for (int i = 29; i <= 40; ++i) names += "P" + std::to_string(i) + "|";
        return names;
    }() + "Total 40|End of page");
}

TEST(Generation, PagesOutsideTheReportAreRefused) {
    auto data = NumberedPeople(3);
    ReportPrinter printer(ThreePageReport(), data.get());
    // Page numbers begin at 1, but before generation there is no page to hand out, so even 1 is
    // refused. Three records and the summary then fit on one page, which makes 1 the sole valid
    // number.
    EXPECT_THROW(printer.Page(1), std::out_of_range);
    printer.GenerateAll();
    EXPECT_NO_THROW(printer.Page(1));
    EXPECT_THROW(printer.Page(0), std::out_of_range);
    EXPECT_THROW(printer.Page(2), std::out_of_range);
}

TEST(Generation, CancelStopsAtTheNextRecordAndKeepsThePagesMade) {
    auto data = NumberedPeople(40);
    ReportPrinter printer(ThreePageReport(), data.get());
    std::vector<int32_t> announced;
    printer.OnPageAvailable = [&](int32_t page) { announced.push_back(page); };
    ASSERT_TRUE(printer.Step());
    // The first Step has already put the 15th record on page 2. Cancelling does not drop that open
    // page: the next Step closes it with its footer, announces it and returns false because
    // nothing follows.
    printer.Cancel();
    EXPECT_TRUE(printer.Cancelled());
    EXPECT_FALSE(printer.Step());
    EXPECT_EQ(printer.Status(), ReportStatus::Finished);
    // Page 2 holds the record that opened it, and its footer; no summary.
    ASSERT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(Transcript(printer.Page(2)), "People|Page 2|Name|P15|End of page");
    EXPECT_EQ(announced, (std::vector<int32_t>{1, 2}));
}

TEST(Generation, CancelFromAnAnnouncementEndsAFullGeneration) {
    auto data = NumberedPeople(100);
    ReportPrinter printer(ThreePageReport(), data.get());
    // The cancel comes from inside the running GenerateAll, while page 2 is being announced. The
    // run still ends with page 3, closed and kept, instead of going on to the eighth page that 100
    // records would need.
    printer.OnPageAvailable = [&](int32_t page) {
        if (page == 2) printer.Cancel();
    };
    printer.GenerateAll();
    EXPECT_TRUE(printer.Cancelled());
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(printer.Status(), ReportStatus::Finished);
}

TEST(Generation, CancelBeforeTheStartFinishesWithoutPages) {
    auto data = NumberedPeople(3);
    ReportPrinter printer(ThreePageReport(), data.get());
    // With no page open there is nothing to close, so the printer goes straight to Finished. The
    // Step after it does not start the generation by itself, as it would on a printer that is
    // Ready.
    printer.Cancel();
    EXPECT_EQ(printer.Status(), ReportStatus::Finished);
    EXPECT_FALSE(printer.Step());
    EXPECT_EQ(printer.PageCount(), 0);
}

TEST(Generation, StartingAgainGivesTheSamePagesAndRunsBeforeReportEachTime) {
    auto data = NumberedPeople(20);
    int beforeReport = 0;
    int inactive = 0;
    ReportDefinition definition = ThreePageReport();
    // BeforeReport runs with the page number already at 1 and no record counted, once for each
    // start. Counters that the events keep themselves have to be reset here: without it the second
    // run would end in "20 of 40" and its pages would differ from the first.
    definition.BeforeReport = [&](ReportContext& context) {
        ++beforeReport;
        inactive = 0;
        EXPECT_EQ(context.PageNumber(), 1);
        EXPECT_EQ(context.RecordsPrinted(), 0);
    };
    definition.Bands[2].AfterPrint = [&](ReportContext&) { ++inactive; };
    definition.Bands[3].Elements.push_back(Aggregate("COUNT", "", "", 150));
    // The handler receives the text already formatted and adds to it: the aggregate gives "20" and
    // the event makes it "20 of 20". Both numbers count printed details, one by the report and one
    // by the AfterPrint event above.
    definition.Bands[3].Elements.back().BeforePrint = [&](ReportContext&, report::ElementPrint& print) {
        print.Text += " of " + std::to_string(inactive);
    };
    ReportPrinter printer(definition, data.get());
    printer.GenerateAll();
    const std::vector<std::string> first = Transcripts(printer);
    data->Last(); // the generation starts from the first record whatever the position
    // An explicit Start resets a finished printer to Busy, after which the loop on Step has to
    // give the same pages as GenerateAll. The Step calls do not start it again, which is why
    // BeforeReport has run just twice by then.
    printer.Start();
    EXPECT_EQ(printer.Status(), ReportStatus::Busy);
    EXPECT_FALSE(printer.Cancelled());
    while (printer.Step()) {
    }
    EXPECT_EQ(Transcripts(printer), first);
    EXPECT_EQ(beforeReport, 2);
    // Twenty records fill page 1 with 14 and leave 6 for page 2, where the summary stands.
    EXPECT_NE(FindText(printer.Page(2), "20 of 20"), nullptr);
    // A cancelled generation starts afresh too.
    printer.Start();
    ASSERT_TRUE(printer.Step());
    printer.Cancel();
    EXPECT_FALSE(printer.Step());
    EXPECT_TRUE(printer.Cancelled());
    // GenerateAll begins a new run even after a cancelled one and clears the flag, whereas Step on
    // the finished printer just returned false.
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer), first);
    EXPECT_FALSE(printer.Cancelled());
}

TEST(Generation, AnEmptyDataSetMakesNoPagesUnlessPrintIfEmpty) {
    auto data = People({});
    // The list is shared by both passes of the loop, so the single entry expected at the end also
    // shows that the pass without PrintIfEmpty announced nothing.
    std::vector<int32_t> announced;
    for (bool printIfEmpty : {false, true}) {
        ReportDefinition definition = ThreePageReport();
        definition.PrintIfEmpty = printIfEmpty;
        ReportPrinter printer(definition, data.get());
        printer.OnPageAvailable = [&](int32_t page) { announced.push_back(page); };
        printer.Start();
        // Start alone has to settle this case. The status is already Finished before any Step, so
        // a caller that waits for a page is not left with a busy printer.
        if (!printIfEmpty) {
            EXPECT_EQ(printer.Status(), ReportStatus::Finished);
        }
        while (printer.Step()) {
        }
        EXPECT_EQ(printer.Status(), ReportStatus::Finished);
        // Progress reaches 100 even with no records, where a share of the record count would mean
        // dividing by zero.
        EXPECT_EQ(printer.ProgressPercent(), 100);
        if (printIfEmpty) {
            // The page has its header, footer and summary but no detail, and the count is 0.
            EXPECT_EQ(Transcripts(printer), std::vector<std::string>{"People|Page 1|Name|Total 0|End of page"});
        } else {
            EXPECT_EQ(printer.PageCount(), 0);
        }
    }
    EXPECT_EQ(announced, std::vector<int32_t>{1});
}

TEST(Generation, WithoutDataTheReportPrintsAsOneRecord) {
    ReportDefinition definition = ThreePageReport();
    definition.Bands[2].Elements = {Label("From events")};
    definition.Bands[2].Elements.push_back(Field("Name", "", 100));
    definition.Bands[2].Elements.back().Prefix = "Name: ";
    definition.Bands[3].Elements.push_back(Aggregate("SUM(Amount)", "0.00", "", 150));
    // No data set is not the same as an empty one. The detail prints once and is counted, so the
    // total is 1 and not 0. A field has no value and leaves only its prefix, and the sum is zero,
    // printed through its mask as "0.00".
    ReportPrinter printer(definition, nullptr);
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer),
              std::vector<std::string>{"People|Page 1|Name|From events|Name: |Total 1|0.00|End of page"});
}

TEST(Generation, AnErrorOfAnEventPassesOnAndLeavesThePrinterFinished) {
    auto data = NumberedPeople(30);
    ReportDefinition definition = ThreePageReport();
    // RecordsPrinted() is 20 just before the 21st record. Page 2 holds records 15 to 28, so the
    // first Step passes and the second one throws halfway down its page.
    definition.Bands[2].BeforePrint = [](ReportContext& context) {
        if (context.RecordsPrinted() == 20) throw platform::EConvertError("'x' is not a valid integer value");
        return true;
    };
    ReportPrinter printer(definition, data.get());
    ASSERT_TRUE(printer.Step());
    try {
        printer.Step();
        FAIL() << "the error was swallowed";
    } catch (const platform::EConvertError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
    // The exception must not leave the printer Busy. The half-filled page 2 is not counted among
    // the pages, and a further Step returns false instead of running into the event again.
    EXPECT_EQ(printer.Status(), ReportStatus::Finished);
    EXPECT_EQ(printer.PageCount(), 1);
    EXPECT_FALSE(printer.Step());

}

TEST(Generation, ADefinitionNamingWhatIsNotThereStopsTheStartBeforeAnyPage) {
    // A column the data set lacks, a system data name not known: each is
    // found at the start even when the band using it would print late.
    auto data = NumberedPeople(30);
    struct Case {
        const char* what;
        ReportElement element;
        const char* message;
    };
    const Case cases[] = {
        {"field", Field("Wages"), "Field 'Wages' not found"},
        {"system data", SystemData("PageCount"), "Unknown system data 'PageCount'"},
    };
    for (const Case& c : cases) {
        ReportDefinition definition = ThreePageReport();
        // The element goes into the summary, which for 30 records would print on page 3. If names
        // were looked up only at printing, two pages would have been announced before the error.
        definition.Bands[3].Elements.push_back(c.element);
        ReportPrinter printer(definition, data.get());
        std::vector<int32_t> announced;
        printer.OnPageAvailable = [&](int32_t page) { announced.push_back(page); };
        try {
            printer.GenerateAll();
            ADD_FAILURE() << c.what << ": the report was made";
        } catch (const platform::Exception& error) {
            // The two errors are of different classes, so the base class is caught, and the search
            // accepts a message with more text around the expected part.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(printer.Status(), ReportStatus::Finished) << c.what;
        EXPECT_EQ(printer.PageCount(), 0) << c.what;
        EXPECT_TRUE(announced.empty()) << c.what;
    }
}

TEST(Generation, SystemDataPrintsTheClockThePageAndTheTitle) {
    // Fifteen records put just one on page 2. "Details: 15" in the summary there shows that the
    // detail number runs through the whole report and does not begin again with each page.
    auto data = NumberedPeople(15);
    ReportDefinition definition = ThreePageReport();
    definition.Bands[0].Elements = {SystemData("DateTime"), SystemData("Date", "", 100),
                                    SystemData("Time", "at ", 150), SystemData("PageNumber", "Page ", 200),
                                    SystemData("ReportTitle", "", 250)};
    definition.Bands[3].Elements = {SystemData("DetailNo", "Details: ")};
    // The clock given to the printer decides the date and time, which keeps the expected texts the
    // same on whatever day the test runs.
    ReportPrinter printer(definition, data.get(), FixedClock());
    printer.GenerateAll();
    EXPECT_EQ(Transcripts(printer)[1], "01/15/2024 01:05:09 PM|01/15/2024|at 01:05:09 PM|Page 2|People|Name|P15|"
                                       "Details: 15|End of page");

    // Without a clock of its own the report reads the installed one.
    platform::ManualClock clock(platform::SystemTime{2025, 3, 0, 4, 23, 59, 58, 0});
    platform::ScopedClock installed(clock);
    ReportPrinter plain(definition, data.get());
    plain.GenerateAll();
    // The first 45 characters are 22 for date and time, a bar, 10 for the date, a bar and 11 for
    // "at 11:59:58". Hour 23 prints as 11 PM.
    EXPECT_EQ(Transcript(plain.Page(1)).substr(0, 45), "03/04/2025 11:59:58 PM|03/04/2025|at 11:59:58");
}

} // namespace

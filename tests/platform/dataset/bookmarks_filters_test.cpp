// Bookmarks, filters (OnFilterRecord and the filter text), the Find
// family, Locate and Lookup.
#include "tests/platform/dataset/data_set_fixture.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

// MoveBy(3) goes from Id 1 to Id 4. Deleting Id 1 then moves that record from fourth place to
// third, so a bookmark that merely held a position would land on Id 5.
TEST(Bookmarks, ReturnToTheMarkedRecordAfterChangesAround) {
    auto ds = MakePeople(6);
    ds->MoveBy(3);
    const TBookmark mark = ds->GetBookmark();
    ASSERT_EQ(mark.size(), 4u);
    EXPECT_TRUE(ds->BookmarkValid(mark));
    ds->First();
    ds->Delete(); // a record before the marked one goes away
    ds->Last();
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 4);
    // Now the marked record itself goes. The bookmark turns invalid, and going to it raises an
    // error instead of settling on a neighbour.
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(mark));
    try {
        ds->GotoBookmark(mark);
        // Reached only when GotoBookmark() did not throw; FAIL() records the failure and leaves
        // the test.
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Record not found");
    }
}

TEST(Bookmarks, NoBookmarkWhileInsertingOrEmpty) {
    auto ds = MakePeople(0);
    EXPECT_TRUE(ds->GetBookmark().empty());
    // The appended record has not been posted, so there is no stored record yet for a bookmark to
    // name.
    ds->Append();
    EXPECT_TRUE(ds->Bookmark().empty());
    ds->Cancel();
    // An empty bookmark does nothing, not even scroll events.
    EventLog log;
    log.Attach(*ds);
    ds->GotoBookmark({});
    EXPECT_EQ(log.Joined(), "");
    // `log` is declared after `ds` and so is destroyed first. The close handlers are taken off so
    // that none is left to call it when the data set goes.
    ds->BeforeClose = nullptr;
    ds->AfterClose = nullptr;
}

// The sign follows the order of the records, and only the sign is checked for two real bookmarks.
// An empty bookmark counts as greater than a real one, with exactly 1 or -1, and two empty ones
// are equal.
TEST(Bookmarks, CompareFollowsRecordOrderAndEmptySortsLast) {
    auto ds = MakePeople(3);
    const TBookmark first = ds->GetBookmark();
    ds->Last();
    const TBookmark last = ds->GetBookmark();
    EXPECT_LT(ds->CompareBookmarks(first, last), 0);
    EXPECT_GT(ds->CompareBookmarks(last, first), 0);
    EXPECT_EQ(ds->CompareBookmarks(last, last), 0);
    EXPECT_EQ(ds->CompareBookmarks({}, {}), 0);
    EXPECT_EQ(ds->CompareBookmarks({}, last), 1);
    EXPECT_EQ(ds->CompareBookmarks(last, {}), -1);
}

TEST(Filters, OnFilterRecordHidesRecordsFromNavigationAndCounts) {
    auto ds = MakePeople(6);
    // Collects the data set's state at each call of the handler, to show below that it is dsFilter
    // whenever a record is being judged.
    std::vector<TDataSetState> states;
    ds->SetOnFilterRecord([&](TDataSet& d, bool& accept) {
        states.push_back(d.State());
        accept = d.FieldByName("Id").AsInteger() % 2 == 0;
    });
    EXPECT_EQ(Ids(*ds), std::vector<int>({1, 2, 3, 4, 5, 6})); // not Filtered yet
    ds->SetFiltered(true);
    // Switching the filter on leaves the cursor on the first accepted record: Id 1 is odd and
    // refused, so it is Id 2.
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(Ids(*ds), std::vector<int>({2, 4, 6}));
    EXPECT_EQ(ds->RecordCount(), 3);
    ds->Last();
    // RecNo counts accepted records only: Id 6 is the third of 2, 4 and 6, though it is sixth in
    // the data.
    EXPECT_EQ(ds->RecNo(), 3);
    ASSERT_FALSE(states.empty());
    for (TDataSetState s : states) EXPECT_EQ(s, dsFilter);
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 6);
}

// `accept` is already true when the handler is called, so Ids 1 and 3 stay without being set. The
// exception for Id 2 goes to handledErrors instead of the caller, and that record stays visible
// too.
TEST(Filters, HandlerThatLeavesAcceptAloneAcceptsAndErrorsAreHandled) {
    auto ds = MakePeople(3);
    ds->SetOnFilterRecord([](TDataSet& d, bool&) {
        if (d.FieldByName("Id").AsInteger() == 2) throw EDatabaseError("bad record");
    });
    ds->SetFiltered(true);
    EXPECT_EQ(Ids(*ds), std::vector<int>({1, 2, 3}));
    ASSERT_FALSE(ds->handledErrors.empty());
    EXPECT_EQ(ds->handledErrors.front(), "bad record");
}

// One filter text with its options, and the Ids expected to remain, in record order.
struct FilterTextCase {
    const char* filter;
    TFilterOptions options;
    std::vector<int> ids;
};

class FilterTextTest : public ::testing::TestWithParam<FilterTextCase> {};

TEST_P(FilterTextTest, SelectsRecords) {
    const FilterTextCase& c = GetParam();
    VectorDataSet ds({{"Id", ftInteger}, {"Name", ftString, 20}});
    ds.Load({{Variant::FromInteger(1), Variant::FromString("Smith")},
             {Variant::FromInteger(2), Variant::FromString("smithers")},
             {Variant::FromInteger(3), Variant::FromString("Jones")}});
    // Options and text are both set before the filter is switched on, so the records are first
    // judged with the complete filter.
    ds.SetFilterOptions(c.options);
    ds.SetFilter(c.filter);
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), c.ids) << c.filter;
}

// Without options the comparison minds case, so "Smith*" takes Smith but not smithers;
// foCaseInsensitive lets both in. A trailing asterisk matches the beginning of the value, but with
// foNoPartialCompare it is an ordinary character, and no name ends in one. An empty text hides
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, FilterTextTest,
    ::testing::Values(FilterTextCase{"Name=Smith", 0, {1}}, FilterTextCase{"Name=smith", foCaseInsensitive, {1}},
                      FilterTextCase{"Name=Smith*", 0, {1}},
                      FilterTextCase{"Name=Smith*", foCaseInsensitive, {1, 2}},
                      FilterTextCase{"Name=Smith*", foCaseInsensitive | foNoPartialCompare, {}},
                      FilterTextCase{"", 0, {1, 2, 3}}));

// The handler accepts Ids 3 and 6, and the Find calls step between these two although Filtered was
// not set.
TEST(Find, SearchesWithTheFilterEvenWhenNotFiltered) {
    auto ds = MakePeople(6);
    ds->SetOnFilterRecord([](TDataSet& d, bool& accept) { accept = d.FieldByName("Id").AsInteger() % 3 == 0; });
    EventLog log;
    log.Attach(*ds);
    EXPECT_TRUE(ds->FindFirst());
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 3);
    EXPECT_TRUE(ds->FindNext());
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 6);
    // Nothing is accepted after Id 6, so the search fails, Found() turns false and the cursor
    // keeps its record.
    EXPECT_FALSE(ds->FindNext());
    EXPECT_FALSE(ds->Found());
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 6); // stays
    EXPECT_TRUE(ds->FindPrior());
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 3);
    EXPECT_TRUE(ds->FindLast());
    EXPECT_EQ(ds->FieldByName("Id").AsInteger(), 6);
    EXPECT_EQ(ds->RecordCount(), 6); // the data set itself is not filtered
    // As `log` is destroyed before `ds`, the scroll and close handlers are removed while both
    // still exist.
    ds->BeforeScroll = nullptr;
    ds->AfterScroll = nullptr;
    ds->BeforeClose = nullptr;
    ds->AfterClose = nullptr;
}

TEST(Locate, MovesToTheMatchOrStays) {
    VectorDataSet ds({{"Id", ftInteger}, {"Last", ftString, 20}, {"First", ftString, 20}});
    ds.Load({{Variant::FromInteger(1), Variant::FromString("Smith"), Variant::FromString("Ann")},
             {Variant::FromInteger(2), Variant::FromString("Smith"), Variant::FromString("Bob")},
             {Variant::FromInteger(3), Variant::FromString("Jones"), Variant::FromString("Bob")}});
    int afterScroll = 0;
    ds.AfterScroll = [&](TDataSet&) { ++afterScroll; };
    // The values stand in the order of the names in "Last;First". Both must match: record 1 is a
    // Smith too, but its first name is Ann, so the search goes on to record 2.
    const Variant keys[] = {Variant::FromString("Smith"), Variant::FromString("Bob")};
    EXPECT_TRUE(ds.Locate("Last;First", keys, 0));
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    EXPECT_EQ(afterScroll, 1);
    EXPECT_FALSE(ds.Locate("Last", Variant::FromString("jon"), 0));
    EXPECT_EQ(afterScroll, 1); // no after-scroll when not found
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 2);
    // "jon" differs from "Jones" in case and in length, so both options are needed for it to
    // match.
    EXPECT_TRUE(ds.Locate("Last", Variant::FromString("jon"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 3);
    // Lookup answers without moving.
    EXPECT_EQ(ds.Lookup("Id", std::span<const Variant>(keys, 0), "First"), Variant::Null());
    const Variant one[] = {Variant::FromInteger(1)};
    EXPECT_EQ(ds.Lookup("Id", one, "First"), Variant::FromString("Ann"));
    EXPECT_EQ(ds.FieldByName("Id").AsInteger(), 3);
    // An unknown field name raises an error, so it cannot be mistaken for a search that found
    // nothing, which answers false.
    EXPECT_THROW(ds.Locate("Nope", Variant::FromInteger(1), 0), EDatabaseError);
}

} // namespace
} // namespace platform::testing

// Filters, FindFirst/FindNext, Locate and Lookup of TZODDataSet: a text
// filter and an OnFilterRecord handler act inside the cursor (counts and
// record numbers see only accepted records); a handler that never touches
// Accept accepts everything; Lookup answers without moving the record.
#include "tests/engine/access/data_set_fixture.h"

namespace zod::testing {
namespace data_set_search_test {
namespace {

class DataSetSearch : public DataSetTest {
protected:
    // The two names that begin with "al" belong to records 1 and 4, with others between them, so a
    // search has to skip records to get from one to the other. AddRows ends on the last row added,
    // hence the call to First.
    TestDataSet& Filled() {
        TestDataSet& dataSet = Open();
        AddRows(dataSet, {{1, "alpha"}, {2, "beta"}, {3, "gamma"}, {4, "alps"}, {5, "delta"}});
        dataSet.First();
        return dataSet;
    }
};

TEST_F(DataSetSearch, TextFilterTable) {
    struct Case {
        const char* filter;
        platform::TFilterOptions options;
        std::vector<int> ids;
    };
    // A trailing asterisk matches any ending by default: 'al*' takes "alpha" and "alps". With
    // foNoPartialCompare it is an ordinary character, and no name contains one. Case matters
    // unless foCaseInsensitive is given.
    const Case cases[] = {
        {"ID > 3", 0, {4, 5}},
        {"NAME = 'beta'", 0, {2}},
        {"NAME = 'al*'", 0, {1, 4}},
        {"NAME = 'al*'", platform::foNoPartialCompare, {}},
        {"NAME = 'BETA'", platform::foCaseInsensitive, {2}},
        {"NAME = 'BETA'", 0, {}},
    };
    TestDataSet& dataSet = Filled();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Filtering is switched off first, so the new options and text come into force together
        // when it is switched on again, and no mix of two rows is ever applied.
        dataSet.SetFiltered(false);
        dataSet.SetFilterOptions(c.options);
        dataSet.SetFilter(c.filter);
        dataSet.SetFiltered(true);
        EXPECT_EQ(Ids(dataSet), c.ids);
        EXPECT_EQ(dataSet.RecordCount(), static_cast<int>(c.ids.size()));
    }
    dataSet.SetFiltered(false);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetSearch, OnFilterRecordHandler) {
    TestDataSet& dataSet = Filled();
    int asked = 0;
    dataSet.SetOnFilterRecord([&](platform::TDataSet& ds, bool& accept) {
        ++asked;
        // During the call the data set is in its filter state, and its fields show the record
        // being judged, which is how the handler can read ID through ds.
        EXPECT_EQ(ds.State(), platform::dsFilter);
        accept = ds.FieldByName("ID").AsInteger() % 2 == 1;
    });
    dataSet.SetFiltered(true);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 3, 5}));
    // Only the fact of being asked is checked, not a count: how often a record is judged is up to
    // the cursor.
    EXPECT_GT(asked, 0);
    dataSet.Last();
    // Record numbers count accepted records only. The last one has ID 5 but is the third of 1, 3
    // and 5.
    EXPECT_EQ(dataSet.RecNo(), 3);
    // With Filtered off the handler does not hide anything.
    dataSet.SetFiltered(false);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetSearch, AHandlerThatNeverTouchesAcceptAcceptsAll) {
    TestDataSet& dataSet = Filled();
    // The flag must arrive as true for this empty handler to let all five records through.
    dataSet.SetOnFilterRecord([](platform::TDataSet&, bool&) {});
    dataSet.SetFiltered(true);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetSearch, AFailingHandlerJudgesByAcceptAsItStands) {
    TestDataSet& dataSet = Filled();
    dataSet.SetOnFilterRecord([](platform::TDataSet& ds, bool& accept) {
        if (ds.FieldByName("ID").AsInteger() == 2) {
            // The flag is set before the throw, and that setting counts: record 2 is hidden. The
            // exception does not come out of the navigation, so the walk goes on to record 5.
            accept = false;
            throw std::runtime_error("handler failed");
        }
    });
    dataSet.SetFiltered(true);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 3, 4, 5}));
}

TEST_F(DataSetSearch, FilterAndHandlerTogether) {
    TestDataSet& dataSet = Filled();
    dataSet.SetFilter("ID >= 2");
    // A record must pass both tests. The text filter drops 1 and the handler drops 4, which leaves
    // 2, 3 and 5.
    dataSet.SetOnFilterRecord([](platform::TDataSet& ds, bool& accept) { accept = ds.FieldByName("ID").AsInteger() != 4; });
    dataSet.SetFiltered(true);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{2, 3, 5}));
    // Removing the handler keeps the text filter.
    dataSet.SetOnFilterRecord(nullptr);
    // Record 4 returns at once, without Filtered being switched off and on.
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(DataSetSearch, FindFirstNextPriorLastUseTheFilterWithoutFiltering) {
    TestDataSet& dataSet = Filled();
    // Filtered is never switched on here. The Find methods apply the filter text by themselves,
    // while counting and ordinary navigation still see all five records.
    dataSet.SetFilter("NAME = 'al*'");
    ASSERT_TRUE(dataSet.FindFirst());
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 1);
    ASSERT_TRUE(dataSet.FindNext());
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 4);
    // Nothing matches after record 4, and the failed search leaves the data set where it was.
    EXPECT_FALSE(dataSet.FindNext());
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 4);
    ASSERT_TRUE(dataSet.FindLast());
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 4);
    ASSERT_TRUE(dataSet.FindPrior());
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 1);
    // The data set itself is not filtered.
    EXPECT_EQ(dataSet.RecordCount(), 5);
    EXPECT_EQ(Ids(dataSet), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(DataSetSearch, LocateTable) {
    struct Case {
        const char* field;
        platform::Variant value;
        platform::TLocateOptions options;
        int found; // 0: not found
    };
    // The partial search for "alp" starts from record 2 yet finds 1, not 4, so Locate looks from
    // the beginning of the data set and not from the current record.
    const Case cases[] = {
        {"ID", platform::Variant::FromInteger(3), 0, 3},
        {"ID", platform::Variant::FromInteger(9), 0, 0},
        {"NAME", platform::Variant::FromString("delta"), 0, 5},
        {"NAME", platform::Variant::FromString("DELTA"), 0, 0},
        {"NAME", platform::Variant::FromString("DELTA"), platform::loCaseInsensitive, 5},
        {"NAME", platform::Variant::FromString("alp"), platform::loPartialKey, 1},
        {"NAME", platform::Variant::FromString("alp"), 0, 0},
    };
    TestDataSet& dataSet = Filled();
    for (const Case& c : cases) {
        // Several rows share a field name, so the row's index, taken from its address in the
        // array, is added to tell them apart.
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(&c - cases));
        // Each row starts on record 2, which no row expects to find, so a failed search can be
        // seen to have stayed in place. It comes before the handler is attached, so this move is
        // not counted.
        dataSet.Locate("ID", platform::Variant::FromInteger(2), 0);
        int scrolls = 0;
        dataSet.AfterScroll = [&](platform::TDataSet&) { ++scrolls; };
        const bool found = dataSet.Locate(c.field, c.value, c.options);
        // The handler refers to a counter that lives for one pass of the loop. It must be detached
        // before the next pass moves the data set.
        dataSet.AfterScroll = nullptr;
        EXPECT_EQ(found, c.found != 0);
        EXPECT_EQ(scrolls, found ? 1 : 0);
        EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), c.found != 0 ? c.found : 2);
    }
}

TEST_F(DataSetSearch, LocateAndLookupOnSeveralFields) {
    TestDataSet& dataSet = Filled();
    const std::array<platform::Variant, 2> both{platform::Variant::FromInteger(4), platform::Variant::FromString("ALPS")};
    EXPECT_FALSE(dataSet.Locate("ID;NAME", both, 0));
    ASSERT_TRUE(dataSet.Locate("ID;NAME", both, platform::loCaseInsensitive));
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 4);
    // Both values exist, but in different records: ID 1 is "alpha" and "alps" has ID 4. The fields
    // must match within one record.
    const std::array<platform::Variant, 2> mismatch{platform::Variant::FromInteger(1), platform::Variant::FromString("alps")};
    EXPECT_FALSE(dataSet.Locate("ID;NAME", mismatch, 0));
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 4);
    const std::array<platform::Variant, 2> partial{platform::Variant::FromInteger(1), platform::Variant::FromString("al")};
    EXPECT_TRUE(dataSet.Lookup("ID;NAME", partial, "NAME").IsNull()) << "Lookup takes no options";
    const std::array<platform::Variant, 2> exact{platform::Variant::FromInteger(1), platform::Variant::FromString("alpha")};
    EXPECT_EQ(dataSet.Lookup("ID;NAME", exact, "NAME"), platform::Variant::FromString("alpha"));
    const std::array<platform::Variant, 1> one{platform::Variant::FromInteger(1)};
    EXPECT_NE(NativeErrorOf([&] { dataSet.Locate("ID;NAME", one, 0); }), 0) << "one value for two fields";
}

TEST_F(DataSetSearch, LookupDoesNotMoveTheRecord) {
    TestDataSet& dataSet = Filled();
    dataSet.Next();
    int scrolls = 0;
    // AfterScroll would report a move even if the record were put back afterwards, so the zero
    // below is a stricter check than comparing ID alone.
    dataSet.AfterScroll = [&](platform::TDataSet&) { ++scrolls; };
    const std::array<platform::Variant, 1> key{platform::Variant::FromInteger(4)};
    EXPECT_EQ(dataSet.Lookup("ID", key, "NAME"), platform::Variant::FromString("alps"));
    const std::array<platform::Variant, 1> missing{platform::Variant::FromInteger(40)};
    // A key that is not found gives a null result and raises no error.
    EXPECT_TRUE(dataSet.Lookup("ID", missing, "NAME").IsNull());
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 2);
    // Going on to 3 shows that the cursor also stayed on 2. Had it been left on the looked-up
    // record 4, the next one would be 5.
    dataSet.Next();
    EXPECT_EQ(dataSet.FieldByName("ID").AsInteger(), 3);
}

TEST_F(DataSetSearch, LocateOnAClosedDataSetIsRefused) {
    TestDataSet dataSet;
    // The database name is filled in, so what remains for Locate to refuse is the closed state.
    dataSet.SetDatabaseName("Main");
    EXPECT_EQ(NativeErrorOf([&] { dataSet.Locate("ID", platform::Variant::FromInteger(1), 0); }),
              dataset_error::kLocateClosed);
}

} // namespace
} // namespace data_set_search_test
} // namespace zod::testing

// Edge cases of the B-tree record index on small tables: GetRecord at both
// ends and from records without entry, the position cache, continuing from
// a record that is gone (among equal keys and behind truncated prefixes),
// record numbers, uniqueness, key maintenance (duplicates, changes behind a
// truncated prefix, missing entries), the storage operations, and the
// errors of an index without tree and of bad key paths.
#include "engine/storage/table/btree_record_index.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/table/table_errors.h"
#include "tests/engine/storage/format/byte_fixture.h"
#include "tests/engine/storage/table/btree_record_index_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace zod {
namespace btree_record_index_edge_test {
namespace {

using format_test::ExpectZODError;
using zod::testing::EngineMessage;
using zod::testing::ExpectSameOrder;
using zod::testing::FixtureCursor;
using zod::testing::IndexRow;
using zod::testing::IndexShape;
using zod::testing::IndexTable;
using zod::testing::ixAmount;
using zod::testing::ixCode;
using zod::testing::ixName;
using zod::testing::ixPad;
using zod::testing::RandomRow;

// Sets the amount only and leaves the other columns at their defaults; an empty optional stands
// for NULL.
IndexRow Amount(std::optional<int32_t> amount) { return IndexRow{.amount = amount}; }
IndexRow Name(const std::string& name) { return IndexRow{.name = name}; }

// A navigation request along `index` from record `from` (its row's image in
// the buffer), or from BOF / EOF.
struct Request {
    // Starts with the image of a default row. The navigation holds a bare pointer into the vector,
    // so each place that replaces the vector must set that pointer again.
    Request(IndexTable& table, const std::string& index, uint8_t mode) : buffer(table.Buffer({})) {
        navigation.Mode = mode;
        navigation.IndexID = table.IndexID(index);
        navigation.Buffer = buffer.data();
    }
    // Copies keep the request pointing at their own buffer.
    Request(const Request& other) : buffer(other.buffer), navigation(other.navigation) {
        // The copied navigation still points into the other request's vector, which may be a
        // temporary about to go; it is turned to this one's copy.
        navigation.Buffer = buffer.data();
    }
    Request& operator=(const Request& other) {
        buffer = other.buffer;
        navigation = other.navigation;
        // Needed for the same reason as in the copy constructor: the assignment above took over
        // the other request's pointer.
        navigation.Buffer = buffer.data();
        return *this;
    }
    // Places the request on a record: the row image supplies the key, the ID tells the record from
    // others with an equal key. Returns the request so that calls can be chained.
    Request& From(IndexTable& table, const TZODRecordID& id, const IndexRow& row) {
        buffer = table.Buffer(row);
        // Assigning the vector can move its storage, so the old pointer may no longer be used.
        navigation.Buffer = buffer.data();
        navigation.RecordID = id;
        return *this;
    }
    Request& AtBOF() {
        navigation.IsBOF = true;
        return *this;
    }
    Request& AtEOF() {
        navigation.IsEOF = true;
        return *this;
    }

    // Serves both ways: GetRecord reads the starting key from here and leaves the image of the
    // record it reached in the same place.
    std::vector<uint8_t> buffer;
    TZODNavigation navigation;
};

// ---- GetRecord ------------------------------------------------------------------

// Amounts NULL, 1, 3, 3, 5 in index order (inserted out of order).
class RecordIndexNavigationTest : public ::testing::Test {
protected:
    // Inserted as 5, 3, NULL, 1, 3. The model then gives the positions used by the tests: 0 is
    // NULL, 1 is the amount 1, 2 and 3 are the two 3s, 4 is the 5.
    void SetUp() override {
        table.Create({{"ByAmount", {{ixAmount}}}});
        for (std::optional<int32_t> amount : std::vector<std::optional<int32_t>>{5, 3, std::nullopt, 1, 3})
            table.Insert(Amount(amount));
        order = table.ModelOrder("ByAmount");
    }

    TZODBTreeRecordIndex& Index() { return table.Index("ByAmount"); }
    int32_t Counter() { return table.Table().RecordManager->ChangeCounter; }
    // Reads the change counter anew for each call, so a request never runs with a counter from
    // before a change. Without a cache argument the index has to search for the starting record.
    void Get(Request& request, TZODIndexPositionCache* cache = nullptr) {
        Index().GetRecord(table.SessionID(), request.navigation, cache, Counter());
    }
    // Builds a request standing on the record at a position of the index order, with that record's
    // own row as the key image.
    Request From(uint8_t mode, std::size_t position) {
        Request request(table, "ByAmount", mode);
        request.From(table, order[position], table.Row(order[position]));
        return request;
    }

    IndexTable table;
    std::vector<TZODRecordID> order;
};

TEST_F(RecordIndexNavigationTest, GetRecordAnswersAtTheEndsAndInBetween) {
    struct Case {
        const char* name;
        uint8_t mode;
        // The start is stated apart from the result, because both ends can be the starting point
        // as well as the outcome.
        int start; // a position in index order, or -1 for BOF, -2 for EOF
        uint8_t result;
        int reached; // position of the record read, or -1
        bool bof;
        bool eof;
    };
    const Case cases[] = {
        {"next from BOF: the NULL first", nmNext, -1, nrFound, 0, false, false},
        {"prior from EOF: the last", nmPrior, -2, nrFound, 4, false, false},
        {"next between equal keys", nmNext, 2, nrFound, 3, false, false},
        {"prior between equal keys", nmPrior, 3, nrFound, 2, false, false},
        {"next from the last entry", nmNext, 4, nrEOF, -1, false, true},
        {"prior from the first entry", nmPrior, 0, nrBOF, -1, true, false},
        {"prior at BOF stays at BOF", nmPrior, -1, nrBOF, -1, true, false},
        {"next at EOF stays at EOF", nmNext, -2, nrEOF, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request request(table, "ByAmount", c.mode);
        if (c.start == -1) request.AtBOF();
        if (c.start == -2) request.AtEOF();
        // The assignment replaces the whole request, so no BOF or EOF flag can be left over when a
        // case starts from a record.
        if (c.start >= 0) request = From(c.mode, static_cast<std::size_t>(c.start));
        Get(request);
        EXPECT_EQ(request.navigation.Result, c.result);
        // The flags describe where the step ended: a step from BOF that finds a record must clear
        // IsBOF, while a step off the first entry sets it.
        EXPECT_EQ(request.navigation.IsBOF, c.bof);
        EXPECT_EQ(request.navigation.IsEOF, c.eof);
        EXPECT_EQ(request.navigation.Mode, c.mode);
        // At BOF and EOF no record was read, so there is no ID or row image to compare.
        if (c.reached >= 0) {
            const TZODRecordID& id = order[static_cast<std::size_t>(c.reached)];
            EXPECT_EQ(request.navigation.RecordID, id);
            // The row must have been read into the buffer too, not just the record ID set.
            EXPECT_EQ(table.IDOf(request.buffer.data()), table.Row(id).id);
        }
    }
}

TEST_F(RecordIndexNavigationTest, GetRecordFromARecordWithoutEntryOrOnAnEmptyIndexFindsNothing) {
    // A record image whose key is in the index, but under another record ID.
    Request stranger(table, "ByAmount", nmNext);
    // Amount 3 occurs twice in the index, but no entry carries this record ID, so equal keys alone
    // do not make a match.
    stranger.From(table, TZODRecordID::Make(999, 0), Amount(3));
    Get(stranger);
    EXPECT_EQ(stranger.navigation.Result, nrRecordNotFound);

    // The emptied index keeps its root page. A step from either end therefore raises no error, and
    // reports nrRecordNotFound instead of nrEOF or nrBOF.
    Index().EmptyIndex(table.SessionID());
    Request fromStart(table, "ByAmount", nmNext);
    Get(fromStart.AtBOF());
    EXPECT_EQ(fromStart.navigation.Result, nrRecordNotFound);
    Request fromEnd(table, "ByAmount", nmPrior);
    Get(fromEnd.AtEOF());
    EXPECT_EQ(fromEnd.navigation.Result, nrRecordNotFound);
}

TEST_F(RecordIndexNavigationTest, GetRecordRefusesModeCurrent) {
    // The request stands on a valid record, so the mode is the only thing left to refuse.
    Request request = From(nmCurrent, 1);
    ExpectZODError([&] { Get(request); }, kErrIndexCurrentMode,
                   EngineMessage("Invalid 'get record' mode for index: grmCurrent", kErrIndexCurrentMode));
}

TEST_F(RecordIndexNavigationTest, PositionCacheIsFollowedOnlyWhileItMatches) {
    TZODIndexPositionCache cache;
    Request first(table, "ByAmount", nmNext);
    Get(first.AtBOF(), &cache);
    ASSERT_EQ(first.navigation.Result, nrFound);
    // After a step the cache describes the record reached: index, record ID, change counter and
    // key path.
    EXPECT_EQ(cache.IndexID, table.IndexID("ByAmount"));
    EXPECT_EQ(cache.RecordID, order[0]);
    EXPECT_EQ(cache.ChangeCounter, Counter());
    TZODKeyPath path;
    ASSERT_TRUE(Index().First(table.SessionID(), path));
    // Going to the first entry separately must give the same path as the one the step from BOF
    // stored.
    EXPECT_EQ(TZODKeyPath::Compare(*cache.KeyPath, path), 0);

    // A cache that names the first record but holds the third entry's path:
    // when it matches, the step starts from the path without a search.
    ASSERT_TRUE(Index().Next(table.SessionID(), path));
    // Together with the call of First above, two steps bring the path to position 2, the third
    // entry.
    ASSERT_TRUE(Index().Next(table.SessionID(), path));
    // Plants a cache whose path and record ID disagree, then steps on from record 0. The record
    // reached tells which of the two was used.
    auto stepWithCache = [&](int32_t indexID, int32_t counter) {
        // The path is set again for each call, because a step writes its new position into the
        // cache.
        cache.KeyPath->Assign(path);
        cache.IndexID = indexID;
        cache.RecordID = order[0];
        cache.ChangeCounter = counter;
        Request request = From(nmNext, 0);
        Index().GetRecord(table.SessionID(), request.navigation, &cache, Counter());
        return request.navigation.RecordID;
    };
    // All fields match, so the step trusts the planted path: from position 2 it goes to 3, not
    // from 0 to 1.
    EXPECT_EQ(stepWithCache(table.IndexID("ByAmount"), Counter()), order[3]);
    // A counter that differs means the tree may have changed since the path was stored, so the
    // path is dropped and record 0 is searched for, which leads to position 1.
    EXPECT_EQ(stepWithCache(table.IndexID("ByAmount"), Counter() - 1), order[1]) << "another change counter";
    // A path is meaningful only in the tree it was made in, so a different index ID rules the
    // cache out as well.
    EXPECT_EQ(stepWithCache(table.IndexID("ByAmount") + 100, Counter()), order[1]) << "another index";
}

// ---- Continuing from a record that is gone ------------------------------------------

TEST(RecordIndexNearKeyTest, ContinuesAmongEqualKeysByRecordID) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    std::vector<TZODRecordID> ids;
    for (int32_t amount : {1, 2, 2, 2, 3}) ids.push_back(table.Insert(Amount(amount)));
    TZODBTreeRecordIndex& index = table.Index("ByAmount");
    // Asks for the neighbour of a deleted record. The row image passed in supplies its key and the
    // old ID its place among equal keys, since the table no longer has the row.
    auto near = [&](const TZODRecordID& gone, int32_t amount, uint8_t mode) {
        Request request(table, "ByAmount", mode);
        request.From(table, gone, Amount(amount));
        index.GetRecordNearKey(table.SessionID(), request.navigation, nullptr, 0);
        return request.navigation;
    };

    table.Delete(ids[2]); // the middle one of the three 2s
    // The entries left are 1, 2, 2, 3. The missing record belongs between the two 2s, so each
    // direction must give a different one.
    EXPECT_EQ(near(ids[2], 2, nmNext).RecordID, ids[3]);
    EXPECT_EQ(near(ids[2], 2, nmPrior).RecordID, ids[1]);
    table.Delete(ids[1]);
    // Only the last 2 remains, and the gone record sorts before it: going back passes on to the
    // amount 1, going forward finds that 2.
    EXPECT_EQ(near(ids[1], 2, nmPrior).RecordID, ids[0]);
    EXPECT_EQ(near(ids[1], 2, nmNext).RecordID, ids[3]);
    table.Delete(ids[4]);
    // The 3 was the last entry, so stepping on from its place runs off the end.
    const TZODNavigation offEnd = near(ids[4], 3, nmNext);
    EXPECT_EQ(offEnd.Result, nrEOF);
    EXPECT_TRUE(offEnd.IsEOF);
    EXPECT_FALSE(offEnd.IsBOF);
    const TZODNavigation back = near(ids[4], 3, nmPrior);
    EXPECT_EQ(back.Result, nrFound);
    EXPECT_EQ(back.RecordID, ids[3]);
    table.Delete(ids[0]);
    // One entry is left, the last 2, and it sorts after the gone 1; nothing lies before, so the
    // step ends at BOF.
    const TZODNavigation offStart = near(ids[0], 1, nmPrior);
    EXPECT_EQ(offStart.Result, nrBOF);
    EXPECT_TRUE(offStart.IsBOF);
}

TEST(RecordIndexNearKeyTest, PassesOverEntriesWhoseTruncatedPrefixOnlyMatches) {
    IndexTable table;
    // Six characters are stored, exactly the length of PREFIX, so the stored keys of all five
    // names are the same.
    table.Create({{"ByName", {{ixName, 6}}}});
    // Sorted: PREFIX, PREFIXB, PREFIXC, PREFIXCA, PREFIXD; all share the
    // stored prefix.
    const char* names[] = {"PREFIXD", "PREFIXCA", "PREFIX", "PREFIXC", "PREFIXB"};
    std::vector<TZODRecordID> ids;
    for (const char* name : names) ids.push_back(table.Insert(Name(name)));
    table.Delete(ids[3]); // PREFIXC
    TZODBTreeRecordIndex& index = table.Index("ByName");
    for (uint8_t mode : {nmNext, nmPrior}) {
        Request request(table, "ByName", mode);
        // The index cannot tell the place of PREFIXC from its stored keys. The full name in the
        // request's image has to be compared with the names in the rows.
        request.From(table, ids[3], Name("PREFIXC"));
        index.GetRecordNearKey(table.SessionID(), request.navigation, nullptr, 0);
        ASSERT_EQ(request.navigation.Result, nrFound);
        // PREFIXC sorts after PREFIXB and before PREFIXCA. Stopping at the first entry with an
        // equal stored key would give some other name.
        EXPECT_EQ(table.Row(request.navigation.RecordID).name, mode == nmNext ? "PREFIXCA" : "PREFIXB");
    }
}

TEST(RecordIndexNearKeyTest, ACursorWhoseRecordIsDeletedElsewhereStepsOn) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    std::vector<TZODRecordID> ids;
    for (int32_t amount : {4, 2, 2, 2, 1}) ids.push_back(table.Insert(Amount(amount)));
    // The same situation is tried in both directions; each round deletes the middle 2 and needs
    // the table as it was at first.
    for (uint8_t mode : {gmNext, gmPrior}) {
        // Read again in each round, because the row inserted at the end of the first round changes
        // the order.
        const std::vector<TZODRecordID> order = table.ModelOrder("ByAmount"); // 1, 2, 2, 2, 4
        FixtureCursor& cursor = table.Cursor();
        cursor.UseIndex("ByAmount");
        cursor.SetToBegin();
        // Onto the second of the three 2s, then it goes through the other
        // cursor.
        for (int i = 0; i < 3; ++i) ASSERT_EQ(cursor.Step(gmNext), grOK);
        const TZODRecordID gone = cursor.RecordID;
        ASSERT_EQ(gone, order[2]);
        // Deleted through the other cursor, so the first one still stands on the record and learns
        // that it is gone only when it steps.
        table.Delete(gone, &table.Other());
        ASSERT_EQ(cursor.Step(mode), grOK);
        // The step must continue from the place of the lost record: on to the last 2 or back to
        // the first 2, not from either end of the index.
        EXPECT_EQ(cursor.RecordID, mode == gmNext ? order[3] : order[1]);
        table.Insert(table.Row(order[3])); // a new 2 for the second round
    }
}

// ---- Record numbers ---------------------------------------------------------------

TEST_F(RecordIndexNavigationTest, RecordNumbersAtTheEdges) {
    const std::vector<uint8_t> first = table.Buffer(table.Row(order[0]));
    EXPECT_EQ(Index().GetRecNo(table.SessionID(), order[0], first.data()), 1);
    // The key in the buffer exists, but not under this record ID: the answer is -1 and no error.
    EXPECT_EQ(Index().GetRecNo(table.SessionID(), TZODRecordID::Make(999, 0), first.data()), -1);
    TZODRecordID id;
    Index().SetRecNo(table.SessionID(), id, 0);
    EXPECT_EQ(id, order[0]) << "a number below 1 counts as 1";
    // Record numbers start at 1, so number 5 is the entry at position 4.
    Index().SetRecNo(table.SessionID(), id, 5);
    EXPECT_EQ(id, order[4]);
    // The index has five entries; unlike numbers that are too small, which are raised to 1, a
    // number past the end is an error.
    ExpectZODError([&] { Index().SetRecNo(table.SessionID(), id, 6); }, kErrIndexRecNoBeyond,
                   EngineMessage("Cannot set RecNo greater than RecordCount", kErrIndexRecNoBeyond));
    Index().EmptyIndex(table.SessionID());
    // In an empty index even number 1 is refused, with a code of its own.
    ExpectZODError([&] { Index().SetRecNo(table.SessionID(), id, 1); }, kErrIndexEmptyRecNo,
                   EngineMessage("Cannot retrieve record from empty index", kErrIndexEmptyRecNo));
}

// ---- Uniqueness ------------------------------------------------------------------

TEST(RecordIndexUniquenessTest, KeysAreComparedInFullBehindTruncatedPrefixes) {
    // One unique index with a truncated key and one index that is not unique, over the same two
    // rows, so both can be asked about the same images.
    IndexTable table;
    table.Create({{"UniqueName", {{ixName, 6}}, true}, {"ByAmount", {{ixAmount}}}});
    table.Insert({.name = "PREFIXAAA", .amount = 1});
    table.Insert({.amount = 2}); // NULL name
    TZODBTreeRecordIndex& unique = table.Index("UniqueName");
    TZODBTreeRecordIndex& plain = table.Index("ByAmount");
    // The temporary row image lives until the call has returned, which is long enough for a check
    // that only reads it.
    auto keyFree = [&](TZODBTreeRecordIndex& index, const IndexRow& row) {
        return index.IsKeyFree(table.SessionID(), table.Buffer(row).data());
    };
    // The amount differs but is no part of this key; the full name is the same, so the key is
    // taken.
    EXPECT_FALSE(keyFree(unique, {.name = "PREFIXAAA", .amount = 9}));
    EXPECT_TRUE(keyFree(unique, {.name = "PREFIXAAB"})) << "same prefix, another value";
    // This value equals the stored prefix itself. Only the longer name in the row shows that the
    // two keys differ.
    EXPECT_TRUE(keyFree(unique, {.name = "PREFIX"})) << "a value that fills the prefix and ends";
    EXPECT_TRUE(keyFree(unique, {.name = "PREFIXAA"}));
    // The second row has no name, so one NULL key is already present and another would be a
    // duplicate.
    EXPECT_FALSE(keyFree(unique, {})) << "NULL keys are equal";
    EXPECT_TRUE(keyFree(plain, {.amount = 1})) << "a non-unique index takes any key";

    // Takes the row before and after a change, so that a row does not clash with its own entry.
    auto freeForUpdate = [&](const IndexRow& before, const IndexRow& after) {
        return unique.IsKeyFreeForUpdate(table.SessionID(), table.Buffer(before).data(), table.Buffer(after).data());
    };
    // Its own entry holds this very key; because the key does not change, that is no conflict.
    EXPECT_TRUE(freeForUpdate({.name = "PREFIXAAA"}, {.name = "PREFIXAAA", .amount = 7})) << "key unchanged";
    // Here the key changes to one that another row holds, so the update must be refused.
    EXPECT_FALSE(freeForUpdate({.name = "PREFIXZZZ"}, {.name = "PREFIXAAA"}));
    EXPECT_TRUE(freeForUpdate({.name = "PREFIXAAA"}, {.name = "PREFIXAAC"}));
}

TEST(RecordIndexUniquenessTest, OnlyUniqueAndPrimaryIndexesLookAtTheirTree) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    struct Case {
        bool unique;
        bool primary;
        bool looks;
    };
    // Unique and primary are tried one at a time: either flag alone must be enough to make the
    // check search the tree.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // A definition without tree: looking at it raises.
        TZODBTreeRecordIndex index(*table.Table().IndexManager);
        TZODIndexDef def;
        IndexTable::FillIndexDef(def, {"Loose", {{ixAmount}}, c.unique});
        def.Primary = c.primary;
        // The index is opened from a definition alone and never created, so it has no root page.
        index.OpenIndex(def);
        const std::vector<uint8_t> buffer = table.Buffer(Amount(1));
        if (c.looks) {
            // The error is the proof that the tree was looked at, as nothing else in the call
            // depends on a root page.
            ExpectZODError([&] { index.IsKeyFree(table.SessionID(), buffer.data()); }, kErrIndexUniquenessNoRoot,
                           EngineMessage("Invalid page number", kErrIndexUniquenessNoRoot));
        } else {
            // Returning true without an error shows that the check ended before it needed the
            // tree.
            EXPECT_TRUE(index.IsKeyFree(table.SessionID(), buffer.data()));
        }
    }
}

// ---- Key maintenance ---------------------------------------------------------------

TEST(RecordIndexKeysTest, EqualKeysFollowRecordIDsAndDeleteKeyRemovesTheCursorsOwn) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    std::vector<TZODRecordID> sevens;
    for (int32_t i = 0; i < 12; ++i) {
        // The rows 0, 3, 6 and 9 get a 7 and are noted. Row 7 gets a 7 from its own number and is
        // not noted, so the index holds five equal keys.
        const TZODRecordID id = table.Insert(Amount(i % 3 == 0 ? 7 : i));
        if (i % 3 == 0) sevens.push_back(id);
    }
    ExpectSameOrder(table.IndexOrder("ByAmount"), table.ModelOrder("ByAmount"), "inserted");
    TZODBTreeRecordIndex& index = table.Index("ByAmount");
    FixtureCursor& cursor = table.Cursor();
    table.Position(cursor, sevens[2]);
    // Takes out the index entry only; the row stays in the table.
    index.DeleteKey(cursor);
    std::vector<TZODRecordID> expected = table.ModelOrder("ByAmount");
    // The model still lists the record, because its row exists, so it is taken out by hand before
    // comparing.
    std::erase(expected, sevens[2]);
    ExpectSameOrder(table.IndexOrder("ByAmount"), expected, "one 7 taken out");
    // Other entries with the key 7 remain, but none for this record: DeleteKey must raise and not
    // take one of them.
    ExpectZODError([&] { index.DeleteKey(cursor); }, kErrIndexDeleteMissing,
                   EngineMessage("Index error: cannot delete entry. Entry not found", kErrIndexDeleteMissing));
    // The entry has to return to its place among the other 7s by record ID, not to the end of the
    // run.
    index.InsertKey(cursor);
    ExpectSameOrder(table.IndexOrder("ByAmount"), table.ModelOrder("ByAmount"), "put back");
}

TEST(RecordIndexKeysTest, UpdateMovesAnEntryWhoseChangeLiesBeyondTheTruncatedPrefix) {
    IndexTable table;
    // Stored for ByName are six characters of the name and the amount, which are the same for all
    // three rows; their order comes from the full names.
    table.Create({{"ByName", {{ixName, 6}, {ixAmount}}}, {"ByCode", {{ixCode, 1000, false, true}}}});
    const TZODRecordID a = table.Insert({.name = "PREFIXA", .code = "abc", .amount = 1});
    const TZODRecordID m = table.Insert({.name = "PREFIXM", .code = "abd", .amount = 1});
    const TZODRecordID z = table.Insert({.name = "PREFIXZ", .code = "abe", .amount = 1});
    // PREFIXA becomes PREFIXN, between M and Z. The stored key stays the same, so comparing stored
    // keys would wrongly conclude that nothing has to move.
    table.Update(a, {.name = "PREFIXN", .code = "ABC", .amount = 1});
    ExpectSameOrder(table.IndexOrder("ByName"), {m, a, z}, "moved behind PREFIXM");
    table.CheckIntegrity("ByName");
    // A change of case only leaves the NO_CASE entry where it is; it is
    // still found and deleted with the record.
    ExpectSameOrder(table.IndexOrder("ByCode"), {a, m, z}, "case only");
    // The row now says ABC while the entry was made for abc; deleting must still find it.
    table.Delete(a);
    ExpectSameOrder(table.IndexOrder("ByCode"), {m, z}, "deleted");
}

TEST(RecordIndexKeysTest, UpdateOfAMissingEntryRaises) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    const TZODRecordID id = table.Insert(Amount(1));
    FixtureCursor& cursor = table.Cursor();
    table.Position(cursor, id);
    // The old image names a key the index does not hold for the record.
    table.Write(Amount(2), cursor.OldRecordBuffer);
    // The old image says 2, while the only entry of the record was made for 1, so the entry to be
    // moved cannot be found.
    ExpectZODError([&] { table.Index("ByAmount").UpdateKey(cursor, true); }, kErrIndexUpdateMissing,
                   EngineMessage("Index error: cannot delete entry. Entry not found", kErrIndexUpdateMissing));
    // Equal full keys change nothing, whatever the entries.
    table.Write(Amount(5), cursor.OldRecordBuffer);
    table.Write(Amount(5), cursor.RecordBuffer);
    // Both images say 5, which is not in the index at all. No error comes, because equal keys end
    // the update before any search.
    table.Index("ByAmount").UpdateKey(cursor, true);
    table.Index("ByAmount").UpdateKey(cursor, false);
    // The record still has its one entry, made when it was inserted with amount 1.
    ExpectSameOrder(table.IndexOrder("ByAmount"), {id}, "unchanged");
}

TEST(RecordIndexKeysTest, CompareRecordKeysTakesTheLeadingColumnsAsked) {
    IndexTable table;
    // The first column ignores case and the second runs in descending order, so each column has a
    // rule of its own to show.
    table.Create({{"ByCodeAmount", {{ixCode, 1000, false, true}, {ixAmount, 1000, true}}}});
    TZODBTreeRecordIndex& index = table.Index("ByCodeAmount");
    const std::vector<uint8_t> a = table.Buffer({.code = "abc", .amount = 1});
    const std::vector<uint8_t> b = table.Buffer({.code = "ABC", .amount = 2});
    // One column: abc and ABC are equal without regard to case, and the differing amounts are not
    // reached.
    EXPECT_EQ(index.CompareRecordKeys(a.data(), b.data(), 1), 0);
    // With two columns the amounts decide: 1 is less than 2, but the column descends, so the row
    // with 1 comes later.
    EXPECT_EQ(index.CompareRecordKeys(a.data(), b.data(), 2), 1) << "amount descending";
    EXPECT_EQ(index.CompareRecordKeys(a.data(), b.data(), 0), 1) << "0: every column";
    // 9 is more than the two columns there are and acts like all of them; with the arguments
    // swapped the sign turns.
    EXPECT_EQ(index.CompareRecordKeys(b.data(), a.data(), 9), -1);
}

// ---- Storage ----------------------------------------------------------------------

TEST(RecordIndexStorageTest, AnIndexAddedToAFilledTableHoldsEveryRecord) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    std::mt19937 rng(99);
    for (int32_t i = 0; i < 400; ++i) table.Insert(RandomRow(rng, i));
    // The 400 rows are already there, so the entries must come from reading the table, not from
    // later inserts.
    table.AddIndex({"ByName", {{ixName, 6}, {ixPad}}});
    // A tree of at least three levels ensures that pages above the leaves were split or filled
    // too.
    EXPECT_GE(table.Depth("ByName"), 3);
    ExpectSameOrder(table.IndexOrder("ByName"), table.ModelOrder("ByName"), "filled");
    table.CheckIntegrity("ByName");

    TZODBTreeRecordIndex& index = table.Index("ByName");
    // Rebuilding over a full tree must replace its entries; if the old ones stayed, each record
    // would appear twice.
    index.RebuildIndex(table.Cursor());
    ExpectSameOrder(table.IndexOrder("ByName"), table.ModelOrder("ByName"), "rebuilt");
    // The radix is the number of entries of key size plus 4 that fit in 4096 bytes, rounded down:
    // a key of 100 bytes would give 4096 / 104 = 39.
    EXPECT_EQ(index.GetKeyPathRadix(), 4096 / (index.KeyRef().KeySize + 4));

    const int32_t root = index.IndexDef.RootPageNo;
    index.EmptyIndex(table.SessionID());
    EXPECT_TRUE(table.IndexOrder("ByName").empty());
    // Emptying keeps the root page in place, so the page number in the index definition stays
    // valid.
    EXPECT_EQ(index.IndexDef.RootPageNo, root);
    table.CheckIntegrity("ByName");
}

TEST(RecordIndexStorageTest, DroppingAnIndexGivesBackEveryPage) {
    IndexTable table;
    // The table starts without any index, so the difference in used pages comes from the one added
    // below.
    table.Create({});
    std::mt19937 rng(5);
    for (int32_t i = 0; i < 300; ++i) table.Insert(RandomRow(rng, i));
    TZODMemoryPageManager& pages = table.Table().Pages();
    const int32_t before = pages.UsedBits().SetBitCount();
    const int32_t id = table.AddIndex({"ByPad", {{ixPad}, {ixName}}});
    // The session's changes are applied before the pages are counted, here and again after the
    // drop, so that both counts are taken in the same state.
    pages.ApplyChanges(table.SessionID());
    // The tree must have taken well over a single page; otherwise the equal counts at the end
    // would say little about freeing the inner pages and leaves.
    EXPECT_GT(pages.UsedBits().SetBitCount(), before + 10);
    {
        // The lock is held for the drop and released at the end of this block, before the changes
        // are applied.
        TZODDatabaseLock lock(*table.Cursor().DatabaseData);
        table.Table().DeleteIndex(id, &table.Cursor());
    }
    pages.ApplyChanges(table.SessionID());
    // Any page of the tree that was not given back would leave this count higher than at the
    // start.
    EXPECT_EQ(pages.UsedBits().SetBitCount(), before);
}

// ---- Errors ------------------------------------------------------------------------

TEST(RecordIndexErrorsTest, AnIndexWithoutTreeRaisesInvalidPageNumber) {
    IndexTable table;
    table.Create({{"ByAmount", {{ixAmount}}}});
    const TZODRecordID id = table.Insert(Amount(1));
    FixtureCursor& cursor = table.Cursor();
    table.Position(cursor, id);
    // The old image gets another amount than the current one. With equal keys UpdateKey would
    // return early and the missing tree would go unnoticed.
    table.Write(Amount(2), cursor.OldRecordBuffer);
    TZODBTreeRecordIndex index(*table.Table().IndexManager);
    TZODIndexDef def;
    IndexTable::FillIndexDef(def, {"Loose", {{ixAmount}}, true});
    index.OpenIndex(def);
    // Everything below relies on this: a root page number of -1 means that no tree has been
    // created.
    ASSERT_EQ(index.IndexDef.RootPageNo, -1);

    const int32_t session = table.SessionID();
    std::vector<uint8_t> buffer = table.Buffer(Amount(1));
    TZODKeyPath path;
    TZODRecordID found;
    // Stands on an existing record, neither at BOF nor at EOF, so the missing root is the only
    // obstacle.
    auto request = [&](uint8_t mode) {
        TZODNavigation navigation;
        navigation.Mode = mode;
        navigation.Buffer = buffer.data();
        navigation.RecordID = id;
        return navigation;
    };
    // A complete condition on one column, amount at least 1, so that the scan and the estimate
    // have no reason to fail before they reach the tree.
    TZODScanSearchCondition condition(true);
    condition.Operator = ctGreaterOrEqual;
    condition.KeyBuffer = buffer.data();
    condition.FieldCount = 1;
    struct Case {
        const char* name;
        std::function<void()> call;
        int32_t code;
        const char* message;
    };
    // Some operations raise the code of another one, because they begin with it: GetRecNo that of
    // the search, SetRecNo and the forward scan that of First, the backward scan that of Last.
    // DeleteKey and UpdateKey report a missing entry instead of a page number.
    const Case cases[] = {
        {"DropIndex", [&] { index.DropIndex(session); }, kErrIndexDropNoRoot, "Invalid page number"},
        {"EmptyIndex", [&] { index.EmptyIndex(session); }, kErrIndexEmptyNoRoot, "Invalid page number"},
        {"First", [&] { index.First(session, path); }, kErrIndexFirstNoRoot, "Invalid page number"},
        {"Last", [&] { index.Last(session, path); }, kErrIndexLastNoRoot, "Invalid page number"},
        {"GetRecord",
         [&] {
             TZODNavigation n = request(nmNext);
             // The navigation is a local of the case, because GetRecord takes it by reference and
             // writes to it.
             index.GetRecord(session, n, nullptr, 0);
         },
         kErrIndexGetRecordNoRoot, "Invalid page number"},
        {"FindRecordPosition", [&] { index.FindRecordPosition(session, id, buffer.data(), path); },
         kErrIndexFindNoRoot, "Invalid page number"},
        {"GetRecNo", [&] { index.GetRecNo(session, id, buffer.data()); }, kErrIndexFindNoRoot,
         "Invalid page number"},
        {"SetRecNo", [&] { index.SetRecNo(session, found, 1); }, kErrIndexFirstNoRoot, "Invalid page number"},
        {"EstimateRecordCount", [&] { index.EstimateRecordCount(session, &condition, 10, nullptr); },
         kErrIndexEstimateNoRoot, "Invalid page number"},
        {"IsKeyFree", [&] { index.IsKeyFree(session, buffer.data()); }, kErrIndexUniquenessNoRoot,
         "Invalid page number"},
        {"InsertKey", [&] { index.InsertKey(cursor); }, kErrIndexInsertNoRoot, "Invalid page number"},
        {"GetRecordNearKey",
         [&] {
             TZODNavigation n = request(nmNext);
             index.GetRecordNearKey(session, n, nullptr, 0);
         },
         kErrIndexNearKeyNoRoot, "Invalid page number"},
        {"ScanStep forward",
         [&] {
             auto position = index.CreateScanPosition();
             index.ScanStep(session, true, true, &condition, nullptr, nullptr, found, position.get());
         },
         kErrIndexFirstNoRoot, "Invalid page number"},
        {"ScanStep backward",
         [&] {
             auto position = index.CreateScanPosition();
             // A backward scan starts from the last entry, so it fails with the code of Last even
             // without a condition.
             index.ScanStep(session, true, false, nullptr, nullptr, nullptr, found, position.get());
         },
         kErrIndexLastNoRoot, "Invalid page number"},
        {"DeleteKey", [&] { index.DeleteKey(cursor); }, kErrIndexDeleteMissing,
         "Index error: cannot delete entry. Entry not found"},
        {"UpdateKey", [&] { index.UpdateKey(cursor, true); }, kErrIndexUpdateMissing,
         "Index error: cannot delete entry. Entry not found"},
        {"GetRecordIDByKeyPath",
         [&] {
             TZODKeyPath one;
             // The path is not empty but names an entry on the root; with no root there is nothing
             // it could point to.
             one.Push(-1, 0, 0);
             index.GetRecordIDByKeyPath(session, one, found);
         },
         kErrIndexPathPosition, "Index error: invalid position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message ends with the native code, so both are checked for each operation;
        // operations with the same text still differ by code.
        ExpectZODError(c.call, c.code, EngineMessage(c.message, c.code));
    }
}

TEST(RecordIndexErrorsTest, BadKeyPathsAndMissingArguments) {
    IndexTable table;
    table.Create({{"ByPad", {{ixPad}}}});
    // The numbers 1000 to 1059 all have four digits, so the text order is also the order of
    // inserting.
    for (int32_t i = 0; i < 60; ++i) table.Insert({.pad = "P" + std::to_string(1000 + i)});
    // The neighbour checks below need a root with leaves under it. With a single page, entry 0 of
    // a path would be the leaf itself.
    ASSERT_GE(table.Depth("ByPad"), 2);
    TZODBTreeRecordIndex& index = table.Index("ByPad");
    const int32_t session = table.SessionID();
    TZODKeyPath empty;
    TZODRecordID found;
    const std::string invalidPosition = "Index error: invalid position";
    // The two codes tell which of the arguments was null.
    ExpectZODError([&] { index.CompareKeyPaths(nullptr, &empty); }, kErrIndexNilKeyPathA,
                   EngineMessage("Nil pointer occured", kErrIndexNilKeyPathA));
    ExpectZODError([&] { index.CompareKeyPaths(&empty, nullptr); }, kErrIndexNilKeyPathB,
                   EngineMessage("Nil pointer occured", kErrIndexNilKeyPathB));
    // An empty path names no entry to step from. This is a wrong use and raises, unlike a step off
    // the end.
    ExpectZODError([&] { index.Next(session, empty); }, kErrIndexStepPosition,
                   EngineMessage(invalidPosition.c_str(), kErrIndexStepPosition));
    ExpectZODError([&] { index.Prior(session, empty); }, kErrIndexStepPosition,
                   EngineMessage(invalidPosition.c_str(), kErrIndexStepPosition));
    ExpectZODError([&] { index.GetRecordIDAtPath(session, empty, found); }, kErrIndexPathPosition,
                   EngineMessage(invalidPosition.c_str(), kErrIndexPathPosition));
    ExpectZODError([&] { index.ApplyDistinct(session, nullptr, 1); }, kErrIndexNilBitmap,
                   EngineMessage("Pointer is nil", kErrIndexNilBitmap));

    // A path that claims more entries on the root than it has, or a first
    // leaf that is not first on the root, runs out of neighbour pages.
    TZODKeyPath path;
    ASSERT_TRUE(index.Last(session, path));
    // The path stands on the last child of the root. One more entry claimed there makes Next
    // believe in a further leaf, which it then cannot find.
    ++path.Entry(0).ItemCount;
    ExpectZODError([&] { index.Next(session, path); }, kErrIndexNextPage,
                   EngineMessage("Index error: invalid page number", kErrIndexNextPage));
    // Fetched anew, since the path was altered for the check before.
    ASSERT_TRUE(index.First(session, path));
    // The leaf is the first one, but the root entry now claims to be the second. Prior therefore
    // looks for a leaf to the left, and there is none.
    path.Entry(0).ItemNo = 1;
    ExpectZODError([&] { index.Prior(session, path); }, kErrIndexPriorPage,
                   EngineMessage("Index error: invalid page number", kErrIndexPriorPage));

    // Ordinal paths must end on a leaf entry.
    ASSERT_TRUE(index.First(session, path));
    TZODKeyPath shortPath;
    // Too short: it ends on the root, while the tree has at least two levels.
    shortPath.Push(-1, 0, 0);
    TZODKeyPath beyond;
    beyond.Assign(path);
    // Item numbers start at 0, so the item count itself is one past the last entry of the root.
    beyond.Entry(0).ItemNo = path.Entry(0).ItemCount;
    TZODKeyPath deeper;
    deeper.Assign(path);
    // Too long: one level more than the tree has below its leaf.
    deeper.Push(-1, 0, 0);
    for (const TZODKeyPath* bad : {&shortPath, &beyond, &deeper})
        ExpectZODError([&] { index.GetRecordIDByKeyPath(session, *bad, found); }, kErrIndexPathPosition,
                       EngineMessage(invalidPosition.c_str(), kErrIndexPathPosition));
}

} // namespace
} // namespace btree_record_index_edge_test
} // namespace zod

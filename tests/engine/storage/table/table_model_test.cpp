// Randomized model test of the table layer: random inserts, updates and
// deletes on a table with four indexes (a primary key, a NO_CASE name, a
// descending amount, a unique code whose keys keep only a prefix that every
// value shares) and an autoincrement field, checked after every batch
// against a plain reference model: the records, every index walked both
// ways, record numbers, key searches, and the count of a filtered cursor
// whose bitmap lives through the changes.
#include "tests/engine/storage/table/table_fixture.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/constraint_defs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <random>

namespace zod::testing {
namespace table_model_test {
namespace {

// Drives a real table through random changes and keeps a map of rows, keyed by record slot, as the
// truth to compare it with. Each step inserts, updates or deletes; the change goes to the table
// first and enters the map only once the table accepts it, and a refusal must carry the error code
// that the map predicts. Every 100 steps the table is read back through each index and compared.
// One random generator picks steps, rows and probes, so a seed repeats a run only while the order
// of draws is unchanged. The enum values are field positions and must follow the AddField order.
enum Field : int32_t { fID, fName, fAmount, fCode, fRowNo };

// An empty optional stands for NULL, kept apart from an empty text or a zero amount. The slot,
// rid.PageNo(), is the row's key in the model.
struct Row {
    int32_t id = 0;
    std::optional<std::string> name;
    // Whole quarters are exact in binary floating point: 7 is stored as 1.75 and reads back as 7,
    // so rows can be compared with ==.
    std::optional<int32_t> quarters; // Amount = quarters / 4
    std::string code;
    int64_t rowNo = 0;
    TZODRecordID rid;
};

// The cast to unsigned char is needed because toupper is undefined for a negative char.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// -1, 0, 1 of two values; NULL (nullopt) first.
template <typename T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    // Handles every case with a missing value, so the next line never dereferences an empty
    // optional. Two NULLs are equal and fall back to slot order.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// The order of each index, ties by record slot.
using Order = int (*)(const Row&, const Row&);
// The keys must match the index names given in SetUp, since Verify passes each of them to
// UseIndex. ByAmount negates the ascending result, which also moves NULL to the end: 2, 1, -1,
// NULL.
const std::map<std::string, Order> kIndexOrders = {
    {"PK", [](const Row& a, const Row& b) { return a.id < b.id ? -1 : (a.id > b.id ? 1 : 0); }},
    {"ByName",
     [](const Row& a, const Row& b) {
         // Folding makes "aB" and "Ab" equal, so such names must come out in slot order, just as
         // the NO_CASE index has to give them.
         auto up = [](const Row& r) { return r.name ? std::optional<std::string>(Upper(*r.name)) : std::nullopt; };
         return CompareOptional(up(a), up(b));
     }},
    {"ByAmount", [](const Row& a, const Row& b) { return -CompareOptional(a.quarters, b.quarters); }},
    {"ByCode", [](const Row& a, const Row& b) { return a.code.compare(b.code) < 0 ? -1 : (a.code == b.code ? 0 : 1); }},
};

// Filter callback; data must point to the field definitions. NULL and zero amounts are hidden, and
// the model's own test, quarters > 0, must stay in step with this rule.
bool AmountPositive(const uint8_t* buffer, void* data) {
    const auto& defs = *static_cast<const TZODFieldDefs*>(data);
    if (IsFieldNull(buffer, fAmount)) return false;
    TZODVariant v;
    ReadRecordField(defs.GetFieldDef(fAmount), fAmount, buffer, v, true);
    return v.GetAsDouble() > 0;
}

// writer_ makes the inserts and updates, while filtered_ stays open on the same table and has to
// notice changes that did not go through it. The test parameter is the random seed.
class TableModel : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        database_.RegisterSession(session_);
        TZODFieldDefs fields;
        AddField(fields, "ID", adtInteger, 0);
        AddField(fields, "Name", adtString, 20);
        AddField(fields, "Amount", adtFloat, 0);
        AddField(fields, "Code", adtString, 40);
        AddField(fields, "RowNo", adtAutoInc, 0);
        TZODIndexDefs indexes;
        TZODConstraintDefs constraints;
        auto index = [&](const char* name, const char* field, bool unique, bool primary, bool desc, bool noCase,
                         int32_t maxSize) {
            TZODIndexDef& def = indexes.AddIndexDef();
            def.Name = name;
            def.Unique = unique;
            def.Primary = primary;
            def.Columns.push_back({field, desc, noCase, maxSize});
            AddIndexConstraint(def, constraints);
        };
        index("PK", "ID", true, true, false, false, 20);
        index("ByName", "Name", false, false, false, true, 20);
        index("ByAmount", "Amount", false, false, true, false, 20);
        // Every generated code starts with the six letters PREFIX, so the kept part of the key
        // cannot tell two codes apart. Order and uniqueness are still expected to follow the whole
        // code.
        index("ByCode", "Code", true, false, false, false, 6);
        writer_ = std::make_unique<FixtureCursor>(database_, session_, "Ledger");
        writer_->Create(fields, indexes, constraints);
        writer_->Open();
        // Opened in capitals though created as "Ledger", so the table must be found whatever the
        // case of its name.
        filtered_ = std::make_unique<FixtureCursor>(database_, session_, "LEDGER");
        filtered_->Open();
        filtered_->OnFilterRecord = AmountPositive;
        // Points into the cursor itself, so the definitions live as long as the cursor that calls
        // the filter.
        filtered_->OnFilterRecordData = &filtered_->FieldDefs;
        random_.seed(GetParam());
    }

    // The alphabet must not be empty, or the modulo below would divide by zero.
    std::string RandomText(const char* alphabet, int length) {
        std::string s;
        const size_t n = std::strlen(alphabet);
        for (int i = 0; i < length; ++i) s += alphabet[random_() % n];
        return s;
    }
    // The ranges are narrow on purpose of collisions: 300 IDs and 8 * 8 * 8 = 512 codes make
    // duplicates frequent. About one name in five and one amount in seven is NULL; amounts run
    // from -5.00 to 5.00. rowNo and rid stay unset until the table assigns them.
    Row RandomRow() {
        Row row;
        row.id = static_cast<int32_t>(random_() % 300);
        if (random_() % 5 != 0) row.name = RandomText("abcABC", 1 + static_cast<int>(random_() % 3));
        if (random_() % 7 != 0) row.quarters = static_cast<int32_t>(random_() % 41) - 20;
        row.code = "PREFIX" + RandomText("ABCDEFGH", 3);
        return row;
    }

    // A variant that gets no value is written as NULL, so an update also clears a name or amount
    // the old record had. RowNo is left out because the table fills it.
    static void Write(FixtureCursor& cursor, const Row& row) {
        auto set = [&](int32_t field, const TZODVariant& v) { cursor.SetFieldValue(v, field, nullptr, true); };
        TZODVariant id;
        id.SetAsInteger(row.id);
        set(fID, id);
        TZODVariant name;
        if (row.name) name.SetAsString(*row.name);
        set(fName, name);
        TZODVariant amount;
        if (row.quarters) amount.SetAsDouble(*row.quarters / 4.0);
        set(fAmount, amount);
        TZODVariant code;
        code.SetAsString(row.code);
        set(fCode, code);
    }
    static Row Read(FixtureCursor& cursor) {
        Row row;
        TZODVariant v;
        cursor.GetFieldValue(v, fID, true);
        row.id = v.GetAsInteger();
        cursor.GetFieldValue(v, fName, true);
        if (!v.IsNull()) row.name = v.GetAsString();
        cursor.GetFieldValue(v, fAmount, true);
        // The cast loses nothing, as the stored amounts are whole quarters: -1.25 * 4 is exactly
        // -5.
        if (!v.IsNull()) row.quarters = static_cast<int32_t>(v.GetAsDouble() * 4);
        cursor.GetFieldValue(v, fCode, true);
        row.code = v.GetAsString();
        cursor.GetFieldValue(v, fRowNo, true);
        row.rowNo = v.GetAsLargeInt();
        row.rid = cursor.RecordID;
        return row;
    }
    // The native code a change of `row` (at `self`, or a new row) must be
    // refused with, 0 when it must pass.
    int32_t ExpectedRefusal(const Row& row, const Row* self) const {
        // IDs are checked against the whole model before any code. A row may share its ID with one
        // record and its code with another, and 30319 is then expected whichever of them has the
        // lower slot.
        for (const auto& [slot, other] : model_) {
            // A record under update may keep its own ID and code, so it is not compared with
            // itself.
            if (self != nullptr && slot == self->rid.PageNo()) continue;
            if (other.id == row.id) return 30319;
        }
        for (const auto& [slot, other] : model_) {
            if (self != nullptr && slot == self->rid.PageNo()) continue;
            if (other.code == row.code) return 30320;
        }
        return 0;
    }
    // Positions by record ID in plain record order, hence the index is switched off first. The BOF
    // and EOF flags are cleared since an earlier walk can have left the cursor at an end.
    static void MoveTo(FixtureCursor& cursor, const Row& row) {
        if (cursor.IndexID != -1) cursor.UseIndex("");
        cursor.RecordID = row.rid;
        cursor.IsBOF = cursor.IsEOF = false;
        ASSERT_EQ(cursor.Step(gmCurrent), grOK);
    }
    // The model must not be empty, or the modulo divides by zero. The result refers into model_,
    // so callers copy it before they change or erase the entry.
    const Row& AnyRow() {
        auto it = model_.begin();
        std::advance(it, static_cast<long>(random_() % model_.size()));
        return it->second;
    }

    void InsertOne() {
        Row row = RandomRow();
        writer_->Prepare();
        Write(*writer_, row);
        // Predicted from the model before it changes. A duplicate has to throw with this very
        // code; an accepted one fails on the check after Insert.
        const int32_t refusal = ExpectedRefusal(row, nullptr);
        try {
            ASSERT_TRUE(writer_->Insert());
            ASSERT_EQ(refusal, 0) << "insert of a duplicate passed";
        } catch (const EZODException& e) {
            ASSERT_EQ(e.NativeError(), refusal) << e.what();
            return;
        }
        row.rid = writer_->RecordID;
        TZODVariant v;
        writer_->GetFieldValue(v, fRowNo, true);
        row.rowNo = v.GetAsLargeInt();
        // Only growth is required, not steps of one, so a number used up by a refused insert would
        // be no failure.
        EXPECT_GT(row.rowNo, lastRowNo_);
        lastRowNo_ = row.rowNo;
        model_[row.rid.PageNo()] = row;
    }
    void UpdateOne() {
        if (model_.empty()) return;
        const Row old = AnyRow();
        MoveTo(*writer_, old);
        Row changed = RandomRow();
        // Half the updates keep the ID and, by a separate draw, half keep the code. This covers
        // unchanged unique values, which must not count as duplicates of themselves.
        if (random_() % 2 != 0) changed.id = old.id;
        if (random_() % 2 != 0) changed.code = old.code;
        // An update is expected to leave the record in its slot and its autoincrement value alone;
        // Verify compares both.
        changed.rid = old.rid;
        changed.rowNo = old.rowNo;
        const int32_t refusal = ExpectedRefusal(changed, &old);
        try {
            ASSERT_TRUE(writer_->Update([&] { Write(*writer_, changed); }));
            ASSERT_EQ(refusal, 0) << "update to a duplicate passed";
        } catch (const EZODException& e) {
            ASSERT_EQ(e.NativeError(), refusal) << e.what();
            return;
        }
        model_[old.rid.PageNo()] = changed;
    }
    void DeleteOne() {
        if (model_.empty()) return;
        // Half the deletes go through the filtered cursor, whose bitmap must
        // stay right; it sees only records with a positive amount.
        const Row row = AnyRow();
        const bool visible = row.quarters && *row.quarters > 0;
        // The draw is made only for a visible row, since && stops early. A hidden row must go
        // through writer_, because MoveTo on the filtered cursor would not get grOK for it.
        FixtureCursor& cursor = visible && random_() % 2 != 0 ? *filtered_ : *writer_;
        MoveTo(cursor, row);
        ASSERT_TRUE(cursor.Delete());
        model_.erase(row.rid.PageNo());
    }

    std::vector<Row> Sorted(const std::string& indexName) const {
        std::vector<Row> rows;
        for (const auto& [slot, row] : model_) rows.push_back(row);
        const Order order = kIndexOrders.at(indexName);
        // The sort has to be stable: std::sort could swap rows with equal keys and make the
        // comparison fail on a correct table.
        std::stable_sort(rows.begin(), rows.end(), [order](const Row& a, const Row& b) { return order(a, b) < 0; });
        return rows; // ties stay in slot order: the model is keyed by slot
    }
    static void ExpectSameRows(const std::vector<Row>& expected, const std::vector<Row>& actual,
                               const std::string& what) {
        ASSERT_EQ(expected.size(), actual.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            const Row& e = expected[i];
            const Row& a = actual[i];
            ASSERT_TRUE(e.rid == a.rid && e.id == a.id && e.name == a.name && e.quarters == a.quarters &&
                        e.code == a.code && e.rowNo == a.rowNo)
                << what << " differs at " << i << ": expected ID " << e.id << ", found ID " << a.id;
        }
    }
    // Starts before the first or after the last record, so the first step lands on an end record.
    // A backward walk is reversed, letting both directions be checked against one expected list.
    // An empty index name means record order.
    std::vector<Row> Walk(FixtureCursor& cursor, const std::string& indexName, bool forward) {
        cursor.UseIndex(indexName);
        if (forward)
            cursor.SetToBegin();
        else
            cursor.SetToEnd();
        std::vector<Row> rows;
        while (cursor.Step(forward ? gmNext : gmPrior) == grOK) rows.push_back(Read(cursor));
        if (!forward) std::reverse(rows.begin(), rows.end());
        return rows;
    }

    // Not a pure check: it draws from random_ and may delete one record at the end, so calling it
    // more or less often changes the rest of the run.
    void Verify() {
        const std::string where = "seed " + std::to_string(GetParam()) + ", step " + std::to_string(step_);
        ASSERT_EQ(writer_->TableData->InternalGetRecordCount(*writer_), static_cast<int64_t>(model_.size())) << where;
        std::vector<Row> bySlot;
        for (const auto& [slot, row] : model_) bySlot.push_back(row);
        ExpectSameRows(bySlot, Walk(*writer_, "", true), where + ": record order");
        for (const auto& [name, order] : kIndexOrders) {
            const std::vector<Row> expected = Sorted(name);
            ExpectSameRows(expected, Walk(*writer_, name, true), where + ": " + name + " forward");
            ExpectSameRows(expected, Walk(*writer_, name, false), where + ": " + name + " backward");
        }
        // Record numbers along the primary key.
        const std::vector<Row> byID = Sorted("PK");
        writer_->UseIndex("PK");
        for (int probe = 0; probe < 5 && !byID.empty(); ++probe) {
            const size_t k = random_() % byID.size();
            // Record numbers start at 1, so the row at k = 0 has number 1.
            writer_->TableData->SetRecNo(*writer_, static_cast<int64_t>(k + 1));
            ASSERT_EQ(writer_->Step(gmCurrent), grOK);
            ASSERT_EQ(Read(*writer_).id, byID[k].id) << where;
            ASSERT_EQ(writer_->TableData->GetRecNo(*writer_), static_cast<int64_t>(k + 1)) << where;
        }
        // Key searches on the primary key.
        writer_->UseIndex("PK");
        std::vector<uint8_t> key(static_cast<size_t>(writer_->KeyBufferSize));
        writer_->KeyBuffer = key.data();
        for (int probe = 0; probe < 5; ++probe) {
            // Drawn from the same 0 to 299 as the row IDs, so the probes can both hit and miss.
            const auto id = static_cast<int32_t>(random_() % 300);
            writer_->InitKeyBuffer(key.data());
            TZODVariant v;
            v.SetAsInteger(id);
            writer_->SetFieldValue(v, fID, key.data(), true);
            const bool exists = std::any_of(model_.begin(), model_.end(), [&](const auto& e) { return e.second.id == id; });
            ASSERT_EQ(writer_->TableData->FindKey(*writer_, ctEqual), exists) << where << ", ID " << id;
            if (exists) {
                ASSERT_EQ(writer_->Step(gmCurrent), grOK);
                EXPECT_EQ(Read(*writer_).id, id);
            }
        }
        // The vector is local, so the cursor must not keep a pointer to it after this function.
        writer_->KeyBuffer = nullptr;
        // The filtered cursor's count, from its bitmap; a delete through
        // that cursor keeps the bitmap valid, so the next count needs no
        // new scan and is still right.
        auto positives = [&] {
            return std::count_if(model_.begin(), model_.end(),
                                 [](const auto& e) { return e.second.quarters && *e.second.quarters > 0; });
        };
        ASSERT_EQ(filtered_->TableData->GetRecordCount(*filtered_), positives()) << where;
        auto visible = std::find_if(model_.begin(), model_.end(),
                                    [](const auto& e) { return e.second.quarters && *e.second.quarters > 0; });
        if (visible != model_.end()) {
            // Copied, because the erase below destroys the entry that visible points to.
            const Row row = visible->second;
            MoveTo(*filtered_, row);
            ASSERT_TRUE(filtered_->Delete());
            model_.erase(row.rid.PageNo());
            // Checked before counting again, since a count that had to rebuild the bitmap could
            // still be right and hide the loss.
            EXPECT_TRUE(filtered_->Bitmap()->Built && !filtered_->Bitmap()->IsOutdated()) << where;
            ASSERT_EQ(filtered_->TableData->GetRecordCount(*filtered_), positives()) << where;
        }
    }

    // Declared before the cursors built on it: members are destroyed in reverse order, so the
    // cursors go first.
    FixtureDatabaseData database_;
    TZODBaseSession session_;
    std::unique_ptr<FixtureCursor> writer_;
    std::unique_ptr<FixtureCursor> filtered_;
    std::map<int32_t, Row> model_; // by record slot
    std::mt19937 random_;
    int64_t lastRowNo_ = 0;
    // A member rather than a loop variable so that Verify can name the step in its messages.
    int step_ = 0;
};

TEST_P(TableModel, RandomChangesKeepRecordsIndexesAndBitmapsInStep) {
    for (step_ = 1; step_ <= 1500; ++step_) {
        // Of eight outcomes four insert, two update and two delete, so the table tends to grow.
        // Unique IDs cap it at 300 records, and refusals become more frequent as it fills.
        const auto dice = random_() % 8;
        if (dice < 4)
            InsertOne();
        else if (dice < 6)
            UpdateOne();
        else
            DeleteOne();
        // A failed ASSERT in a helper leaves only that helper, so the loop must ask and stop
        // before the model and the table drift further apart.
        if (HasFatalFailure()) return;
        if (step_ % 100 == 0) {
            Verify();
            if (HasFatalFailure()) return;
        }
    }
}

// Fixed seeds make a failure repeatable, as std::mt19937 gives the same sequence on every
// platform.
INSTANTIATE_TEST_SUITE_P(Seeds, TableModel, ::testing::Values(1u, 7u, 2024u));

} // namespace
} // namespace table_model_test
} // namespace zod::testing

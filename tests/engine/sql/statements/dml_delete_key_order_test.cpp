// Runs of DELETE statements over consecutive primary-key ranges of a table
// whose indexes see the deleted rows in ascending order (the key), in
// descending order (a column falling as the key rises), scattered (a column
// that jumps) and as runs of duplicates, on a database file shared by two
// connections: between the deletes the other connection inserts rows next
// to the range that is deleted next and deletes rows of it, and commits.
// After every statement both connections find, through every index, exactly
// the rows left: a delete never misses or takes an entry because its index
// searches start where the previous delete's ended.
#include "tests/engine/sql/statements/dml_test_support.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zod::testing {
namespace dml_delete_key_order_test {
namespace {

constexpr const char* kPath = "/db/key_order.zdb";
constexpr int32_t kRows = 900;

// The indexed columns of row `a`: falling, scattered, duplicate, and a text
// that falls too.
struct Row {
    int32_t a;
    int32_t down() const { return 100000 - a; }
    int32_t scattered() const { return (a * 37) % 1009; }
    int32_t dup() const { return a / 10; }
    std::string text() const { return "t" + std::to_string(100000 - a) + std::string(200, 'x'); }
};

std::string Insert(const std::vector<int32_t>& ids) {
    std::string sql = "INSERT INTO T VALUES ";
    for (size_t i = 0; i < ids.size(); ++i) {
        const Row r{ids[i]};
        sql += (i == 0 ? "(" : ", (") + std::to_string(r.a) + ", " + std::to_string(r.down()) + ", " +
               std::to_string(r.scattered()) + ", " + std::to_string(r.dup()) + ", '" + r.text() + "')";
    }
    return sql;
}

class DmlDeleteKeyOrderTest : public ::testing::Test {
protected:
    DmlDeleteKeyOrderTest() {
        CreateDmlDatabaseFile(files_, kPath, clock_);
        first_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
        first_->MakeTable("T",
                          {{"A", adtInteger}, {"DOWN", adtInteger}, {"SC", adtInteger}, {"DUP", adtInteger},
                           {"TX", adtString, 220}},
                          {"A"}, {"DOWN", "SC", "DUP", "TX"});
        second_ = std::make_unique<DmlConnection>(DmlEngine::Disk, files_, kPath, clock_, true);
    }

    // Every index of `db` finds exactly the rows of `model`.
    void ExpectRows(DmlConnection& db, const std::map<int32_t, bool>& model, const char* who) {
        SCOPED_TRACE(who);
        Rows expected;
        for (const auto& [a, present] : model)
            if (present) expected.push_back({std::to_string(a)});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(db.Sorted("SELECT A FROM T"), expected);
        EXPECT_EQ(db.Sorted("SELECT A FROM T WHERE A >= -1000000"), expected) << "primary key";
        EXPECT_EQ(db.Sorted("SELECT A FROM T WHERE DOWN <= 1000000"), expected) << "falling";
        EXPECT_EQ(db.Sorted("SELECT A FROM T WHERE SC >= 0"), expected) << "scattered";
        EXPECT_EQ(db.Sorted("SELECT A FROM T WHERE DUP >= -1000000"), expected) << "duplicates";
        EXPECT_EQ(db.Sorted("SELECT A FROM T WHERE TX >= 't'"), expected) << "text";
    }

    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_{clock_};
    platform::MemoryFileSystem files_;
    std::unique_ptr<DmlConnection> first_;
    std::unique_ptr<DmlConnection> second_;
};

TEST_F(DmlDeleteKeyOrderTest, RangeAfterRangeWithTheOtherConnectionsChangesBetween) {
    std::map<int32_t, bool> model;
    std::vector<int32_t> all;
    for (int32_t a = 1; a <= kRows; ++a) {
        all.push_back(a);
        model[a] = true;
    }
    ASSERT_EQ(first_->Exec(Insert(all)), kRows);

    struct Step {
        int32_t from;
        int32_t to;
    };
    // Ascending ranges, then ranges walking back down, each deleted by the
    // first connection.
    const Step steps[] = {{200, 259}, {260, 319}, {320, 321}, {322, 400}, {700, 760}, {640, 699}, {580, 639}};
    int32_t extra = 5000;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "A BETWEEN " << s.from << " AND " << s.to);
        // The other connection puts rows back right at both ends of the
        // range about to go (where earlier ranges left gaps) and one far
        // off, deletes one inside it, and commits.
        std::vector<int32_t> added = {extra++};
        for (int32_t a : {s.from - 1, s.to + 1})
            if (!model[a]) added.push_back(a);
        for (int32_t a : added) model[a] = true;
        ASSERT_EQ(second_->Exec(Insert(added)), static_cast<int64_t>(added.size()));
        const int32_t inside = (s.from + s.to) / 2;
        const bool insideThere = model[inside];
        EXPECT_EQ(second_->Exec("DELETE FROM T WHERE A = " + std::to_string(inside)), insideThere ? 1 : 0);
        model[inside] = false;

        int64_t expectedCount = 0;
        for (auto& [a, present] : model) {
            if (a >= s.from && a <= s.to && present) {
                ++expectedCount;
                present = false;
            }
        }
        EXPECT_EQ(first_->Exec("DELETE FROM T WHERE A BETWEEN " + std::to_string(s.from) + " AND " +
                               std::to_string(s.to)),
                  expectedCount);
        ExpectRows(*first_, model, "the deleting connection");
        ExpectRows(*second_, model, "the other connection");
        if (::testing::Test::HasFailure()) return;
    }
    // The deleted rows go in again: the unique index took every key out.
    std::vector<int32_t> gone;
    for (const auto& [a, present] : model)
        if (!present && a >= 1) gone.push_back(a);
    ASSERT_EQ(second_->Exec(Insert(gone)), static_cast<int64_t>(gone.size()));
    for (int32_t a : gone) model[a] = true;
    ExpectRows(*first_, model, "after the rows came back");
}

} // namespace
} // namespace dml_delete_key_order_test
} // namespace zod::testing

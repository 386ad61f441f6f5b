// The TIN-matching request id of a return is never one another return of
// the table holds: a draw that meets one is drawn again, whether the
// return is typed in the window or arrives with an id of its own (the
// copies of an import from another client and of a roll forward). The
// window's draws come from a scripted source that meets a clash first;
// the 1099-R's returns keep distinct ids the same way.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/bulk_tin_id.h"
#include "formkit/window/tax_child_entry.h"
#include "platform/variant/variant.h"
#include "tests/shell/window_screenshot.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <QLineEdit>

#include <cstdint>
#include <deque>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

class BulkTinIdTest : public TaxChildTest {
protected:
    TTaxChild& OpenNec() { return OpenForm(kFormNEC); }
    TTaxChild& OpenForm(int formType) {
        Start();
        TTaxChild* form = Open(formType);
        if (form == nullptr) throw std::logic_error("no form window");
        form->Entry().Source = [this]() -> uint64_t {
            if (draws_.empty()) {
                ADD_FAILURE() << "more draws than scripted";
                return 0;
            }
            const uint64_t next = draws_.front();
            draws_.pop_front();
            return next;
        };
        return *form;
    }

    // The draw that gives the id `id`.
    static uint64_t DrawOf(int32_t id) { return static_cast<uint64_t>(id - 1); }

    static std::vector<int32_t> StoredIds(TTaxChild& form) {
        std::vector<int32_t> ids;
        platform::TDataSet& returns = form.GetDataSet();
        for (returns.First(); !returns.Eof(); returns.Next()) ids.push_back(returns.FieldByName("BulkTinId").AsInteger());
        return ids;
    }

    std::deque<uint64_t> draws_;
};

TEST_F(BulkTinIdTest, ATypedReturnDrawsAgainUntilItsIdIsUnused) {
    TTaxChild& form = OpenNec();
    draws_ = {DrawOf(1001)};
    AddReturn(form, "FIRST");
    draws_ = {DrawOf(1002)};
    AddReturn(form, "SECOND");
    ASSERT_EQ(StoredIds(form), (std::vector<int32_t>{1001, 1002}));

    // Both earlier ids drawn first, then a free one.
    draws_ = {DrawOf(1001), DrawOf(1002), DrawOf(1003)};
    QTest::mouseClick(&Button("sbNewRecipient"), Qt::LeftButton);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(returns.State(), platform::dsInsert);
    returns.FieldByName("TINType").SetAsString("EIN");
    returns.FieldByName("Street").SetAsString("1 MAIN ST");
    returns.FieldByName("State").SetAsString("CA");
    returns.FieldByName("TIN").SetAsString("300000009");
    auto* name = qobject_cast<QLineEdit*>(form.EditorOf("Name1"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("THIRD"));
    QTest::mouseClick(&Button("sbOK"), Qt::LeftButton);
    ASSERT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_TRUE(draws_.empty());
    const std::vector<int32_t> ids = StoredIds(form);
    EXPECT_EQ(std::multiset<int32_t>(ids.begin(), ids.end()), (std::multiset<int32_t>{1001, 1002, 1003}));
    shell::testing::ExpectWindowLooksRight(*window_, "bulk_tin_id_typed");
}

// A return that arrives with an id keeps it while no other return holds
// it, and gets a new one when one does.
TEST_F(BulkTinIdTest, AReturnArrivingWithAnIdInUseGetsAnUnusedOne) {
    TTaxChild& form = OpenNec();
    draws_ = {DrawOf(2001)};
    AddReturn(form, "HELD");
    const struct {
        const char* name;
        int32_t carried;
        std::deque<uint64_t> draws; // after the one of the new record
        int32_t stored;
    } cases[] = {
        {"an unused id stays", 2500, {}, 2500},
        {"an id in use is drawn anew", 2001, {DrawOf(2001), DrawOf(2002)}, 2002},
        {"no id is drawn", 0, {DrawOf(2003)}, 2003},
    };
    platform::TDataSet& returns = form.GetDataSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draws_ = {DrawOf(3000 + static_cast<int32_t>(returns.RecordCount()))};
        draws_.insert(draws_.end(), c.draws.begin(), c.draws.end());
        // As an import copies another return's columns into a new one.
        returns.Append();
        for (const auto& [column, value] : std::vector<std::pair<const char*, std::string>>{
                 {"Id", kClient}, {"TINType", "EIN"}, {"TIN", "300000010"}, {"Name1", c.name},
                 {"Street", "1 MAIN ST"}, {"State", "CA"}})
            returns.FieldByName(column).SetAsString(value);
        returns.FieldByName("BulkTinId").SetAsInteger(c.carried);
        returns.Post();
        EXPECT_TRUE(draws_.empty());
        ASSERT_TRUE(returns.Locate("Name1", platform::Variant::FromString(c.name), {}));
        EXPECT_EQ(returns.FieldByName("BulkTinId").AsInteger(), c.stored);
    }
    const std::vector<int32_t> ids = StoredIds(form);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
}

// The ids an import reads once stand for the table: an id they hold is
// confirmed on the table before it is drawn past, so one whose return
// left the table meanwhile is given again; one the table holds is not.
TEST_F(BulkTinIdTest, AnIdTheRunHoldsIsConfirmedOnTheTable) {
    TTaxChild& form = OpenNec();
    draws_ = {DrawOf(1001)};
    AddReturn(form, "HELD");
    BulkTinIdsInUse inUse(form.ReturnTable());
    EXPECT_TRUE(inUse.Holds(1001));
    inUse.Add(4000); // as the id of a return deleted since
    const struct {
        const char* name;
        int32_t carried;
        std::deque<uint64_t> draws;
        int32_t given;
    } cases[] = {
        {"left the table", 4000, {}, 4000},
        {"on file", 1001, {DrawOf(1001), DrawOf(4001)}, 4001},
    };
    platform::TDataSet& returns = form.GetDataSet();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draws_ = {DrawOf(5000)};
        returns.Append();
        returns.FieldByName("BulkTinId").SetAsInteger(c.carried);
        draws_ = c.draws;
        GiveUnusedBulkTinId(form.ReturnTable(), [&form] { return form.Entry().NextRandom(); }, &inUse);
        EXPECT_TRUE(draws_.empty());
        EXPECT_EQ(returns.FieldByName("BulkTinId").AsInteger(), c.given);
        returns.Cancel();
    }
}

// The 1099-R's returns as an import adds them, with a source that repeats
// itself: each keeps an id no other holds.
TEST_F(BulkTinIdTest, Form1099RReturnsKeepDistinctIdsWhenTheDrawsRepeat) {
    constexpr int kForm1099R = 13;
    TTaxChild& form = OpenForm(kForm1099R);
    platform::TDataSet& returns = form.GetDataSet();
    const struct {
        const char* name;
        int32_t carried; // 0: none set
        std::deque<uint64_t> draws;
        int32_t stored;
    } cases[] = {
        {"JANE DOE", 0, {DrawOf(5001)}, 5001},
        {"JOHN ROE", 0, {DrawOf(5001), DrawOf(5001), DrawOf(5002)}, 5002},
        // The new record's own draw, then the carried id's clash drawn
        // past.
        {"CARRIED IN USE", 5002, {DrawOf(5100), DrawOf(5002), DrawOf(5001), DrawOf(5003)}, 5003},
        {"CARRIED FREE", 5010, {DrawOf(5200)}, 5010},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        draws_ = c.draws;
        returns.Append();
        for (const auto& [column, value] : std::vector<std::pair<const char*, std::string>>{
                 {"Id", kClient}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", c.name},
                 {"Street", "1 MAIN ST"}, {"State", "CA"}, {"DistCode", "7"}})
            returns.FieldByName(column).SetAsString(value);
        if (c.carried != 0) returns.FieldByName("BulkTinId").SetAsInteger(c.carried);
        returns.Post();
        EXPECT_TRUE(draws_.empty());
        ASSERT_TRUE(returns.Locate("Name1", platform::Variant::FromString(c.name), {}));
        EXPECT_EQ(returns.FieldByName("BulkTinId").AsInteger(), c.stored);
    }
    const std::vector<int32_t> ids = StoredIds(form);
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size());
}

} // namespace
} // namespace formkit::testing

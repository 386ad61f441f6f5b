// Tests of File > Apportion... as a run over a real year database's 1098
// table: every return, void ones included, gets its exact share of the
// co-operative's five totals and the client's dates, box 7 only when asked,
// in one transaction that an error part way rolls back whole.
#include "forms/mortgage/coop_apportion_run.h"

#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace forms::mortgage::testing::coop_apportion_run_test {
namespace {

// Ten-thousandths of a dollar, the scale SetAsCurrency and AsCurrency work in here: Usd(502, 73)
// is 5027300.
constexpr int64_t Usd(int64_t dollars, int64_t cents = 0) { return dollars * 10000 + cents * 100; }
const double kJan1 = platform::EncodeDate(2024, 1, 1);
const double kJul1 = platform::EncodeDate(2024, 7, 1);
const double kDec31 = platform::EncodeDate(2024, 12, 31);
// Built from the dates above, which must stay declared before it, because namespace constants of
// one file are initialized from top to bottom.
const TaxYearDays k2024{.start = kJan1, .end = kDec31};

// The client of the issue: 1,000 shares, interest 10,000.00, principal
// 0.10, the other three 1,000.00, box 7 checked.
const CoopClient kClient{.totalShares = 1000, .mortgageInterest = Usd(10000), .principal = Usd(0, 10),
                         .amortization = Usd(1000), .realEstateTaxes = Usd(1000), .capitalReserve = Usd(1000),
                         .originationDate = platform::EncodeDate(2010, 5, 3),
                         .acquisitionDate = platform::EncodeDate(2024, 2, 1), .propertyIndicator = true};

// Passes the calls on to the data module's real transaction and counts them, so a test can check
// both the calls made and what the table holds afterwards.
class CountedTransaction final : public ApportionTransaction {
public:
    explicit CountedTransaction(datamodel::TQLDM& module) : module_(module) {}
    void Start() override {
        // Counted before the module is called, so a call that throws is counted as well.
        ++starts;
        module_.StartTransaction();
    }
    void Commit() override {
        ++commits;
        module_.Commit();
    }
    void Rollback() override {
        ++rollbacks;
        module_.Rollback();
    }
    int starts = 0, commits = 0, rollbacks = 0;

private:
    // Held by reference: the module must outlive this object.
    datamodel::TQLDM& module_;
};

// The defaults let a list stop after the two dates for a plain owner, who pays full maintenance
// and whose return is not void.
struct Owner {
    std::string tin;
    double shares;
    double from;
    double to;
    double percent = 100;
    bool isVoid = false;
};

// What a stored return holds after the run.
struct Stored {
    // Filled by position in StoredReturns and in the expected tables, so the order counts: capital
    // reserve stands before real estate taxes.
    int64_t interest, principal, amortization, capital, taxes;
    bool box7;
    // Whether the origination date is stored at all, not which date it is; the same holds for the
    // acquisition date below.
    bool originated;
    bool acquired;
    // Lets EXPECT_EQ compare whole maps of returns in one step.
    bool operator==(const Stored&) const = default;
};

class ApportionRun : public datamodel::testing::YearDatabaseTest {
protected:
    // The base class goes first, since the table is created in the year database and the
    // transaction needs dm_. The six owners cover a full year, a half year, the two half-cent
    // cases, a void return and half maintenance.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "C001");
        returns_ = &Table("T003C001");
        returns_->Open();
        for (const Owner& owner : {Owner{"111111111", 100, kJan1, kDec31}, Owner{"222222222", 100, kJul1, kDec31},
                                   Owner{"333333333", 250, kJan1, kDec31}, Owner{"444444444", 750, kJan1, kDec31},
                                   Owner{"555555555", 100, kJan1, kDec31, 100, true},
                                   Owner{"666666666", 100, kJan1, kDec31, 50}}) {
            returns_->Append();
            returns_->FieldByName("TIN").SetAsString(owner.tin);
            returns_->FieldByName("TotalShares").SetAsFloat(owner.shares);
            returns_->FieldByName("OwnedFrom").SetAsDateTime(owner.from);
            returns_->FieldByName("OwnedTo").SetAsDateTime(owner.to);
            returns_->FieldByName("MntPaidPct").SetAsFloat(owner.percent);
            returns_->FieldByName("Void").SetAsBoolean(owner.isVoid);
            // Every return starts with 1.00 of interest and box 7 clear, values no expected share
            // equals, so a return the run skipped or a rollback that worked shows up in the
            // comparison.
            returns_->FieldByName("Interest").SetAsCurrency(Usd(1));
            returns_->FieldByName("PropertyIndicator").SetAsBoolean(false);
            returns_->Post();
        }
        transaction_ = std::make_unique<CountedTransaction>(*dm_);
    }

    // Reads the table through an object of its own rather than through returns_, so the tests see
    // stored records and not the state of the table the run worked on. The map is keyed by TIN,
    // which makes the comparison independent of record order but needs the TINs to be distinct.
    std::map<std::string, Stored> StoredReturns() {
        zod::TZODTable table;
        table.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        table.SetTableName("T003C001");
        table.Open();
        std::map<std::string, Stored> stored;
        for (table.First(); !table.Eof(); table.Next()) {
            // Captures the table by reference, so it reads whatever record the loop stands on.
            const auto amount = [&](const char* field) { return table.FieldByName(field).AsCurrency(); };
            stored[table.FieldByName("TIN").AsString()] = {
                amount("Interest"), amount("Principal"), amount("Amortization"), amount("CapitalReserve"),
                amount("RETax"), table.FieldByName("PropertyIndicator").AsBoolean(),
                !table.FieldByName("Origination").IsNull(), !table.FieldByName("Acquisition").IsNull()};
        }
        table.Close();
        return stored;
    }

    zod::TZODTable& Returns() { return *returns_; }
    std::unique_ptr<CountedTransaction> transaction_;

private:
    zod::TZODTable* returns_ = nullptr;
};

TEST_F(ApportionRun, EveryReturnGetsItsExactShareInOneTransaction) {
    // The result counts the void return too: six owners, six returns.
    EXPECT_EQ(ApportionReturns(Returns(), kClient, k2024, false, *transaction_), 6);
    EXPECT_EQ(transaction_->starts, 1);
    EXPECT_EQ(transaction_->commits, 1);
    EXPECT_EQ(transaction_->rollbacks, 0);
    // Worked by hand: a tenth of each total; 184/366 of a tenth (502.73,
    // 0.00502... of 0.10 is 0.01 x 0.5027 -> 0.01); a quarter and three
    // quarters of 0.10 are the half cents 0.025 -> 0.02 and 0.075 -> 0.08;
    // a void return nothing; half maintenance half a tenth.
    const std::map<std::string, Stored> expected = {
        {"111111111", {Usd(1000), Usd(0, 1), Usd(100), Usd(100), Usd(100), false, true, true}},
        {"222222222", {Usd(502, 73), Usd(0, 1), Usd(50, 27), Usd(50, 27), Usd(50, 27), false, true, true}},
        {"333333333", {Usd(2500), Usd(0, 2), Usd(250), Usd(250), Usd(250), false, true, true}},
        {"444444444", {Usd(7500), Usd(0, 8), Usd(750), Usd(750), Usd(750), false, true, true}},
        {"555555555", {0, 0, 0, 0, 0, false, true, true}},
        {"666666666", {Usd(500), Usd(0, 0), Usd(50), Usd(50), Usd(50), false, true, true}},
    };
    EXPECT_EQ(StoredReturns(), expected);
}

TEST_F(ApportionRun, SetsBox7OnlyWhenAskedAndDatesOnlyWhenTheClientHasThem) {
    CoopClient client = kClient;
    // A date of 0 means the client has none, and the column must stay null instead of receiving a
    // day zero.
    client.originationDate = 0;
    client.acquisitionDate = platform::EncodeDate(2023, 12, 31); // not in the tax year
    // Box 7 is asked for here and the client has it checked, so the flag must change from false on
    // all returns.
    ApportionReturns(Returns(), client, k2024, true, *transaction_);
    for (const auto& [tin, stored] : StoredReturns()) {
        EXPECT_TRUE(stored.box7) << tin;
        EXPECT_FALSE(stored.originated) << tin;
        EXPECT_FALSE(stored.acquired) << tin;
    }
}

// With no shares in the co-operative there is nothing to divide by, and the share must come out as
// 0. The interest was 1.00 before, so a 0 shows that the run wrote it.
TEST_F(ApportionRun, NoCoOperativeSharesGivesEveryReturnZero) {
    CoopClient client = kClient;
    client.totalShares = 0;
    ApportionReturns(Returns(), client, k2024, false, *transaction_);
    for (const auto& [tin, stored] : StoredReturns()) {
        EXPECT_EQ(stored.interest, 0) << tin;
        EXPECT_EQ(stored.taxes, 0) << tin;
    }
}

TEST_F(ApportionRun, AFailureOnTheThirdReturnLeavesEveryReturnAsBefore) {
    // Taken before the run, to be compared with the table after the rollback.
    const std::map<std::string, Stored> before = StoredReturns();
    int calls = 0;
    // The last argument is a callback the run makes as it goes. It throws on its third call, so
    // the run fails part way with work already behind it, and the error must still reach the
    // caller after the rollback.
    EXPECT_THROW(ApportionReturns(Returns(), kClient, k2024, true, *transaction_,
                                  [&calls] {
                                      if (++calls == 3) throw std::runtime_error("disk full");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(transaction_->commits, 0);
    EXPECT_EQ(transaction_->rollbacks, 1);
    // The table must not be left in the middle of an edit, or its next user would inherit a
    // half-changed record.
    EXPECT_EQ(Returns().State(), platform::dsBrowse);
    EXPECT_EQ(StoredReturns(), before);
}

} // namespace
} // namespace forms::mortgage::testing::coop_apportion_run_test

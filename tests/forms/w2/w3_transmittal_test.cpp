// Tests of the W-3 transmittal values over a real year database: the W-3
// mode counts only the returns marked for the W-3, and box 15 takes the
// one state's id, "X" for several states, or a territory employer's id.
#include "forms/w2/w3_transmittal.h"

#include "tests/forms/w2/w2_returns_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms::w2::testing::w3_transmittal_test {
namespace {

class W3TransmittalTest : public W2ReturnsTest {
protected:
    // The base SetUp comes first, for the state-id table is created in the year database it
    // prepares. The table must be open before the first Append. The rows belong to client C001,
    // the id that Of passes on.
    void SetUp() override {
        W2ReturnsTest::SetUp();
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        stateIds_ = &Table("CSID");
        stateIds_->Open();
        for (const auto& [state, id] : std::vector<std::pair<std::string, std::string>>{
                 {"CA", "123-4567-8"}, {"NV", "NV-1"}, {"VI", "660000001"}}) {
            stateIds_->Append();
            stateIds_->FieldByName("ClientID").SetAsString("C001");
            stateIds_->FieldByName("State").SetAsString(state);
            stateIds_->FieldByName("StateID").SetAsString(id);
            stateIds_->Post();
        }
    }
    W3Transmittal Of(bool forW3, std::string_view taxCode = "") {
        return W3TransmittalOf(Returns(), forW3, *stateIds_, "C001", taxCode);
    }

    zod::TZODTable* stateIds_ = nullptr;
};

TEST_F(W3TransmittalTest, TheW3ModeCountsOnlyTheReturnsMarkedForTheW3) {
    // Amounts are ten-thousandths of a dollar: 500000000 is 50,000.00, and with 1,234.50 the sum
    // is 512345000. The third return is marked but void, so neither mode counts it. Without the
    // W-3 filter CA and NV are two states, which gives X and no id although both have a row.
    Append({.texts = {{"TIN", "412345678"}, {"State1", "CA"}}, .amounts = {{"Wages", 500000000}}, .summary = true});
    Append({.texts = {{"TIN", "512345679"}, {"State1", "NV"}}, .amounts = {{"Wages", 12345000}}, .summary = false});
    Append({.texts = {{"TIN", "612345670"}, {"State1", "CA"}}, .amounts = {{"Wages", 10000}}, .isVoid = true,
            .summary = true});
    const W3Transmittal all = Of(false);
    EXPECT_EQ(all.values.formCount, 2);
    EXPECT_EQ(all.values.wages, 512345000);
    EXPECT_EQ(all.values.tinHash, 924691357);
    EXPECT_EQ(all.box15, (W3Box15{"X", ""}));
    const W3Transmittal w3 = Of(true);
    EXPECT_EQ(w3.values.formCount, 1);
    EXPECT_EQ(w3.values.wages, 500000000);
    EXPECT_EQ(w3.box15, (W3Box15{"CA", "123-4567-8"}));
}

TEST_F(W3TransmittalTest, ATerritoryEmployerTakesItsTerritorysId) {
    Append({.texts = {{"TIN", "412345678"}, {"State1", "CA"}}, .amounts = {{"Wages", 10000}}, .summary = true});
    EXPECT_EQ(Of(true, "V").box15, (W3Box15{"CA", "VI/660000001"}));
    // The table has no row for Puerto Rico, so the id stays blank instead of falling back to the
    // one of CA. A blank code, as in the next line, counts as no territory.
    EXPECT_EQ(Of(true, "P").box15, (W3Box15{"CA", ""}));
    EXPECT_EQ(Of(true, " ").box15, (W3Box15{"CA", "123-4567-8"}));
}

} // namespace
} // namespace forms::w2::testing::w3_transmittal_test

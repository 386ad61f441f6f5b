// What every form's FIRE writer shares, as one table over all 28 forms: the
// type of return and amount codes its A record carries, and which of the
// state and local tax fields (723, 735) and the CF/SF code (747) its B
// record writes, with the K records that follow from the code.
#include "efile/fire_writer.h"
#include "platform/base/currency.h"
#include "tests/efile/fire_form_record_test_support.h"
#include "tests/efile/fire_form_writers.h"

#include <cstddef>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace efile::testing {
namespace {

using enum FireStateArea;
using FireRecordsIdentityTest = FireFormRecordTest;

TEST_F(FireRecordsIdentityTest, TypeOfReturnAndAmountCodes) {
    for (const FireFormRow& row : kFireFormRows) {
        SCOPED_TRACE(row.Form);
        const std::unique_ptr<TMagBase> writer = row.Make(Services());
        EXPECT_EQ(writer->TypeOfReturn, row.Type);
        WriteOnePayee(*writer);
        const std::string a = ARecord();
        EXPECT_EQ(Mid(a, 26, 2), (std::string(row.Type) + "  ").substr(0, 2));
        EXPECT_EQ(Mid(a, 28, 18), (std::string(row.Codes) + std::string(18, ' ')).substr(0, 18));
    }
}

// Every form is handed state data; it writes only the fields it has, and a
// K record follows only where its B record names the code (the layout
// checker, run by WriteOnePayee, finds a K record that no B record
// accounts for, and K totals that differ from the B records').
TEST_F(FireRecordsIdentityTest, StateAreaByForm) {
    for (const FireFormRow& row : kFireFormRows) {
        SCOPED_TRACE(row.Form);
        const std::unique_ptr<TMagBase> writer = row.Make(Services());
        writer->StateTaxWithheld = Currency::FromCents(12'345);
        writer->LocalTaxWithheld = Currency::FromCents(678);
        writer->CfsfCode = 6;
        const std::string record = WriteOnePayee(*writer);
        const bool tax = row.Area == TaxOnly || row.Area == TaxAndCfsf;
        const bool cfsf = row.Area == CfsfOnly || row.Area == TaxAndCfsf;
        EXPECT_EQ(Mid(record, 723, 24), tax ? "000000012345000000000678" : std::string(24, ' '));
        EXPECT_EQ(Mid(record, 747, 2), cfsf ? "06" : "  ");
        std::size_t kRecords = 0;
        for (const std::string& written : Records())
            if (!written.empty() && written[0] == 'K') ++kRecords;
        EXPECT_EQ(kRecords, cfsf ? 1u : 0u);
    }
}

} // namespace
} // namespace efile::testing

// What every form's FIRE writer shares, as one table over all 28 forms: the
// type of return and amount codes its A record carries, and which of the
// state and local tax fields (723, 735) and the CF/SF code (747) its B
// record writes, with the K records that follow from the code.
#include "efile/fire_records_1098.h"
#include "efile/fire_records_1099_abc.h"
#include "efile/fire_records_1099_distributions.h"
#include "efile/fire_records_1099_income.h"
#include "efile/fire_records_5498.h"
#include "efile/fire_records_stock.h"
#include "efile/fire_records_w2g.h"
#include "efile/fire_writer.h"
#include "platform/base/currency.h"
#include "tests/efile/fire_form_record_test_support.h"

#include <cstddef>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace efile::testing {
namespace {

// What a form's B record holds at 723-748.
enum class IdentityStateArea {
    None,       // all blank
    TaxOnly,    // state and local tax, no CF/SF code
    CfsfOnly,   // the CF/SF code alone
    TaxAndCfsf, // all three
};

struct IdentityRow {
    const char* Form;
    const char* Type;
    const char* Codes;
    IdentityStateArea Area;
    FormWriterMaker Make;
};

using enum IdentityStateArea;

constexpr IdentityRow kIdentityRows[] = {
    {"1098", "3", "123456", None, &MakeFormWriter<TMag1098>},
    {"1098-C", "X", "46", None, &MakeFormWriter<TMag1098C>},
    {"1098-E", "2", "1", None, &MakeFormWriter<TMag1098E>},
    {"1098-F", "FP", "1234", None, &MakeFormWriter<TMag1098F>},
    {"1098-T", "8", "13457", None, &MakeFormWriter<TMag1098T>},
    {"1099-A", "4", "24", None, &MakeFormWriter<TMag1099A>},
    {"1099-B", "B", "234579ABCD", TaxAndCfsf, &MakeFormWriter<TMag1099B>},
    {"1099-C", "5", "237", None, &MakeFormWriter<TMag1099C>},
    {"1099-CAP", "P", "2", None, &MakeFormWriter<TMag1099CAP>},
    {"1099-DIV", "1", "12356789ABCDEFGHJ", TaxAndCfsf, &MakeFormWriter<TMag1099DIV>},
    {"1099-G", "F", "1245679", TaxAndCfsf, &MakeFormWriter<TMag1099G>},
    {"1099-INT", "6", "12345689ABDE", TaxAndCfsf, &MakeFormWriter<TMag1099INT>},
    {"1099-K", "MC", "12456789ABCDEFG", TaxAndCfsf, &MakeFormWriter<TMag1099K>},
    {"1099-LTC", "T", "12", TaxOnly, &MakeFormWriter<TMag1099LTC>},
    {"1099-MISC", "A", "1234568ABCDEF", TaxAndCfsf, &MakeFormWriter<TMag1099MISC>},
    {"1099-NEC", "NE", "14", TaxAndCfsf, &MakeFormWriter<TMag1099NEC>},
    {"1099-OID", "D", "1234567ABC", TaxAndCfsf, &MakeFormWriter<TMag1099OID>},
    {"1099-PATR", "7", "12345678ABCD", TaxAndCfsf, &MakeFormWriter<TMag1099PATR>},
    {"1099-Q", "Q", "123", None, &MakeFormWriter<TMag1099Q>},
    {"1099-R", "9", "12345689AB", TaxAndCfsf, &MakeFormWriter<TMag1099R>},
    {"1099-S", "S", "25", TaxOnly, &MakeFormWriter<TMag1099S>},
    {"1099-SA", "M", "124", TaxOnly, &MakeFormWriter<TMag1099SA>},
    {"3921", "N", "34", None, &MakeFormWriter<TMag3921>},
    {"3922", "Z", "3458", None, &MakeFormWriter<TMag3922>},
    {"5498", "L", "123456789ABCD", CfsfOnly, &MakeFormWriter<TMag5498>},
    {"5498-ESA", "V", "12", None, &MakeFormWriter<TMag5498ESA>},
    {"5498-SA", "K", "12345", None, &MakeFormWriter<TMag5498SA>},
    {"W-2G", "W", "127", TaxAndCfsf, &MakeFormWriter<TMagW2G>},
};

using FireRecordsIdentityTest = FireFormRecordTest;

TEST_F(FireRecordsIdentityTest, TypeOfReturnAndAmountCodes) {
    for (const IdentityRow& row : kIdentityRows) {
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
    for (const IdentityRow& row : kIdentityRows) {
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

// The payee records of Forms 1099-A, 1099-B, 1099-C and 1099-CAP:
// positions 544-748 of the B record, the 1099-B indicator rules, its state
// and local tax fields, and the type of return each writer files under.
#include "efile/fire_records_1099_abc.h"

#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"
#include "tests/efile/fire_form_record_test_support.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace efile::testing {
namespace {

using Fire1099AbcRecordTest = FireFormRecordTest;

const std::string kAbcChars50 = Repeated("ABCDEFGHIJ", 5);
const std::string kAbcChars80 = Repeated("0123456789", 8);

TEST_F(Fire1099AbcRecordTest, Form1099AFields) {
    const std::vector<FormRecordCase<TMag1099A>> cases = {
        {"every field",
         [](TMag1099A& w) {
             w.PersonallyLiable = true;
             w.AcquisitionDate = platform::EncodeDate(2024, 8, 9);
             w.PropertyDescription = "Lot 4 Maple Ave";
             w.SpecialData = "sd";
         },
         {{547, "1"}, {548, "20240809"}, {556, "LOT 4 MAPLE AVE"}, {663, "SD"}}},
        {"nothing set", [](TMag1099A&) {}, {}},
        {"long texts are cut",
         [](TMag1099A& w) {
             w.PropertyDescription = kAbcChars50;
             w.SpecialData = kAbcChars80;
         },
         {{556, kAbcChars50.substr(0, 39)}, {663, kAbcChars80.substr(0, 60)}}},
    };
    CheckCases<TMag1099A>(cases);
}

TEST_F(Fire1099AbcRecordTest, Form1099BFields) {
    const std::vector<FormRecordCase<TMag1099B>> cases = {
        {"every field",
         [](TMag1099B& w) {
             w.SecondTINNotice = true;
             w.NoncoveredCode = "1";
             w.TermCode = "1";
             w.ProceedsCode = "1";
             w.SaleDate = platform::EncodeDate(2024, 12, 31);
             w.Cusip = "037833100";
             w.PropertyDescription = "100 sh Example Corp";
             w.AcquisitionDate = platform::EncodeDate(2021, 1, 4);
             w.LossNotAllowed = true;
             w.Form8949Box = "a";
             w.Collectibles = true;
             w.FATCA = true;
             w.QOF = true;
             w.SpecialData = "st data";
         },
         {{544, "2111"},
          {548, "20241231"},
          {556, "    037833100"},
          {569, "100 SH EXAMPLE CORP"},
          {608, "20210104"},
          {616, "1A111"},
          {663, "ST DATA"},
          {723, "000000000000000000000000"}}},
        {"nothing set: only the zero tax amounts", [](TMag1099B&) {}, {{723, "000000000000000000000000"}}},
        {"texts keep to their fields",
         [](TMag1099B& w) {
             w.Cusip = "12345678901234567";
             w.PropertyDescription = kAbcChars50;
             w.Form8949Box = "XY";
             w.SpecialData = kAbcChars80;
         },
         {{556, "1234567890123"},
          {569, kAbcChars50.substr(0, 39)},
          {617, "X"},
          {663, kAbcChars80.substr(0, 60)},
          {723, "000000000000000000000000"}}},
    };
    CheckCases<TMag1099B>(cases);
}

// Positions 545, 546 and 547 each hold the one character the form's
// description makes of its check boxes (the combinations are checked with
// the description); the writer places it, cut to one, or leaves a blank.
TEST_F(Fire1099AbcRecordTest, Form1099BIndicatorCodes) {
    struct Row {
        const char* Name;
        const char *Noncovered, *Term, *Proceeds;
        const char* Expected; // 545-547
    };
    const Row rows[] = {
        {"none", "", "", "", "   "},
        {"each alone", "1", "", "", "1  "},
        {"term alone", "", "4", "", " 4 "},
        {"proceeds alone", "", "", "2", "  2"},
        {"all", "2", "4", "2", "242"},
        {"longer codes are cut", "21", "34", "12", "231"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TMag1099B writer(Services());
        writer.NoncoveredCode = row.Noncovered;
        writer.TermCode = row.Term;
        writer.ProceedsCode = row.Proceeds;
        EXPECT_EQ(Mid(WriteOnePayee(writer), 545, 3), row.Expected);
    }
}

TEST_F(Fire1099AbcRecordTest, Form1099BStateAndLocalTax) {
    struct Row {
        const char* Name;
        Currency State, Local;
        int32_t Cfsf;
        const char* Expected; // 723-748
    };
    const Row rows[] = {
        {"state, local and code", Currency::FromCents(123'456), Currency::FromCents(7'890), 6,
         "00000012345600000000789006"},
        {"no code", Currency::FromCents(100), Currency::FromCents(0), 0, "000000000100000000000000  "},
        {"two-digit code", Currency::FromCents(0), Currency::FromCents(5), 45, "00000000000000000000000545"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        TMag1099B writer(Services());
        writer.StateTaxWithheld = row.State;
        writer.LocalTaxWithheld = row.Local;
        writer.CfsfCode = row.Cfsf;
        writer.SpecialData = kAbcChars80;
        const std::string record = WriteOnePayee(writer);
        EXPECT_EQ(Mid(record, 723, 26), row.Expected);
        EXPECT_EQ(Mid(record, 663, 60), kAbcChars80.substr(0, 60)) << "special data stops at 722";
    }
}

TEST_F(Fire1099AbcRecordTest, Form1099CFields) {
    const std::vector<FormRecordCase<TMag1099C>> cases = {
        {"every field",
         [](TMag1099C& w) {
             w.EventCode = "g";
             w.CancellationDate = platform::EncodeDate(2024, 7, 4);
             w.DebtDescription = "Credit card";
             w.PersonallyLiable = true;
             w.SpecialData = "x1";
         },
         {{547, "G20240704"}, {556, "CREDIT CARD"}, {595, "1"}, {663, "X1"}}},
        {"nothing set", [](TMag1099C&) {}, {}},
        {"long texts are cut",
         [](TMag1099C& w) {
             w.EventCode = "GH";
             w.DebtDescription = kAbcChars50;
             w.SpecialData = kAbcChars80;
         },
         {{547, "G"}, {556, kAbcChars50.substr(0, 39)}, {663, kAbcChars80.substr(0, 60)}}},
    };
    CheckCases<TMag1099C>(cases);
}

TEST_F(Fire1099AbcRecordTest, Form1099CAPFields) {
    const std::vector<FormRecordCase<TMag1099CAP>> cases = {
        {"every field",
         [](TMag1099CAP& w) {
             w.TransactionDate = platform::EncodeDate(2024, 2, 1);
             w.SharesExchanged = 1500;
             w.StockClasses = "Class A";
             w.SpecialData = "m";
         },
         {{548, "20240201"}, {608, "00001500"}, {616, "CLASS A"}, {663, "M"}}},
        {"no shares: the count is still written", [](TMag1099CAP&) {}, {{608, "00000000"}}},
        {"classes keep to 10",
         [](TMag1099CAP& w) {
             w.SharesExchanged = 12'345'678;
             w.StockClasses = "Common and preferred";
         },
         {{608, "12345678"}, {616, "COMMON AND"}}},
    };
    CheckCases<TMag1099CAP>(cases);
}

} // namespace
} // namespace efile::testing

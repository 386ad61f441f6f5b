// The 1099-CAP, 1099-PATR and 1099-LTC forms on dot-matrix stationery and
// their 1096 pages, compared byte for byte with streams worked out by hand
// from the forms' line and column tables: the sale's date and count of
// shares (nothing without them), the cooperative's twelve boxes with the
// box 12 amount and type placed by the type's length, the policyholder and
// the insured side by side (the insured's city line or foreign line, the
// date certified as "mmddyyyy"); the 1096 pages' type boxes, the tax
// withheld only on the 1099-PATR's. The hook tokens the forms print are
// the descriptions' own hooks, read from the same made-up return.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_dot_matrix.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using CapPatrLtcDotMatrixTest = GenericPrinterJobTest;

// Each test copies this return and adds its own columns, so a change here shifts the expected text
// of nearly every stream below: the SSN type prints "412345678" as "412-34-5678", and the
// apartment follows the street as "12 ELM ST #4B".
const DotValues kShareholder{
    {"Name1", "JANE Q RECIPIENT"}, {"TINType", "SSN"}, {"TIN", "412345678"}, {"Street", "12 ELM ST"},
    {"Apartment", "4B"},           {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"},
    {"Account", "AC-1"},
};

// The return's own columns as a form's hooks read them.
class DotRecord final : public RecordView {
public:
    // Keeps a reference and copies nothing, so the return must stay at the same address for as
    // long as a hook may read through this record.
    explicit DotRecord(const DotMatrixReturn& values) : values_(values) {}
    std::string Text(std::string_view field) const override { return values_.Text(field); }
    bool Flag(std::string_view field) const override { return values_.Flag(field); }
    // The hooks work with the scaled integer, not with the amount type the return gives.
    int64_t Amount(std::string_view field) const override { return values_.Amount(field).Scaled(); }

private:
    // Not owned: FormReturn stores the record inside a callback of the very return it points to,
    // and an owning pointer here would make the two keep each other alive.
    const DotMatrixReturn& values_;
};

// A return of `texts`, `cents` and `flags` whose date column `dateField`
// holds `date` and whose hook tokens `form`'s hooks give; the filer's
// block in three lines when `threeLines`.
std::unique_ptr<DotMatrixReturn> FormReturn(const FormDescription& form, DotValues texts,
                                            std::map<std::string, int64_t, std::less<>> cents,
                                            std::vector<std::string> flags, std::string_view dateField = {},
                                            platform::TDateTime date = 0, bool threeLines = true) {
    // The return is made on the heap because the Token callback below refers back to it. Handing
    // the unique_ptr to the caller or into a FormCase moves only the pointer, so that reference
    // stays good; a return passed by value could leave it pointing at a dead object.
    auto values = std::make_unique<DotMatrixReturn>(DotReturnOf(std::move(texts), std::move(cents), std::move(flags)));
    if (threeLines) values->Filer = {"ACME PAYER INC", "1 MAIN ST", "CHICAGO IL 60601", "", ""};
    // The column name is copied into the callback, since the view passed in may not outlive this
    // call. A request for any other column gets 0, the value that stands for no date, so a form
    // that asked for the wrong column would print no date and fail its comparison.
    values->Date = [field = std::string(dateField), date](std::string_view asked) {
        return asked == field ? date : platform::TDateTime{0};
    };
    // The callback owns the record through a shared_ptr, as a std::function must be copyable, but
    // holds `form` by reference, so the description has to outlive the return. The one record
    // serves as both record arguments of TokenValue, and a description without hooks answers no
    // token at all.
    values->Token = [&form, record = std::make_shared<DotRecord>(*values)](std::string_view token) {
        return form.hooks != nullptr ? form.hooks->TokenValue(*record, *record, form, token) : std::nullopt;
    };
    return values;
}

// getline drops the "\n" and this puts it back while any "\r" stays in place, so an element can be
// compared directly with a DotLine. A stream ending in "\n" adds no empty last element, which is
// why a form of 22 lines gives exactly 22.
std::vector<std::string> Lines(const std::string& bytes) {
    std::istringstream stream(bytes);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line + "\n");
    return lines;
}

// Compares whole streams, so a lost blank line, a wrong column or an extra byte fails even where
// the visible text is right. Each expected value adds up to 22 lines; the first, for example, has
// 18 down to the account and then 4 empty ones.
TEST_F(CapPatrLtcDotMatrixTest, OneFormOfEachIsTwentyTwoLinesAtTheirColumns) {
    using namespace forms::cap_patr_ltc;
    // Three forms of 22 lines fill the same 66 lines that the 1096 test sets for its single page.
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;

    DotValues cap = kShareholder;
    cap["Classes"] = "COMMON A";
    DotValues patr = kShareholder;
    patr["Box12Type"] = "F8835";
    DotValues ltc = kShareholder;
    for (const auto& [column, value] : std::vector<std::pair<std::string, std::string>>{
             {"InsTIN", "512345678"}, {"InsName1", "JOHN DOE"}, {"InsStreet", "2 ELM ST"}, {"InsCity", "TROY"},
             {"InsState", "NY"}, {"InsZip", "121800001"}})
        ltc[column] = value;
    // Made from `ltc`, so both domestic city lines are still filled in. The foreign case then
    // shows that the two Street3 lines are printed in place of "SPRINGFIELD IL 62701" and "TROY,
    // NY 121800001", and not merely because the cities are empty.
    DotValues abroad = ltc;
    abroad["Street3"] = "TORONTO ON CANADA";
    abroad["InsStreet3"] = "75001 PARIS FRANCE";

    // Holds a unique_ptr and so can be moved but not copied. That is why the cases are pushed one
    // by one: a braced list for the vector would have to copy its elements.
    struct FormCase {
        const char* name;
        std::unique_ptr<DotMatrixReturn> values;
        const DotMatrixForm& form;
        std::string expected;
    };
    std::vector<FormCase> cases;
    // Amounts are given in hundredths, the count of shares too: 500000 prints as "5000.00" in
    // eleven places from column 41, and 150000 as "1500" in nine places without decimals.
    cases.push_back(
        {"1099-CAP: the date, receipts, shares and classes",
         FormReturn(kCapDescription, cap, {{"Receipts", 500000}, {"Shares", 150000}}, {}, "TransactionDate",
                    platform::EncodeDate(2024, 6, 30), false),
         kCapDotMatrix,
         DotEmptyLines(2) + DotLine({{7, "ACME PAYER INC"}}) + DotLine({{42, "06/30/2024"}}) +    // 1-4
             DotLine({{7, "1 MAIN ST"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +                  // 5-6
             DotLine({{7, "Telephone: 312-555-0100"}, {41, "    5000.00"}, {57, "2024"}}) +       // 7
             DotLine() +                                                                        // 8
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "     1500"}, {55, "COMMON A"}}) +
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) + DotEmptyLines(2) +                 // 10-13
             DotLine({{7, "12 ELM ST #4B"}}) + DotLine() +                                      // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}}) + DotLine() + DotLine({{7, "AC-1"}}) +       // 16-18
             DotEmptyLines(4)});                                                                // 19-22
    cases.push_back(
        {"1099-CAP: no date and no shares print nothing there",
         FormReturn(kCapDescription, kShareholder, {{"Receipts", 100}}, {}, "TransactionDate", 0, false),
         kCapDotMatrix,
         DotEmptyLines(2) + DotLine({{7, "ACME PAYER INC"}}) + DotLine() + DotLine({{7, "1 MAIN ST"}}) +
             DotLine({{7, "CHICAGO IL 60601"}}) +
             DotLine({{7, "Telephone: 312-555-0100"}, {41, "       1.00"}, {57, "2024"}}) + DotLine() +
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) + DotLine() +
             DotLine({{7, "JANE Q RECIPIENT"}}) + DotEmptyLines(2) + DotLine({{7, "12 ELM ST #4B"}}) +
             DotLine() + DotLine({{7, "SPRINGFIELD IL 62701"}}) + DotLine() + DotLine({{7, "AC-1"}}) +
             DotEmptyLines(4)});
    cases.push_back(
        {"1099-PATR: every box, a short box 12 type, the notice and the cooperative",
         FormReturn(kPatrDescription, patr,
                    {{"Patronage", 100000}, {"NonPatronage", 200}, {"PerUnitRetain", 300}, {"Federal", 400},
                     {"Redemption", 500}, {"DomesticDeduction", 600}, {"QualifiedPayments", 700},
                     {"QualifiedItems", 800}, {"SSTBItems", 900}, {"InvestmentCredit", 1000},
                     {"WorkOpportunityCredit", 1100}, {"Box12", 123456}},
                    {"SecondTINNotice", "SpecCoop"}),
         kPatrDotMatrix,
         DotEmptyLines(2) + DotLine({{41, "    1000.00"}}) + DotLine({{7, "ACME PAYER INC"}}) +  // 1-4
             DotLine({{7, "1 MAIN ST"}, {41, "       2.00"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +
             DotLine({{7, "Telephone: 312-555-0100"}, {41, "       3.00"}, {57, "2024"}}) + DotLine() +
             DotLine({{9, "36-1234567"}, {26, "412-34-5678"}, {41, "       4.00"}, {55, "       5.00"}}) +
             DotLine() + DotLine({{7, "JANE Q RECIPIENT"}}) +                                   // 10-11
             DotLine({{41, "       6.00"}, {55, "       7.00"}}) + DotLine() +                   // 12-13
             DotLine({{7, "12 ELM ST #4B"}, {41, "       8.00"}, {55, "       9.00"}}) + DotLine() +
             DotLine({{7, "SPRINGFIELD IL 62701"}, {41, "      10.00"}, {55, "      11.00"}}) + DotLine() +
             DotLine({{7, "AC-1"}, {36, "X"}, {41, "    1234.56"}, {52, "/F8835"}, {63, "X"}}) +   // 18
             DotEmptyLines(4)});
    // Both flags of each pair are set, so both X marks must print; neither flag hides the other.
    // Unlike the control report, the form prints the insured's nine ZIP digits whole, "121800001",
    // and puts a comma after the insured's city but none after the recipient's.
    cases.push_back(
        {"1099-LTC: both kinds of payment and illness, certified, qualified",
         FormReturn(kLtcDescription, ltc, {{"Box1", 120000}, {"Box2", 5000}},
                    {"PerDiem", "Reimbursed", "Chronic", "Terminal", "Qualified"}, "Certified",
                    platform::EncodeDate(2024, 7, 4)),
         kLtcDotMatrix,
         DotEmptyLines(3) + DotLine({{7, "ACME PAYER INC"}}) +                                    // 1-4
             DotLine({{7, "1 MAIN ST"}, {41, "    1200.00"}}) + DotLine({{7, "CHICAGO IL 60601"}}) +
             DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}}) +                          // 7
             DotLine({{41, "      50.00"}}) + DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) + // 8-9
             DotLine({{41, "X"}, {46, "X"}, {56, "512-34-5678"}}) +                             // 10
             DotLine({{7, "JANE Q RECIPIENT"}}) + DotLine({{41, "JOHN DOE"}}) + DotLine() +      // 11-13
             DotLine({{7, "12 ELM ST #4B"}, {41, "2 ELM ST"}}) + DotLine() +                    // 14-15
             DotLine({{7, "SPRINGFIELD IL 62701"}, {41, "TROY, NY 121800001"}}) +               // 16
             DotLine({{52, "X"}}) + DotLine({{7, "AC-1"}, {30, "X"}, {52, "X"}, {60, "07042024"}}) +
             DotEmptyLines(4)});
    cases.push_back(
        {"1099-LTC: a foreign return prints both foreign lines whatever the insured's city",
         FormReturn(kLtcDescription, abroad, {{"Box1", 100}}, {"Foreign", "PerDiem"}, "Certified", 0),
         kLtcDotMatrix,
         DotEmptyLines(3) + DotLine({{7, "ACME PAYER INC"}}) + DotLine({{7, "1 MAIN ST"}, {41, "       1.00"}}) +
             DotLine({{7, "CHICAGO IL 60601"}}) + DotLine({{7, "Telephone: 312-555-0100"}, {57, "2024"}}) +
             DotLine() + DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +
             DotLine({{41, "X"}, {56, "512-34-5678"}}) + DotLine({{7, "JANE Q RECIPIENT"}}) +
             DotLine({{41, "JOHN DOE"}}) + DotLine() + DotLine({{7, "12 ELM ST #4B"}, {41, "2 ELM ST"}}) +
             DotLine() + DotLine({{7, "TORONTO ON CANADA"}, {41, "75001 PARIS FRANCE"}}) + DotLine() +
             DotLine({{7, "AC-1"}}) + DotEmptyLines(4)});
    // Each case runs as a job of its own, so the expected stream holds that one form and nothing
    // of the case before.
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->StartJob(c.name);
        PrintDotMatrixForm(*printer_, c.form, *c.values);
        EXPECT_EQ(Bytes(), c.expected);
    }
}

// The 1099-PATR box 12 by the length of its type: the amount's picture
// narrows and the "/" with the type moves left so that a type of 7 to 9
// characters ends at column 59; no type, no "/".
TEST_F(CapPatrLtcDotMatrixTest, ThePatrBoxTwelveIsPlacedByTheLengthOfItsType) {
    using namespace forms::cap_patr_ltc;
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    // With nine characters the amount has 9 places, columns 41 to 49, the "/" stands at 50 and the
    // type fills 51 to 59. With eight the amount has 10 places and the "/" stands at 51; with
    // seven it has 11 places and the "/" stands at 52. Shorter types keep that last layout, and "
    // X  " loses its blanks before printing.
    const struct {
        const char* type;
        std::string line18;
    } cases[] = {
        {"FORM 8835", DotLine({{7, "AC-1"}, {41, "  1234.56"}, {50, "/FORM 8835"}})},
        {"FORM8835", DotLine({{7, "AC-1"}, {41, "   1234.56"}, {51, "/FORM8835"}})},
        {"FORM883", DotLine({{7, "AC-1"}, {41, "    1234.56"}, {52, "/FORM883"}})},
        {"  X  ", DotLine({{7, "AC-1"}, {41, "    1234.56"}, {52, "/X"}})},
        {"", DotLine({{7, "AC-1"}, {41, "    1234.56"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        DotValues texts = kShareholder;
        texts["Box12Type"] = c.type;
        printer_->StartJob(c.type);
        // The temporary return lives to the end of this whole statement, so the callbacks inside
        // it can still be used throughout the printing.
        PrintDotMatrixForm(*printer_, kPatrDotMatrix, *FormReturn(kPatrDescription, texts, {{"Box12", 123456}}, {}));
        const std::vector<std::string> lines = Lines(Bytes());
        ASSERT_EQ(lines.size(), 22U);
        EXPECT_EQ(lines[17], c.line18);
        // Counts the type as written. "  X  " has five characters and the empty type none, so both
        // skip the check, as their text ends before column 59.
        if (std::string(c.type).size() >= 7) {
            // Index 58 is column 59. Trailing blanks and the line end are passed over, so what is
            // found is the last character of the type.
            EXPECT_EQ(lines[17].find_last_not_of(" \r\n"), 58U);
        }
    }
}

// The 1096 pages: the X in each form's type box; the 1099-PATR alone
// prints the tax withheld, and its e-mail address at column 7, not 6.
TEST_F(CapPatrLtcDotMatrixTest, The1096PagesMarkTheirTypeBoxAndOnlyThePatrWithholds) {
    using namespace forms::cap_patr_ltc;
    // A 1096 fills a page alone, and each expected value below adds up to these 66 lines: for the
    // 1099-CAP 10 + 2 + 1 + 3 + 1 + 49, for the other two 10 + 2 + 1 + 7 + 1 + 45.
    printer_->LinesPerPage = 66;
    printer_->FormsPerPage = 1;
    const std::string top = DotLine({{8, "ACME PAYER INC"}}) + DotLine() + DotLine() + // 1-3
                            DotLine({{8, "1 MAIN ST"}}) + DotLine() + DotLine() +      // 4-6
                            DotLine({{8, "CHICAGO IL 60601"}}) + DotLine() +           // 7-8
                            DotLine({{8, "PAT DOE"}, {35, "312-555-0100"}}) +          // 9
                            DotLine();                                                 // 10
    const auto email = [](int column) { return DotLine({{column, "pat@coop.example"}}) + DotLine(); }; // 11-12
    const std::string notWithheld = DotLine({{7, "36-1234567"}, {38, "3"}, {63, "      6234.50"}});
    const struct {
        const char* name;
        const DotMatrixForm& form;
        std::string expected;
    } cases[] = {
        {"1099-CAP", kCapDotMatrix,
         top + email(6) + notWithheld + DotEmptyLines(3) + DotLine({{54, "X"}}) + DotEmptyLines(49)},
        {"1099-PATR", kPatrDotMatrix,
         top + email(7) + DotLine({{7, "36-1234567"}, {38, "3"}, {46, "     100.00"}, {63, "      6234.50"}}) +
             DotEmptyLines(7) + DotLine({{29, "X"}}) + DotEmptyLines(45)},
        {"1099-LTC", kLtcDotMatrix,
         top + email(6) + notWithheld + DotEmptyLines(7) + DotLine({{11, "X"}}) + DotEmptyLines(45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer_->StartJob("1096");
        // The filer is made the same way for all three forms, so the missing tax on two of the
        // pages comes from the form's table and not from an empty amount.
        DotMatrixTransmittal filer = DotMatrixTestFiler("EIN");
        filer.EMail = "pat@coop.example";
        PrintDotMatrixTransmittal(*printer_, c.form, filer);
        EXPECT_EQ(Bytes(), c.expected);
        // After 66 lines the printer's line counter must be back at 0; any other value would make
        // the next page start at the wrong height.
        EXPECT_EQ(printer_->Line, 0);
    }
}

// The alignment sample: the 1099-CAP dates its sale today, the 1099-PATR
// marks its second notice and prints a box 12 type of "XXXXX".
TEST_F(CapPatrLtcDotMatrixTest, TheAlignmentSampleDatesTheSaleMarksTheNoticeAndTypesBoxTwelve) {
    using namespace forms::cap_patr_ltc;
    printer_->LinesPerPage = 22;
    printer_->FormsPerPage = 3;
    // A fixed day is passed in as today, so the expected date does not depend on the clock of the
    // machine that runs the test.
    const platform::TDateTime today = platform::EncodeDate(2025, 1, 31);
    printer_->StartJob("cap");
    // The sample starts from an empty return, so the date found below was put there by
    // DotMatrixAlignmentSample and not by the test's data.
    PrintDotMatrixForm(*printer_, kCapDotMatrix, DotMatrixAlignmentSample(kCapDotMatrix, DotReturnOf({}), today));
    std::vector<std::string> lines = Lines(Bytes());
    ASSERT_EQ(lines.size(), 22U);
    EXPECT_EQ(lines[3].substr(41, 10), "01/31/2025");
    printer_->StartJob("patr");
    PrintDotMatrixForm(*printer_, kPatrDotMatrix, DotMatrixAlignmentSample(kPatrDotMatrix, DotReturnOf({}), today));
    lines = Lines(Bytes());
    ASSERT_EQ(lines.size(), 22U);
    // Index 35 is column 36, where the full 1099-PATR case above has its first X on this line.
    EXPECT_EQ(lines[17].substr(35, 1), "X");
    // Its box 12 type of five "X" after the amount's picture of 8 digits,
    // "/" first, at column 52: the last text of the line.
    EXPECT_EQ(lines[17].substr(51, 6), "/XXXXX");
    // Index 56 is column 57, the "/" at 52 plus five characters. Nothing follows, so the sample
    // leaves out the X that the full 1099-PATR case prints at column 63.
    EXPECT_EQ(lines[17].find_last_not_of(" \r\n"), 56U);
    // This is the first "/" of the line, so none is printed further left, inside the amount's
    // places.
    EXPECT_EQ(lines[17].find('/'), 51U);
    // The 1099-LTC's sample has no such type.
    printer_->StartJob("ltc");
    PrintDotMatrixForm(*printer_, kLtcDotMatrix, DotMatrixAlignmentSample(kLtcDotMatrix, DotReturnOf({}), today));
    EXPECT_EQ(Bytes().find("/XXXXX"), std::string::npos);
}

} // namespace
} // namespace formkit::testing

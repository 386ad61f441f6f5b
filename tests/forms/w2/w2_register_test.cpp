// Tests of the W-2 Register Listing generated over a year database's W-2
// table: two lines a W-2 with its control number, employee ID, entity,
// SSN, city line with the delivery point and both state lines; "<< VOID >>"
// under a VOID W-2, which adds nothing to the hash but is counted; the
// Missing TIN variant listing only empty SSNs and printing no page when
// there are none; and the register's own sort line for entity + control.
#include "forms/w2/w2_register.h"

#include "forms/w2/w2_description.h"
#include "tests/forms/w2/w2_report_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace forms::w2::testing::w2_register_test {
namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

std::string Dump(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

class W2Register : public W2ReportTest {
protected:
    void AppendEmployees() {
        Append({.texts = {{"TIN", "412345678"}, {"TINType", "SSN"}, {"FirstName", "JANE"}, {"LastName", "DOE"},
                          {"Street", "1 MAIN ST"}, {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"},
                          {"DeliveryPoint", "12"}, {"Control", "D000000001"}, {"EmployeeId", "E-17"},
                          {"PaymentEntity", "SALES"}, {"State1", "CA"}, {"Local1", "SACRA"}, {"State2", "NV"}},
                .amounts = {}});
        Append({.texts = {{"TIN", "999999999"}, {"TINType", "SSN"}, {"FirstName", "VOID"}, {"LastName", "ONE"}},
                .amounts = {},
                .isVoid = true});
        Append({.texts = {{"TIN", ""}, {"FirstName", "NO"}, {"LastName", "SSN"}}, .amounts = {}});
        Append({.texts = {{"TIN", "000000000"}, {"FirstName", "ZERO"}, {"LastName", "SSN"}}, .amounts = {}});
    }

    std::vector<report::GeneratedPage> Generate(bool missingTin, const std::string& index = "IX_DEFAULT") {
        return Generate(ReportCursor(index), missingTin);
    }
    std::vector<report::GeneratedPage> Generate(zod::TZODTable& cursor, bool missingTin) {
        TrptW2Register listing(
            formkit::RegisterSources{dm_->Client(), program_, cursor, "W-2 Register Listing", kW2Description,
                                     missingTin});
        title_ = listing.Title();
        const std::unique_ptr<report::ReportPrinter> printer = listing.MakePrinter();
        printer->GenerateAll();
        return printer->Pages();
    }

    std::string title_;
};

TEST_F(W2Register, ListsEachW2OnTwoLines) {
    AppendEmployees();
    const std::vector<std::string> lines = Lines(Generate(false));
    EXPECT_TRUE(HasLine(lines, "CTRL / EID | Employee's Name / Entity | SS Number | Street Address / City | ST | "
                               "Locality"))
        << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "D000000001 | JANE DOE | 412-34-5678 | 1 MAIN ST | CA | SACRA")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "E-17 | SALES | SACRAMENTO CA 95814 DP: 12 | NV")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "<< VOID >> | DP:")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Total employees recorded: | 4")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Hash of social security: | 412345678")) << Dump(lines);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("W-2 Register Listing (2024)") != std::string::npos;
    })) << Dump(lines);
}

TEST_F(W2Register, MissingTinListsOnlyEmptySsns) {
    AppendEmployees();
    const std::vector<std::string> lines = Lines(Generate(true));
    EXPECT_EQ(title_, "W-2 Missing TIN Register");
    EXPECT_TRUE(HasLine(lines, "NO SSN")) << Dump(lines);
    EXPECT_TRUE(HasLine(lines, "Total employees recorded: | 1")) << Dump(lines);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("ZERO SSN"), std::string::npos) << line;
        EXPECT_EQ(line.find("DP:"), std::string::npos) << "no second lines: " << line;
    }
}

// The variant's filter comes off the cursor with the listing; a listing
// that is no variant leaves a filter it did not set where it is.
TEST_F(W2Register, OnlyTheVariantsOwnFilterComesOffWithTheListing) {
    AppendEmployees();
    zod::TZODTable& cursor = ReportCursor();
    EXPECT_TRUE(HasLine(Lines(Generate(cursor, true)), "Total employees recorded: | 1"));
    EXPECT_FALSE(cursor.Filtered());
    EXPECT_EQ(cursor.Filter(), "");

    cursor.SetFilter("TIN = '412345678'");
    cursor.SetFiltered(true);
    const std::vector<std::string> lines = Lines(Generate(cursor, false));
    EXPECT_TRUE(HasLine(lines, "Total employees recorded: | 1")) << Dump(lines);
    EXPECT_TRUE(cursor.Filtered());
    EXPECT_EQ(cursor.Filter(), "TIN = '412345678'");
}

TEST_F(W2Register, MissingTinMakesNoPageWhenEverySsnIsThere) {
    Append({.texts = {{"TIN", "412345678"}, {"LastName", "DOE"}}, .amounts = {}});
    EXPECT_TRUE(Generate(true).empty());
}

TEST_F(W2Register, EntityAndControlSortLineEndsInCtrl) {
    AppendEmployees();
    const std::vector<std::string> lines = Lines(Generate(false, "IX_ENTITYC"));
    EXPECT_TRUE(HasLine(lines, "Sorted by Payment Entity (Dept.) + CTRL")) << Dump(lines);
}

} // namespace
} // namespace forms::w2::testing::w2_register_test

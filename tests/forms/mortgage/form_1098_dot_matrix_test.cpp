// The 1098 on dot-matrix stationery: one return printed byte for byte
// against the 33 lines worked out by hand from the form's line and column
// table (the lender's five-line block, amounts right-aligned in twelve
// columns, the property lines of box 8 at column 41, box 10's first two
// lines cut to 17, box 9 only above one property, six line ends after line
// 27), and box 7 emptying box 8 whatever it holds. Box 8, 9 and 10 come
// from the form's own hooks, as the print job reads them.
#include "formkit/printing/dot_matrix_job.h"

#include "formkit/printing/generic_printer.h"
#include "forms/mortgage/form_1098_hooks.h"
#include "forms/mortgage/form_1098_print_layouts.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/datetime/date_time.h"
#include "tests/formkit/generic_printer_job_fixture.h"
#include "tests/forms/dot_matrix_test_lines.h"
#include "tests/forms/w2c/map_record_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace formkit::testing::form_1098_dot_matrix_test {
namespace {

using forms::mortgage::k1098Description;
using forms::mortgage::k1098DotMatrix;
using forms::mortgage::k1098Hooks;
using Form1098DotMatrixTest = GenericPrinterJobTest;

struct Mortgage {
    DotMatrixReturn values;
    std::shared_ptr<forms::w2::testing::MapRecordView> record;
    std::shared_ptr<forms::w2::testing::MapRecordView> client;
};

// JANE DOE's mortgage: box 8 on two lines, three properties, box 10's two
// typed lines; `propertyIsHome` checks box 7.
Mortgage JaneDoe(bool propertyIsHome) {
    const DotValues texts = {{"Name1", "JANE DOE"},      {"TINType", "SSN"},      {"TIN", "412345678"},
                             {"Street", "1 MAIN ST"},    {"Apartment", "4B"},     {"City", "ALBANY"},
                             {"State", "NY"},            {"Zip", "12207"},        {"Account", "LN-1001"}};
    std::vector<std::string> flags;
    if (propertyIsHome) flags.emplace_back("PropertyIndicator");
    Mortgage mortgage{DotReturnOf(texts, {{"Interest", 500000}, {"Principal", 15000000}, {"Refund", 1000},
                                          {"PointsPaid", 25000}},
                                  flags),
                      std::make_shared<forms::w2::testing::MapRecordView>(),
                      std::make_shared<forms::w2::testing::MapRecordView>()};
    mortgage.values.Date = [](std::string_view field) {
        if (field == "Origination") return platform::EncodeDate(2015, 3, 15);
        if (field == "Acquisition") return platform::EncodeDate(2024, 6, 1);
        return platform::TDateTime{0};
    };
    mortgage.values.Filer = {"ACME LENDING", "MORTGAGE DEPT", "9 PIER RD", "SUITE 2", "ALBANY NY 12207"};
    auto& record = *mortgage.record;
    record.Set("Street", std::string("1 MAIN ST"))
        .Set("Apartment", std::string("4B"))
        .Set("PropertyAddress1", std::string("12 MAPLE ST"))
        .Set("PropertyAddress2", std::string("SPRINGFIELD IL"))
        .Set("NumProperties", std::string("3"))
        .Set("Desc1", std::string("LOT 7 BLOCK 9 MAPLE ACRES"))
        .Set("Desc2", std::string("SOUTH HALF"))
        .Set("PropertyIndicator", propertyIsHome);
    mortgage.values.Token = [record = mortgage.record, client = mortgage.client](std::string_view token) {
        return k1098Hooks.TokenValue(*record, *client, k1098Description, token);
    };
    return mortgage;
}

TEST_F(Form1098DotMatrixTest, OneFormIsThirtyThreeLinesAtItsColumns) {
    printer_->LinesPerPage = 33;
    printer_->FormsPerPage = 2;
    const std::string expected =
        DotEmptyLines(3) +                                                               // 1-3
        DotLine({{7, "ACME LENDING"}}) +                                                 // 4
        DotLine({{7, "MORTGAGE DEPT"}}) +                                                // 5
        DotLine({{7, "9 PIER RD"}}) +                                                    // 6
        DotLine({{7, "SUITE 2"}, {57, "2024"}}) +                                        // 7
        DotLine({{7, "ALBANY NY 12207"}}) +                                              // 8
        DotLine({{7, "Telephone: 312-555-0100"}, {40, "     5000.00"}}) +                // 9
        DotLine() +                                                                      // 10
        DotLine({{40, "   150000.00"}, {56, "03/15/2015"}}) +                            // 11
        DotLine() +                                                                      // 12
        DotLine({{9, "36-1234567"}, {26, "412-34-5678"}}) +                              // 13
        DotLine({{40, "       10.00"}}) +                                                // 14: box 5 zero
        DotLine({{7, "JANE DOE"}}) +                                                     // 15
        DotLine({{40, "      250.00"}}) +                                                // 16: no Name2
        DotLine() +                                                                      // 17: box 7 clear
        DotLine({{7, "1 MAIN ST #4B"}}) +                                                // 18
        DotEmptyLines(2) +                                                               // 19-20
        DotLine({{7, "ALBANY NY 12207"}}) +                                              // 21
        DotLine({{41, "12 MAPLE ST"}}) +                                                 // 22
        DotLine({{41, "SPRINGFIELD IL"}}) +                                              // 23
        DotLine({{23, "LOT 7 BLOCK 9 MAP"}}) +                                           // 24
        DotLine({{11, "3"}, {23, "SOUTH HALF"}}) +                                       // 25
        DotLine() +                                                                      // 26
        DotLine({{7, "LN-1001"}, {69, "06/01/2024"}}) +                                  // 27
        DotEmptyLines(6);                                                                // 28-33
    PrintDotMatrixForm(*printer_, k1098DotMatrix, JaneDoe(false).values);
    EXPECT_EQ(Bytes(), expected);
    // Half the page: the second form of the page follows on line 34.
    EXPECT_EQ(printer_->Line, 33);
    EXPECT_EQ(Bytes().find('\f'), std::string::npos);
}

TEST(Form1098DotMatrixItems, BoxSevenMarksItsBoxAndEmptiesBoxEight) {
    const struct {
        const char* name;
        bool propertyIsHome;
        const char* mark;
        const char* firstLine;
    } cases[] = {{"box 7 clear", false, "", "12 MAPLE ST"}, {"box 7 checked", true, "X", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Mortgage mortgage = JaneDoe(c.propertyIsHome);
        std::string mark = "?";
        std::vector<std::string> property;
        for (const DotMatrixItem& item : k1098DotMatrix.items) {
            if (item.line == 17 && item.column == 42) mark = DotMatrixItemText(item, mortgage.values);
            if (item.column == 41) property.push_back(DotMatrixItemText(item, mortgage.values));
        }
        EXPECT_EQ(mark, c.mark);
        ASSERT_EQ(property.size(), 5U);
        EXPECT_EQ(property[0], c.firstLine);
        for (std::size_t line = 2; line < property.size(); ++line) EXPECT_EQ(property[line], "") << line;
    }
    // The 1096 page marks the 1098's type box on line 17 at column 16.
    EXPECT_EQ(k1098DotMatrix.typeBoxLine, 17);
    EXPECT_EQ(k1098DotMatrix.typeBoxColumn, 16);
    EXPECT_EQ(k1098DotMatrix.linesPerForm, 33);
    EXPECT_EQ(k1098DotMatrix.formsPerPage, 2);
}

// Line 18: the street, with " #" and the apartment unless the client's
// "Suppress printing apartment number" is set, cut to 32 characters.
TEST(Form1098DotMatrixItems, TheStreetLineCarriesTheApartmentUnlessTheClientLeavesItOut) {
    const struct {
        const char* name;
        const char* street;
        const char* apartment;
        bool suppress;
        const char* line;
    } cases[] = {
        {"apartment", "1 MAIN ST", "4B", false, "1 MAIN ST #4B"},
        {"left out", "1 MAIN ST", "4B", true, "1 MAIN ST"},
        {"none", "1 MAIN ST ", "", false, "1 MAIN ST"},
        {"long", "12345 NORTHERN BOULEVARD EXTENSION", "1204", false, "12345 NORTHERN BOULEVARD EXTENSI"},
        {"long, left out", "12345 NORTHERN BOULEVARD EXTENSION", "1204", true, "12345 NORTHERN BOULEVARD EXTENSI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mortgage mortgage = JaneDoe(false);
        mortgage.record->Set("Street", std::string(c.street)).Set("Apartment", std::string(c.apartment));
        mortgage.client->Set("T98SuppressApartment", c.suppress);
        std::string line = "?";
        for (const DotMatrixItem& item : k1098DotMatrix.items)
            if (item.line == 18 && item.column == 7) line = DotMatrixItemText(item, mortgage.values);
        EXPECT_EQ(line, c.line);
    }
}

// The alignment sample fills box 10's two lines with 26 "X" beside the
// names and address of 32; its tokens, read from the sample's own columns
// as the print job gives them, put them on line 24 and 25 cut to 17.
TEST(Form1098DotMatrixItems, TheAlignmentSampleFillsBoxTenWithTwentySixX) {
    DotMatrixReturn sample = DotMatrixAlignmentSample(k1098DotMatrix, JaneDoe(false).values, 0);
    EXPECT_EQ(sample.Text("Desc1"), std::string(26, 'X'));
    EXPECT_EQ(sample.Text("Desc2"), std::string(26, 'X'));
    EXPECT_EQ(sample.Text("Street"), std::string(32, 'X'));
    auto view = std::make_shared<forms::w2::testing::MapRecordView>();
    for (const char* field : {"Desc1", "Desc2", "Street", "Apartment"}) view->Set(field, sample.Text(field));
    const forms::w2::testing::MapRecordView client;
    sample.Token = [view, &client](std::string_view token) {
        return k1098Hooks.TokenValue(*view, client, k1098Description, token);
    };
    std::map<std::pair<int, int>, std::string> texts;
    for (const DotMatrixItem& item : k1098DotMatrix.items)
        texts[{item.line, item.column}] = DotMatrixItemText(item, sample);
    EXPECT_EQ((texts[{24, 23}]), std::string(17, 'X'));
    EXPECT_EQ((texts[{25, 23}]), std::string(17, 'X'));
    EXPECT_EQ((texts[{18, 7}]), std::string(32, 'X'));
}

} // namespace
} // namespace formkit::testing::form_1098_dot_matrix_test

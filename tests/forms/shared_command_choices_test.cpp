// What each form's description answers to the shared print commands that
// used to ask for the form's name: the row of the 1096's type boxes that
// holds its "X" (and so the line it prints on), and the dot-matrix dialog's
// captions, preprinted tax year and W-2 column offset. The import rollup
// and roll-forward choices are checked through their dialogs
// (import_option_dialogs_test.cpp).
#include "formkit/transmittal_1096.h"
#include "tests/forms/program_description_named.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace formkit::testing {
namespace {

TEST(SharedCommandChoicesTest, TheTypeBoxLineOfEachForm) {
    struct Case {
        const char* form;
        float line;
    };
    const Case cases[] = {
        {"5498-SA", 31.5F},   {"1099-NEC", 28.25F},  {"1099-MISC", 28.25F}, {"1099-LTC", 28.25F},
        {"1099-OID", 28.25F}, {"1099-PATR", 28.25F}, {"1099-Q", 28.25F},    {"1099-R", 28.25F},
        {"1099-S", 28.25F},   {"1099-SA", 28.25F},   {"3921", 28.25F},      {"3922", 28.25F},
        {"5498", 28.25F},     {"5498-ESA", 28.25F},  {"1098", 24.75F},      {"1099-INT", 24.75F},
        {"W-2G", 24.75F},     {"1099-A", 24.75F},    {"1095-C", 24.75F},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransmittalTypeBoxLine(ProgramDescriptionNamed(c.form).transmittalTypeBoxRow), c.line) << c.form;
}

TEST(SharedCommandChoicesTest, TheDotMatrixChoicesOfEachForm) {
    struct Case {
        const char* form;
        std::string_view formCaption;
        std::string_view summaryCaption;
        bool preprintedTaxYear;
        bool w2ColumnOffset;
    };
    const Case cases[] = {
        {"1099-NEC", "", "&Summary 1096", true, false}, {"1099-MISC", "", "&Summary 1096", true, false},
        {"1099-R", "", "&Summary 1096", true, false},   {"1099-A", "", "&Summary 1096", true, false},
        {"1099-B", "", "&Summary 1096", true, false},   {"1095-B", "", "&Summary 1096", true, false},
        {"W-2", "", "&Summary W-3", true, true},        {"W-2C", "&Form W-2c", "&Summary W-3c", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        const DotMatrixChoices& choices = ProgramDescriptionNamed(c.form).dotMatrixChoices;
        EXPECT_EQ(choices.formCaption, c.formCaption);
        EXPECT_EQ(choices.summaryCaption, c.summaryCaption);
        EXPECT_EQ(choices.preprintedTaxYear, c.preprintedTaxYear);
        EXPECT_EQ(choices.w2ColumnOffset, c.w2ColumnOffset);
    }
}

} // namespace
} // namespace formkit::testing

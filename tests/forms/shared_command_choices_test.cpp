// What each form's description answers to the shared print commands that
// used to ask for the form's name: the row of the 1096's type boxes that
// holds its "X" (and so the line it prints on), and the dot-matrix dialog's
// captions, preprinted tax year and W-2 column offset; and, over every form
// of the catalog, how it is filed (its e-file kind, first e-file year, part
// in the Combined Federal/State Filing Program and the TIN request of the
// bulk TIN notices) and the PDF file namings it offers. The import rollup
// and roll-forward choices are checked through their dialogs
// (import_option_dialogs_test.cpp); the Summary indicator through the
// windows (every_form_window_test.cpp).
#include "formkit/files/bulk_tin_notices.h"
#include "formkit/printing/transmittal_1096.h"
#include "forms/catalog/program_form_catalog.h"
#include "tests/forms/program_description_named.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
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
        EXPECT_EQ(TransmittalTypeBoxLine(ProgramDescriptionNamed(c.form).totals.transmittalTypeBoxRow), c.line)
            << c.form;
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
        const DotMatrixChoices& choices = ProgramDescriptionNamed(c.form).printing.dotMatrixChoices;
        EXPECT_EQ(choices.formCaption, c.formCaption);
        EXPECT_EQ(choices.summaryCaption, c.summaryCaption);
        EXPECT_EQ(choices.preprintedTaxYear, c.preprintedTaxYear);
        EXPECT_EQ(choices.w2ColumnOffset, c.w2ColumnOffset);
    }
}

// The registry's name of `form`.
std::string_view CatalogName(const FormDescription& form) {
    return datamodel::FormTypes[static_cast<std::size_t>(form.formType)].FormName;
}

TEST(SharedCommandChoicesTest, EachFormIsFiledAsItsAgencyAsks) {
    // The forms Publication 1220 (Part A, Combined Federal/State Filing
    // Program) lets a combined filer file for the states.
    const std::set<std::string_view, std::less<>> combined = {"1099-B",   "1099-DIV",  "1099-G", "1099-INT",
                                                             "1099-K",   "1099-MISC", "1099-NEC", "1099-OID",
                                                             "1099-PATR", "1099-R",   "5498"};
    const std::set<std::string_view, std::less<>> studentForms = {"1098-E", "1098-T"};
    const auto kindOf = [](std::string_view name) {
        if (name == "W-2") return EfileKind::SsaEfw2;
        if (name == "W-2C") return EfileKind::SsaEfw2c;
        if (name == "1095-B" || name == "1095-C") return EfileKind::IrsAir;
        return EfileKind::IrsFire;
    };
    const FormCatalog& catalog = forms::ProgramFormCatalog();
    std::size_t described = 0;
    for (const FormDescription* form : catalog.All()) {
        const std::string_view name = CatalogName(*form);
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(form->efile.filing.efileKind, kindOf(name));
        EXPECT_EQ(form->efile.filing.firstEfileYear, name == "1099-NEC" ? 2020 : name == "1098-F" ? 2019 : 0);
        EXPECT_EQ(form->efile.filing.combinedFederalState, combined.contains(name));
        EXPECT_EQ(BulkTinTakesW9s(catalog, name), studentForms.contains(name));
        ++described;
    }
    EXPECT_EQ(described, 32U) << "every form with a window";
}

TEST(SharedCommandChoicesTest, EachFormOffersItsPdfNamings) {
    struct Case {
        std::string_view form;
        bool control, kiosk, drav;
        std::string_view tinField;
    };
    const Case own[] = {
        {"W-2", true, true, true, "TIN"},
        {"1095-C", true, true, true, "TIN"},
        {"1095-B", true, false, false, "TIN"},
        {"W-2C", false, false, false, "SSN"},
    };
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const std::string_view name = CatalogName(*form);
        SCOPED_TRACE(std::string(name));
        const auto found = std::find_if(std::begin(own), std::end(own), [&](const Case& c) { return c.form == name; });
        const Case expected = found != std::end(own) ? *found : Case{name, false, false, false, "TIN"};
        EXPECT_EQ(form->printing.pdfNaming.control, expected.control);
        EXPECT_EQ(form->printing.pdfNaming.kiosk, expected.kiosk);
        EXPECT_EQ(form->printing.pdfNaming.drav, expected.drav);
        EXPECT_EQ(form->printing.pdfNaming.tinField, expected.tinField);
    }
}

} // namespace
} // namespace formkit::testing

// The data transfers of the 1099-CAP, 1099-PATR and 1099-LTC forms as pure
// functions of their descriptions: the text import's checking pass of one
// line (a table of a column's text against the refusal it gives, with the
// TIN type rules of each form) and the fields a roll forward carries for
// each set of the dialog's options.
#include "datamodel/bad_import_errors.h"
#include "formkit/files/roll_forward_dialog.h"
#include "formkit/files/roll_forward_run.h"
#include "formkit/files/text_import_line.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formkit {
namespace cap_patr_ltc_transfers_test {
namespace {

using forms::cap_patr_ltc::kCapDescription;
using forms::cap_patr_ltc::kLtcDescription;
using forms::cap_patr_ltc::kPatrDescription;
using Texts = std::vector<std::string>;

// A line of `form`'s layout: a recipient of client C001, the 1099-CAP
// date and shares filled, every amount 0, then `changes` (1-based column,
// text) over it.
std::vector<std::string> Line(const FormDescription& form, const std::vector<std::pair<size_t, std::string>>& changes) {
    std::vector<std::string> fields(form.files.textImport->columns.size());
    for (size_t i = 0; i < fields.size(); ++i)
        if (form.files.textImport->columns[i].kind == TextImportKind::Amount) fields[i] = "0";
    fields[0] = "JANE DOE";
    fields[2] = "1 MAIN ST";
    fields[5] = "NY";
    fields[6] = "10001";
    fields[10] = "SSN";
    fields[11] = "412345678";
    if (&form == &kCapDescription) {
        fields[14] = "063024";
        fields[16] = "100";
    }
    fields.back() = "C001";
    for (const auto& [column, text] : changes) fields[column - 1] = text;
    return fields;
}

// What the checking pass says of `line` of `form` as line 2 of a file:
// nothing, the bad data's message, or "too late" with the date and the
// latest date.
std::string Refusal(const FormDescription& form, const std::vector<std::string>& line) {
    try {
        CheckTextImportLine(*form.files.textImport, line, 2, {.TaxYear = 2024});
    } catch (const ETextImportDateTooLate& late) {
        return "too late " + late.Date + " " + late.Latest;
    } catch (const datamodel::EBadImportData& bad) {
        return bad.Message();
    }
    return {};
}

TEST(CapPatrLtcTransfersTest, TheCheckingPassRefusesWhatTheImportPassCouldNotStore) {
    const std::string kMismatchNa = "TIN Type \"N/A\" cannot be used with TIN = \"412345678\"";
    const struct {
        const char* name;
        const FormDescription& form;
        std::vector<std::pair<size_t, std::string>> changes;
        std::string refusal;
    } cases[] = {
        {"1099-CAP as written", kCapDescription, {}, ""},
        {"1099-CAP N/A with a TIN", kCapDescription, {{11, "N/A"}}, ""},
        {"1099-CAP N/A without a TIN", kCapDescription, {{11, "N/A"}, {12, ""}}, ""},
        {"1099-CAP any TIN type text", kCapDescription, {{11, "ITIN"}}, ""},
        {"1099-CAP SSN without a TIN", kCapDescription, {{11, "SSN"}, {12, ""}},
         "TIN Type \"SSN\" cannot be used with TIN = \"\""},
        {"1099-PATR N/A with a TIN", kPatrDescription, {{11, "N/A"}}, kMismatchNa},
        {"1099-PATR an unknown TIN type", kPatrDescription, {{11, "ITIN"}},
         "Unknown TIN Type \"ITIN\"\r(SSN, EIN, or N/A required)"},
        {"1099-LTC N/A with a TIN", kLtcDescription, {{11, "N/A"}}, kMismatchNa},
        {"1099-LTC any TIN type text", kLtcDescription, {{11, "ITIN"}}, ""},
        {"1099-CAP date January 1 of 2026, six characters", kCapDescription, {{15, "010126"}},
         "too late 01/01/2026 12/31/2025"},
        {"1099-CAP date December 31 of 2025", kCapDescription, {{15, "123125"}}, ""},
        {"1099-CAP date with slashes", kCapDescription, {{15, "6/30/2024"}}, ""},
        {"1099-CAP empty date is stored empty", kCapDescription, {{15, ""}}, ""},
        {"1099-CAP empty shares", kCapDescription, {{17, ""}}, "'' is not a valid integer value"},
        {"1099-CAP shares not whole", kCapDescription, {{17, "1.5"}}, "'1.5' is not a valid integer value"},
        {"1099-CAP receipts no number", kCapDescription, {{16, "ten"}}, "'ten' is not a valid floating point value"},
        {"1099-LTC date month 13, eight characters", kLtcDescription, {{29, "13012024"}},
         "Invalid date (13012024)"},
        {"1099-LTC date of six characters", kLtcDescription, {{29, "070424"}}, ""},
        {"1099-LTC date in 2030 taken", kLtcDescription, {{29, "07042030"}}, ""},
        {"1099-LTC unknown payment code leaves both clear", kLtcDescription, {{17, "7"}, {28, "X"}}, ""},
        {"1099-LTC insured ZIP of ten characters", kLtcDescription, {{26, "1218000012"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Refusal(c.form, Line(c.form, c.changes)), c.refusal);
    }
}

// The layouts' widths: a first line one column short is no file of the
// form.
TEST(CapPatrLtcTransfersTest, EachLayoutHasItsColumnCount) {
    const struct {
        const FormDescription& form;
        size_t columns;
    } cases[] = {{kCapDescription, 21}, {kPatrDescription, 33}, {kLtcDescription, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        ASSERT_EQ(c.form.files.textImport->columns.size(), c.columns);
        std::vector<std::string> line = Line(c.form, {});
        EXPECT_NO_THROW(CheckTextImportLine(*c.form.files.textImport, line, 1, {.TaxYear = 2024}));
        line.pop_back();
        EXPECT_THROW(CheckTextImportLine(*c.form.files.textImport, line, 1, {.TaxYear = 2024}),
                     datamodel::EBadImportFile);
    }
}

// The codes of the 1099-LTC's columns 17 and 28: each sets one flag of its
// pair; anything else (empty included) sets neither.
TEST(CapPatrLtcTransfersTest, TheLtcCodesSetOneFlagOfTheirPair) {
    const TextImportColumn& payment = kLtcDescription.files.textImport->columns[16];
    const TextImportColumn& illness = kLtcDescription.files.textImport->columns[27];
    const struct {
        const TextImportColumn& column;
        const char* text;
        const char* field;
    } cases[] = {
        {payment, "1", "PerDiem"}, {payment, "2", "Reimbursed"}, {payment, "3", nullptr}, {payment, "", nullptr},
        {illness, "1", "Chronic"}, {illness, "2", "Terminal"},   {illness, "0", nullptr}, {illness, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextImportCode* code = TextImportCodeOf(c.column, c.text);
        if (c.field == nullptr) {
            EXPECT_EQ(code, nullptr);
        } else {
            ASSERT_NE(code, nullptr);
            EXPECT_EQ(code->field, c.field);
        }
    }
}

// The fields a roll forward carries, by form and options: the indicators
// and last year's boxes only while the year is not initialized, the
// 1099-LTC insured always, the notes unless erased.
TEST(CapPatrLtcTransfersTest, TheRollForwardCarriesByFormAndOptions) {
    const Texts kIndicators = {"CorrectedG", "CorrectedC", "Printed"};
    const struct {
        const char* name;
        const FormDescription& form;
        RollForwardChoices choices;
        Texts carried;
        Texts left;
    } cases[] = {
        {"1099-CAP kept", kCapDescription, {.ZeroNumerics = false},
         {"CorrectedG", "Printed", "TIN", "Account", "TransactionDate", "Receipts", "Shares", "Classes", "Notes"}, {}},
        {"1099-CAP initialized", kCapDescription, {.ZeroNumerics = true}, {"TIN", "Email", "W9Date", "Notes"},
         {"CorrectedG", "Printed", "TransactionDate", "Receipts", "Shares", "Classes"}},
        {"1099-PATR initialized, notes erased", kPatrDescription, {.ZeroNumerics = true, .EraseNotes = true},
         {"TIN", "CFSP", "SecondTINNotice"}, {"Patronage", "Box12", "Box12Type", "SpecCoop", "Notes", "Printed"}},
        {"1099-PATR kept", kPatrDescription, {.ZeroNumerics = false},
         {"Patronage", "SSTBItems", "SpecCoop", "Box12", "Box12Type", "Notes"}, {}},
        {"1099-LTC initialized", kLtcDescription, {.ZeroNumerics = true},
         {"Qualified", "InsTIN", "InsName1", "InsName2", "InsStreet", "InsStreet2", "InsStreet3", "InsCity",
          "InsState", "InsZip", "PerDiem", "Reimbursed", "Chronic", "Terminal", "Certified"},
         {"Box1", "Box2", "Printed"}},
        {"1099-LTC kept", kLtcDescription, {.ZeroNumerics = false}, {"InsTIN", "Box1", "Box2", "Printed"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Texts fields = RollForwardCarriedFields(c.form, c.choices);
        for (const std::string& name : c.carried)
            EXPECT_EQ(std::count(fields.begin(), fields.end(), name), 1) << name;
        for (const std::string& name : c.left) EXPECT_EQ(std::count(fields.begin(), fields.end(), name), 0) << name;
        // The indicators first, last year's boxes last.
        if (!c.choices.ZeroNumerics) {
            EXPECT_EQ((Texts{fields.begin(), fields.begin() + 3}), kIndicators);
            EXPECT_EQ(fields.back(), std::string(c.form.files.rollForward.amounts.back()));
        }
    }
    // Only the 1099-CAP dialog opens with its boxes kept.
    EXPECT_TRUE(kCapDescription.files.rollForwardDialog.keepNumerics);
    EXPECT_FALSE(kPatrDescription.files.rollForwardDialog.keepNumerics);
    EXPECT_FALSE(kLtcDescription.files.rollForwardDialog.keepNumerics);
}

} // namespace
} // namespace cap_patr_ltc_transfers_test
} // namespace formkit

// The preprinted copy A drawer of 1099-MISC, 1099-NEC, 1099-A, 1099-C and
// 1099-S (their dates, 9- and 10-digit amounts and marks too): the form data
// against the job's sheet layouts; a table of items over a return held in
// memory (the text each item draws, its place and font, and the device
// pixel that place is for a 300-dot printer), with the zero rules, the
// marks, full and truncated TINs, the address block against the federal
// copy's own lines, the street cut to 40 characters and the 15-character
// state ID at column 54.5; the placements drawn in a slot with the Copy A
// nudges, read back with pdftotext -bbox; and the drawer of real 1099-MISC
// and 1099-NEC windows over stored returns, driven with a GDI print dialog
// whose boxes are ticked, two returns in the two slots of a sheet.
#include "formkit/printing/preprinted_drawer.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/window/tax_child.h"
#include "forms/acs/acs_descriptions.h"
#include "forms/acs/acs_preprinted.h"
#include "forms/common/form1099_roles.h"
#include "forms/investment/investment_descriptions.h"
#include "forms/investment/investment_preprinted.h"
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "forms/misc_nec/misc_nec_preprinted.h"
#include "forms/retirement/q_sa_print_layouts.h"
#include "platform/datetime/date_time.h"
#include "platform/print/printer.h"
#include "platform/print/printer_canvas.h"
#include "platform/print/printer_list.h"
#include "platform/settings/settings_store.h"
#include "platform/text/trim.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/formkit/map_return_source.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/pdf_inspection.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace preprinted_drawer_test {
namespace {

using forms::misc_nec::kMiscPreprinted;
using forms::misc_nec::kNecPreprinted;

// Ties three descriptions of the same sheet together: the table a form's description points to,
// the slot height written here, and the layout the print job uses to decide when a new sheet
// starts. A form added with a table that disagrees with its job layout would put returns in the
// wrong slot, so each preprinted form belongs in this list with its height.
TEST(PreprintedFormsTest, TheFormsFillTheSheetsOfTheJobsLayouts) {
    struct Case {
        const char* formName;
        const FormDescription* description;
        const PreprintedForm* form;
        // Inches. A form is either 5.5 high, two to an 11-inch sheet, or 11/3 high, three to a
        // sheet. The long decimal is the double nearest to 11/3, because the comparison in the
        // loop is exact and a shortened 3.6667 would fail it.
        double slotHeight;
    };
    const Case cases[] = {
        {"1099-MISC", &forms::misc_nec::kMiscDescription, &kMiscPreprinted, 5.5},
        {"1099-NEC", &forms::misc_nec::kNecDescription, &kNecPreprinted, 3.6666666666666665},
        {"1099-A", &forms::acs::kADescription, &forms::acs::kAPreprinted, 3.6666666666666665},
        {"1099-C", &forms::acs::kCDescription, &forms::acs::kCPreprinted, 3.6666666666666665},
        {"1099-S", &forms::acs::kSDescription, &forms::acs::kSPreprinted, 3.6666666666666665},
        {"1099-B", &forms::investment::kBDescription, &forms::investment::kBPreprinted, 5.5},
        {"1099-DIV", &forms::investment::kDivDescription, &forms::investment::kDivPreprinted, 5.5},
        {"1099-INT", &forms::investment::kIntDescription, &forms::investment::kIntPreprinted, 5.5},
        {"1099-OID", &forms::investment::kOidDescription, &forms::investment::kOidPreprinted, 5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formName);
        // Compares addresses, not contents: the description must point at this very table, so a
        // second table with equal values would not pass.
        EXPECT_EQ(c.description->printing.preprinted, c.form);
        EXPECT_EQ(c.form->slotHeight, c.slotHeight);
        // The drawer's slots are the job's: the job moves to a new sheet
        // after formsPerSheet returns.
        EXPECT_EQ(c.form->formsPerSheet, FormSheetLayoutOf(*c.description).SlotsPerPage);
        // The product is compared with a tolerance because 11/3 has no exact binary form; the
        // slots must fill the sheet's height with nothing left over.
        EXPECT_NEAR(c.form->slotHeight * c.form->formsPerSheet, 11.0, 1e-9);
        EXPECT_EQ(c.form->fontSize, 10);
        // Every item stays inside the form's slot and the paper's width.
        for (const PreprintedItem& item : c.form->items) {
            // Columns count from 1 at the paper's left edge, ten to an inch, so column 85 starts
            // at (85 - 1) / 10 = 8.4 inches, just inside paper 8.5 inches wide. Lines count from 0
            // at the slot's top, six to an inch, which gives a limit of 5.5 x 6 = 33 lines for the
            // tall slot and 22 for the short one.
            EXPECT_GE(item.column, 1.0F);
            EXPECT_LE(item.column, 85.0F);
            EXPECT_GE(item.line, 0.0F);
            EXPECT_LE(item.line, static_cast<float>(c.form->slotHeight * 6));
        }
    }
}

// A return held in memory: flags are "True", amounts as typed.
class MapPreprintedValues final : public PreprintedReturnValues {
public:
    // Takes the map by value and moves it in, so the object owns its columns and does not depend
    // on the case it was built from.
    explicit MapPreprintedValues(ReturnValues values) : values_(std::move(values)) {}

    // The one place the map is read; Flag, Amount and Date go through it. A column that is not in
    // the map and one holding only blanks both come back as the empty text, so a case may leave
    // out what it does not care about.
    std::string Text(std::string_view field) const override {
        const auto found = values_.find(field);
        return found == values_.end() ? std::string() : platform::TrimStr(found->second);
    }
    // Matches the exact spelling "True". A missing column, "False" or any other text counts as a
    // clear flag.
    bool Flag(std::string_view field) const override { return Text(field) == "True"; }
    platform::Currency Amount(std::string_view field) const override {
        return platform::Currency::FromScaled(TenThousandthsOf(Text(field)));
    }
    // Dates typed "mm/dd/yyyy"; none when empty.
    platform::TDateTime Date(std::string_view field) const override {
        // The fixed positions need a two-digit month and day: "03/15/2024" gives year 2024 from
        // position 6, month 3 from position 0 and day 15 from position 3. The length is the only
        // check, so "3/5/2024" with its 8 characters yields 0, no date, while ten characters that
        // are not digits in those places make std::stoi throw.
        const std::string text = Text(field);
        if (text.size() != 10) return 0;
        return platform::EncodeDate(std::stoi(text.substr(6, 4)), std::stoi(text.substr(0, 2)),
                                    std::stoi(text.substr(3, 2)));
    }

private:
    ReturnValues values_;
};

// The choices of a case beyond the return's columns.
enum CaseOption : unsigned {
    // The values are separate bits, so choices are joined with |: kShowZero | kCorrected is 16 + 8
    // = 24. With no bit set, ContextOf describes a copy A without Fed Copy A, with whole TINs,
    // dashes kept and zero amounts suppressed.
    kPlain = 0,
    kFedCopyA = 1U << 0,
    kTruncate = 1U << 1,
    kNoDashes = 1U << 2,
    kCorrected = 1U << 3, // PrintCorrected
    kShowZero = 1U << 4,  // PrefSuppressZero off
};

// Builds the part of the job that does not come from the return's columns. The recipient block
// deliberately says BLOCK in its lines while the returns carry real-looking names, so a
// placement's text tells whether it was taken from the block or from the return itself.
PreprintedContext ContextOf(unsigned options) {
    PreprintedContext context;
    // Five lines, of which a form may print only the first four. That is why the 1099-NEC and
    // 1099-A cases list the fifth, "PORTLAND ME 04101", among the texts that must not appear.
    context.Filer = {"HARBOR POINT LLC", "D/B/A HARBOR BOOKS", "400 DOCK RD", "SUITE 2", "PORTLAND ME 04101"};
    context.FilerTelephone = "Telephone: 207-555-0100";
    context.ClientTINType = "EIN";
    // The same nine digits as the recipient's TIN in the cases below. With dashes the two differ
    // by type, 12-3456789 for the EIN and 123-45-6789 for the SSN; without dashes only their
    // columns, 10 and 27 on the 1099-MISC, tell them apart.
    context.ClientTIN = "123456789";
    context.Recipient = {"", "BLOCK NAME", "BLOCK APT", "BLOCK STREET", "BLOCK STREET 2", "BLOCK CITY"};
    context.FedCopyA = (options & kFedCopyA) != 0;
    context.TruncateTINs = (options & kTruncate) != 0;
    context.SuppressDashes = (options & kNoDashes) != 0;
    context.TaxYearText = "2024";
    // Two independent ways to let a zero amount print: kShowZero turns the suppression off, and
    // kCorrected keeps it on but marks the return as a corrected one. The cases cover each alone;
    // either is enough for "0.00" to be drawn.
    context.ZeroRules = AmountZeroRules{.SuppressZero = (options & kShowZero) == 0,
                                        .PrintCorrected = (options & kCorrected) != 0};
    context.StateLines = forms::kForm1099StateLineColumns;
    context.ClientText = [](std::string_view column) { return std::string(column == "RTN" ? "021000021" : ""); };
    return context;
}

// A text expected among the placements, and the device pixel of its place
// in the first slot of a 300-dot printer without offsets or nudges.
struct Expected {
    // Compared whole, including the blanks in front. Amounts are padded to a fixed width so that
    // their last digits line up: "     1234.50" and "        0.00" are both 12 characters long and
    // start at the same column.
    std::string text;
    float column;
    float line;
    // In points. Most values use 10; some state numbers are drawn in 9 or 8 to fit their box.
    int32_t fontSize;
    int32_t x;
    int32_t y;
};

// Runs each return through PreprintedPlacements and looks up every expected text by its exact
// content, column and line, then checks its font size and the pixel PlaceTextAt makes of it. A
// placement that is drawn but not expected does not fail a case by itself; a text whose absence
// matters has to be listed as absent.
TEST(PreprintedPlacementsTest, EachItemDrawsItsTextAtItsPlace) {
    struct Case {
        const char* name;
        const PreprintedForm* form;
        ReturnValues values;
        // CaseOption bits, handed to ContextOf for this case.
        unsigned options;
        // Only the placements the case is about, not the full list the form draws; the filer and
        // the TINs, for example, are left to the cases that name them.
        std::vector<Expected> expected;
        // Texts that must not be drawn.
        std::vector<std::string> absent;
    };
    // The base return of the cases. It has an apartment and a second street line so that forms and
    // copies that join, move or drop them can be told apart: the 1099-MISC Fed Copy A prints "REAR
    // BLDG", the 1099-NEC one must not.
    const ReturnValues person = {{"TINType", "SSN"},  {"TIN", "123456789"}, {"Name1", "JANE Q DOE"},
                                 {"Name2", "DOE FARMS"}, {"Street", "12 ELM ST"}, {"Apartment", "4B"},
                                 {"Street2", "REAR BLDG"}, {"City", "SPRINGFIELD"}, {"State", "IL"},
                                 {"Zip", "62701"},        {"ZipExt", "1234"}};
    auto with = [&person](std::initializer_list<std::pair<const std::string, std::string>> more) {
        ReturnValues values = person;
        // Assignment replaces a column the person already has, which the cases rely on:
        // {"Apartment", ""} really clears "4B". Inserting instead would keep the old value.
        for (const auto& [name, text] : more) values[name] = text;
        return values;
    };
    // Several cases sit right at a limit. "1234 EXTRAORDINARILY LONG AVENUE WEST" has 37
    // characters and " #1200" would make 43, so the cut at 40 leaves " #1"; the 43-character
    // street without an apartment stays whole. State numbers of 14, 15 and 16 characters show that
    // exactly 15 moves the 1099-MISC text from column 55 to 54.5, and numbers of 12 and 13 show
    // where the 1099-DIV goes from 10 points to 8. A negative amount is put in parentheses: -12.34
    // becomes "(      12.34)".
    const Case cases[] = {
        {"amounts in their pictures, leading zeros blanked",
         &kMiscPreprinted,
         with({{"Rents", "1234.5"}, {"Royalties", "-12.34"}, {"State1Income", "500"}, {"State1", "CA"}}),
         kPlain,
         {{"     1234.50", 42, 5.5F, 10, 1230, 275},
          {"(      12.34)", 42, 8.5F, 10, 1230, 425},
          {"     500.00", 69, 28.9F, 10, 2040, 1445}},
         {}},
        {"a zero amount is suppressed", &kMiscPreprinted, with({{"Rents", "0"}}), kPlain, {}, {"        0.00"}},
        {"a zero amount prints on a corrected return",
         &kMiscPreprinted,
         with({{"Rents", "0"}}),
         kCorrected,
         {{"        0.00", 42, 5.5F, 10, 1230, 275}},
         {}},
        {"a zero amount prints without zero suppression",
         &kNecPreprinted,
         with({{"Nonemployee", "0"}}),
         kShowZero,
         {{"           0.00", 45, 10.8F, 10, 1320, 540}},
         {}},
        {"no mark for clear flags", &kMiscPreprinted, person, kPlain, {}, {"X"}},
        {"the corrected mark", &kMiscPreprinted, with({{"CorrectedG", "True"}}), kPlain,
         {{"X", 32.6F, 2.9F, 10, 948, 145}}, {}},
        {"1099-NEC's corrected and direct-sales marks",
         &kNecPreprinted,
         with({{"CorrectedG", "True"}, {"DirectSalesIndicator", "True"}}),
         kPlain,
         {{"X", 32.7F, 3, 10, 951, 150}, {"X", 65.5F, 12.6F, 10, 1935, 630}},
         {}},
        {"filer, telephone, TINs and tax year",
         &kMiscPreprinted,
         person,
         kPlain,
         {{"HARBOR POINT LLC", 6.5F, 5.5F, 10, 165, 275},
          {"PORTLAND ME 04101", 6.5F, 9.5F, 10, 165, 475},
          {"Telephone: 207-555-0100", 6.5F, 10.8F, 10, 165, 540},
          {"12-3456789", 10, 14.8F, 10, 270, 740},
          {"123-45-6789", 27, 14.8F, 10, 780, 740},
          {"2024", 56.75F, 8.6F, 10, 1672, 430}},
         {}},
        {"a truncated recipient TIN", &kMiscPreprinted, person, kTruncate,
         {{"XXX-XX-6789", 27, 14.8F, 10, 780, 740}}, {"123-45-6789"}},
        {"TINs without dashes", &kMiscPreprinted, person, kNoDashes,
         {{"123456789", 10, 14.8F, 10, 270, 740}, {"123456789", 27, 14.8F, 10, 780, 740}}, {}},
        {"the address block without Fed Copy A",
         &kMiscPreprinted,
         person,
         kPlain,
         {{"BLOCK NAME", 6.5F, 18.5F, 10, 165, 925}, {"BLOCK CITY", 6.5F, 22.5F, 10, 165, 1125}},
         {"JANE Q DOE", "DOE FARMS", "REAR BLDG"}},
        {"the recipient's own lines with Fed Copy A",
         &kMiscPreprinted,
         person,
         kFedCopyA,
         {{"JANE Q DOE", 6.5F, 16.5F, 10, 165, 825},
          {"DOE FARMS", 6.5F, 17.5F, 10, 165, 875},
          {"12 ELM ST #4B", 6.5F, 19.8F, 10, 165, 990},
          {"REAR BLDG", 6.5F, 20.8F, 10, 165, 1040},
          {"SPRINGFIELD IL 62701-1234", 6.5F, 23, 10, 165, 1150}},
         {"BLOCK NAME", "BLOCK CITY"}},
        {"a foreign recipient's city line is Street3",
         &kMiscPreprinted,
         with({{"Foreign", "True"}, {"Street3", "LONDON SW1A 1AA"}}),
         kFedCopyA,
         {{"LONDON SW1A 1AA", 6.5F, 23, 10, 165, 1150}},
         {"SPRINGFIELD IL 62701-1234"}},
        {"the street with its apartment is cut to 40 characters",
         &kMiscPreprinted,
         with({{"Street", "1234 EXTRAORDINARILY LONG AVENUE WEST"}, {"Apartment", "1200"}}),
         kFedCopyA,
         {{"1234 EXTRAORDINARILY LONG AVENUE WEST #1", 6.5F, 19.8F, 10, 165, 990}},
         {}},
        {"a street without apartment is kept whole",
         &kMiscPreprinted,
         with({{"Street", "1234 EXTRAORDINARILY LONG AVENUE WEST NORTH"}, {"Apartment", ""}}),
         kFedCopyA,
         {{"1234 EXTRAORDINARILY LONG AVENUE WEST NORTH", 6.5F, 19.8F, 10, 165, 990}},
         {}},
        {"1099-NEC's federal copy has no second street line",
         &kNecPreprinted,
         person,
         kFedCopyA,
         {{"JANE Q DOE", 6.5F, 12.8F, 10, 165, 640},
          {"DOE FARMS", 6.5F, 13.8F, 10, 165, 690},
          {"12 ELM ST #4B", 6.5F, 15.8F, 10, 165, 790},
          {"SPRINGFIELD IL 62701-1234", 6.5F, 17.8F, 10, 165, 890}},
         {"REAR BLDG"}},
        {"1099-NEC prints four filer lines",
         &kNecPreprinted,
         person,
         kPlain,
         {{"HARBOR POINT LLC", 6.5F, 5.2F, 10, 165, 260},
          {"SUITE 2", 6.5F, 7.9F, 10, 165, 395},
          {"Telephone: 207-555-0100", 6.5F, 8.9F, 10, 165, 445},
          {"123-45-6789", 26, 10.8F, 10, 750, 540},
          {"BLOCK NAME", 6.5F, 13.8F, 10, 165, 690}},
         {"PORTLAND ME 04101"}},
        {"a 15-character state number moves half a column left, in 9 points",
         &kMiscPreprinted,
         with({{"State1", "CA"}, {"PayerState1Number", "123456789012345"}, {"State1IncomeTax", "25"},
               {"State2", "NY"}, {"PayerState2Number", "12345678901234"}}),
         kPlain,
         {{"CA/123456789012345", 54.5F, 28.9F, 9, 1605, 1445},
          {"NY/12345678901234", 55, 30, 9, 1620, 1500},
          {"       25.00", 42, 28.9F, 10, 1230, 1445}},
         {}},
        {"a 16-character state number stays at column 55",
         &kMiscPreprinted,
         with({{"State1", "CA"}, {"PayerState1Number", "1234567890123456"}}),
         kPlain,
         {{"CA/1234567890123456", 55, 28.9F, 9, 1620, 1445}},
         {}},
        {"a blank state draws no ID but its amounts",
         &kMiscPreprinted,
         with({{"PayerState1Number", "999"}, {"State1IncomeTax", "10"}, {"State1Income", "20"}}),
         kPlain,
         {{"       10.00", 42, 28.9F, 10, 1230, 1445}, {"      20.00", 69, 28.9F, 10, 2040, 1445}},
         {"/999"}},
        {"1099-NEC's state lines",
         &kNecPreprinted,
         with({{"State2", "WA"}, {"PayerState2Number", "123456789012345"}, {"State2IncomeTax", "1.5"},
               {"State2Income", "300"}, {"Account", "ACCT-9"}, {"SecondTINNotice", "True"}}),
         kPlain,
         {{"WA/123456789012345", 51, 20.1F, 10, 1500, 1005},
          {"        1.50", 39, 20.1F, 10, 1140, 1005},
          {"      300.00", 68, 20.1F, 10, 2010, 1005},
          {"ACCT-9", 7.5F, 19.8F, 10, 195, 990},
          {"X", 36, 19.9F, 10, 1050, 995}},
         {}},
        {"1099-A's date, 10-digit amounts, liability and description",
         &forms::acs::kAPreprinted,
         with({{"CorrectedG", "True"}, {"Acquired", "03/15/2024"}, {"Balance", "1234.5"}, {"FairMarket", "0"},
               {"Responsible", "True"}, {"Description1", "LOT 7"}, {"Description2", "MAPLE ACRES"},
               {"Account", "A-1"}}),
         kPlain,
         {{"X", 33, 2.9F, 10, 960, 145},
          {"HARBOR POINT LLC", 6.5F, 5.2F, 10, 165, 260},
          {"Telephone: 207-555-0100", 6.5F, 8.9F, 10, 165, 445},
          {"2024", 58, 7.8F, 10, 1710, 390},
          {"12-3456789", 10, 10.8F, 10, 270, 540},
          {"123-45-6789", 26, 10.8F, 10, 750, 540},
          {"03/15/2024", 43, 10.8F, 10, 1260, 540},
          {"      1234.50", 55, 10.8F, 10, 1620, 540},
          {"X", 66, 15.8F, 10, 1950, 790},
          {"LOT 7", 43, 18.5F, 10, 1260, 925},
          {"MAPLE ACRES", 43, 19.5F, 10, 1260, 975},
          {"A-1", 7.5F, 19.8F, 10, 195, 990}},
         {" 0.00", "PORTLAND ME 04101"}},
        {"1099-C's date, 9-digit amounts with a corrected zero, code and descriptions",
         &forms::acs::kCPreprinted,
         with({{"Canceled", "12/31/2024"}, {"Amount", "2500"}, {"Interest", "0"}, {"Description1", "CREDIT CARD"},
               {"Description3", "ACCT 9"}, {"Liable", "True"}, {"ECode", "F"}, {"FairMarket", "12.5"},
               {"Account", "A-2"}}),
         kCorrected,
         {{"Telephone: 207-555-0100", 6.5F, 8.8F, 10, 165, 440},
          {"2024", 56.5F, 8.8F, 10, 1665, 440},
          {"123-45-6789", 27, 10.8F, 10, 780, 540},
          {"12/31/2024", 43, 4.9F, 10, 1260, 245},
          {"     2500.00", 42, 6.9F, 10, 1230, 345},
          {"        0.00", 42, 8.9F, 10, 1230, 445},
          {"CREDIT CARD", 43, 11.3F, 10, 1260, 565},
          {"ACCT 9", 43, 13.3F, 10, 1260, 665},
          {"X", 65.5F, 15.5F, 10, 1935, 775},
          {"F", 46.5F, 19.9F, 10, 1365, 995},
          {"       12.50", 56, 19.9F, 10, 1650, 995},
          {"A-2", 7, 19.9F, 10, 180, 995}},
         {}},
        {"1099-S's 10-digit amounts, three description lines and both marks, without a date",
         &forms::acs::kSPreprinted,
         with({{"Closing", ""}, {"Gross", "350000"}, {"Tax", "1234.56"}, {"Description1", "12 OAK ST"},
               {"Description2", "SPRINGFIELD"}, {"Description3", "LOT 4"}, {"Description4", "PARCEL 77"},
               {"Receive", "True"}, {"ForeignTransferor", "True"}}),
         kPlain,
         {{"HARBOR POINT LLC", 6.5F, 5.4F, 10, 165, 270},
          {"SUITE 2", 6.5F, 7.8F, 10, 165, 390},
          {"2024", 57, 8.8F, 10, 1680, 440},
          {"    350000.00", 41, 8.8F, 10, 1200, 440},
          {"12 OAK ST", 43, 10.9F, 10, 1260, 545},
          {"SPRINGFIELD", 43, 11.9F, 10, 1260, 595},
          {"LOT 4", 43, 12.9F, 10, 1260, 645},
          {"      1234.56", 41, 19.8F, 10, 1200, 990}},
         {"PARCEL 77", "/2024"}},
        {"1099-B's 10-digit proceeds from column 41, its dates, marks and the 8949 texts",
         &forms::investment::kBPreprinted,
         with({{"Proceeds", "1234.5"}, {"Profit", "-1234.5"}, {"Acquisition", ""}, {"Disposition", "02/01/2024"},
               {"LongTerm", "True"}, {"CB8949A", "E"}, {"CB8949B", "LONG-TERM"}, {"Cusip", "ABC123"},
               {"FATCA", "True"}}),
         kPlain,
         {{"      1234.50", 41, 12.8F, 10, 1200, 640},
          {"(     1234.50)", 41, 25.8F, 10, 1200, 1290},
          {"02/01/2024", 56, 10.8F, 10, 1650, 540},
          {"X", 51, 17, 10, 1500, 850},
          {"E", 47.9F, 4.8F, 10, 1407, 240},
          {"LONG-TERM", 40.9F, 5.8F, 10, 1197, 290},
          {"ABC123", 7, 27.8F, 10, 180, 1390},
          {"X", 36.6F, 27.9F, 10, 1068, 1395},
          {"12-3456789", 10, 14, 10, 270, 700},
          {"123-45-6789", 27, 14, 10, 780, 700}},
         {}},
        {"1099-B's federal copy: its TINs a line lower, the 8949 code higher and no term texts",
         &forms::investment::kBPreprinted,
         with({{"CB8949A", "E"}, {"CB8949B", "LONG-TERM"}}),
         kFedCopyA,
         {{"E", 47.9F, 5.6F, 10, 1407, 280},
          {"12-3456789", 10, 15, 10, 270, 750},
          {"JANE Q DOE", 6.5F, 16.9F, 10, 165, 845}},
         {"LONG-TERM", "BLOCK NAME"}},
        {"1099-DIV's 9-digit amounts and a 13-character state number in 8 points",
         &forms::investment::kDivPreprinted,
         with({{"Ordinary", "1234.5"}, {"State1", "CA"}, {"PayerState1Number", "1234567890123"},
               {"State2", "NY"}, {"PayerState2Number", "123456789012"}, {"State1Tax", "5"}}),
         kPlain,
         {{"     1234.50", 42, 5.5F, 10, 1230, 275},
          {"CA", 41, 29, 10, 1200, 1450},
          {"1234567890123", 45, 29, 8, 1320, 1450},
          {"123456789012", 45, 30, 10, 1320, 1500},
          {"        5.00", 56, 29, 10, 1650, 1450}},
         {}},
        {"1099-INT's client RTN, tax year and 8-digit state tax",
         &forms::investment::kIntPreprinted,
         with({{"InterestIncome", "10"}, {"State1", "CA"}, {"State1Tax", "7"}, {"CUSIP", "ABC123"}}),
         kPlain,
         {{"021000021", 43, 5.3F, 10, 1260, 265},
          {"       10.00", 42, 8.8F, 10, 1230, 440},
          {"2024", 59, 8.8F, 10, 1740, 440},
          {"       7.00", 69, 28.8F, 10, 2040, 1440},
          {"ABC123", 41, 29.4F, 10, 1200, 1470},
          {"BLOCK NAME", 6.5F, 17.8F, 10, 165, 890}},
         {}},
        {"1099-OID's year, descriptions and TINs",
         &forms::investment::kOidPreprinted,
         with({{"Original", "10"}, {"Description1", "XYZ 5% 2030"}, {"SecondTINNotice", "True"}}),
         kPlain,
         {{"2024", 57, 10.9F, 10, 1680, 545},
          {"       10.00", 42, 6.1F, 10, 1230, 305},
          {"XYZ 5% 2030", 43, 18.5F, 10, 1260, 925},
          {"12-3456789", 10, 15.1F, 10, 270, 755},
          {"X", 36, 29, 10, 1050, 1450}},
         {}},
        {"1099-MISC's account and flags",
         &kMiscPreprinted,
         with({{"Account", "A-17"}, {"FATCA", "True"}, {"SecondTINNotice", "True"},
               {"DirectSalesIndicator", "True"}}),
         kPlain,
         {{"A-17", 7, 26.7F, 10, 180, 1335},
          {"X", 30, 26.6F, 10, 870, 1330},
          {"X", 36, 26.6F, 10, 1050, 1330},
          {"X", 51, 18, 10, 1500, 900}},
         {}},
    };
    // Only the resolution is set; the cases' pixels are those of the first slot, where neither a
    // slot height nor PrefVReg adds anything.
    TaxChildFields fields;
    fields.PixelsPerInchX = 300;
    fields.PixelsPerInchY = 300;
    const datamodel::ProgramValues program;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MapPreprintedValues values(c.values);
        const std::vector<PreprintedPlacement> placements = PreprintedPlacements(*c.form, values, ContextOf(c.options));
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(e.text);
            // The floats can be compared exactly because both sides come from the same literals,
            // and the half-column move of the state number, 55 to 54.5, is exact in binary. The
            // position is part of the search, since a text such as "X" can stand at several places
            // on one form.
            const auto found = std::find_if(placements.begin(), placements.end(), [&e](const PreprintedPlacement& p) {
                return p.Text == e.text && p.Column == e.column && p.Line == e.line;
            });
            // Has to be fatal, because the lines below read through the iterator. It leaves the
            // whole test, so the cases after a failing one are not run.
            ASSERT_NE(found, placements.end());
            EXPECT_EQ(found->FontSize, e.fontSize);
            // INT32_MAX takes the place where the drawing test passes the bottom of the canvas's
            // clip rectangle. There is no canvas here, so that bottom is put out of reach and the
            // pixel depends on the column and line alone.
            const TextPlacement pixel = PlaceTextAt(fields, program, found->Column, found->Line, INT32_MAX, 0);
            EXPECT_EQ(pixel.X, e.x);
            EXPECT_EQ(pixel.Y, e.y);
        }
        // A listed text may not occur even as a part of a drawn one. So " 0.00" catches a zero
        // amount of any width without matching "1234.50", and "/999" catches the number behind any
        // state. It also means the case that forbids "X" must run without truncation, as a masked
        // TIN like XXX-XX-6789 would match.
        for (const std::string& text : c.absent) {
            EXPECT_TRUE(std::none_of(placements.begin(), placements.end(), [&text](const PreprintedPlacement& p) {
                return p.Text == text || p.Text.find(text) != std::string::npos;
            })) << "drawn: " << text;
        }
        // Blank texts never reach the printer.
        for (const PreprintedPlacement& p : placements) EXPECT_FALSE(platform::TrimView(p.Text).empty());
    }
}

// Asks PreprintedItemText for one item at a time, where the empty text means that there is nothing
// to draw. Each item is tried under both settings of Fed Copy A, so an item tied to one of them is
// seen both present and absent for the same return.
TEST(PreprintedPlacementsTest, ItemsOfTheOtherCopyAOrWithoutValueDrawNothing) {
    const MapPreprintedValues values({{"Name1", "JANE Q DOE"}, {"CorrectedG", "False"}});
    const PreprintedItem fedOnly = PreprintedText(6.5F, 16.5F, "Name1", PreprintedCopy::FedCopyA);
    // The line index counts from 1: index 2 is "BLOCK NAME", since the block's first line is
    // empty. That makes 0 the value just below the range, and 6 the one just above it for the five
    // filer lines, both tried further down.
    const PreprintedItem blockOnly = PreprintedOf(6.5F, 17.5F, PreprintedValue::RecipientLine, 2,
                                                  PreprintedCopy::NotFedCopyA);
    EXPECT_EQ(PreprintedItemText(fedOnly, values, ContextOf(kPlain)), "");
    EXPECT_EQ(PreprintedItemText(fedOnly, values, ContextOf(kFedCopyA)), "JANE Q DOE");
    EXPECT_EQ(PreprintedItemText(blockOnly, values, ContextOf(kPlain)), "BLOCK NAME");
    EXPECT_EQ(PreprintedItemText(blockOnly, values, ContextOf(kFedCopyA)), "");
    // Lines out of the blocks' ranges and unknown columns are empty.
    EXPECT_EQ(PreprintedItemText(PreprintedOf(1, 1, PreprintedValue::FilerLine, 6), values, ContextOf(kPlain)), "");
    EXPECT_EQ(PreprintedItemText(PreprintedOf(1, 1, PreprintedValue::RecipientLine, 0), values, ContextOf(kPlain)),
              "");
    EXPECT_EQ(PreprintedItemText(PreprintedText(1, 1, "NoSuchColumn"), values, ContextOf(kPlain)), "");
    // An N/A TIN prints nothing, formatted or truncated.
    const MapPreprintedValues na({{"TINType", "N/A"}, {"TIN", "123456789"}});
    // The return still holds nine digits, so it is the type "N/A" alone that has to blank the TIN.
    // Both settings are asked because masking must not bring the last four digits back.
    const PreprintedItem tin = PreprintedOf(27, 14.8F, PreprintedValue::RecipientTin);
    EXPECT_EQ(PreprintedItemText(tin, na, ContextOf(kPlain)), "");
    EXPECT_EQ(PreprintedItemText(tin, na, ContextOf(kTruncate)), "");
}

// A printer at 300 dots per inch with offsets 60 / 30, as the form
// printer's tests have it.
class PreprintedDrawTest : public ::testing::Test {
protected:
    // The settings file lies in the temporary folder, so the folder must exist before the store is
    // built and outlive it; the order of the members below provides for both. Writing the key
    // "Printers\\Laser" is what gives the printer list a printer of that name.
    PreprintedDrawTest() : store_((folder_.Path() / "settings.qys").string()) {
        platform::settings::SettingsKey& laser = store_.CreateKey("Printers\\Laser");
        laser.SetValue("OffsetLeft", platform::settings::SettingsValue::OfInteger(60));
        laser.SetValue("OffsetTop", platform::settings::SettingsValue::OfInteger(30));
        // Built only after the key and its offsets are written, so that the list made from the
        // store can hold "Laser" and IndexOf has something to find. This is why the member is an
        // optional and not set up in the initializer list.
        printer_.emplace(platform::print::PrinterList(store_));
        printer_->SetPrinterIndex(printer_->Printers().IndexOf("Laser"));
        // Copies the printer's geometry into the fields that PlaceTextAt and PaperPointOf compute
        // with. If the two differed, expected points would be worked out for another printer than
        // the one that draws.
        fields_.PixelsPerInchX = printer_->DotsPerInchX();
        fields_.PixelsPerInchY = printer_->DotsPerInchY();
        fields_.PhysicalOffsetX = printer_->PhysicalOffsetX();
        fields_.PhysicalOffsetY = printer_->PhysicalOffsetY();
    }

    std::string Pdf(const char* name) const { return (folder_.Path() / name).string(); }

    // Members are built from top to bottom and destroyed in reverse: the store needs the folder's
    // path and the printer needs the store, so these three must keep their order.
    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_;
    std::optional<platform::print::Printer> printer_;
    TaxChildFields fields_;
    datamodel::ProgramValues program_;
    // Stands in for the program's main window and records what is asked of it; the test reads the
    // record to see that drawing asked for nothing.
    datamodel::RecordingMainWindow main_;
};

// Points from the paper's top-left corner of the device pixel of `placed`.
struct PaperPoint {
    // In points, 72 to an inch, y growing downward, the same units the word boxes are compared in.
    double x = 0;
    double y = 0;
};
// Device pixels count from the corner of the printable area, so the printer's offset is added back
// before scaling to points. With 300 dots and an offset of 60, x = 1215 gives (1215 + 60) x 72 /
// 300 = 306 points, which is 4.25 inches from the paper's edge.
PaperPoint PaperPointOf(const TaxChildFields& fields, const TextPlacement& placed) {
    return PaperPoint{(placed.X + fields.PhysicalOffsetX) * 72.0 / fields.PixelsPerInchX,
                      (placed.Y + fields.PhysicalOffsetY) * 72.0 / fields.PixelsPerInchY};
}

// The width in points of `blanks` blanks of the monospaced form font in
// `size` points.
double BlanksWidth(std::size_t blanks, int32_t size) { return static_cast<double>(blanks) * 0.6 * size; }

// The first word of `text` is a word of `page` whose left edge lies at
// `where` (points from the paper's corner), moved right by the blanks
// before it, and whose bottom lies `bottomOffset` points below `where`
// (what a word of its font size reaches below the pixel it is drawn at).
void ExpectWordAt(const test_pdf::Page& page, const std::string& text, int32_t fontSize, PaperPoint where,
                  double bottomOffset) {
    // The PDF reader gives words without their padding, so the leading blanks are turned into a
    // distance instead. It is measured in character widths, not form columns: a 10-point blank is
    // 6 points wide and a column is 7.2. In "     1500.00" the five blanks move the word 30 points
    // right.
    const std::size_t blanks = text.find_first_not_of(' ');
    ASSERT_NE(blanks, std::string::npos) << "a blank text";
    // Takes the text up to its next blank, so of "HARBOR POINT LLC" only "HARBOR" is looked for.
    // When no blank follows, find answers npos, the count becomes larger than what is left, and
    // substr stops at the end of the text.
    const std::string word = text.substr(blanks, text.find(' ', blanks) - blanks);
    // Word and position must fit together, because the same word can stand in both slots or, like
    // "X", at several places. Half a point is about two dots at 300 dots an inch, which leaves
    // room for rounding but not for a neighbouring column or line.
    const auto matches = [&](const test_pdf::Word& w) {
        return w.Text == word && std::abs(w.XMin - (where.x + BlanksWidth(blanks, fontSize))) < 0.5 &&
               std::abs(w.YMax - (where.y + bottomOffset)) < 0.5;
    };
    // Not fatal, so one misplaced value does not hide the state of the others on the page.
    EXPECT_TRUE(std::any_of(page.Words.begin(), page.Words.end(), matches))
        << "no \"" << word << "\" at (" << where.x << ", " << where.y << ") points";
}

// The drawing of the placements: the slot and its height, the Copy A
// nudges and PrefVReg, and each placement's own font size.
TEST_F(PreprintedDrawTest, PlacementsLandInTheirSlotWithTheNudgesAndFonts) {
    const std::string pdf = Pdf("slots.pdf");
    // Nudges in form units: one and a half columns right is 0.15 inch, half a line up is 1/12
    // inch. They have opposite signs so that a swapped or dropped sign shows.
    fields_.ColNudge = 1.5F;
    fields_.RowNudge = -0.5F;
    // Hundredths of an inch added once for each slot above: nothing in slot 0, 0.08 inch in slot
    // 1.
    program_.PrefVReg = 8;
    const MapPreprintedValues values({{"Rents", "42"},
                                      {"State1", "CA"},
                                      {"PayerState1Number", "123456789012345"},
                                      {"State1Income", "7"},
                                      {"CorrectedG", "True"}});
    // No filer, recipient block or tax year: the return's four values.
    PreprintedContext context;
    context.StateLines = forms::kForm1099StateLineColumns;
    const std::vector<PreprintedPlacement> placements = PreprintedPlacements(kMiscPreprinted, values, context);
    // One drawn value with the pixel it should be at. The pixel is stored rather than recomputed
    // later, because it depends on the slot the fields hold at the time of drawing.
    struct Drawn {
        std::string text;
        int32_t slot;
        int32_t fontSize;
        TextPlacement placed;
    };
    std::vector<Drawn> drawn;
    // The bottom of a word above the pixel it is drawn at, by font size:
    // measured on words the canvas draws itself at a known pixel.
    double bottom10 = 0;
    double bottom9 = 0;
    {
        // The block ends the canvas's life before the PDF is read back below it.
        platform::print::PrinterCanvas canvas(*printer_, pdf, "Preprinted");
        FormPrinter printer(canvas, fields_, program_, main_);
        for (int32_t slot : {0, 1}) {
            // The call writes the slot and the form's slot height into the fields the printer
            // works with, as the next checks show. Positions computed from those fields afterwards
            // are therefore those of the slot just drawn.
            DrawPreprintedPlacements(printer, kMiscPreprinted, placements, slot);
            EXPECT_EQ(fields_.FormSlot, static_cast<float>(slot));
            EXPECT_EQ(fields_.SlotHeight, 5.5);
            // The nudges are the window's: the drawer leaves them.
            EXPECT_EQ(fields_.ColNudge, 1.5F);
            EXPECT_EQ(fields_.RowNudge, -0.5F);
            // Must run inside the slot loop: once the loop is over, fields_ holds slot 1 and
            // PlaceTextAt would put the first slot's values there too.
            for (const PreprintedPlacement& p : placements)
                drawn.push_back(Drawn{p.Text, slot, p.FontSize,
                                      PlaceTextAt(fields_, program_, p.Column, p.Line, canvas.ClipRect().Bottom, 0)});
        }
        // The references, far below the values.
        for (int32_t size : {10, 9}) {
            // The references use the form font in bold with the bottom alignment, one in each size
            // the values have. Their pixel is known, so the gap between it and the box read from
            // the PDF can be carried over to the values of the same size.
            printer.SetPrinterFont(size);
            platform::print::CanvasFont font = canvas.Font();
            font.Bold = true;
            canvas.SetFont(font);
            canvas.SetTextAlign(platform::print::TA_BOTTOM);
            canvas.TextOut(size == 10 ? 300 : 1500, 3000, size == 10 ? "REFTEN" : "REFNINE");
        }
        canvas.EndDoc();
    }
    // The printer was handed main_ as its main window; an empty record means that drawing the two
    // slots asked nothing of it.
    EXPECT_TRUE(main_.Calls().empty());
    const std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
    // Both slots lie on one sheet, so drawing the second one must not start a new page.
    ASSERT_EQ(pages.size(), 1U);
    const test_pdf::Page& page = pages[0];
    const test_pdf::Word* ten = page.Find("REFTEN");
    const test_pdf::Word* nine = page.Find("REFNINE");
    ASSERT_TRUE(ten && nine);
    // The reference was drawn at y = 3000, and with the top offset of 30 that is 3030 x 72 / 300 =
    // 727.2 points from the paper's top. What the box reaches below this is the correction for its
    // font size.
    bottom10 = ten->YMax - (3000 + 30) * 72.0 / 300;
    bottom9 = nine->YMax - (3000 + 30) * 72.0 / 300;
    // Confirms that the left offset belongs in the sum: pixel 300 plus 60 is 360 dots, 86.4 points
    // from the paper's edge. The value checks below rest on the same conversion.
    EXPECT_NEAR(ten->XMin, (300 + 60) * 72.0 / 300, 0.5);
    // The 9-point ID is smaller than the 10-point values.
    const test_pdf::Word* id = page.Find("CA/123456789012345");
    const test_pdf::Word* corrected = page.Find("X");
    ASSERT_TRUE(id && corrected);
    // The box height follows the font size, so an ID drawn in 10 points by mistake would be as
    // tall as the reference and fail here.
    EXPECT_LT(id->YMax - id->YMin, ten->YMax - ten->YMin - 0.5);

    ASSERT_EQ(drawn.size(), 8U); // four values in each of two slots
    for (const Drawn& d : drawn) {
        SCOPED_TRACE(d.text + " in slot " + std::to_string(d.slot));
        // PaperPointOf reads only the resolution and the offsets from fields_, so it does not
        // matter that the fields still hold the last slot. The bottom correction has to be the one
        // measured in the value's own size.
        ExpectWordAt(page, d.text, d.fontSize, PaperPointOf(fields_, d.placed), d.fontSize == 9 ? bottom9 : bottom10);
    }
    // Rents at (42, 5.5) of the second slot, worked out by hand: 4.25
    // inches across ((42 + 1.5 - 1) / 10) and 0.8333 + 5.58 inches down
    // ((5.5 - 0.5) / 6 + (5.5 + 0.08) x 1), less the offsets.
    const auto rents = std::find_if(drawn.begin(), drawn.end(),
                                    [](const Drawn& d) { return d.slot == 1 && d.text == "       42.00"; });
    ASSERT_NE(rents, drawn.end());
    // In dots the same sum is 4.25 x 300 = 1275 across and 250 + 5.58 x 300 = 1924 down. Unlike
    // the loop above, which trusts PlaceTextAt for the expected points, these two numbers do not
    // depend on it.
    EXPECT_EQ(rents->placed.X, 1275 - 60);
    EXPECT_EQ(rents->placed.Y, 1924 - 30);
}

// The drawer of the form windows over stored returns, with the GDI print
// dialog of the window's form: two returns drawn in the two slots of a
// sheet, as the job loop does.
class PreprintedWindowTest : public TaxChildTest {
protected:
    // The client with a five-line filer block, and its Illinois state ID
    // of 15 characters.
    void FillClient() {
        // The table of state IDs has to be created before it can be opened and filled. The row is
        // tied to the client and to the state, here Illinois.
        datamodel::CreateCSIDTable(datamodel::kCurrentYearDatabaseName);
        zod::TZODTable& csid = dm_->Csid();
        csid.Open();
        csid.Insert();
        csid.FieldByName("ClientID").SetAsString(kClient);
        csid.FieldByName("State").SetAsString("IL");
        // The stored 1099-MISC returns name the state IL but carry no state number of their own;
        // the "IL/123456789012345" expected on their sheet is this one. Its 15 characters also
        // bring in the move to column 54.5.
        csid.FieldByName("StateID").SetAsString("123456789012345");
        csid.Post();
        zod::TZODTable& client = dm_->Client();
        client.Edit();
        client.FieldByName("TaxYear").SetAsString("2024");
        client.FieldByName("Name1").SetAsString("HARBOR POINT LLC");
        // The second name line is what makes the filer block five lines long. The four-line block
        // of the 1099-NEC leaves it out, so "DBA" on a page tells which block was printed.
        client.FieldByName("Name2").SetAsString("DBA HARBOR BOOKS");
        client.FieldByName("Street1").SetAsString("400 DOCK RD");
        client.FieldByName("Street2").SetAsString("SUITE 2");
        client.FieldByName("City").SetAsString("PORTLAND");
        client.FieldByName("State").SetAsString("ME");
        client.FieldByName("Zip").SetAsString("04101");
        client.FieldByName("TINType").SetAsString("EIN");
        // Differs from the TINs of the returns, so the filer's "98-7654321" cannot be mistaken for
        // a recipient's number.
        client.FieldByName("TIN").SetAsString("987654321");
        client.FieldByName("TelephoneForQuestions").SetAsString("207-555-0100");
        client.Post();
    }

    // The window of `formIndex` over `returns`, on its first return, with
    // the filer block the computer-drawn job builds and the geometry of the
    // fixture's printer.
    // The program starts with the first window.
    TTaxChild& OpenForm(int formIndex, std::string_view table, const std::vector<ReturnValues>& returns) {
        // The data module is missing until the program has started, so the first call starts it
        // and fills the client. Later calls in the same test, as with the three dated forms, open
        // another window on the same client without inserting its rows twice.
        if (dm_ == nullptr) {
            Start();
            FillClient();
        }
        TTaxChild* form = Open(formIndex);
        // Throws because the function returns a reference and has none to give; the fatal
        // assertion macros cannot be used in a function that returns a value.
        if (form == nullptr) throw std::logic_error("no form window");
        // The rows go into the table after the window has opened it, so the window's table is
        // refreshed to see them and then placed on the first one.
        InsertStoredReturns(table, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        // Fills the shared print block with the filer's five lines, as true asks for; the 1099-NEC
        // test asks for four with false. The drawers find the block in this state and the 1099-NEC
        // test checks that it is still so afterwards.
        dm_->GetFilerAddress40(dm_->PrintBlocks().FilerAddress, true);
        TaxChildFields& fields = form->Fields();
        fields.PixelsPerInchX = printer_->DotsPerInchX();
        fields.PixelsPerInchY = printer_->DotsPerInchY();
        fields.PhysicalOffsetX = printer_->PhysicalOffsetX();
        fields.PhysicalOffsetY = printer_->PhysicalOffsetY();
        return *form;
    }

    // The print dialog of `form` with copy A ticked, and Fed Copy A and
    // the truncation box as given; the Copy A offsets are the window's
    // nudges, as the job loop sets them.
    std::unique_ptr<TGDIDlg> MakeDialog(TTaxChild& form, bool fedCopyA, bool truncate) {
        const platform::ui::Services services = Services();
        // The fixture owns the two option dialogs, because the services below refer to them and
        // need them alive as long as the print dialog is. A second call replaces both, so the
        // earlier print dialog must be gone by then; the loops see to that by keeping it local to
        // one pass.
        pdfOptions_ = std::make_unique<shell::TfmPDFOptions>(services.dialogs, services.help,
                                                             shell::PdfOptionsHelp{}, &form);
        ltcOption_ = std::make_unique<shell::TfmLTCOption>(services.dialogs, services.screen, &form);
        const GdiPrintServices dialogServices{
            .Dialogs = services.dialogs,
            .Clock = services.clock,
            .Help = services.help,
            .Screen = services.screen,
            .Settings = services.settings,
            .MainWindow = *window_,
            .Program = program_,
            .PdfOptions = *pdfOptions_,
            .LtcOption = *ltcOption_,
            .SelectedPdfFolder = pdfFolder_,
            .SetExplorerFolder = {},
            .LoadIndicia = {},
            .MissingFonts = [] { return std::vector<platform::print::PrintFontFamily>{}; },
            .HelpSource = {},
        };
        auto dialog = std::make_unique<TGDIDlg>(dialogServices,
                                                GdiClientInfo{.Id = kClient, .Name = "HARBOR POINT LLC", .Contact = "", .Telephone = "", .TaxYear = "2024", .Notes = ""}, &form);
        dialog->SetupForForm(form.FormName(), GdiCopiesOf(form.Description()));
        // Half a column is 0.05 inch to the right and a quarter line is 1/24 inch down, small
        // enough to keep values in their boxes and still above the half-point tolerance of the
        // word checks (3.6 and 3 points).
        dialog->SetCopyAColOffset(0.5F);
        dialog->SetCopyARowOffset(0.25F);
        dialog->Box(GdiBox::A).setChecked(true);
        dialog->FedCopyA().setChecked(fedCopyA);
        dialog->SuppressTin().setChecked(truncate);
        // The printer and the expected points both take their nudges from the window's fields, so
        // leaving this out would move both alike and most checks would still pass. The 4.15-inch
        // check of the 1099-MISC test is the one worked out from the number itself.
        form.Fields().ColNudge = dialog->CopyAColOffset();
        form.Fields().RowNudge = dialog->CopyARowOffset();
        return dialog;
    }

    // Draws the window's first two returns in slots 0 and 1 of one page
    // of `pdf`; answers where each value should be, in points.
    struct Spot {
        // One text in one slot; a text given to DrawTwo yields two of these, one for each return.
        std::string text;
        int32_t slot;
        PaperPoint at;
    };
    // The spots are for texts that both returns share, such as filer lines and the tax year, since
    // each is expected in both slots. What belongs to one return alone is checked by the caller,
    // who may pass an empty list.
    std::vector<Spot> DrawTwo(TTaxChild& form, const TGDIDlg& dialog, const std::string& pdf,
                              std::initializer_list<std::pair<std::string, std::pair<float, float>>> spots) {
        std::vector<Spot> expected;
        platform::print::PrinterCanvas canvas(*printer_, pdf, "Preprinted");
        FormPrinter printer(canvas, form.Fields(), program_, *window_);
        platform::TDataSet& returns = form.GetDataSet();
        // Goes back to the first row on each call, because the call before left the table two rows
        // further on. The drawer prints the current row, so Next may come only after a slot is
        // done.
        returns.First();
        for (int32_t slot : {0, 1}) {
            DrawPreprintedReturn(form, printer, dialog, slot);
            // Computed after the drawing, when the window's fields hold the slot just drawn;
            // PlaceTextAt reads the slot from them.
            for (const auto& [text, place] : spots)
                expected.push_back(Spot{text, slot,
                                        PaperPointOf(form.Fields(), PlaceTextAt(form.Fields(), program_, place.first,
                                                                                place.second, INT32_MAX, 0))});
            returns.Next();
        }
        // The reference gets the 10-point form font, bold and aligned at the bottom, so its
        // distance from a known pixel applies to the values in 10 points. The 9-point state number
        // needs another distance, and the 1099-MISC test checks only its left edge.
        printer.SetPrinterFont(10);
        platform::print::CanvasFont font = canvas.Font();
        font.Bold = true;
        canvas.SetFont(font);
        canvas.SetTextAlign(platform::print::TA_BOTTOM);
        // The reference, near the bottom of the sheet, below both slots' values.
        canvas.TextOut(form.Fields().PixelsPerInchX / 2, kReferenceInches * form.Fields().PixelsPerInchY, "REFTEN");
        canvas.EndDoc();
        return expected;
    }

    // The first page of `pdf`, with the bottom offset of its 10-point words.
    static test_pdf::Page ReadPage(const std::string& pdf, const TaxChildFields& fields, double& bottom10) {
        // Hands back the page by value and the bottom correction through the reference. Since the
        // function returns a value its checks are not fatal: a missing page gives an empty one and
        // a missing reference a correction of 0, and the caller's word checks then report failures
        // instead of reading a null pointer.
        std::vector<test_pdf::Page> pages = test_pdf::Pages(pdf);
        EXPECT_EQ(pages.size(), 1U);
        if (pages.empty()) return {};
        const test_pdf::Word* ref = pages[0].Find("REFTEN");
        EXPECT_NE(ref, nullptr);
        // The same sum the reference was drawn with, moved to the paper's corner: at 300 dots with
        // an offset of 30 it is 10 x 300 + 30 = 3030 dots, or 727.2 points.
        bottom10 = ref != nullptr ? ref->YMax - (kReferenceInches * fields.PixelsPerInchY + fields.PhysicalOffsetY) *
                                                    72.0 / fields.PixelsPerInchY
                                  : 0;
        return pages[0];
    }

    // Where a text placed at `column`, `line` of slot `slot` of `form`'s
    // sheet lands, in points.
    PaperPoint SlotPoint(TTaxChild& form, int32_t slot, float column, float line) {
        // Works on a copy of the fields, so asking for a point in one slot does not change the
        // slot of the window itself.
        TaxChildFields fields = form.Fields();
        fields.FormSlot = slot;
        return PaperPointOf(fields, PlaceTextAt(fields, program_, column, line, INT32_MAX, 0));
    }

    // Keeps repeated words, so tests can count marks and dates, and gives failure messages the
    // page's full text.
    static std::vector<std::string> WordsOf(const test_pdf::Page& page) {
        std::vector<std::string> words;
        for (const test_pdf::Word& w : page.Words) words.push_back(w.Text);
        return words;
    }
    // Compares whole words. A text with a blank in it would never be found, so an absence check
    // has to pass a single word such as "#4B" or "DBA".
    static bool Has(const test_pdf::Page& page, std::string_view text) {
        return std::any_of(page.Words.begin(), page.Words.end(),
                           [text](const test_pdf::Word& w) { return w.Text == text; });
    }

    // Where the reference word is drawn, in inches from the printable top.
    static constexpr int32_t kReferenceInches = 10;

    platform::testing::TempDir jobs_;
    std::string pdfFolder_;
    std::unique_ptr<shell::TfmPDFOptions> pdfOptions_;
    std::unique_ptr<shell::TfmLTCOption> ltcOption_;
};

// The first return has the correction, the apartment and the state that the second one lacks.
// Drawn one after the other on a sheet, they show a value of the first that is wrongly carried
// over into the second slot.
const std::vector<ReturnValues> kMiscReturns = {
    {{"TINType", "SSN"}, {"TIN", "123456789"}, {"Name1", "JANE DOE"}, {"Street", "12 ELM ST"},
     {"Apartment", "4B"}, {"City", "SPRINGFIELD"}, {"State", "IL"}, {"Zip", "62701"}, {"Rents", "1500.00"},
     {"CorrectedG", "True"}, {"State1", "IL"}},
    {{"TINType", "SSN"}, {"TIN", "555443333"}, {"Name1", "JOHN ROE"}, {"Street", "9 OAK AVE"},
     {"City", "PEORIA"}, {"State", "IL"}, {"Zip", "61602"}, {"Rents", "250.00"}},
};

TEST_F(PreprintedWindowTest, The1099MiscDrawerPrintsTwoReturnsOnASheet) {
    struct Case {
        const char* name;
        bool fedCopyA;
        bool truncate;
        // The first return's TIN and name line as drawn, and a text of the
        // variant that must not be drawn.
        std::string tin;
        // Only its first word, "12", is looked for. The word is the same in all three cases, so it
        // is the line below that tells the variants apart.
        std::string streetLine;
        float streetLine_line;
        std::string absent;
    };
    const Case cases[] = {
        // Fed Copy A never truncates, even with the box ticked.
        {"Fed Copy A", true, true, "123-45-6789", "12 ELM ST #4B", 19.8F, "APT"},
        {"other copy A, truncated", false, true, "XXX-XX-6789", "12 ELM ST", 20.5F, "#4B"},
        {"other copy A, full TINs", false, false, "123-45-6789", "12 ELM ST", 20.5F, "#4B"},
    };
    // One window serves the three cases; only the print dialog changes. Each pass writes the same
    // file, so the picture made at the end shows the last case.
    TTaxChild& form = OpenForm(kFormMISC, "T00AACME", kMiscReturns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TGDIDlg> dialog = MakeDialog(form, c.fedCopyA, c.truncate);
        // The tax year drawn at column 56.75 is expected as the dialog's text, so this is settled
        // before anything is drawn.
        ASSERT_EQ(dialog->TaxYearText(), "2024");
        const std::string pdf = (jobs_.Path() / "misc.pdf").string();
        const std::vector<Spot> spots =
            DrawTwo(form, *dialog, pdf,
                    {{"HARBOR POINT LLC", {6.5F, 5.5F}}, {"DBA HARBOR BOOKS", {6.5F, 6.5F}},
                     {"98-7654321", {10, 14.8F}}, {"2024", {56.75F, 8.6F}}});
        double bottom10 = 0;
        const test_pdf::Page page = ReadPage(pdf, form.Fields(), bottom10);
        for (const Spot& s : spots) {
            SCOPED_TRACE(s.text + " in slot " + std::to_string(s.slot));
            ExpectWordAt(page, s.text, 10, s.at, bottom10);
        }
        // The two returns' own values: the first in slot 0, the second in
        // slot 1, 5.5 inches (and PrefVReg) further down.
        TaxChildFields slot0 = form.Fields();
        // Drawing leaves the window's slot at the last one drawn, so each slot's points are
        // computed from a copy with its own number.
        slot0.FormSlot = 0;
        TaxChildFields slot1 = form.Fields();
        slot1.FormSlot = 1;
        const auto at = [&](const TaxChildFields& fields, float column, float line) {
            return PaperPointOf(fields, PlaceTextAt(fields, program_, column, line, INT32_MAX, 0));
        };
        ExpectWordAt(page, "     1500.00", 10, at(slot0, 42, 5.5F), bottom10);
        ExpectWordAt(page, "      250.00", 10, at(slot1, 42, 5.5F), bottom10);
        ExpectWordAt(page, "X", 10, at(slot0, 32.6F, 2.9F), bottom10);
        ExpectWordAt(page, c.tin, 10, at(slot0, 27, 14.8F), bottom10);
        // 5.5 x 72 = 396 points. The half-point tolerance means that PrefVReg has to be at 0 here,
        // as a single hundredth of an inch would already add 0.72 points.
        EXPECT_NEAR(at(slot1, 42, 5.5F).y - at(slot0, 42, 5.5F).y, 5.5 * 72, 0.5);
        // The nudges: half a column right, a quarter line down.
        EXPECT_NEAR(at(slot0, 42, 5.5F).x, (4.1 + 0.05) * 72 , 0.25);
        // The first word of the street line where the variant puts it.
        const std::string street = c.streetLine.substr(0, c.streetLine.find(' '));
        ExpectWordAt(page, street, 10, at(slot0, 6.5F, c.streetLine_line), bottom10);
        EXPECT_FALSE(Has(page, c.absent)) << ::testing::PrintToString(WordsOf(page));
        // The 15-character state number at column 54.5, in 9 points.
        const test_pdf::Word* id = page.Find("IL/123456789012345");
        // Fatal because the next line reads the word's box. The state number comes from the
        // client's row for IL, not from the return.
        ASSERT_NE(id, nullptr);
        EXPECT_NEAR(id->XMin, at(slot0, 54.5F, 28.9F).x, 0.5);
        // The second return has no corrected mark.
        const std::vector<std::string> words = WordsOf(page);
        // A masked TIN is one word, XXX-XX-6789, and is not counted, so the number of "X" words is
        // the number of marks also in the truncated case.
        EXPECT_EQ(std::count(words.begin(), words.end(), "X"), 1);
    }
    // A picture of the last sheet, for a person to look at.
    const std::string picture = std::string(QY_SHELL_TEST_OUTPUT_DIR) + "/preprinted_misc_copy_a";
    // The folder must exist before pdftoppm writes into it.
    std::filesystem::create_directories(QY_SHELL_TEST_OUTPUT_DIR);
    // With -singlefile the tool adds no page number to the name, so the picture is exactly the
    // given path plus ".png". At 50 dots an inch it is a small overview of the sheet.
    test_pdf::CommandOutput("pdftoppm -r 50 -png -singlefile " +
                            test_pdf::Quoted((jobs_.Path() / "misc.pdf").string()) + " " +
                            test_pdf::Quoted(picture) + " 2>&1");
    EXPECT_TRUE(std::filesystem::exists(picture + ".png"));
}

// This form has room for four filer lines while the job keeps a five-line block in the data
// module, shared by whatever is drawn next. The test checks both sides: the page shows the short
// block, and the shared one is unchanged after the drawing.
TEST_F(PreprintedWindowTest, The1099NecDrawerPrintsFourFilerLinesAndLeavesTheJobsBlock) {
    TTaxChild& form = OpenForm(kFormNEC, "T0NEACME",
                               {{{"TINType", "EIN"}, {"TIN", "112223333"}, {"Name1", "ACME SUPPLY"},
                                 {"Street", "1 MAIN ST"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "73301"},
                                 {"Nonemployee", "1000.50"}},
                                {{"TINType", "EIN"}, {"TIN", "445556666"}, {"Name1", "BETA LLC"},
                                 {"Street", "2 MAIN ST"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "73301"},
                                 {"Nonemployee", "20.00"}}});
    // A copy taken before drawing, to compare with afterwards; a reference would follow any change
    // and the comparison would prove nothing.
    const datamodel::TClientAddressRecord jobsBlock = dm_->PrintBlocks().FilerAddress;
    // Makes sure the block starts with the second name line, otherwise its absence from the page
    // would say nothing about the four-line block.
    ASSERT_EQ(jobsBlock.Line2, "DBA HARBOR BOOKS");
    datamodel::TClientAddressRecord four;
    // Fills a local record and leaves the shared block alone. With false it is the four-line form
    // of the address, the texts expected on the page.
    dm_->GetFilerAddress40(four, false);
    const std::unique_ptr<TGDIDlg> dialog = MakeDialog(form, false, true);
    const std::string pdf = (jobs_.Path() / "nec.pdf").string();
    const std::vector<Spot> spots =
        DrawTwo(form, *dialog, pdf, {{four.Line1, {6.5F, 5.2F}}, {four.Line4, {6.5F, 7.9F}}, {"2024", {56.75F, 8.6F}}});
    double bottom10 = 0;
    const test_pdf::Page page = ReadPage(pdf, form.Fields(), bottom10);
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.text + " in slot " + std::to_string(s.slot));
        ExpectWordAt(page, s.text, 10, s.at, bottom10);
    }
    // The four-line block drops the second name line; the job's block is
    // the five-line one again.
    EXPECT_FALSE(Has(page, "DBA")) << ::testing::PrintToString(WordsOf(page));
    EXPECT_EQ(dm_->PrintBlocks().FilerAddress.Line2, jobsBlock.Line2);
    EXPECT_EQ(dm_->PrintBlocks().FilerAddress.Line5, jobsBlock.Line5);
    // Three slots of 11/3 inches: the second return one slot lower.
    TaxChildFields slot0 = form.Fields();
    slot0.FormSlot = 0;
    TaxChildFields slot1 = form.Fields();
    slot1.FormSlot = 1;
    const PaperPoint first = PaperPointOf(slot0, PlaceTextAt(slot0, program_, 45, 10.8F, INT32_MAX, 0));
    const PaperPoint second = PaperPointOf(slot1, PlaceTextAt(slot1, program_, 45, 10.8F, INT32_MAX, 0));
    // 11 / 3 x 72 = 264 points, again with PrefVReg at 0.
    EXPECT_NEAR(second.y - first.y, 11.0 / 3 * 72, 0.5);
    // Both amounts are 15 characters wide, 8 blanks and 7 characters here, 10 and 5 below. Their
    // words therefore start 48 and 60 points right of column 45 and end at the same place, 90
    // points from it.
    ExpectWordAt(page, "        1000.50", 10, first, bottom10);
    ExpectWordAt(page, "          20.00", 10, second, bottom10);
    // Truncated recipient TINs (the box is ticked, Fed Copy A is not).
    ExpectWordAt(page, "XX-XXX3333", 10, PaperPointOf(slot0, PlaceTextAt(slot0, program_, 26, 10.8F, INT32_MAX, 0)),
                 bottom10);
    // The recipient block without Fed Copy A: name on its second line.
    ExpectWordAt(page, "BETA", 10, PaperPointOf(slot1, PlaceTextAt(slot1, program_, 6.5F, 13.8F, INT32_MAX, 0)),
                 bottom10);
}

// The 1099-A, 1099-C and 1099-S drawers: the CORRECTED mark, the date,
// the 9- or 10-digit amounts, the marks, the description lines and the
// code at their places on the preprinted copy A, read back from the PDF;
// the second return (slot 1) has no date, no mark and no correction.
TEST_F(PreprintedWindowTest, TheDatedFormsDrawersPrintTheirDatesAmountsMarksAndDescriptions) {
    struct Word {
        // A text expected at a place of one slot, in the form's own columns and lines; the nudges
        // come in when the point is computed. The slot, 0 or 1, also serves as the index into the
        // two sets of fields below.
        const char* text;
        int32_t slot;
        float column;
        float line;
    };
    // The columns that the returns of these forms have in common: the type of their TIN and their
    // address.
    const ReturnValues filer{{"TINType", "EIN"}, {"Street", "1 MAIN ST"}, {"City", "AUSTIN"}, {"State", "TX"},
                             {"Zip", "73301"}};
    // Inserting keeps a column the return already names, so the shared ones only fill gaps. The
    // helper of the placement cases works the other way round and lets the added columns win.
    const auto with = [&filer](ReturnValues values) {
        values.insert(filer.begin(), filer.end());
        return values;
    };
    const struct {
        const char* name;
        int form;
        const char* table;
        std::vector<ReturnValues> returns;
        std::vector<Word> words;
        // Expected exactly once: the second return has no date, so a second copy would be the
        // first one's date carried over.
        const char* date;
        // The "X" words on the whole sheet, all from the first return: the correction and one flag
        // on the 1099-A and 1099-C, the correction and two flags on the 1099-S.
        long marks;
    } cases[] = {
        {"1099-A",
         7,
         "T004ACME",
         {with({{"TIN", "112223333"}, {"Name1", "ACME SUPPLY"}, {"CorrectedG", "True"}, {"Acquired", "03/15/2024"},
                {"Balance", "1234.5"}, {"Responsible", "True"}, {"Description1", "LOT7"}}),
          with({{"TIN", "445556666"}, {"Name1", "BETA LLC"}, {"Balance", "20"}, {"Responsible", "False"}})},
         {{"X", 0, 33, 2.9F},
          {"03/15/2024", 0, 43, 10.8F},
          {"      1234.50", 0, 55, 10.8F},
          {"X", 0, 66, 15.8F},
          {"LOT7", 0, 43, 18.5F},
          {"        20.00", 1, 55, 10.8F}},
         "03/15/2024",
         2},
        {"1099-C",
         9,
         "T005ACME",
         {with({{"TIN", "112223333"}, {"Name1", "ACME SUPPLY"}, {"CorrectedG", "True"}, {"Canceled", "04/01/2024"},
                {"Amount", "2500"}, {"Interest", "100"}, {"Description1", "CARD9"}, {"Description3", "ACCT7"},
                {"Liable", "True"}, {"ECode", "F"}, {"FairMarket", "7"}}),
          with({{"TIN", "445556666"}, {"Name1", "BETA LLC"}, {"Amount", "20"}, {"Liable", "False"}})},
         {{"X", 0, 32.75F, 2.9F},
          {"04/01/2024", 0, 43, 4.9F},
          {"     2500.00", 0, 42, 6.9F},
          {"      100.00", 0, 42, 8.9F},
          {"CARD9", 0, 43, 11.3F},
          {"ACCT7", 0, 43, 13.3F},
          {"X", 0, 65.5F, 15.5F},
          {"F", 0, 46.5F, 19.9F},
          {"        7.00", 0, 56, 19.9F},
          {"       20.00", 1, 42, 6.9F}},
         "04/01/2024",
         2},
        {"1099-S",
         14,
         "T00SACME",
         {with({{"TIN", "112223333"}, {"Name1", "ACME SUPPLY"}, {"CorrectedG", "True"}, {"Closing", "06/30/2024"},
                {"Gross", "350000"}, {"Tax", "1200"}, {"Description1", "LOT9"}, {"Description3", "PARCEL5"},
                {"Receive", "True"}, {"ForeignTransferor", "True"}}),
          with({{"TIN", "445556666"}, {"Name1", "BETA LLC"}, {"Gross", "20"}})},
         {{"X", 0, 32.1F, 3},
          {"06/30/2024", 0, 42, 5.8F},
          {"    350000.00", 0, 41, 8.8F},
          {"LOT9", 0, 43, 10.9F},
          {"PARCEL5", 0, 43, 12.9F},
          {"X", 0, 65.3F, 14.7F},
          {"X", 0, 65.3F, 17.5F},
          {"      1200.00", 0, 41, 19.8F},
          {"        20.00", 1, 41, 8.8F}},
         "06/30/2024",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass starts the program and the following ones open one more window in it,
        // each form with its own table of returns.
        TTaxChild& form = OpenForm(c.form, c.table, c.returns);
        const std::unique_ptr<TGDIDlg> dialog = MakeDialog(form, false, false);
        const std::string pdf = (jobs_.Path() / (std::string(c.name) + ".pdf")).string();
        // The forms share no filer position to check, so no spots are given and the result is not
        // needed; the words of the case are looked up one by one below.
        DrawTwo(form, *dialog, pdf, {});
        double bottom10 = 0;
        const test_pdf::Page page = ReadPage(pdf, form.Fields(), bottom10);
        TaxChildFields slotFields[] = {form.Fields(), form.Fields()};
        slotFields[0].FormSlot = 0;
        slotFields[1].FormSlot = 1;
        for (const Word& word : c.words)
            ExpectWordAt(page, word.text, 10,
                         PaperPointOf(slotFields[word.slot],
                                      PlaceTextAt(slotFields[word.slot], program_, word.column, word.line, INT32_MAX, 0)),
                         bottom10);
        const std::vector<std::string> words = WordsOf(page);
        // Truncation is off for these sheets and the comparison is by whole words, so nothing but
        // marks is counted.
        EXPECT_EQ(std::count(words.begin(), words.end(), "X"), c.marks);
        EXPECT_EQ(std::count(words.begin(), words.end(), c.date), 1);
    }
}

// The 1099-B drawer through its window, read back from the PDF: the
// 10-digit proceeds from column 41 in both slots (the second 5.5 inches and
// PrefVReg lower), the recipient's TIN truncated on copy A and whole on
// Fed Copy A, a line lower, with the truncation box ticked.
TEST_F(PreprintedWindowTest, The1099BDrawerPrintsItsProceedsInBothSlotsAndFedCopyATinsWhole) {
    constexpr int kForm1099B = 8;
    // Set before the drawing so that it affects the second slot: 0.04 inch, or 2.88 points.
    program_.PrefVReg = 4;
    TTaxChild& form = OpenForm(kForm1099B, "T00BACME",
                               {{{"TINType", "SSN"}, {"TIN", "123456789"}, {"Name1", "JANE SELLER"},
                                 {"Street", "1 MAIN ST"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "73301"},
                                 {"Proceeds", "1234.5"}, {"CorrectedG", "True"}},
                                {{"TINType", "EIN"}, {"TIN", "445556666"}, {"Name1", "BETA LLC"},
                                 {"Street", "2 MAIN ST"}, {"City", "AUSTIN"}, {"State", "TX"}, {"Zip", "73301"},
                                 {"Proceeds", "20"}}});
    struct Case {
        const char* name;
        bool fedCopyA;
        std::string tin;
        float tinLine;
    };
    const Case cases[] = {
        {"copy A, truncated", false, "XXX-XX-6789", 14},
        {"Fed Copy A, never truncated", true, "123-45-6789", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The truncation box is ticked in both cases, so a whole TIN on the second one can only be
        // due to Fed Copy A.
        const std::unique_ptr<TGDIDlg> dialog = MakeDialog(form, c.fedCopyA, true);
        const std::string pdf = (jobs_.Path() / "b.pdf").string();
        DrawTwo(form, *dialog, pdf, {});
        double bottom10 = 0;
        const test_pdf::Page page = ReadPage(pdf, form.Fields(), bottom10);
        const auto at = [&](int32_t slot, float column, float line) { return SlotPoint(form, slot, column, line); };
        ExpectWordAt(page, "      1234.50", 10, at(0, 41, 12.8F), bottom10);
        ExpectWordAt(page, "        20.00", 10, at(1, 41, 12.8F), bottom10);
        // 396 + 2.88 = 398.88 points. The tolerance of 1 point is smaller than the 2.88 that
        // PrefVReg adds, so leaving it out would be noticed.
        EXPECT_NEAR(at(1, 41, 12.8F).y - at(0, 41, 12.8F).y, 5.5 * 72 + program_.PrefVReg * 72.0 / 100, 1.0);
        ExpectWordAt(page, c.tin, 10, at(0, 27, c.tinLine), bottom10);
        ExpectWordAt(page, "X", 10, at(0, 32, 3), bottom10);
        const std::vector<std::string> words = WordsOf(page);
        EXPECT_EQ(std::count(words.begin(), words.end(), "X"), 1) << "the second return is not corrected";
    }
}

// The 1099-Q's fixed words stand only beside their values: "(FMV)" after a
// market value that is not zero, "DISTRIBUTION CODE " before a code; a
// zero value and a blank code draw neither, even with zeros shown and on a
// corrected return.
TEST(PreprintedPlacementsTest, The1099QWordsStandOnlyBesideTheirValues) {
    using forms::retirement::kQPreprinted;
    // Picks the placements of one form line in their drawing order. Comparing the whole list then
    // also proves that nothing else stands on that line, which looking up single texts would not.
    const auto lineOf = [](const std::vector<PreprintedPlacement>& placements, float line) {
        std::vector<PreprintedPlacement> on;
        for (const PreprintedPlacement& p : placements)
            if (p.Line == line) on.push_back(p);
        return on;
    };
    const MapPreprintedValues with(ReturnValues{{"FMV", "12345.67"}, {"DistCode", "2"}});
    const std::vector<PreprintedPlacement> shown = PreprintedPlacements(kQPreprinted, with, ContextOf(kPlain));
    EXPECT_EQ(lineOf(shown, 18.5F), (std::vector<PreprintedPlacement>{{"    12345.67", 42, 18.5F, 10},
                                                                         {"(FMV)", 55, 18.5F, 10}}));
    // The trailing blank is part of the text and must not be trimmed. With it the words are 18
    // characters of 6 points, 108 points or 15 columns, so from column 45 they end exactly where
    // the code starts, at column 60.
    EXPECT_EQ(lineOf(shown, 19.5F), (std::vector<PreprintedPlacement>{{"DISTRIBUTION CODE ", 45, 19.5F, 10},
                                                                         {"2", 60, 19.5F, 10}}));
    // The second setting lets ordinary zero amounts print in two ways at once, so it shows that
    // the words depend on the value and not on the zero rules. The cast gives both list entries
    // the type unsigned, which the loop needs to deduce the list's type.
    for (const unsigned options : {unsigned{kPlain}, kShowZero | kCorrected}) {
        SCOPED_TRACE(options);
        // The code is two blanks rather than missing; Text trims them, so the drawer sees an empty
        // value.
        const MapPreprintedValues without(ReturnValues{{"FMV", "0"}, {"DistCode", "  "}, {"Box1", "0"}});
        const std::vector<PreprintedPlacement> none = PreprintedPlacements(kQPreprinted, without, ContextOf(options));
        EXPECT_TRUE(lineOf(none, 18.5F).empty());
        EXPECT_TRUE(lineOf(none, 19.5F).empty());
    }
}

} // namespace
} // namespace preprinted_drawer_test
} // namespace formkit::testing

// The 1099-MISC description: the form's identity, its boxes in tab order on
// the paper form's rows (box 11 changes with the client's tax year), its
// state lines, the start values of a new return, and what Totals adds up.
#include "forms/misc_nec/misc_nec_descriptions.h"
#include "formkit/description/range_field_lists.h"
#include "forms/misc_nec/misc_nec_backup_columns.h"
#include "forms/misc_nec/misc_control_report.h"
#include "forms/misc_nec/misc_nec_dot_matrix.h"
#include "forms/misc_nec/misc_nec_preprinted.h"
#include "forms/misc_nec/misc_nec_text_import.h"
#include "forms/common/form1099_roles.h"
#include "forms/misc_nec/misc_nec_window_answers.h"
#include "forms/common/recipient_boxes.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "formkit/printing/laser_copy_layouts.h"
#include "forms/misc_nec/misc_nec_copy_captions.h"

namespace forms::misc_nec {

using namespace forms::common;

namespace {

// Ties every use of a return's value together by its field name: a box shows and edits the field,
// and the later tables name the same field again for start values, form images, totals, electronic
// files and the roll forward. The tables are plain constants that kMiscDescription, at the end,
// gathers into the one object the form window reads. FishPurchased, for instance, is box 11 on
// screen, token ~11 on the form image, code F in the FIRE record and one of the 1096 amounts. The
// names are strings, so a misspelled or half-renamed field still compiles; change one in all the
// tables at once.
constexpr std::string_view kMiscTitle[] = {"Miscellaneous", "Information"};

// The order here is the tab order, so moving an entry changes how the keyboard walks the form. A
// place reads as row, height in rows, x and width: the account at {7, 1, 0, 130} ends at x 130,
// where FATCA at {7, 1, 130, 48} begins. Year limits include both ends, and a limit left out is
// open. A client of 2019 therefore gets the nonemployee box, one of 2020 the empty box and one of
// 2021 the fish box, each at row 6 of the same column. Boxes without a field hold no value of the
// return, and tabStop = false keeps the keyboard from stopping on them.
constexpr Box kMiscBoxes[] = {
    kPayerBox,
    {.caption = "", .kind = Omb, .at = {0, 2, kRightColumnB, kRightColumnWidth}, .tabStop = false,
     .releasable = false},
    kPayerTinBox,
    kTinTypeBox,
    kTinBox,
    kNameBox,
    kNameControlBox,
    kStreetBox,
    kApartmentBox,
    kCityBox,
    kStateBox,
    kZipBox,
    kZipExtBox,
    {.caption = "Account number", .field = "Account", .kind = Code, .at = {7, 1, 0, 130}, .help = 194,
     .hint = kAccountHint},
    {.caption = "FATCA", .field = "FATCA", .kind = Flag, .at = {7, 1, 130, 48}, .help = 3900,
     .hint = "FATCA filing requirement indicator|"},
    kForeignBox,
    kCfspBox,
    kDeliveryPointBox,
    kSecondTinBox,
    kEmailBox,
    {.caption = "1 Rents", .field = "Rents", .kind = Amount, .at = {0, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "2 Royalties", .field = "Royalties", .kind = Amount,
     .at = {1, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "3 Other income", .field = "Other", .kind = Amount, .at = {2, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "4 Federal income tax withheld", .field = "Federal", .kind = Amount,
     .at = {2, 1, kRightColumnB, kRightColumnWidth}},
    {.caption = "5 Fishing boat proceeds", .field = "Fishing", .kind = Amount,
     .at = {3, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "6 Medical and health care...", .field = "Medical", .kind = Amount,
     .at = {3, 1, kRightColumnB, kRightColumnWidth}},
    {.caption = "7 Payer made direct sales\ntotaling $5000 or more of\nconsumer products to\nrecipient for resale:",
     .field = "DirectSalesIndicator", .kind = Flag, .at = {4, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "8 Substitute payments in lieu \nof dividends or interest", .field = "Substitute", .kind = Amount,
     .at = {4, 1, kRightColumnB, kRightColumnWidth}},
    {.caption = "9 Crop insurance proceeds ", .field = "CropInsurance", .kind = Amount,
     .at = {5, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "10 Gross proceeds paid to\nan attorney", .field = "AttorneyFees", .kind = Amount,
     .at = {5, 1, kRightColumnB, kRightColumnWidth}},
    // Box 11's place by the client's tax year: fish purchased from 2021,
    // an empty box in 2020, nonemployee compensation before.
    {.caption = "11 Fish purchased for resale", .field = "FishPurchased", .kind = Amount,
     .at = {6, 1, kRightColumnA, kRightColumnWidth}, .fromYear = 2021},
    {.caption = "Nonemployee compensation", .field = "Nonemployee", .kind = Amount,
     .at = {6, 1, kRightColumnA, kRightColumnWidth}, .toYear = 2019, .color = formkit::kBoxYellow},
    {.caption = "11 ", .kind = Empty, .at = {6, 1, kRightColumnA, kRightColumnWidth}, .fromYear = 2020,
     .toYear = 2020, .tabStop = false, .releasable = false, .color = formkit::kBoxLightRed},
    {.caption = "12 Section 409A deferrals", .field = "Sec409A", .kind = Amount,
     .at = {6, 1, kRightColumnB, kRightColumnWidth}},
    {.caption = "14 Excess golden pararchute", .field = "ExcessGoldenParachute", .kind = Amount,
     .at = {7, 1, kRightColumnA, kRightColumnWidth}},
    {.caption = "15 Nonqualified deferred comp.", .field = "Nonqual", .kind = Amount,
     .at = {7, 1, kRightColumnB, kRightColumnWidth}},
    {.caption = "", .kind = Empty, .at = {8, 2, 0, kRecipientWidth}, .tabStop = false, .releasable = false,
     .color = formkit::kBoxLightRed},
};
// Stops the build when two boxes claim the same cell. The three boxes at row 6 of the first
// right-hand column pass because their years do not overlap (to 2019, 2020 alone, from 2021);
// widen one range and they would compete for the place. The check is given the boxes alone, so
// kMiscStateLines must be kept clear of them by hand.
static_assert(formkit::CellsAreDistinct(kMiscBoxes));

// The four columns adjoin, each x being the previous x plus its width: 378 + 50 = 428, 428 + 100 =
// 528, 528 + 120 = 648, and the last ends at 748. Widening one means moving those to its right.
// Row 8 is also where kMiscDescription ends the reading panes, and it takes the number from here,
// so the two move together. The red empty box at the end of kMiscBoxes gives its own row 8 and
// does not follow.
constexpr formkit::StateLines kMiscStateLines{
    .withheldBox = "16", .idBox = "17", .incomeBox = "18", .row = 8,
    .stateX = 378, .stateWidth = 50, .withheldX = 428, .withheldWidth = 100,
    .idX = 528, .idWidth = 120, .incomeX = 648, .incomeWidth = 100,
    .columns = kForm1099StateLineColumns,
};

using formkit::StartValue;
// The three check marks start as False by name; the entries with a field alone take the start
// value FieldDefault itself supplies. Those are the same eighteen amounts that kMiscSummed adds
// up, so an amount added to one list belongs in the other too. No entry depends on the tax year:
// Nonemployee and FishPurchased are both set on a new return, although at most one of them has a
// box on screen.
constexpr formkit::FieldDefault kMiscDefaults[] = {
    {"SecondTINNotice", StartValue::False},
    {"FATCA", StartValue::False},
    {"Rents"},
    {"Royalties"},
    {"Other"},
    {"Federal"},
    {"Fishing"},
    {"Medical"},
    {"Nonemployee"},
    {"Substitute"},
    {"DirectSalesIndicator", StartValue::False},
    {"CropInsurance"},
    {"ExcessGoldenParachute"},
    {"AttorneyFees"},
    {"FishPurchased"},
    {"Sec409A"},
    {"Nonqual"},
    {"State1Income"},
    {"State1IncomeTax"},
    {"State2Income"},
    {"State2IncomeTax"},
};

// The form-image tokens of the return's boxes: amounts in the 8-digit
// picture, boxes 12 and 15 in the 9-digit one; box 13 is the FATCA box.
using formkit::TokenFormat;
// Several tokens begin with another one: ~1 is also the start of ~10 to ~18B, so a token has to be
// matched whole, or box 10 would print the rents. The suffix A or B picks the first or second
// state line. For StateId the middle value is the number of that line, "1" or "2", and not a field
// name as in the other rows. Amount9 gives boxes 12 and 15 one digit more than the other amounts.
constexpr formkit::Token kMiscTokens[] = {
    {"~FFI", "FATCA", TokenFormat::CheckBox},
    {"~1", "Rents", TokenFormat::Amount},
    {"~2", "Royalties", TokenFormat::Amount},
    {"~3", "Other", TokenFormat::Amount},
    {"~4", "Federal", TokenFormat::Amount},
    {"~5", "Fishing", TokenFormat::Amount},
    {"~6", "Medical", TokenFormat::Amount},
    {"~7", "DirectSalesIndicator", TokenFormat::CheckBox},
    {"~8", "Substitute", TokenFormat::Amount},
    {"~9", "CropInsurance", TokenFormat::Amount},
    {"~10", "AttorneyFees", TokenFormat::Amount},
    {"~11", "FishPurchased", TokenFormat::Amount},
    {"~12", "Sec409A", TokenFormat::Amount9},
    {"~14", "ExcessGoldenParachute", TokenFormat::Amount},
    {"~15", "Nonqual", TokenFormat::Amount9},
    {"~16A", "State1IncomeTax", TokenFormat::Amount},
    {"~17A", "1", TokenFormat::StateId},
    {"~18A", "State1Income", TokenFormat::Amount},
    {"~16B", "State2IncomeTax", TokenFormat::Amount},
    {"~17B", "2", TokenFormat::StateId},
    {"~18B", "State2Income", TokenFormat::Amount},
};

// Totals: the eighteen amount boxes; the 1096 reports ten of them, and box
// 4 as the tax withheld.
constexpr std::string_view kMiscSummed[] = {
    "Rents",        "Royalties",       "Other",        "Federal",        "Fishing",       "Medical",
    "Nonemployee",  "Substitute",      "CropInsurance", "AttorneyFees",  "FishPurchased", "Sec409A",
    "ExcessGoldenParachute", "Nonqual", "State1Income", "State1IncomeTax", "State2Income", "State2IncomeTax",
};
constexpr std::string_view kMiscReported1096[] = {
    "Rents",         "Royalties",    "Other",         "Fishing", "Medical", "Substitute",
    "CropInsurance", "AttorneyFees", "FishPurchased", "ExcessGoldenParachute",
};

// The FIRE payee record: amount codes by box (box 11 from 2021, box 7
// as code G before 2020) and the indicators at 544, 547 (part of the
// payment block) and 548.
constexpr formkit::FireAmount kMiscFireAmounts[] = {
    {'1', "Rents"},         {'2', "Royalties"},   {'3', "Other"},     {'4', "Federal"},
    {'5', "Fishing"},       {'6', "Medical"},     {'8', "Substitute"}, {'A', "CropInsurance"},
    {'B', "ExcessGoldenParachute"}, {'C', "AttorneyFees"}, {'D', "Sec409A"}, {'E', "Nonqual"},
    {'F', "FishPurchased", 2021, 0}, {'G', "Nonemployee", 0, 2019},
};
// The number is the indicator's position in the record, so it must follow the record layout and
// not the order of the boxes. The character written for a set flag differs by field: 2 for the
// second notice, 1 for direct sales, and FireIndicator's own default for FATCA. The last argument,
// true, is what puts position 547 into the payment block.
constexpr formkit::FireField kMiscFireFields[] = {
    formkit::FireIndicator(544, "SecondTINNotice", formkit::kFireSetIs2),
    formkit::FireIndicator(547, "DirectSalesIndicator", formkit::kFireSetIs1, true),
    formkit::FireIndicator(548, "FATCA"),
};
// These names carry no code beside them, unlike the FIRE amounts, so an amount is known by its
// place in the list alone. Inserting or removing an entry shifts those after it into the wrong
// column.
constexpr std::string_view kMiscPaCsvAmounts[] = {"Rents", "Royalties", "Other", "Medical", "", "AttorneyFees"};

// The roll forward carries FATCA, and the amounts, indicators and state
// lines in this order.
constexpr std::string_view kMiscRollOwn[] = {"FATCA"};
// Holds more than amounts: the eighteen fields of kMiscSummed, the direct sales mark, and State1
// and State2, which go along so that a state's income and tax keep the state they belong to.
// SecondTINNotice stands in neither this list nor kMiscRollOwn. Whether the numbers are kept is a
// choice in the roll forward dialog, which keepNumerics in kMiscDescription presets to keeping
// them.
constexpr std::string_view kMiscRollAmounts[] = {
    "Rents",        "Royalties",     "Other",           "Federal",         "Fishing",      "Medical",
    "Nonemployee",  "Substitute",    "DirectSalesIndicator", "CropInsurance", "ExcessGoldenParachute",
    "AttorneyFees", "FishPurchased", "Sec409A",         "Nonqual",         "State1",       "State1Income",
    "State1IncomeTax", "State2",     "State2Income",    "State2IncomeTax"};

// Two copies to a sheet.
constexpr formkit::FormSheetLayout kMiscSheet{};

// The copies of the GDI print dialog: one form a slot, B with its
// instructions a sheet, the 3-up sheet of three images and the letter
// mailer of three.
constexpr formkit::GdiFormCopies kMiscGdiCopies{
    .B = {kMiscNecCopyB, "MISB", true},
    .BInstructions = {{}, "MISI"},
    .C = {kMiscNecCopyC, "MISC"},
    .One = {kMiscNecCopy1, "MIS1"},
    .Two = {kMiscNecCopy2, "MIS2"},
    .FourUp = {kMiscNecThreeUp, "MISB3,MIS23,3UPSTUB,LM3BL", false, {.images = formkit::SheetImages::Three}},
    .PressureSeal = {{}, "MISB3,MIS23,LTRPSEALMN", false, {.pressureSealImages = 3}},
    .TagOnCopy2 = {kMiscNecTagOnCopy2, "MIS2"},
    .FourUpLabel = kMiscNecThreeUpLabel,
    .OffersIncludeId = true,
};

// The copies of the PCL print dialog.
constexpr formkit::LaserFormCopies kMiscLaserCopies{
    .B = {kMiscNecCopyB, "MISB.OVR"},
    .Instructions = {"INSTRUCTIONS", "MISBI.OVR"},
    .C = {kMiscNecCopyC, "MISC.OVR"},
    .One = {"Copy &1 for State Tax Department", "MIS1.OVR"},
    .Two = {kMiscNecCopy2, "MIS2.OVR"},
    .InstructionsAvailable = true,
};

} // namespace

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField kMiscRangeFields[] = {formkit::kRangeAccount, formkit::RangeName1("Recipient's Name"),
                                                    formkit::kRangeTin, formkit::kRangeNameControl,
                                                    formkit::kRangeApartment, formkit::kRangeCity, formkit::kRangeState,
                                                    formkit::kRangeZip, formkit::kRangeCfsp, formkit::kRangeState1,
                                                    formkit::kRangeState2, formkit::kRangeEmail, formkit::kRangeCreated,
                                                    formkit::kRangeUpdated, formkit::kRangeTinResult};

// Refers to the tables instead of owning them, which is sound because they are constants that live
// as long as the program. The dot-matrix, preprinted and text-import layouts are defined in other
// source files; only their addresses are taken here, so the order in which the files are
// initialized does not matter. The control report is given as a function, so a report is built
// when one is asked for and not with the description. The extern declaration in the included
// header gives this const object external linkage; without it the name would be private to this
// file.
const formkit::FormDescription kMiscDescription{
    .formType = 0,
    .className = "TqlMISC",
    .recordNoun = "recipient",
    .returnTypeCode = "A",
    .boxes = kMiscBoxes,
    .roles = kForm1099Roles,
    .frame = {.width = kMiscNecWidth, .height = kMiscNecHeight, .ombCaption = "OMB No. 1545-0115",
              .revision = "(Rev. 1-2024)", .title = kMiscTitle, .filerTinCaption = "PAYER'S TIN",
              .rows = kMiscNecRows, .stateLines = &kMiscStateLines},
    .required = kMiscNecRequired,
    .defaults = kMiscDefaults,
    .window = {.searchEditBox = "Rents",
               .customizePage = shell::ClientPage::CustomizeMISC,
               .locateGrid = kMiscNecLocateGrid,
               .readingPanes = kRecipientPanes,
               .readingPanesEnd = kMiscStateLines.row,
               .rangeFields = kMiscRangeFields},
    .totals = {.summedAmounts = kMiscSummed,
               .reported1096 = kMiscReported1096,
               .withheld1096 = "Federal",
               .transmittalTypeBoxRow = formkit::TransmittalTypeBoxRow::Second},
    .printing = {.tokens = kMiscTokens,
                 .dotMatrix = &kMiscDotMatrix,
                 .preprinted = &kMiscPreprinted,
                 .sheetLayout = &kMiscSheet,
                 .gdiCopies = &kMiscGdiCopies,
                 .laserCopies = &kMiscLaserCopies,
                 .dotMatrixChoices = kForm1099DotMatrix},
    .efile = {.fireAmounts = kMiscFireAmounts,
              .fireFields = kMiscFireFields,
              .paCsvAmounts = kMiscPaCsvAmounts,
              .filing = kForm1099CombinedFiling},
    .files = {.textImport = &kMiscTextImport,
              .backupColumns = kMiscBackupColumns,
              .rollForward = {.own = kMiscRollOwn, .amounts = kMiscRollAmounts},
              // Its amounts are not initialized by a roll forward by default.
              .rollForwardDialog = {.keepNumerics = true}},
    .reporting = {.controlReport = &MakeMiscControlReport, .registerListing = kMiscNecRegisterListing},
};

} // namespace forms::misc_nec

// The 1095-C description: the employee (its SSN, name by parts, address,
// control number, employee ID, age, plan start month and self-insured
// coverage) and the monthly grid of lines 14 to 17, each line a row of
// boxes for all 12 months and for January to December, the offer and
// safe-harbor codes chosen from their lists and the ZIP codes typed as
// five digits; the covered individuals in the grid under the form.
#include "forms/aca/aca_descriptions.h"
#include "formkit/description/range_field_lists.h"
#include "forms/aca/aca_frame.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_export_columns.h"
#include "forms/aca/aca_roll_forward_columns.h"
#include "forms/aca/form_1095c_air.h"
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_register.h"
#include "forms/aca/aca_text_imports.h"
#include "forms/common/form1099_roles.h"

namespace forms::aca {
namespace {

// The 1095-C is declared here as constant data: a table of boxes, the start values of new records,
// the range selection fields, and one description that joins them to the hooks, printing, filing
// and import objects of the other ACA sources. The field names are what hold it together. Each box
// names the column it edits, and the hooks and the grid reader in offer_grid.cpp look the same
// columns up by name when the record is posted. A field renamed here must therefore be renamed in
// those places too, since the compiler does not compare the strings.
constexpr std::string_view k1095CTitle[] = {"Employer-Provided Health", "Insurance Offer and", "Coverage"};

// The codes of lines 14 and 16, the empty choice last.
constexpr std::string_view kOfferCodeItems = "1A|1B|1C|1D|1E|1F|1G|1H|1J|1K|1L|1M|1N|1O|1P|1Q|1R|1S|1T|1U|";
// The bar separates the choices, so the closing bar in both lists is what yields the empty one,
// and a new code goes in front of it. The empty choice lets a user take a code back, which the
// post may demand: a 12-month code beside a monthly one is refused until one of the two is blank.
// The chosen text is also what offer_grid.cpp compares with its code groups, so a code has to be
// spelled the same in both places.
constexpr std::string_view kSafeHarborItems = "2A|2B|2C|2D|2E|2F|2G|2H|";

// The person boxes come from a function shared by the ACA forms and are built at compile time;
// this form passes in just the caption of the number box. An array cannot be spliced into the
// initializer of another, so the table below lists the elements one by one, from 0 to 13. An index
// past the end fails to compile, but a box added to the shared function appears here only once its
// index is listed as well.
constexpr auto kEmployeePerson = AcaPersonBoxes("Social Security Number");

constexpr Box k1095CBoxes[] = {
    kAcaFilerBox,
    kAcaTitleBox,
    kAcaFilerTinBox,
    kEmployeePerson[0],
    kEmployeePerson[1],
    kEmployeePerson[2],
    kEmployeePerson[3],
    kEmployeePerson[4],
    kEmployeePerson[5],
    kEmployeePerson[6],
    kEmployeePerson[7],
    kEmployeePerson[8],
    kEmployeePerson[9],
    kEmployeePerson[10],
    kEmployeePerson[11],
    kEmployeePerson[12],
    kEmployeePerson[13],
    {.caption = "Control Number", .field = "Control", .kind = Code, .at = {3, 1, 378, 185}},
    {.caption = "Employee ID", .field = "EmployeeId", .kind = Code, .at = {3, 1, 563, 185}},
    {.caption = "Email", .field = "Email", .kind = Text, .at = {4, 1, 378, 370}},
    {.caption = "Employee Age Jan 1", .field = "Age", .kind = Masked, .at = {5, 1, 378, 125}, .accept = "90"},
    {.caption = "PLAN Start Month", .field = "PlanStart", .kind = Masked, .at = {5, 1, 503, 120}, .accept = "90"},
    {.caption = "Employer provided self-insured coverage", .field = "SelfInsured", .kind = Flag,
     .at = {6, 1, 378, 370}, .remembered = true},
    {.caption = "NAME CTRL", .field = "NameControl", .kind = Code, .at = {7, 1, 60, 80}, .help = 193},
    // Line 14.
    {.caption = "14 All 12 Mo.", .field = "JTDC", .kind = List, .at = {8, 1, 0, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Jan", .field = "JanC", .kind = List, .at = {8, 1, 57, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Feb", .field = "FebC", .kind = List, .at = {8, 1, 114, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Mar", .field = "MarC", .kind = List, .at = {8, 1, 171, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Apr", .field = "AprC", .kind = List, .at = {8, 1, 228, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "May", .field = "MayC", .kind = List, .at = {8, 1, 285, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Jun", .field = "JunC", .kind = List, .at = {8, 1, 342, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Jul", .field = "JulC", .kind = List, .at = {8, 1, 399, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Aug", .field = "AugC", .kind = List, .at = {8, 1, 456, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Sep", .field = "SepC", .kind = List, .at = {8, 1, 513, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Oct", .field = "OctC", .kind = List, .at = {8, 1, 570, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Nov", .field = "NovC", .kind = List, .at = {8, 1, 627, 57}, .help = 4030, .items = kOfferCodeItems},
    {.caption = "Dec", .field = "DecC", .kind = List, .at = {8, 1, 684, 57}, .help = 4030, .items = kOfferCodeItems},
    // Line 15.
    {.caption = "15 All 12 Mo.", .field = "JTDP", .kind = Amount, .at = {9, 1, 0, 57}, .help = 4050},
    {.caption = "Jan", .field = "JanP", .kind = Amount, .at = {9, 1, 57, 57}, .help = 4050},
    {.caption = "Feb", .field = "FebP", .kind = Amount, .at = {9, 1, 114, 57}, .help = 4050},
    {.caption = "Mar", .field = "MarP", .kind = Amount, .at = {9, 1, 171, 57}, .help = 4050},
    {.caption = "Apr", .field = "AprP", .kind = Amount, .at = {9, 1, 228, 57}, .help = 4050},
    {.caption = "May", .field = "MayP", .kind = Amount, .at = {9, 1, 285, 57}, .help = 4050},
    {.caption = "Jun", .field = "JunP", .kind = Amount, .at = {9, 1, 342, 57}, .help = 4050},
    {.caption = "Jul", .field = "JulP", .kind = Amount, .at = {9, 1, 399, 57}, .help = 4050},
    {.caption = "Aug", .field = "AugP", .kind = Amount, .at = {9, 1, 456, 57}, .help = 4050},
    {.caption = "Sep", .field = "SepP", .kind = Amount, .at = {9, 1, 513, 57}, .help = 4050},
    {.caption = "Oct", .field = "OctP", .kind = Amount, .at = {9, 1, 570, 57}, .help = 4050},
    {.caption = "Nov", .field = "NovP", .kind = Amount, .at = {9, 1, 627, 57}, .help = 4050},
    {.caption = "Dec", .field = "DecP", .kind = Amount, .at = {9, 1, 684, 57}, .help = 4050},
    // Line 16.
    {.caption = "16 All 12 Mo.", .field = "JTDH", .kind = List, .at = {10, 1, 0, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Jan", .field = "JanH", .kind = List, .at = {10, 1, 57, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Feb", .field = "FebH", .kind = List, .at = {10, 1, 114, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Mar", .field = "MarH", .kind = List, .at = {10, 1, 171, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Apr", .field = "AprH", .kind = List, .at = {10, 1, 228, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "May", .field = "MayH", .kind = List, .at = {10, 1, 285, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Jun", .field = "JunH", .kind = List, .at = {10, 1, 342, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Jul", .field = "JulH", .kind = List, .at = {10, 1, 399, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Aug", .field = "AugH", .kind = List, .at = {10, 1, 456, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Sep", .field = "SepH", .kind = List, .at = {10, 1, 513, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Oct", .field = "OctH", .kind = List, .at = {10, 1, 570, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Nov", .field = "NovH", .kind = List, .at = {10, 1, 627, 57}, .help = 4040, .items = kSafeHarborItems},
    {.caption = "Dec", .field = "DecH", .kind = List, .at = {10, 1, 684, 57}, .help = 4040, .items = kSafeHarborItems},
    // Line 17.
    {.caption = "17 All 12 Mo.", .field = "JTDZ", .kind = Masked, .at = {11, 1, 0, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Jan", .field = "JanZ", .kind = Masked, .at = {11, 1, 57, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Feb", .field = "FebZ", .kind = Masked, .at = {11, 1, 114, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Mar", .field = "MarZ", .kind = Masked, .at = {11, 1, 171, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Apr", .field = "AprZ", .kind = Masked, .at = {11, 1, 228, 57}, .help = 4730, .accept = "00000"},
    {.caption = "May", .field = "MayZ", .kind = Masked, .at = {11, 1, 285, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Jun", .field = "JunZ", .kind = Masked, .at = {11, 1, 342, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Jul", .field = "JulZ", .kind = Masked, .at = {11, 1, 399, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Aug", .field = "AugZ", .kind = Masked, .at = {11, 1, 456, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Sep", .field = "SepZ", .kind = Masked, .at = {11, 1, 513, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Oct", .field = "OctZ", .kind = Masked, .at = {11, 1, 570, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Nov", .field = "NovZ", .kind = Masked, .at = {11, 1, 627, 57}, .help = 4730, .accept = "00000"},
    {.caption = "Dec", .field = "DecZ", .kind = Masked, .at = {11, 1, 684, 57}, .help = 4730, .accept = "00000"},
};
static_assert(formkit::CellsAreDistinct(k1095CBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault k1095CDefaults[] = {
    {"Corrected", StartValue::False}, {"JTDP"}, {"JanP"}, {"FebP"}, {"MarP"}, {"AprP"}, {"MayP"},
    {"JunP"}, {"JulP"}, {"AugP"}, {"SepP"}, {"OctP"}, {"NovP"}, {"DecP"},
};

} // namespace

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1095CRangeFields[] = {{"Control Number", "Control"}, {"Employee ID", "EmployeeID"},
                                                     {"Last Name", "LastName"}, formkit::kRangeCity,
                                                     formkit::kRangeState, formkit::kRangeZip, formkit::kRangeEmail,
                                                     formkit::kRangeCreated, formkit::kRangeUpdated,
                                                     {"Unique Record ID", "CorrectedRecordID"}};

// The description refers to its tables and helper objects instead of owning them, so whatever it
// names must live as long as the program does; the tables of this file are namespace constants for
// that reason. The rules entry is empty because the checks of this form depend on each other and
// on the tax year, and are made in CheckPost of the hooks. "Corrected" under efile is the same
// column that the defaults start as false and that CheckPost reads, so the three must keep one
// name. Designated initializers have to follow the order in which the members are declared, so a
// new entry cannot be put just anywhere.
const formkit::FormDescription k1095CDescription{
    .formType = 33,
    .className = "Tql1095C",
    .recordNoun = "employee",
    .returnTypeCode = "5CM",
    .boxes = k1095CBoxes,
    .roles = kAcaRoles,
    .frame = {.width = kAcaWidth, .height = kAcaHeight, .ombCaption = "OMB No. 1545-2251", .title = k1095CTitle,
              .filerTinCaption = "FILER'S EIN", .rows = kAcaRows},
    .defaults = k1095CDefaults,
    .rules = {},
    .foreignCityField = "ForeignCity",
    .hooks = &k1095CHooks,
    .detail = &k1095CCoveredIndividuals,
    .window = {.locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15},
               .orderBy = kAcaOrderBy,
               .rangeFields = k1095CRangeFields},
    .printing = {.sheetLayout = &kAcaSheet,
                 .gdiCopies = &k1095CGdiCopies,
                 .dotMatrixChoices = forms::kForm1099DotMatrix,
                 .detailPages = &k1095CPages,
                 .pdfNaming = {.control = true, .kiosk = true, .drav = true}},
    .efile = {.filing = kAcaFiling, .airFiling = &k1095CAirFiling, .correctedIndicator = "Corrected"},
    .files = {.textImport = &k1095CTextImport,
              .detailTextImport = &k1095CCoveredIndividualsImport,
              .importRollup = {.rollupLocked = true},
              .printAndMail = {.plainTelephone = true},
              .exportSelected = kEmployeeExportSelected,
              .exportAvailable = kEmployeeExportOffered,
              .rollForward = {.own = kEmployeeRollOwn, .amounts = kEmployeeRollGrid},
              .rollForwardDialog = {.withoutVoids = true, .transmittalOption = true, .emptyTableOnly = true}},
    .reporting = {
        .registerReport = &Make1095CRegister,
        .controlReportHint = "Select 'Print Forms' from the 'File' menu.\r\nSelect 'Copy for Employer'.\r\nClick the 'Print' button.",
    },
};

} // namespace forms::aca

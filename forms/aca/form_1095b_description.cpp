// The 1095-B description: the responsible individual (SSN or date of
// birth, name by parts, address, control number, e-mail), the origin of
// coverage chosen from its list and the plan sponsor's ID chosen from the
// sponsors on file, the months of coverage (ALL and each month), and Part II, the sponsor's name, address
// and EIN derived from the sponsor row for the origin codes A, B and D;
// the covered individuals in the grid under the form.
#include "forms/aca/aca_descriptions.h"
#include "datamodel/string_resources.h"
#include "formkit/description/range_field_lists.h"
#include "forms/aca/aca_frame.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_export_columns.h"
#include "forms/aca/aca_roll_forward_columns.h"
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_register.h"
#include "forms/aca/aca_text_imports.h"
#include "forms/aca/form_1095b_air.h"
#include "forms/common/form1099_roles.h"

namespace forms::aca {
namespace {

constexpr std::string_view k1095BTitle[] = {"Health Coverage"};

// The person's boxes, the first name captioned for the responsible
// individual.
constexpr std::array<Box, 14> kResponsiblePerson = [] {
    std::array<Box, 14> boxes = AcaPersonBoxes("Social Security No.");
    boxes[1].caption = "Responsible Ind. First name";
    return boxes;
}();

// The filer's block is Part III of the form.
constexpr Box k1095BFilerBox = [] {
    Box box = kAcaFilerBox;
    box.caption = "Part III: Issuer or Other Coverage Provider (Filer)";
    return box;
}();

// The rows of the window: the shared ones down to the foreign address's,
// then the months' caption, the months and Part II's two rows.
constexpr formkit::Row k1095BRows[] = {
    kAcaRows[0], kAcaRows[1], kAcaRows[2], kAcaRows[3], kAcaRows[4], kAcaRows[5], kAcaRows[6], kAcaRows[7],
    {358, 26},   {384, 38},   {422, 38},   {460, 38},
};
constexpr uint16_t k1095BHeight = 504;

using formkit::Computation;
constexpr std::array<std::string_view, 2> kSponsorInputs = {"SponsorID", "OriginOfPolicy"};
constexpr std::array<std::string_view, 2> kMonthsInputs = {"JTD", "Jan"};

constexpr Box k1095BBoxes[] = {
    k1095BFilerBox,
    kAcaTitleBox,
    kAcaFilerTinBox,
    kResponsiblePerson[0],
    {.caption = "Date of Birth", .field = "BirthDate", .kind = Date, .at = {3, 1, 563, 185}, .firstYearBack = 120},
    kResponsiblePerson[1],
    kResponsiblePerson[2],
    kResponsiblePerson[3],
    kResponsiblePerson[4],
    kResponsiblePerson[5],
    kResponsiblePerson[6],
    kResponsiblePerson[7],
    kResponsiblePerson[8],
    kResponsiblePerson[9],
    kResponsiblePerson[10],
    kResponsiblePerson[11],
    kResponsiblePerson[12],
    kResponsiblePerson[13],
    {.caption = "Control Number", .field = "Control", .kind = Code, .at = {3, 1, 378, 185}},
    {.caption = "Email", .field = "Email", .kind = Text, .at = {4, 1, 378, 370}},
    {.caption = "Origin of Coverage Code", .field = "OriginOfPolicy", .kind = List, .at = {5, 1, 378, 185},
     .items = "A|B|C|D|E|F|G|"},
    {.caption = "Sponsor ID", .field = "SponsorID", .kind = State, .at = {5, 1, 563, 185}, .items = "Sponsor"},
    {.caption = "Name Ctrl", .field = "NameControl", .kind = Code, .at = {7, 1, 60, 80}, .help = 193},
    // The caption over the months, a row of its own.
    {.caption = "Check each month the Responsible Individual had coverage for at least one day",
     .field = "MonthsOfCoverage", .kind = Computed, .at = {8, 1, 0, 741}, .tabStop = false, .releasable = false,
     .compute = Computation::Hook, .from = kMonthsInputs},
    {.caption = "ALL", .field = "JTD", .kind = Flag, .at = {9, 1, 0, 57}},
    {.caption = "Jan", .field = "Jan", .kind = Flag, .at = {9, 1, 57, 57}},
    {.caption = "Feb", .field = "Feb", .kind = Flag, .at = {9, 1, 114, 57}},
    {.caption = "Mar", .field = "Mar", .kind = Flag, .at = {9, 1, 171, 57}},
    {.caption = "Apr", .field = "Apr", .kind = Flag, .at = {9, 1, 228, 57}},
    {.caption = "May", .field = "May", .kind = Flag, .at = {9, 1, 285, 57}},
    {.caption = "Jun", .field = "Jun", .kind = Flag, .at = {9, 1, 342, 57}},
    {.caption = "Jul", .field = "Jul", .kind = Flag, .at = {9, 1, 399, 57}},
    {.caption = "Aug", .field = "Aug", .kind = Flag, .at = {9, 1, 456, 57}},
    {.caption = "Sep", .field = "Sep", .kind = Flag, .at = {9, 1, 513, 57}},
    {.caption = "Oct", .field = "Oct", .kind = Flag, .at = {9, 1, 570, 57}},
    {.caption = "Nov", .field = "Nov", .kind = Flag, .at = {9, 1, 627, 57}},
    {.caption = "Dec", .field = "Dec", .kind = Flag, .at = {9, 1, 684, 57}},
    // Part II in one block of lines over two rows.
    {.caption = "Part II: Sponsor's Name, Street, City, State, ZIP Code, and EIN", .field = "SponsorInformation",
     .kind = Computed, .at = {10, 2, 0, kAcaWidth}, .tabStop = false, .releasable = false,
     .compute = Computation::Hook, .from = kSponsorInputs},
};
static_assert(formkit::CellsAreDistinct(k1095BBoxes));

using formkit::StartValue;
constexpr formkit::FieldDefault k1095BDefaults[] = {
    {"Corrected", StartValue::False}, {"JTD", StartValue::False}, {"Jan", StartValue::False},
    {"Feb", StartValue::False},       {"Mar", StartValue::False}, {"Apr", StartValue::False},
    {"May", StartValue::False},       {"Jun", StartValue::False}, {"Jul", StartValue::False},
    {"Aug", StartValue::False},       {"Sep", StartValue::False}, {"Oct", StartValue::False},
    {"Nov", StartValue::False},       {"Dec", StartValue::False},
};

} // namespace

// The fields the range selection dialog offers after "ID Number", in its order.
constexpr formkit::RangeField k1095BRangeFields[] = {{"Control Number", "Control"},
                                                     {"Origin of Health Coverage Code", "OriginOfPolicy"},
                                                     {"Last Name", "LastName"}, formkit::kRangeCity,
                                                     formkit::kRangeState, formkit::kRangeZip,
                                                     {"", "SponsorID", datamodel::kStrSponsorIdRangeCaption},
                                                     formkit::kRangeEmail, formkit::kRangeCreated,
                                                     formkit::kRangeUpdated, {"Unique Record ID", "CorrectedRecordID"}};

const formkit::FormDescription k1095BDescription{
    .formType = 32,
    .className = "Tql1095B",
    .recordNoun = "responsible individual",
    .returnTypeCode = "5BM",
    .boxes = k1095BBoxes,
    .roles = kAcaRoles,
    .frame = {.width = kAcaWidth, .height = k1095BHeight, .ombCaption = "OMB No. 1545-2252",
              .title = k1095BTitle, .filerTinCaption = "FILER'S EIN", .rows = k1095BRows},
    .defaults = k1095BDefaults,
    .rules = {},
    .foreignCityField = "ForeignCity",
    .hooks = &k1095BHooks,
    .detail = &k1095BCoveredIndividuals,
    .window = {.locateGrid = {.nameTitle = "Recipient's Name", .nameWidth = 22, .accountWidth = 15},
               .orderBy = kAcaOrderBy,
               .rangeFields = k1095BRangeFields},
    .printing = {.sheetLayout = &kAcaSheet,
                 .gdiCopies = &k1095BGdiCopies,
                 .dotMatrixChoices = forms::kForm1099DotMatrix,
                 .detailPages = &k1095BPages,
                 .pdfNaming = {.control = true}},
    .efile = {.filing = kAcaFiling, .airFiling = &k1095BAirFiling, .correctedIndicator = "Corrected"},
    .files = {.textImport = &k1095BTextImport,
              .detailTextImport = &k1095BCoveredIndividualsImport,
              .importRollup = {.rollupLocked = true},
              .printAndMail = {.plainTelephone = true, .returnLineBeforeDetails = true},
              .exportSelected = kResponsibleExportSelected,
              .exportAvailable = kResponsibleExportOffered,
              .rollForward = {.own = kResponsibleRollOwn, .amounts = kCoverageRollMonths},
              .rollForwardDialog = {.withoutVoids = true, .emptyTableOnly = true}},
    .reporting = {
        .registerReport = &Make1095BRegister,
        .controlReportHint = "Select 'Print Forms' from the 'File' menu.\r\nSelect 'Copy for Issuer'.\r\nClick the 'Print' button.",
    },
};

} // namespace forms::aca

// The master/detail test form's description (see
// test_detail_form_description.h).
#include "tests/support/test_detail_form_description.h"

#include "formkit/description/form_detail.h"
#include "formkit/printing/gdi_copy_layouts.h"

namespace qytest {
namespace {

using formkit::Box;
using enum formkit::BoxKind;

constexpr formkit::Row kDetailRows[] = {{44, 44}, {88, 44}};

constexpr Box kDetailBoxes[] = {
    {.caption = "Social Security Number", .field = "TIN", .kind = Masked, .at = {0, 1, 0, 250},
     .accept = "000000000", .releasable = false},
    {.caption = "First name", .field = "FirstName", .kind = Name, .at = {0, 1, 250, 250}, .releasable = false},
    {.caption = "Last name", .field = "LastName", .kind = Name, .at = {0, 1, 500, 248}, .releasable = false},
    {.caption = "Street address", .field = "Street", .kind = Name, .at = {1, 1, 0, 500}},
    {.caption = "City", .field = "City", .kind = Name, .at = {1, 1, 500, 248}},
};
static_assert(formkit::CellsAreDistinct(kDetailBoxes));

constexpr formkit::DetailColumn kCoveredColumns[] = {
    {.field = "FirstName", .title = "First name", .width = 17},
    {.field = "LastName", .title = "Last name", .width = 20},
    {.field = "TIN", .title = "SSN", .width = 11},
    {.field = "JTD", .title = "All", .width = 4},
};
constexpr formkit::RequiredText kCoveredRequired[] = {{"LastName", "Last Name"}};

// The covered individuals joined to their return by the return's column
// `masterKey`.
constexpr formkit::DetailBlock CoveredIndividuals(std::string_view masterKey) {
    return {
        .rowNoun = "covered individual",
        .tablePrefix = kTestDetailRowsPrefix,
        .link = "RGuid",
        .masterKey = masterKey,
        .index = "IX_COUNTER",
        .columns = kCoveredColumns,
        .required = kCoveredRequired,
        .backupExtension = "5CD",
    };
}
constexpr formkit::DetailBlock kCoveredIndividuals = CoveredIndividuals("RGuid");
// The same rows keyed by a column of another name, wide enough for a key.
constexpr formkit::DetailBlock kCoveredIndividualsByRecordId = CoveredIndividuals("CorrectedRecordID");

// The covered individuals print with the return; the test prints none.
constexpr formkit::GdiFormCopies kDetailCopies{};

constexpr std::string_view kDetailRollOwn[] = {"FirstName", "LastName"};

// The test form whose returns own the rows of `detail`.
constexpr formkit::FormDescription DetailForm(const formkit::DetailBlock& detail) {
    return {
        .formType = kTestDetailFormType,
        .className = "TqlTestDetail",
        .recordNoun = "employee",
        .returnTypeCode = "5CM",
        .boxes = kDetailBoxes,
        .roles = {.printed = "Printed", .voided = "Void"},
        .frame = {.width = 748, .height = 140, .rows = kDetailRows},
        .rules = {},
        .detail = &detail,
        .window = {.locateGrid = {.nameTitle = "Employee"}},
        .printing = {.gdiCopies = &kDetailCopies},
        .efile = {.filing = {.summaryCaption = "&1096"}},
        .files = {.rollForward = {.own = kDetailRollOwn}},
    };
}

} // namespace

const formkit::FormDescription kTestDetailFormDescription = DetailForm(kCoveredIndividuals);
const formkit::FormDescription kTestDetailFormKeyedByRecordId = DetailForm(kCoveredIndividualsByRecordId);

} // namespace qytest

// The road test form's description (see test_road_form_description.h).
#include "tests/support/test_road_form_description.h"

#include "formkit/description/text_import_layout.h"
#include "tests/support/test_form_description.h"

namespace qytest {
namespace {

// Mortgage interest under code 1, the refund of overpaid interest under 3.
constexpr formkit::FireAmount kRoadAmounts[] = {{'1', "Interest"}, {'3', "Refund"}};

// The 1098 writer's own places: the date of origination, the property
// indicator and the property's description.
constexpr formkit::FireField kRoadFireFields[] = {
    {.kind = formkit::FireFieldKind::Date, .at = 544, .width = 8, .columns = {"Origination"}},
    formkit::FireIndicator(552, "PropertyIndicator"),
    {.kind = formkit::FireFieldKind::Text, .at = 553, .width = 39, .columns = {"Desc1"}},
};

// The form image's own tokens: the boxes of the amounts, the property and
// its indicator.
constexpr formkit::Token kRoadTokens[] = {
    {"~6", "Interest", formkit::TokenFormat::Amount},
    {"~7", "Refund", formkit::TokenFormat::Amount},
    {"~5", "Desc1", formkit::TokenFormat::Text},
    {"~8", "PropertyIndicator", formkit::TokenFormat::CheckBox},
};

using RoadKind = formkit::TextImportKind;
constexpr formkit::TextImportColumn kRoadImportColumns[] = {
    {.field = "Name1", .kind = RoadKind::Text},      {.field = "Street", .kind = RoadKind::Text},
    {.field = "City", .kind = RoadKind::Text},       {.field = "State", .kind = RoadKind::State},
    {.field = "Zip", .kind = RoadKind::Zip},         {.field = "TINType", .kind = RoadKind::TinType},
    {.field = "TIN", .kind = RoadKind::Tin},         {.field = "Origination", .kind = RoadKind::Date, .required = true},
    {.field = "NumProperties", .kind = RoadKind::Integer}, {.field = "MntPaidPct", .kind = RoadKind::Float},
    {.field = "Interest", .kind = RoadKind::Amount}, {.field = "Refund", .kind = RoadKind::Amount},
    {.kind = RoadKind::Client},
};
constexpr formkit::TextImportLayout kRoadImport{.columns = kRoadImportColumns,
                                                .rollup = formkit::kTextImportRollupByTin};

} // namespace

const RecordingFormHooks kTestRoadFormHooks;

const formkit::FormDescription& TestRoadFormDescription() {
    static const formkit::FormDescription road = [] {
        formkit::FormDescription form = kTestBoxesFormDescription;
        form.className = "TqlTestRoad";
        form.roles = {.correctedG = "CorrectedG", .correctedC = "CorrectedC", .account = "Account",
                      .w9Date = "W9Date", .printed = "Printed", .voided = "Void"};
        form.efile.fireAmounts = kRoadAmounts;
        form.efile.fireFields = kRoadFireFields;
        form.files.textImport = &kRoadImport;
        form.printing.tokens = kRoadTokens;
        form.hooks = &kTestRoadFormHooks;
        form.window.locateGrid = {.nameTitle = "Borrower's Name"};
        return form;
    }();
    return road;
}

} // namespace qytest

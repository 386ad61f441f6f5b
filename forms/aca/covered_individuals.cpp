// The covered individuals of the 1095-B and 1095-C returns (see
// aca_frame.h): the rows of T5BD / T5CD + client id, each joined to its
// return by the return's RGuid, in the grid under the form with their
// months of coverage, typed one at a time in the "Covered Individuals"
// dialog; their start values, months and checks are the
// forms' hooks (aca_hooks.h).
#include "forms/aca/aca_frame.h"
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_roll_forward_columns.h"

#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "formkit/description/form_hooks.h"
#include "platform/text/trim.h"

#include <string>

namespace forms::aca {
namespace {

// The grid's computed texts: the name as one text and the SSN with its
// dashes, or as "XXX-XX-" and its last four digits while the window
// truncates taxpayer ids.
std::string CoveredIndividualName(const formkit::RecordView& row) {
    return datamodel::JoinWithBlanks(row.Text("FirstName"), row.Text("MiddleInitial"), row.Text("LastName"),
                                     row.Text("Suffix"));
}
std::string CoveredIndividualSsn(const formkit::RecordView& row) {
    const std::string tin = platform::TrimStr(row.Text("TIN"));
    return tin.empty() ? tin : datamodel::FormatTIN("SSN", tin);
}
std::string CoveredIndividualTruncatedSsn(const formkit::RecordView& row) {
    return datamodel::TruncateTIN("SSN", platform::TrimStr(row.Text("TIN")));
}

constexpr formkit::DetailColumn kCoveredIndividualColumns[] = {
    {.field = "CoveredIndividual", .title = "Covered Individual", .width = 35, .calculate = &CoveredIndividualName,
     .size = 30},
    {.field = "SSNumber", .title = "SSN", .width = 11, .calculate = &CoveredIndividualSsn, .size = 11,
     .calculateTruncated = &CoveredIndividualTruncatedSsn},
    {.field = "BirthDate", .title = "DOB", .width = 10},
    {.field = "JTD", .title = "All", .width = 4},
    {.field = "Jan", .title = "Jan", .width = 3},
    {.field = "Feb", .title = "Feb", .width = 3},
    {.field = "Mar", .title = "Mar", .width = 3},
    {.field = "Apr", .title = "Apr", .width = 3},
    {.field = "May", .title = "May", .width = 3},
    {.field = "Jun", .title = "Jun", .width = 3},
    {.field = "Jul", .title = "Jul", .width = 3},
    {.field = "Aug", .title = "Aug", .width = 3},
    {.field = "Sep", .title = "Sep", .width = 3},
    {.field = "Oct", .title = "Oct", .width = 3},
    {.field = "Nov", .title = "Nov", .width = 3},
    {.field = "Dec", .title = "Dec", .width = 3},
};

// The boxes of the "Covered Individuals" dialog; the accelerators F, L,
// S and A reach the boxes the covered individual's checks point at.
using formkit::DetailEntry;
constexpr formkit::DetailDialogField kCoveredIndividualBoxes[] = {
    {.field = "FirstName", .caption = "&First Name", .width = 20},
    {.field = "MiddleInitial", .caption = "Middle Initial", .width = 3},
    {.field = "LastName", .caption = "&Last Name", .width = 20},
    {.field = "Suffix", .caption = "Suffix", .width = 5},
    {.field = "NameControl", .caption = "Name Control", .width = 6},
    {.field = "TIN", .caption = "&SSN", .width = 11, .entry = DetailEntry::Digits},
    {.field = "BirthDate", .caption = "DOB", .width = 12, .entry = DetailEntry::Date},
    {.field = "JTD", .caption = "&All 12 Months", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Jan", .caption = "January", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Feb", .caption = "February", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Mar", .caption = "March", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Apr", .caption = "April", .width = 5, .entry = DetailEntry::Flag},
    {.field = "May", .caption = "May", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Jun", .caption = "June", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Jul", .caption = "July", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Aug", .caption = "August", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Sep", .caption = "September", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Oct", .caption = "October", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Nov", .caption = "November", .width = 5, .entry = DetailEntry::Flag},
    {.field = "Dec", .caption = "December", .width = 5, .entry = DetailEntry::Flag},
};

// The covered individuals' orders: by name, or as they were entered.
constexpr formkit::DetailOrder kCoveredIndividualOrders[] = {
    {.caption = "Last Name", .name = "muMainOrderByCILastName", .index = "IX_GUID"},
    {.caption = "Natural Order", .name = "muMainOrderByCISequence", .index = "IX_COUNTER"},
};

// The covered individuals in the table `tablePrefix` + client id, backed
// up beside the returns with `backupExtension`.
formkit::DetailBlock CoveredIndividuals(std::string_view tablePrefix, std::string_view backupExtension,
                                        const formkit::DetailHooks& hooks) {
    return {
        .rowNoun = "covered individual",
        .tablePrefix = tablePrefix,
        .link = "RGuid",
        .masterKey = "RGuid",
        .index = "IX_GUID",
        .orderByCaption = "Covered Individuals",
        .orderBy = kCoveredIndividualOrders,
        .columns = kCoveredIndividualColumns,
        .dialogCaption = "Covered Individuals",
        .dialogFields = kCoveredIndividualBoxes,
        .backupExtension = backupExtension,
        .hooks = &hooks,
        .rollForwardAmounts = kCoverageRollMonths,
        .rollForwardCarried = kCoveredRollCarried,
        .rollForwardUpperCased = kCoveredRollUpperCased,
    };
}

} // namespace

const formkit::DetailBlock k1095BCoveredIndividuals = CoveredIndividuals("T5BD", "5BD", k1095BCoveredIndividualHooks);
const formkit::DetailBlock k1095CCoveredIndividuals = CoveredIndividuals("T5CD", "5CD", k1095CCoveredIndividualHooks);

} // namespace forms::aca

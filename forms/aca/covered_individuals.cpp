// The covered individuals of the 1095-B and 1095-C returns (see
// aca_frame.h): the rows of T5BD / T5CD + client id, each joined to its
// return by the return's RGuid, in the grid under the form with their
// months of coverage; their start values, months and checks are the
// forms' hooks (aca_hooks.h).
#include "forms/aca/aca_frame.h"
#include "forms/aca/aca_hooks.h"

namespace forms::aca {
namespace {

constexpr formkit::DetailColumn kCoveredIndividualColumns[] = {
    {.field = "FirstName", .title = "First name", .width = 17},
    {.field = "MiddleInitial", .title = "MI", .width = 3},
    {.field = "LastName", .title = "Last name", .width = 20},
    {.field = "Suffix", .title = "Suffix", .width = 6},
    {.field = "TIN", .title = "SSN", .width = 11},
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

// The covered individuals in the table `tablePrefix` + client id, backed
// up beside the returns with `backupExtension`.
formkit::DetailBlock CoveredIndividuals(std::string_view tablePrefix, std::string_view backupExtension,
                                        const formkit::DetailHooks& hooks) {
    return {
        .rowNoun = "covered individual",
        .tablePrefix = tablePrefix,
        .link = "RGuid",
        .masterKey = "RGuid",
        .index = "IX_COUNTER",
        .columns = kCoveredIndividualColumns,
        .backupExtension = backupExtension,
        .hooks = &hooks,
    };
}

} // namespace

const formkit::DetailBlock k1095BCoveredIndividuals = CoveredIndividuals("T5BD", "5BD", k1095BCoveredIndividualHooks);
const formkit::DetailBlock k1095CCoveredIndividuals = CoveredIndividuals("T5CD", "5CD", k1095CCoveredIndividualHooks);

} // namespace forms::aca

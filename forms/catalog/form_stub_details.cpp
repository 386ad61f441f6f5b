// The covered individuals of the 1095 stubs (see form_stub_details.h):
// the rows of T5BD / T5CD + client id, each joined to its return by the
// return's RGuid.
#include "forms/catalog/form_stub_details.h"

#include "formkit/form_description.h"

#include <string_view>

namespace forms::catalog {
namespace {

constexpr formkit::DetailColumn kCoveredIndividualColumns[] = {
    {.field = "FirstName", .title = "First name", .width = 17},
    {.field = "MiddleInitial", .title = "MI", .width = 3},
    {.field = "LastName", .title = "Last name", .width = 20},
    {.field = "Suffix", .title = "Suffix", .width = 6},
    {.field = "TIN", .title = "SSN", .width = 11},
    {.field = "BirthDate", .title = "DOB", .width = 10},
    {.field = "JTD", .title = "All", .width = 4},
};
constexpr formkit::RequiredText kCoveredIndividualRequired[] = {{"FirstName", "First name"},
                                                                {"LastName", "Last name"}};

// The covered individuals in the table `tablePrefix` + client id, backed
// up beside the returns with `backupExtension`.
constexpr formkit::DetailBlock CoveredIndividuals(std::string_view tablePrefix, std::string_view backupExtension) {
    return {
        .rowNoun = "covered individual",
        .tablePrefix = tablePrefix,
        .link = "RGuid",
        .masterKey = "RGuid",
        .index = "IX_COUNTER",
        .columns = kCoveredIndividualColumns,
        .required = kCoveredIndividualRequired,
        .backupExtension = backupExtension,
    };
}

} // namespace

const formkit::DetailBlock k1095BCoveredIndividuals = CoveredIndividuals("T5BD", "5BD");
const formkit::DetailBlock k1095CCoveredIndividuals = CoveredIndividuals("T5CD", "5CD");

} // namespace forms::catalog

// The locate dialog's grid columns by the form's columns by role: the
// Account, Void and Printed columns are the columns the form names for
// those roles, and a role the form lacks has no column.
#include "formkit/locate_return_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

TEST(LocateColumns, TheRoleColumnsAreThoseTheFormNames) {
    struct Case {
        const char* name;
        RoleColumns roles;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"1099 roles",
         {.account = "Account", .printed = "Printed", .voided = "Void"},
         {"Name1", "TIN", "Counter", "Account", "Zip", "ZipExt", "Void", "Mag", "Summary", "Printed"}},
        {"renamed roles",
         {.account = "ControlNumber", .printed = "WasPrinted", .voided = "Voided"},
         {"Name1", "TIN", "Counter", "ControlNumber", "Zip", "ZipExt", "Voided", "Mag", "Summary", "WasPrinted"}},
        {"no roles", {}, {"Name1", "TIN", "Counter", "Zip", "ZipExt", "Mag", "Summary"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> fields;
        for (const platform::ui::TDataSetColumn& column : LocateColumns({.nameTitle = "Name"}, c.roles, {}))
            fields.push_back(column.FieldName);
        EXPECT_EQ(fields, c.fields) << c.name;
    }
}

} // namespace
} // namespace formkit::testing

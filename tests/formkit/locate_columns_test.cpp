// The locate dialog's grid columns by the form's columns by role: the
// Account, Void and Printed columns are the columns the form names for
// those roles, and a role the form lacks has no column.
#include "formkit/window/locate_return_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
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

// A form naming its own columns: they stand in for the name, TIN, ID #,
// Account, Zip, Ext and CFSP columns, in their order, the indicators
// following; an own column the table lacks is left out.
TEST(LocateColumns, AFormsOwnColumnsComeFirstAndTheIndicatorsFollow) {
    constexpr LocateColumn own[] = {{"Counter", 6, "ID #"}, {"Name1", 30, "Donor's Name"}, {"Box3", 20, "Vehicle ID"}};
    const RoleColumns roles{.account = "Account", .printed = "Printed", .voided = "Void"};
    const LocateGrid grid{.nameTitle = "Donor's Name", .cfsp = true, .columns = own};
    const auto shown = [&](const std::function<bool(std::string_view)>& hasField) {
        std::vector<std::string> columns;
        for (const platform::ui::TDataSetColumn& column : LocateColumns(grid, roles, hasField))
            columns.push_back(column.FieldName + " " + std::to_string(column.Width) + " " + column.Title +
                              (column.CheckBox ? " [x]" : ""));
        return columns;
    };
    EXPECT_EQ(shown({}), (std::vector<std::string>{"Counter 6 ID #", "Name1 30 Donor's Name", "Box3 20 Vehicle ID",
                                                   "Void 4 Void [x]", "Mag 3 Efile [x]", "Summary 4 1096 [x]",
                                                   "Printed 5 Printed [x]"}));
    EXPECT_EQ(shown([](std::string_view field) { return field != "Box3" && field != "Summary"; }),
              (std::vector<std::string>{"Counter 6 ID #", "Name1 30 Donor's Name", "Void 4 Void [x]",
                                        "Mag 3 Efile [x]", "Printed 5 Printed [x]"}));
}

} // namespace
} // namespace formkit::testing

// Tests of the range dialog's field list: the dialog shows the list of the
// form it is given and preselects the window's index field (each form's
// own list is its description's, tests/forms/range_field_lists_test.cpp).
#include "formkit/description/range_field_lists.h"

#include "tests/formkit/select_range_dialog_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using RangeFieldListDialogTest = SelectRangeDialogTest;

// Returns the item texts in index order, so comparing the result with a list checks the order and
// number of the entries as well as their wording.
std::vector<std::string> ComboTexts(const QComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i) texts.push_back(platform::ui::FromQString(combo.itemText(i)));
    return texts;
}

TEST_F(RangeFieldListDialogTest, TheListFollowsTheFormAndPreselectsTheIndexField) {
    struct Case {
        const char* form;
        const char* filterField;
        // Left empty, the captions are not compared for that case; the selection and the getters
        // still are.
        std::vector<std::string> captions;
        const char* selected;
    };
    // Field names match without regard to case ("NAME1" selects "Recipient's Name"), but form
    // names do not: "1099-nec" gets a list of "ID Number" alone, so its "Name1" finds no entry.
    // "Box1" is in the W-2G list but not in the 1099-NEC one.
    const std::vector<Case> cases = {
        {"1099-NEC", "NAME1",
         {"ID Number", "Account Number", "Recipient's Name", "Taxpayer ID", "Name Control", "Apartment Number", "City",
          "State", "Zip Code", "Reporting State #1", "Reporting State #2", "Email Address", "Date Created",
          "Date Updated", "TIN Response Code"},
         "Recipient's Name"},
        {"W-2G", "Box1",
         {"ID Number", "Transaction", "Winner's Name", "Date Won", "Reportable Winnings", "Taxpayer ID",
          "Name Control", "Apartment Number", "City", "State", "Zip Code", "Reporting State", "Date Created",
          "Date Updated", "TIN Response Code"},
         "Reportable Winnings"},
        {"1095-B", "SponsorID",
         {"ID Number", "Control Number", "Origin of Health Coverage Code", "Last Name", "City", "State", "Zip Code",
          "Sponsor ID", "Email Address", "Date Created", "Date Updated", "Unique Record ID"},
         "Sponsor ID"},
        {"3922", "Zip",
         {"ID Number", "Account Number", "Employee's Name", "Taxpayer ID", "Name Control", "Apartment Number", "City",
          "State", "Zip Code", "Email Address", "Date Created", "Date Updated"},
         "Zip Code"},
        {"1099-nec", "Name1", {"ID Number"}, "ID Number"},
        // A field the list does not have leaves "ID Number" selected.
        {"1099-NEC", "Box1", {}, "ID Number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.filterField);
        // The table name is the same in each case, so the lists can differ only through the form.
        Open(c.form, "T0NE0001", c.filterField);
        QComboBox& fields = Child<QComboBox>("cbFilters");
        if (!c.captions.empty()) {
            EXPECT_EQ(ComboTexts(fields), c.captions);
        }
        EXPECT_EQ(platform::ui::FromQString(fields.currentText()), c.selected);
        // One field name stands behind each caption; only the counts are compared here, not the
        // pairing.
        EXPECT_EQ(dialog_->FieldNames().size(), static_cast<size_t>(fields.count()));
        // Both getters give back what was passed in: "1099-nec" keeps its lower case, and "Box1"
        // stays the filter field even where "ID Number" is selected instead.
        EXPECT_EQ(dialog_->FormType(), c.form);
        EXPECT_EQ(dialog_->FilterField(), c.filterField);
        // Cancel comes after the last read of `fields`, which refers to a box inside the dialog.
        Click("bCancel");
    }
}

} // namespace
} // namespace formkit::testing

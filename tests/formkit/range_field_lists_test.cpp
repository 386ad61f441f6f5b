// Tests of the range dialog's per-form field lists: every listed column is
// a column of the form's return table as the data model defines it, every
// form with a return table has a list, and the dialog shows the list of
// the form it is given and preselects the window's index field.
#include "formkit/range_field_lists.h"

#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "tests/formkit/select_range_dialog_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

TEST(RangeFieldListsTest, EveryListedFieldIsAColumnOfTheFormsReturnTable) {
    for (const datamodel::TFormTypeInfo& form : datamodel::FormTypes) {
        if (form.TablePrefix.empty()) continue;
        SCOPED_TRACE(std::string(form.FormName));
        const datamodel::TableSchema* schema = datamodel::FindTableSchema(form.TablePrefix);
        ASSERT_NE(schema, nullptr);
        const auto fields = RangeFieldsOf(form.FormName);
        EXPECT_FALSE(fields.empty());
        EXPECT_NE(schema->FindColumn(kRangeIdNumber.FieldName), nullptr);
        for (const RangeField& field : fields) {
            EXPECT_NE(schema->FindColumn(field.FieldName), nullptr) << field.FieldName;
            EXPECT_FALSE(RangeFieldCaption(field).empty()) << field.FieldName;
        }
    }
    // Every list belongs to a form of the registry.
    for (const std::string_view name : RangeFieldForms()) {
        EXPECT_TRUE(std::any_of(datamodel::FormTypes.begin(), datamodel::FormTypes.end(),
                                [&](const datamodel::TFormTypeInfo& form) { return form.FormName == name; }))
            << name;
    }
}

TEST(RangeFieldListsTest, FormNamesCompareWithTheirCase) {
    EXPECT_FALSE(RangeFieldsOf("1099-NEC").empty());
    EXPECT_TRUE(RangeFieldsOf("1099-nec").empty());
    EXPECT_TRUE(RangeFieldsOf("W3").empty());
}

using RangeFieldListDialogTest = SelectRangeDialogTest;

std::vector<std::string> ComboTexts(const QComboBox& combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < combo.count(); ++i) texts.push_back(platform::ui::FromQString(combo.itemText(i)));
    return texts;
}

TEST_F(RangeFieldListDialogTest, TheListFollowsTheFormAndPreselectsTheIndexField) {
    struct Case {
        const char* form;
        const char* filterField;
        std::vector<std::string> captions;
        const char* selected;
    };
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
        Open(c.form, "T0NE0001", c.filterField);
        QComboBox& fields = Child<QComboBox>("cbFilters");
        if (!c.captions.empty()) {
            EXPECT_EQ(ComboTexts(fields), c.captions);
        }
        EXPECT_EQ(platform::ui::FromQString(fields.currentText()), c.selected);
        EXPECT_EQ(dialog_->FieldNames().size(), static_cast<size_t>(fields.count()));
        EXPECT_EQ(dialog_->FormType(), c.form);
        EXPECT_EQ(dialog_->FilterField(), c.filterField);
        Click("bCancel");
    }
}

} // namespace
} // namespace formkit::testing

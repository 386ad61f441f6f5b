// Tests of the range dialog's field list of each form, as the form's
// description gives it: every form of the program's catalog has a list,
// every listed column is a column of the form's return table as the data
// model defines it, and the lists of a few forms read as the dialog shows
// them (the lists written out in tests/formkit/select_range_dialog_fixture.h,
// which the dialog's own tests open).
#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "formkit/description/form_description.h"
#include "formkit/description/range_field_lists.h"
#include "forms/catalog/program_form_catalog.h"
#include "tests/formkit/select_range_dialog_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

// The registry's name of `form`.
std::string_view RegistryName(const FormDescription& form) {
    return datamodel::FormTypes[static_cast<std::size_t>(form.formType)].FormName;
}

std::vector<std::string> Captions(std::span<const RangeField> fields) {
    std::vector<std::string> captions;
    for (const RangeField& field : fields) captions.emplace_back(RangeFieldCaption(field));
    return captions;
}

TEST(RangeFieldListsTest, EveryListedFieldIsAColumnOfTheFormsReturnTable) {
    std::size_t forms = 0;
    for (const FormDescription* form : ::forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo& info = datamodel::FormTypes[static_cast<std::size_t>(form->formType)];
        SCOPED_TRACE(std::string(info.FormName));
        ASSERT_FALSE(info.TablePrefix.empty());
        const datamodel::TableSchema* schema = datamodel::FindTableSchema(info.TablePrefix);
        ASSERT_NE(schema, nullptr);
        EXPECT_FALSE(form->window.rangeFields.empty());
        EXPECT_NE(schema->FindColumn(kRangeIdNumber.FieldName), nullptr);
        for (const RangeField& field : form->window.rangeFields) {
            EXPECT_NE(schema->FindColumn(field.FieldName), nullptr) << field.FieldName;
            EXPECT_FALSE(RangeFieldCaption(field).empty()) << field.FieldName;
        }
        ++forms;
    }
    // Every form of the registry with a return table has a window, so a
    // list.
    std::size_t withTables = 0;
    for (const datamodel::TFormTypeInfo& info : datamodel::FormTypes)
        if (!info.TablePrefix.empty()) ++withTables;
    EXPECT_EQ(forms, withTables);
}

TEST(RangeFieldListsTest, TheDescriptionsListTheirFieldsInTheDialogsOrder) {
    for (const FormDescription* form : ::forms::ProgramFormCatalog().All()) {
        const std::string_view name = RegistryName(*form);
        const std::span<const RangeField> expected = TestRangeFieldsOf(name);
        if (expected.empty()) continue;
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Captions(form->window.rangeFields), Captions(expected));
        ASSERT_EQ(form->window.rangeFields.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(form->window.rangeFields[i].FieldName, expected[i].FieldName) << i;
    }
}

} // namespace
} // namespace formkit::testing

// The catalog of form descriptions, checked against what the rest of the
// program says about the forms: one description per form window of the
// Forms menu under the same class name, an identity for each, and every
// box of a description bound to a column of the form's return table of a
// type its editor can show, on a cell of its own.
#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "formkit/form_catalog.h"
#include "shell/form_windows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace formkit::testing {
namespace {

bool CatalogKindFits(BoxKind kind, datamodel::ColumnType type) {
    using datamodel::ColumnType;
    switch (kind) {
    case BoxKind::Amount: return type == ColumnType::Currency;
    case BoxKind::Text:
    case BoxKind::Masked:
    case BoxKind::List: return type == ColumnType::String;
    case BoxKind::Flag: return type == ColumnType::Boolean;
    case BoxKind::Label:
    case BoxKind::Empty: return false;
    }
    return false;
}

TEST(FormCatalog, EveryFormWindowHasItsDescription) {
    std::set<const FormDescription*> seen;
    for (const shell::FormWindowInfo& window : shell::kFormWindows) {
        SCOPED_TRACE(std::string(window.MenuCaption));
        const FormDescription* form = FormDescriptionByType(window.FormIndex);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->formType, window.FormIndex);
        EXPECT_EQ(form->className, window.ClassName);
        EXPECT_FALSE(form->recordNoun.empty());
        EXPECT_FALSE(form->returnTypeCode.empty());
        // The client's password column of a form is named after its code.
        EXPECT_EQ("Password" + std::string(form->returnTypeCode), window.PasswordColumn);
        seen.insert(form);
    }
    EXPECT_EQ(seen.size(), AllFormDescriptions().size());
    EXPECT_EQ(FormDescriptionByType(datamodel::kFormTypeW3), nullptr);
    EXPECT_EQ(FormDescriptionByType(datamodel::kFormType1096), nullptr);
    EXPECT_EQ(FormDescriptionByType(-1), nullptr);
    EXPECT_EQ(FormDescriptionByType(datamodel::kFormTypeCount), nullptr);
}

TEST(FormCatalog, EveryBoxIsAColumnOfAFittingTypeOnACellOfItsOwn) {
    for (const FormDescription* form : AllFormDescriptions()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info->TablePrefix);
        ASSERT_NE(table, nullptr) << info->FormName;
        EXPECT_TRUE(CellsAreDistinct(form->boxes)) << info->FormName;
        for (const Box& box : form->boxes) {
            SCOPED_TRACE(std::string(info->FormName) + " " + std::string(box.caption));
            EXPECT_FALSE(box.caption.empty());
            if (box.field.empty()) {
                EXPECT_TRUE(box.kind == BoxKind::Label || box.kind == BoxKind::Empty);
                continue;
            }
            const datamodel::ColumnDef* column = table->FindColumn(box.field);
            ASSERT_NE(column, nullptr);
            EXPECT_TRUE(CatalogKindFits(box.kind, column->Type));
        }
    }
}

TEST(FormCatalog, TheCellCheckFindsOverlappingBoxes) {
    struct Case {
        Cell a, b;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 0}, {0, 1}, false},          {{0, 0, 1, 2}, {0, 1}, true},       {{0, 0, 2, 1}, {1, 0}, true},
        {{1, 1, 2, 2}, {0, 0, 1, 1}, false}, {{1, 1, 2, 2}, {2, 2, 1, 1}, true}, {{0, 3, 1, 2}, {1, 3, 1, 2}, false},
    };
    for (const Case& c : cases) {
        const Box boxes[] = {{.caption = "a", .at = c.a}, {.caption = "b", .at = c.b}};
        EXPECT_EQ(CellsAreDistinct(boxes), !c.overlap)
            << int(c.a.row) << "," << int(c.a.col) << " / " << int(c.b.row) << "," << int(c.b.col);
    }
}

} // namespace
} // namespace formkit::testing

// The catalog of form descriptions, checked against what the rest of the
// program says about the forms: one description per form window of the
// Forms menu under the same class name, an identity for each, and every
// box of a description bound to a column of the form's return table of a
// type its editor can show, on a cell of its own.
#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "forms/catalog/program_form_catalog.h"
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
    case BoxKind::Name:
    case BoxKind::Code:
    case BoxKind::Text:
    case BoxKind::Masked:
    case BoxKind::List:
    case BoxKind::State: return type == ColumnType::String;
    case BoxKind::Flag: return type == ColumnType::Boolean;
    case BoxKind::Label:
    case BoxKind::Empty:
    case BoxKind::Payer:
    case BoxKind::PayerTin:
    case BoxKind::Omb:
    case BoxKind::DueDates: return false;
    }
    return false;
}

TEST(FormCatalog, EveryFormWindowHasItsDescription) {
    std::set<const FormDescription*> seen;
    for (const shell::FormWindowInfo& window : shell::kFormWindows) {
        SCOPED_TRACE(std::string(window.MenuCaption));
        const FormDescription* form = forms::ProgramFormCatalog().ByType(window.FormIndex);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->formType, window.FormIndex);
        EXPECT_EQ(form->className, window.ClassName);
        EXPECT_FALSE(form->recordNoun.empty());
        EXPECT_FALSE(form->returnTypeCode.empty());
        // The client's password column of a form is named after its code.
        EXPECT_EQ("Password" + std::string(form->returnTypeCode), window.PasswordColumn);
        seen.insert(form);
    }
    EXPECT_EQ(seen.size(), forms::ProgramFormCatalog().All().size());
    EXPECT_EQ(forms::ProgramFormCatalog().ByType(datamodel::kFormTypeW3), nullptr);
    EXPECT_EQ(forms::ProgramFormCatalog().ByType(datamodel::kFormType1096), nullptr);
    EXPECT_EQ(forms::ProgramFormCatalog().ByType(-1), nullptr);
    EXPECT_EQ(forms::ProgramFormCatalog().ByType(datamodel::kFormTypeCount), nullptr);
}

TEST(FormCatalog, EveryBoxIsAColumnOfAFittingTypeInAPlaceOfItsOwn) {
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info->TablePrefix);
        ASSERT_NE(table, nullptr) << info->FormName;
        EXPECT_TRUE(CellsAreDistinct(form->boxes)) << info->FormName;
        for (const Box& box : form->boxes) {
            SCOPED_TRACE(std::string(info->FormName) + " " + std::string(box.caption));
            if (box.field.empty()) {
                EXPECT_TRUE(box.kind >= BoxKind::Empty);
                continue;
            }
            EXPECT_FALSE(box.caption.empty());
            // A label shows a calculated column, which the table lacks.
            if (box.kind == BoxKind::Label) continue;
            for (std::string_view field : {box.field, box.field2}) {
                if (field.empty()) continue;
                const datamodel::ColumnDef* column = table->FindColumn(field);
                ASSERT_NE(column, nullptr) << field;
                EXPECT_TRUE(CatalogKindFits(box.kind, column->Type)) << field;
            }
        }
    }
}

TEST(FormCatalog, TheCellCheckFindsOverlappingBoxes) {
    // Two boxes: rows, columns in pixels and the tax years that show them.
    struct Case {
        Cell a, b;
        int16_t aTo, bFrom;
        bool overlap;
    };
    const Case cases[] = {
        {{0, 1, 0, 100}, {0, 1, 100, 50}, 9999, 0, false},   // side by side
        {{0, 1, 0, 101}, {0, 1, 100, 50}, 9999, 0, true},    // one pixel shared
        {{0, 2, 0, 100}, {1, 1, 50, 10}, 9999, 0, true},     // spans into the other's row
        {{0, 1, 0, 100}, {1, 1, 0, 100}, 9999, 0, false},    // one above the other
        {{6, 1, 378, 185}, {6, 1, 378, 185}, 2019, 2020, false}, // same place, other years
        {{6, 1, 378, 185}, {6, 1, 378, 185}, 2020, 2020, true},
    };
    for (const Case& c : cases) {
        const Box boxes[] = {{.caption = "a", .at = c.a, .toYear = c.aTo}, {.caption = "b", .at = c.b, .fromYear = c.bFrom}};
        EXPECT_EQ(CellsAreDistinct(boxes), !c.overlap)
            << int(c.a.row) << "," << c.a.x << " / " << int(c.b.row) << "," << c.b.x;
    }
}

} // namespace
} // namespace formkit::testing

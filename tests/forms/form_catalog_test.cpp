// The catalog of form descriptions, checked against what the rest of the
// program says about the forms: one description per form window of the
// Forms menu under the same class name, an identity for each, and every
// box of a description bound to a column of the form's return table of a
// type its editor can show, on a cell of its own.
#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "forms/catalog/program_form_catalog.h"
#include "forms/common/form1099_roles.h"
#include "efile/fire_writer_table.h"
#include "formkit/description/fire_fields.h"
#include "formkit/window/form_description_faults.h"
#include "platform/base/format.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "shell/form_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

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
    case BoxKind::Date: return type == ColumnType::Date;
    case BoxKind::Integer: return type == ColumnType::Integer || type == ColumnType::SmallInt;
    case BoxKind::Float: return type == ColumnType::Float;
    case BoxKind::YearRange:
        // A year is kept as a number or as its four digits of text.
        return type == ColumnType::Integer || type == ColumnType::SmallInt || type == ColumnType::Float ||
               type == ColumnType::String;
    case BoxKind::ClientColumn:
    case BoxKind::Computed:
    case BoxKind::Label:
    case BoxKind::Empty:
    case BoxKind::Payer:
    case BoxKind::PayerTin:
    case BoxKind::Omb:
    case BoxKind::DueDates: return false;
    }
    return false;
}

// Whether `field` is a column the window calculates rather than stores:
// a state line's payer state ID number or a computed box.
bool IsCalculatedColumn(const FormDescription& form, std::string_view field) {
    for (const StateLineColumns& line : StateLineColumnsOf(form))
        if (line.payerStateId == field) return true;
    return std::any_of(form.boxes.begin(), form.boxes.end(), [field](const Box& box) {
        return box.field == field && box.compute != Computation::None;
    });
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
                EXPECT_TRUE(box.kind >= BoxKind::Empty || box.kind == BoxKind::ClientColumn);
                continue;
            }
            EXPECT_FALSE(box.caption.empty());
            // A label shows a calculated column, which the table lacks; so
            // does a computed box.
            if (box.kind == BoxKind::Label || box.kind == BoxKind::Computed) continue;
            for (std::string_view field : {box.field, box.field2}) {
                if (field.empty()) continue;
                const datamodel::ColumnDef* column = table->FindColumn(field);
                ASSERT_NE(column, nullptr) << field;
                EXPECT_TRUE(CatalogKindFits(box.kind, column->Type)) << field;
            }
        }
    }
}

// Every column a description names by role or in a state line is a column
// of the form's table of the role's type (the payer's state number is a
// calculated field of the window, not a stored column); and a table that
// has a column of the 1099 frame's roles has its description name it, so
// no form loses its CORR, VOID or Printed check box by being left out.
TEST(FormCatalog, EveryRoleAndStateLineColumnIsAColumnOfItsType) {
    using datamodel::ColumnType;
    struct Role {
        const char* name;
        std::string_view RoleColumns::*member;
        ColumnType type;
    };
    const Role roles[] = {
        {"CORR (G)", &RoleColumns::correctedG, ColumnType::Boolean},
        {"CORR (C)", &RoleColumns::correctedC, ColumnType::Boolean},
        {"account", &RoleColumns::account, ColumnType::String},
        {"W-9 date", &RoleColumns::w9Date, ColumnType::Date},
        {"Printed", &RoleColumns::printed, ColumnType::Boolean},
        {"VOID", &RoleColumns::voided, ColumnType::Boolean},
    };
    const auto expectColumn = [](const datamodel::TableSchema& table, std::string_view name, ColumnType type) {
        const datamodel::ColumnDef* column = table.FindColumn(name);
        ASSERT_NE(column, nullptr) << name;
        EXPECT_EQ(column->Type, type) << name;
    };
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info->TablePrefix);
        ASSERT_NE(table, nullptr) << info->FormName;
        for (const Role& role : roles) {
            SCOPED_TRACE(std::string(info->FormName) + " " + role.name);
            const std::string_view named = form->roles.*role.member;
            if (!named.empty()) {
                expectColumn(*table, named, role.type);
            }
            const std::string_view frameColumn = forms::kForm1099Roles.*role.member;
            if (table->FindColumn(frameColumn) != nullptr) {
                EXPECT_EQ(named, frameColumn);
            }
        }
        for (const StateLineColumns& line : StateLineColumnsOf(*form)) {
            SCOPED_TRACE(std::string(info->FormName) + " state line " + std::string(line.state));
            for (std::string_view text : {line.state, line.locality}) {
                if (!text.empty()) expectColumn(*table, text, ColumnType::String);
            }
            for (std::string_view amount : {line.withheld, line.income, line.localTax, line.localIncome}) {
                if (!amount.empty()) expectColumn(*table, amount, ColumnType::Currency);
            }
            if (!line.payerStateId.empty()) {
                EXPECT_EQ(table->FindColumn(line.payerStateId), nullptr);
            }
        }
    }
}

// Every column a description names beyond its boxes, roles and state
// lines is a column of the form's table: the required texts, the start
// values, the tokens, the printed positions, the import columns (numbered
// 1..N), the backup, totals, 1096, Pennsylvania and roll-forward columns,
// and the columns its rules read; and each copy names its label and image.
TEST(FormCatalog, EveryColumnADescriptionNamesIsAColumnOfItsTable) {
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info->TablePrefix);
        ASSERT_NE(table, nullptr) << info->FormName;
        const auto expectColumn = [&](std::string_view what, std::string_view name) {
            if (name.empty()) return;
            EXPECT_NE(table->FindColumn(name), nullptr) << info->FormName << " " << what << " " << name;
        };
        for (const RequiredText& text : form->required) expectColumn("required", text.field);
        for (const FieldDefault& start : form->defaults) expectColumn("start value", start.field);
        for (const Token& token : form->printing.tokens) {
            EXPECT_TRUE(token.name.starts_with("~")) << info->FormName << " " << token.name;
            if (token.format == TokenFormat::Joined) {
                // The joined lines' columns, separated by commas.
                for (std::size_t from = 0; from <= token.field.size();) {
                    const std::size_t comma = std::min(token.field.find(',', from), token.field.size());
                    expectColumn("token", token.field.substr(from, comma - from));
                    from = comma + 1;
                }
            } else if (token.format == TokenFormat::ClientColumn || token.format == TokenFormat::ClientYear) {
                const datamodel::TableSchema* clients = datamodel::FindTableSchema("CLIENT");
                ASSERT_NE(clients, nullptr);
                EXPECT_NE(clients->FindColumn(token.field), nullptr) << info->FormName << " client " << token.field;
            } else if (token.format == TokenFormat::Common) {
                EXPECT_TRUE(token.field.starts_with("~")) << info->FormName << " " << token.name;
            } else if (token.format != TokenFormat::StateId && !IsCalculatedColumn(*form, token.field)) {
                // A state line's filer state number is calculated from the
                // client's state IDs, not stored.
                const bool stateNumber = std::ranges::any_of(
                    StateLineColumnsOf(*form),
                    [&token](const StateLineColumns& line) { return line.payerStateId == token.field; });
                if (!stateNumber) expectColumn("token", token.field);
            }
        }
        for (const PrintPosition& position : form->printing.positions) expectColumn("position", position.field);
        for (std::size_t i = 0; i < form->files.importColumns.size(); ++i) {
            EXPECT_EQ(form->files.importColumns[i].column, i + 1) << info->FormName << " import";
            expectColumn("import", form->files.importColumns[i].field);
        }
        for (const std::span<const std::string_view> list :
             {form->files.backupColumns, form->totals.summedAmounts, form->totals.reported1096,
              form->efile.paCsvAmounts, form->files.rollForward.own, form->files.rollForward.amounts})
            for (std::string_view name : list) expectColumn("listed", name);
        expectColumn("1096 withheld", form->totals.withheld1096);
        for (const FormRule& rule : form->rules)
            for (std::string_view name : rule.columns) expectColumn("rule", name);
        for (const CopyLayout& copy : form->printing.copies) {
            EXPECT_FALSE(copy.label.empty()) << info->FormName;
            EXPECT_FALSE(copy.imageId.empty()) << info->FormName << " " << copy.label;
        }
    }
}

// The columns of the text import, the second address block and the
// further boxes are columns of the tables they are read from, check-box
// pairs name each other, and each box's caption fits its box at display
// scale 1 and 1.5.
TEST(FormCatalog, EveryDescriptionNamesItsImportAddressAndClientColumnsAndFitsItsCaptions) {
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(std::string(info->FormName));
        EXPECT_EQ(DescriptionColumnFaults(*form), std::vector<std::string>());
        for (const double scale : {1.0, 1.5}) EXPECT_EQ(CaptionsCutAt(*form, scale), std::vector<std::string>()) << scale;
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

TEST(FormCatalog, BoxesOfTwoContainersMayShareAPlace) {
    // The containers of two boxes in the same place: 0 is always shown.
    struct Case {
        uint8_t a, b;
        bool overlap;
    };
    const Case cases[] = {{1, 2, false}, {1, 1, true}, {0, 1, true}, {2, 0, true}, {0, 0, true}};
    for (const Case& c : cases) {
        const Box boxes[] = {{.caption = "a", .at = {9, 1, 0, 187}, .container = c.a},
                             {.caption = "b", .at = {9, 1, 100, 187}, .container = c.b}};
        EXPECT_EQ(CellsAreDistinct(boxes), !c.overlap) << int(c.a) << " / " << int(c.b);
    }
}


// ---- The FIRE payee record of each form ------------------------------------------

// The form-specific area of the payee record.
constexpr int kFireFirstOwn = 544;
constexpr int kFireLastOwn = 748;

// Whether the two fields may be written for one payee.
bool FireFieldsMeet(const FireField& a, const FireField& b) {
    return a.when == FireWhen::Always || b.when == FireWhen::Always || a.when == b.when;
}

// What is wrong with the FIRE list of a form whose type of return is
// `code`: a field outside 544-748, two fields sharing a position, an
// indicator without columns or characters, a date not 8 or an amount not
// 12 characters wide, an amount code the type of
// return does not carry in the code's years, or one given twice.
std::vector<std::string> FireListProblems(std::string_view code, std::span<const FireAmount> amounts,
                                          std::span<const FireField> fields) {
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FireField& f = fields[i];
        const int last = f.at + f.width - 1;
        if (f.width == 0 || f.at < kFireFirstOwn || last > kFireLastOwn)
            problems.push_back(platform::Format("%d-%d outside 544-748", f.at, last));
        if (f.kind == FireFieldKind::Indicator && (f.width != 1 || f.columns[0].empty() || f.choices.empty()))
            problems.push_back(platform::Format("indicator at %d incomplete", f.at));
        // A date is written "YYYYMMDD", an amount in the 12-wide money format.
        if (f.kind == FireFieldKind::Date && f.width != 8)
            problems.push_back(platform::Format("date at %d not 8 wide", f.at));
        if (f.kind == FireFieldKind::Amount && f.width != 12)
            problems.push_back(platform::Format("amount at %d not 12 wide", f.at));
        for (std::size_t j = i + 1; j < fields.size(); ++j) {
            const FireField& g = fields[j];
            if (FireFieldsMeet(f, g) && f.at <= g.at + g.width - 1 && g.at <= last)
                problems.push_back(platform::Format("%d and %d overlap", f.at, g.at));
        }
    }
    // A code may carry another column in other years when both are read
    // back by the record's year (the 1098-F's before 2024), never two in
    // the same year.
    const auto yearsMeet = [](const FireAmount& a, const FireAmount& b) {
        const int aFrom = a.fromYear, aTo = a.toYear != 0 ? a.toYear : 9999;
        const int bFrom = b.fromYear, bTo = b.toYear != 0 ? b.toYear : 9999;
        return aFrom <= bTo && bFrom <= aTo;
    };
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const FireAmount& amount = amounts[i];
        const int year = amount.toYear != 0 ? amount.toYear : amount.fromYear != 0 ? amount.fromYear : 2024;
        const std::string allowed = efile::FireAmountCodes(code, std::to_string(year));
        if (allowed.find(amount.code) == std::string::npos)
            problems.push_back(platform::Format("amount code %s not of %d", std::string(1, amount.code), year));
        for (std::size_t j = 0; j < i; ++j)
            if (amounts[j].code == amount.code &&
                (!amounts[j].byRecordYear || !amount.byRecordYear || yearsMeet(amounts[j], amount)))
                problems.push_back(platform::Format("amount code %s twice", std::string(1, amount.code)));
    }
    return problems;
}

bool CatalogFireKindFits(FireFieldKind kind, datamodel::ColumnType type) {
    using datamodel::ColumnType;
    switch (kind) {
    case FireFieldKind::Text: return type == ColumnType::String;
    case FireFieldKind::Date: return type == ColumnType::Date || type == ColumnType::DateTime;
    case FireFieldKind::Count:
        return type == ColumnType::SmallInt || type == ColumnType::Integer || type == ColumnType::Float;
    case FireFieldKind::Indicator: return type == ColumnType::Boolean;
    case FireFieldKind::Amount: return type == ColumnType::Currency;
    }
    return false;
}

TEST(FormCatalog, EveryFireFieldIsAColumnInAPlaceOfItsOwnThatTheFormsWriterHas) {
    platform::ui::ScriptedDialogs dialogs;
    datamodel::RecordingMainWindow mainWindow;
    int described = 0;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        if (form->efile.fireAmounts.empty() && form->efile.fireFields.empty()) continue;
        ++described;
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form->formType);
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(std::string(info->FormName));
        EXPECT_EQ(FireListProblems(form->returnTypeCode, form->efile.fireAmounts, form->efile.fireFields),
                  std::vector<std::string>());
        const efile::FireFormWriterMade made =
            efile::MakeFireFormWriter(form->returnTypeCode, efile::MagServices{dialogs, mainWindow});
        ASSERT_NE(made.writer, nullptr);
        const FireField* lost = FireFieldWithoutPlace(form->efile.fireFields, made);
        EXPECT_EQ(lost, nullptr) << (lost != nullptr ? lost->at : 0);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info->TablePrefix);
        ASSERT_NE(table, nullptr);
        const datamodel::TableSchema* client = datamodel::FindTableSchema("Client");
        ASSERT_NE(client, nullptr);
        for (const FireField& field : form->efile.fireFields) {
            // A field of the filer's own reads the client's columns.
            const datamodel::TableSchema* source = field.ofClient ? client : table;
            for (const std::string_view name : field.columns) {
                if (name.empty()) continue;
                const datamodel::ColumnDef* column = source->FindColumn(name);
                ASSERT_NE(column, nullptr) << name;
                EXPECT_TRUE(CatalogFireKindFits(field.kind, column->Type)) << name;
            }
            for (const std::string_view name : field.clientDefaults) {
                if (name.empty()) continue;
                EXPECT_NE(client->FindColumn(name), nullptr) << name;
            }
            if (!field.noneWhenClient.empty()) {
                EXPECT_NE(client->FindColumn(field.noneWhenClient), nullptr) << field.noneWhenClient;
            }
        }
        for (const FireAmount& amount : form->efile.fireAmounts) {
            const datamodel::ColumnDef* column = table->FindColumn(amount.field);
            ASSERT_NE(column, nullptr) << amount.field;
            EXPECT_EQ(column->Type, datamodel::ColumnType::Currency) << amount.field;
        }
    }
    // 1099-MISC, 1099-NEC, 1099-A and 1099-B at least.
    EXPECT_GE(described, 4);
}

TEST(FormCatalog, TheFireListCheckFindsMisplacedFieldsAndCodes) {
    using K = FireFieldKind;
    struct Case {
        const char* name;
        std::string_view code;
        std::vector<FireAmount> amounts;
        std::vector<FireField> fields;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases = {
        {"sound", "B", {{'2', "P"}, {'D', "A"}},
         {FireIndicator(544, "S"), {.kind = K::Date, .at = 548, .width = 8, .columns = {"D"}}}, {}},
        {"before the form's area", "4", {}, {{.kind = K::Text, .at = 540, .width = 4, .columns = {"T"}}},
         {"540-543 outside 544-748"}},
        {"past the record's end", "4", {}, {{.kind = K::Text, .at = 740, .width = 10, .columns = {"T"}}},
         {"740-749 outside 544-748"}},
        {"one character shared", "4", {},
         {{.kind = K::Date, .at = 548, .width = 8, .columns = {"D"}}, FireIndicator(555, "F")},
         {"548 and 555 overlap"}},
        {"a domestic and a foreign block share their place", "T", {},
         {{.kind = K::Text, .at = 637, .width = 40, .columns = {"C"}, .when = FireWhen::Domestic},
          {.kind = K::Text, .at = 637, .width = 51, .columns = {"F"}, .when = FireWhen::Foreign}},
         {}},
        {"a foreign field over one of every payee", "T", {},
         {{.kind = K::Text, .at = 637, .width = 51, .columns = {"F"}, .when = FireWhen::Foreign},
          FireIndicator(687, "I")},
         {"637 and 687 overlap"}},
        {"indicator without characters", "4", {}, {{.kind = K::Indicator, .at = 547, .columns = {"F"}}},
         {"indicator at 547 incomplete"}},
        {"a date and a local tax of other widths", "4", {},
         {{.kind = K::Date, .at = 548, .width = 6, .columns = {"D"}},
          {.kind = K::Amount, .at = 560, .width = 11, .columns = {"L"}},
          {.kind = K::Amount, .at = 572, .width = 12, .columns = {"M"}}},
         {"date at 548 not 8 wide", "amount at 560 not 12 wide"}},
        {"amount code the form lacks", "4", {{'2', "B"}, {'3', "X"}}, {}, {"amount code 3 not of 2024"}},
        {"amount code twice", "NE", {{'1', "N"}, {'1', "M"}}, {}, {"amount code 1 twice"}},
        {"a code of earlier years only", "A", {{'G', "N", 0, 2019}, {'G', "N", 2021, 0}}, {},
         {"amount code G twice", "amount code G not of 2021"}},
        {"a code read by year, in years that meet", "FP",
         {{.code = '2', .field = "R", .toYear = 2024, .byRecordYear = true},
          {.code = '2', .field = "V", .fromYear = 2024, .byRecordYear = true}},
         {},
         {"amount code 2 twice"}},
        {"a code read by year, in years apart", "FP",
         {{.code = '2', .field = "R", .toYear = 2023, .byRecordYear = true},
          {.code = '2', .field = "V", .fromYear = 2024, .byRecordYear = true}},
         {},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found = FireListProblems(c.code, c.amounts, c.fields);
        std::vector<std::string> expected = c.problems;
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.name;
    }
}

} // namespace
} // namespace formkit::testing

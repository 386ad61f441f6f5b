// What the shared window asks of each form, answered for every form of the
// program's catalog from its one source: the registry's B-notice flag for
// the B-notices pane, the registry's family for the agency of the e-file
// hint and the person name of the protected PDFs, the description for the
// locate grid, the sheet layout, the search dialog's Edit box and the roll
// forward's own columns. And the start check: a form a per-form table or a
// description leaves unanswered (a preprinted copy A offered without its
// layout among them) stops the catalog with the form named.
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/commands/frame_tool_commands.h"

#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "forms/acs/acs_descriptions.h"
#include "forms/catalog/program_form_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

// Written apart from the registry: the forms whose recipients get backup
// withholding notices, the SSA's wage statements, and the forms whose
// returns name people by first and last name.
const std::set<std::string_view> kBNoticeForms = {"1099-MISC", "1099-NEC", "1099-DIV", "1099-INT", "1099-K",
                                                  "1099-OID",  "1099-PATR", "1099-B",  "1099-G",   "W-2G"};
const std::set<std::string_view> kSsaForms = {"W-2", "W-2C"};
const std::set<std::string_view> kPeopleForms = {"W-2", "W-2C", "1095-B", "1095-C"};

std::string NameOf(const FormDescription& form) {
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
    return info != nullptr ? std::string(info->FormName) : std::string();
}

TEST(FormAnswers, EveryFormAnswersEachQuestionFromItsOneSource) {
    int bNoticeForms = 0;
    for (const FormDescription* form : forms::ProgramFormCatalog().All()) {
        const std::string name = NameOf(*form);
        SCOPED_TRACE(name);
        const datamodel::TFormTypeInfo& info = *datamodel::FormTypeByNumber(form->formType);
        const datamodel::TableSchema* table = datamodel::FindTableSchema(info.TablePrefix);
        ASSERT_NE(table, nullptr);

        const bool bNotices = FrameToolCommands::HasBNotices(name);
        EXPECT_EQ(bNotices, kBNoticeForms.contains(name));
        EXPECT_EQ(bNotices, datamodel::HasFormFlag(info, datamodel::FormFlag::BNotice));
        bNoticeForms += bNotices ? 1 : 0;

        const datamodel::FormFamily family = datamodel::FamilyOf(info);
        EXPECT_EQ(datamodel::FamilyAgency(family), kSsaForms.contains(name) ? "SSA" : "IRS");
        EXPECT_EQ(datamodel::FamilyNamesPeople(family), kPeopleForms.contains(name));

        EXPECT_FALSE(form->window.locateGrid.nameTitle.empty());
        EXPECT_NE(form->printing.sheetLayout, nullptr);
        EXPECT_GE(form->printing.sheetLayout != nullptr ? form->printing.sheetLayout->SlotsPerPage : 0, 2);
        if (!form->window.searchEditBox.empty()) {
            EXPECT_NE(table->FindColumn(form->window.searchEditBox), nullptr) << form->window.searchEditBox;
        }
        for (const auto& columns : {form->files.rollForward.own, form->files.rollForward.amounts})
            for (std::string_view column : columns) EXPECT_NE(table->FindColumn(column), nullptr) << column;
    }
    EXPECT_EQ(bNoticeForms, 10);
}

TEST(FormAnswers, TheProgramCatalogPassesTheStartCheck) {
    EXPECT_NO_THROW(CheckFormCatalog(forms::ProgramFormCatalog()));
}

// A catalog of the descriptions a case names.
class CaseCatalog final : public FormCatalog {
public:
    explicit CaseCatalog(std::vector<const FormDescription*> forms) : forms_(std::move(forms)) {}
    const FormDescription* ByType(int formType) const noexcept override {
        for (const FormDescription* form : forms_)
            if (form->formType == formType) return form;
        return nullptr;
    }
    std::span<const FormDescription* const> All() const noexcept override { return forms_; }

private:
    std::vector<const FormDescription*> forms_;
};

TEST(FormAnswers, AFormLeftUnansweredStopsTheStartCheckWithItsName) {
    constexpr FormSheetLayout kSheet{};
    const FormDescription noSheet{.formType = 3, .className = "TqlINT", .recordNoun = "recipient",
                                  .returnTypeCode = "6", .window = {.locateGrid = {.nameTitle = "Recipient's Name"}}};
    const FormDescription noGridTitle{.formType = 3, .className = "TqlINT", .recordNoun = "recipient",
                                      .returnTypeCode = "6", .printing = {.sheetLayout = &kSheet}};
    const FormDescription noCopies{.formType = 3, .className = "TqlINT", .recordNoun = "recipient",
                                   .returnTypeCode = "6", .window = {.locateGrid = {.nameTitle = "Recipient's Name"}},
                                   .printing = {.sheetLayout = &kSheet}};
    // Everything but the preprinted layout of the copy A its print dialog
    // offers.
    FormDescription noPreprinted = forms::acs::kADescription;
    noPreprinted.printing.preprinted = nullptr;
    // Copies enough: no Summary indicator caption.
    FormDescription noSummaryCaption = noCopies;
    noSummaryCaption.printing.gdiCopies = forms::acs::kADescription.printing.gdiCopies;
    const std::vector<FormTable> lackingC = {
        {"copies", [](std::string_view) { return true; }},
        {"test rows", [](std::string_view name) { return name != "1099-C"; }},
    };
    struct Case {
        const char* what;
        std::vector<const FormDescription*> forms;
        std::vector<FormTable> tables;
        const char* message;
    };
    const Case cases[] = {
        {"a table without the form's row", {&forms::acs::kADescription, &forms::acs::kCDescription}, lackingC,
         "The form table \"test rows\" has no row for form 1099-C"},
        {"the program's tables, a description without a sheet layout", {&noSheet}, {},
         "The description of form 1099-INT has no sheet layout"},
        {"a description without the locate grid's title", {&noGridTitle}, {},
         "The description of form 1099-INT has no search grid name title"},
        {"a description without the print dialog's copies", {&noCopies}, {},
         "The description of form 1099-INT has no print dialog copies"},
        {"a description without the Summary indicator's caption", {&noSummaryCaption}, {},
         "The description of form 1099-INT has no summary indicator caption"},
        {"a preprinted copy A offered without its layout", {&noPreprinted}, {},
         "The description of form 1099-A has no preprinted copy A layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CaseCatalog catalog(c.forms);
        try {
            if (c.tables.empty()) CheckFormCatalog(catalog);
            else CheckFormCatalog(catalog, c.tables);
            ADD_FAILURE() << "no error";
        } catch (const EFormCatalogGap& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
    }
    // The forms every table lists pass.
    EXPECT_NO_THROW(CheckFormCatalog(CaseCatalog({&forms::acs::kADescription}), lackingC));
}

} // namespace
} // namespace formkit::testing

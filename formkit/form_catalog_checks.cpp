// The start check of a form catalog (see form_catalog_checks.h).
#include "formkit/form_catalog_checks.h"

#include "datamodel/form_registry.h"
#include "formkit/range_field_lists.h"

#include <array>

namespace formkit {
namespace {

std::string CatalogFormName(const FormDescription& form) {
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
    return info != nullptr ? std::string(info->FormName) : "type " + std::to_string(form.formType);
}

[[noreturn]] void RaiseMissingAnswer(const FormDescription& form, std::string_view what) {
    throw EFormCatalogGap("The description of form " + CatalogFormName(form) + " has no " + std::string(what));
}

} // namespace

std::span<const FormTable> KeptFormTables() {
    static const std::array<FormTable, 1> kTables = {{
        {"range fields", [](std::string_view formName) { return !RangeFieldsOf(formName).empty(); }},
    }};
    return kTables;
}

void CheckFormCatalog(const FormCatalog& catalog, std::span<const FormTable> tables) {
    for (const FormDescription* form : catalog.All()) {
        const std::string name = CatalogFormName(*form);
        for (const FormTable& table : tables)
            if (!table.lists(name))
                throw EFormCatalogGap("The form table \"" + std::string(table.name) + "\" has no row for form " +
                                      name);
        if (form->locateGrid.nameTitle.empty()) RaiseMissingAnswer(*form, "search grid name title");
        if (form->sheetLayout == nullptr) RaiseMissingAnswer(*form, "sheet layout");
        if (form->gdiCopies == nullptr) RaiseMissingAnswer(*form, "print dialog copies");
    }
}

const FormSheetLayout& FormSheetLayoutOf(const FormDescription& form) {
    if (form.sheetLayout == nullptr) RaiseMissingAnswer(form, "sheet layout");
    return *form.sheetLayout;
}

const GdiFormCopies& GdiCopiesOf(const FormDescription& form) {
    if (form.gdiCopies == nullptr) RaiseMissingAnswer(form, "print dialog copies");
    return *form.gdiCopies;
}

} // namespace formkit

// The start check of a form catalog (see form_catalog_checks.h).
#include "formkit/printing/form_catalog_checks.h"

#include "datamodel/form_registry.h"
#include "formkit/description/form_detail.h"

#include <array>
#include <utility>

namespace formkit {
namespace {

// Walks a catalog form by form and throws EFormCatalogGap at the first missing answer, so one run
// reports one gap. CheckFormCatalog makes the form's name once, then tests the tables looked up by
// name, the description's own fields, the offered copies, the detail block and last the tables
// that look into the description. The two accessors at the end repeat the null tests, so they do
// not depend on the check having run. A form type the registry does not know is named by its
// number, such as "type 7".
std::string CatalogFormName(const FormDescription& form) {
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
    return info != nullptr ? std::string(info->FormName) : "type " + std::to_string(form.formType);
}

[[noreturn]] void RaiseMissingAnswer(const FormDescription& form, std::string_view what) {
    throw EFormCatalogGap("The description of form " + CatalogFormName(form) + " has no " + std::string(what));
}

// A detail block names every part the window and its commands read.
void CheckDetailBlock(const FormDescription& form) {
    if (form.detail == nullptr) return;
    const DetailBlock& detail = *form.detail;
    const std::pair<std::string_view, std::string_view> parts[] = {
        {detail.rowNoun, "detail row noun"},         {detail.tablePrefix, "detail table prefix"},
        {detail.link, "detail link column"},         {detail.masterKey, "detail master key column"},
        {detail.index, "detail index"},              {detail.backupExtension, "detail backup extension"},
    };
    // The order of the pairs decides which part is named when several are empty.
    for (const auto& [part, what] : parts)
        if (part.empty()) RaiseMissingAnswer(form, what);
    if (detail.columns.empty()) RaiseMissingAnswer(form, "detail grid columns");
    // The caption is required only with dialog fields; a block without them passes with an empty
    // caption.
    if (!detail.dialogFields.empty() && detail.dialogCaption.empty()) RaiseMissingAnswer(form, "detail dialog caption");
}

// A copy the print dialog offers has what it prints: a preprinted copy A
// (the values alone, no form image) the form's preprinted layout, unless
// the form prints its copies by its detail pages.
void CheckOfferedCopies(const FormDescription& form, std::string_view name) {
    if (form.printing.gdiCopies == nullptr || form.printing.detailPages != nullptr) return;
    const GdiCopySetup setup = LayoutCopies(name, *form.printing.gdiCopies, GdiLayoutOptions{});
    const GdiBoxState& copyA = setup.Box(GdiBox::A);
    // A hidden or disabled box, or one with a hint, lets the form pass without a preprinted
    // layout.
    if (copyA.Visible && copyA.Enabled && copyA.Hint.empty() && form.printing.preprinted == nullptr)
        RaiseMissingAnswer(form, "preprinted copy A layout");
}

} // namespace

std::span<const FormTable> KeptFormTables() {
    // Static because the returned span points into this array and must outlive the call. The empty
    // lists function makes CheckFormCatalog skip this table in its first pass.
    static const std::array<FormTable, 1> kTables = {{
        {.name = "range fields",
         .lists = {},
         .described = [](const FormDescription& form) { return !form.window.rangeFields.empty(); }},
    }};
    return kTables;
}

void CheckFormCatalog(const FormCatalog& catalog, std::span<const FormTable> tables) {
    for (const FormDescription* form : catalog.All()) {
        const std::string name = CatalogFormName(*form);
        const auto raiseGap = [&name](const FormTable& table) {
            throw EFormCatalogGap("The form table \"" + std::string(table.name) + "\" has no row for form " + name);
        };
        for (const FormTable& table : tables)
            if (table.lists && !table.lists(name)) raiseGap(table);
        if (form->window.locateGrid.nameTitle.empty()) RaiseMissingAnswer(*form, "search grid name title");
        if (form->printing.sheetLayout == nullptr) RaiseMissingAnswer(*form, "sheet layout");
        // Must stay ahead of CheckOfferedCopies, which returns silently when the copies are null.
        if (form->printing.gdiCopies == nullptr) RaiseMissingAnswer(*form, "print dialog copies");
        if (form->efile.filing.summaryCaption.empty()) RaiseMissingAnswer(*form, "summary indicator caption");
        CheckOfferedCopies(*form, name);
        CheckDetailBlock(*form);
        // A second pass over the same tables: a form lacking both its sheet layout and its range
        // fields is reported for the sheet layout.
        for (const FormTable& table : tables)
            if (table.described && !table.described(*form)) raiseGap(table);
    }
}

const FormSheetLayout& FormSheetLayoutOf(const FormDescription& form) {
    if (form.printing.sheetLayout == nullptr) RaiseMissingAnswer(form, "sheet layout");
    return *form.printing.sheetLayout;
}

const GdiFormCopies& GdiCopiesOf(const FormDescription& form) {
    if (form.printing.gdiCopies == nullptr) RaiseMissingAnswer(form, "print dialog copies");
    return *form.printing.gdiCopies;
}

} // namespace formkit

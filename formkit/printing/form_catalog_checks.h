// The start check of a form catalog: every form the catalog describes
// answers what the shared window asks of it (its own description fields,
// and a row in each per-form table that formkit still keeps), so that a
// form missing an answer is found when the catalog is handed to the form
// windows, never met later as some other form's answer.
//
// Constant data read only; any thread.
#pragma once

#include "formkit/description/form_catalog.h"
#include "formkit/printing/form_sheet_layout.h"
#include "formkit/printing/gdi_copy_layouts.h"
#include "platform/base/exception.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

// A form that a per-form table or a description field leaves unanswered.
class EFormCatalogGap : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A table of one row per form that the catalog's forms must each have a row
// in: its name in messages, and whether it has a row for a form name; or,
// for a table each form's description holds, whether the description has
// its row (checked after the description's own answers).
struct FormTable {
    std::string_view name;
    std::function<bool(std::string_view formName)> lists;
    std::function<bool(const FormDescription& form)> described = {};
};

// The per-form tables the form windows read: the range dialog's field
// lists, which each description holds (FormWindowChoices::rangeFields).
std::span<const FormTable> KeptFormTables();

// Raises EFormCatalogGap naming the first form of `catalog` (in its order)
// that `tables` lack, or whose description leaves a required answer empty
// (the locate grid's name title, the sheet layout, the print dialog's
// copies, the preprinted layout of a preprinted copy A the dialog offers,
// each part of a detail block: its row noun, table prefix, link
// and master key columns, index, backup extension and grid columns): "The form table
// \"<table>\" has no row for form <name>" / "The description of form
// <name> has no <what>".
void CheckFormCatalog(const FormCatalog& catalog, std::span<const FormTable> tables = KeptFormTables());

// The sheet layout of `form`; raises EFormCatalogGap naming the form when
// its description has none.
const FormSheetLayout& FormSheetLayoutOf(const FormDescription& form);

// The GDI print dialog's copies of `form`; raises EFormCatalogGap naming
// the form when its description has none.
const GdiFormCopies& GdiCopiesOf(const FormDescription& form);

} // namespace formkit

// The covered individuals' import item of the 1095 windows (see
// covered_individuals_file_items.h).
#include "forms/aca/covered_individuals_file_items.h"

#include "formkit/files/detail_text_import.h"
#include "formkit/window/tax_child.h"
#include "platform/dataset/data_set.h"

namespace forms::aca {

void ImportCoveredIndividuals(const formkit::FormCommandContext& context) {
    if (context.window != nullptr) formkit::ImportDetailTextFile(*context.window);
}

bool CoveredIndividualsImportable(const formkit::FormCommandContext& context) {
    const platform::TDataSet& returns = context.returns;
    return returns.Active() && returns.State() == platform::dsBrowse && !returns.IsEmpty();
}

bool ReturnsBrowsed(const formkit::FormCommandContext& context) {
    return context.returns.Active() && context.returns.State() == platform::dsBrowse;
}

} // namespace forms::aca

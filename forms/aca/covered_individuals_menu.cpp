// The 1095 windows' "Manage Covered Individuals" File item (see
// covered_individuals_menu.h): the window's detail grid shows its record
// dialog.
#include "forms/aca/covered_individuals_menu.h"

#include "formkit/window/detail_grid.h"
#include "formkit/window/tax_child.h"

namespace forms::aca {
namespace {

formkit::TDetailGrid* CoveredIndividualsOf(const formkit::FormCommandContext& context) {
    return context.window != nullptr ? context.window->DetailGrid() : nullptr;
}

} // namespace

void ManageCoveredIndividuals(const formkit::FormCommandContext& context) {
    if (formkit::TDetailGrid* grid = CoveredIndividualsOf(context)) grid->Manage();
}

bool CoveredIndividualsManageable(const formkit::FormCommandContext& context) {
    const formkit::TDetailGrid* grid = CoveredIndividualsOf(context);
    return grid != nullptr && grid->CanManage();
}

} // namespace forms::aca

// The File menu's "Manage Covered Individuals" item of the 1095-B and
// 1095-C windows: it opens the window's "Covered Individuals" record
// dialog over the current return's covered individuals, as the grid's
// "&Manage" button does, and is enabled when that button is.
#pragma once

#include "formkit/description/form_hooks.h"

namespace forms::aca {

// Shows the record dialog of the window's covered individuals (nothing
// when the window has none to show now).
void ManageCoveredIndividuals(const formkit::FormCommandContext& context);
// Whether the window would show the dialog now: the return stored and
// browsed, its covered individuals open, no dialog already shown.
bool CoveredIndividualsManageable(const formkit::FormCommandContext& context);

inline constexpr formkit::FormMenuItem kManageCoveredIndividualsItem = {
    .menu = formkit::FormMenu::File,
    .caption = "Manage Covered Individuals",
    .name = "muMainFileCoveredIndividuals",
    .run = &ManageCoveredIndividuals,
    .enabled = &CoveredIndividualsManageable,
};

} // namespace forms::aca

// The 1095 windows' menu items that move covered individuals through text
// files: File > Import > "Covered Individuals..." (the detail rows' text
// import, formkit/detail_text_import.h) and File > "Export Covered
// Individuals..." (covered_individuals_export.h).
#pragma once

#include "forms/aca/covered_individuals_export.h"

#include "formkit/form_hooks.h"

namespace forms::aca {

// Runs the covered individuals' text import of the window.
void ImportCoveredIndividuals(const formkit::FormCommandContext& context);
// Whether the import is offered now: the returns browsed and at least one
// on file.
bool CoveredIndividualsImportable(const formkit::FormCommandContext& context);

inline constexpr formkit::FormMenuItem kImportCoveredIndividualsItem = {
    .menu = formkit::FormMenu::Import,
    .caption = "Covered Individuals...",
    .name = "muMainFileImportCoveredIndividuals",
    .run = &ImportCoveredIndividuals,
    .shortcut = "Ctrl+Alt+A",
    .enabled = &CoveredIndividualsImportable,
};

inline constexpr formkit::FormMenuItem kExportCoveredIndividualsItem = {
    .menu = formkit::FormMenu::File,
    .caption = "Export Covered Individuals...",
    .name = "muMainFileExportCoveredIndividuals",
    .run = &ExportCoveredIndividuals,
};

} // namespace forms::aca

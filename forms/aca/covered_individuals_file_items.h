// The 1095 windows' menu items that move returns and covered individuals
// through text files: File > Import > "ASCII Text File..." with the
// returns' import and "Covered Individuals..." (the detail rows' text
// import, formkit/files/detail_text_import.h), and File > Export with the
// returns' export and "Covered Individuals..." (covered_individuals_export.h).
#pragma once

#include "forms/aca/covered_individuals_export.h"

#include "formkit/description/form_hooks.h"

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
    .caption = "Covered Individuals...",
    .name = "muMainFileExportCoveredIndividuals",
    .run = &ExportCoveredIndividuals,
};

// Whether the text imports are offered now: the returns browsed.
bool ReturnsBrowsed(const formkit::FormCommandContext& context);

// File > Import > "ASCII Text File..." of each window: a submenu of the
// returns' own import (the window's text import, Ctrl+A) and the covered
// individuals' import; and File > Export: a submenu of the returns' export
// (the window's export) and the covered individuals' export.
inline constexpr formkit::FormMenuItem kEmployeeTextImportItems[] = {
    {.caption = "Employees..", .name = "muMainFileImportEmployees", .shortcut = "Ctrl+A"},
    kImportCoveredIndividualsItem,
};
inline constexpr formkit::FormMenuItem kResponsibleTextImportItems[] = {
    {.caption = "Responsible Individuals...", .name = "muMainFileImportResponsibleIndividuals", .shortcut = "Ctrl+A"},
    kImportCoveredIndividualsItem,
};
inline constexpr formkit::FormMenuItem kEmployeeExportItems[] = {
    {.caption = "Employees...", .name = "muMainFileExportEmployees"},
    kExportCoveredIndividualsItem,
};
inline constexpr formkit::FormMenuItem kResponsibleExportItems[] = {
    {.caption = "Responsible Individuals...", .name = "muMainFileExportResponsibleIndividuals"},
    kExportCoveredIndividualsItem,
};

inline constexpr formkit::FormMenuItem kEmployeeTextImportMenu = {
    .menu = formkit::FormMenu::Import,
    .caption = "ASCII Text File...",
    .name = "muMainFileImportText",
    .enabled = &ReturnsBrowsed,
    .children = kEmployeeTextImportItems,
};
inline constexpr formkit::FormMenuItem kResponsibleTextImportMenu = {
    .menu = formkit::FormMenu::Import,
    .caption = "ASCII Text File...",
    .name = "muMainFileImportText",
    .enabled = &ReturnsBrowsed,
    .children = kResponsibleTextImportItems,
};
inline constexpr formkit::FormMenuItem kEmployeeExportMenu = {
    .menu = formkit::FormMenu::File,
    .caption = "Export",
    .name = "muMainFileExport",
    .children = kEmployeeExportItems,
};
inline constexpr formkit::FormMenuItem kResponsibleExportMenu = {
    .menu = formkit::FormMenu::File,
    .caption = "Export",
    .name = "muMainFileExport",
    .children = kResponsibleExportItems,
};

} // namespace forms::aca

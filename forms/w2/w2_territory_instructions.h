// File > "Print Employee Instructions" of the W-2 window: a submenu of the
// employee instructions of the territories (American Samoa, Guam, the US
// Virgin Islands), each a PDF shipped with the program and opened with the
// desktop's program for it. The submenu shows for an employer of a
// territory or the Northern Mariana Islands or Puerto Rico (tax
// jurisdiction G, N, P, S or V); each item is enabled for its own one.
//
// User-interface thread only.
#pragma once

#include "formkit/description/form_hooks.h"

#include <string>
#include <string_view>

namespace forms::w2 {

// The full name of a territory's instruction file ("W2AS", "W2GU" or
// "W2VI") under the program folder `appFolder`.
std::string TerritoryInstructionsPath(std::string_view appFolder, std::string_view stem);

// Whether the submenu shows for the active client's tax jurisdiction.
bool TerritoryInstructionsShown(const formkit::FormCommandContext& context);
// The items' enabling and commands, one for each territory.
bool SamoaInstructionsEnabled(const formkit::FormCommandContext& context);
bool GuamInstructionsEnabled(const formkit::FormCommandContext& context);
bool VirginIslandsInstructionsEnabled(const formkit::FormCommandContext& context);
void PrintSamoaInstructions(const formkit::FormCommandContext& context);
void PrintGuamInstructions(const formkit::FormCommandContext& context);
void PrintVirginIslandsInstructions(const formkit::FormCommandContext& context);

inline constexpr formkit::FormMenuItem kTerritoryInstructionItems[] = {
    {.caption = "American Samoa", .name = "muMainFilePrintInstructionsAS", .run = &PrintSamoaInstructions,
     .shortcut = "Ctrl+Alt+A", .enabled = &SamoaInstructionsEnabled},
    {.caption = "Guam", .name = "muMainFilePrintInstructionsGU", .run = &PrintGuamInstructions,
     .shortcut = "Ctrl+Alt+G", .enabled = &GuamInstructionsEnabled},
    {.caption = "US Virgin Islands", .name = "muMainFilePrintInstructionsVI", .run = &PrintVirginIslandsInstructions,
     .shortcut = "Ctrl+Alt+V", .enabled = &VirginIslandsInstructionsEnabled},
};

inline constexpr formkit::FormMenuItem kTerritoryInstructionsMenu = {
    .menu = formkit::FormMenu::File,
    .caption = "Print Employee Instructions",
    .name = "muMainFilePrintInstructions",
    .visible = &TerritoryInstructionsShown,
    .children = kTerritoryInstructionItems,
};

} // namespace forms::w2

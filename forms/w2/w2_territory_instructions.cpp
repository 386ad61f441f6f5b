// The W-2 window's territory instruction commands (see
// w2_territory_instructions.h).
#include "forms/w2/w2_territory_instructions.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/tax_child_services.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/services.h"
#include "quillory/tax_year.h"

#include <filesystem>
#include <system_error>

namespace forms::w2 {
namespace {

// The tax jurisdictions that show the submenu.
constexpr std::string_view kTerritoryCodes = "GNPSV";

char JurisdictionOf(const formkit::FormCommandContext& context) {
    const std::string code = formkit::ReturnText(context.services.DataModule.Client(), "MMREFTaxCode");
    return code.empty() ? '\0' : code.front();
}

void OpenInstructions(const formkit::FormCommandContext& context, std::string_view stem) {
    const std::string path = TerritoryInstructionsPath(context.services.Program.AppFolder, stem);
    const std::string found = platform::ResolvePathIgnoringCase(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(found, error))
        datamodel::ErrorAbort(context.services.Desktop.dialogs, "W-2 instruction file\r\n\r\n" + path + "\r\n\r\nnot found");
    context.services.Desktop.launcher.OpenDocument(found);
}

} // namespace

std::string TerritoryInstructionsPath(std::string_view appFolder, std::string_view stem) {
    return std::string(appFolder) + "/FORMS/" + std::string(quillory::kTaxYear) + "/" + std::string(stem) +
           std::string(quillory::kTaxYear) + ".PDF";
}

bool TerritoryInstructionsShown(const formkit::FormCommandContext& context) {
    const char code = JurisdictionOf(context);
    return code != '\0' && kTerritoryCodes.find(code) != std::string_view::npos;
}

bool SamoaInstructionsEnabled(const formkit::FormCommandContext& context) { return JurisdictionOf(context) == 'S'; }
bool GuamInstructionsEnabled(const formkit::FormCommandContext& context) { return JurisdictionOf(context) == 'G'; }
bool VirginIslandsInstructionsEnabled(const formkit::FormCommandContext& context) {
    return JurisdictionOf(context) == 'V';
}

void PrintSamoaInstructions(const formkit::FormCommandContext& context) { OpenInstructions(context, "W2AS"); }
void PrintGuamInstructions(const formkit::FormCommandContext& context) { OpenInstructions(context, "W2GU"); }
void PrintVirginIslandsInstructions(const formkit::FormCommandContext& context) { OpenInstructions(context, "W2VI"); }

} // namespace forms::w2

// The factory of the transmission management window.
#include "aca/manifesting_factory.h"

#include "aca/manifesting_window.h"
#include "datamodel/transmittal_folders.h"
#include "shell/help_menu.h"
#include "platform/launcher/launcher.h"
#include "platform/ui/services.h"
#include "shell/main_window/main_window.h"

#include <QDialog>

#include <string>
#include <utility>

namespace aca {

// Builds the transmission management window and wires it to the rest of the program. The main
// window, launcher and settings are captured by reference, so they must outlive the window; the
// filing mode is copied into a string and the commands are moved in. The returned pointer owns the
// window, though the main window is also its Qt parent, so the pointer has to be released or
// destroyed before the main window deletes its children.
std::unique_ptr<QDialog> MakeManifestingWindow(const shell::ManifestingContext& context,
                                               ManifestingCommands commands) {
    shell::TqlMain& main = context.Main;
    platform::launcher::Launcher& launcher = context.Desktop.launcher;
    ManifestingServices services{
        .DataModule = context.DataModule,
        .Program = context.Program,
        .Dialogs = context.Desktop.dialogs,
        .Clock = context.Desktop.clock,
        .MainWindow = main,
        .AcaFilingMode = std::string(main.AcaFilingMode()),
        .CopyToClipboard = [&main](std::string_view text) { main.CopyToClipboard(text); },
        .OpenFile =
            [&launcher](const std::string& path) {
                launcher.OpenDocument(path);
                return true;
            },
        .OpenAirPage =
            [&main](std::string_view mode, bool keepClipboard) {
                // Both flags are set before the page opens, each from its own comparison: "T"
                // gives test on and production off, "P" the reverse, and other text leaves both
                // off.
                main.SetAIRTestLink(mode == "T");
                main.SetAIRProductionLink(mode == "P");
                main.SetSkipFolderCopy(keepClipboard);
                main.OpenAirLogin();
            },
        .OpenAirProgramOverview =
            [&main] {
                // Clearing both flags drops a test or production choice left by an earlier
                // OpenAirPage.
                main.SetAIRTestLink(false);
                main.SetAIRProductionLink(false);
                main.OpenAirLogin();
            },
        .OpenEfileInstructions = [&main] { main.HelpMenuCommands().ACAEFileInstructions(); },
        .OpenCorrectionInstructions = [&main] { main.HelpMenuCommands().ACACorrectionInstructions(); },
        .ExploreFolder = [&launcher](std::string_view folder) { launcher.ExploreFolder(folder); },
        .Commands = std::move(commands),
        .RememberAirFolder =
            [&settings = context.Desktop.settings](std::string_view folder) {
                datamodel::WriteTransmittalFolder(settings, datamodel::TransmittalFolderKind::Air, folder);
            },
    };
    return std::make_unique<TfmManifesting>(std::move(services), &main);
}

} // namespace aca

// TqlMain's Prepare Transmittal commands of the Module menu: the e-file
// viewer of an IRS FIRE, SSA EFW2 or SSA EFW2C file, one at a time, made by
// the form-window factory (the viewer lives in the form windows' layer).
// User-interface thread.
#include "shell/main_window/main_window.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace shell {

void TqlMain::muMainModuleMagTransmittalsClick(int32_t kind) {
    if (QWidget* viewer = transmittalViewer_.data()) {
        viewer->show();
        viewer->raise();
        viewer->activateWindow();
        return;
    }
    std::string printer = program_.PrefGDIFormPrinter;
    if (program_.PrintMethod == "D") printer = program_.PrefDotFormPrinter;
    if (program_.PrintMethod == "L") printer = program_.PrefLaserFormPrinter;
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    ShowTransmittalViewer(printer, folder, kind);
}

void TqlMain::ShowTransmittalViewer(const std::string& printerName, const std::string& startFolder, int32_t kind) {
    if (environment_.FormWindows == nullptr) return;
    transmittalViewer_ = environment_.FormWindows->OpenTransmittalViewer(
        *this, TransmittalViewerRequest{.PrinterName = printerName, .StartFolder = startFolder, .Kind = kind});
}

} // namespace shell

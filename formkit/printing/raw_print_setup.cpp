// The set-up the raw print paths share (see raw_print_setup.h).
#include "formkit/printing/raw_print_setup.h"

#include "datamodel/program_values.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/window/tax_child_services.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"

namespace formkit {

// Gathers what a raw print dialog needs before it is made: the printer's details, references to
// the window's services, and the client's texts. The three functions do not call one another.
// SelectRawFormPrinter also changes the printer selected on the device.
datamodel::TPrinterInfo SelectRawFormPrinter(platform::ui::Dialogs& dialogs, platform::print::Printer& device,
                                             const std::string& name) {
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, device, name, info);
    const int index = device.Printers().IndexOf(name);
    // A name missing from the list gives a negative index and leaves the device's selection alone;
    // the index is not set again when it already matches.
    if (index >= 0 && index != device.PrinterIndex()) device.SetPrinterIndex(index);
    return info;
}

// The main window serves twice: as the dialog's MainWindow and as the source of the help file and
// installation hint.
RawPrintServices RawPrintServicesOf(const TaxChildServices& services) {
    FormHost& main = services.MainWindow;
    datamodel::ProgramValues& program = services.Program;
    return RawPrintServices{
        .Dialogs = services.Desktop.dialogs,
        .Help = services.Desktop.help,
        .Settings = services.Desktop.settings,
        .MainWindow = main,
        .Program = program,
        .HelpSource = GdiHelpSource{main.HelpFile(), main.InstallationHint(), program.InstalledProgram},
    };
}

GdiClientInfo RawPrintClientOf(const platform::TDataSet& client) {
    return GdiClientInfo{
        .Id = ReturnText(client, "Id"),
        .Name = ReturnText(client, "Name1"),
        .Contact = ReturnText(client, "ContactForQuestions"),
        .Telephone = ReturnText(client, "TelephoneForQuestions"),
        .TaxYear = ReturnText(client, "TaxYear"),
        .Notes = ReturnText(client, "Notes"),
    };
}

} // namespace formkit

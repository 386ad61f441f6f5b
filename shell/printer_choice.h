// The printer a job goes to and the file it writes: the forms and report
// printers of the print method (the preferences), the printer-setup dialog
// that confirms a choice, and the PDF each print job writes. Form windows,
// client management and their reports share these.
//
// Qt's user-interface thread only (the printer-setup dialog).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
} // namespace platform::print

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace shell {

// The report printer of a print method: "L" PrefLaserReportPrinter, "G"
// PrefGDIReportPrinter, "D" PrefDotReportPrinter; empty (the default
// printer) for any other.
std::string ReportPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod);

// Reads the printer list again and selects the printer named `name` (the
// default printer when it is empty or not installed), then lets the user
// confirm or change it in the printer-setup dialog; Cancel raises the
// silent platform::EAbort. The choice ends up selected in portrait with the
// paper the dialog chose.
void ChoosePrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs, std::string_view name);

// ChoosePrinter with the report printer of the program's PrintMethod.
void SelectReportPrinter(platform::print::Printer& printer, platform::ui::Dialogs& dialogs,
                         const datamodel::ProgramValues& program);

// The PDF a job titled `title` writes: the PDF output folder
// (PrefPdfOutputFolder, else PdfFolder) for the PDF printer, the PDF folder
// for any other; the file is the title, with the characters a file name
// cannot hold turned into "_", + ".pdf", and for the second and later jobs
// of one run (batches) " " + the job's number before ".pdf".
std::string PrintJobFile(const datamodel::ProgramValues& program, bool pdfPrinter, std::string_view title,
                         int32_t jobNumber = 1);

// Whether `printer`'s selection is the PDF printer ("RODURID").
bool IsPdfPrinterSelected(const platform::print::Printer& printer);

} // namespace shell

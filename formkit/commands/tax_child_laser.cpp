// TTaxChild's PCL path of Print Forms (see tax_child.h): the filer's
// block, the PCL forms printer opened for raw output, the printer font
// pack once a run, and the PCL print dialog with the PCL job
// (pcl_form_job.h) behind its Print button, reading the window's returns,
// the client and the filer, and the form's totals record for its
// transmittal.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/raw_print_setup.h"
#include "formkit/window/job_cursor.h"
#include "formkit/printing/laser_print_dialog.h"
#include "formkit/printing/laser_printer.h"
#include "formkit/printing/pcl_form_job.h"
#include "formkit/window/recipient_address.h"
#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/text/trim.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/warning_log_window.h"

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace formkit {
namespace {

float PclOffset(const datamodel::FormOffsets& offsets, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < offsets.size()
               ? static_cast<float>(offsets[static_cast<std::size_t>(index)])
               : 0.0F;
}

} // namespace

void TTaxChild::PrintFormsLaser() {
    datamodel::ProgramValues& program = services_.Program;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    platform::print::Printer& device = services_.Desktop.printer;
    zod::TZODTable& client = module.Client();
    platform::TDataSet& returns = *returns_;
    const PclForm& form = *form_.printing.pcl;

    // 1. A filer of a refused tax jurisdiction prints nothing.
    const std::string taxCode = platform::TrimStr(ReturnText(client, "MMREFTaxCode"));
    if (!taxCode.empty() && form.refusedJurisdictions.find(taxCode.front()) != std::string_view::npos)
        throw platform::Exception(std::string(kPclRefusalPrefix) + std::string(kPclJurisdictionRefused));

    // 2. The filer's five lines; the PCL forms printer opened for raw output.
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    module.GetFilerAddress40(blocks.FilerAddress, true);
    const datamodel::TPrinterInfo info = SelectRawFormPrinter(dialogs, device, program.PrefLaserFormPrinter);
    TLaserPrinter printer(LaserPrinterServices{dialogs, program}, device);
    printer.SuppressZeros = program.PrefSuppressZero;
    printer.PrintCorrected = program.PrintCorrected;

    // 3. The font pack, once a run.
    DownloadFontsWhenPending(printer, program);

    // 4. The dialog.
    const RawPrintServices dialogServices = RawPrintServicesOf(services_);
    TLaserDlg dialog(dialogServices, RawPrintClientOf(client), this);
    dialog.SetPrinterInfo(info);
    dialog.SetSingleRecord(fields_.SelectedCounter);
    fields_.SelectedCounter = 0;
    dialog.SetupForForm(formName_, form_.printing.laserCopies);
    dialog.SetCanMarkPrinted(returns.CanModify() && !form_.roles.printed.empty());
    dialog.SetAutoRelease(program.PrefAutoRelease);
    const int formIndex = datamodel::FindFormTypeByName(formName_);
    const int transmittalIndex = datamodel::FindFormTypeByName(form.transmittalOffsets);
    dialog.SetCopyARowOffset(PclOffset(program.PrefRowOffsets, formIndex));
    dialog.SetCopyAColOffset(PclOffset(program.PrefColOffsets, formIndex));
    dialog.SetSummaryRowOffset(PclOffset(program.PrefRowOffsets, transmittalIndex));
    dialog.SetSummaryColOffset(PclOffset(program.PrefColOffsets, transmittalIndex));

    // 5. The job behind Print.
    shell::TfmErrorLog& log = ErrorLog();
    log.ClearAndClose();
    // The form's choice of the returns a session prints.
    std::function<bool(const RecordView&)> filter;
    PclJobSource source{
        .Returns = returns,
        .Form = form,
        .Printer = printer,
        .Caption = platform::ui::FromQString(windowTitle()),
        .ClientId = ReturnText(client, "Id"),
        .TransmittalName = std::string(form.transmittalName),
        .CurrentReturn = [this, &dialog] { return ReturnItemValues(dialog.TruncateTINs()); },
        .Transmittal = [this] { return TransmittalItemValues(); },
        .BeforeWalk = [this, &dialog, &filter] { return ChoosePrintFilter(dialog.SingleRecordCounter() <= 0, filter); },
        .Matches = [&returns, &filter] { return !filter || filter(DataSetRecordView(returns)); },
        .SetWindowPrinting = [this](bool printing) { busy_.Printing = printing; },
        .Warning = [&log](std::string_view line) { log.AddWarning(line); },
        .Roles = form_.roles,
    };
    dialog.SetPrintHandler([&dialog, &source] { RunPclJob(dialog, source); });
    dialog.exec();
    if (log.WarningCount() > 0) log.show();
}

} // namespace formkit

// TTaxChild's dot-matrix path of Print Forms for a form placed by items
// (see tax_child.h): the layout of the printer's width and column offset,
// the filer's five-line block, the dot-matrix forms printer opened for raw
// output, and the dot-matrix print dialog with the job of
// dot_matrix_lines_job.h behind its Print button, reading the window's
// returns, the client, the form's totals record and its print filter.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/dot_matrix_lines.h"
#include "formkit/printing/dot_matrix_lines_job.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/description/form_hooks.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/generic_printer.h"
#include "formkit/printing/raw_print_setup.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/print/printer.h"
#include "platform/widgets/qt_text.h"
#include "shell/warning_log_window.h"

#include <functional>
#include <string>

namespace formkit {

void TTaxChild::PrintFormsDotMatrixLines() {
    datamodel::ProgramValues& program = services_.Program;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    platform::print::Printer& device = services_.Desktop.printer;
    zod::TZODTable& client = module.Client();
    platform::TDataSet& returns = *returns_;
    const DotMatrixLinesForm& form = *form_.printing.dotMatrixLines;

    // 1. The layout of the printer's width and offset; a width none serves
    //    prints nothing.
    const int32_t offset = program.PrefW2Offset <= 3 ? program.PrefW2Offset : 0;
    const DotLinesLayout* layout = DotLinesLayoutFor(form, program.PrefW2Width, offset);
    if (layout == nullptr) throw platform::Exception(std::string(form.widthRefused));

    // 2. The filer's five lines; the dot-matrix forms printer opened for
    //    raw output, its left margin the column offset.
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    module.GetFilerAddress40(blocks.FilerAddress, true);
    const datamodel::TPrinterInfo info = SelectRawFormPrinter(dialogs, device, program.PrefDotFormPrinter);
    TGenericPrinter printer(dialogs, device);
    printer.SuppressZeros = program.PrefSuppressZero;
    printer.PrintCorrected = program.PrintCorrected;
    printer.LeftMargin = offset;

    // 3. The dialog.
    const RawPrintServices dialogServices = RawPrintServicesOf(services_);
    TDotMatrixDlg dialog(dialogServices, RawPrintClientOf(client), this);
    dialog.SetPrinterInfo(info);
    dialog.SetSingleRecord(fields_.SelectedCounter);
    fields_.SelectedCounter = 0;
    dialog.SetupForForm(formName_, form_.printing.dotMatrixChoices);
    dialog.SetCanMarkPrinted(returns.CanModify() && !form_.roles.printed.empty());
    dialog.AddGeneralInfo(std::to_string(program.PrefW2Width) + "-Wide, ");
    dialog.AddGeneralInfo("Column offset = " + std::to_string(offset));

    // 4. The job behind Print.
    shell::TfmErrorLog& log = ErrorLog();
    log.ClearAndClose();
    // The form's choice of the returns a session prints.
    std::function<bool(const RecordView&)> filter;
    DotLinesJobSource source{
        .Returns = returns,
        .Form = form,
        .Layout = *layout,
        .Printer = printer,
        .Caption = platform::ui::FromQString(windowTitle()),
        .ClientId = ReturnText(client, "Id"),
        .SuppressZeros = program.PrefSuppressZero,
        .CurrentReturn = [this] { return ReturnItemValues(false); },
        .Filer = [this] { return FilerItemValues(); },
        .Transmittal = [this] { return TransmittalItemValues(); },
        .BeforeWalk = [this, &dialog, &filter] { return ChoosePrintFilter(dialog.SingleRecordCounter() <= 0, filter); },
        .Matches = [&returns, &filter] { return !filter || filter(DataSetRecordView(returns)); },
        .SetWindowPrinting = [this](bool printing) { busy_.Printing = printing; },
        .Warning = [&log](std::string_view line) { log.AddWarning(line); },
        .Roles = form_.roles,
    };
    dialog.SetPrintHandler([&dialog, &source] { RunDotLinesJob(dialog, source); });
    dialog.exec();
    if (log.WarningCount() > 0) log.show();
}

} // namespace formkit

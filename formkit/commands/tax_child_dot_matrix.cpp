// TTaxChild's dot-matrix path of Print Forms (see tax_child.h): the filer
// block, the dot-matrix forms printer opened for raw output, and the
// dot-matrix print dialog with the job (dot_matrix_job.h) behind its Print
// button, reading the window's returns, the client and the filer.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/description/box_date_text.h"
#include "formkit/printing/dot_matrix_job.h"
#include "formkit/printing/dot_matrix_print_dialog.h"
#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/raw_print_setup.h"
#include "formkit/printing/generic_printer.h"
#include "platform/base/currency.h"
#include "platform/clock/clock.h"
#include "platform/datetime/date_time.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/widgets/qt_text.h"
#include "shell/warning_log_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace formkit {
namespace {

// Reads an amount of the current record. A form without the column and a return with nothing
// entered both give the default Currency, so callers need not check whether the field exists.
// AsCurrency already delivers the scaled integer, hence FromScaled and not FromCents.
platform::Currency DotReturnAmount(const platform::TDataSet& returns, std::string_view field) {
    const platform::TField* column = returns.FindField(field);
    if (column == nullptr || column->IsNull()) return {};
    return platform::Currency::FromScaled(column->AsCurrency());
}

// The made-up return of the alignment sample as the form's hooks read a
// return.
class DotSampleView final : public RecordView {
public:
    // Keeps only a reference, so the sample must outlive the view; SampleToken below uses the view
    // as a temporary within a single call.
    explicit DotSampleView(const DotMatrixReturn& sample) : sample_(sample) {}
    // Each reader tests its function before calling it, since a sample may leave one unset; the
    // answer is then an empty text, false or 0.
    std::string Text(std::string_view field) const override { return sample_.Text ? sample_.Text(field) : std::string(); }
    bool Flag(std::string_view field) const override { return sample_.Flag && sample_.Flag(field); }
    int64_t Amount(std::string_view field) const override {
        // RecordView passes amounts as plain integers, so the Currency goes out through Scaled(),
        // the same unit that DotReturnAmount reads in.
        return sample_.Amount ? sample_.Amount(field).Scaled() : 0;
    }

private:
    const DotMatrixReturn& sample_;
};

} // namespace

void TTaxChild::PrintFormsDotMatrix() {
    datamodel::ProgramValues& program = services_.Program;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    platform::print::Printer& device = services_.Desktop.printer;
    zod::TZODTable& client = module.Client();
    platform::TDataSet& returns = *returns_;
    // Precondition: the form's description has a dotMatrix block, because the pointer is
    // dereferenced here without a test.
    const DotMatrixForm& form = *form_.printing.dotMatrix;

    // 1. The filer's block with its city line in 32 characters.
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    // Three-line forms have a call of their own; the others share GetFilerAddress32, whose second
    // argument is true only for five lines. The block filled here belongs to the data module and
    // is read again each time filerValues runs, so it must be filled before the job starts.
    if (form.filerBlock == DotFilerBlock::ThreeLines) module.GetFilerAddress3(blocks.FilerAddress);
    else module.GetFilerAddress32(blocks.FilerAddress, form.filerBlock == DotFilerBlock::FiveLines);

    // 2-3. The dot-matrix forms printer, selected without a setup dialog,
    //      opened for raw output.
    const datamodel::TPrinterInfo info = SelectRawFormPrinter(dialogs, device, program.PrefDotFormPrinter);
    TGenericPrinter printer(dialogs, device);
    printer.SuppressZeros = program.PrefSuppressZero;
    const DotMatrixChoices& choices = form_.printing.dotMatrixChoices;
    // Only forms with the column offset are shifted: with PrefW2Offset at 3 they get a left margin
    // of 3, and any other form gets 0.
    printer.LeftMargin = choices.w2ColumnOffset ? program.PrefW2Offset : 0;

    // 4. The dialog.
    const RawPrintServices dialogServices = RawPrintServicesOf(services_);
    TDotMatrixDlg dialog(dialogServices, RawPrintClientOf(client), this);
    dialog.SetPrinterInfo(info);
    // The selected return counts for one run only. It is handed to the dialog and cleared at once,
    // before the dialog shows, so that even a cancelled dialog does not leave the next Print Forms
    // limited to that return.
    dialog.SetSingleRecord(fields_.SelectedCounter);
    fields_.SelectedCounter = 0;
    dialog.SetupForForm(formName_, choices);
    const RoleColumns& roles = Description().roles;
    // Marking needs both a table that can be changed and a form whose roles name a printed column;
    // otherwise there is nowhere to write the mark.
    dialog.SetCanMarkPrinted(returns.CanModify() && !roles.printed.empty());
    if (choices.w2ColumnOffset) {
        // With a width of 8 and an offset of 2 the two texts are "8-Wide, " and "Column offset =
        // 2"; the first ends in a comma and a space so that the second can follow it.
        dialog.AddGeneralInfo(std::to_string(program.PrefW2Width) + "-Wide, ");
        dialog.AddGeneralInfo("Column offset = " + std::to_string(program.PrefW2Offset));
    }

    // 5. The job behind Print.
    const auto filerValues = [this, &module, &blocks, &client, &program, &dialog] {
        // Builds the part that real returns and the alignment sample share: roles, filer, TIN and
        // tax year. It runs anew at each call, so TaxYearText gives what the dialog holds when the
        // job asks, not what it held before it was shown.
        DotMatrixReturn values;
        values.Roles = Description().roles;
        values.StateLines = StateLineColumnsOf(Description());
        const datamodel::TClientAddressRecord& filer = blocks.FilerAddress;
        values.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
        values.FilerPhone = module.GetFilerTelephoneLine(true);
        values.FilerTin = datamodel::FormatTIN(ReturnText(client, "TINType"), ReturnText(client, "TIN"),
                                               program.PrefSuppressDashes);
        values.TaxYear = dialog.TaxYearText();
        values.SuppressDashes = program.PrefSuppressDashes;
        // The four readers start out answering empty, zero or false, so a field can be asked for
        // even where no return stands behind the values. CurrentReturn replaces them; ClientText
        // stays the same for both uses.
        values.Text = [](std::string_view) { return std::string(); };
        values.Amount = [](std::string_view) { return platform::Currency(); };
        values.Flag = [](std::string_view) { return false; };
        values.Date = [](std::string_view) { return platform::TDateTime{0}; };
        values.ClientText = [&client](std::string_view field) { return ReturnText(client, field); };
        return values;
    };
    shell::TfmErrorLog& log = ErrorLog();
    // Emptied before the job, so that the count tested at the end covers this run alone and old
    // warnings do not bring the log up again.
    log.ClearAndClose();
    // The source refers to locals of this method, and so do its lambdas. That holds because exec()
    // below does not return until the dialog is closed, and the job runs only from the dialog's
    // Print handler.
    DotMatrixJobSource source{
        .Returns = returns,
        .Form = form,
        .Printer = printer,
        .Caption = platform::ui::FromQString(windowTitle()),
        .ClientId = ReturnText(client, "Id"),
        .SuppressZeros = program.PrefSuppressZero,
        .CurrentReturn =
            [this, &returns, &filerValues] {
                // Starts from the shared filer values and puts readers of the returns table in
                // place of the empty ones. These read whatever record the table is on when called,
                // so the result describes the current return only until the table moves.
                DotMatrixReturn values = filerValues();
                values.Text = [&returns](std::string_view field) { return ReturnText(returns, field); };
                values.Amount = [&returns](std::string_view field) { return DotReturnAmount(returns, field); };
                values.Flag = [&returns](std::string_view field) { return ReturnFlag(returns, field); };
                values.Date = [&returns](std::string_view field) { return ReturnDate(returns, field); };
                values.Token = [this](std::string_view token) { return FormOwnTokenValue(*this, token); };
                return values;
            },
        .SampleFiler = filerValues,
        .Today =
            [this] {
                // Only year, month and day are taken over, so the result carries no time of day.
                const platform::SystemTime now = services_.Desktop.clock.LocalTime();
                return platform::EncodeDate(now.Year, now.Month, now.Day);
            },
        .Transmittal =
            [this, &client, &program](bool alignment) {
                DotMatrixTransmittal values;
                // The alignment sample fills the figures with nines, 999999999 cents being
                // 9,999,999.99, and does not run Totals. The client's name, address and TIN
                // further down are the real ones in both cases.
                if (alignment) {
                    values.FormCount = 9999;
                    values.TaxWithheld = platform::Currency::FromCents(999999999);
                    values.TotalReported = platform::Currency::FromCents(999999999);
                } else {
                    // The silent Totals over the returns marked for the 1096.
                    fields_.TotalsForSummary = true;
                    // The flag above must be set before this call, and the results must be read
                    // after it: TotalsCommand hands back its count and sums through fields_.
                    TotalsCommand();
                    values.FormCount = fields_.FormCount;
                    values.TaxWithheld = fields_.TaxWithheld;
                    values.TotalReported = fields_.TotalReported;
                }
                values.Name1 = ReturnText(client, "Name1");
                values.Name2 = ReturnText(client, "Name2");
                values.Street1 = ReturnText(client, "Street1");
                values.Street2 = ReturnText(client, "Street2");
                values.Foreign = ReturnFlag(client, "Foreign");
                values.Street3 = ReturnText(client, "Street3");
                values.ForeignState = ReturnText(client, "MMREFForeignState");
                values.PostalCode = ReturnText(client, "MMREFPostalCode");
                values.City = ReturnText(client, "City");
                values.State = ReturnText(client, "State");
                values.Zip = ReturnText(client, "Zip");
                values.Contact = ReturnText(client, "ContactForQuestions");
                values.Telephone = ReturnText(client, "TelephoneForQuestions");
                values.EMail = ReturnText(client, "EMail");
                values.Fax = ReturnText(client, "Fax");
                values.TINType = ReturnText(client, "TINType");
                values.TIN = ReturnText(client, "TIN");
                values.SuppressDashes = program.PrefSuppressDashes;
                // After Totals, whose walk sets the program's flag per return.
                values.Corrected = ReturnFlag(client, "CorrectedReturns");
                return values;
            },
        .SetWindowPrinting = [this](bool printing) { busy_.Printing = printing; },
        .Warning = [&log](std::string_view line) { log.AddWarning(line); },
        .Roles = roles,
    };
    source.SampleToken = [this, &client](const DotMatrixReturn& sample,
                                         std::string_view token) -> std::optional<std::string> {
        // A sample's token is put to the form's hooks with the sample itself as the return,
        // whereas CurrentReturn asks through the window. A form without hooks answers nullopt,
        // meaning no value, which differs from an empty text.
        const FormDescription& description = Description();
        if (description.hooks == nullptr) return std::nullopt;
        return description.hooks->TokenValue(DotSampleView(sample), DataSetRecordView(client), description, token);
    };
    // Set before exec(), since the job can only start from the open dialog. Closing the dialog
    // without Print runs no job, and the result of exec() is not needed.
    dialog.SetPrintHandler([&dialog, &source] { RunDotMatrixJob(dialog, source); });
    dialog.exec();
    // Shown only after the print dialog has closed, and with show(), so this method returns while
    // the log stays open.
    if (log.WarningCount() > 0) log.show();
}

} // namespace formkit

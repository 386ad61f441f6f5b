// TTaxChild's Print Forms command (see tax_child.h): the forms printer is
// chosen, the GDI print dialog is set up for the window's form and shown
// modally with the job loop (form_print_job.h) behind its Print button;
// the form-image fill reads the current return, the filer, the indicia
// and the dialog's choices. After each run that wrote files the user is
// told where they went (printed_file_notice.h). Also the window's printer
// choices.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/printer_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/printing/detail_return_printer.h"
#include "formkit/description/form_amounts.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/commands/form_file_commands.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/form_host.h"
#include "formkit/description/form_image_tokens.h"
#include "formkit/printing/form_record_tokens.h"
#include "formkit/printing/form_print_job.h"
#include "formkit/printing/form_printer.h"
#include "formkit/printing/gdi_print_dialog.h"
#include "formkit/printing/pdf_output.h"
#include "formkit/printing/pdf_output_printer.h"
#include "formkit/printing/preprinted_drawer.h"
#include "formkit/printing/return_print_choices.h"
#include "formkit/description/summary_record_tokens.h"
#include "formkit/printing/printed_file_notice.h"
#include "formkit/window/wait_cursor.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/print/metafile.h"
#include "platform/print/printer.h"
#include "platform/text/trim.h"
#include "platform/base/currency.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"
#include "shell/ltc_option_dialog.h"
#include "shell/pdf_options_dialog.h"
#include "shell/printer_choice.h"
#include "shell/warning_log_window.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {
namespace {

// The summary offsets' row of the preference arrays (the 1096).
constexpr std::size_t kPrintForms1096OffsetIndex = 31;

// The current return's row of the distribution list of protected PDFs.
PdfIndexRecipient PrintFormsPdfRecipient(const platform::TDataSet& returns, std::string_view formName,
                                         const RoleColumns& roles) {
    // An unknown form name gives a null info, which counts as not a person, so the recipient is
    // then read from the Name1 and account columns instead of the personal ones.
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(datamodel::FindFormTypeByName(formName));
    const bool person = info != nullptr && datamodel::FamilyNamesPeople(datamodel::FamilyOf(*info));
    PdfIndexRecipient recipient;
    // For people the two name columns are joined with one space, so FirstName "Ann" and LastName
    // "Lee" give "Ann Lee"; other recipients have their whole name in Name1.
    recipient.Name = person ? ReturnText(returns, "FirstName") + " " + ReturnText(returns, "LastName")
                            : ReturnText(returns, "Name1");
    // People are identified by the Control column whatever the form's roles say; other forms use
    // the account column that their roles name. Both branches must be string views for the
    // conditional to compile, hence the explicit conversion.
    recipient.Account = ReturnText(returns, person ? std::string_view("Control") : roles.account);
    recipient.Email = ReturnText(returns, "Email");
    return recipient;
}

// The columns of a summary's totals record for the preprinted drawer.
class SummaryPreprintedValues final : public PreprintedReturnValues {
public:
    // Only a reference to the record is kept, so the record must outlive this adapter.
    // DrawSummaryPreprinted meets that by building the adapter on its stack and using it within
    // the same call.
    explicit SummaryPreprintedValues(const RecordView& record) : record_(record) {}
    // Text is trimmed here, so padding in a column does not reach the drawer; flags pass through
    // unchanged.
    std::string Text(std::string_view field) const override { return platform::TrimStr(record_.Text(field)); }
    bool Flag(std::string_view field) const override { return record_.Flag(field); }
    platform::Currency Amount(std::string_view field) const override {
        // The record hands out amounts as already scaled integers, so they are wrapped as they
        // are; converting them like ordinary whole numbers would apply the scale a second time.
        return platform::Currency::FromScaled(record_.Amount(field));
    }

private:
    const RecordView& record_;
};

// A summary's values at the positions of its preprinted form, slot 0.
void DrawSummaryPreprinted(FormPrinter& printer, const PreprintedForm& form, const RecordView& totals,
                           datamodel::TQLDM& module, const datamodel::ProgramValues& program) {
    // These address lines come from the shared print blocks, which PrintFormsCommand fills before
    // it opens the dialog. A caller that has not refreshed them would print whatever lines were
    // left there.
    const datamodel::TClientAddressRecord& filer = module.PrintBlocks().FilerAddress;
    PreprintedContext context;
    context.Filer = {filer.Line1, filer.Line2, filer.Line3, filer.Line4, filer.Line5};
    context.ClientTINType = ReturnText(module.Client(), "TINType");
    context.ClientTIN = ReturnText(module.Client(), "TIN");
    // The dash and zero rules come from the program's preferences at the moment of drawing, so a
    // summary follows the settings in force when it is printed.
    context.SuppressDashes = program.PrefSuppressDashes;
    context.ZeroRules = ZeroRulesOf(program);
    const SummaryPreprintedValues values(totals);
    // The placements are worked out from the form, the totals and the filer context together, then
    // drawn in one call.
    DrawPreprintedPlacements(printer, form, PreprintedPlacements(form, values, context), 0);
}

} // namespace

// The namespace qualification matters: inside the member, the unqualified name would find this
// method itself and hide the free function that does the work.
void TTaxChild::SetupFormPrinter() {
    formkit::SetupFormPrinter(services_.Desktop.printer, services_.Desktop.dialogs, services_.Program, fields_);
}

void TTaxChild::SelectReportPrinter() {
    shell::SelectReportPrinter(services_.Desktop.printer, services_.Desktop.dialogs, services_.Program);
}

// Runs in order: the checks that may refuse, the printing methods with a path of their own, then
// the dialog with its job. The job is described by callbacks that capture this method's locals by
// reference, which works because exec does not return until the dialog is closed. Keep those
// locals declared here, and do not make the dialog modeless without moving them.
void TTaxChild::PrintFormsCommand() {
    datamodel::ProgramValues& program = services_.Program;
    datamodel::TQLDM& module = services_.DataModule;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;
    FormHost& main = services_.MainWindow;
    zod::TZODTable& client = module.Client();

    // 1. Only the program's own tax year prints, unless the form carries
    //    its year.
    if (!form_.printing.printsAnyTaxYear && RefusedOtherTaxYear(*this)) return;
    // A form without hooks skips this check; one with hooks can stop the command here, before a
    // bookmark is taken or a printer is set up.
    if (form_.hooks != nullptr && !form_.hooks->PrintFormsReady(OwnCommandContext())) return;
    platform::TDataSet& returns = *returns_;
    // A closed or empty dataset has no row to come back to, so the bookmark stays unset and the
    // restoring step below does nothing.
    std::optional<platform::TBookmark> current;
    if (returns.Active() && !returns.IsEmpty()) current = returns.GetBookmark();
    // Printing moves through the returns, so every path that gets past this point calls this
    // before leaving. If the bookmark can no longer be reached, the dataset is refreshed rather
    // than letting the exception escape from the command.
    const auto backOnCurrent = [&returns, &current] {
        if (!current) return;
        try {
            returns.GotoBookmark(*current);
        } catch (const platform::Exception&) {
            returns.Refresh();
        }
    };

    // 4. Dot-matrix printing has a path of its own; a form without a
    //    dot-matrix layout prints on computer-drawn forms instead.
    if (program.PrintMethod == "D" && form_.printing.dotMatrixLines != nullptr) {
        // The line layout is tested first, so a form that has both kinds of dot-matrix layout
        // takes this path.
        PrintFormsDotMatrixLines();
        backOnCurrent();
        return;
    }
    if (program.PrintMethod == "D" && form_.printing.dotMatrix != nullptr) {
        PrintFormsDotMatrix();
        backOnCurrent();
        return;
    }
    // The laser printer's own language: a form that places its values by
    // PCL positions.
    if (program.PrintMethod == "L" && form_.printing.pcl != nullptr) {
        // As with dot matrix, method "L" alone is not enough: without PCL positions the form goes
        // on to the dialog below.
        PrintFormsLaser();
        backOnCurrent();
        return;
    }

    // The filer's address is refreshed before the dialog exists because both summary callbacks
    // read FilerAddress from these shared blocks while a job runs.
    datamodel::TPrintBlocks& blocks = module.PrintBlocks();
    module.GetFilerAddress40(blocks.FilerAddress, true);
    module.GetFilerAddress40(blocks.FilerAddress4, false);
    // The forms printer has to be set up before its details are read, since the next lines ask for
    // the printer selected at that moment and the dialog is given the result.
    SetupFormPrinter();
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, services_.Desktop.printer, services_.Desktop.printer.SelectedName(), info);

    shell::TfmPDFOptions pdfOptions(dialogs, services_.Desktop.help,
                                    shell::PdfOptionsHelp{main.HelpFile(), main.InstallationHint(),
                                                          program.InstalledProgram},
                                    this);
    shell::TfmLTCOption ltcOption(dialogs, services_.Desktop.screen, this);
    // Starts as the preferred folder. The dialog services and the PDF part of the job are both
    // given this one variable, so they begin from the same folder.
    std::string selectedPdfFolder = program.PrefPdfOutputFolder;
    const GdiPrintServices dialogServices{
        .Dialogs = dialogs,
        .Clock = services_.Desktop.clock,
        .Help = services_.Desktop.help,
        .Screen = services_.Desktop.screen,
        .Settings = services_.Desktop.settings,
        .MainWindow = main,
        .Program = program,
        .PdfOptions = pdfOptions,
        .LtcOption = ltcOption,
        .SelectedPdfFolder = selectedPdfFolder,
        .SetExplorerFolder = [&main](std::string_view folder) { main.SetExplorerFolder(folder); },
        .LoadIndicia = [&module] { module.LoadIndicia(); },
        .MissingFonts = {},
        .HelpSource = GdiHelpSource{main.HelpFile(), main.InstallationHint(), program.InstalledProgram},
    };
    GdiClientInfo clientInfo{
        .Id = ReturnText(client, "Id"),
        .Name = ReturnText(client, "Name1"),
        .Contact = ReturnText(client, "ContactForQuestions"),
        .Telephone = ReturnText(client, "TelephoneForQuestions"),
        .TaxYear = ReturnText(client, "TaxYear"),
        .Notes = ReturnText(client, "Notes"),
    };
    // The client info is moved into the dialog and must not be read afterwards; later code that
    // needs the client's name or Id reads the table again.
    TGDIDlg dialog(dialogServices, std::move(clientInfo), this);
    dialog.SetTagOnCopy2(ReturnFlag(client, "SuppressInstructionsA"));
    dialog.SetAccountColumn(form_.roles.account);
    dialog.SetPdfNaming(form_.printing.pdfNaming);
    dialog.SetPrinterInfo(info);
    // A territory employer's wage statements print the territory's copies.
    dialog.SetTerritoryCode(ReturnText(client, "MMREFTaxCode"));
    // The selected counter is handed over and then cleared, in that order, so a choice of one
    // return applies to this command only and the next one starts without it.
    dialog.SetSingleRecord(fields_.SelectedCounter);
    fields_.SelectedCounter = 0;
    dialog.SetupForForm(formName_, GdiCopiesOf(form_));
    // Marking returns as printed needs both a dataset that can be modified and a form that names a
    // printed column; lacking either, the dialog is told it cannot mark.
    dialog.SetCanMarkPrinted(returns.CanModify() && !form_.roles.printed.empty());
    // An index past the end of the preference array gives no shift instead of reading out of
    // bounds: with 31 entries the last valid index is 30, so index 31 yields 0.
    const auto offset = [](const datamodel::FormOffsets& offsets, std::size_t index) {
        return index < offsets.size() ? static_cast<float>(offsets[index]) : 0.0F;
    };
    // The form type's numeric value is the row in the offset arrays, so renumbering the types
    // would attach saved offsets to other forms.
    const std::size_t formIndex = static_cast<std::size_t>(form_.formType);
    dialog.SetCopyARowOffset(offset(program.PrefGDIRowOffsets, formIndex));
    dialog.SetCopyAColOffset(offset(program.PrefGDIColOffsets, formIndex));
    dialog.SetSummaryRowOffset(offset(program.PrefGDIRowOffsets, kPrintForms1096OffsetIndex));
    dialog.SetSummaryColOffset(offset(program.PrefGDIColOffsets, kPrintForms1096OffsetIndex));

    platform::settings::SettingsStore& settings = services_.Desktop.settings;
    platform::print::Printer& device = services_.Desktop.printer;
    // The files that hold the pages of each press of Print.
    std::vector<std::string> writtenFiles;
    const FormPrintJobServices jobServices{
        .Dialogs = dialogs,
        .Program = program,
        .MainWindow = main,
        .Printer = device,
        .LoadImage = services_.LoadFormImage
                         ? services_.LoadFormImage
                         : FormImageLoader([&module](std::string_view id, platform::print::TMetafile& image) {
                               // Used only when the window's services supply no image loader of
                               // their own; the images then come from the data module.
                               return module.LoadFormOverlay(id, image);
                           }),
        .JobPrinted =
            [&settings, &device, &writtenFiles](const std::string& jobFile) {
                // With the PDF printer selected, the job file is first put in place and the
                // resulting path is the one recorded. The settings are read again for each job, so
                // a change made between jobs is picked up.
                const std::string written = shell::IsPdfPrinterSelected(device)
                                                ? PlacePdfJob(ReadPdfPrinterSettings(settings), jobFile)
                                                : jobFile;
                // Several jobs can end in the same file, so a path is added only once: jobs ending
                // in a.pdf, b.pdf and a.pdf leave two entries, in order of first appearance.
                if (std::find(writtenFiles.begin(), writtenFiles.end(), written) == writtenFiles.end())
                    writtenFiles.push_back(written);
            },
    };
    PdfOutput pdfOutput(settings, main.PdfIndex());
    pdfOutput.SetDocument(ReturnText(client, "Name1"), formName_, main.ApplicationTitle());
    // Recipient and Now are functions rather than values because the job moves through the
    // returns: each call reads the row that is current and the time at that moment.
    FormPrintPdf pdf{
        .Output = pdfOutput,
        .Folder = selectedPdfFolder,
        .ClientId = ReturnText(client, "Id"),
        .FormName = formName_,
        .Recipient = [this] { return PrintFormsPdfRecipient(*returns_, formName_, form_.roles); },
        .ResetWriter = [&main] { main.ResetPdfWriterSettings(); },
        .Now = [this] { return platform::Now(services_.Desktop.clock); },
        .TinColumn = form_.tinColumn,
    };
    const FormSheetLayout& layout = FormSheetLayoutOf(form_);
    // The form's choice of the returns a session prints.
    std::function<bool(const RecordView&)> filter;
    // BeforeWalk lets the form set the filter, and Matches then tests the current row against it;
    // an unset filter accepts every row. ChoosePrintFilter is told whether the session covers more
    // than one chosen return: a single-record counter of 0 passes true, a counter of 17 passes
    // false.
    FormPrintSource source{
        .Returns = returns,
        .Fields = fields_,
        .Caption = platform::ui::FromQString(windowTitle()),
        .Layout = layout,
        .Roles = form_.roles,
        .RecordTokens = [this, &dialog](const ReturnPrintChoices&) { return FormRecordTokens(*this, dialog); },
        .DrawPreprinted =
            [this, &dialog](FormPrinter& printer, int32_t slot, const std::function<void()>& beforeDrawing) {
                return DrawPreprintedReturn(*this, printer, dialog, slot, beforeDrawing);
            },
        .PrintTransmittal =
            [this, &dialog, &layout, &module, &program](FormPrinter& printer) {
                // A summary of its own on preprinted paper: its values from
                // the hooks' totals record.
                if (form_.printing.summaryPreprinted != nullptr && form_.hooks != nullptr) {
                    // The totals record is owned here and stays alive through the drawing below.
                    // When the hooks return none, control falls through to the 1096.
                    const std::unique_ptr<RecordView> totals = form_.hooks->TransmittalRecord(OwnCommandContext());
                    if (totals != nullptr) {
                        DrawSummaryPreprinted(printer, *form_.printing.summaryPreprinted, *totals, module, program);
                        // Leaving here keeps the 1096 from being printed on top of the form's own
                        // summary.
                        return;
                    }
                }
                // The 1096 totals: the silent Totals run over the returns
                // marked for it.
                fields_.TotalsForSummary = true;
                // The totals run leaves its results in fields_, and Print1096 reads them from
                // there, so the flag, this call and the printing must stay in this order.
                TotalsCommand();
                Print1096(printer, dialog, fields_.FormCount, fields_.TaxWithheld, fields_.TotalReported,
                          layout.TypeBoxColumn);
            },
        .SetWindowPrinting = [this](bool printing) { busy_.Printing = printing; },
        .Pdf = &pdf,
        .Warning = [this](std::string_view line) { ErrorLog().AddWarning(line); },
        .BeforeWalk = [this, &dialog, &filter] { return ChoosePrintFilter(dialog.SingleRecordCounter() <= 0, filter); },
        .Matches = [&returns, &filter] { return !filter || filter(DataSetRecordView(returns)); },
        .DetailPages = form_.printing.detailPages,
    };
    // This pointer owns the detail printer, while the source below receives only a raw pointer, so
    // it has to live until the dialog closes. It stays null when the form has no detail pages or
    // no hooks.
    std::unique_ptr<DetailReturnPrinter> detailPrinter;
    if (form_.printing.detailPages != nullptr && form_.hooks != nullptr)
        detailPrinter = form_.hooks->DetailPrinter(DetailPrintContext{.Returns = *returns_,
                                                                      .Form = form_,
                                                                      .Module = module,
                                                                      .Program = program,
                                                                      .Dialogs = dialogs,
                                                                      .MainWindow = main,
                                                                      .Caption = platform::ui::FromQString(windowTitle()),
                                                                      .Window = this});
    source.Detail = detailPrinter.get();
    // The hourglass while the job loop walks the returns.
    std::optional<WaitCursor> hourglass;
    // The wait cursor lasts as long as the object in the optional: starting the walk constructs it
    // and ending the walk destroys it.
    source.Walking = [&hourglass](bool walking) {
        if (walking)
            hourglass.emplace();
        else
            hourglass.reset();
    };
    // A summary drawn from form images: its tokens from the hooks' totals
    // record.
    source.SummaryName = std::string(form_.printing.summaryName);
    source.SummaryTexts = form_.printing.summaryTexts;
    // Without hooks this callback stays an empty function.
    if (form_.hooks != nullptr)
        source.BeforeSummary = [this] { return form_.hooks->BeforeSummaryPrint(OwnCommandContext()); };
    if (!form_.printing.summaryTokens.empty() && form_.hooks != nullptr) {
        // The tokens are built when the job asks for them, not here, so they reflect the totals,
        // address and preferences of that moment.
        source.SummaryTokens = [this, &module, &program] {
            // The hooks' unique pointer is turned into a shared one and moved into the tokens,
            // which can then keep the record alive after this callback returns.
            std::shared_ptr<const RecordView> totals = form_.hooks->TransmittalRecord(OwnCommandContext());
            const datamodel::TClientAddressRecord& filer = module.PrintBlocks().FilerAddress;
            return SummaryRecordTokens(form_.printing.summaryTokens, std::move(totals),
                                       SummaryTokenInputs{.Filer = {filer.Line1, filer.Line2, filer.Line3,
                                                                    filer.Line4, filer.Line5},
                                                          .ZeroRules = ZeroRulesOf(program),
                                                          .SuppressDashes = program.PrefSuppressDashes});
        };
    }
    // Print can be pressed more than once while the dialog is open. The list is emptied first so
    // that the notice names only the files of the latest run, and the notice comes last because
    // the job fills the list through JobPrinted.
    dialog.SetPrintHandler([&] {
        writtenFiles.clear();
        RunFormPrintJob(dialog, jobServices, source);
        ShowPrintedFileNotice(dialogs, services_.Desktop.launcher, writtenFiles);
    });
    // Old warnings are dropped before the dialog opens, so the count checked after it closes
    // covers this session only; the job adds its own through the Warning callback.
    ErrorLog().ClearAndClose();
    dialog.exec();
    if (ErrorLog().WarningCount() > 0) ErrorLog().show();

    // 5. Back on the return that was current.
    backOnCurrent();
}

} // namespace formkit

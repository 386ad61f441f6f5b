// The aggregate statements' File item (see aggregate_command.h): refused
// for a client of another tax year; else the options dialog (made once per
// window, a child of it) with the current return and the window's order,
// whose Print runs the statements on the report printer, or through the
// PDF printer into one protected file per employee or one file for all.
#include "forms/stockoption/aggregate_command.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/tin_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "formkit/window/active_client_text.h"
#include "formkit/commands/form_file_commands.h"
#include "formkit/window/form_host.h"
#include "formkit/printing/pdf_output.h"
#include "formkit/printing/pdf_output_printer.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/stockoption/aggregate_options_dialog.h"
#include "forms/stockoption/aggregate_run.h"
#include "forms/stockoption/stock_hooks.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_text.h"
#include "report/page_renderer.h"
#include "report/report_printer.h"
#include "shell/printer_choice.h"


#include <filesystem>
#include <memory>
#include <string>

namespace forms::stockoption {
namespace aggregate_command {
namespace {

// Connects the File menu to the aggregate statement run for Forms 3921 and 3922. Run loads the
// window's dialog with the current return and preferences and shows it modally; the dialog's Print
// calls back into PrintStatements. That settles the printer, folder and file choice first, then
// gives PrintAggregateStatements callbacks that output each employee's pages and check for
// cancelling. The dialog and the single-file choice are children of the tax window, so they last
// from one run to the next and are deleted with it.
constexpr std::string_view kPrintedTray = "Aggregate forms have been printed";
constexpr std::string_view kPrintingTray = "Printing aggregate forms";
constexpr std::string_view kFolderTitle = "Select the Folder for PDF Files";
constexpr std::string_view kSingleFile = "Do you want to create a single file for all employees?";
constexpr std::string_view kWrittenTo = "Results have been written to file";

// The window's single-file choice, kept between runs (a child of the
// window).
class SingleFileState final : public QObject {
public:
    // The class has no Q_OBJECT macro, so findChild recognizes it by object name alone. The name
    // must stay unique among the window's direct children and equal to the one SingleFileOf looks
    // for.
    explicit SingleFileState(QObject* window) : QObject(window) {
        setObjectName(QStringLiteral("fmAggregateSingleFile"));
    }
    bool oneFile = false;
};
SingleFileState& SingleFileOf(formkit::TTaxChild& window) {
    if (auto* state =
            window.findChild<SingleFileState*>(QStringLiteral("fmAggregateSingleFile"), Qt::FindDirectChildrenOnly))
        return *state;
    // Qt's parent ownership frees this object with the window; nobody else may delete it.
    return *new SingleFileState(&window);
}

std::string ClientText(const formkit::TaxChildServices& services, std::string_view column) {
    return formkit::ActiveClientText(services.DataModule.Client(), services.Program.ActiveClientID, column);
}

std::string Upper(std::string text) {
    // The cast to unsigned char is required: std::toupper is undefined for the negative values a
    // plain char can hold. The work goes byte by byte.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A query of the run's own on the window's database.
std::unique_ptr<zod::TZODQuery> OwnQuery(const zod::TZODTable& returns) {
    auto query = std::make_unique<zod::TZODQuery>();
    // With the table's session and database names the query reaches the same data, yet has a
    // cursor of its own, so the window's current record does not move.
    query->SetSessionName(returns.GetSessionName());
    query->SetDatabaseName(returns.GetDatabaseName());
    return query;
}

// The transferor's part of the statements' header.
StatementHeader FilerHeader(formkit::TTaxChild& window) {
    const formkit::TaxChildServices& services = window.Services();
    datamodel::TQLDM& module = services.DataModule;
    StatementHeader header;
    datamodel::TClientAddressRecord filer;
    module.GetFilerAddress40(filer, true);
    header.filer = {Upper(filer.Line1), Upper(filer.Line2), Upper(filer.Line3), Upper(filer.Line4),
                    Upper(filer.Line5)};
    // The client's yes/no setting arrives as text, so it is compared with "True"; an empty or
    // different value counts as no.
    header.filerTelephone = Upper(module.GetFilerTelephoneLine(ClientText(services, "PrintTelephone") == "True"));
    header.filerTin = std::string(kStatementFilerTinCaption) +
                      datamodel::FormatTIN(ClientText(services, "TINType"), ClientText(services, "TIN"));
    header.taxYear = ClientText(services, "TaxYear");
    return header;
}

void ShowError(platform::ui::Dialogs& dialogs, std::string text) {
    dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Error, std::move(text),
                                                       platform::ui::DialogButtons::Ok));
}

// Print: the statements of the dialog's choices.
void PrintStatements(formkit::TTaxChild& window, const StockForm& form, TfmAggregateOptions& dialog) {
    const formkit::TaxChildServices& services = window.Services();
    datamodel::ProgramValues& program = services.Program;
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    formkit::FormHost& main = services.MainWindow;
    const std::string caption = platform::ui::FromQString(window.windowTitle());
    // Taken once, so that all file names of one run carry the same stamp. "mm" means the month
    // after "yyyy" but minutes after "hh": 14:07:09 ends the stamp with "140709".
    const std::string stamp = platform::FormatDateTime("yyyymmdd-hhmmss", platform::Now(services.Desktop.clock));
    // A copy made before the run starts: the cancel check lets events through, and a choice
    // changed in the dialog meanwhile must not alter the statements halfway.
    const AggregateChoices choices = dialog.Choices();
    main.ShowTrayMessage({}, {});
    try {
        // An abort here means that the user backed out, so the command ends without a message. The
        // PDF test below depends on this step, since it looks at the printer just selected.
        window.SelectReportPrinter();
    } catch (const platform::EAbort&) {
        return;
    }
    platform::print::Printer& printer = services.Desktop.printer;
    const bool pdf = shell::IsPdfPrinterSelected(printer);
    std::string folder;
    SingleFileState& single = SingleFileOf(window);
    if (pdf) {
        // The client id is trimmed before it becomes part of the folder name: an id held as "AB12
        // " gives "AB12_" followed by the form name, under the preferred PDF folder.
        std::string proposed = formkit::PdfFolderWithDelimiter(program.PrefPdfOutputFolder) +
                               platform::TrimStr(program.ActiveClientID) + "_" + std::string(form.formName);
        std::error_code ignored;
        // Made beforehand so that the folder dialog can open on it. create_directory adds one
        // level only, and a failure is ignored because the user can still pick another folder.
        std::filesystem::create_directory(proposed, ignored);
        const std::optional<std::string> chosen =
            dialogs.AskFolder({.Title = std::string(kFolderTitle), .Folder = proposed});
        if (!chosen || chosen->empty()) return;
        folder = formkit::PdfFolderWithDelimiter(*chosen);
        if (!dialog.SelectedOnly()) {
            // Reset before the question, so that Cancel leaves it false and only Yes turns it on.
            // The question is skipped when just the selected return is printed.
            single.oneFile = false;
            platform::ui::MessageBoxRequest ask;
            ask.Text = std::string(kSingleFile);
            ask.Caption = "Aggregate Forms " + caption;
            ask.Buttons = platform::ui::DialogButtons::YesNoCancel;
            ask.Icon = platform::ui::DialogIcon::Question;
            const platform::ui::DialogResult answer = dialogs.ShowMessageBox(ask);
            if (answer == platform::ui::DialogResult::Cancel) return;
            single.oneFile = answer == platform::ui::DialogResult::Yes;
        }
    }
    main.ShowTrayMessage(caption, kPrintingTray);
    const zod::TZODTable& returns = window.ReturnTable();
    const std::unique_ptr<zod::TZODQuery> lookups = OwnQuery(returns);
    const std::unique_ptr<zod::TZODQuery> statement = OwnQuery(returns);
    formkit::PdfOutput output(services.Desktop.settings, main.PdfIndex());
    output.SetDocument(ClientText(services, "Name1"), std::string(form.formName), main.ApplicationTitle());
    output.SetCombinePdfs(single.oneFile);
    std::string oneFileName;
    datamodel::TQLDM& module = services.DataModule;
    // The barcode's ids, when the indicia are there to read.
    if (module.Indicia().Active()) module.LoadIndicia();
    // The callbacks hold references to locals such as `output`, `folder` and `oneFileName`, so
    // `run` must not be kept beyond this function.
    const AggregateRunServices run{
        .lookups = *lookups,
        .statement = *statement,
        .table = returns.GetTableName(),
        .noun = std::string(window.Description().recordNoun),
        .barcode = {module.PrintBlocks().IndiciaBarcodeId, module.PrintBlocks().IndiciaServiceTypeId,
                    module.PrintBlocks().IndiciaMailerId},
        .print =
            [&](const AggregateEmployee& employee, report::ReportPrinter& pages) {
                const std::string title = std::string(form.formName) + " " + employee.firstLine;
                const std::string file = shell::PrintJobFile(program, pdf, title);
                report::RenderPagesToPdf(pages.Pages(), file, title);
                // For an ordinary printer the rendered job file completes the work; the naming and
                // placing below concern the PDF printer alone.
                if (!pdf) return;
                const std::string name =
                    AggregateFileName(form.formName, single.oneFile, stamp, employee.firstLine, employee.counter);
                // Has to precede PlacePdfJob: it prepares this employee's folder, file name and
                // TIN in the output settings, which are read again for placing the job.
                output.SetupPdfOutputAggregate(true, folder, name, employee.tin);
                // Overwritten for each employee, so after the run it holds the last file placed;
                // in single-file mode that is the name shown to the user.
                oneFileName = formkit::PlacePdfJob(formkit::ReadPdfPrinterSettings(services.Desktop.settings), file);
            },
        .cancelled =
            [&dialog] {
                // The run occupies the user-interface thread, so a click on the dialog's cancel
                // button is delivered only when events are let through. Reading the flag without
                // this would miss it.
                platform::ui::LetEventsThrough(dialog);
                return dialog.Cancelled();
            },
        .pause = [&services] { services.Desktop.clock.Sleep(1000); },
        .step = {},
    };
    try {
        PrintAggregateStatements(form, choices, FilerHeader(window), run);
    } catch (const platform::EAbort&) {
        // The PDF settings were changed for this run's files, so they are put back here as well as
        // after a failure or a normal end; otherwise the next PDF job would inherit them.
        if (pdf) main.ResetPdfWriterSettings();
        return;
    } catch (const platform::Exception& failure) {
        if (pdf) main.ResetPdfWriterSettings();
        main.ShowTrayMessage({}, {});
        ShowError(dialogs, failure.Message());
        return;
    }
    if (pdf) main.ResetPdfWriterSettings();
    // Cancelling through the dialog can also let the run return normally, so the flag is tested
    // before the success message. The table is then not refreshed.
    if (dialog.Cancelled()) {
        main.ShowTrayMessage(platform::ui::FromQString(dialog.windowTitle()), TfmAggregateOptions::kPrintingAborted);
        return;
    }
    // The run works through its own queries, so changes they made to the returns show in the
    // window only after its table is read again.
    window.ReturnTable().Refresh();
    main.ShowTrayMessage(caption, kPrintedTray);
    // The name is still empty when no employee's job was placed, and then there is no file to
    // announce.
    if (pdf && single.oneFile && !oneFileName.empty()) {
        platform::ui::MessageBoxRequest told;
        told.Text = std::string(kWrittenTo) + "\r\n\r\n" + oneFileName;
        told.Caption = caption;
        told.Buttons = platform::ui::DialogButtons::Ok;
        told.Icon = platform::ui::DialogIcon::Information;
        dialogs.ShowMessageBox(told);
    }
}

// The options dialog of `window`, made at its first use.
TfmAggregateOptions& DialogOf(formkit::TTaxChild& window, const StockForm& form) {
    if (auto* dialog = window.findChild<TfmAggregateOptions*>(
            platform::ui::ToQString(TfmAggregateOptions::kObjectName), Qt::FindDirectChildrenOnly))
        return *dialog;
    auto* dialog = new TfmAggregateOptions(window.Services().Desktop.dialogs, form.formName,
                                           window.Description().recordNoun, &window);
    // Keeps the dialog a separate window, although its parent is the tax window.
    dialog->setWindowFlag(Qt::Dialog);
    return *dialog;
}

// A menu item stores a plain function that receives only the context, so the form is supplied as a
// template argument, giving each form its own function.
template <const StockForm& Form>
void Run(const formkit::FormCommandContext& context) {
    if (context.window == nullptr) return;
    formkit::TTaxChild& window = *context.window;
    if (formkit::RefusedOtherTaxYear(window)) return;
    TfmAggregateOptions& dialog = DialogOf(window, Form);
    platform::TDataSet& returns = context.returns;
    const auto text = [&returns](const char* column) {
        const platform::TField* field = returns.FindField(column);
        // A missing column, a null value and an empty data set all give empty text, so the dialog
        // can be filled without a current return.
        return field != nullptr && !field->IsNull() && !returns.IsEmpty() ? field->AsString() : std::string();
    };
    dialog.SetCurrent(text("Name1"), text("TIN"), text("TINType"));
    dialog.SetIndexName(window.ReturnTable().GetIndexName());
    dialog.SetMarkAllowed(window.ReturnTable().CanModify());
    datamodel::ProgramValues& program = window.Services().Program;
    dialog.SetTruncatePreference(program.PrefTruncateSSN);
    // A changed choice becomes the preference, saved with the Desktop ones.
    dialog.StoreTruncate = [&program, &window](bool truncate) {
        program.PrefTruncateSSN = truncate;
        window.Services().MainWindow.SaveSettings("Desktop");
    };
    // Set again at each showing. Capturing the window by reference holds because the dialog is its
    // child and cannot outlive it.
    dialog.OnPrint = [&window](TfmAggregateOptions& shown) {
        // A failure of the run is the user's message, and the dialog stays.
        try {
            PrintStatements(window, Form, shown);
        } catch (const std::exception& failure) {
            // Stopped here because Print is called from the dialog's event handling, and an
            // exception must not pass through Qt's event loop.
            ShowError(window.Services().Desktop.dialogs, failure.what());
        }
    };
    dialog.exec();
    window.Services().MainWindow.ShowTrayMessage({}, {});
}

// Offered while the window browses its returns.
bool BrowsingReturns(const formkit::FormCommandContext& context) {
    // Active is tested first, so state and count are asked only of an open data set. Requiring
    // dsBrowse keeps the item disabled while a return is being edited or inserted.
    return context.returns.Active() && context.returns.State() == platform::dsBrowse &&
           context.returns.RecordCount() > 0;
}

// Both arrays use the same item name and shortcut. They do not clash within a window, because
// AggregateMenuItems returns one or the other.
constexpr formkit::FormMenuItem k3921Items[] = {{.menu = formkit::FormMenu::File,
                                                 .caption = "Print Aggregate Forms 3921",
                                                 .name = "muMainFilePrintAggregateOptions",
                                                 .run = &Run<k3921Form>,
                                                 .shortcut = "Ctrl+Alt+A",
                                                 .enabled = &BrowsingReturns}};
constexpr formkit::FormMenuItem k3922Items[] = {{.menu = formkit::FormMenu::File,
                                                 .caption = "Print Aggregate Forms 3922",
                                                 .name = "muMainFilePrintAggregateOptions",
                                                 .run = &Run<k3922Form>,
                                                 .shortcut = "Ctrl+Alt+A",
                                                 .enabled = &BrowsingReturns}};

} // namespace
} // namespace aggregate_command

// The form's box6 member decides: when it is set, the 3921 item is returned, otherwise the 3922
// one. The span stays valid because both arrays have static storage.
std::span<const formkit::FormMenuItem> AggregateMenuItems(const StockForm& form) {
    if (form.box6) return aggregate_command::k3921Items;
    return aggregate_command::k3922Items;
}

} // namespace forms::stockoption

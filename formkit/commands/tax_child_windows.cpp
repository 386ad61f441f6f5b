// The form-window factory of the shared form window (see
// tax_child_windows.h).
#include "formkit/commands/tax_child_windows.h"

#include "datamodel/bulk_tin_response_file.h"
#include "datamodel/program_values.h"
#include "formkit/files/bulk_tin_notices_binding.h"
#include "formkit/files/bulk_tin_report_window.h"
#include "formkit/efile/existing_filers_window.h"
#include "formkit/window/form_host.h"
#include "formkit/efile/mag_viewer.h"
#include "formkit/printing/print_window_dialog.h"
#include "formkit/window/tax_child.h"
#include "formkit/printing/transmittal_print_dialog.h"
#include "platform/base/exception.h"

#include <memory>
#include <string>

namespace formkit {

// The main window and data module are asked for on each call, because both come into being after
// the factory. The window is made over the catalog's own description of the form, and nothing is
// built until both getters and the catalog have answered.
std::unique_ptr<QWidget> TaxChildWindows::MakeFormWindow(const shell::FormWindowInfo& form) {
    // An unset getter is tested before it is called, since calling an empty std::function throws
    // std::bad_function_call. An unset getter and one that returns nullptr therefore end in the
    // same "not open" error below.
    FormHost* main = services_.MainWindow ? services_.MainWindow() : nullptr;
    datamodel::TQLDM* module = services_.DataModule ? services_.DataModule() : nullptr;
    if (main == nullptr || module == nullptr) throw platform::Exception("The database is not open.");
    const FormDescription* description = services_.Catalog.ByType(form.FormIndex);
    if (description == nullptr) throw platform::Exception("No form window for " + std::string(form.MenuCaption));
    // The values are given by position, so their order must follow the members of
    // TaxChildServices. The callbacks are passed from services_ without a move, which leaves them
    // in place for the next window the factory makes.
    TaxChildServices services{services_.Desktop, *main, *module, services_.Program, services_.EditClient,
                              services_.ChooseTabStop, services_.ProgramClosing, services_.Dialogs,
                              services_.LoadFormImage};
    // The client is the one active when the window is made, read from the program values at this
    // point.
    return std::make_unique<TTaxChild>(std::move(services), *description, services_.Program.ActiveClientID);
}

// Only the main window is required here; the data module is neither fetched nor checked.
std::unique_ptr<efile::ExistingFilersDialog> TaxChildWindows::MakeExistingFilersDialog() {
    FormHost* main = services_.MainWindow ? services_.MainWindow() : nullptr;
    if (main == nullptr) throw platform::Exception("The database is not open.");
    return std::make_unique<TfrmAppend>(services_.Desktop, services_.Program, *main, main->DialogParent());
}

QWidget* TaxChildWindows::OpenTransmittalViewer(QWidget& owner, const shell::TransmittalViewerRequest& request) {
    // Held by reference, and the print command below captures the same reference, so the program
    // values must outlive the viewer.
    const datamodel::ProgramValues& program = services_.Program;
    // The viewer's own transmittal record: its print command holds it for
    // as long as the viewer lives.
    auto transmittal = std::make_shared<efile::TransmittalData>();
    // Unlike the other makers this one raises nothing when there is no main window: the viewer is
    // handed nullptr instead. The record is passed as *transmittal, while the shared_ptr that owns
    // it goes into the print command.
    MagViewerServices viewer{.Dialogs = services_.Desktop.dialogs,
                             .Settings = services_.Desktop.settings,
                             .Printer = services_.Desktop.printer,
                             .Transmittal = *transmittal,
                             .MainWindow = services_.MainWindow ? services_.MainWindow() : nullptr,
                             .IrsFolder = program.IrsFolder,
                             .SsaW2Folder = program.SsaW2Folder,
                             .SsaW2cFolder = program.SsaW2cFolder,
                             .PdfFolder = program.PdfFolder,
                             .FallbackFolder = program.UserDataFolder};
    // The transmittal's print options over the data module the program
    // holds when the user prints.
    viewer.PrintTransmittal = [this, &program, transmittal](QWidget* parent, const std::string& fileName,
                                                            const platform::ui::PrintChoice& printer) {
        // The data module is looked up when the user prints, not when the viewer opens. A viewer
        // can thus be opened before the database, and printing raises the error only if there is
        // still no module at that moment. The lookup goes through the captured this, so the
        // factory must outlive the viewer.
        datamodel::TQLDM* module = services_.DataModule ? services_.DataModule() : nullptr;
        if (module == nullptr) throw platform::Exception("The forms database is not open.");
        ShowTransmittalPrintOptions(parent,
                                    TransmittalPrintServices{.Dialogs = services_.Desktop.dialogs,
                                                             .Printer = services_.Desktop.printer,
                                                             .Program = program,
                                                             .DataModule = *module},
                                    *transmittal, fileName, printer);
    };
    // The move carries the print command along, and with it the shared ownership of the
    // transmittal record. The cast checks no range, so request.Kind must hold the number of a
    // TransmittalKind.
    return ShowTransmittalViewer(std::move(viewer), request.PrinterName, request.StartFolder,
                                 static_cast<efile::TransmittalKind>(request.Kind), &owner);
}

std::unique_ptr<QDialog> TaxChildWindows::MakeRev1667Start() {
    FormHost* main = services_.MainWindow ? services_.MainWindow() : nullptr;
    datamodel::TQLDM* module = services_.DataModule ? services_.DataModule() : nullptr;
    if (main == nullptr || module == nullptr) throw platform::Exception("The database is not open.");
    // The database is checked first, so a program without a picker still raises the error while no
    // database is open. With one open it returns nullptr, which the caller must expect.
    if (!services_.ReconciliationStart) return nullptr;
    return services_.ReconciliationStart(
        ReconciliationStartServices{services_.Desktop, *module, *main, services_.Program}, main->DialogParent());
}

std::unique_ptr<QDialog> TaxChildWindows::MakeBulkTinReport(const datamodel::BulkTinResponseFile& response) {
    FormHost* main = services_.MainWindow ? services_.MainWindow() : nullptr;
    datamodel::TQLDM* module = services_.DataModule ? services_.DataModule() : nullptr;
    if (main == nullptr || module == nullptr) throw platform::Exception("The database is not open.");
    // The hooks capture the bare main pointer, so the main window must outlive the report window.
    // The print hooks are given the getter instead of the pointer.
    BulkTinReportServices services{
        .DataModule = *module,
        .CollapseToolPanel = [main] { main->CollapseToolPanel(); },
        .RestoreToolPanel = [main] { main->RestoreToolPanel(); },
        .HideBalloon = [main] { main->HideBalloon(); },
        .ShowHelp = [main](int32_t topic) { main->ShowHelpContext(topic); },
        .NotifyFormWindows = [main] { main->NotifyTinMatchingPosted(); },
        .Print = MakeBulkTinPrintHooks(services_.Desktop, services_.Program, services_.Catalog, services_.MainWindow),
    };
    // The window is filled before it is handed back. If one of the loading steps throws, the
    // unique_ptr destroys the half-loaded window and the caller receives only the exception.
    auto window = std::make_unique<TfmBulkTINReport>(std::move(services), main->DialogParent());
    window->SetSourceFile(response.SourceFile);
    window->LoadResponseFile(response.TextFile, response.Lines);
    window->SetMissingTinMode(response.MissingTinMode);
    return window;
}

std::string TaxChildWindows::FormWindowPendingEdit(QWidget& window) {
    // A window of another class makes the cast yield nullptr and the result empty, so the caller
    // may pass whichever window it has.
    const auto* form = dynamic_cast<const TTaxChild*>(&window);
    if (form == nullptr) return {};
    const platform::TDataSetState state = form->GetDataSet().State();
    // An empty result means nothing is pending; a data set that is merely browsing gives the same
    // answer as a foreign window.
    return state == platform::dsEdit || state == platform::dsInsert ? form->FormName() : std::string();
}

void TTaxChild::PrintWindow() {
    const datamodel::ProgramValues& program = services_.Program;
    // The user's preferred PDF folder wins; the program's own PDF folder serves only while the
    // preference is empty.
    const std::string folder = program.PrefPdfOutputFolder.empty() ? program.PdfFolder : program.PrefPdfOutputFolder;
    TPrintWindowDialog dialog(services_.Desktop, folder, this);
    dialog.SetPrinter(ReportPrinterOf(program, program.PrintMethod));
    FormHost& main = services_.MainWindow;
    // The timer is stopped before the guard exists, so the guard restarts only a timer that was
    // stopped here. Its destructor runs on a normal return and when Execute throws. As restart is
    // declared after dialog it is destroyed first, so the timer runs again before the dialog is
    // torn down.
    main.StopMessageTimer();
    struct TimerRestart {
        FormHost& main;
        ~TimerRestart() { main.StartMessageTimer(); }
    } restart{main};
    dialog.Execute();
}

} // namespace formkit

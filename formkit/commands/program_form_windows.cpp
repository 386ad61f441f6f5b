// The program start's factories of the form windows' layer (see
// program_form_windows.h).
#include "formkit/commands/program_form_windows.h"

#include "clients/locate/locate_filers_window.h"
#include "clients/recipient_master_options.h"
#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "formkit/files/asc_import_dialog.h"
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/printing/form_catalog_checks.h"
#include "formkit/reports/control_report_dialog.h"
#include "formkit/window/customize_tab_stops_dialog.h"
#include "formkit/window/filter_dialog.h"
#include "formkit/window/form_dialogs.h"
#include "formkit/window/form_host.h"
#include "formkit/window/import_dialog_parts.h"
#include "formkit/window/name_parse_dialog.h"
#include "formkit/files/riride_import_dialog.h"
#include "formkit/efile/select_drive_dialog.h"
#include "formkit/window/select_range_dialog.h"
#include "formkit/commands/tax_child_windows.h"
#include "formkit/window/two_pass_dialog.h"
#include "formkit/window/user_info_dialog.h"
#include "shell/application_forms.h"
#include "shell/stand_in_dialogs.h"

#include <QDialog>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace formkit {
namespace program_form_windows {
namespace {

// The tab-stop question of a right click on a box, asked in the run's
// "Designate Tab Stop" dialog.
std::optional<bool> AskTabStop(const shell::FormWindowsContext& context, const TabStopRequest& request) {
    // The cast gives nullptr both when no form of that name is found and when the widget found is
    // of another class, so the one test below covers both cases.
    auto* dialog = dynamic_cast<TfmCustomizeTabStops*>(context.Forms.Find<QWidget>("fmCustomizeTabStops"));
    if (dialog == nullptr) throw std::logic_error("the program has no tab-stop dialog");
    // Caption, place and preselected answer have to be set before ShowModal, which returns only
    // once the user has answered.
    dialog->SetBoxCaption(request.BoxCaption);
    dialog->PlaceAt(request.TopLeft);
    // Each editor of the box preselects its own choice; the last one stands.
    for (const bool tabStop : request.CurrentTabStops) dialog->SetCurrentTabStop(tabStop);
    // A dismissed dialog gives nullopt, which the caller can tell from an accepted answer of
    // false, meaning that the box is to be no tab stop.
    if (dialog->ShowModal() != QDialog::Accepted) return std::nullopt;
    return dialog->IsTabStop();
}

} // namespace
} // namespace program_form_windows

// An unset getter and a getter that returns nullptr end in the same exception, so callers may use
// the reference without a test of their own. The getter is asked on every call, and so finds a
// main window made since the last one.
FormHost& FormWindowsMainWindow(const shell::FormWindowsContext& context) {
    FormHost* main = context.MainWindow ? context.MainWindow() : nullptr;
    if (main == nullptr) throw std::logic_error("the main window is made before the form windows' dialogs");
    return *main;
}

// `what` completes the message: "range dialog" gives "the data module is made before the range
// dialog". The rest works as in FormWindowsMainWindow, with an unset getter treated like a missing
// module.
datamodel::TQLDM& FormWindowsDataModule(const shell::FormWindowsContext& context, std::string_view what) {
    datamodel::TQLDM* module = context.DataModule ? context.DataModule() : nullptr;
    if (module == nullptr) throw std::logic_error("the data module is made before the " + std::string(what));
    return *module;
}

std::unique_ptr<shell::FormWindowFactory> MakeFormWindows(const shell::FormWindowsContext& context,
                                                          const FormCatalog& catalog,
                                                          ReconciliationStartMaker reconciliationStart) {
    // A form the catalog leaves unanswered is a fault of the build: found
    // here, at start, before any window runs it.
    CheckFormCatalog(catalog);
    // The getters for the main window and the data module are passed on without being called, so
    // the factory can be made while neither exists yet. The lambdas below hold `context` by
    // reference and read it whenever a window calls them, which is why it must stay alive as long
    // as the factory.
    return std::make_unique<TaxChildWindows>(TaxChildWindowsServices{
        .Desktop = context.Desktop,
        .Catalog = catalog,
        .Program = context.Program,
        .MainWindow = context.MainWindow,
        .DataModule = context.DataModule,
        .EditClient = context.EditClient,
        .ChooseTabStop = [&context](const TabStopRequest& request) {
            // The dialog is looked up at each question, not here at the start, so it may be made
            // after the factory.
            return program_form_windows::AskTabStop(context, request);
        },
        .ProgramClosing = [&context] {
            // A missing main window is no error here, unlike in FormWindowsMainWindow: the program
            // then simply counts as not closing.
            FormHost* main = context.MainWindow ? context.MainWindow() : nullptr;
            return main != nullptr && main->Closing();
        },
        .Dialogs = FormDialogsByName(
            [&context](std::string_view objectName) { return context.Forms.Find<QWidget>(objectName); }),
        .ReconciliationStart = std::move(reconciliationStart),
    });
}

// The class name is compared exactly, and each branch fetches the main window or data module only
// if its own dialog needs them. TfmParse can therefore be made before the main window, while
// TfmFilterDialog raises if asked for too early.
std::unique_ptr<QWidget> MakeFormWindowDialog(const shell::AutoCreatedForm& form,
                                              const shell::FormWindowsContext& context) {
    const std::string_view name = form.ClassName;
    // Needs both the main window and the data module. When both are missing either message may be
    // raised, as C++ leaves the order of evaluating function arguments open.
    if (name == "TfmSelectDrive")
        return std::make_unique<TfmSelectDrive>(FormWindowsMainWindow(context),
                                                FormWindowsDataModule(context, "e-file options dialog"),
                                                context.Desktop);
    if (name == "TfmControlReportDlg")
        return std::make_unique<TfmControlReportDlg>(context.Desktop.dialogs, context.Desktop.screen);
    if (name == "TfmCustomizeTabStops") {
        FormHost& main = FormWindowsMainWindow(context);
        return std::make_unique<TfmCustomizeTabStops>(context.Desktop.screen, context.Desktop.help, main.HelpFile());
    }
    if (name == "TfmFilterDialog")
        return std::make_unique<TfmFilterDialog>(FormWindowsMainWindow(context), context.Desktop);
    if (name == "TfmUserInfo") return std::make_unique<TfmUserInfo>(FormWindowsMainWindow(context));
    if (name == "TfmSelectRangeDlg") {
        // Fetched into locals, so the main window is checked before the data module and a missing
        // main window is the one reported.
        FormHost& main = FormWindowsMainWindow(context);
        datamodel::TQLDM& module = FormWindowsDataModule(context, "range dialog");
        return std::make_unique<TfmSelectRangeDlg>(
            module.ZODWorkQuery(), main, context.Desktop,
            RangeCodesHelp{main.HelpFile(), main.InstallationHint(), context.Program.InstalledProgram});
    }
    if (name == "TfmBNotice") return std::make_unique<TfmBNotice>(context.Desktop.dialogs);
    if (name == "TfmParse") return std::make_unique<TfmParse>(context.Desktop.dialogs);
    if (name == "TfmRIRIDE" || name == "TfmTwoPass" || name == "TfmASCImportDialog") {
        // The three import dialogs take the same services. They are built once and moved into the
        // one dialog made; each branch returns, so nothing uses them after the move.
        ImportDialogServices services = ImportDialogServicesOf(context.Desktop, FormWindowsMainWindow(context));
        if (name == "TfmRIRIDE") return std::make_unique<TfmRIRIDE>(std::move(services));
        if (name == "TfmTwoPass") return std::make_unique<TfmTwoPass>(std::move(services));
        // Only TfmASCImportDialog gets this far: the outer test admits three names and the other
        // two have returned.
        return std::make_unique<TfmASCImportDialog>(std::move(services));
    }
    if (name == "TRollForwardAvi") return std::make_unique<clients::TRollForwardAvi>(context.Desktop.dialogs);
    if (name == "TfmLocateFilers")
        return std::make_unique<clients::TfmLocateFilers>(context.Desktop, context.Program,
                                                          FormWindowsMainWindow(context));
    if (name == "TfmRecipientMasterOptions")
        return std::make_unique<clients::TfmRecipientMasterOptions>(context.Desktop.dialogs);
    // An unknown name raises nothing, which keeps it apart from a known dialog asked for before
    // its main window or data module exists.
    return nullptr;
}

} // namespace formkit

// TaxChildWindows: the form-window factory that makes the shared form
// window TTaxChild for each form of the Forms menu, over the form's
// description in the catalog it is handed (form_catalog.h), for the run's
// active client. The program
// start hands it to the main window in place of the stand-ins; the main
// window and the data module are made after the factory, so it reaches
// them through the getters it is given. It also makes the existing-filers
// window of the electronic-file writers, the state reconciliation's client
// picker (through the maker it is handed) and the bulk TIN response window.
//
// Qt's user-interface thread only.
#pragma once

#include "formkit/description/form_catalog.h"
#include "formkit/window/tax_child_services.h"
#include "shell/form_windows.h"

#include <functional>
#include <memory>
#include <string_view>

class QWidget;

namespace formkit {

// What the annual state reconciliation's client picker of the Modules menu
// is made over.
struct ReconciliationStartServices {
    platform::ui::Services Desktop;
    datamodel::TQLDM& DataModule;
    FormHost& MainWindow;
    datamodel::ProgramValues& Program;
};

struct TaxChildWindowsServices {
    platform::ui::Services Desktop;
    // The forms' descriptions; it must outlive the factory.
    const FormCatalog& Catalog;
    datamodel::ProgramValues& Program;
    // The main window and the data module once they exist; nullptr before.
    std::function<FormHost*()> MainWindow;
    std::function<datamodel::TQLDM*()> DataModule;
    // Handed on to every window (see TaxChildServices).
    std::function<void()> EditClient = {};
    TabStopChooser ChooseTabStop = {};
    std::function<bool()> ProgramClosing = {};
    FormDialogs Dialogs = {};
    FormImageLoader LoadFormImage = {};
    // The annual state reconciliation's client picker over the services,
    // parented to the widget (forms/state_reconciliation); empty: the
    // program has none.
    std::function<std::unique_ptr<QDialog>(const ReconciliationStartServices&, QWidget* parent)>
        ReconciliationStart = {};
};

class TaxChildWindows final : public shell::FormWindowFactory {
public:
    explicit TaxChildWindows(TaxChildWindowsServices services) : services_(std::move(services)) {}

    // The TTaxChild of `form` for the active client, its "Tag" set to the
    // form index. Raises platform::Exception "The database is not open."
    // without a main window or data module, and "No form window for <menu
    // caption>" for a form without a description; the engine's error when
    // the client's return table cannot be opened.
    std::unique_ptr<QWidget> MakeFormWindow(const shell::FormWindowInfo& form) override;
    // The existing-filers window TfrmAppend over the main window. Raises
    // platform::Exception "The database is not open." without a main
    // window.
    std::unique_ptr<efile::ExistingFilersDialog> MakeExistingFilersDialog() override;
    // The e-file viewer TMagViewer over the program's transmittal record
    // (formkit/efile/mag_viewer.h), its Open run.
    QWidget* OpenTransmittalViewer(QWidget& owner, const shell::TransmittalViewerRequest& request) override;
    // The state reconciliation's client picker over the main window, made by
    // the services' ReconciliationStart; nullptr without one. Raises
    // platform::Exception "The database is not open." without a main
    // window or data module.
    std::unique_ptr<QDialog> MakeRev1667Start() override;
    // The bulk TIN response window TfmBulkTINReport over the main window,
    // loaded with `response`. Raises platform::Exception "The database is
    // not open." without a main window or data module.
    std::unique_ptr<QDialog> MakeBulkTinReport(const datamodel::BulkTinResponseFile& response) override;
    // The form name of a TTaxChild whose return is in edit or insert.
    std::string FormWindowPendingEdit(QWidget& window) override;

private:
    TaxChildWindowsServices services_;
};

} // namespace formkit

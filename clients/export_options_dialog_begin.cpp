// The export options dialog's Begin and Help (see export_options_dialog.h):
// the Save dialog and the extension of the chosen file type, the export
// handler with the buttons disabled and the busy cursor, the "Export
// complete" box, and the help topics.
#include "clients/export_options_dialog.h"

#include "datamodel/main_window_services.h"
#include "datamodel/program_values.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_file_dialogs.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVariant>

#include <optional>

namespace clients {

namespace export_options_dialog_begin {
namespace {

// The extension of the file type chosen in the Save dialog: the first
// filter's for the first, the text file's for any other.
std::string_view ExportExtension(int32_t filterIndex) { return filterIndex == 1 ? "csv" : "txt"; }

} // namespace
} // namespace export_options_dialog_begin

void TfmExportOptions::OKBtnClick() {
    platform::ui::FileRequest request;
    request.Title = std::string(kSaveTitle);
    request.Folder = services_.Program.ExportFolder;
    request.FileName = fileName_;
    request.Filter = std::string(kSaveFilter);
    request.FilterIndex = 1;
    request.OverwritePrompt = true;
    const std::optional<platform::ui::SavedFileChoice> chosen = services_.Dialogs.AskSaveFileAndFilter(request);
    if (!chosen) return;
    outputFile_ = platform::ui::WithDefaultExtension(chosen->Path,
                                                     export_options_dialog_begin::ExportExtension(chosen->FilterIndex));

    try {
        if (onExport_) {
            okBtn_->setEnabled(false);
            cancelBtn_->setEnabled(false);
            busyCursor_ = true;
            services_.MainWindow.SetBusyCursor(true);
            onExport_(*this, outputFile_, includeHeader_->isChecked(), SelectedItems());
            busyCursor_ = false;
            services_.MainWindow.SetBusyCursor(false);
            raise();
            activateWindow();
            platform::ui::MessageBoxRequest done;
            done.Text = std::string(kDoneText) + "\r\r" + outputFile_;
            done.Caption = std::string(kDoneCaption);
            done.Buttons = platform::ui::DialogButtons::Ok;
            done.Icon = platform::ui::DialogIcon::Information;
            services_.Dialogs.ShowMessageBox(done);
        }
    } catch (...) {
        // The dialog closes also when the export fails; the error is the
        // button guard's to show.
        reject();
        throw;
    }
    if (onExport_)
        accept();
    else
        reject();
}

void TfmExportOptions::HelpClick() {
    if (services_.ShowHelp) services_.ShowHelp(kHelpContext);
}

void TfmExportOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The topic of the control with the focus, or of the one it lies in,
    // else the dialog's.
    int32_t topic = kHelpContext;
    for (QWidget* widget = focusWidget(); widget != nullptr && widget != this;
         widget = widget->parentWidget()) {
        if (const QVariant context = widget->property("HelpContext"); context.isValid()) {
            topic = context.toInt();
            break;
        }
    }
    if (services_.ShowHelp)
        platform::ui::RunGuarded(services_.Dialogs, [this, topic] { services_.ShowHelp(topic); });
}

} // namespace clients

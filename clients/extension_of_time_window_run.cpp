// TfmExtensionOfTime's OK: the folder, the control-report question, the
// request records of the checked filers still on file, the file "IRS8809"
// written through a temporary file, the filers no longer on file named,
// and the tray message or the control report (see
// extension_of_time_window.h).
#include "clients/extension_of_time_window.h"

#include "clients/reports/extension_report_printing.h"
#include "clients/extension_request_record.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "engine/access/table.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_text.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace clients {
namespace extension_of_time_run {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// The Client table ordered by "CLIENT" while the records are made; its own
// index back (and the table closed again when it was closed) in every case.
class ClientOrder {
public:
    explicit ClientOrder(zod::TZODTable& client)
        : client_(client), index_(client.GetIndexName()), wasActive_(client.Active()) {
        if (!wasActive_) client_.Open();
        client_.SetIndexName("CLIENT");
    }
    ~ClientOrder() {
        try {
            client_.SetIndexName(index_);
            if (!wasActive_) client_.Close();
        } catch (...) {
            // The run's own error, if any, is the one the user sees.
        }
    }
    ClientOrder(const ClientOrder&) = delete;
    ClientOrder& operator=(const ClientOrder&) = delete;

private:
    zod::TZODTable& client_;
    const std::string index_;
    const bool wasActive_;
};

// Writes `lines`, each followed by CR LF, as the whole of `path`: the old
// file stays as it was until the new one is complete. Raises
// platform::EInOutError naming the file on failure.
void WriteRequestFile(const std::string& path, const std::vector<std::string>& lines) {
    platform::ReplacingFileWriter out(path);
    for (const std::string& line : lines) {
        out.Write(line.data(), static_cast<int32_t>(line.size()));
        out.Write(kExtensionLineEnd.data(), static_cast<int32_t>(kExtensionLineEnd.size()));
    }
    out.Commit();
}

std::string StringOf(const platform::TField& field) { return field.IsNull() ? std::string() : field.AsString(); }

} // namespace
} // namespace extension_of_time_run

using platform::ui::FromQString;
using platform::ui::ToQString;

std::string TfmExtensionOfTime::BuildRequestRecord(int index) {
    if (!TypeChecked(index)) return {};
    const zod::TZODTable& client = services_.DataModule.Client();
    const auto value = [&client](std::string_view column) {
        return extension_of_time_run::StringOf(client.FieldByName(column));
    };
    const std::string tin = value("TIN");
    const std::string name1 = value("Name1");
    const std::string name2 = value("Name2");
    const std::string street1 = value("Street1");
    const std::string city = value("City");
    const std::string state = value("State");
    const std::string zip = value("Zip");
    const std::string zipExt = value("ZipExt");
    const platform::TField& foreign = client.FieldByName("Foreign");
    const ExtensionFilerValues filer{
        .Tin = tin,
        .Name1 = name1,
        .Name2 = name2,
        .Street1 = street1,
        .City = city,
        .State = state,
        .Zip = zip,
        .ZipExt = zipExt,
        .Foreign = !foreign.IsNull() && foreign.AsBoolean(),
    };
    return BuildExtensionRequestRecord(GetTCC(), filer, index + 1);
}

void TfmExtensionOfTime::OkClick() {
    platform::ui::Dialogs& dialogs = services_.Dialogs;
    // 1. The folder; Cancel ends here.
    const std::optional<std::string> folder = dialogs.AskFolder(
        platform::ui::FolderRequest{.Title = std::string(kFolderDialogTitle), .Folder = startFolder_});
    if (!folder || folder->empty()) return;
    // 2. The control report, asked before anything is written.
    const bool wantReport = datamodel::ShowMessageBox(dialogs, kReportQuestion, kCaption, 4, 0, 4) == datamodel::IDYES;

    // From here on the window offers "Close", however the run ends.
    struct CloseCaption {
        QPushButton& button;
        ~CloseCaption() {
            button.setText(ToQString(kCloseCaption));
            button.setFocus();
        }
    } closeCaption{*cancelButton_};

    // 3. The folder kept; the file's name.
    chosenFolder_ = *folder;
    SaveDestinationFolder();
    fileName_ = (std::filesystem::path(*folder) / std::string(kExtensionFileName)).string();

    // 4-6. The records, and the file.
    const std::vector<std::string> vanished = WriteRequests();
    if (!vanished.empty()) {
        DropVanishedFilers(vanished);
        std::string text(kMissingFilersText);
        for (size_t i = 0; i < vanished.size(); ++i) text += (i > 0 ? "\r" : "") + vanished[i];
        if (lines_.empty()) text += kNothingWrittenText;
        dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Warning, std::move(text),
                                                           platform::ui::DialogButtons::Ok));
    }
    if (lines_.empty()) return;

    // 7-8. The tray message, or the control report.
    if (!wantReport) {
        // The tray shows program text: the path in Windows-1252.
        services_.MainWindow.ShowTrayMessage(kWrittenTray, FromQString(platform::ui::PathToQString(fileName_)));
        return;
    }
    PrintExtensionControlReport(services_, ReportJob());
}

std::vector<std::string> TfmExtensionOfTime::WriteRequests() {
    lines_.clear();
    std::vector<std::string> vanished;
    extension_of_time_run::ClientOrder order(services_.DataModule.Client());
    zod::TZODTable& client = services_.DataModule.Client();
    for (int row = 0; row < filerList_->rowCount(); ++row) {
        const QTableWidgetItem* item = filerList_->item(row, kIdColumn);
        if (item->checkState() != Qt::Checked) continue;
        const std::string id = FromQString(item->text());
        if (!client.FindKey(std::array{platform::Variant::FromString(id)})) {
            vanished.push_back(id);
            continue;
        }
        for (int type = 0; type < typeList_->count(); ++type) {
            std::string record = BuildRequestRecord(type);
            if (!record.empty()) lines_.push_back(std::move(record));
        }
    }
    // Nothing left to write: the old file stays.
    if (!lines_.empty()) extension_of_time_run::WriteRequestFile(fileName_, lines_);
    return vanished;
}

void TfmExtensionOfTime::DropVanishedFilers(const std::vector<std::string>& ids) {
    const QSignalBlocker blocker(filerList_);
    for (int row = filerList_->rowCount() - 1; row >= 0; --row) {
        const QTableWidgetItem* item = filerList_->item(row, kIdColumn);
        if (item->checkState() != Qt::Checked) continue;
        const std::string id = FromQString(item->text());
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) filerList_->removeRow(row);
    }
    // Only what was written counts.
    ShowCounts(CheckedFilerCount(), static_cast<int32_t>(lines_.size()));
    const bool listed = filerList_->rowCount() > 0;
    selectAllButton_->setEnabled(listed);
    deselectAllButton_->setEnabled(listed);
    okButton_->setEnabled(CheckedTypeCount() * CheckedFilerCount() > 0);
}

ExtensionReportJob TfmExtensionOfTime::ReportJob() {
    ExtensionReportJob job;
    job.FileName = fileName_;
    job.RecordCount = static_cast<int32_t>(lines_.size());
    for (int type = 0; type < typeList_->count(); ++type)
        if (TypeChecked(type)) job.Documents.push_back(FromQString(typeList_->item(type)->text()));
    // The filers no longer on file have left the list: the checked rows are
    // those written.
    for (int row = 0; row < filerList_->rowCount(); ++row) {
        if (filerList_->item(row, kIdColumn)->checkState() != Qt::Checked) continue;
        job.Rows.push_back(ExtensionReportRow{FromQString(filerList_->item(row, kIdColumn)->text()),
                                              FromQString(filerList_->item(row, kNameColumn)->text()),
                                              FromQString(filerList_->item(row, kTinColumn)->text())});
    }
    job.Tcc = GetTCC();
    zod::TZODTable& transmitter = services_.DataModule.Transmitter();
    if (!transmitter.IsEmpty()) job.TransmitterName = platform::TrimStr(transmitter.FieldByName("Name1").AsString());
    return job;
}

} // namespace clients

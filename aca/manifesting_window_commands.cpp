// TfmManifesting: the commands of the current row: Create Manifest's
// checks, the receipt ID and the status, the clipboard commands, the files,
// notes and properties, delete, purge and export.
#include "aca/enter_status_dialog.h"
#include "aca/manifest_detail_dialog.h"
#include "aca/manifesting_window.h"
#include "aca/transmission_grid_model.h"
#include "aca/transmission_queries.h"
#include "aca/transmission_row.h"
#include "aca/transmission_rules.h"
#include "datamodel/aca_file_names.h"
#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_text.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace aca {
namespace {

using platform::ui::FromQString;
using platform::ui::ToQString;

// Message-box indexes (message_routines.h).
constexpr int32_t kWindowButtonsOk = 1;
constexpr int32_t kWindowButtonsYesNo = 4;
constexpr int32_t kWindowIconError = 1;
constexpr int32_t kWindowIconInformation = 2;
constexpr int32_t kWindowIconWarning = 3;
constexpr int32_t kWindowIconQuestion = 4;

// Number of characters CopyUtidCommand takes after the tag's closing bracket, which cuts off the
// end tag that follows on the same line.
constexpr std::size_t kUtidLength = 51;

// The error_code overload keeps a bad path or an unreachable drive from throwing, so such a file
// counts as absent. An empty path is absent as well, and a folder of that name counts as existing.
bool WindowFileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

// Binary mode keeps the bytes as they are, CR LF included. The whole file is held in memory. A
// file that cannot be opened throws, so an empty result means an empty file rather than a missing
// one.
std::string WindowReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw platform::Exception("Cannot open file " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string WindowUpper(std::string text) {
    // The cast to unsigned char is required because toupper is undefined for negative values,
    // which a plain char can hold for bytes above 127. Conversion goes byte by byte, so it suits
    // ASCII text such as receipt IDs.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Best effort: a file that is already gone or locked is passed over in silence, so a purge or a
// failed export carries on. Use it only where the caller does not need to know the outcome.
void WindowRemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace

int32_t TfmManifesting::Box(std::string_view text, std::string_view caption, int32_t buttons, int32_t icon) {
    return datamodel::ShowMessageBox(services_.Dialogs, text, caption, buttons, 0, icon);
}

// The manifest lies in the folder of the form-data file. The parts are joined without a separator,
// so FilePath must end in one: "C:/air/" works, while "C:/air" would run into the file name.
std::string TfmManifesting::ManifestPath(const TransmissionRow& row) const {
    return row.FilePath + datamodel::ManifestFileName(row.FileSpec);
}

void TfmManifesting::OpenDocument(const std::string& path) {
    lower();
    raise();
    // A missing OpenFile callback is handled like a program that did not start: both fall through
    // to the error message below.
    if (services_.OpenFile && services_.OpenFile(path)) return;
    datamodel::ErrorAbortFmt(services_.Dialogs,
                             "Failed to open XML Notepad for file\r\n\r\n%s\r\n\r\nSee \"XML Notepad ...\" on the "
                             "'Module' menu",
                             path);
}

// The checks run from cheap to costly: the row's own state, then the presence of the file, then a
// scan of its whole text. Nothing is changed on disk or in the log until they have passed and the
// user has agreed to replace an existing manifest.
void TfmManifesting::CreateManifestCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    if (const std::optional<Refusal> refusal = ManifestRefusal(row)) {
        Box(refusal->Text, row.FileSpec, kWindowButtonsOk, refusal->Warning ? kWindowIconWarning : kWindowIconInformation);
        return;
    }
    const std::string file = row.FilePath + row.FileSpec;
    if (!WindowFileExists(file)) datamodel::ErrorAbort(services_.Dialogs, "File not found: \r\n\r\n" + file);
    // The scan's result serves twice: Mixed stops the command, and Corrections later sets up the
    // detail dialog.
    const CorrectionScan scan = ScanCorrectedIndicators(WindowReadText(file));
    if (scan.Mixed) {
        Box("Unable to Manifest!\r\nTransmittal contains both Corrections and Originals.", row.FileSpec, kWindowButtonsOk,
            kWindowIconWarning);
        return;
    }
    const std::string manifest = ManifestPath(row);
    if (WindowFileExists(manifest)) {
        if (Box("Do you want to replace existing manifest:\r\n\r\n" + datamodel::ManifestFileName(row.FileSpec),
                row.FileSpec, kWindowButtonsYesNo, kWindowIconQuestion) != datamodel::mrYes)
            return;
        // This overload throws when the file cannot be removed. It stands before the table edit so
        // that a failed removal leaves the log's OReceiptID as it was.
        std::filesystem::remove(manifest);
        zod::TZODTable& table = services_.DataModule.Transmissions();
        table.Edit();
        // OReceiptID belongs to the manifest just removed, so it is blanked before a new one is
        // made. PurgeRejectsCommand looks up rejected rows by this field and does nothing while it
        // is blank.
        table.FieldByName("OReceiptID").SetAsString("");
        table.Post();
    }
    // The dialog object is kept for the window's lifetime and reused, so the flag must be set
    // before each exec or it would still hold the value of the previous transmittal.
    manifestDetail_->SetCorrections(scan.Corrections);
    manifestDetail_->exec();
    // The dialog's result is not looked at: the rows are read again in either case, since
    // OReceiptID may have been blanked above even if the dialog was cancelled.
    RefreshRows();
}

// Works on a copy of the row taken at the start and writes only at the end, after the entry has
// passed the format check and the search for duplicates. An empty TCC is taken to mean that no
// manifest was made, and a row with a status must have that reset through EnterStatusCommand
// first.
void TfmManifesting::EnterReceiptIdCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    if (row.TCC.empty()) {
        Box("Unable to enter Receipt ID!\r\n\r\nTransmittal was not manifested!", row.FileSpec, kWindowButtonsOk, kWindowIconError);
        return;
    }
    if (!row.TStatus.empty()) {
        Box("Unable to enter Receipt ID!\r\n\r\nTransmittal was previously " + StatusLabel(row.TStatus), row.FileSpec,
            kWindowButtonsOk, kWindowIconWarning);
        return;
    }
    if (!row.ReceiptID.empty() &&
        Box("Receipt ID \"" + row.ReceiptID + "\" has already been assigned!\r\n\r\nDo you want to replace?",
            row.FileSpec, kWindowButtonsYesNo, kWindowIconQuestion) != datamodel::mrYes)
        return;
    const std::string prompt = ReceiptIdPrompt(row);
    std::string text = row.ReceiptID;
    std::string entered;
    // Asks until the entry is valid, unchanged or cancelled. A refused entry becomes the next
    // prompt's starting text, so the user can correct it instead of typing it again.
    for (;;) {
        services_.Dialogs.Beep(platform::ui::DialogBeep::Default);
        const std::optional<std::string> answer =
            services_.Dialogs.AskText(platform::ui::TextRequest{"Enter Receipt ID", prompt, text});
        // Clears the "Invalid Format" notice of the previous round as soon as there is an answer,
        // so it does not outlast the prompt on any way out of the loop.
        services_.MainWindow.ShowStatusMessage("");
        services_.MainWindow.ShowTrayMessage("", "");
        if (!answer) return;
        entered = WindowUpper(platform::TrimStr(*answer));
        // Compared after trimming and upper-casing: with "AB12" stored, typing " ab12 " changes
        // nothing and ends here. Empty input on a row without a receipt ID ends here too, so the
        // delete question below comes up only when there is an ID to remove.
        if (entered == row.ReceiptID) return;
        bool valid = false;
        if (!entered.empty())
            valid = datamodel::IsValidReceiptId(row.FormType, entered);
        else
            valid = datamodel::ConfirmDelete(services_.Dialogs, "Receipt ID " + row.ReceiptID);
        if (valid) break;
        services_.MainWindow.ShowStatusMessage("Invalid Format");
        services_.MainWindow.ShowTrayMessage("Invalid Format", entered);
        text = entered;
    }
    // An empty entry removes the ID and skips the count, since several rows may have none. The
    // entry differs from this row's own ID by now, so a count above 0 points to another row.
    if (!entered.empty() && CountReceiptId(services_.DataModule, entered) > 0) {
        Box("Receipt ID \"" + entered + "\" has already been assigned!", "Unable to enter Receipt ID!", kWindowButtonsOk,
            kWindowIconWarning);
        return;
    }
    zod::TZODTable& table = services_.DataModule.Transmissions();
    // Edit and Post act on the record the table stands on, not on the copied row, so the table
    // must still be on the grid's current row here.
    table.Edit();
    table.FieldByName("ReceiptID").SetAsString(entered);
    table.Post();
    RefreshRows();
}

// A row with a status is only offered a reset, and a new status then takes a second run of the
// command. Otherwise the dialog's choice is stored as "R", "A" or "E"; if it reports none of
// these, nothing is written.
void TfmManifesting::EnterStatusCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    zod::TZODTable& table = services_.DataModule.Transmissions();
    if (row.ReceiptID.empty()) {
        Box("Unable to update status!\r\n\r\nA Receipt ID is required!", row.FileSpec, kWindowButtonsOk, kWindowIconInformation);
        return;
    }
    if (!row.TStatus.empty()) {
        if (Box("Status previously set to " + StatusLabel(row.TStatus) + "\r\n\r\nDo you want to reset?", row.FileSpec,
                kWindowButtonsYesNo, kWindowIconQuestion) == datamodel::mrYes) {
            table.Edit();
            table.FieldByName("TStatus").SetAsString("");
            table.Post();
            RefreshRows();
        }
        return;
    }
    TfmEnterStatus dialog(row.FileSpec, row.FilePath, row.ReceiptID, this);
    // The size must be settled before the move, because the next line centres the dialog by its
    // width.
    dialog.adjustSize();
    // Centred across the window and 5 pixels above its top, but not above the screen's zero line.
    // With x 100, width 800 and a dialog 400 wide, the left edge is 100 + 400 / 2 = 300; with y 3,
    // max(0, -2) gives 0.
    dialog.move(x() + (width() - dialog.width()) / 2, std::max(0, y() - 5));
    if (dialog.exec() != QDialog::Accepted) return;
    const auto setStatus = [&table](const char* status) {
        table.Edit();
        table.FieldByName("TStatus").SetAsString(status);
        table.Post();
    };
    if (dialog.IsRejected()) {
        // The status is posted before the messages appear, so it is already stored while the user
        // reads them. The row passed to RejectionWarnings is the copy from before this write, with
        // TStatus still empty.
        setStatus("R");
        for (const std::string& warning : RejectionWarnings(row))
            Box(warning, "Transmission " + StatusLabel("R"), kWindowButtonsOk, kWindowIconWarning);
    } else if (dialog.IsAccepted()) {
        setStatus("A");
    } else if (dialog.IsAcceptedWithErrors()) {
        setStatus("E");
        // The message is the first operand of the condition, so it is shown even when no
        // OpenCorrectionInstructions callback is set; the callback is tested only after a Yes.
        if (datamodel::ShowMessageBox(services_.Dialogs,
                                      "IRS expects you to correct all errors!\r\n\r\nDo you need correction "
                                      "processing instructions?",
                                      "Transmission " + StatusLabel("E"), kWindowButtonsYesNo, 0,
                                      kWindowIconInformation) == datamodel::mrYes &&
            services_.OpenCorrectionInstructions)
            services_.OpenCorrectionInstructions();
    }
    RefreshRows();
}

// Hands over to CopyReceiptIdCommand through skipFolderCopy_. With the flag set, that method also
// opens the AIR page and asks it to leave the clipboard alone, so the receipt ID just copied is
// not replaced by the folder.
void TfmManifesting::CheckStatusCommand() {
    skipFolderCopy_ = true;
    CopyReceiptIdCommand();
}

void TfmManifesting::CopyReceiptIdCommand() {
    const bool checkStatus = skipFolderCopy_;
    // Cleared before the first return, so that a call without a current row does not leave the
    // flag set for a later, plain copy.
    skipFolderCopy_ = false;
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    if (services_.CopyToClipboard) services_.CopyToClipboard(row.ReceiptID);
    if (!row.ReceiptID.empty()) services_.MainWindow.ShowTrayMessage(row.ReceiptID, "Copied to the clipboard.");
    if (checkStatus && services_.OpenAirPage) services_.OpenAirPage(row.FType, true);
}

// Reads the ID back from the manifest file rather than from the log, so it needs the file on disk.
// The search is by text, line by line, without an XML parser: the element's start tag and its
// value must share a line.
void TfmManifesting::CopyUtidCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    const std::string manifest = ManifestPath(row);
    if (!WindowFileExists(manifest)) datamodel::ErrorAbort(services_.Dialogs, "Manifest not found: \r\n\r\n" + manifest);
    const std::string text = WindowReadText(manifest);
    std::string found;
    std::size_t start = 0;
    // The last line may lack a line feed; its end is then the text's size. For "a\nb" the lines
    // are [0,1) and [2,3), after which start is 4 and the loop stops.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // Later matches overwrite earlier ones, so the last line naming the element wins.
        if (line.find("UniqueTransmissionId") != std::string::npos) found = line;
        start = end + 1;
    }
    // The first bracket of the line ends the start tag, so no other tag may come before it on that
    // line. The code below relies on ErrorAbort not returning.
    const std::size_t bracket = found.find('>');
    if (found.empty() || bracket == std::string::npos)
        datamodel::ErrorAbort(services_.Dialogs, "Required data not found: UniqueTransmissionId");
    std::string utid = found.substr(bracket + 1);
    // The result has a fixed length: a longer remainder is cut to 51 characters, which drops the
    // end tag, and a shorter one is replaced by 51 blanks instead of being copied in part.
    utid = utid.size() >= kUtidLength ? utid.substr(0, kUtidLength) : std::string(kUtidLength, ' ');
    if (services_.CopyToClipboard) services_.CopyToClipboard(utid);
    services_.MainWindow.ShowTrayMessage(utid, "UTID: Copied to the clipboard.");
}

void TfmManifesting::PropertiesCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    std::error_code error;
    // The error_code form turns an unreachable folder into "not there", so the properties can
    // still be shown for a transmittal whose drive is missing.
    const bool folder = std::filesystem::is_directory(row.FilePath, error);
    const PropertiesText text =
        TransmissionProperties(row, folder, WindowFileExists(ManifestPath(row)), WindowFileExists(row.FilePath + row.FileSpec));
    Box(text.Text, row.FileSpec, kWindowButtonsOk, text.Warning ? kWindowIconWarning : kWindowIconInformation);
}

void TfmManifesting::ViewXmlCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    const std::string file = row.FilePath + row.FileSpec;
    if (!WindowFileExists(file)) datamodel::ErrorAbort(services_.Dialogs, "File not found: \r\n\r\n" + file);
    OpenDocument(file);
}

void TfmManifesting::ViewManifestCommand() {
    if (!HasRow()) return;
    const std::string manifest = ManifestPath(CurrentRow());
    if (!WindowFileExists(manifest)) datamodel::ErrorAbort(services_.Dialogs, "Manifest not found: \r\n\r\n" + manifest);
    OpenDocument(manifest);
}

void TfmManifesting::NotesCommand() {
    if (!HasRow()) return;
    const TransmissionRow row = CurrentRow();
    zod::TZODTable& table = services_.DataModule.Transmissions();
    QDialog editor(this);
    editor.setObjectName(QStringLiteral("ManifestNotesDlg"));
    editor.setWindowTitle(ToQString(row.FileSpec + " < " + row.TimeStamp + " >"));
    auto* text = new QPlainTextEdit(&editor);
    text->setObjectName(QStringLiteral("meNotes"));
    // The text comes from the table's current record, not from the copied row, so the table must
    // stand on the grid's current row both here and at the Post below.
    text->setPlainText(ToQString(table.FieldByName("Notes").AsString()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &editor);
    connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    auto* layout = new QVBoxLayout(&editor);
    layout->addWidget(text);
    layout->addWidget(buttons);
    if (editor.exec() != QDialog::Accepted) return;
    // The record enters edit state only after OK, so it is not held in edit while the dialog is
    // open, and Cancel needs no undo.
    table.Edit();
    table.FieldByName("Notes").SetAsString(FromQString(text->toPlainText()));
    table.Post();
    RefreshRows();
}

void TfmManifesting::DeleteCommand() {
    if (!HasRow()) return;
    zod::TZODTable& table = services_.DataModule.Transmissions();
    if (!table.Active()) return;
    if (services_.Dialogs.ShowMessageBox(platform::ui::MessageDialog(platform::ui::DialogType::Confirmation,
                                                                     "Delete record?",
                                                                     platform::ui::DialogButtons::OkCancel)) !=
        platform::ui::DialogResult::Ok)
        return;
    // The log's delete handlers keep a production row with a receipt ID
    // and ask about the row's files.
    table.Delete();
    RefreshRows();
}

// Removes the rejected transmittals tied to the current row's original receipt ID, files first and
// rows second. The order matters: the file names come from the very rows that DeleteRejectedRowsOf
// deletes.
void TfmManifesting::PurgeRejectsCommand() {
    if (!HasRow()) return;
    const std::string original = CurrentRow().OReceiptID;
    // Without an original receipt ID nothing ties rejected rows to this one.
    if (original.empty()) return;
    for (const std::string& file : RejectedFilesOf(services_.DataModule, original)) {
        // Splits the path after its last slash of either kind: "C:/air/x.xml" gives "C:/air/" and
        // "x.xml". Without a slash, npos + 1 wraps to 0, so the folder is empty and the whole text
        // is the name.
        WindowRemoveFile(file.substr(0, file.find_last_of("/\\") + 1) +
                      datamodel::ManifestFileName(file.substr(file.find_last_of("/\\") + 1)));
        WindowRemoveFile(file);
    }
    DeleteRejectedRowsOf(services_.DataModule, original);
    RefreshRows();
}

// Exports the rows the grid's model holds, in its order, so rows left out by Hide "Accepted" are
// missing from the file too. An earlier export of the same name is replaced.
void TfmManifesting::ExportCommand() {
    if (!HasRow()) return;
    std::string folder = services_.Program.ExportFolder;
    // An empty folder gets no slash, as that would point to the root; the file then goes to the
    // current directory.
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    const std::string path = folder + "ACA_TRANSMITTALS.csv";
    if (!datamodel::ConfirmProceed(services_.Dialogs, "Transmittals will be exported to\r\n" + path)) return;
    services_.MainWindow.SetBusyCursor(true);
    try {
        std::string out = "ClientID,Client Name,Year,Form Type,Transmittal,Payees,Type,Receipt ID,Status\r\n";
        for (const TransmissionRow& row : model_->Rows()) {
            // The order must match the header line above, nine fields each. ClientName runs a
            // query for each row, one reason for the busy cursor.
            const std::vector<std::string> fields{
                row.Id,        ClientName(services_.DataModule, row.Id), row.TaxYear,
                row.FormType,  row.FileSpec,                             std::to_string(row.TotalPayees),
                row.TType,     row.ReceiptID,                            row.TStatus};
            for (std::size_t i = 0; i < fields.size(); ++i) out += (i == 0 ? "" : ",") + CsvField(fields[i]);
            out += "\r\n";
        }
        // Written under a temporary name and renamed once complete, so a failed write leaves an
        // earlier export untouched.
        const std::string temporary = path + ".part";
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            file.write(out.data(), static_cast<std::streamsize>(out.size()));
            // Closed before the check because buffered data may fail only when flushed; the stream
            // state then covers opening, writing and closing together.
            file.close();
            if (!file) {
                WindowRemoveFile(temporary);
                throw platform::Exception("Cannot write the file " + path);
            }
        }
        std::filesystem::rename(temporary, path);
    } catch (...) {
        // The cursor must be restored on the error path too, before the exception reaches the code
        // that shows it.
        services_.MainWindow.SetBusyCursor(false);
        throw;
    }
    services_.MainWindow.SetBusyCursor(false);
    datamodel::ShowInformation(services_.Dialogs, services_.MainWindow,
                               "Transmittals successfully exported to\r\n" + path);
}

// Opens the AIR page whether or not there is a current row; without one, mode stays empty. The
// flag is read and cleared first, so it holds for one call only, even if a later step throws.
void TfmManifesting::IrsAirCommand() {
    const bool keep = skipFolderCopy_;
    skipFolderCopy_ = false;
    std::string mode;
    try {
        if (HasRow()) {
            const TransmissionRow row = CurrentRow();
            // The folder of a manifested transmittal becomes the AIR
            // folder, the one the IRS page's upload starts in.
            if (WindowFileExists(ManifestPath(row)) && services_.RememberAirFolder)
                services_.RememberAirFolder(row.FilePath);
            mode = row.FType;
        }
    } catch (...) {
        // The page opens also when the folder could not be kept.
        if (services_.OpenAirPage) services_.OpenAirPage(mode, keep);
        throw;
    }
    if (services_.OpenAirPage) services_.OpenAirPage(mode, keep);
}

void TfmManifesting::ExploreCommand() {
    if (!HasRow()) return;
    if (services_.ExploreFolder) services_.ExploreFolder(CurrentRow().FilePath);
}

} // namespace aca

// TfmDownloadServicePack: the window that downloads a newer service pack
// after the about window's check for updates found one. It shows where the
// setup program comes from (our download area, below the tax year) and
// where it goes (the temporary folder, "setup.exe"); "Download" fetches it
// with a progress bar and a tray balloon announcing its size, "Cancel"
// (the close button while a download runs) asks before it stops the
// transfer. A completed download leaves the desktop launcher "Update
// Quillory 2024.desktop" in the desktop folder, which starts the setup
// program, and tells the user how to install it; then the window closes.
//
// A download that fails (error status, short body, no connection) or that
// the user cancels leaves no setup program and no launcher behind, and the
// window open with "Download" enabled again; a failure is reported as
// "The service pack could not be downloaded:" and the reason.
//
// The download runs on the user-interface thread: the progress handler
// lets pending events run, so that the window stays usable and "Cancel"
// reaches it. Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/base/exception.h"
#include "platform/ui/services.h"
#include "shell/about_window.h"
#include "shell/download_progress.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class QCloseEvent;
class QEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace shell {

// The progress handler's stop after the user confirmed "Cancel"; the
// window ends the download quietly on it.
class EDownloadAborted : public platform::Exception {
public:
    EDownloadAborted();
};

class TfmDownloadServicePack : public QDialog {
public:
    static constexpr std::string_view kCaption = "Download Service Pack";
    // Below kDownloadArea and the year.
    static constexpr std::string_view kSourceTail = "/QL/SP/setup.exe";
    static constexpr std::string_view kSetupFileName = "setup.exe";
    static constexpr std::string_view kDestinationHint = "Click to 'Explore' this folder";
    static constexpr std::string_view kNotServerInstallation =
        "Service packs can only be installed from the installation server";
    static constexpr std::string_view kAborted = "Download has been aborted";
    static constexpr std::string_view kCancelQuestion = "Cancel this operation?";
    static constexpr std::string_view kDownloadFailed = "The service pack could not be downloaded:\r\n\r\n";
    static constexpr std::string_view kInstructionsCaption = "Installation Instructions";
    static constexpr std::string_view kDownloadButton = "Download";
    static constexpr std::string_view kCloseButton = "Close";
    static constexpr std::string_view kCancelButton = "Cancel";
    static constexpr int32_t kConnectTimeoutSeconds = 10;

    // FormCreate. `services` and `mainWindow` must outlive the window; the
    // update launcher goes to `desktopFolder`.
    TfmDownloadServicePack(const platform::ui::Services& services, datamodel::MainWindowServices& mainWindow,
                           std::string desktopFolder, QWidget* parent = nullptr);
    ~TfmDownloadServicePack() override;
    TfmDownloadServicePack(const TfmDownloadServicePack&) = delete;
    TfmDownloadServicePack& operator=(const TfmDownloadServicePack&) = delete;

    // The new version: kept, and shown after the caption
    // ("Download Service Pack 33.00E").
    void SetVersion(std::string_view version);
    // The source address: kDownloadArea + the last four characters of
    // `alias` ("RA2024" and "2024" give "2024") + kSourceTail.
    void SetYearAlias(std::string_view alias);
    // The destination: `folder` + "/setup.exe".
    void SetDestinationFolder(std::string_view folder);
    void SetServerInstallation(bool serverInstallation) noexcept { serverInstallation_ = serverInstallation; }

    // "Download". Not on the installation server: deletes the update
    // launcher and raises platform::Exception kNotServerInstallation.
    // Otherwise downloads the source into the destination. Completed: the
    // launcher is written (platform::EInOutError when it cannot be), the
    // instructions are shown and the window closes. Cancelled: the
    // destination and the launcher are deleted and the window stays.
    // Failed: the same, then raises platform::Exception kDownloadFailed +
    // the reason.
    void bBeginClick();
    // "Cancel" while a download runs: asks kCancelQuestion (No the
    // default) and stops the download on Yes. "Close" otherwise: closes the window.
    void bCancelClick();
    // The download's progress: the bar, the balloon when the announced
    // total grows ("Downloading Version <version>", "Total Bytes = <n>
    // KB"), pending events; raises EDownloadAborted once the user confirmed
    // "Cancel".
    void HTTP1DownloadProgress(int64_t read, int64_t total);
    // The destination pane's click: the destination's folder in the file
    // manager; a launcher failure beeps and shows "Error:" and its reason.
    void pnDestinationPathClick();

    // The desktop launcher's file name and full path.
    static std::string UpdateShortcutName();
    std::string UpdateShortcutPath() const;
    // The desktop entry that starts `setupProgram` in its own folder.
    static std::string UpdateShortcutText(std::string_view setupProgram);
    // The text of the instructions shown after a download of `version`.
    static std::string InstructionsText(std::string_view version);

    const std::string& Version() const noexcept { return version_; }
    const std::string& SourceAddress() const noexcept { return source_; }
    const std::string& DestinationFile() const noexcept { return destination_; }
    bool ServerInstallation() const noexcept { return serverInstallation_; }
    bool Downloading() const noexcept { return running_; }
    QLabel* SourcePane() const noexcept { return sourcePane_; }
    QLabel* DestinationPane() const noexcept { return destinationPane_; }
    QProgressBar* ProgressBar() const noexcept { return progress_; }
    QPushButton* DownloadButton() const noexcept { return begin_; }
    QPushButton* CloseButton() const noexcept { return cancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    // While a download runs, closing asks as "Cancel" does.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls while a download runs, and back afterwards.
    void ShowRunning(bool running);
    // Runs the transfer; answers the failure's reason, or "" when it
    // completed or the user cancelled it.
    std::string RunDownload();
    // Removes the destination and the update launcher; errors ignored.
    void RemoveDownload() const;
    void DeleteUpdateShortcut() const;
    void CreateUpdateShortcut() const;

    platform::ui::Services services_;
    datamodel::MainWindowServices& mainWindow_;
    std::string desktopFolder_;
    std::string version_;
    std::string source_;
    std::string destination_;
    bool serverInstallation_ = false;
    bool running_ = false;
    bool aborted_ = false;
    std::unique_ptr<DownloadProgress> downloadProgress_;
    QLabel* sourcePane_ = nullptr;
    QLabel* destinationPane_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* begin_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The about window's service-pack download over these services: makes the
// window (owned by the call, over the given owner), gives it the request's
// version, year, temporary folder and server flag, and shows it modally.
// The window's failures that leave its handlers are shown there; the call
// itself raises nothing of the download. `services` and `mainWindow` must
// outlive the answer.
ServicePackDownload MakeServicePackDownload(const platform::ui::Services& services,
                                            datamodel::MainWindowServices& mainWindow, std::string desktopFolder);

} // namespace shell

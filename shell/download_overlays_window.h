// TfmDownloadOverlays: the window that fetches the forms-overlay database
// of one tax year and product version from our overlay server. It shows
// where the file comes from (pnWebLink) and the folder it goes to
// (pnDestinationPath, a click explores that folder), a blinking note of
// when the next year's overlays appear, and, once "Download" is pressed, a
// progress bar with a tray balloon that announces the size.
//
// The body arrives in a temporary file beside the destination and takes
// the destination's name only when it is complete; the window then checks
// it before it answers OK: a body that is empty, shorter than the total
// the server announced, or no forms-overlay database (the engine must
// connect it with the year's password and open its table "Forms" by
// IX_FORMID) is deleted and the window answers Cancel after raising the
// reason. A failure of the request itself (no connection, an error status,
// a body cut short) leaves no file either and raises the client's message.
// Cancel before "Download" writes nothing.
//
// The download runs on the user-interface thread: the progress handler
// lets pending events run once per report, so the window repaints while
// the buttons are off; nothing (buttons, Escape, the close button) ends a
// running download. Making the window stops the main window's message
// timer, destroying it starts the timer again.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"
#include "shell/download_progress.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QCloseEvent;
class QEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QShowEvent;
class QTimer;

namespace datamodel {
class MainWindowServices;
} // namespace datamodel

namespace shell {

class TfmDownloadOverlays : public QDialog {
public:
    static constexpr std::string_view kCaptionFormat = "Download %s GDI Print Overlays";
    static constexpr std::string_view kOverlayFileName = "GDIFORMS.zod";
    static constexpr std::string_view kAvailableNote = "Overlays will be available for downloading on or after 01/02/";
    static constexpr std::string_view kDestinationHint = "Click to 'Explore' this folder";
    static constexpr std::string_view kEmptyDownload = "The downloaded file is empty";
    static constexpr std::string_view kNotAnOverlayDatabase = "The downloaded file is not a forms-overlay database";
    static constexpr int32_t kBlinkMilliseconds = 500;

    // Opens a folder in the desktop's file manager.
    using ExploreFolderHandler = std::function<void(std::string_view folder)>;

    // FormCreate: stops `mainWindow`'s message timer. The file is asked
    // of `overlayHost` (scheme and host, no final "/") below
    // kOverlayBasePath; the destination pane's click hands its folder to
    // `exploreFolder`. `services` and `mainWindow` must outlive the window.
    TfmDownloadOverlays(const platform::ui::Services& services, datamodel::MainWindowServices& mainWindow,
                        ExploreFolderHandler exploreFolder, std::string overlayHost, QWidget* parent = nullptr);
    // Starts the message timer again.
    ~TfmDownloadOverlays() override;
    TfmDownloadOverlays(const TfmDownloadOverlays&) = delete;
    TfmDownloadOverlays& operator=(const TfmDownloadOverlays&) = delete;

    // Keeps `year` and puts it into the caption in place of "%s".
    void SetYearText(std::string_view year);
    // The download folder: the host + kOverlayBasePath + `folder` + "/" +
    // the year text + "/"; the file address adds kOverlayFileName. Call it
    // after SetYearText. Completes the note with the year after the tax
    // year.
    void SetSourceFolder(std::string_view folder);
    // Keeps `fileName` (a path of this system); the destination pane shows
    // its folder.
    void SetDestination(std::string_view fileName);

    // Shows the window modally: QDialog::Accepted after a download that
    // completed and passed the checks, QDialog::Rejected otherwise.
    int ShowModal();

    // "Download": runs the GET into the destination and checks the file
    // (see the file comment); the window's result is set and its modal
    // loop ends in every case. Raises the client's EHttpError (or the file
    // system's EInOutError) when the request fails, platform::Exception
    // kEmptyDownload, kNotAnOverlayDatabase or "The downloaded file holds
    // N of M bytes" when the file is refused; the destination is then gone.
    void bBeginClick();
    // "Cancel" (also Escape and the close button) while no download runs.
    void bCancelClick();
    // The client's progress report: a larger total becomes the bar's total
    // and is announced in the tray ("Downloading <year> Overlays", "Total
    // Bytes = <KB> KB"); the bar moves to `read`; pending events run once.
    void HTTP1DownloadProgress(int64_t read, int64_t total);
    // The destination pane's click: its folder to the file manager.
    void pnDestinationPathClick();
    // One step of the note's blinking.
    void BlinkNote();

    const std::string& YearText() const noexcept { return yearText_; }
    const std::string& SourceFolderAddress() const noexcept { return sourceFolder_; }
    const std::string& SourceFileAddress() const noexcept { return sourceFile_; }
    const std::string& DestinationFile() const noexcept { return destination_; }
    bool Downloading() const noexcept { return running_; }
    QLabel* WebLinkPane() const noexcept { return pnWebLink_; }
    QLabel* DestinationPane() const noexcept { return pnDestinationPath_; }
    QLabel* AvailableNote() const noexcept { return pnAvailable_; }
    QProgressBar* ProgressBar() const noexcept { return progressBar_; }
    QPushButton* DownloadButton() const noexcept { return bBegin_; }
    QPushButton* CancelButton() const noexcept { return bCancel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls while a download runs, and back afterwards.
    void ShowRunning(bool running);
    // The GET and the checks of the file that arrived.
    void RunDownload();

    platform::ui::Services services_;
    datamodel::MainWindowServices& mainWindow_;
    ExploreFolderHandler exploreFolder_;
    std::string overlayHost_;
    std::string yearText_;
    std::string sourceFolder_;
    std::string sourceFile_;
    std::string destination_;
    bool running_ = false;
    std::unique_ptr<DownloadProgress> downloadProgress_;
    QLabel* pnWebLink_ = nullptr;
    QLabel* pnDestinationPath_ = nullptr;
    QLabel* pnAvailable_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* bBegin_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};

// Raises platform::Exception TfmDownloadOverlays::kNotAnOverlayDatabase
// unless the file `path` connects as a forms-overlay database (read-only,
// with the year database's password, without prompts) whose table "Forms"
// opens by its index IX_FORMID. Leaves the file disconnected.
void CheckFormsOverlayFile(const std::string& path);

} // namespace shell

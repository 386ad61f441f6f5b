// TfmErrorLog: the warning log of a long run (verification, imports, roll
// forward, electronic filing, share allocation). The run adds one line per
// problem while the log is hidden; at the end the owner shows it: the
// lines, a total in the status bar, the footer lines and "End of " + the
// caption, ready to be printed to a PDF. Closing the log empties it.
//
// Each owner (a form window, the client list, ...) makes its own log when
// it is made, as a child window of its own, and frees it with itself. The
// services handed in must outlive the log.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QMainWindow>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QShowEvent;

namespace shell {

class TfmErrorLog : public QMainWindow {
public:
    static constexpr std::string_view kDefaultCaption = "Warning Log";
    static constexpr std::string_view kTotalPrefix = " TOTAL WARNINGS: ";
    static constexpr std::string_view kEndPrefix = "End of ";
    // The printed page: "Courier New" 10 points, half-inch margins.
    static constexpr double kPrintFontSize = 10.0;
    static constexpr double kPrintMargin = 36.0;

    // Hidden and empty, captioned kDefaultCaption. Of `services` it uses
    // the dialogs (the beep, the print dialog, a print failure), the screen
    // (the shown log's size) and the printer (the printers the print
    // dialog offers); "&Print" proposes a PDF file in `pdfFolder` (a path
    // of this system).
    TfmErrorLog(const platform::ui::Services& services, std::string pdfFolder, QWidget* parent = nullptr);
    ~TfmErrorLog() override;
    TfmErrorLog(const TfmErrorLog&) = delete;
    TfmErrorLog& operator=(const TfmErrorLog&) = delete;

    // The caption (Windows-1252).
    void SetCaption(std::string_view caption);
    std::string Caption() const;

    // Inserts `text` and a line break at the caret (at the end of the log
    // unless the user moved it in the shown log). A non-empty text equal to
    // a line of the log, regardless of case, is not added again; an empty
    // text always adds an empty line.
    void AddWarning(std::string_view text);
    // The lines of the log, empty lines included.
    int32_t WarningCount() const;
    // The lines of the log, in order (Windows-1252).
    std::vector<std::string> Lines() const;
    // Empties the log, puts the caret at the end and closes the window.
    void ClearAndClose();
    // Keeps `text` for the footer of the next showing.
    void AddFooter(std::string_view text);
    const std::vector<std::string>& FooterLines() const noexcept { return footerLines_; }
    // Showing writes no total when set.
    void SetHideTotal(bool value) noexcept { hideTotal_ = value; }
    bool HideTotal() const noexcept { return hideTotal_; }

    // The status bar's text (Windows-1252); owners may write their own.
    void SetStatusText(std::string_view text);
    std::string StatusText() const;

    // "&Print": asks with the print dialog (the caption as title, the
    // printers with the selected one, a PDF file named after the caption in
    // the PDF folder proposed) and, when confirmed,
    // writes the log to it as one document titled with the caption, in
    // "Courier New" 10 points, as many pages as it takes. A failure is
    // shown through the dialog service; the log stays as it was.
    void Print();

    QPlainTextEdit* REdit() const noexcept { return edit_; }
    QLabel* StatusBar1() const noexcept { return status_; }
    QAction* PrintAction() const noexcept { return print_; }
    QAction* CloseAction() const noexcept { return closeAction_; }

protected:
    // Showing: beep, 5/6 of the screen centred, the total, an empty line,
    // the footer, "End of " + the caption.
    void showEvent(QShowEvent* event) override;
    // Closing empties the log and the footer.
    void closeEvent(QCloseEvent* event) override;

private:
    // The PDF file proposed for the print.
    std::string ProposedPdfFile() const;
    // Writes the lines to the PDF `file`.
    void WritePdf(const std::string& file) const;

    platform::ui::Services services_;
    std::string pdfFolder_;
    QPlainTextEdit* edit_ = nullptr;
    QLabel* status_ = nullptr;
    QAction* print_ = nullptr;
    QAction* closeAction_ = nullptr;
    std::vector<std::string> footerLines_;
    bool hideTotal_ = false;
};

} // namespace shell

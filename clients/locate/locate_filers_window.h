// TfmLocateFilers: the list of the filers that issued a (non-void) return to
// one TIN, which the form windows' search for a TIN across all clients fills
// and shows: a report-style list with grid lines of the client, the tax
// form, the taxpayer id and the assigned id (the return's counter), a tool
// button that prints the list on the report printer, and Close.
//
// The program start makes one window for the run ("fmLocateFilers"); its
// caller clears it, names the TIN, adds the filers and shows it.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <string_view>

class QShowEvent;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace datamodel {
class MainWindowServices;
struct ProgramValues;
} // namespace datamodel

namespace clients {

class TfmLocateFilers final : public QDialog {
public:
    // The caption until SetTIN names a TIN.
    static constexpr std::string_view kCaption = "Filers That Issued Returns to a TIN";
    static constexpr std::string_view kTinCaption = "Filers Who Issued a (Non-Void) Return to TIN = ";
    static constexpr std::string_view kPrintHint = "Print this list|";
    // The width of the zero-filled assigned id.
    static constexpr int kCounterDigits = 10;

    // `desktop` (the dialogs, the screen, the printer), `program` (the print
    // method and its report printer, the PDF folders) and `mainWindow` (the
    // tray message) must outlive the window.
    TfmLocateFilers(const platform::ui::Services& desktop, const datamodel::ProgramValues& program,
                    datamodel::MainWindowServices& mainWindow, QWidget* parent = nullptr);
    ~TfmLocateFilers() override;
    TfmLocateFilers(const TfmLocateFilers&) = delete;
    TfmLocateFilers& operator=(const TfmLocateFilers&) = delete;

    // Empties the list.
    void ClearFilers();
    // The caption kTinCaption + `tin`.
    void SetTIN(std::string_view tin);
    // Adds the row of client `clientId`'s return `counter` in table
    // `tableName` to `taxpayerId`: the client, the registry's name of the
    // form whose table prefix is the table name's first four characters
    // (the table name itself when no form has it), the taxpayer id and the
    // counter zero-filled to ten digits.
    void AddFiler(std::string_view clientId, std::string_view tableName, int32_t counter, std::string_view taxpayerId);

    // The print tool button: the report printer of the print method chosen
    // in the printer setup (Cancel ends silently with nothing printed),
    // then the list printed under the window's caption, and the tray names
    // the printer. The print's own failure passes on.
    void PrintClick();

    // ---- Controls.
    QTableWidget& FilerList() const noexcept { return *lvFilers_; }
    QToolButton& PrintButton() const noexcept { return *tbPrint_; }
    QPushButton& CloseButton() const noexcept { return *bClose_; }

    // Every way out hides the tray message.
    void done(int result) override;

protected:
    // Brings the window to the top, centred on the screen.
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();

    platform::ui::Services desktop_;
    const datamodel::ProgramValues& program_;
    datamodel::MainWindowServices& mainWindow_;

    QTableWidget* lvFilers_ = nullptr;
    QToolButton* tbPrint_ = nullptr;
    QPushButton* bClose_ = nullptr;
};

} // namespace clients

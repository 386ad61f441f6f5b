// TPrintWindowDialog: the screen print that every tax-form window keeps
// (as PrintWindowDialog1): Execute opens "Print Window (Screen Print)"
// (print_window.h) for the window and printer named, which previews the
// window and prints its picture as one page.
//
// Qt's user-interface thread only; a QApplication must exist.
#pragma once

#include "platform/ui/services.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>

namespace formkit {

class TPrintWindowDialog : public QObject {
public:
    // A component of `owner` (may be nullptr), whose window it prints:
    // Window() starts as the owner. The printers, messages and printer setup
    // come from `services`, which must outlive the component; the jobs are
    // written into `jobFolder` (a path of this system).
    TPrintWindowDialog(const platform::ui::Services& services, std::string jobFolder, QWidget* owner = nullptr);
    ~TPrintWindowDialog() override;
    TPrintWindowDialog(const TPrintWindowDialog&) = delete;
    TPrintWindowDialog& operator=(const TPrintWindowDialog&) = delete;

    // The window to print.
    QWidget* Window() const { return window_.data(); }
    void SetWindow(QWidget* window) { window_ = window; }
    // The printer to use; empty: the default printer.
    const std::string& Printer() const noexcept { return printer_; }
    void SetPrinter(std::string_view printer) { printer_ = std::string(printer); }

    // Shows the print window modally for Window() and Printer(); true when
    // the user closed it with OK (after the job was done). The window is
    // made for this call and freed at its end, an error included.
    bool Execute();

private:
    const platform::ui::Services& services_;
    std::string jobFolder_;
    QPointer<QWidget> window_;
    std::string printer_;
};

} // namespace formkit

// The screen print component: one print window per Execute.
#include "formkit/printing/print_window_dialog.h"

#include "formkit/printing/print_window.h"
#include "formkit/window/wait_cursor.h"

#include <memory>
#include <utility>

namespace formkit {

// Runs the screen print as a component: it holds the window, printer name and job folder between
// calls, and each Execute passes them to a fresh TPrintWindow whose modal result becomes the
// answer.
TPrintWindowDialog::TPrintWindowDialog(const platform::ui::Services& services, std::string jobFolder, QWidget* owner)
    : QObject(owner), services_(services), jobFolder_(std::move(jobFolder)), window_(owner) {
    setObjectName(QStringLiteral("PrintWindowDialog1"));
}

TPrintWindowDialog::~TPrintWindowDialog() = default;

bool TPrintWindowDialog::Execute() {
    auto window = std::make_unique<TPrintWindow>(services_, jobFolder_);
    {
        // Covers only the picture and printer selection; the cursor is back before exec waits for
        // the user.
        WaitCursor wait;
        window->SetWindow(window_.data());
        window->SetPrinter(printer_);
    }
    return window->exec() == QDialog::Accepted;
}

} // namespace formkit


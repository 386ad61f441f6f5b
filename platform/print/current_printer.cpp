// The process-wide printer object.
#include "platform/print/current_printer.h"

#include "platform/settings/user_settings.h"

#include <memory>

namespace platform::print {
namespace {

// Not owned; null means that CurrentPrinter uses its own printer.
Printer* installedPrinter = nullptr;

} // namespace

Printer& CurrentPrinter() {
    if (installedPrinter) return *installedPrinter;
    // If reading the settings throws, the static stays unset and the next call tries again.
    static std::unique_ptr<Printer> own =
        std::make_unique<Printer>(PrinterList(platform::settings::UserSettings()));
    return *own;
}

// Remembering the previous printer lets scopes nest, provided they end in reverse order.
ScopedPrinter::ScopedPrinter(Printer& printer) : previous_(installedPrinter) { installedPrinter = &printer; }

ScopedPrinter::~ScopedPrinter() { installedPrinter = previous_; }

} // namespace platform::print

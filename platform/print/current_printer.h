// The process-wide printer object through which the program prints: on
// first use a Printer over the printers configured in the user's settings
// store (user_settings.h). Tests install their own for a scope with
// ScopedPrinter. Installation is not synchronised with use; one
// user-interface thread.
#pragma once

#include "platform/print/printer.h"

namespace platform::print {

// The installed printer object, else the program's own, made on first use
// (raising EInOutError when the user's settings file cannot be read).
Printer& CurrentPrinter();

class ScopedPrinter {
public:
    explicit ScopedPrinter(Printer& printer);
    ~ScopedPrinter();
    ScopedPrinter(const ScopedPrinter&) = delete;
    ScopedPrinter& operator=(const ScopedPrinter&) = delete;

private:
    Printer* previous_;
};

} // namespace platform::print

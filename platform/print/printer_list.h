// PrinterList: the printers installed for the user. The PDF printer
// "RODURID" is always there, at index 0; the other printers are configured
// in the settings store, one key per printer below the key "Printers"
// (the key's name is the printer's name), in the store's enumeration
// order. A configured key named "RODURID" adjusts the PDF printer instead
// of adding one.
//
// Values of a printer's key (names without regard to case; every value
// may be a string or an integer; all are optional):
//
//   value          kind      meaning                                default
//   Server         string    print server, empty for this machine   ""
//   Share          string    share name                             ""
//   Comment        string    comment                                ""
//   Location       string    location                               ""
//   Driver         string    driver name                            ""
//   Port           string    port name                              ""
//   Default        Boolean   the user's default printer             0
//   Shared         Boolean   shared                                 0
//   Queued         Boolean   jobs wait in a queue                   0
//   Direct         Boolean   printing without spooling              0
//   ResolutionX    integer   dots per inch across                   300
//   ResolutionY    integer   dots per inch down                     300
//   Paper          string    "Letter" or "Legal" (any case)         "Letter"
//   OffsetLeft     integer   unprintable dots at the left edge      0
//   OffsetTop      integer   unprintable dots at the top edge       0
//   MarginRight    integer   unprintable dots at the right edge     0
//   MarginBottom   integer   unprintable dots at the bottom edge    0
//   LetterOnly     Boolean   takes no legal paper                   0
//
// Booleans are integers (or their text), true when not 0. The PDF printer's
// defaults: driver and port "RODURID", comment "PDF writer", 600 dots per
// inch, letter paper, no margins, queued.
//
// Listing is lenient: a value that cannot be read takes its default (and a
// resolution below 1, a negative margin, an unknown paper fall back too),
// so the list itself never fails. The default printer is the first with
// the Default attribute, else the PDF printer; only the default printer
// reports that attribute.
//
// Opening a printer and reading its description (Open, ReadDescription)
// goes back to the store, as the spooler would, and is strict: a printer
// that is no longer configured cannot be opened (1801), and a value that
// is neither a string nor an integer makes the read fail (13).
//
// One thread, as the store it reads.
#pragma once

#include "platform/print/printer_description.h"
#include "platform/settings/settings_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

// The settings key below which printers are configured.
inline constexpr std::string_view kPrintersKey = "Printers";

// An open printer: the name it was opened by, on the store it lives in.
class PrinterConnection {
public:
    PrinterConnection(const platform::settings::SettingsStore& store, std::string name)
        : store_(store), name_(std::move(name)) {}

    const std::string& Name() const noexcept { return name_; }

    // The printer's description as configured now. Raises EPrinterError 13
    // "The data is invalid." when a value has a type other than string or
    // integer, or 1801 when the printer was removed since it was opened.
    PrinterDescription ReadDescription() const;

private:
    const platform::settings::SettingsStore& store_;
    std::string name_;
};

class PrinterList {
public:
    // Reads the printers configured in `store` (which must outlive the
    // list).
    explicit PrinterList(const platform::settings::SettingsStore& store);

    // Reads the configured printers again.
    void Refresh();

    int Count() const noexcept { return static_cast<int>(printers_.size()); }
    // The printer at `index` (0 <= index < Count()).
    const PrinterDescription& At(int index) const { return printers_.at(static_cast<size_t>(index)); }
    std::vector<std::string> Names() const;
    // What the user is shown for each printer, index for index with Names
    // (PrinterCaption).
    std::vector<std::string> Captions() const;
    // Index of the printer named `name` without regard to case; -1 when
    // there is none.
    int IndexOf(std::string_view name) const noexcept;
    int DefaultIndex() const noexcept { return defaultIndex_; }

    // Opens the printer named `name` (without regard to case). Raises
    // EPrinterError 1801 "The printer name is invalid." when no such
    // printer is installed now.
    PrinterConnection Open(std::string_view name) const;

private:
    const platform::settings::SettingsStore& store_;
    std::vector<PrinterDescription> printers_;
    int defaultIndex_ = 0;
};

} // namespace platform::print

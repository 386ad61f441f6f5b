// Where the raw jobs of a printer go, read from its port name (the "Port"
// value of the printer's key in the settings store, printer_list.h). The
// rule, tried in this order on the port without its surrounding blanks:
//
//   port                      raw jobs go to                   example
//   "FILE:" + folder          one file per job in the folder   "FILE:/srv/prn"
//   "/" ...                   one file per job in that folder  "/var/spool/dot"
//   "~" or "~/" ...           the same below the home folder   "~/prn"
//   "RODURID" (the PDF port)  nowhere: raw jobs are refused    (1804)
//   anything else             the CUPS queue of that name      "Epson_LQ"
//
// "FILE:" is matched without regard to case and the folder after it may be
// any of the folder forms above (a folder that names neither "/" nor "~"
// is refused, as is "FILE:" with no folder). "~" is the HOME folder.
// A queue name is refused when it is empty or holds a blank, "/" or "#"
// (CUPS does not allow them). Refusals raise EPrinterError: 1804 "The
// specified datatype is invalid." for the PDF printer, 1801 "The printer
// name is invalid." for the other bad ports, naming the port.
//
// Pure functions; safe from any thread (they read the HOME environment
// variable).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::print {

// The printer does not take the RAW data type (the PDF printer).
inline constexpr uint32_t kErrorInvalidDatatype = 1804;

enum class RawPortKind : uint8_t { Folder, CupsQueue };

struct RawPort {
    RawPortKind Kind = RawPortKind::CupsQueue;
    // The folder (with "~" expanded, no trailing "/" unless it is "/"), or
    // the queue name.
    std::string Target;

    friend bool operator==(const RawPort&, const RawPort&) = default;
};

// The destination of the port `port`; see the table above. `home` is the
// home folder "~" stands for.
RawPort ParseRawPort(std::string_view port, std::string_view home);
// As above with the HOME environment variable ("/" when unset).
RawPort ParseRawPort(std::string_view port);

} // namespace platform::print

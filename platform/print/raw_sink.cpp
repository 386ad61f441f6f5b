// OpenRawSink: the raw sink of a printer, chosen by its port.
#include "platform/print/raw_sink.h"

#include "platform/files/file_errors.h"
#include "platform/print/printer_description.h"
#include "platform/print/printer_errors.h"
#include "platform/print/raw_cups_sink.h"
#include "platform/print/raw_file_sink.h"
#include "platform/print/raw_port.h"

#include <cerrno>
#include <sys/stat.h>

namespace platform::print {

std::unique_ptr<RawSink> OpenRawSink(const PrinterDescription& printer) {
    RawPort port = ParseRawPort(printer.PortName);
    if (port.Kind == RawPortKind::CupsQueue) return std::make_unique<RawCupsSink>(std::move(port.Target));
    struct stat status {};
    int error = 0;
    if (::stat(port.Target.c_str(), &status) != 0) error = errno;
    else if (!S_ISDIR(status.st_mode)) error = ENOTDIR;
    if (error != 0)
        throw EPrinterError(static_cast<uint32_t>(error),
                            "Cannot open print folder \"" + port.Target + "\". " + platform::SystemErrorMessage(error));
    return std::make_unique<RawFileSink>(std::move(port.Target));
}

} // namespace platform::print

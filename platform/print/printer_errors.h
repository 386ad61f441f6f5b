// EPrinterError: a printer could not be opened or its description read, or
// a printer index was out of range. It carries the platform's error number
// (1801 "The printer name is invalid.", 13 "The data is invalid.") so that
// callers can report it as the system would. Any thread may throw it.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>

namespace platform::print {

inline constexpr uint32_t kErrorInvalidData = 13;
inline constexpr uint32_t kErrorInvalidPrinterName = 1801;

class EPrinterError : public Exception {
public:
    EPrinterError(uint32_t errorCode, std::string message) : Exception(std::move(message)), errorCode_(errorCode) {}
    // The platform's error number; 0 for a refusal of the printer object
    // itself ("Printer index out of range").
    uint32_t ErrorCode() const noexcept { return errorCode_; }

private:
    uint32_t errorCode_;
};

} // namespace platform::print

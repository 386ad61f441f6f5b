// Base exception classes of the platform layer: every failure raised by the
// system is an Exception with a message and a help context; the derived
// classes name the platform's own failure kinds (conversion, arithmetic,
// memory, silent abort). Thread-safe to construct and throw from any thread.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace platform {

class Exception : public std::exception {
public:
    explicit Exception(std::string message, int helpContext = 0)
        : message_(std::move(message)), helpContext_(helpContext) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }
    int HelpContext() const noexcept { return helpContext_; }

private:
    std::string message_;
    int helpContext_;
};

// Text that does not convert to the requested type ("'x' is not a valid
// integer value"), an invalid date, a bad format string.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Integer arithmetic that overflows where the platform checks it.
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Integer overflow") {}
};

// Integer division by zero.
class EDivByZero : public Exception {
public:
    EDivByZero() : Exception("Division by zero") {}
};

// Floating-point division by zero.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

// Floating-point result too large for its type.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// Floating-point operation without a defined result (0/0, NaN conversions).
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// Allocation failed.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

// A silent cancel: the user has already been told; callers unwind without
// showing anything further.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

} // namespace platform

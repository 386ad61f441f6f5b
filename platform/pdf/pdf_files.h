// What the program does to PDF files that are already written: protects one
// with a user password (AES-256, so that it opens only with the password),
// appends the pages of one to another, and looks into one (whether a
// password opens it, how many pages it has). Every change is written
// through platform::ReplacingFileWriter: the target holds either its old or
// its new contents in full, and a failure leaves it as it was.
//
// Any thread; the functions keep no state.
#pragma once

#include "platform/base/exception.h"

#include <string>
#include <string_view>

namespace platform::pdf {

// A PDF file could not be read or written. The message names the file and
// says what went wrong, e.g. "Cannot read PDF file \"/tmp/a.pdf\". <text>".
class EPdfError : public Exception {
public:
    using Exception::Exception;
};

// The given password does not open the file (or a protected file was
// opened without one). The message names the file.
class EPdfPasswordError : public EPdfError {
public:
    using EPdfError::EPdfError;
};

// Rewrites `path` protected with `userPassword` (AES-256, 256-bit key; the
// owner password is the same, printing and copying stay allowed). The file
// must not be protected already. An empty password is refused with
// EPdfError, since the file would open without one. Raises EPdfError when
// the file cannot be read, EPdfPasswordError when it is protected, and
// platform::EInOutError when it cannot be written; the file is then left as
// it was.
void ProtectPdfFile(const std::string& path, std::string_view userPassword);

// Appends the pages of `addition` (opened with `additionPassword`) to
// `target` (opened with `targetPassword`). The target keeps its own
// protection, so the appended pages open with the target's password. A
// target that does not exist yet becomes a copy of `addition`, with its
// protection. Raises EPdfPasswordError when a password does not open its
// file, EPdfError when a file cannot be read, platform::EInOutError when the
// target cannot be written; the target is then left as it was.
void AppendPdfFile(const std::string& target, const std::string& addition, std::string_view targetPassword = {},
                   std::string_view additionPassword = {});

// Whether `path` is a PDF file that opens with `password` (an empty
// password opens an unprotected file only). Never raises.
bool PdfOpensWith(const std::string& path, std::string_view password);

// Whether `path` is protected with a password. Raises EPdfError when the
// file cannot be read.
bool PdfIsProtected(const std::string& path);

// The number of pages of `path` opened with `password`. Raises
// EPdfPasswordError / EPdfError as AppendPdfFile.
int PdfPageCount(const std::string& path, std::string_view password = {});

} // namespace platform::pdf

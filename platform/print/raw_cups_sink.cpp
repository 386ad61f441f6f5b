// RawCupsSink: raw jobs through libcups.
#include "platform/print/raw_cups_sink.h"

#include "platform/files/file_errors.h"
#include "platform/print/printer_errors.h"

#include <cerrno>
#include <cups/cups.h>

namespace platform::print {
namespace {

// How long a connection to the print server may take to open.
constexpr int kCupsConnectMilliseconds = 30000;

std::string CupsServerError() {
    const char* text = cupsLastErrorString();
    return text && *text ? std::string(text) : std::string("The print server refused the job.");
}

} // namespace

RawCupsSink::RawCupsSink(std::string queue, std::string server) : queue_(std::move(queue)), server_(std::move(server)) {}

RawCupsSink::~RawCupsSink() { Abort(); }

http_t* RawCupsSink::Connect() const {
    const std::string server = server_.empty() ? std::string(cupsServer()) : server_;
    errno = 0;
    http_t* http = httpConnect2(server.c_str(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kCupsConnectMilliseconds, nullptr);
    if (!http) {
        const int error = errno ? errno : ECONNREFUSED;
        throw EPrinterError(static_cast<uint32_t>(error),
                            "Cannot reach the print server \"" + server + "\". " + platform::SystemErrorMessage(error));
    }
    return http;
}

void RawCupsSink::DropAndRaiseServerError() {
    const auto status = static_cast<uint32_t>(cupsLastError());
    const std::string message = CupsServerError();
    Abort();
    throw EPrinterError(status, message);
}

void RawCupsSink::StartDoc(std::string_view title) {
    if (http_) throw EPrinterError(EBUSY, "A job is open already on the printer.");
    abortFailure_.clear();
    http_ = Connect();
    const std::string name(title);
    job_ = cupsCreateJob(http_, queue_.c_str(), name.c_str(), 0, nullptr);
    if (job_ == 0) DropAndRaiseServerError();
    if (cupsStartDocument(http_, queue_.c_str(), job_, name.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
        DropAndRaiseServerError();
}

void RawCupsSink::Write(std::span<const uint8_t> bytes) {
    if (!http_) throw EPrinterError(EBADF, "No job is open on the printer.");
    if (bytes.empty()) return;
    if (cupsWriteRequestData(http_, reinterpret_cast<const char*>(bytes.data()), bytes.size()) != HTTP_STATUS_CONTINUE)
        DropAndRaiseServerError();
}

void RawCupsSink::EndDoc() {
    if (!http_) throw EPrinterError(EBADF, "No job is open on the printer.");
    if (cupsFinishDocument(http_, queue_.c_str()) != IPP_STATUS_OK) DropAndRaiseServerError();
    httpClose(http_);
    http_ = nullptr;
    job_ = 0;
}

void RawCupsSink::Abort() noexcept {
    if (!http_) return;
    // Closing the connection mid-document ends the upload; the job itself
    // is cancelled over a fresh connection.
    httpClose(http_);
    http_ = nullptr;
    const int job = job_;
    job_ = 0;
    if (job == 0) return;
    try {
        http_t* http = Connect();
        const ipp_status_t status = cupsCancelJob2(http, queue_.c_str(), job, 0);
        const std::string message = CupsServerError();
        httpClose(http);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_POSSIBLE)
            abortFailure_ = "(Error " + std::to_string(static_cast<int>(status)) + ") " + message;
    } catch (const EPrinterError& error) {
        abortFailure_ = "(Error " + std::to_string(error.ErrorCode()) + ") " + error.Message();
    } catch (...) {
        abortFailure_ = "The print job " + std::to_string(job) + " could not be cancelled.";
    }
}

} // namespace platform::print

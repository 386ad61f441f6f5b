// RawCupsSink: the raw sink of a printer whose port names a CUPS queue
// (raw_port.h). Each job is a CUPS job of one document in the raw format
// ("application/vnd.cups-raw"): the queue's filters leave the bytes as
// they are. The job goes over its own connection to the print server,
// opened at StartDoc: create the job, start its document, stream the
// writes, finish the document at EndDoc. Abort (or a failed call, or the
// sink destroyed with a job open) drops the connection mid-document and
// cancels the job on a second connection; a cancellation the server
// refuses is kept for AbortFailure, since the job may then still print.
//
// Failures raise EPrinterError: the server could not be reached (the
// errno value and "Cannot reach the print server \"<server>\". <system
// text>"), or the server refused a step (the IPP status and the server's
// text, e.g. "The printer or class does not exist.").
//
// One thread per sink.
#pragma once

#include "platform/print/raw_sink.h"

#include <string>
#include <string_view>

typedef struct _http_s http_t;

namespace platform::print {

class RawCupsSink final : public RawSink {
public:
    // Jobs to the queue `queue` of the print server `server` (a host name,
    // "host:port" or a domain socket's path); an empty `server` is the
    // user's own (CUPS_SERVER, client.conf, else the local scheduler).
    explicit RawCupsSink(std::string queue, std::string server = {});
    ~RawCupsSink() override;
    RawCupsSink(const RawCupsSink&) = delete;
    RawCupsSink& operator=(const RawCupsSink&) = delete;

    void StartDoc(std::string_view title) override;
    void Write(std::span<const uint8_t> bytes) override;
    void EndDoc() override;
    void Abort() noexcept override;
    bool Printing() const noexcept override { return http_ != nullptr; }
    std::string AbortFailure() const override { return abortFailure_; }

    const std::string& Queue() const noexcept { return queue_; }

private:
    // A new connection to the server; raises EPrinterError.
    http_t* Connect() const;
    // Drops the job and raises the server's last error.
    [[noreturn]] void DropAndRaiseServerError();

    std::string queue_;
    std::string server_;
    http_t* http_ = nullptr; // the open job's connection
    int job_ = 0;            // the open job's id; 0 before it is created
    std::string abortFailure_;
};

} // namespace platform::print

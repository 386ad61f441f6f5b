// RawSink: the byte stream of one raw print job (dot-matrix text, PCL),
// sent to the printer as it is, past any drawing layer. Which sink serves a
// printer follows its port in the settings store: a folder port writes one
// file per job there, a CUPS queue gets a raw job. A job is StartDoc,
// Write as often as needed, then EndDoc; Abort drops it. Every call
// reports its failure (EPrinterError with the platform's error number and
// text), and a job that did not end (aborted, failed, or destroyed before
// EndDoc) leaves nothing behind. Abort itself cannot raise; a failure to
// drop the job is kept for AbortFailure.
//
// A sink that gathers the job in a block of its own lends that block's free
// room as its put area: TryPut copies a caller's few bytes straight into
// it, without a call through the sink, and Write takes what does not fit.
//
// One thread per sink.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform::print {

struct PrinterDescription;

class RawSink {
public:
    virtual ~RawSink() = default;

    // Begins a job titled `title`.
    virtual void StartDoc(std::string_view title) = 0;
    // Sends `bytes` of the open job.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    // Ends the job: its bytes are complete at the printer (or in its file).
    virtual void EndDoc() = 0;
    // Drops the open job, if any; never raises.
    virtual void Abort() noexcept = 0;
    // Why the last Abort could not drop its job (the job may then still
    // print, or its bytes remain); empty when it did, or before any Abort.
    virtual std::string AbortFailure() const { return {}; }
    // Whether a job is open.
    virtual bool Printing() const noexcept = 0;

    // Copies `bytes` into the put area when they fit with room to spare;
    // false, with nothing sent, when they do not (the caller then Writes
    // them). A sink without a put area takes nothing here but no bytes.
    bool TryPut(std::span<const uint8_t> bytes) noexcept {
        if (bytes.empty()) return true;
        if (bytes.size() >= static_cast<size_t>(putEnd_ - putNext_)) return false;
        std::memcpy(putNext_, bytes.data(), bytes.size());
        putNext_ += bytes.size();
        return true;
    }

protected:
    // The put area: from `next` up to `end` (both null: none).
    void SetPutArea(uint8_t* next, uint8_t* end) noexcept {
        putNext_ = next;
        putEnd_ = end;
    }
    uint8_t* PutNext() const noexcept { return putNext_; }

private:
    uint8_t* putNext_ = nullptr;
    uint8_t* putEnd_ = nullptr;
};

// The sink of `printer` by its port; raises EPrinterError when the printer
// cannot be opened for raw output.
std::unique_ptr<RawSink> OpenRawSink(const PrinterDescription& printer);

} // namespace platform::print

// MemoryRawSink: a raw print sink that keeps each finished job's bytes in
// memory, for tests of the raw printers. It can be told to fail its Nth
// write, its document start or its end (EPrinterError, as a real sink
// reports a failure); an aborted or failed job leaves nothing in Jobs().
// One thread.
#pragma once

#include "platform/print/printer_errors.h"
#include "platform/print/raw_sink.h"

#include <string>
#include <vector>

namespace formkit::testing {

class MemoryRawSink final : public platform::print::RawSink {
public:
    struct Job {
        std::string Title;
        std::string Bytes;
    };

    // The error number and text the failures carry.
    static constexpr uint32_t kFailureCode = 28;
    static constexpr const char* kFailureText = "No space left on device";

    void StartDoc(std::string_view title) override {
        if (failStart_) throw platform::print::EPrinterError(kFailureCode, kFailureText);
        open_ = true;
        title_ = std::string(title);
        bytes_.clear();
    }
    void Write(std::span<const uint8_t> bytes) override {
        if (!open_) throw platform::print::EPrinterError(6, "The handle is invalid.");
        if (++writes_ == failWrite_) throw platform::print::EPrinterError(kFailureCode, kFailureText);
        bytes_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void EndDoc() override {
        if (!open_) throw platform::print::EPrinterError(6, "The handle is invalid.");
        if (failEnd_) throw platform::print::EPrinterError(kFailureCode, kFailureText);
        jobs_.push_back({title_, bytes_});
        open_ = false;
        bytes_.clear();
    }
    void Abort() noexcept override {
        if (open_) ++aborted_;
        open_ = false;
        bytes_.clear();
    }
    bool Printing() const noexcept override { return open_; }

    // The `n`th write (1-based, counted over the sink's life) fails.
    void FailWrite(int n) { failWrite_ = n; }
    void FailStart() { failStart_ = true; }
    void FailEnd() { failEnd_ = true; }

    const std::vector<Job>& Jobs() const { return jobs_; }
    // The bytes of the open job so far.
    const std::string& OpenBytes() const { return bytes_; }
    int Writes() const { return writes_; }
    int Aborted() const { return aborted_; }

private:
    std::vector<Job> jobs_;
    std::string title_;
    std::string bytes_;
    bool open_ = false;
    int writes_ = 0;
    int failWrite_ = 0;
    bool failStart_ = false;
    bool failEnd_ = false;
    int aborted_ = 0;
};

} // namespace formkit::testing

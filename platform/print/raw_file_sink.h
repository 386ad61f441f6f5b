// RawFileSink: the raw sink of a printer whose port names a folder
// (raw_port.h): every job becomes one file in that folder, for a spooler,
// a printer share or a person to pick up.
//
// A job's bytes go to a temporary file "~qyjob-<process>-<n>.tmp" in the
// folder, which only EndDoc, after flushing it to the disk, renames to the
// job's name: the title with the characters a file name cannot hold
// ("/\:*?"<>|" and control characters) made "_", blanks and dots at its
// ends dropped, cut to 100 characters ("job" when nothing remains), and
// ".prn"; " (2)", " (3)" ... before ".prn" when a file of that name is
// there already. A job that does not end (Abort, a failed call, or the sink
// destroyed first) removes its temporary file; so does a failed EndDoc. A
// finished file is never replaced.
//
// Writes are gathered into 64 KiB blocks, so a failure of the system may
// surface at a later Write or at EndDoc; either way the call raises
// EPrinterError with the errno value and the file layer's text ("Cannot
// write file \"<temporary name>\". No space left on device") and the job is
// dropped. A second StartDoc while a job is open raises EPrinterError
// (EBUSY) and leaves that job as it is; Write or EndDoc without a job raise
// EPrinterError (EBADF).
//
// One thread per sink. Two sinks (or processes) finishing jobs of the same
// title in one folder at the same moment may pick the same free name; the
// later rename then wins.
#pragma once

#include "platform/print/raw_sink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class File;
class FileSystem;
} // namespace platform

namespace platform::print {

class RawFileSink final : public RawSink {
public:
    // Jobs into `folder` through the operating system's files.
    explicit RawFileSink(std::string folder);
    // Jobs into `folder` through `files` (borrowed; it must outlive the
    // sink).
    RawFileSink(std::string folder, platform::FileSystem& files);
    ~RawFileSink() override;
    RawFileSink(const RawFileSink&) = delete;
    RawFileSink& operator=(const RawFileSink&) = delete;

    void StartDoc(std::string_view title) override;
    void Write(std::span<const uint8_t> bytes) override;
    void EndDoc() override;
    void Abort() noexcept override;
    bool Printing() const noexcept override { return file_ != nullptr; }
    std::string AbortFailure() const override { return abortFailure_; }

    const std::string& Folder() const noexcept { return folder_; }
    // The full name of the last finished job's file; empty before the first.
    const std::string& LastJobFile() const noexcept { return lastJobFile_; }

    // The file name (without folder and number) a job titled `title` gets.
    static std::string JobFileStem(std::string_view title);

private:
    // The bytes gathered in the block.
    size_t Used() const noexcept;
    void Flush();
    // Drops the open job (without raising) and raises `error` as an
    // EPrinterError.
    [[noreturn]] void DropAndRaise(int errorCode, const std::string& message);
    std::string FreeJobName() const;

    std::unique_ptr<platform::FileSystem> ownFiles_;
    platform::FileSystem& files_;
    std::string folder_;
    std::unique_ptr<platform::File> file_;
    std::string temporary_;
    std::string title_;
    // The block being gathered: the job's next bytes, from its start up to
    // the put area (RawSink), which is the rest of the block while a job is
    // open.
    std::vector<uint8_t> buffer_;
    int64_t written_ = 0;
    std::string lastJobFile_;
    std::string abortFailure_;
};

} // namespace platform::print

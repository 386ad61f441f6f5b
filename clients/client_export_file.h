// ExportFileWriter: the output file of the client and recipient exports,
// one comma-text line at a time, each ended by CR LF. The lines gather in
// memory and reach the file in blocks through platform::ReplacingFileWriter,
// so the file is written beside the target and takes the target's place
// only at Commit: an export that fails or is abandoned (the writer
// destroyed without Commit) leaves an existing file byte for byte as it
// was.
//
// One thread uses a writer at a time.
#pragma once

#include "platform/files/file_errors.h"
#include "platform/files/replacing_file_writer.h"

#include <string>
#include <string_view>

namespace clients {

class ExportFileWriter {
public:
    // The line end of the export files.
    static constexpr std::string_view kLineEnd = "\r\n";

    // Starts the file `target` (a path of this system; its folder must
    // exist). Raises platform::EInOutError "Cannot create file" naming the
    // file.
    explicit ExportFileWriter(std::string target);

    // Adds `line` and CR LF. Raises platform::EInOutError "Cannot write
    // file" when a block cannot be written (the disk is full); the target
    // is then left as it was.
    void WriteLine(std::string_view line);
    // Writes what is left and makes the file the target's contents. Raises
    // platform::EInOutError when that fails; the target is left as it was.
    void Commit();

    // Whether `error` is a failure of this file (its temporary file or its
    // target), rather than of something the export read.
    bool IsFailureOfThisFile(const platform::EInOutError& error) const;

private:
    void Flush();

    platform::ReplacingFileWriter file_;
    std::string block_;
};

} // namespace clients

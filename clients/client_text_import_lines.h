// ImportTextLines: the lines of a text file that an import reads, one after
// the other, from the start. A line ends at CR LF, at LF or at a lone CR;
// the line end is not part of the line; the last line needs no line end,
// and a file that ends with a line end has no empty line after it. Bytes
// are passed on as they are (Windows-1252 text).
//
// The file is read through platform::TFileStream in blocks, so a file of
// any size takes little memory. One thread uses a reader at a time.
#pragma once

#include "platform/files/file_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace clients {

class ImportTextLines {
public:
    // Opens `fileName` for reading. Raises platform::EFOpenError "Cannot
    // open file ..." with the file name and the system's text.
    explicit ImportTextLines(const std::string& fileName);

    // Puts the next line into `line` and answers true; answers false at the
    // end of the file (`line` then empty). Raises platform::EInOutError on
    // a read failure.
    bool Next(std::string& line);
    // The lines Next has given so far.
    uint32_t LineCount() const noexcept { return lines_; }

private:
    // Reads the next block; false at the end of the file.
    bool Fill();

    platform::TFileStream stream_;
    std::vector<char> buffer_;
    size_t begin_ = 0;
    size_t end_ = 0;
    uint32_t lines_ = 0;
    bool atEnd_ = false;
    // The previous line ended with CR: a LF at the start of the next block
    // belongs to it.
    bool skipLineFeed_ = false;
};

} // namespace clients

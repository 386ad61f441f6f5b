// The lines of an import's text file (see client_text_import_lines.h).
#include "clients/client_text_import_lines.h"

#include <algorithm>
#include <cstring>

namespace clients {
namespace client_text_import_lines {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

} // namespace
} // namespace client_text_import_lines

ImportTextLines::ImportTextLines(const std::string& fileName)
    : stream_(fileName, platform::fmOpenRead | platform::fmShareDenyNone),
      buffer_(client_text_import_lines::kBlockSize) {}

bool ImportTextLines::Fill() {
    if (atEnd_) return false;
    const int32_t read = stream_.Read(buffer_.data(), static_cast<int32_t>(buffer_.size()));
    begin_ = 0;
    end_ = read > 0 ? static_cast<size_t>(read) : 0;
    if (end_ == 0) atEnd_ = true;
    return end_ > 0;
}

bool ImportTextLines::Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) break;
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (buffer_[begin_] == '\n') {
                ++begin_;
                continue;
            }
        }
        any = true;
        const char* start = buffer_.data() + begin_;
        const char* stop = buffer_.data() + end_;
        const char* lineEnd = std::find_if(start, stop, [](char c) { return c == '\n' || c == '\r'; });
        line.append(start, lineEnd);
        if (lineEnd == stop) {
            begin_ = end_;
            continue;
        }
        begin_ = static_cast<size_t>(lineEnd - buffer_.data()) + 1;
        skipLineFeed_ = *lineEnd == '\r';
        ++lines_;
        return true;
    }
    if (!any) return false;
    ++lines_;
    return true;
}

} // namespace clients

// The progress bar and tray text of a running download.
#include "shell/download_progress.h"

#include <QProgressBar>

#include <algorithm>
#include <climits>

namespace shell {

void DownloadProgress::Reset() {
    total_ = 0;
    scale_ = 1;
    bar_.setRange(0, 0);
    bar_.setValue(0);
}

bool DownloadProgress::Report(int64_t read, int64_t total) {
    bool grew = false;
    if (total > total_) {
        total_ = total;
        scale_ = total / INT_MAX + 1;
        bar_.setRange(0, static_cast<int>(total / scale_));
        grew = true;
    }
    if (total_ > 0) bar_.setValue(static_cast<int>(std::clamp<int64_t>(read, 0, total_) / scale_));
    return grew;
}

std::string DownloadTotalText(int64_t bytes) {
    int64_t kilobytes = bytes / 1024;
    const int64_t rest = bytes % 1024;
    if (rest > 512 || (rest == 512 && kilobytes % 2 != 0)) ++kilobytes;
    return "Total Bytes = " + std::to_string(kilobytes) + " KB";
}

} // namespace shell

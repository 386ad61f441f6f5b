// DownloadProgress: how the download windows show a running download in
// their progress bar. The bar's range follows the largest total the server
// reported (scaled so that totals beyond an int fit); a server that
// reports none leaves the bar at 0 of 0. DownloadTotalText is the tray
// balloon's text of a total. Qt's user-interface thread only.
#pragma once

#include <cstdint>
#include <string>

class QProgressBar;

namespace shell {

class DownloadProgress {
public:
    explicit DownloadProgress(QProgressBar& bar) : bar_(bar) {}

    // Back to 0 of 0, for a new download.
    void Reset();
    // Moves the bar to `read` bytes. A `total` above the largest seen so
    // far becomes the bar's range, and the answer is true: the caller then
    // announces the new total.
    bool Report(int64_t read, int64_t total);
    // The largest total reported since the last Reset (0: none).
    int64_t Total() const noexcept { return total_; }

private:
    QProgressBar& bar_;
    int64_t total_ = 0;
    // The bar counts bytes / scale_.
    int64_t scale_ = 1;
};

// "Total Bytes = " + `bytes` in kilobytes (rounded half to even, as the
// platform rounds) + " KB".
std::string DownloadTotalText(int64_t bytes);

} // namespace shell

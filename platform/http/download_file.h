// DownloadFile: where a download's body goes while it arrives. A new
// temporary file is made in the target's folder (so that the final rename
// stays within one file system); Commit puts it in the target's place, and
// an object that goes without Commit removes its file, so that a failed or
// cancelled download leaves neither a partial file nor a changed target.
//
// Shared by the HTTP clients of this directory; one thread at a time per
// object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::http {

class DownloadFile {
public:
    // Creates the temporary file beside `target` (a path of this system;
    // a bare name stands for the working folder). Raises
    // platform::EInOutError when the folder takes no new file.
    explicit DownloadFile(std::string_view target);
    // Removes the temporary file unless Commit succeeded; errors ignored.
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    // Appends `bytes`. Raises platform::EInOutError ("Cannot write file
    // ...") when the file system refuses them.
    void Write(std::span<const char> bytes);
    // The bytes written so far.
    int64_t Written() const noexcept { return written_; }
    const std::string& TemporaryPath() const noexcept { return temporary_; }

    // Brings the bytes to the disk and renames the temporary file over the
    // target. Raises platform::EInOutError when either fails; the target is
    // then as it was. At most once.
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    int64_t written_ = 0;
    bool committed_ = false;
};

} // namespace platform::http

// The plain peers of the print benchmarks write their job files through
// this, finished the way the program finishes a job's file (the folder
// sink, platform/print/raw_file_sink.h, and the PDF job,
// platform/print/print_document.h), so that both sides of a benchmark pay
// for the same trip to the disk: the bytes go to a temporary file in the
// folder, are flushed and synced (fdatasync) before the file is renamed to
// the job's name, and the folder is synced after the rename. Aborts on a
// failure (a benchmark has nobody to tell). Benchmark threads only.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace qy_bench {

// One job file: Stream() takes the bytes, Finish() puts the file in place.
class PlainJobFile {
public:
    PlainJobFile(const std::string& folder, const std::string& name)
        : folder_(folder), temporary_(folder + "/~plain-" + std::to_string(::getpid()) + ".tmp"),
          target_(folder + "/" + name), out_(std::fopen(temporary_.c_str(), "wb")) {
        if (out_ == nullptr) std::abort();
    }
    ~PlainJobFile() {
        if (out_ != nullptr) {
            std::fclose(out_);
            std::remove(temporary_.c_str());
        }
    }
    PlainJobFile(const PlainJobFile&) = delete;
    PlainJobFile& operator=(const PlainJobFile&) = delete;

    std::FILE* Stream() const noexcept { return out_; }

    void Finish() {
        if (std::fflush(out_) != 0 || ::fdatasync(::fileno(out_)) != 0 || std::fclose(out_) != 0) std::abort();
        out_ = nullptr;
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) std::abort();
        const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) std::abort();
        (void)::fsync(dir); // as the program: the entry's sync is not checked
        ::close(dir);
    }

private:
    std::string folder_;
    std::string temporary_;
    std::string target_;
    std::FILE* out_;
};

// Writes `bytes` in pieces of `piece` bytes as the file `folder`/`name`.
inline void WritePlainJobFile(const std::string& folder, const std::string& name, std::string_view bytes,
                              size_t piece) {
    PlainJobFile file(folder, name);
    for (size_t at = 0; at < bytes.size(); at += piece)
        if (std::fwrite(bytes.data() + at, 1, std::min(piece, bytes.size() - at), file.Stream()) == 0) std::abort();
    file.Finish();
}

} // namespace qy_bench

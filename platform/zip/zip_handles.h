// Owning handles of libzip's archives, sources and open entries: each one
// is released (discarded, freed, closed) when its handle goes, so that an
// archive abandoned half-way writes nothing.
#pragma once

#include <zip.h>

#include <memory>
#include <string>

namespace platform::zip_detail {

struct ArchiveDiscarder {
    void operator()(zip_t* archive) const noexcept { zip_discard(archive); }
};
struct SourceFreer {
    void operator()(zip_source_t* source) const noexcept { zip_source_free(source); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const noexcept { zip_fclose(entry); }
};

using ArchiveHandle = std::unique_ptr<zip_t, ArchiveDiscarder>;
using SourceHandle = std::unique_ptr<zip_source_t, SourceFreer>;
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

// A libzip error record, finished when it goes.
class ErrorRecord {
public:
    ErrorRecord() noexcept { zip_error_init(&error_); }
    explicit ErrorRecord(int code) noexcept { zip_error_init_with_code(&error_, code); }
    ~ErrorRecord() { zip_error_fini(&error_); }
    ErrorRecord(const ErrorRecord&) = delete;
    ErrorRecord& operator=(const ErrorRecord&) = delete;

    zip_error_t* Get() noexcept { return &error_; }
    int Code() const noexcept { return error_.zip_err; }
    std::string Text() { return zip_error_strerror(&error_); }

private:
    zip_error_t error_;
};

// The text of libzip's error `error` (owned by an archive, a source or an
// entry).
inline std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

} // namespace platform::zip_detail

// The export output file written beside its target (see
// client_export_file.h).
#include "clients/client_export_file.h"

#include <cstdint>
#include <utility>

namespace clients {
namespace client_export_file {
namespace {

// Lines gather until the block holds this much, then go to the file in one
// write.
constexpr size_t kBlockSize = 64 * 1024;

} // namespace
} // namespace client_export_file

ExportFileWriter::ExportFileWriter(std::string target) : file_(std::move(target)) {
    block_.reserve(client_export_file::kBlockSize + 1024);
}

void ExportFileWriter::WriteLine(std::string_view line) {
    block_.append(line);
    block_.append(kLineEnd);
    if (block_.size() >= client_export_file::kBlockSize) Flush();
}

void ExportFileWriter::Flush() {
    if (block_.empty()) return;
    file_.Write(block_.data(), static_cast<int32_t>(block_.size()));
    block_.clear();
}

void ExportFileWriter::Commit() {
    Flush();
    file_.Commit();
}

bool ExportFileWriter::IsFailureOfThisFile(const platform::EInOutError& error) const {
    return error.FileName() == file_.TemporaryPath() || error.FileName() == file_.TargetPath();
}

} // namespace clients

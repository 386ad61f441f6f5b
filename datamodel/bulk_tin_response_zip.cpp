// Extracting a bulk TIN matching response archive (see
// bulk_tin_response_zip.h).
#include "datamodel/bulk_tin_response_zip.h"

#include "datamodel/bulk_tin_response_file.h"
#include "platform/files/case_insensitive_path.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/zip/zip_error.h"
#include "platform/zip/zip_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace datamodel {

namespace {

// The folder part of `path` with its final separator; empty without one.
std::string ResponseZipFolder(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

void ResponseZipWrite(const std::string& target, const std::string& bytes) {
    platform::ReplacingFileWriter writer(target);
    constexpr size_t kChunk = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    for (size_t done = 0; done < bytes.size();) {
        const size_t count = std::min(kChunk, bytes.size() - done);
        writer.WriteBuffer(bytes.data() + done, static_cast<int32_t>(count));
        done += count;
    }
    writer.Commit();
}

} // namespace

bool IsSafeBulkTinEntryName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\:") == std::string_view::npos &&
           std::none_of(name.begin(), name.end(), [](char c) { return c == '\0'; });
}

BulkTinZipExtraction ExtractBulkTinResponseZip(const std::string& archivePath, std::string_view password) {
    platform::ZipContents contents = platform::ReadZip(archivePath, password);
    for (const platform::ZipEntry& entry : contents.Entries)
        if (!IsSafeBulkTinEntryName(entry.Name))
            throw platform::EZipError("The archive " + archivePath + " holds the entry \"" + entry.Name +
                                      "\", which is not a plain file name; nothing was extracted");
    const std::string folder = ResponseZipFolder(archivePath);
    BulkTinZipExtraction extraction;
    extraction.Skipped = std::move(contents.Skipped);
    for (const platform::ZipEntry& entry : contents.Entries) {
        const std::string target = folder + entry.Name;
        ResponseZipWrite(target, entry.Bytes);
        extraction.Written.push_back(target);
    }
    return extraction;
}

std::string BulkTinTextFileOfArchive(std::string_view archivePath) {
    const std::string text = BulkTinFileWithExtension(archivePath, ".TXT");
    const std::string onDisk = platform::FindPathIgnoringCase(text);
    return onDisk.empty() ? text : onDisk;
}

} // namespace datamodel

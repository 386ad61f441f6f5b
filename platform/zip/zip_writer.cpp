// The single-entry archive: libzip builds it in memory from the source
// file, and the finished bytes go to the disk through a ReplacingFileWriter.
#include "platform/zip/zip_writer.h"

#include "platform/files/replacing_file_writer.h"
#include "platform/zip/zip_error.h"
#include "platform/zip/zip_handles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

using zip_detail::ArchiveHandle;
using zip_detail::ErrorRecord;
using zip_detail::SourceHandle;

std::string ZipWriterBaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void RaiseZipWriteError(const std::string& archivePath, const std::string& why) {
    throw EZipError("Cannot write the archive \"" + archivePath + "\": " + why);
}

// Copies the archive that libzip finished in `buffer` to `archivePath`.
void ZipWriterStore(zip_source_t* buffer, const std::string& archivePath) {
    if (zip_source_open(buffer) != 0)
        RaiseZipWriteError(archivePath, zip_detail::ErrorText(zip_source_error(buffer)));
    struct Closer {
        zip_source_t* source;
        ~Closer() { zip_source_close(source); }
    } closer{buffer};
    ReplacingFileWriter writer(archivePath);
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const zip_int64_t read = zip_source_read(buffer, chunk.data(), chunk.size());
        if (read < 0) RaiseZipWriteError(archivePath, zip_detail::ErrorText(zip_source_error(buffer)));
        if (read == 0) break;
        writer.WriteBuffer(chunk.data(), static_cast<int32_t>(read));
    }
    writer.Commit();
}

} // namespace

void WriteSingleFileZip(const std::string& sourcePath, const std::string& archivePath, std::string_view password) {
    struct stat info {};
    if (::stat(sourcePath.c_str(), &info) != 0)
        throw EZipError("Cannot read the file \"" + sourcePath + "\": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) throw EZipError("Cannot read the file \"" + sourcePath + "\": it is not a file");
    if (static_cast<std::uint64_t>(info.st_size) > kZipMaxEntrySize)
        throw EZipError("The file \"" + sourcePath + "\" is too large for an archive (4 GB at most)");

    ErrorRecord error;
    SourceHandle buffer(zip_source_buffer_create(nullptr, 0, 0, error.Get()));
    if (!buffer) RaiseZipWriteError(archivePath, error.Text());
    // The archive takes a reference of its own; ours keeps the finished
    // bytes readable after zip_close.
    zip_source_keep(buffer.get());
    ArchiveHandle archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, error.Get()));
    if (!archive) {
        zip_source_free(buffer.get());
        RaiseZipWriteError(archivePath, error.Text());
    }

    // From offset 0, length -1: the whole file.
    SourceHandle file(zip_source_file_create(sourcePath.c_str(), 0, -1, error.Get()));
    if (!file) throw EZipError("Cannot read the file \"" + sourcePath + "\": " + error.Text());
    const std::string name = ZipWriterBaseName(sourcePath);
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), file.get(), ZIP_FL_ENC_GUESS);
    if (index < 0) RaiseZipWriteError(archivePath, zip_detail::ErrorText(zip_get_error(archive.get())));
    file.release(); // the archive owns it now
    const auto entry = static_cast<zip_uint64_t>(index);
    const std::string key(password);
    if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, 1) != 0 ||
        zip_file_set_mtime(archive.get(), entry, info.st_mtime, 0) != 0 ||
        (!key.empty() && zip_file_set_encryption(archive.get(), entry, ZIP_EM_TRAD_PKWARE, key.c_str()) != 0))
        RaiseZipWriteError(archivePath, zip_detail::ErrorText(zip_get_error(archive.get())));
    if (zip_close(archive.get()) != 0) {
        const std::string why = zip_detail::ErrorText(zip_get_error(archive.get()));
        // A source that cannot be read shows only now, when it is compressed.
        throw EZipError("Cannot pack the file \"" + sourcePath + "\" into \"" + archivePath + "\": " + why);
    }
    archive.release(); // closed: the handle is gone
    ZipWriterStore(buffer.get(), archivePath);
}

} // namespace platform

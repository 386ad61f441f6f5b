// Reading archives on libzip: the directory is checked for consistency on
// opening, and every entry is read in full so that its checksum is checked.
// An encrypted entry that fails with a wrong or missing password, a bad
// checksum or undecodable data counts as not opened by the password: the
// traditional cipher's one check byte lets about one wrong password in 256
// through, which then shows only as garbage.
#include "platform/zip/zip_reader.h"

#include "platform/zip/zip_error.h"
#include "platform/zip/zip_handles.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

using zip_detail::ArchiveHandle;
using zip_detail::EntryHandle;
using zip_detail::ErrorRecord;

[[noreturn]] void RaiseZipOpenError(const std::string& path, int code) {
    switch (code) {
    case ZIP_ER_NOENT:
        throw EZipError("The archive \"" + path + "\" does not exist");
    case ZIP_ER_NOZIP:
        throw EZipError("The file \"" + path + "\" is not a ZIP archive");
    case ZIP_ER_INCONS:
        throw EZipError("The archive \"" + path + "\" is damaged");
    default: {
        ErrorRecord error(code);
        throw EZipError("Cannot open the archive \"" + path + "\": " + error.Text());
    }
    }
}

[[noreturn]] void RaiseZipEntryError(const std::string& path, const std::string& name, zip_error_t* error) {
    throw EZipError("The archive \"" + path + "\" is damaged: its entry \"" + name +
                    "\" cannot be read (" + zip_detail::ErrorText(error) + ")");
}

bool ZipPasswordMisfit(int code) {
    return code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD || code == ZIP_ER_CRC || code == ZIP_ER_ZLIB ||
           code == ZIP_ER_COMPRESSED_DATA;
}

// Entry data is read in pieces of this size; a declared size reserves at
// most this much up front, whatever a damaged directory claims.
constexpr std::size_t kZipReadChunk = 1 << 20;

} // namespace

ZipContents ReadZip(const std::string& archivePath, std::string_view password) {
    int code = 0;
    ArchiveHandle archive(zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) RaiseZipOpenError(archivePath, code);
    const std::string key(password);
    const char* keyText = key.empty() ? nullptr : key.c_str();

    ZipContents contents;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto at = static_cast<zip_uint64_t>(index);
        zip_stat_t info;
        zip_stat_init(&info);
        if (zip_stat_index(archive.get(), at, 0, &info) != 0 || (info.valid & ZIP_STAT_NAME) == 0)
            RaiseZipEntryError(archivePath, "#" + std::to_string(index + 1), zip_get_error(archive.get()));
        std::string name = info.name;
        if (!name.empty() && name.back() == '/') continue;
        const bool encrypted =
            (info.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && info.encryption_method != ZIP_EM_NONE;

        EntryHandle entry(zip_fopen_index_encrypted(archive.get(), at, 0, keyText));
        if (!entry) {
            zip_error_t* error = zip_get_error(archive.get());
            if (encrypted && ZipPasswordMisfit(zip_error_code_zip(error))) {
                zip_error_clear(archive.get());
                contents.Skipped.push_back(std::move(name));
                continue;
            }
            RaiseZipEntryError(archivePath, name, error);
        }
        std::string bytes;
        if ((info.valid & ZIP_STAT_SIZE) != 0)
            bytes.reserve(static_cast<std::size_t>(std::min<zip_uint64_t>(info.size, kZipReadChunk)));
        bool misfit = false;
        for (;;) {
            const std::size_t filled = bytes.size();
            bytes.resize(filled + kZipReadChunk);
            const zip_int64_t read = zip_fread(entry.get(), bytes.data() + filled, kZipReadChunk);
            if (read < 0) {
                zip_error_t* error = zip_file_get_error(entry.get());
                if (!encrypted || !ZipPasswordMisfit(zip_error_code_zip(error)))
                    RaiseZipEntryError(archivePath, name, error);
                misfit = true;
                break;
            }
            bytes.resize(filled + static_cast<std::size_t>(read));
            if (read == 0) break;
        }
        if (misfit) {
            contents.Skipped.push_back(std::move(name));
            continue;
        }
        contents.Entries.push_back(ZipEntry{std::move(name), std::move(bytes)});
    }
    return contents;
}

} // namespace platform

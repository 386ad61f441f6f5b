// The zlib coder of backup archive blocks: one deflate and one inflate
// stream per coder, reset for each 16,384-byte block, so that a run of
// thousands of blocks allocates zlib's tables once. Each block still is a
// complete zlib stream of its own (header, deflate data, Adler-32).
#include "shell/backup/backup_file_internal.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace shell {
namespace {

// The component's allocation routines for zlib.
voidpf BackupZlibAlloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
void BackupZlibFree(voidpf, voidpf address) { std::free(address); }

z_stream BackupNewZStream() {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    stream.zalloc = BackupZlibAlloc;
    stream.zfree = BackupZlibFree;
    stream.opaque = nullptr;
    return stream;
}

[[noreturn]] void BackupZlibCannotStart() {
    throw EBackupArchiveError(kBackupErrorCompression, std::string(TBackupFile::ErrorText(kBackupErrorCompression)));
}

} // namespace

struct BackupBlockCoder::Streams {
    int level = 1;
    z_stream deflater = BackupNewZStream();
    z_stream inflater = BackupNewZStream();
    bool deflaterReady = false;
    bool inflaterReady = false;

    ~Streams() {
        if (deflaterReady) deflateEnd(&deflater);
        if (inflaterReady) inflateEnd(&inflater);
    }
};

BackupBlockCoder::BackupBlockCoder(int level) : streams_(std::make_unique<Streams>()) { streams_->level = level; }

BackupBlockCoder::~BackupBlockCoder() = default;

BackupBlockCoder::Packed BackupBlockCoder::Compress(std::span<const uint8_t> block, std::span<uint8_t> out,
                                                    int32_t& packedSize) {
    z_stream& z = streams_->deflater;
    if (!streams_->deflaterReady) {
        if (deflateInit(&z, streams_->level) != Z_OK) BackupZlibCannotStart();
        streams_->deflaterReady = true;
    } else if (deflateReset(&z) != Z_OK) {
        return Packed::Failed;
    }
    z.next_in = const_cast<Bytef*>(block.data());
    z.avail_in = static_cast<uInt>(block.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    if (result == Z_STREAM_END) {
        packedSize = static_cast<int32_t>(z.total_out);
        return Packed::Compressed;
    }
    // Z_OK or Z_BUF_ERROR with the room used up: the stream does not fit.
    if ((result == Z_OK || result == Z_BUF_ERROR) && z.avail_out == 0) return Packed::TooLarge;
    return Packed::Failed;
}

int32_t BackupBlockCoder::Expand(std::span<const uint8_t> block, std::span<uint8_t> out) {
    z_stream& z = streams_->inflater;
    if (!streams_->inflaterReady) {
        if (inflateInit(&z) != Z_OK) BackupZlibCannotStart();
        streams_->inflaterReady = true;
    } else if (inflateReset(&z) != Z_OK) {
        return -1;
    }
    z.next_in = const_cast<Bytef*>(block.data());
    z.avail_in = static_cast<uInt>(block.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    // One complete stream, all of the block, within the room.
    if (result != Z_STREAM_END || z.avail_in != 0) return -1;
    return static_cast<int32_t>(z.total_out);
}

} // namespace shell

// The compressed BLOB stream (see compressed_blob_stream.h).
#include "engine/foundation/compression/compressed_blob_stream.h"

#include "engine/foundation/compression/compression_dispatch.h"
#include "engine/foundation/compression/compression_errors.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/core/memory_manager.h"
#include "engine/foundation/streams/crc32.h"
#include "engine/foundation/streams/stream_routines.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <vector>

namespace zod {
namespace {

// Presents a BLOB value stored inside another stream as a stream of plain bytes, either passed
// straight through or cut into blocks of one header plus compressed data. The constructor loads
// the headers and their image offsets into a table; Read finds a block by dividing the position by
// the block size, and Write sends bytes inside the value to Overwrite and the rest to Append. The
// table, the value's size and position, and the image must stay in step. Compressed access seeks
// the image before each transfer, while plain access relies on the image's own position.
constexpr int32_t HeaderSize = TZODCompressedStreamBlockHeader::StoredSize;
// Caps the buffer of MoveImageBytes, so shifting a long run of blocks costs more passes instead of
// more memory.
constexpr int64_t MoveChunk = 1 << 20;

constexpr const char* PositionMessage = "Cannot set stream position to %d. Position = %d, Size = %d";
constexpr const char* HeaderMessage =
    "Invalid BLOB block header. Position = %d, CompressedSize = %d, UncompressedSize = %d, NextOffset = %d";
constexpr const char* TooSmallMessage = "Stream size = %d too small. Should be at least = %d";
constexpr const char* ReadMessage =
    "Cannot read from stream. Position = %d, Stream size = %d, Block size = %d, Bytes Read = %d";
constexpr const char* WriteMessage =
    "Cannot write to stream. Position = %d, Stream size = %d, Block size = %d, Bytes Write = %d";

ZODBuffer GetZODBuffer(int64_t size) { return ZODBuffer(static_cast<uint8_t*>(MemoryManager().GetMem(size))); }

// The most bytes a block of `compressedSize` bytes can decode to with
// `algorithm`, so that a damaged header cannot make the decoder allocate
// what its bytes can never fill. Deflate codes a 258-byte match in no less
// than two bits (1032 bytes per byte). The PPM coder's most probable symbol
// costs more than 1/3000 bit, so 32768 bytes per byte leaves ample room.
// bzip2 blocks can expand by millions and its adapter decodes in steps
// bounded by the bytes actually produced, so no bound is set here.
int64_t MaxDecodedSize(uint8_t algorithm, int64_t compressedSize) {
    // A zlib block of 100 compressed bytes may claim at most 103200 bytes. The 64-bit product
    // cannot overflow for a size that came from a 32-bit header field.
    switch (algorithm) {
    case caZlib: return compressedSize * 1032;
    case caPPM: return compressedSize * 32768;
    default: return INT64_MAX;
    }
}

// Positions `image` at `target`; the message names the position reached.
void PositionImage(platform::TStream& image, int32_t code, int64_t target) {
    const int64_t reached = image.Seek(target, platform::soFromBeginning);
    if (reached != target) throw EZODException::CreateFmt(code, PositionMessage, target, reached, image.GetSize());
}

} // namespace

// The image is held by pointer and must outlive this object; the descriptor is copied, and later
// changes go to the copy. With newBlob the value starts empty at StartPosition, otherwise the
// descriptor's figures are checked against the image before use.
TZODCompressedBLOBStream::TZODCompressedBLOBStream(platform::TStream& image, const TZODBlobDescriptor& descriptor,
                                                   bool newBlob)
    : image_(&image), descriptor_(descriptor), startPosition_(descriptor.StartPosition),
      level_(descriptor.Level), algorithm_(descriptor.Algorithm) {
    PositionImage(*image_, kErrBlobStartPosition, startPosition_);
    // A stored value's image lies inside its stream; a start beyond the end
    // would make the first write extend the stream up to it.
    if (!newBlob && startPosition_ > image_->GetSize())
        throw EZODException::CreateFmt(kErrBlobImageTooSmall, TooSmallMessage, image_->GetSize(), startPosition_);
    // Runs for plain values too. A compressed value sets it again below, once a missing block size
    // has been filled in.
    SetBlockSize(descriptor_.BlockSize);
    if (Compressed()) {
        if (newBlob) {
            // Only a new value may come without a block size; a stored one with 0 fails the next
            // check.
            if (descriptor_.BlockSize == 0) descriptor_.BlockSize = BlockSizeForLevel(level_);
            descriptor_.BlockCount = 0;
        }
        // Read, Append, Overwrite and Truncate divide by the block size, so zero or a negative
        // number must not get past this point.
        if (descriptor_.BlockSize <= 0)
            throw EZODException::CreateFmt(kErrBlobDescriptorDamaged, "Invalid BLOB block size = %d",
                                           descriptor_.BlockSize);
        SetBlockSize(descriptor_.BlockSize);
        // Needs the image at startPosition_, where PositionImage left it. For a new value
        // BlockCount is 0, so no header is read.
        LoadHeaders();
        position_ = 0;
        currentBlock_ = 0;
    } else {
        // Plain reads and writes go wherever the image stands, so it has to start at the value's
        // first byte.
        PositionImage(*image_, kErrBlobPlainStartPosition, startPosition_);
        if (newBlob) {
            uncompressedSize_ = compressedSize_ = 0;
        } else {
            uncompressedSize_ = compressedSize_ = descriptor_.UncompressedSize;
            if (uncompressedSize_ < 0)
                throw EZODException::CreateFmt(kErrBlobDescriptorDamaged, "Invalid BLOB size = %d", uncompressedSize_);
            const int64_t imageSize = image_->GetSize();
            // Compared by subtraction, because adding an unchecked size to the start could
            // overflow; the message caps its sum at INT64_MAX for the same reason. With a
            // 1000-byte image, start 200 and size 900, 800 < 900 raises and reports 1100 as the
            // size needed.
            if (imageSize - startPosition_ < uncompressedSize_)
                throw EZODException::CreateFmt(kErrBlobImageTooSmall, TooSmallMessage, imageSize,
                                               uncompressedSize_ > INT64_MAX - startPosition_
                                                   ? INT64_MAX
                                                   : startPosition_ + uncompressedSize_);
        }
    }
    // For a compressed value this replaces the stored size with the sum of the block headers, so
    // the headers decide how long the value is.
    descriptor_.UncompressedSize = uncompressedSize_;
    SizesChanged();
}

// Reads the BlockCount headers of the image into Headers, summing the sizes.
void TZODCompressedBLOBStream::LoadHeaders() {
    uncompressedSize_ = compressedSize_ = 0;
    if (image_->GetPosition() != startPosition_)
        throw EZODException::CreateFmt(kErrBlobHeadersPosition, PositionMessage, startPosition_, image_->GetPosition(),
                                       image_->GetSize());
    headers_.SetSize(0);
    std::array<uint8_t, HeaderSize> stored{};
    // BlockCount is not checked up front: an accepted block moves on by at least a header and one
    // byte, so a count that is too high ends in an error when the image runs out.
    for (int64_t i = 0; i < descriptor_.BlockCount; ++i) {
        const int64_t at = image_->GetPosition();
        const int64_t imageSize = image_->GetSize();
        if (imageSize - at < HeaderSize)
            throw EZODException::CreateFmt(kErrBlobBlockBeyondImage, TooSmallMessage, imageSize, at + HeaderSize);
        LoadDataFromStream(stored.data(), HeaderSize, *image_, kErrBlobBlockBeyondImage);
        const TZODCompressedStreamBlockHeader header = TZODCompressedStreamBlockHeader::Decode(stored);
        // A header whose next offset disagrees with its size would make
        // later blocks alias earlier ones and deliver wrong bytes as good;
        // block lengths other than the layout's would give the value a
        // wrong (even negative) size.
        const bool lastBlock = i == descriptor_.BlockCount - 1;
        // Read finds blocks by division, so all but the last must be full: with 65536-byte blocks
        // a 150000-byte value has lengths 65536, 65536 and 18928. NextOffset counts from the start
        // of its own header, hence the added HeaderSize. The sign of CompressedSize is tested
        // first, so MaxDecodedSize sees a positive number.
        if (header.CompressedSize <= 0 || header.NextOffset != int64_t{header.CompressedSize} + HeaderSize ||
            header.UncompressedSize <= 0 || header.UncompressedSize > BlockSize() ||
            (!lastBlock && header.UncompressedSize != BlockSize()) ||
            header.UncompressedSize > MaxDecodedSize(algorithm_, header.CompressedSize))
            throw EZODException::CreateFmt(kErrBlobDescriptorDamaged, HeaderMessage, at, header.CompressedSize,
                                           header.UncompressedSize, header.NextOffset);
        // The block's compressed bytes must lie inside the image: appends
        // start behind the last block and would extend the stream up to a
        // claimed end far beyond it.
        if (header.NextOffset > imageSize - at)
            throw EZODException::CreateFmt(kErrBlobBlockBeyondImage, TooSmallMessage, imageSize,
                                           at + header.NextOffset);
        uncompressedSize_ += header.UncompressedSize;
        compressedSize_ += header.CompressedSize;
        // The recorded offset is that of the header, not of the data; ReadBlock adds HeaderSize to
        // reach the compressed bytes.
        headers_.Add(header, at);
        // Skips the compressed bytes, which are neither read nor checked here; damage inside them
        // shows up when ReadBlock decodes the block.
        SetStreamPosition(*image_, kErrBlobNextHeaderPosition, at + header.NextOffset);
    }
}

// The uncompressed bytes of block `index` (`length` of them), checked
// against the block layout, the header's length and its CRC-32.
HeapBuffer TZODCompressedBLOBStream::ReadBlock(int64_t index, int32_t& length) {
    length = 0;
    const int64_t count = headers_.Count();
    if (index < 0 || index >= count)
        throw EZODException::CreateFmt(kErrBlobReadSize, "Cannot read from stream. ReadSize = %d", 0);
    const TZODCompressedStreamBlockHeader& header = headers_.Headers()[static_cast<size_t>(index)];
    const int32_t blockSize = BlockSize();
    const bool last = index == count - 1;
    // The same layout rule as in LoadHeaders, tested again because Append, Overwrite and Truncate
    // change the table after loading.
    if (header.UncompressedSize <= 0 || header.UncompressedSize > blockSize ||
        (!last && header.UncompressedSize != blockSize))
        throw EZODException::CreateFmt(kErrBlobBlockSizeMismatch,
                                       "Decompress buffer failed. UncompSize = %d, Header.UncompSize = %d",
                                       blockSize, header.UncompressedSize);

    const int64_t at = headers_.Offsets()[static_cast<size_t>(index)] + HeaderSize;
    const int64_t imageSize = image_->GetSize();
    // The image may have been shortened since its headers were loaded. Testing before the
    // allocation also avoids reserving memory for bytes that are not there.
    if (at + header.CompressedSize > imageSize)
        throw EZODException::CreateFmt(kErrBlobBlockRead, ReadMessage, at, imageSize, header.CompressedSize,
                                       std::max<int64_t>(0, imageSize - at));
    ZODBuffer compressed = GetZODBuffer(header.CompressedSize);
    SetStreamPosition(*image_, kErrBlobBlockRead, at);
    LoadDataFromStream(compressed.get(), header.CompressedSize, *image_, kErrBlobBlockRead);

    HeapBuffer out;
    // Starts as the length the header promises; after decoding it is compared with the header
    // again, so a block that decodes to another length is refused.
    int32_t outSize = header.UncompressedSize;
    if (!DecompressBuffer(algorithm_, std::span<const uint8_t>(compressed.get(), static_cast<size_t>(header.CompressedSize)),
                          out, outSize))
        throw EZODException::CreateFmt(kErrDecompressBufferFailed,
                                       "Decompress buffer failed. CompAlg = %d, InSize = %d, OutSize = %d",
                                       algorithm_, header.CompressedSize, outSize);
    if (outSize != header.UncompressedSize)
        throw EZODException::CreateFmt(kErrBlobBlockSizeMismatch,
                                       "Decompress buffer failed. UncompSize = %d, Header.UncompSize = %d",
                                       outSize, header.UncompressedSize);
    // The checksum covers the uncompressed bytes, as in CompressBlock, so it catches a wrong
    // decoding as well as damaged storage.
    const uint32_t crc = Crc32(0, out.get(), outSize);
    if (crc != header.Crc32)
        throw EZODException::CreateFmt(kErrBlobBlockChecksum,
                                       "Decompress buffer failed. CheckSum = %d, Header.Crc32 = %d", crc,
                                       header.Crc32);
    // Set only on success; after an exception the caller's length is still 0. The returned buffer
    // belongs to the caller, and Overwrite patches it in place.
    length = outSize;
    return out;
}

// Compresses `size` bytes into a new buffer and fills `header` with the
// block's sizes and checksum (NextOffset is the caller's).
HeapBuffer TZODCompressedBLOBStream::CompressBlock(const uint8_t* data, int32_t size,
                                                   TZODCompressedStreamBlockHeader& header) {
    HeapBuffer out;
    int32_t outSize = 0;
    if (!CompressBuffer(algorithm_, level_, std::span<const uint8_t>(data, static_cast<size_t>(size)), out, outSize))
        throw EZODException::CreateFmt(kErrCompressBufferFailed,
                                       "Compress buffer failed. CompAlg = %d, CompMode = %d, InSize = %d, OutSize = %d",
                                       algorithm_, level_, size, outSize);
    header.UncompressedSize = size;
    // Taken from the input rather than the compressed output, to match the check in ReadBlock.
    header.Crc32 = Crc32(0, data, size);
    header.CompressedSize = outSize;
    // The distance from this header to the next, header included: 500 compressed bytes give 500 +
    // HeaderSize. LoadHeaders rejects a header where the two sizes disagree.
    header.NextOffset = int64_t{outSize} + HeaderSize;
    return out;
}

// Writes at the image's current position, so callers seek first. Afterwards the image stands where
// the next header belongs, which Append and Overwrite use to write several blocks in a row. The
// two codes tell a failed header from failed data.
void TZODCompressedBLOBStream::WriteHeaderAndData(const TZODCompressedStreamBlockHeader& header, const uint8_t* data,
                                                  int32_t headerCode, int32_t dataCode) {
    std::array<uint8_t, HeaderSize> stored{};
    header.Encode(stored);
    SaveDataToStream(stored.data(), HeaderSize, *image_, headerCode);
    SaveDataToStream(data, header.CompressedSize, *image_, dataCode);
}

// Compresses and writes block CurrentBlock at its header position.
void TZODCompressedBLOBStream::WriteBlock(const uint8_t* data, int32_t size) {
    // Later blocks are not moved, so currentBlock_ must be the last block; Append calls this for
    // no other. The table entry must already exist, since the block's offset is taken from it.
    const size_t index = static_cast<size_t>(currentBlock_);
    TZODCompressedStreamBlockHeader header = headers_.Headers()[index];
    // Compressed before the table or the image is touched, so a failure here leaves both as they
    // were.
    const HeapBuffer compressed = CompressBlock(data, size, header);
    SetStreamPosition(*image_, kErrBlobBlockPosition, headers_.Offsets()[index]);
    headers_.Headers()[index] = header;
    WriteHeaderAndData(header, compressed.get(), kErrBlobHeaderWrite, kErrBlobDataWrite);
}

// Appends `count` bytes at the end of the value (Position = size).
void TZODCompressedBLOBStream::Append(const uint8_t* data, int64_t count) {
    const int32_t blockSize = BlockSize();
    int64_t done = 0;
    currentBlock_ = std::max<int64_t>(headers_.Count() - 1, 0);
    // Bytes already in the last block. With 65536-byte blocks and position 150000 this is 18928; 0
    // means that the last block is full or the value is empty.
    const int32_t partial = static_cast<int32_t>(position_ % blockSize);
    if (partial > 0) {
        // The last block is partly filled: fill it up and write it again in
        // place; nothing follows it.
        int32_t length = 0;
        const HeapBuffer last = ReadBlock(currentBlock_, length);
        // The size kept for the value and the length of its last block must agree, otherwise the
        // new bytes would land at the wrong offset.
        if (length != partial)
            throw EZODException::CreateFmt(kErrBlobBlockSizeMismatch,
                                           "Decompress buffer failed. UncompSize = %d, Header.UncompSize = %d",
                                           partial, length);
        // Only the bytes the block will hold: the block size comes from the
        // stored descriptor and may be far larger than the value.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(blockSize - partial, count));
        ZODBuffer block = GetZODBuffer(int64_t{partial} + n);
        std::memcpy(block.get(), last.get(), static_cast<size_t>(length));
        std::memcpy(block.get() + partial, data, static_cast<size_t>(n));
        WriteBlock(block.get(), partial + n);
        done = n;
        uncompressedSize_ += n;
        position_ += n;
    }
    if (done < count) {
        const int64_t blocks = headers_.Count();
        // The first byte behind the last block, or the value's start when there are no blocks yet.
        const int64_t next = blocks > 0 ? headers_.Offsets()[static_cast<size_t>(blocks - 1)] +
                                              headers_.Headers()[static_cast<size_t>(blocks - 1)].NextOffset
                                        : startPosition_;
        SetStreamPosition(*image_, kErrBlobAppendPosition, next);
        try {
            while (done < count) {
                // Cuts full blocks until the last one, which keeps the layout that LoadHeaders
                // demands.
                const int32_t n = static_cast<int32_t>(std::min<int64_t>(blockSize, count - done));
                currentBlock_ = headers_.Count();
                // An empty entry goes in first because WriteBlock reads its header and offset from
                // the table; CompressBlock then supplies the real sizes.
                headers_.Add(TZODCompressedStreamBlockHeader{}, image_->GetPosition());
                WriteBlock(data + done, n);
                done += n;
                // Advanced only after the block is written, so an exception leaves size and
                // position at the end of the last whole block.
                uncompressedSize_ += n;
                position_ += n;
            }
        } catch (...) {
            // Keep only the blocks that were written whole.
            headers_.SetSize(currentBlock_);
            currentBlock_ = std::max<int64_t>(currentBlock_ - 1, 0);
            descriptor_.BlockCount = headers_.Count();
            SizesChanged();
            throw;
        }
    }
    descriptor_.BlockCount = headers_.Count();
}

// Moves `length` bytes of the image from `from` to `to` in chunks, in the
// direction that never overwrites bytes still to be moved.
void TZODCompressedBLOBStream::MoveImageBytes(int64_t from, int64_t to, int64_t length) {
    // At least one byte is requested, so a zero length does not ask for an empty allocation.
    ZODBuffer chunk = GetZODBuffer(std::max<int64_t>(1, std::min(length, MoveChunk)));
    int64_t moved = 0;
    while (moved < length) {
        const int64_t n = std::min(length - moved, MoveChunk);
        // Moving up starts at the tail, moving down at the front. For 2500000 bytes the offsets
        // are 1451424, 402848 and 0 going up, and 0, 1048576 and 2097152 going down. Each chunk is
        // read whole before it is written, so source and target may overlap.
        const int64_t offset = to > from ? length - moved - n : moved;
        SetStreamPosition(*image_, kErrBlobBlockRead, from + offset);
        LoadDataFromStream(chunk.get(), static_cast<int32_t>(n), *image_, kErrBlobBlockRead);
        SetStreamPosition(*image_, kErrBlobBlockPosition, to + offset);
        SaveDataToStream(chunk.get(), static_cast<int32_t>(n), *image_, kErrBlobDataWrite);
        moved += n;
    }
}

// Writes `count` bytes inside the value (Position + count <= size): the
// blocks touched are decompressed, patched and compressed again; the
// compressed blocks after them move when the new blocks are longer or
// shorter, and the image is cut when the blocks now end earlier.
void TZODCompressedBLOBStream::Overwrite(const uint8_t* data, int64_t count) {
    const int32_t blockSize = BlockSize();
    const int64_t first = position_ / blockSize;
    // The last byte written decides the block, hence the -1; count must be above 0, which Write
    // ensures. With 65536-byte blocks, position 60000 and count 10000, byte 69999 lies in block 1,
    // so blocks 0 and 1 are rebuilt.
    const int64_t last = (position_ + count - 1) / blockSize;
    const int64_t blocks = headers_.Count();

    // New forms of the touched blocks, made before the image is changed.
    struct Rebuilt {
        TZODCompressedStreamBlockHeader header;
        HeapBuffer data;
    };
    // All new forms are held in memory until the last is ready: their total length must be known
    // before the following blocks can be moved, and a block that fails to decode leaves the image
    // unchanged.
    std::vector<Rebuilt> rebuilt;
    int64_t done = 0;
    int64_t newLength = 0;
    for (int64_t b = first; b <= last; ++b) {
        int32_t length = 0;
        HeapBuffer block = ReadBlock(b, length);
        const int64_t offset = b == first ? position_ - b * blockSize : 0;
        // Bounded by the block's real length, since the last block may be short. In the example
        // above, block 0 takes 5536 bytes at offset 60000 and block 1 takes the other 4464 at
        // offset 0.
        const int64_t n = std::min<int64_t>(length - offset, count - done);
        std::memcpy(block.get() + offset, data + done, static_cast<size_t>(n));
        done += n;
        Rebuilt r{headers_.Headers()[static_cast<size_t>(b)], nullptr};
        r.data = CompressBlock(block.get(), length, r.header);
        // NextOffset includes the header, so the sum is the full space the rebuilt blocks take in
        // the image.
        newLength += r.header.NextOffset;
        rebuilt.push_back(std::move(r));
    }

    auto offsets = headers_.Offsets();
    auto headers = headers_.Headers();
    const int64_t oldStart = offsets[static_cast<size_t>(first)];
    const int64_t oldEnd = offsets[static_cast<size_t>(last)] + headers[static_cast<size_t>(last)].NextOffset;
    // How far the blocks behind must shift. If the old blocks span 1000 to 1400 and the new ones
    // need 450 bytes, delta is 50; if they need 350, it is -50.
    const int64_t delta = oldStart + newLength - oldEnd;
    const int64_t blocksEnd = offsets[static_cast<size_t>(blocks - 1)] + headers[static_cast<size_t>(blocks - 1)].NextOffset;
    if (delta != 0 && last + 1 < blocks) {
        // Must come before the new blocks are written, because longer ones would otherwise run
        // over the blocks behind them.
        MoveImageBytes(oldEnd, oldEnd + delta, blocksEnd - oldEnd);
        // Just the table's offsets change; the moved headers stay valid, since NextOffset is
        // relative to its own header.
        for (int64_t b = last + 1; b < blocks; ++b) offsets[static_cast<size_t>(b)] += delta;
    }
    SetStreamPosition(*image_, kErrBlobBlockPosition, oldStart);
    for (int64_t b = first; b <= last; ++b) {
        Rebuilt& r = rebuilt[static_cast<size_t>(b - first)];
        // Taken from the image as it advances, because rebuilt blocks of new lengths shift the
        // ones after them.
        offsets[static_cast<size_t>(b)] = image_->GetPosition();
        headers[static_cast<size_t>(b)] = r.header;
        WriteHeaderAndData(r.header, r.data.get(), kErrBlobHeaderWrite, kErrBlobDataWrite);
    }
    if (delta < 0) {
        const int64_t newEnd = blocksEnd + delta;
        // Drops everything behind the new end of the blocks, so nothing else may be stored in the
        // image after this value.
        image_->SetSize(newEnd);
        if (image_->GetSize() != newEnd)
            throw EZODException::CreateFmt(kErrBlobImageCut, "Invalid stream size = %d. Should be = %d",
                                           image_->GetSize(), newEnd);
    }
    currentBlock_ = last;
    position_ += count;
}

// A compressed write either takes all of count or raises, while a plain one returns what the image
// accepted. A count of 0 or less writes nothing to a compressed value.
int32_t TZODCompressedBLOBStream::Write(const void* buffer, int32_t count) {
    const uint8_t* data = static_cast<const uint8_t*>(buffer);
    if (!Compressed()) {
        const int32_t written = image_->Write(buffer, count);
        // A plain value reaches to the end of the image: all bytes from startPosition_ on count as
        // its content.
        uncompressedSize_ = image_->GetSize() - startPosition_;
        position_ = image_->GetPosition() - startPosition_;
        descriptor_.UncompressedSize = uncompressedSize_;
        SizesChanged();
        return written;
    }
    if (count <= 0) return 0;
    if (position_ > uncompressedSize_) {
        const int64_t target = position_;
        // Fills the gap with zeros: at size 100 and position 250, 150 zero bytes are added first.
        // Extend calls Write again, but with the position at the value's end, so this branch is
        // not entered a second time.
        SetSize(target);
        if (position_ != target)
            throw EZODException::CreateFmt(kErrBlobExtendPosition, PositionMessage, target, position_,
                                           uncompressedSize_);
        if (uncompressedSize_ != target)
            throw EZODException::CreateFmt(kErrBlobExtendSize, "Invalid stream size = %d. Should be = %d",
                                           uncompressedSize_, target);
    }
    // With size 150000, position 149000 and count 5000, 1000 bytes are overwritten and 4000
    // appended. Overwrite must run first, since it leaves the position at the end, where Append
    // expects it.
    const int64_t inside = std::min<int64_t>(count, uncompressedSize_ - position_);
    if (inside > 0) Overwrite(data, inside);
    if (inside < count) Append(data + inside, count - inside);
    descriptor_.UncompressedSize = uncompressedSize_;
    SizesChanged();
    return count;
}

// Returns fewer bytes than asked when the value ends first, and 0 at or past its end. No decoded
// block is kept between calls, so many small reads decode the same block again each time.
int32_t TZODCompressedBLOBStream::Read(void* buffer, int32_t count) {
    if (!Compressed()) {
        const int32_t read = image_->Read(buffer, count);
        position_ = image_->GetPosition() - startPosition_;
        return read;
    }
    if (count <= 0 || position_ < 0 || position_ >= uncompressedSize_) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const int32_t blockSize = BlockSize();
    currentBlock_ = position_ / blockSize;
    int32_t delivered = 0;
    while (position_ < uncompressedSize_ && delivered < count) {
        int32_t length = 0;
        const HeapBuffer block = ReadBlock(currentBlock_, length);
        const int32_t offset = static_cast<int32_t>(position_ % blockSize);
        // The least of what is left in the block, the request, the value and the decoded data.
        int64_t n = std::min<int64_t>({blockSize - offset, count - delivered, uncompressedSize_ - position_,
                                       int64_t{length} - offset});
        // A step without progress would repeat this loop for ever, so it raises instead.
        if (n <= 0) throw EZODException::CreateFmt(kErrBlobReadSize, "Cannot read from stream. ReadSize = %d", n);
        std::memcpy(out + delivered, block.get() + offset, static_cast<size_t>(n));
        delivered += static_cast<int32_t>(n);
        position_ += n;
        if (delivered < count) ++currentBlock_;
    }
    return delivered;
}

// Offsets from the end are added, so -100 in a 1000-byte value gives 900. An unknown origin leaves
// the position alone.
int64_t TZODCompressedBLOBStream::Seek(int64_t offset, int origin) {
    int64_t target = 0;
    switch (origin) {
    case platform::soFromBeginning: target = offset; break;
    case platform::soFromCurrent: target = position_ + offset; break;
    case platform::soFromEnd: target = uncompressedSize_ + offset; break;
    default: return position_;
    }
    if (Compressed()) {
        // Touches no image bytes. Negative targets become 0, but a position past the end is kept:
        // Read then returns 0, and Write extends the value up to it.
        position_ = target > 0 ? target : 0;
    } else {
        image_->Seek(startPosition_ + target, platform::soFromBeginning);
        // Takes the position the image really reached, which need not be the target.
        position_ = image_->GetPosition() - startPosition_;
    }
    return position_;
}

void TZODCompressedBLOBStream::SetSize(int64_t newSize) {
    if (newSize < 0) newSize = 0;
    if (!Compressed()) {
        image_->SetSize(startPosition_ + newSize);
    } else if (newSize > uncompressedSize_) {
        // Leaves the position at the new end, since Extend appends through Write; Write checks for
        // this when it fills a gap. A cut moves the position only if it lay beyond the new end.
        Extend(newSize);
    } else if (newSize < uncompressedSize_) {
        Truncate(newSize);
    }
    uncompressedSize_ = newSize;
    descriptor_.UncompressedSize = newSize;
    SizesChanged();
    if (position_ > newSize) position_ = newSize;
}

// Appends zero bytes up to `newSize`, in block-size writes.
void TZODCompressedBLOBStream::Extend(int64_t newSize) {
    // Write appends only at the value's end; from an earlier position the zeros would overwrite
    // existing bytes.
    position_ = uncompressedSize_;
    int64_t extension = newSize - uncompressedSize_;
    if (extension <= 0)
        throw EZODException::CreateFmt(kErrBlobExtensionSize,
                                       "Invalid extension size. NewSize = %d, UncompressedSize = %d, ExtensionSize = %d",
                                       newSize, uncompressedSize_, extension);
    const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(BlockSize(), extension));
    // Relies on AllocMem returning cleared memory; these bytes become the content of the value.
    // One block's worth is enough, as the loop writes the same buffer repeatedly.
    const ZODBuffer zeros(static_cast<uint8_t*>(MemoryManager().AllocMem(chunk)));
    while (extension > 0) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(chunk, extension));
        const int64_t before = position_;
        const int32_t written = Write(zeros.get(), n);
        if (written != n)
            throw EZODException::CreateFmt(kErrBlobExtendWrite, WriteMessage, before, uncompressedSize_, n, written);
        extension -= n;
    }
}

// Cuts the value to `newSize` bytes: whole blocks after it are dropped, a
// block it ends inside is compressed again with its first bytes only.
void TZODCompressedBLOBStream::Truncate(int64_t newSize) {
    const int32_t blockSize = BlockSize();
    // With 65536-byte blocks, a cut to 100000 keeps 1 whole block, and rest is 34464, the part of
    // block 1 that stays.
    const int64_t keep = newSize / blockSize;
    const int32_t rest = static_cast<int32_t>(newSize % blockSize);
    TZODCompressedStreamBlockHeader header;
    HeapBuffer compressed;
    if (rest > 0) {
        int32_t length = 0;
        // Must come before the table and the image are shortened: ReadBlock needs the block's
        // entry and its old compressed bytes. A failure here also leaves the value uncut.
        const HeapBuffer block = ReadBlock(keep, length);
        header = headers_.Headers()[static_cast<size_t>(keep)];
        compressed = CompressBlock(block.get(), rest, header);
    }
    headers_.SetSize(keep + (rest > 0 ? 1 : 0));
    descriptor_.BlockCount = headers_.Count();
    currentBlock_ = std::max<int64_t>(headers_.Count() - 1, 0);
    if (rest > 0) {
        const int64_t at = headers_.Offsets()[static_cast<size_t>(keep)];
        // Cuts at the old header of the partly kept block, removing it and all that follows; its
        // shorter form is then written at the new end.
        image_->SetSize(at);
        if (image_->GetSize() != at)
            throw EZODException::CreateFmt(kErrBlobImageCut, "Invalid stream size = %d. Should be = %d",
                                           image_->GetSize(), at);
        SetStreamPosition(*image_, kErrBlobImageEndPosition, image_->GetSize());
        headers_.Offsets()[static_cast<size_t>(keep)] = image_->GetPosition();
        headers_.Headers()[static_cast<size_t>(keep)] = header;
        std::array<uint8_t, HeaderSize> stored{};
        header.Encode(stored);
        if (image_->Write(stored.data(), HeaderSize) != HeaderSize)
            throw EZODException(kErrBlobCutHeaderWrite, "Error writing to stream");
        if (image_->Write(compressed.get(), header.CompressedSize) != header.CompressedSize)
            throw EZODException(kErrBlobCutDataWrite, "Error writing to stream");
    }
}

// Recomputes the compressed size and the compression rate.
void TZODCompressedBLOBStream::SizesChanged() {
    if (!Compressed()) {
        compressedSize_ = uncompressedSize_;
        compressionRate_ = 0;
        return;
    }
    compressedSize_ = 0;
    // Counts compressed data without the block headers, so the image is longer than this sum. The
    // whole table is walked on each call, which adds to the cost of every compressed Write.
    for (const TZODCompressedStreamBlockHeader& h : headers_.Headers()) compressedSize_ += h.CompressedSize;
    // The percentage saved: 150000 bytes stored in 45000 give 70. It is negative when the data
    // grew, and 0 for an empty value, which also avoids dividing by zero.
    compressionRate_ = uncompressedSize_ > 0
                           ? (1.0 - static_cast<double>(compressedSize_) / static_cast<double>(uncompressedSize_)) * 100.0
                           : 0.0;
}

} // namespace zod

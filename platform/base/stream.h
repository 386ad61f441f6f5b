// TStream: the platform's abstract byte stream with a 64-bit size and
// position, and TMemoryStream, a stream over a growable block of memory.
// Streams are not thread-safe; one thread uses a stream at a time.
#pragma once

#include "platform/base/exception.h"

#include <cstdint>
#include <vector>

namespace platform {

// Seek origins.
enum : int { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

// File open modes: an access mode or'ed with a sharing mode, or fmCreate.
enum : uint16_t {
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareCompat = 0x0000,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyRead = 0x0030,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFFFF,
};

class EStreamError : public Exception {
public:
    using Exception::Exception;
};
class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};
class EWriteError : public EStreamError {
public:
    EWriteError() : EStreamError("Stream write error") {}
};

class TStream {
public:
    virtual ~TStream() = default;

    virtual int64_t GetSize();
    virtual void SetSize(int64_t newSize) = 0;
    // Reads up to `count` bytes; answers how many were read (0 at the end).
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes `count` bytes; answers how many were written.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Moves the position; answers the new position.
    virtual int64_t Seek(int64_t offset, int origin) = 0;

    int64_t GetPosition() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t position) { Seek(position, soFromBeginning); }

    // Read or write exactly `count` bytes; EReadError / EWriteError otherwise.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);

    // Copies `count` bytes of `source` from its position (the whole of
    // `source` from its start when count is 0); answers the bytes copied.
    int64_t CopyFrom(TStream& source, int64_t count);
};

// A stream over memory that grows as it is written.
class TMemoryStream : public TStream {
public:
    int64_t GetSize() override { return static_cast<int64_t>(data_.size()); }
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    const uint8_t* Memory() const { return data_.data(); }
    uint8_t* Memory() { return data_.data(); }
    void Clear() {
        data_.clear();
        position_ = 0;
    }

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

} // namespace platform

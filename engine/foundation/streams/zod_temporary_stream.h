// TZODTemporaryStream: a work stream that starts in engine memory and moves
// itself into a temporary file (prefix "ZOD", deleted when closed) the first
// time a write would take it past SpillThreshold bytes. It never moves back.
// Created with neverSpill it stays in memory whatever its size (the memory
// engine's BLOBs). One thread uses a stream at a time.
//
// States: in memory (initial; MemoryStream set, FileStream null, FileName
// empty) and in a file (MemoryStream null, FileStream set, FileName the
// file's path). Only Write makes the transition, in Spill.
#pragma once

#include "engine/foundation/streams/zod_file_stream.h"
#include "engine/foundation/streams/zod_memory_stream.h"
#include "engine/foundation/streams/zod_stream.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zod {

class TZODTemporaryStream : public TZODStream {
public:
    static constexpr int32_t DefaultSpillThreshold = 1048576;

    // `spillThreshold` is the size a write may take the stream to in memory
    // (tests lower it).
    explicit TZODTemporaryStream(bool neverSpill = false, int32_t spillThreshold = DefaultSpillThreshold);
    // Frees the inner stream; a spilled file is removed as it closes.
    ~TZODTemporaryStream() override = default;

    // Forwarded to the current inner stream (memory or file), with that
    // stream's behaviour and errors.
    int64_t GetSize() override;
    void SetSize(int64_t newSize) override;
    int32_t Read(void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

    // In memory, when the memory stream's size + count exceeds
    // SpillThreshold and NeverSpill is not set, first moves the content into
    // a new temporary file (same bytes, same position). Then writes to the
    // current inner stream. Spilling raises platform::EInOutError when no
    // temporary file can be made, 10104 when it cannot be created, and the
    // block-copy errors of TZODStream::LoadFromStream; the stream then stays
    // in memory, unchanged.
    int32_t Write(const void* buffer, int32_t count) override;

    // While in memory: empties the stream keeping its memory
    // (TZODMemoryStream::Empty) and answers true. A spilled stream is left
    // as it is and answers false.
    bool EmptyInMemory();
    // The bytes of memory the stream holds (0 once spilled).
    int64_t MemoryCapacity() const { return inMemory_ && memoryStream_ ? memoryStream_->Capacity() : 0; }
    int32_t SpillThreshold() const { return spillThreshold_; }
    bool InMemory() const { return inMemory_; }
    bool NeverSpill() const { return neverSpill_; }
    // Empty until the stream spilled.
    const std::string& FileName() const { return fileName_; }

private:
    TZODStream& Current();
    void Spill();

    int32_t spillThreshold_;
    std::unique_ptr<TZODMemoryStream> memoryStream_;
    std::unique_ptr<TZODFileStream> fileStream_;
    std::string fileName_;
    bool inMemory_ = true;
    bool neverSpill_;
};

} // namespace zod

// TZODStream: the base of the engine's streams. On top of the platform's
// stream it adds the chunk size of block-wise copies, a progress event, a
// modified flag for descendants that track writes, a lock for callers that
// share one stream between threads, and whole-stream copies to and from
// another stream.
//
// Streams are not thread-safe: the engine uses each from one thread under
// the table lock. Callers that share a stream bracket their use with
// Lock/Unlock.
#pragma once

#include "platform/base/stream.h"
#include "platform/sync/critical_section.h"

#include <cstdint>
#include <functional>

namespace zod {

class TZODStream : public platform::TStream {
public:
    // Called with the stream and the share copied so far, 0 to 100.
    using ProgressEvent = std::function<void(TZODStream& sender, double percent)>;

    static constexpr int32_t DefaultBlockSize = 102400;

    TZODStream() = default;
    TZODStream(const TZODStream&) = delete;
    TZODStream& operator=(const TZODStream&) = delete;

    // The chunk size of SaveToStream and LoadFromStream; 102400 at creation.
    int32_t BlockSize() const { return blockSize_; }
    void SetBlockSize(int32_t blockSize) { blockSize_ = blockSize; }

    const ProgressEvent& OnProgress() const { return onProgress_; }
    void SetOnProgress(ProgressEvent onProgress) { onProgress_ = std::move(onProgress); }

    // False at creation; descendants set it when they are written.
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    // Enter and leave the stream's re-entrant critical section.
    virtual void Lock() { lock_.Enter(); }
    virtual void Unlock() { lock_.Leave(); }

    // Calls OnProgress(*this, percent) when an event is set.
    void DoProgress(double percent);

    // Copies the whole of this stream into `dest` at dest's position, in
    // chunks of BlockSize bytes, reporting progress 0, after each chunk, and
    // 100; both positions are restored afterwards.
    // Raises EZODException 10418 "Stream block size = 0 is not allowed" when
    // BlockSize is 0 or less; 10146 (read message of stream_routines.h) on a
    // short read of this stream; 10147 (write message) on a short write to
    // `dest`.
    void SaveToStream(platform::TStream& dest);

    // Replaces the content of this stream by `count` bytes of `source` from
    // `sourcePosition` on, in chunks of BlockSize bytes, reporting progress;
    // both streams' positions are put back to where they were before.
    // Raises 10419 "Stream block size = 0 is not allowed" when BlockSize is 0
    // or less; 10148 on a short read of `source` (it ends before
    // sourcePosition + count); 10149 on a short write here.
    void LoadFromStream(platform::TStream& source, int64_t count, int64_t sourcePosition);

    // LoadFromStream(source, source's size, 0).
    void LoadFromStream(platform::TStream& source);

private:
    // The bytes of the scratch buffer a copy of `bytes` uses: the block
    // size, or less for a shorter copy.
    int64_t CopyBufferSize(int64_t bytes) const;

    platform::TCriticalSection lock_;
    int32_t blockSize_ = DefaultBlockSize;
    ProgressEvent onProgress_;
    bool modified_ = false;
};

} // namespace zod

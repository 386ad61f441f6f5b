// The search for the signature position S of a database file, which is 0
// unless the database was appended behind other bytes. The search reads
// through a caller-given reader, so the file layer runs it on the open file
// and tests run it on bytes in memory; it never asks the reader for bytes
// before position 0 and never looks at more bytes than the reader returned.
// Any thread; the reader is called from the calling thread only.
//
// The search:
//   1. Read the first 92 bytes (16 + 76). When they begin with the 16
//      signature characters followed by the int16 76, S = 0.
//   2. Otherwise scan windows of 10,000 bytes: the first starts at 0, each
//      next one 16 bytes before the end of the previous (start + 9,984), as
//      long as a window starts before the end of the file. Every position of
//      a window is a candidate, in ascending order; a candidate qualifies
//      when the signature lies there and the int16 16 bytes further on is 76.
//      The first qualifying candidate gives S.
//   3. Nothing qualifies: not found (the caller then takes S = 0, and the
//      signature check of the file header rejects the file).
// A candidate in the last bytes of a window needs the two bytes of its size
// field from beyond the window: each window read asks for 2 bytes more than
// the window (a look-ahead only; candidates stay those of the window), so a
// header is found wherever it lies, also when its size field straddles two
// windows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace zod {

inline constexpr int32_t kSignatureProbeSize = 92;
inline constexpr int32_t kSignatureSearchWindow = 10000;
inline constexpr int32_t kSignatureWindowOverlap = 16;

// Reads up to buffer.size() bytes of the file at `position` into `buffer`
// and answers how many it read: fewer at the end of the file, 0 at or past
// it or when the read failed. It must not raise for a failed read.
using TZODSignatureReader = std::function<int64_t(int64_t position, std::span<uint8_t> buffer)>;

// S of a file of `fileSize` bytes read through `read`, or nullopt when no
// position qualifies. The window buffer comes from the engine memory manager
// (which raises its own errors when it cannot allocate); a failed read just
// yields no candidate. Precondition: `read` is callable.
std::optional<int64_t> FindSignature(int64_t fileSize, const TZODSignatureReader& read);

// The same search over a file held in memory.
std::optional<int64_t> FindSignature(std::span<const uint8_t> file);

} // namespace zod

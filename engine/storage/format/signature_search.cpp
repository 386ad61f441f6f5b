// The search for the signature position (see signature_search.h).
#include "engine/storage/format/signature_search.h"

#include "engine/foundation/core/memory_manager.h"
#include "engine/storage/format/file_format_constants.h"
#include "engine/storage/format/little_endian.h"

#include <algorithm>
#include <cstring>

namespace zod {
namespace {

// Bytes a candidate needs: the signature and the int16 block size after it.
constexpr int64_t kCandidateSize = kSignatureSize + 2;
// 18 - 16 = 2. A header at 9983 needs bytes up to 10000, one past the first window, and the next
// window starts at 9984; without the look-ahead neither would find it.
constexpr int64_t kLookAhead = kCandidateSize - kSignatureWindowOverlap;
static_assert(kLookAhead == 2);

// Whether the candidate at `p`, with `available` readable bytes from `p`
// on, holds the signature followed by the block size 76.
bool Qualifies(const uint8_t* p, int64_t available) {
    // The length test must come first: bytes past `available` may be left over from an earlier
    // read.
    return available >= kCandidateSize && std::memcmp(p, kDatabaseSignature.data(), kSignatureSize) == 0 &&
           LoadLE<int16_t>(p + kSignatureSize) == kDatabaseHeaderBlockSize;
}

// A negative count becomes 0 and an oversized one the buffer size, so the scan's indexes stay
// inside the buffer.
int64_t ReadClamped(const TZODSignatureReader& read, int64_t position, std::span<uint8_t> buffer) {
    return std::clamp<int64_t>(read(position, buffer), 0, static_cast<int64_t>(buffer.size()));
}

} // namespace

std::optional<int64_t> FindSignature(int64_t fileSize, const TZODSignatureReader& read) {
    const int64_t bufferSize = kSignatureSearchWindow + kLookAhead;
    const ZODBuffer buffer = AllocZODBuffer(bufferSize);
    uint8_t* const bytes = buffer.get();

    const int64_t probed = ReadClamped(read, 0, std::span<uint8_t>(bytes, kSignatureProbeSize));
    if (Qualifies(bytes, probed)) return 0;

    // Windows start at 0, 9984, 19968 and so on; a file of 25000 bytes gets these three, an empty
    // one none.
    for (int64_t start = 0; start < fileSize; start += kSignatureSearchWindow - kSignatureWindowOverlap) {
        const int64_t got = ReadClamped(read, start, std::span<uint8_t>(bytes, static_cast<size_t>(bufferSize)));
        // Limits the starting positions to the window, while `got` below still counts the
        // look-ahead bytes.
        const int64_t candidates = std::min<int64_t>(got, kSignatureSearchWindow);
        for (int64_t i = 0; i < candidates; ++i) {
            // The one-byte comparison spares most positions the full test.
            if (bytes[i] == static_cast<uint8_t>(kDatabaseSignature[0]) && Qualifies(bytes + i, got - i))
                return start + i;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> FindSignature(std::span<const uint8_t> file) {
    const int64_t fileSize = static_cast<int64_t>(file.size());
    return FindSignature(fileSize, [file, fileSize](int64_t position, std::span<uint8_t> buffer) -> int64_t {
        // Keeps the subtraction below positive: position 10 of a 25-byte file copies at most 15
        // bytes.
        if (position < 0 || position >= fileSize) return 0;
        const auto count =
            static_cast<size_t>(std::min<int64_t>(fileSize - position, static_cast<int64_t>(buffer.size())));
        std::memcpy(buffer.data(), file.data() + position, count);
        return static_cast<int64_t>(count);
    });
}

} // namespace zod

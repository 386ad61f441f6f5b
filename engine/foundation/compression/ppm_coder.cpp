// The PPM coder's entry points and its process-global model (see
// ppm_coder.h).
#include "engine/foundation/compression/ppm_coder.h"

#include "engine/foundation/compression/ppm_model.h"
#include "engine/foundation/compression/ppm_sub_allocator.h"

#include <algorithm>
#include <climits>

namespace zod {
namespace {

PpmSubAllocator& Allocator() {
    static PpmSubAllocator allocator;
    return allocator;
}

PpmModel& Model() {
    // Evaluating the argument constructs the allocator before the model, so at process exit the
    // model is destroyed first.
    static PpmModel model(Allocator());
    return model;
}

PPMModelUse& LastModelUse() {
    static PPMModelUse use;
    return use;
}

// Frees the model heap when a call ends, however it ends, and notes how
// much of it the call used.
struct HeapScope {
    ~HeapScope() {
        // The figures must be taken before the heap is stopped. Both callers declare this scope
        // after their lock, so it ends while the critical section is still held.
        LastModelUse() = PPMModelUse{Allocator().HeapSize(), Allocator().TouchedBytes()};
        StopSubAllocator();
    }
};

} // namespace

uint32_t PPMHeaderWord(int32_t maxOrder, int32_t memoryMB) {
    // Order 6 with 8 MB gives 5 | 7 << 4 | 6 << 12 = 0x6075, stored as bytes 75 60 00 00.
    return (static_cast<uint32_t>(maxOrder - 1) & 0xF) | ((static_cast<uint32_t>(memoryMB - 1) & 0xFF) << 4) |
           (PPMVariantG << 12);
}

platform::TCriticalSection& PPMCriticalSection() {
    static platform::TCriticalSection section;
    return section;
}

bool StartSubAllocator(int32_t memoryMB) {
    platform::CriticalSectionLock lock(PPMCriticalSection());
    if (memoryMB < 1 || memoryMB > 256) return false;
    return Allocator().Start(int64_t{memoryMB} << 20);
}

PPMModelUse PPMLastModelUse() {
    platform::CriticalSectionLock lock(PPMCriticalSection());
    return LastModelUse();
}

void StopSubAllocator() {
    platform::CriticalSectionLock lock(PPMCriticalSection());
    Allocator().Stop();
}

int32_t PPMCompress(std::span<const uint8_t> in, std::span<uint8_t> out, int32_t memoryMB, int32_t maxOrder) {
    platform::CriticalSectionLock lock(PPMCriticalSection());
    if (maxOrder < PpmModel::MinOrder || maxOrder > PpmModel::MaxOrder || memoryMB < 1 || memoryMB > 256) return 0;
    if (out.size() < 4 || in.size() > static_cast<size_t>(INT32_MAX)) return 0;
    const uint32_t word = PPMHeaderWord(maxOrder, memoryMB);
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
    // A failed start returns before the scope exists, so the figures of the previous call stay in
    // place.
    if (!StartSubAllocator(memoryMB)) return 0;
    HeapScope heap;
    // The cap counts the header too, so written + 4 cannot overflow int32_t.
    const size_t written = Model().Encode(in, out.subspan(4, std::min<size_t>(out.size(), INT32_MAX) - 4), maxOrder);
    return written == 0 ? 0 : static_cast<int32_t>(written + 4);
}

int32_t PPMDecompress(std::span<const uint8_t> in, std::span<uint8_t> out) {
    platform::CriticalSectionLock lock(PPMCriticalSection());
    if (in.size() < 4) return 0;
    const uint32_t word = in[0] | (uint32_t{in[1]} << 8) | (uint32_t{in[2]} << 16) | (uint32_t{in[3]} << 24);
    // Comparing all 20 upper bits also refuses a word whose bits 16..31 are not zero.
    if ((word >> 12) != PPMVariantG) return 0;
    // The masks bound order to 1..16 and memory to 1..256, so only order 1 is left to refuse;
    // 0x6075 gives order 6 and 8 MB.
    const int32_t maxOrder = static_cast<int32_t>(word & 0xF) + 1;
    const int32_t memoryMB = static_cast<int32_t>((word >> 4) & 0xFF) + 1;
    if (maxOrder < PpmModel::MinOrder) return 0;
    if (!StartSubAllocator(memoryMB)) return 0;
    HeapScope heap;
    const int64_t count = Model().Decode(in.subspan(4), out.subspan(0, std::min<size_t>(out.size(), INT32_MAX)), maxOrder);
    // A negative count becomes 0, the same answer as for data that decode to nothing.
    return count < 0 ? 0 : static_cast<int32_t>(count);
}

} // namespace zod

// PpmModel: the context model of the PPM coder, variant G of PPMd
// (prediction by partial matching with information inheritance, binary
// contexts, secondary escape estimation), driving the range coder of
// ppm_range_coder.h. Internal to the PPM coder (ppm_coder.cpp), which
// serialises all use under its critical section.
//
// Structures in the sub-allocator's heap (offsets, native byte order):
//   symbol state, 6 bytes:  +0 symbol, +1 frequency, +2 successor (4 bytes:
//                           a context, or 0)
//   context, 12 bytes:      +0 number of states (16-bit), +2 frequency sum
//                           (16-bit), +4 states array offset, +8 suffix
//                           context offset; a context with one state holds
//                           that state in place at +2 (a binary context)
//   pending context:        a context whose number of states is 0: one the
//                           model will need but has not built yet. Its bytes
//                           +2..+7 are a slot in the place of a binary
//                           context's state: +2 the symbol that followed it,
//                           +3 that state's frequency (written when it is
//                           built), +4 the pending context after that symbol.
//                           Its suffix is meaningless until it is built.
//
// The model starts as if MaxOrder - 1 zero bytes had been seen: the root
// (256 symbols) and a chain of binary contexts of orders 1 .. MaxOrder - 1
// on symbol 0, ending in a pending context of order MaxOrder; coding begins
// in the context of order MaxOrder - 1. The pending tail is the pending
// context where the next symbol will be recorded.
//
// Model constants: frequencies below 125 (a greater one rescales the
// context), found symbols gain 4; binary contexts keep 128 x 16 escape
// probabilities of 14 bits, secondary escape estimation 43 x 8 contexts.
// Invariants the code relies on:
//   1. A full context's frequency sum exceeds the sum of its states'
//      frequencies by at least 1 (the escape), so every coded interval is
//      non-empty.
//   2. The root (order 0) always holds all 256 symbols and has no suffix.
//   3. The order fall equals MaxOrder minus the current context's order;
//      the current context and every suffix are real (not pending).
// Where a search could in principle miss (a symbol absent from a suffix, a
// successor that is not a built context, more successors than orders), the
// model restarts instead of reading outside a states array, the same in
// encoder and decoder.
#pragma once

#include "engine/foundation/compression/ppm_range_coder.h"
#include "engine/foundation/compression/ppm_sub_allocator.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace zod {

class PpmModel {
public:
    static constexpr int MinOrder = 2;
    static constexpr int MaxOrder = 16;

    explicit PpmModel(PpmSubAllocator& allocator) : sa_(allocator) {}

    // Codes `in` and the end symbol into `out`. Answers the number of bytes
    // written, or 0 when they do not fit into `out`.
    // Preconditions: the sub-allocator holds a heap; maxOrder in 2..16.
    size_t Encode(std::span<const uint8_t> in, std::span<uint8_t> out, int maxOrder);

    // Decodes symbols from `in` into `out` until the end symbol. Answers the
    // number of symbols, or -1 when the data are corrupt or hold more
    // symbols than `out` has room for.
    // Preconditions: as Encode.
    int64_t Decode(std::span<const uint8_t> in, std::span<uint8_t> out, int maxOrder);

    // How often the model ran out of memory and restarted in the last call.
    int Restarts() const { return restarts_; }

private:
    struct State {
        uint8_t symbol;
        uint8_t freq;
        uint32_t successor;
    };
    // Secondary escape estimation context.
    struct See {
        uint16_t summ;
        uint8_t shift;
        uint8_t count;
        uint32_t Mean();
        void Update();
    };

    // Field access in the heap.
    // 16-bit fields are little-endian: a binary context's frequency sum
    // field reads as its state's symbol + 256 x frequency.
    uint32_t Load16(uint32_t off) const { return m_[off] | (uint32_t{m_[off + 1]} << 8); }
    uint32_t Load32(uint32_t off) const {
        uint32_t v;
        std::memcpy(&v, m_ + off, 4);
        return v;
    }
    void Store16(uint32_t off, uint32_t v) {
        m_[off] = static_cast<uint8_t>(v);
        m_[off + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Store32(uint32_t off, uint32_t v) { std::memcpy(m_ + off, &v, 4); }

    uint32_t NumStats(uint32_t c) const { return Load16(c); }
    void SetNumStats(uint32_t c, uint32_t n) { Store16(c, n); }
    uint32_t SummFreq(uint32_t c) const { return Load16(c + 2); }
    void SetSummFreq(uint32_t c, uint32_t n) { Store16(c + 2, n); }
    uint32_t Stats(uint32_t c) const { return Load32(c + 4); }
    void SetStats(uint32_t c, uint32_t s) { Store32(c + 4, s); }
    uint32_t Suffix(uint32_t c) const { return Load32(c + 8); }
    void SetSuffix(uint32_t c, uint32_t s) { Store32(c + 8, s); }
    static uint32_t OneState(uint32_t c) { return c + 2; }

    uint8_t& Sym(uint32_t s) { return m_[s]; }
    uint8_t& Freq(uint32_t s) { return m_[s + 1]; }
    uint32_t Successor(uint32_t s) const { return Load32(s + 2); }
    void SetSuccessor(uint32_t s, uint32_t v) { Store32(s + 2, v); }
    State LoadState(uint32_t s) const { return State{m_[s], m_[s + 1], Load32(s + 2)}; }
    void StoreState(uint32_t s, const State& st) {
        m_[s] = st.symbol;
        m_[s + 1] = st.freq;
        Store32(s + 2, st.successor);
    }
    void SwapStates(uint32_t a, uint32_t b) {
        uint8_t t[6];
        std::memcpy(t, m_ + a, 6);
        std::memcpy(m_ + a, m_ + b, 6);
        std::memcpy(m_ + b, t, 6);
    }
    // A successor is a built context, a pending one, or none (0).
    bool IsContext(uint32_t s) const { return s != 0 && NumStats(s) != 0; }
    bool IsPending(uint32_t s) const { return s != 0 && NumStats(s) == 0; }
    uint32_t FindState(uint32_t c, uint32_t symbol);

    // Model building.
    void Start(int maxOrder);
    void RestartModel();
    void RestartAfterFailure();
    void ClearMask();
    void Rescale();
    void UpdateModel();
    enum class BuildMode { New, Join, Max };
    bool CreateSuccessors(BuildMode mode, uint32_t suffixState);
    void Update1(uint32_t p);
    void Update2(uint32_t p);
    See* MakeEscFreq2(uint32_t diff, uint32_t& escFreq);
    uint16_t& BinProbability();

    // Symbol coding; each sets the coded interval lowCount_..highCount_ of
    // scale_ and foundState_ (0 for an escape).
    void EncodeSymbol1(int symbol);
    void EncodeSymbol2(int symbol);
    void EncodeBinSymbol(int symbol);
    bool DecodeSymbol1(PpmRangeDecoder& rc);
    bool DecodeSymbol2(PpmRangeDecoder& rc);
    bool DecodeBinSymbol(PpmRangeDecoder& rc);

    PpmSubAllocator& sa_;
    uint8_t* m_ = nullptr;

    int maxOrder_ = 0;
    int orderFall_ = 0;
    uint32_t minContext_ = 0;
    uint32_t maxContext_ = 0;   // where coding of the current symbol began
    uint32_t pendingTail_ = 0;  // records the next symbol
    uint32_t foundState_ = 0;
    uint32_t numMasked_ = 0;
    uint8_t escCount_ = 0;
    uint8_t prevSuccess_ = 0;
    uint8_t initEsc_ = 0;
    int restarts_ = 0;

    uint32_t lowCount_ = 0;
    uint32_t highCount_ = 0;
    uint32_t scale_ = 0;

    std::array<uint8_t, 256> charMask_{};
    std::array<std::array<uint16_t, 16>, 128> binSumm_{};
    std::array<std::array<See, 8>, 43> see_{};
    See dummySee_{};
};

} // namespace zod

// Symbol coding of the PPM model: the encoder's and decoder's view of one
// context (full context, binary context, context after escapes with SEE),
// and the two coding loops (see ppm_model.h).
#include "engine/foundation/compression/ppm_model.h"

#include "engine/foundation/compression/ppm_tables.h"

namespace zod {
namespace {

// The adaptation step of a binary probability: its mean over the period.
uint32_t BinMean(uint32_t p) { return (p + (1u << (ppm::PeriodBits - 2))) >> ppm::PeriodBits; }

} // namespace

// The found symbol was not the first of its context: +4, and it moves one
// place up when it now outranks its neighbour.
void PpmModel::Update1(uint32_t p) {
    // The caller has ruled out the first state, so p - 6 is still inside the states array.
    const uint32_t mc = minContext_;
    Freq(p) = static_cast<uint8_t>(Freq(p) + 4);
    SetSummFreq(mc, SummFreq(mc) + 4);
    // Strictly greater, so equal frequencies keep their places. Without a swap the frequency is at
    // most the neighbour's, which is why the rescale limit is tested just after a swap.
    if (Freq(p) > Freq(p - 6)) {
        SwapStates(p, p - 6);
        p -= 6;
        // Follows the state to its new place; the coding loops read the symbol and successor
        // through foundState_ afterwards.
        foundState_ = p;
        if (Freq(p) > ppm::MaxFreq) Rescale();
    } else {
        foundState_ = p;
    }
}

// The symbol was found after escapes.
void PpmModel::Update2(uint32_t p) {
    const uint32_t mc = minContext_;
    foundState_ = p;
    Freq(p) = static_cast<uint8_t>(Freq(p) + 4);
    SetSummFreq(mc, SummFreq(mc) + 4);
    if (Freq(p) > ppm::MaxFreq) Rescale();
    // A symbol counts as masked while its charMask_ entry equals escCount_, so one increment
    // unmasks the whole table. The counter is 8 bits wide: after 255 it wraps to 0, and the coding
    // loops then call ClearMask so that old marks cannot match again.
    ++escCount_;
}

// The SEE context that estimates the escape of the current context with
// `diff` unmasked symbols; `escFreq` receives its estimate. The root (256
// symbols) uses a fixed escape frequency of 1.
PpmModel::See* PpmModel::MakeEscFreq2(uint32_t diff, uint32_t& escFreq) {
    const uint32_t mc = minContext_;
    const uint32_t ns = NumStats(mc);
    const uint32_t suffix = Suffix(mc);
    if (ns == 256 || suffix == 0) {
        // The dummy context lets the callers adapt the result without a special case, and
        // returning here avoids reading a suffix at offset 0.
        escFreq = 1;
        return &dummySee_;
    }
    // Signed, because the difference is compared with diff and must not wrap if the suffix has
    // fewer states.
    const int suffixGap = static_cast<int>(NumStats(suffix)) - static_cast<int>(ns);
    // Three yes/no tests form a column of 0..7. With ns = 5, numMasked_ = 2, diff = 3, a suffix of
    // 10 states and a sum of 40: 3 < 5 gives 1, 40 < 55 gives 2, 2 > 3 gives 0, so column 3.
    const size_t column = (static_cast<int>(diff) < suffixGap ? 1u : 0u) + (SummFreq(mc) < 11 * ns ? 2u : 0u) +
                          (numMasked_ > diff ? 4u : 0u);
    See* see = &see_[ppm::NS2Indx[(diff - 1) & 255]][column];
    escFreq = see->Mean();
    return see;
}

// Answers a reference, so the caller adapts the very slot it coded with. It must be taken before
// the state's frequency changes, since that frequency selects the row: 1..128 maps to 0..127.
uint16_t& PpmModel::BinProbability() {
    const uint32_t rs = OneState(minContext_);
    const uint32_t suffixStates = NumStats(Suffix(minContext_));
    return binSumm_[(Freq(rs) - 1u) & 127][prevSuccess_ + ppm::NS2BSIndx[(suffixStates - 1) & 255]];
}

// Intervals lie in states order with the escape on top. For frequencies 8, 6, 3 and a sum of 20,
// the second symbol gets [8, 14) and the escape [17, 20).
void PpmModel::EncodeSymbol1(int symbol) {
    const uint32_t mc = minContext_;
    const uint32_t ns = NumStats(mc);
    uint32_t p = Stats(mc);
    // The total is read before any frequency changes; the decoder has just the old counts to work
    // from.
    scale_ = SummFreq(mc);
    if (Sym(p) == symbol) {
        lowCount_ = 0;
        highCount_ = Freq(p);
        // Set when the first symbol held more than half of the total: 8 of 15 gives 16 > 15, so 1.
        // BinProbability uses it to choose a column.
        prevSuccess_ = 2 * highCount_ > scale_ ? 1 : 0;
        foundState_ = p;
        Freq(p) = static_cast<uint8_t>(Freq(p) + 4);
        SetSummFreq(mc, scale_ + 4);
        if (Freq(p) > ppm::MaxFreq) Rescale();
        return;
    }
    prevSuccess_ = 0;
    uint32_t hiCnt = Freq(p);
    for (uint32_t i = ns - 1; i > 0; --i) {
        p += 6;
        if (Sym(p) == symbol) {
            // The interval is stored before Update1, which raises the frequency and may move the
            // state.
            lowCount_ = hiCnt;
            highCount_ = hiCnt + Freq(p);
            Update1(p);
            return;
        }
        hiCnt += Freq(p);
    }
    lowCount_ = hiCnt;
    highCount_ = scale_;
    // Masks this context's symbols, so that the shorter contexts tried next leave them out of
    // their totals.
    for (uint32_t s = Stats(mc), i = 0; i < ns; ++i, s += 6) charMask_[Sym(s)] = escCount_;
    numMasked_ = ns;
    foundState_ = 0;
}

void PpmModel::EncodeSymbol2(int symbol) {
    const uint32_t mc = minContext_;
    const uint32_t ns = NumStats(mc);
    // At least 1, because the coding loops skip contexts with no more states than numMasked_.
    const uint32_t diff = ns - numMasked_;
    uint32_t escFreq = 0;
    See* see = MakeEscFreq2(diff, escFreq);
    const uint32_t end = Stats(mc) + 6 * ns;
    uint32_t left = diff;
    uint32_t hiCnt = 0;
    for (uint32_t p = Stats(mc); p != end && left > 0; p += 6) {
        if (charMask_[Sym(p)] == escCount_) continue;
        --left;
        hiCnt += Freq(p);
        if (Sym(p) == symbol) {
            lowCount_ = hiCnt - Freq(p);
            highCount_ = hiCnt;
            // The total must cover the unmasked states after the found one too, as the decoder
            // sums them before it knows the symbol.
            for (uint32_t q = p + 6; q != end && left > 0; q += 6) {
                if (charMask_[Sym(q)] == escCount_) continue;
                --left;
                hiCnt += Freq(q);
            }
            scale_ = hiCnt + escFreq;
            see->Update();
            Update2(p);
            return;
        }
        // Marks passed symbols as it goes. If the symbol is found later in this scan, Update2
        // makes these marks stale.
        charMask_[Sym(p)] = escCount_;
    }
    lowCount_ = hiCnt;
    scale_ = highCount_ = hiCnt + escFreq;
    // On an escape the SEE sum grows by the total just used; a found symbol goes through
    // See::Update instead.
    see->summ = static_cast<uint16_t>(see->summ + scale_);
    numMasked_ = ns;
    foundState_ = 0;
}

void PpmModel::EncodeBinSymbol(int symbol) {
    uint16_t& bs = BinProbability();
    const uint32_t rs = OneState(minContext_);
    if (Sym(rs) == symbol) {
        foundState_ = rs;
        // Stops at 128, the last row of BinProbability; 129 would wrap to row 0.
        if (Freq(rs) < 128) ++Freq(rs);
        lowCount_ = 0;
        // The bound must be the probability before adaptation, which is the value the decoder
        // compares with.
        highCount_ = bs;
        bs = static_cast<uint16_t>(bs + ppm::Interval - BinMean(bs));
        prevSuccess_ = 1;
    } else {
        lowCount_ = bs;
        bs = static_cast<uint16_t>(bs - BinMean(bs));
        highCount_ = ppm::BinScale;
        // Indexed by the top four of the 14 bits, after adaptation; DecodeBinSymbol must keep this
        // order to get the same value.
        initEsc_ = ppm::ExpEscape[(bs >> 10) & 15];
        numMasked_ = 1;
        charMask_[Sym(rs)] = escCount_;
        prevSuccess_ = 0;
        foundState_ = 0;
    }
}

bool PpmModel::DecodeSymbol1(PpmRangeDecoder& rc) {
    const uint32_t mc = minContext_;
    const uint32_t ns = NumStats(mc);
    uint32_t p = Stats(mc);
    scale_ = SummFreq(mc);
    const uint32_t count = rc.GetCount(scale_);
    // Leaves before the model is touched, as a corrupt count equals the total and would pass for
    // an escape.
    if (rc.Corrupt()) return false;
    uint32_t hiCnt = Freq(p);
    // Walks the cumulative frequencies to the first one above count. For 8, 6, 3 and count 10: 8
    // is not above 10, 14 is, so the second state is found with [8, 14).
    if (count < hiCnt) {
        lowCount_ = 0;
        highCount_ = hiCnt;
        prevSuccess_ = 2 * hiCnt > scale_ ? 1 : 0;
        foundState_ = p;
        Freq(p) = static_cast<uint8_t>(Freq(p) + 4);
        SetSummFreq(mc, scale_ + 4);
        if (Freq(p) > ppm::MaxFreq) Rescale();
        return true;
    }
    prevSuccess_ = 0;
    for (uint32_t i = ns - 1; i > 0; --i) {
        p += 6;
        hiCnt += Freq(p);
        if (hiCnt > count) {
            lowCount_ = hiCnt - Freq(p);
            highCount_ = hiCnt;
            Update1(p);
            return true;
        }
    }
    lowCount_ = hiCnt;
    highCount_ = scale_;
    for (uint32_t s = Stats(mc), i = 0; i < ns; ++i, s += 6) charMask_[Sym(s)] = escCount_;
    numMasked_ = ns;
    foundState_ = 0;
    return true;
}

bool PpmModel::DecodeSymbol2(PpmRangeDecoder& rc) {
    const uint32_t mc = minContext_;
    const uint32_t ns = NumStats(mc);
    const uint32_t diff = ns - numMasked_;
    uint32_t escFreq = 0;
    See* see = MakeEscFreq2(diff, escFreq);
    std::array<uint32_t, 256> ps;
    uint32_t n = 0;
    uint32_t hiCnt = 0;
    const uint32_t end = Stats(mc) + 6 * ns;
    // Gathers the unmasked states first, because GetCount needs their total. Masking waits until
    // the escape is certain.
    for (uint32_t p = Stats(mc); p != end && n < diff; p += 6) {
        if (charMask_[Sym(p)] == escCount_) continue;
        ps[n++] = p;
        hiCnt += Freq(p);
    }
    scale_ = hiCnt + escFreq;
    const uint32_t count = rc.GetCount(scale_);
    if (rc.Corrupt()) return false;
    // With count below hiCnt, the search that follows ends at one of the n gathered states.
    if (count < hiCnt) {
        uint32_t k = 0;
        uint32_t high = Freq(ps[0]);
        while (high <= count) high += Freq(ps[++k]);
        lowCount_ = high - Freq(ps[k]);
        highCount_ = high;
        see->Update();
        Update2(ps[k]);
        return true;
    }
    lowCount_ = hiCnt;
    highCount_ = scale_;
    for (uint32_t k = 0; k < n; ++k) charMask_[Sym(ps[k])] = escCount_;
    see->summ = static_cast<uint16_t>(see->summ + scale_);
    numMasked_ = ns;
    foundState_ = 0;
    return true;
}

bool PpmModel::DecodeBinSymbol(PpmRangeDecoder& rc) {
    uint16_t& bs = BinProbability();
    const uint32_t rs = OneState(minContext_);
    const uint32_t count = rc.GetCountShift(ppm::TotBits);
    if (rc.Corrupt()) return false;
    if (count < bs) {
        foundState_ = rs;
        if (Freq(rs) < 128) ++Freq(rs);
        lowCount_ = 0;
        highCount_ = bs;
        bs = static_cast<uint16_t>(bs + ppm::Interval - BinMean(bs));
        prevSuccess_ = 1;
    } else {
        lowCount_ = bs;
        bs = static_cast<uint16_t>(bs - BinMean(bs));
        highCount_ = ppm::BinScale;
        initEsc_ = ppm::ExpEscape[(bs >> 10) & 15];
        numMasked_ = 1;
        charMask_[Sym(rs)] = escCount_;
        prevSuccess_ = 0;
        foundState_ = 0;
    }
    return true;
}

// Each turn codes one symbol: first in the current context, then, after each escape, in the next
// suffix with unmasked symbols. Decode takes the same steps in the same order, so both models stay
// equal.
size_t PpmModel::Encode(std::span<const uint8_t> in, std::span<uint8_t> out, int maxOrder) {
    PpmRangeEncoder rc(out);
    Start(maxOrder);
    size_t pos = 0;
    for (;;) {
        // Past the input comes the end symbol, which no context holds: it
        // escapes down to the root and out of it.
        const int symbol = pos < in.size() ? in[pos++] : -1;
        if (NumStats(minContext_) != 1) {
            EncodeSymbol1(symbol);
            rc.Encode(lowCount_, highCount_, scale_);
        } else {
            EncodeBinSymbol(symbol);
            rc.EncodeShift(lowCount_, highCount_, ppm::TotBits);
        }
        while (foundState_ == 0) {
            // Restores the range before the next interval divides it; several escapes may precede
            // one symbol.
            rc.Normalize();
            do {
                ++orderFall_;
                minContext_ = Suffix(minContext_);
                if (minContext_ == 0) {
                    rc.Flush();
                    return rc.Failed() ? 0 : rc.Written();
                }
            } while (NumStats(minContext_) <= numMasked_);
            EncodeSymbol2(symbol);
            rc.Encode(lowCount_, highCount_, scale_);
        }
        // With no escape and a built successor, moving there is enough. Otherwise UpdateModel
        // runs; after an escape orderFall_ is above 0, so a wrapped escCount_ is always noticed
        // below.
        if (orderFall_ == 0 && IsContext(Successor(foundState_))) {
            minContext_ = maxContext_ = Successor(foundState_);
        } else {
            UpdateModel();
            if (escCount_ == 0) ClearMask();
        }
        rc.Normalize();
        if (rc.Failed()) return 0;
    }
}

int64_t PpmModel::Decode(std::span<const uint8_t> in, std::span<uint8_t> out, int maxOrder) {
    PpmRangeDecoder rc(in);
    Start(maxOrder);
    size_t count = 0;
    for (;;) {
        if (NumStats(minContext_) != 1) {
            if (!DecodeSymbol1(rc)) return -1;
        } else {
            if (!DecodeBinSymbol(rc)) return -1;
        }
        // Must follow the decode call directly: it uses the range already divided by GetCount or
        // GetCountShift.
        rc.Remove(lowCount_, highCount_);
        while (foundState_ == 0) {
            rc.Normalize();
            if (rc.Corrupt()) return -1;
            do {
                ++orderFall_;
                minContext_ = Suffix(minContext_);
                // Escaping from the root is the end symbol, the regular way out.
                if (minContext_ == 0) return static_cast<int64_t>(count);
            } while (NumStats(minContext_) <= numMasked_);
            if (!DecodeSymbol2(rc)) return -1;
            rc.Remove(lowCount_, highCount_);
        }
        // Tested when a further symbol arrives, so data that fill `out` exactly still succeed if
        // the end symbol follows.
        if (count == out.size()) return -1; // more symbols than the caller expects
        out[count++] = Sym(foundState_);
        if (orderFall_ == 0 && IsContext(Successor(foundState_))) {
            minContext_ = maxContext_ = Successor(foundState_);
        } else {
            UpdateModel();
            if (escCount_ == 0) ClearMask();
        }
        rc.Normalize();
        if (rc.Corrupt()) return -1;
    }
}

} // namespace zod

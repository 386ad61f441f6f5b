// The PPM context model: start, update, rescaling and successor creation
// (see ppm_model.h). Symbol coding is in ppm_symbol_coding.cpp.
#include "engine/foundation/compression/ppm_model.h"

#include "engine/foundation/compression/ppm_tables.h"

namespace zod {

// The estimate is kept to 10 bits (a 16-bit sum can exceed 1023 << shift).
uint32_t PpmModel::See::Mean() {
    uint32_t r = static_cast<uint32_t>(summ >> shift);
    summ = static_cast<uint16_t>(summ - r);
    r &= 1023;
    return r + (r == 0);
}

void PpmModel::See::Update() {
    if (shift < ppm::PeriodBits && --count == 0) {
        summ = static_cast<uint16_t>(summ + summ);
        count = static_cast<uint8_t>(3 << shift++);
    }
}

// The state of `symbol` in context `c`, or 0 when the context lacks it.
uint32_t PpmModel::FindState(uint32_t c, uint32_t symbol) {
    const uint32_t n = NumStats(c);
    if (n == 1) {
        const uint32_t s = OneState(c);
        return Sym(s) == symbol ? s : 0;
    }
    uint32_t s = Stats(c);
    for (uint32_t i = 0; i < n; ++i, s += 6)
        if (Sym(s) == symbol) return s;
    return 0;
}

void PpmModel::ClearMask() {
    escCount_ = 1;
    charMask_.fill(0);
}

void PpmModel::Start(int maxOrder) {
    maxOrder_ = maxOrder;
    restarts_ = 0;
    initEsc_ = 0;
    RestartModel();
}

// The start state: an empty heap, the root context holding all 256 symbols
// with frequency 1, and above it the chain of binary contexts that having
// seen MaxOrder - 1 zero bytes would have built, ending in the first pending
// context; fresh binary and SEE tables. The escape estimate left by the last
// binary escape (initEsc_) is kept.
void PpmModel::RestartModel() {
    ClearMask();
    sa_.Init();
    m_ = sa_.Base();
    prevSuccess_ = 0;
    numMasked_ = 0;

    // Neither allocation can fail on an empty heap of at least 1 MB.
    const uint32_t root = sa_.AllocContext();
    const uint32_t stats = sa_.AllocUnits(128);
    SetSuffix(root, 0);
    SetNumStats(root, 256);
    SetSummFreq(root, 257);
    SetStats(root, stats);
    for (uint32_t i = 0; i < 256; ++i) StoreState(stats + 6 * i, State{static_cast<uint8_t>(i), 1, 0});

    uint32_t context = root;
    uint32_t zeroState = stats; // the state of symbol 0 in `context`
    for (int order = 1; order <= maxOrder_; ++order) {
        const uint32_t next = sa_.AllocContext();
        SetNumStats(next, 1);
        SetSuffix(next, context);
        StoreState(OneState(next), State{0, 1, 0});
        SetSuccessor(zeroState, next);
        context = next;
        zeroState = OneState(next);
    }
    SetNumStats(context, 0); // the order-MaxOrder context is the first pending one
    pendingTail_ = context;
    minContext_ = maxContext_ = Suffix(context);
    orderFall_ = 1;
    foundState_ = OneState(minContext_);

    for (size_t i = 0; i < binSumm_.size(); ++i)
        for (size_t k = 0; k < binSumm_[i].size(); ++k)
            binSumm_[i][k] = static_cast<uint16_t>(ppm::BinScale - ppm::InitBinEsc[k] / (i + 2));
    for (size_t i = 0; i < see_.size(); ++i)
        for (See& s : see_[i]) s = See{static_cast<uint16_t>((4 * i + 10) << 3), 3, 3};
    dummySee_ = See{0, ppm::PeriodBits, 64};
}

// Halves the frequencies of the current context (found state first, order
// by frequency kept), drops states whose frequency fell to 0 and halves the
// escape share.
void PpmModel::Rescale() {
    const uint32_t mc = minContext_;
    const uint32_t oldNS = NumStats(mc);
    const uint32_t stats = Stats(mc);

    const State found = LoadState(foundState_);
    for (uint32_t p = foundState_; p != stats; p -= 6) std::memcpy(m_ + p, m_ + p - 6, 6);
    StoreState(stats, found);

    int escFreq = static_cast<int>(SummFreq(mc)) - Freq(stats);
    const int adder = orderFall_ != 0 ? 1 : 0;
    Freq(stats) = static_cast<uint8_t>((Freq(stats) + 4 + adder) >> 1);
    int sumFreq = Freq(stats);

    uint32_t p = stats;
    for (uint32_t i = oldNS - 1; i > 0; --i) {
        p += 6;
        escFreq -= Freq(p);
        Freq(p) = static_cast<uint8_t>((Freq(p) + adder) >> 1);
        sumFreq += Freq(p);
        if (Freq(p) > Freq(p - 6)) {
            const State moving = LoadState(p);
            uint32_t q = p;
            do {
                std::memcpy(m_ + q, m_ + q - 6, 6);
                q -= 6;
            } while (q != stats && moving.freq > Freq(q - 6));
            StoreState(q, moving);
        }
    }

    if (Freq(p) == 0) {
        uint32_t zeros = 0;
        do {
            ++zeros;
            p -= 6;
        } while (Freq(p) == 0);
        escFreq += static_cast<int>(zeros);
        const uint32_t ns = oldNS - zeros;
        SetNumStats(mc, ns);
        if (ns == 1) {
            State only = LoadState(stats);
            do {
                only.freq = static_cast<uint8_t>(only.freq - (only.freq >> 1));
                escFreq >>= 1;
            } while (escFreq > 1);
            sa_.FreeUnits(stats, (oldNS + 1) >> 1);
            foundState_ = OneState(mc);
            StoreState(foundState_, only);
            return;
        }
        const uint32_t n0 = (oldNS + 1) >> 1;
        const uint32_t n1 = (ns + 1) >> 1;
        if (n0 != n1) SetStats(mc, sa_.ShrinkUnits(stats, n0, n1));
    }
    SetSummFreq(mc, static_cast<uint32_t>(sumFreq + escFreq - (escFreq >> 1)));
    foundState_ = Stats(mc);
}

// Builds the context that the found state's pending successor U stands
// for. The states of the found symbol on the way down the suffix chain that
// also lead to U (and, in mode New, the found state itself) each get a new
// binary context, built from the shortest up; the chain hangs under the
// first context down the chain that the symbol already leads to. In modes
// Join and Max (the order fall is 0) U itself becomes the longest of them;
// in mode New it stays pending. `suffixState` is the found symbol's state in
// the current context's suffix when the caller has already looked it up.
// Answers false when memory runs out or the model is not as it must be.
bool PpmModel::CreateSuccessors(BuildMode mode, uint32_t suffixState) {
    const uint32_t up = Successor(foundState_);
    const uint32_t symbol = Sym(foundState_);
    if (!IsPending(up)) return false; // not reachable in a sound model
    std::array<uint32_t, MaxOrder + 1> ps;
    size_t n = 0;
    uint32_t pc = minContext_;

    bool walk = true;
    if (mode == BuildMode::New) {
        ps[n++] = foundState_;
        walk = Suffix(pc) != 0;
    } else if (mode == BuildMode::Max) {
        pc = Suffix(pc);
        if (pc == 0) return false;
    }
    if (walk) {
        uint32_t p = suffixState;
        if (p != 0) pc = Suffix(pc);
        for (;;) {
            if (p == 0) {
                pc = Suffix(pc);
                if (pc == 0) return false;
                p = FindState(pc, symbol);
                if (p == 0) return false;
            }
            if (Successor(p) != up) {
                pc = Successor(p);
                break;
            }
            if (n == ps.size()) return false;
            ps[n++] = p;
            if (Suffix(pc) == 0) break;
            p = 0;
        }
    }
    if (!IsContext(pc)) return false; // the chain hangs under a built context

    // The new contexts' single state: the symbol that followed U, with the
    // frequency the context they hang under suggests for it.
    State next{m_[up + 2], 0, Load32(up + 4)};
    if (NumStats(pc) != 1) {
        const uint32_t p = FindState(pc, next.symbol);
        if (p == 0) return false;
        const uint32_t cf = Freq(p) - 1u;
        const uint32_t s0 = SummFreq(pc) - NumStats(pc) - cf;
        if (s0 == 0) return false; // the escape share keeps it above 0 in a sound model
        next.freq = static_cast<uint8_t>(
            1 + ((2 * cf <= s0) ? (5 * cf > s0 ? 1 : 0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    } else {
        next.freq = Freq(OneState(pc));
    }
    m_[up + 3] = next.freq;
    while (n != 0) {
        const uint32_t c = sa_.AllocContext();
        if (c == 0) return false;
        SetNumStats(c, 1);
        StoreState(OneState(c), next);
        SetSuffix(c, pc);
        SetSuccessor(ps[--n], c);
        pc = c;
    }
    if (mode != BuildMode::New) {
        SetNumStats(up, 1); // its slot already holds the state
        SetSuffix(up, pc);
    }
    return true;
}

// After a symbol was coded: raises its frequency in the suffix context,
// records it in the pending tail, adds it to every context that escaped,
// and moves to the next context. Restarts the model when memory runs out.
void PpmModel::UpdateModel() {
    const State fs = LoadState(foundState_);
    const uint32_t mc = minContext_;
    uint32_t p = 0;

    if (fs.freq < ppm::MaxFreq / 4 && Suffix(mc) != 0) {
        const uint32_t pc = Suffix(mc);
        if (NumStats(pc) != 1) {
            p = FindState(pc, fs.symbol);
            if (p == 0) return RestartAfterFailure();
            if (p != Stats(pc) && Freq(p) >= Freq(p - 6)) {
                SwapStates(p, p - 6);
                p -= 6;
            }
            if (Freq(p) < ppm::MaxFreq * 7 / 8) {
                Freq(p) = static_cast<uint8_t>(Freq(p) + 2);
                SetSummFreq(pc, SummFreq(pc) + 2);
            }
        } else {
            p = OneState(pc);
            if (Sym(p) != fs.symbol) return RestartAfterFailure();
            if (Freq(p) < 32) ++Freq(p);
        }
    }

    if (orderFall_ == 0) {
        // The current context is of maximal order and its successor pending:
        // build that context and move there.
        if (!CreateSuccessors(BuildMode::Max, 0)) return RestartAfterFailure();
        minContext_ = maxContext_ = fs.successor;
        return;
    }

    // The next pending tail: the found state's own successor when it is of
    // maximal order, else a new pending context.
    uint32_t successor = 0;
    BuildMode mode = BuildMode::New;
    if (--orderFall_ == 0) {
        successor = fs.successor;
        mode = BuildMode::Join;
    } else {
        successor = sa_.AllocContext();
        if (successor == 0) return RestartAfterFailure();
        SetNumStats(successor, 0);
    }
    if (IsPending(pendingTail_)) {
        m_[pendingTail_ + 2] = fs.symbol;
        Store32(pendingTail_ + 4, successor);
    }

    const uint32_t ns = NumStats(mc);
    const uint32_t s0 = SummFreq(mc) - ns - (fs.freq - 1u);
    for (uint32_t pc = maxContext_; pc != mc; pc = Suffix(pc)) {
        const uint32_t ns1 = NumStats(pc);
        if (ns1 != 1) {
            if ((ns1 & 1) == 0) {
                const uint32_t stats = sa_.ExpandUnits(Stats(pc), ns1 >> 1);
                if (stats == 0) return RestartAfterFailure();
                SetStats(pc, stats);
            }
            const uint32_t sum = SummFreq(pc);
            SetSummFreq(pc, sum + (2 * ns1 < ns ? 1 : 0) + 2 * ((4 * ns1 <= ns && sum <= 8 * ns1) ? 1 : 0));
        } else {
            const uint32_t stats = sa_.AllocUnits(1);
            if (stats == 0) return RestartAfterFailure();
            State only = LoadState(OneState(pc));
            only.freq = only.freq < ppm::MaxFreq / 4 - 1 ? static_cast<uint8_t>(only.freq * 2)
                                                           : static_cast<uint8_t>(ppm::MaxFreq - 4);
            StoreState(stats, only);
            SetStats(pc, stats);
            SetSummFreq(pc, only.freq + initEsc_ + (ns > 3 ? 1u : 0u));
        }
        uint32_t cf = 2u * fs.freq * (SummFreq(pc) + 6);
        const uint32_t sf = s0 + SummFreq(pc);
        if (cf < 6 * sf) {
            cf = 1 + (cf > sf ? 1 : 0) + (cf >= 4 * sf ? 1 : 0);
            SetSummFreq(pc, SummFreq(pc) + 3);
        } else {
            cf = 4 + (cf >= 9 * sf ? 1 : 0) + (cf >= 12 * sf ? 1 : 0) + (cf >= 15 * sf ? 1 : 0);
            SetSummFreq(pc, SummFreq(pc) + cf);
        }
        StoreState(Stats(pc) + 6 * ns1, State{fs.symbol, static_cast<uint8_t>(cf), successor});
        SetNumStats(pc, ns1 + 1);
    }

    if (fs.successor != 0) {
        if (IsPending(fs.successor) && !CreateSuccessors(mode, p)) return RestartAfterFailure();
        minContext_ = Successor(foundState_);
    } else {
        // A root symbol seen for the first time since the start: it leads to
        // the new pending context, and the next symbol is coded here again.
        SetSuccessor(foundState_, successor);
        ++orderFall_;
    }
    maxContext_ = minContext_;
    pendingTail_ = successor;
}

void PpmModel::RestartAfterFailure() {
    ++restarts_;
    RestartModel();
    escCount_ = 0;
}

} // namespace zod

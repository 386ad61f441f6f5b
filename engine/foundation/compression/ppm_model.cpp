// The PPM context model: start, update, rescaling and successor creation
// (see ppm_model.h). Symbol coding is in ppm_symbol_coding.cpp.
#include "engine/foundation/compression/ppm_model.h"

#include "engine/foundation/compression/ppm_tables.h"

namespace zod {

uint32_t PpmModel::See::Mean() {
    const uint32_t r = static_cast<uint32_t>(summ >> shift);
    summ = static_cast<uint16_t>(summ - r);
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

// The start state: an empty heap and the root context holding all 256
// symbols with frequency 1; fresh binary and SEE tables.
void PpmModel::RestartModel() {
    ClearMask();
    sa_.Init();
    m_ = sa_.Base();
    orderFall_ = maxOrder_;
    prevSuccess_ = 0;
    numMasked_ = 0;

    const uint32_t root = sa_.AllocContext();
    const uint32_t stats = sa_.AllocUnits(128);
    SetSuffix(root, 0);
    SetNumStats(root, 256);
    SetSummFreq(root, 257);
    SetStats(root, stats);
    for (uint32_t i = 0; i < 256; ++i) StoreState(stats + 6 * i, State{static_cast<uint8_t>(i), 1, 0});
    minContext_ = maxContext_ = root;
    foundState_ = stats;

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

// Builds the contexts that the found symbol leads to, from the deepest
// context that already has one down the suffix chain, each new one a binary
// context whose single state is inherited from the text that followed.
// Answers the new (or found) successor context, 0 when memory ran out.
uint32_t PpmModel::CreateSuccessors(bool skip, uint32_t p1) {
    uint32_t pc = minContext_;
    const uint32_t upBranch = Successor(foundState_);
    const uint32_t symbol = Sym(foundState_);
    std::array<uint32_t, 2 * MaxOrder + 2> ps;
    size_t n = 0;

    if (!sa_.IsRawSuccessor(upBranch)) return 0; // not reachable in a sound model
    bool walk = true;
    if (!skip) {
        ps[n++] = foundState_;
        walk = Suffix(pc) != 0;
    }
    if (walk) {
        uint32_t p = p1;
        do {
            pc = Suffix(pc);
            if (p == 0) p = FindState(pc, symbol);
            if (p == 0) return 0;
            if (Successor(p) != upBranch) {
                pc = Successor(p);
                if (!IsContext(pc)) return 0; // not reachable in a sound model
                break;
            }
            if (n == ps.size()) return 0;
            ps[n++] = p;
            p = 0;
        } while (Suffix(pc) != 0);
    }
    if (n == 0) return pc;

    State up{m_[upBranch], 0, upBranch + 1};
    if (NumStats(pc) != 1) {
        const uint32_t p = FindState(pc, up.symbol);
        if (p == 0) return 0;
        const uint32_t cf = Freq(p) - 1u;
        const uint32_t s0 = SummFreq(pc) - NumStats(pc) - cf;
        up.freq = static_cast<uint8_t>(1 + ((2 * cf <= s0) ? (5 * cf > s0 ? 1 : 0) : ((2 * cf + 3 * s0 - 1) / (2 * s0))));
    } else {
        up.freq = Freq(OneState(pc));
    }
    do {
        const uint32_t c = sa_.AllocContext();
        if (c == 0) return 0;
        SetNumStats(c, 1);
        StoreState(OneState(c), up);
        SetSuffix(c, pc);
        SetSuccessor(ps[--n], c);
        pc = c;
    } while (n != 0);
    return pc;
}

// After a symbol was coded: raises its frequency in the suffix context,
// adds it to every context that escaped, and moves to the next context.
// Restarts the model when memory runs out.
void PpmModel::UpdateModel() {
    State fs = LoadState(foundState_);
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
            if (Freq(p) < ppm::MaxFreq - 9) {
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
        const uint32_t next = CreateSuccessors(true, p);
        if (next == 0) return RestartAfterFailure();
        SetSuccessor(foundState_, next);
        minContext_ = maxContext_ = next;
        return;
    }

    m_[sa_.text++] = fs.symbol;
    uint32_t successor = sa_.text;
    if (sa_.text >= sa_.UnitsStart()) return RestartAfterFailure();

    if (fs.successor != 0) {
        if (sa_.IsRawSuccessor(fs.successor)) {
            fs.successor = CreateSuccessors(false, p);
            if (fs.successor == 0) return RestartAfterFailure();
        }
        if (--orderFall_ == 0) {
            successor = fs.successor;
            if (maxContext_ != mc) --sa_.text;
        }
    } else {
        SetSuccessor(foundState_, successor);
        fs.successor = mc;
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
    maxContext_ = minContext_ = fs.successor;
}

void PpmModel::RestartAfterFailure() {
    ++restarts_;
    RestartModel();
    escCount_ = 0;
}

} // namespace zod

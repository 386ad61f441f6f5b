// LIKE matching (see like_matcher.h for the rules).
//
// The rules describe a recursion over (text position, pattern position) whose
// only branching is rule 3. Its result at a pair depends on nothing else, so
// instead of recursing (exponential on patterns such as "%a%a%a%b" and as deep
// as the text is long) the matcher walks the pattern once and keeps the set
// of text positions the recursion can reach at the current pattern position,
// as a bit set of (text length + 1) bits:
//   - rule 1: a non-empty set at a position whose rest of pattern is "%" is a
//     match; at the end of the pattern, a match when the end of the text is
//     in the set;
//   - rule 2: the end-of-text position leaves the set before every step;
//   - "%": every position from the lowest in the set up to the last
//     character (not the end of the text);
//   - "_": every position moves up by one;
//   - a literal: each position whose character equals it moves up by one,
//     the others leave the set.
// An empty set is no match.
#include "engine/foundation/types/like_matcher.h"

#include "platform/text/collation.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zod {

namespace {

// A set of text positions 0..size−1. Texts up to a few hundred characters
// keep their bits inline; longer ones take one heap block.
class PositionSet {
public:
    explicit PositionSet(std::size_t size) : size_(size), count_((size + 63) / 64) {
        if (count_ <= inline_.size()) {
            inline_.fill(0);
            words_ = inline_.data();
        } else {
            heap_.assign(count_, 0);
            words_ = heap_.data();
        }
    }
    PositionSet(const PositionSet&) = delete;
    PositionSet& operator=(const PositionSet&) = delete;

    void Set(std::size_t i) { words_[i / 64] |= uint64_t{1} << (i % 64); }
    void Reset(std::size_t i) { words_[i / 64] &= ~(uint64_t{1} << (i % 64)); }
    bool Test(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1; }

    bool Empty() const {
        for (std::size_t w = 0; w < count_; ++w) {
            if (words_[w] != 0) {
                return false;
            }
        }
        return true;
    }

    // Precondition: not empty.
    std::size_t Lowest() const {
        std::size_t w = 0;
        while (words_[w] == 0) {
            ++w;
        }
        return w * 64 + static_cast<std::size_t>(std::countr_zero(words_[w]));
    }

    // Adds every position in [from, to). Precondition: from <= to <= size.
    void Fill(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to;) {
            if (i % 64 == 0 && to - i >= 64) {
                words_[i / 64] = ~uint64_t{0};
                i += 64;
            } else {
                Set(i);
                ++i;
            }
        }
    }

    // Moves every position up by one; a position that would leave the set's
    // range is dropped.
    void ShiftUp() {
        for (std::size_t w = count_; w-- > 0;) {
            const uint64_t carry = w > 0 ? words_[w - 1] >> 63 : 0;
            words_[w] = (words_[w] << 1) | carry;
        }
        TrimTail();
    }

    // Replaces each position p by p + 1 when keep(p) holds and drops it
    // otherwise. Precondition: the last position (size − 1) is not in the set.
    template <typename Keep>
    void Advance(Keep&& keep) {
        // Words are visited from the highest down, and a word is cleared
        // before its own bits are moved, so a moved bit (landing in the same
        // word or the next one up) is never visited again.
        for (std::size_t w = count_; w-- > 0;) {
            uint64_t bits = words_[w];
            words_[w] = 0;
            while (bits != 0) {
                const int b = std::countr_zero(bits);
                bits &= bits - 1;
                const std::size_t pos = w * 64 + static_cast<std::size_t>(b);
                if (keep(pos)) {
                    Set(pos + 1);
                }
            }
        }
    }

private:
    void TrimTail() {
        const std::size_t used = size_ % 64;
        if (used != 0) {
            words_[count_ - 1] &= (uint64_t{1} << used) - 1;
        }
    }

    std::size_t size_;
    std::size_t count_;
    std::array<uint64_t, 8> inline_{};
    std::vector<uint64_t> heap_;
    uint64_t* words_ = nullptr;
};

// The walk described at the top of the file. `restIsPercent(pi)` says whether
// pattern[pi..] counts as exactly "%"; `equal(a, b)` compares one text
// character with one pattern character.
template <typename CharT, typename RestIsPercent, typename Equal>
bool Match(std::basic_string_view<CharT> text, std::basic_string_view<CharT> pattern, bool hasEscape,
           CharT escapeChar, RestIsPercent&& restIsPercent, Equal&& equal) {
    const std::size_t n = text.size();
    const std::size_t m = pattern.size();
    PositionSet reach(n + 1);
    reach.Set(0);
    std::size_t pi = 0;
    for (;;) {
        // Rule 1 (the set is never empty here).
        if (restIsPercent(pi)) {
            return true;
        }
        // A pattern that ends matches only a text that ends with it; one
        // that ends while text remains is no match.
        if (pi == m) {
            return reach.Test(n);
        }
        // Rule 2: at the end of the text with pattern left over.
        reach.Reset(n);
        if (reach.Empty()) {
            return false;
        }
        const CharT c = pattern[pi];
        if (c == CharT('%')) {
            // Rule 3: offsets 0 .. remaining − 1 from every reached position.
            reach.Fill(reach.Lowest(), n);
            ++pi;
        } else if (c == CharT('_')) {
            // Rule 4.
            reach.ShiftUp();
            ++pi;
        } else {
            // Rule 5.
            CharT literal = c;
            if (hasEscape && c == escapeChar) {
                if (pi + 1 == m) {
                    return false; // an escape at the very end matches nothing
                }
                literal = pattern[pi + 1];
                pi += 2;
            } else {
                ++pi;
            }
            reach.Advance([&](std::size_t pos) { return equal(text[pos], literal); });
        }
        if (reach.Empty()) {
            return false;
        }
    }
}

} // namespace

bool MatchLikePattern(std::string_view text, std::string_view pattern, bool hasEscape, bool caseInsensitive,
                      char escapeChar) {
    const auto restIsPercent = [&](std::size_t pi) { return pattern.substr(pi) == "%"; };
    const auto equal = [&](char a, char b) {
        return a == b || platform::CompareAnsi(std::string_view(&a, 1), std::string_view(&b, 1), caseInsensitive) == 0;
    };
    return Match<char>(text, pattern, hasEscape, escapeChar, restIsPercent, equal);
}

bool MatchLikePatternWide(std::u16string_view text, std::u16string_view pattern, bool hasEscape,
                          bool caseInsensitive, char16_t escapeChar) {
    const auto restIsPercent = [&](std::size_t pi) {
        return platform::CompareWide(pattern.substr(pi), u"%", true) == 0;
    };
    const auto equal = [&](char16_t a, char16_t b) {
        return a == b ||
               platform::CompareWide(std::u16string_view(&a, 1), std::u16string_view(&b, 1), caseInsensitive) == 0;
    };
    return Match<char16_t>(text, pattern, hasEscape, escapeChar, restIsPercent, equal);
}

} // namespace zod

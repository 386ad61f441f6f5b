// CompareAnsiBuffers and the primary ranks it reads (see
// ansi_text_compare.h).
#include "engine/foundation/types/ansi_text_compare.h"

#include "platform/text/collation.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>

namespace zod {
namespace {

// -1, 0 or 1 as byte x's primary weight sorts before, with or after y's.
// Compared as the two-character texts x + c and y + d: the first position
// decides when the primaries differ, else the second does. With c and d
// both ways round ('a' sorts before 'b' at the first level), a tie shows
// as two answers that follow the second characters.
int ComparePrimaries(uint8_t x, uint8_t y) {
    const char pair1[2] = {static_cast<char>(x), 'b'};
    const char pair2[2] = {static_cast<char>(y), 'a'};
    const char pair3[2] = {static_cast<char>(x), 'a'};
    const char pair4[2] = {static_cast<char>(y), 'b'};
    const int xbFirst = platform::CompareAnsi({pair1, 2}, {pair2, 2}, true);
    const int xaFirst = platform::CompareAnsi({pair3, 2}, {pair4, 2}, true);
    if (xbFirst > 0 && xaFirst < 0) return 0; // the second characters decided both
    return xbFirst < 0 ? -1 : 1;
}

std::array<uint8_t, 256> MakePrimaryRanks() {
    std::array<uint8_t, 256> bytes{};
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    std::sort(bytes.begin(), bytes.end(), [](uint8_t x, uint8_t y) { return ComparePrimaries(x, y) < 0; });
    std::array<uint8_t, 256> ranks{};
    uint8_t rank = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && ComparePrimaries(bytes[i - 1], bytes[i]) != 0) ++rank;
        ranks[bytes[i]] = rank;
    }
    return ranks;
}

std::size_t TextEnd(const uint8_t* p, std::size_t from, std::size_t limit) {
    const void* end = std::memchr(p + from, 0, limit - from);
    return end != nullptr ? static_cast<std::size_t>(static_cast<const uint8_t*>(end) - p) : limit;
}

} // namespace

const std::array<uint8_t, 256> kAnsiPrimaryRanks = MakePrimaryRanks();

int CompareAnsiRest(const uint8_t* a, const uint8_t* b, std::size_t at, std::size_t limit, bool ignoreCase) {
    const std::size_t endA = TextEnd(a, at, limit);
    const std::size_t endB = TextEnd(b, at, limit);
    const int c = platform::CompareAnsi({reinterpret_cast<const char*>(a + at), endA - at},
                                        {reinterpret_cast<const char*>(b + at), endB - at}, ignoreCase);
    return (c > 0) - (c < 0);
}

} // namespace zod

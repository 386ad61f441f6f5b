// The fixed-field routines that every field of every e-file record and import
// line passes through (CopyMid, PadLeftZeros, PadRight, FormatCentsField),
// each timed beside hand-written plain C++ doing the same work on the same
// short texts in the same run (bench/support/beside_peer.h): ns is the
// routine's time per call, peer_ns the peer's, ratio their quotient.
// The aim: under 50 ns per call, with a ratio near 1.
#include "bench/support/beside_peer.h"
#include "datamodel/text_routines.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int64_t kTextBenchBatch = 1024;

// A short fixed-position record, as an import or e-file line holds them.
constexpr std::string_view kTextBenchRecord = "B2024 123456789JOHN Q PUBLIC        00000012345 IL62701";

// (from, count) of the fields read; the last reaches past the record's end.
constexpr std::array<std::array<int, 2>, 8> kTextBenchFields = {
    {{1, 1}, {2, 4}, {7, 9}, {16, 12}, {36, 11}, {48, 2}, {50, 5}, {52, 8}}};

// Short texts written into fields of 9 to 12 characters.
constexpr std::array<std::string_view, 8> kTextBenchValues = {"987",     "12345",  "JOHN",  "62701",
                                                              "1234567", "PUBLIC", "IL",    "00012345678"};
constexpr std::array<int, 8> kTextBenchWidths = {9, 11, 12, 10, 9, 12, 10, 11};

constexpr std::array<int64_t, 8> kTextBenchAmounts = {-987650, 0, 1234500, 99990000, 5, -1, 123456789, 10000};

// Peers: the plainest C++ that gives the same texts.
std::string PeerCopyMid(std::string_view s, int from, int count) {
    if (static_cast<std::size_t>(from - 1 + count) <= s.size())
        return std::string(s.data() + from - 1, static_cast<std::size_t>(count));
    return std::string(static_cast<std::size_t>(count), ' ');
}

std::string PeerPadLeftZeros(int width, std::string_view s) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (s.size() >= w) return std::string(s.data() + s.size() - w, w);
    std::string result(w, '0');
    std::memcpy(&result[w - s.size()], s.data(), s.size());
    return result;
}

std::string PeerPadRight(int width, std::string_view s) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (s.size() >= w) return std::string(s.data(), w);
    std::string result(s);
    result.append(w - s.size(), ' ');
    return result;
}

std::string PeerFormatCentsField(int width, int64_t scaled) {
    const bool negative = scaled < 0;
    uint64_t cents = (negative ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled)) / 100;
    const int w = negative ? width - 1 : width;
    char buffer[32];
    int at = 32;
    for (int i = 0; i < w; ++i) {
        buffer[--at] = static_cast<char>('0' + cents % 10);
        cents /= 10;
    }
    if (negative) buffer[--at] = '-';
    return std::string(buffer + at, static_cast<std::size_t>(32 - at));
}

// Whether the routine and its peer give the same texts for the whole table;
// a benchmark whose peer does other work would compare nothing.
bool TextBenchPeersAgree() {
    for (const auto& [from, count] : kTextBenchFields)
        if (datamodel::CopyMid(kTextBenchRecord, from, count) != PeerCopyMid(kTextBenchRecord, from, count))
            return false;
    for (std::size_t k = 0; k < kTextBenchValues.size(); ++k) {
        const int w = kTextBenchWidths[k];
        const std::string_view s = kTextBenchValues[k];
        if (datamodel::PadLeftZeros(w, s) != PeerPadLeftZeros(w, s)) return false;
        if (datamodel::PadRight(w, s) != PeerPadRight(w, s)) return false;
    }
    for (const int64_t amount : kTextBenchAmounts) {
        const datamodel::Currency money = datamodel::Currency::FromScaled(amount);
        if (datamodel::FormatCentsField(10, money) != PeerFormatCentsField(10, amount)) return false;
    }
    return true;
}

void BM_CopyMid(benchmark::State& state) {
    if (!TextBenchPeersAgree()) {
        state.SkipWithError("a peer gives other texts than its routine");
        return;
    }
    std::string_view record = kTextBenchRecord;
    benchmark::DoNotOptimize(record);
    qy_bench::TimeBesidePeer(
        state, kTextBenchBatch,
        [&] {
            for (int64_t i = 0; i < kTextBenchBatch; ++i) {
                const auto& field = kTextBenchFields[static_cast<std::size_t>(i) % kTextBenchFields.size()];
                std::string value = datamodel::CopyMid(record, field[0], field[1]);
                benchmark::DoNotOptimize(value);
            }
        },
        [&] {
            for (int64_t i = 0; i < kTextBenchBatch; ++i) {
                const auto& field = kTextBenchFields[static_cast<std::size_t>(i) % kTextBenchFields.size()];
                std::string value = PeerCopyMid(record, field[0], field[1]);
                benchmark::DoNotOptimize(value);
            }
        });
}
BENCHMARK(BM_CopyMid)->UseManualTime();

// Runs `routine(width, value)` over the value table, once per call of the batch.
template <typename Routine>
void TextBenchPadBatch(Routine routine) {
    for (int64_t i = 0; i < kTextBenchBatch; ++i) {
        const std::size_t k = static_cast<std::size_t>(i) % kTextBenchValues.size();
        std::string_view value = kTextBenchValues[k];
        benchmark::DoNotOptimize(value);
        std::string field = routine(kTextBenchWidths[k], value);
        benchmark::DoNotOptimize(field);
    }
}

void BM_PadLeftZeros(benchmark::State& state) {
    qy_bench::TimeBesidePeer(
        state, kTextBenchBatch,
        [] { TextBenchPadBatch([](int w, std::string_view s) { return datamodel::PadLeftZeros(w, s); }); },
        [] { TextBenchPadBatch(PeerPadLeftZeros); });
}
BENCHMARK(BM_PadLeftZeros)->UseManualTime();

void BM_PadRight(benchmark::State& state) {
    qy_bench::TimeBesidePeer(
        state, kTextBenchBatch,
        [] { TextBenchPadBatch([](int w, std::string_view s) { return datamodel::PadRight(w, s); }); },
        [] { TextBenchPadBatch(PeerPadRight); });
}
BENCHMARK(BM_PadRight)->UseManualTime();

void BM_FormatCentsField(benchmark::State& state) {
    const auto batch = [](auto&& routine) {
        for (int64_t i = 0; i < kTextBenchBatch; ++i) {
            int64_t amount = kTextBenchAmounts[static_cast<std::size_t>(i) % kTextBenchAmounts.size()];
            benchmark::DoNotOptimize(amount);
            std::string field = routine(amount);
            benchmark::DoNotOptimize(field);
        }
    };
    qy_bench::TimeBesidePeer(
        state, kTextBenchBatch,
        [&] {
            batch([](int64_t amount) {
                return datamodel::FormatCentsField(10, datamodel::Currency::FromScaled(amount));
            });
        },
        [&] { batch([](int64_t amount) { return PeerFormatCentsField(10, amount); }); });
}
BENCHMARK(BM_FormatCentsField)->UseManualTime();

} // namespace

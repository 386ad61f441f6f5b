// The values both sides of the engine-against-SQLite program exchange: a
// statement's parameters (SqlParam, one per "?" in order) and the digest of
// a result (ResultDigest), which both sides build from every value of every
// row they read, so that their results can be compared and no side can
// skip reading.
//
// Digest rules, the same on both sides: numbers (integers, amounts, day
// numbers, logical values as 0/1) count in hundredths, rounded; text, MEMO
// and BLOB values hash their bytes; NULL hashes as 0. The digest keeps the
// row count, an order-free sum of the row hashes and an order-dependent
// hash.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace qy_vs {

struct Money {
    double Amount;
};
struct Day {
    int32_t Number; // 0001-01-01 = 1
};
struct Bytes {
    std::string_view Data; // binary, for a BLOB column
};
struct Null {};

// Text parameters borrow their characters: the caller keeps them alive
// while the statement runs.
using SqlParam = std::variant<Null, int64_t, Money, std::string_view, Day, bool, Bytes>;
using SqlParams = std::vector<SqlParam>;

struct ResultDigest {
    int64_t Rows = 0;
    uint64_t Unordered = 0;
    uint64_t Ordered = 0;

    static constexpr uint64_t kStart = 0xcbf29ce484222325ull;
    static uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x100000001b3ull; }
    static uint64_t Number(double value) { return static_cast<uint64_t>(std::llround(value * 100.0)); }
    static uint64_t Text(std::string_view text) {
        uint64_t hash = kStart;
        for (char c : text) hash = Mix(hash, static_cast<uint8_t>(c));
        return hash;
    }

    void AddRow(uint64_t rowHash) {
        ++Rows;
        Unordered += rowHash;
        Ordered = Ordered * 1000003u + rowHash;
    }
    bool SameRows(const ResultDigest& other) const { return Rows == other.Rows && Unordered == other.Unordered; }
    bool SameOrder(const ResultDigest& other) const { return SameRows(other) && Ordered == other.Ordered; }
};

} // namespace qy_vs

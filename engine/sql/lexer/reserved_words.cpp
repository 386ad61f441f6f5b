// Keyword look-up for the lexer: an open-addressing hash table over the
// reserved words, built at compile time, probed with a case-folding hash so
// that a look-up neither copies nor upper-cases the word.
#include "engine/sql/lexer/reserved_words.h"

#include <array>
#include <cstddef>

namespace zod {
namespace {

// Maps words to keyword codes and back. The macro expands in the same order here and in the
// enumeration, so an index into this array is the keyword code. BuildTable places each code by
// linear probing at compile time, and Lookup walks the same slots, so both must use the same hash
// and mask.
constexpr std::array<std::string_view, ReservedWordCount> kWords = {
#define ZOD_SQL_KEYWORD_TEXT(name, text) std::string_view(text),
    ZOD_SQL_RESERVED_WORDS(ZOD_SQL_KEYWORD_TEXT)
#undef ZOD_SQL_KEYWORD_TEXT
};

// Folds ASCII only, whatever the locale; digits, '_', '-' and bytes above 127 pass unchanged.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

constexpr std::size_t LongestWord() {
    std::size_t longest = 0;
    for (std::string_view w : kWords) longest = w.size() > longest ? w.size() : longest;
    return longest;
}
constexpr std::size_t kLongestWord = LongestWord();

// FNV-1a over the upper-cased characters.
constexpr uint32_t FoldedHash(std::string_view word) {
    uint32_t h = 2166136261u;
    for (char c : word) {
        // The cast keeps a char above 127 from being sign-extended into the upper bits of the
        // hash.
        h ^= static_cast<uint8_t>(AsciiUpper(c));
        h *= 16777619u;
    }
    return h;
}

constexpr std::size_t kSlots = 2048; // a power of two, load below 0.15
// Masking equals modulo only for a power of two; a probe past slot 2047 wraps to 0.
constexpr std::size_t kSlotMask = kSlots - 1;

struct HashTable {
    std::array<int16_t, kSlots> codes{}; // -1 = empty slot
    std::size_t longestProbe = 0;
};

constexpr HashTable BuildTable() {
    HashTable table;
    // Zero is a valid code (ABSOLUTE), so the zero-initialised slots must be set to -1 before the
    // first insertion.
    for (auto& c : table.codes) c = -1;
    for (std::size_t code = 0; code < kWords.size(); ++code) {
        std::size_t slot = FoldedHash(kWords[code]) & kSlotMask;
        // Counts the home slot as 1, so the limit of 3 asserted below allows two collisions per
        // stored word.
        std::size_t probe = 1;
        while (table.codes[slot] != -1) {
            slot = (slot + 1) & kSlotMask;
            ++probe;
        }
        table.codes[slot] = static_cast<int16_t>(code);
        if (probe > table.longestProbe) table.longestProbe = probe;
    }
    return table;
}

constexpr HashTable kTable = BuildTable();
static_assert(kTable.longestProbe <= 3, "keyword hash table probes too long");

// Only the first argument is folded; the second must already be upper case, as the table's words
// are.
constexpr bool EqualsFolded(std::string_view word, std::string_view upperWord) {
    if (word.size() != upperWord.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (AsciiUpper(word[i]) != upperWord[i]) return false;
    return true;
}

constexpr int16_t Lookup(std::string_view word) {
    if (word.empty() || word.size() > kLongestWord) return -1;
    std::size_t slot = FoldedHash(word) & kSlotMask;
    // Ends for every word: 292 codes in 2048 slots leave empty ones, and an empty slot proves the
    // word absent.
    for (;;) {
        const int16_t code = kTable.codes[slot];
        if (code < 0) return -1;
        if (EqualsFolded(word, kWords[static_cast<std::size_t>(code)])) return code;
        slot = (slot + 1) & kSlotMask;
    }
}

// The codes the parsers rely on by number.
static_assert(kWords[kwALTER] == "ALTER" && kwALTER == 5);
static_assert(kwASC == 10 && kwDESC == 63);
static_assert(kwCOMMIT == 36 && kwCREATE == 45 && kwDELETE == 62 && kwDROP == 71);
static_assert(kwINSERT == 108 && kwROLLBACK == 173 && kwSELECT == 179 && kwTABLE == 194);
static_assert(kwUPDATE == 212 && kwPASSWORD == 230 && kwINDEX == 237 && kwRENAME == 259);
static_assert(kwSTART == 260 && kwTRUNCATE == 266 && kwRNDUP == 291 && AnyKeyword == 292);
// Exercises the look-up itself at compile time: lower case, mixed case with a hyphen, and a miss
// that extends a keyword.
static_assert(Lookup("select") == kwSELECT && Lookup("End-Exec") == kwEND_EXEC && Lookup("selects") == -1);

} // namespace

int16_t GetKeywordCode(std::string_view word) noexcept { return Lookup(word); }

// The view refers to a string literal, so it stays valid for the whole run. The -1 of a failed
// GetKeywordCode gives an empty text.
std::string_view ReservedWord(int32_t code) noexcept {
    if (code < 0 || code >= ReservedWordCount) return {};
    return kWords[static_cast<std::size_t>(code)];
}

} // namespace zod

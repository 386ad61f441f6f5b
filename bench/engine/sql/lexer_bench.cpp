// Tokenising speed: the lexer runs on every SQL statement and every filter
// text. Measured on the program's kind of statements (one line, a few
// parameters, quoted names) and on a long script; the peer is the cheapest
// possible scan of the same bytes (splitting at blanks and punctuation into
// views, no kinds, no positions, no keywords), so the ratio shows what the
// lexer's rules cost. Keyword look-up is measured against a hash map of
// upper-cased words. Each is timed beside its peer in the same run (see
// bench/support/beside_peer.h), the text hidden from the compiler before
// each pass and the tokens consumed after it.
#include "engine/sql/lexer/sql_lexer.h"

#include "bench/support/beside_peer.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zod {
namespace {

const char kStatement[] =
    "SELECT Id, \"Payer Name\", [Box 1], Amount FROM \"Form1099\" T1 "
    "WHERE T1.TaxYear = :Year AND T1.\"Status\" <> 'Void' AND Amount >= 600.00 "
    "ORDER BY [Payer Name] DESC";

std::string LongScript() {
    std::string s;
    for (int i = 0; i < 200; ++i) {
        s += "UPDATE Recipients SET Name = 'O''Brien', Total = Total + 12.5E+1 "
             "WHERE Id = ? AND (State = \"NY\" OR State = \"NJ\"); -- next\n";
    }
    return s;
}

TZODSQLParams& Params() {
    static TZODSQLParams params;
    if (params.Count() == 0) {
        for (int i = 0; i < 400; ++i) {
            TZODSQLParam& p = params.AddParam();
            p.Name = i == 0 ? "Year" : "P" + std::to_string(i);
            p.Clear(bdtInteger);
            p.SetAsInteger(2024 + i);
        }
    }
    return params;
}

// The peer: split into views at blanks and single punctuation characters.
void SplitPeer(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        const bool punct = c == '(' || c == ')' || c == ',' || c == ';' || c == '=';
        if (blank || punct) {
            if (start != std::string_view::npos) out.push_back(text.substr(start, i - start));
            start = std::string_view::npos;
            if (punct) out.push_back(text.substr(i, 1));
        } else if (start == std::string_view::npos) {
            start = i;
        }
    }
    if (start != std::string_view::npos) out.push_back(text.substr(start));
}

// The lexer over `text` `passes` times beside the peer's split.
void LexBesideSplit(benchmark::State& state, std::string_view text, int64_t passes) {
    std::vector<std::string_view> tokens;
    qy_bench::TimeBesidePeer(
        state, passes,
        [&] {
            for (int64_t i = 0; i < passes; ++i) {
                std::string_view hidden = text;
                benchmark::DoNotOptimize(hidden);
                TVADAdodi lexer(hidden, false, &Params());
                benchmark::DoNotOptimize(lexer.CommandCount());
            }
        },
        [&] {
            for (int64_t i = 0; i < passes; ++i) {
                std::string_view hidden = text;
                benchmark::DoNotOptimize(hidden);
                SplitPeer(hidden, tokens);
                benchmark::DoNotOptimize(tokens.data());
                benchmark::ClobberMemory();
            }
        });
    state.SetBytesProcessed(state.iterations() * passes * static_cast<int64_t>(text.size()));
}

void BM_LexerStatement(benchmark::State& state) { LexBesideSplit(state, kStatement, 16); }
BENCHMARK(BM_LexerStatement)->UseManualTime();

void BM_LexerLongScript(benchmark::State& state) {
    const std::string text = LongScript();
    LexBesideSplit(state, text, 1);
}
BENCHMARK(BM_LexerLongScript)->UseManualTime();

const std::vector<std::string>& LookupWords() {
    static const std::vector<std::string> words = {"select", "Amount", "FROM", "T1", "where", "TaxYear",
                                                   "and", "Status", "order", "by", "desc", "PayerName",
                                                   "RNDUP", "blobcompressionalgorithm", "x", "Recipients"};
    return words;
}

// GetKeywordCode over a mix of keywords and names, beside a hash map of
// the reserved words looked up with the upper-cased word.
void BM_KeywordLookup(benchmark::State& state) {
    constexpr int64_t kPasses = 16;
    const auto& words = LookupWords();
    std::unordered_map<std::string, int> map;
    for (int32_t code = 0; code < ReservedWordCount; ++code) map.emplace(ReservedWord(code), code);
    std::string upper;
    qy_bench::TimeBesidePeer(
        state, kPasses * static_cast<int64_t>(words.size()),
        [&] {
            for (int64_t i = 0; i < kPasses; ++i) {
                for (const std::string& w : words) {
                    benchmark::DoNotOptimize(w.data());
                    benchmark::DoNotOptimize(GetKeywordCode(w));
                }
            }
        },
        [&] {
            for (int64_t i = 0; i < kPasses; ++i) {
                for (const std::string& w : words) {
                    benchmark::DoNotOptimize(w.data());
                    upper = w;
                    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    const auto it = map.find(upper);
                    benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
                }
            }
        });
}
BENCHMARK(BM_KeywordLookup)->UseManualTime();

} // namespace
} // namespace zod

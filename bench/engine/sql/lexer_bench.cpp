// Tokenising speed: the lexer runs on every SQL statement and every filter
// text. Measured on the program's kind of statements (one line, a few
// parameters, quoted names) and on a long script; the peer is the cheapest
// possible scan of the same bytes (splitting at blanks and punctuation into
// views, no kinds, no positions, no keywords), so the ratio shows what the
// lexer's rules cost. Keyword look-up is measured against a hash map of
// upper-cased words.
#include "engine/sql/lexer/sql_lexer.h"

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

void BM_LexerStatement(benchmark::State& state) {
    const std::string_view text(kStatement);
    for (auto _ : state) {
        TVADAdodi lexer(text, false, &Params());
        benchmark::DoNotOptimize(lexer.CommandCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LexerStatement);

void BM_LexerLongScript(benchmark::State& state) {
    const std::string text = LongScript();
    for (auto _ : state) {
        TVADAdodi lexer(text, false, &Params());
        benchmark::DoNotOptimize(lexer.CommandCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LexerLongScript);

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

void BM_PeerSplitStatement(benchmark::State& state) {
    const std::string_view text(kStatement);
    std::vector<std::string_view> tokens;
    for (auto _ : state) {
        SplitPeer(text, tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PeerSplitStatement);

void BM_PeerSplitLongScript(benchmark::State& state) {
    const std::string text = LongScript();
    std::vector<std::string_view> tokens;
    for (auto _ : state) {
        SplitPeer(text, tokens);
        benchmark::DoNotOptimize(tokens.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PeerSplitLongScript);

const std::vector<std::string>& LookupWords() {
    static const std::vector<std::string> words = {"select", "Amount", "FROM", "T1", "where", "TaxYear",
                                                   "and", "Status", "order", "by", "desc", "PayerName",
                                                   "RNDUP", "blobcompressionalgorithm", "x", "Recipients"};
    return words;
}

void BM_KeywordLookup(benchmark::State& state) {
    const auto& words = LookupWords();
    for (auto _ : state) {
        for (const std::string& w : words) benchmark::DoNotOptimize(GetKeywordCode(w));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_KeywordLookup);

void BM_PeerHashMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int32_t code = 0; code < ReservedWordCount; ++code) map.emplace(ReservedWord(code), code);
    const auto& words = LookupWords();
    std::string upper;
    for (auto _ : state) {
        for (const std::string& w : words) {
            upper = w;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto it = map.find(upper);
            benchmark::DoNotOptimize(it == map.end() ? -1 : it->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_PeerHashMapLookup);

} // namespace
} // namespace zod

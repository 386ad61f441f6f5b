// Column types of CREATE TABLE for this engine (see slt_type_mapping.h).
#include "tools/slt_runner/slt_type_mapping.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

namespace slt {

namespace {

// Rewrites the type names in CREATE TABLE text and copies everything else unchanged. SplitSql cuts
// the text into pieces that keep their offsets, and MapCreateTableTypes walks them, tracking the
// parenthesis depth to find where each column definition starts. EngineTypeName then gives the
// replacement and the piece at which to go on. The output is stitched together from slices of the
// original text, so spacing, case and quoting outside the replaced types survive.
struct SqlPiece {
    enum class Kind { Word, Quoted, Symbol } kind;
    std::size_t begin;
    std::size_t end;
    std::string upper;  // words only
};

std::vector<SqlPiece> SplitSql(std::string_view sql) {
    std::vector<SqlPiece> pieces;
    std::size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            const std::size_t begin = i;
            while (i < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_')) ++i;
            std::string upper(sql.substr(begin, i - begin));
            std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char x) { return std::toupper(x); });
            pieces.push_back({SqlPiece::Kind::Word, begin, i, std::move(upper)});
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            const std::size_t begin = i++;
            while (i < sql.size() && sql[i] != close) ++i;
            // Steps past the closing quote; with an unterminated quote i is already at the end and
            // must stay there.
            i = std::min(i + 1, sql.size());
            // A quoted piece carries no upper text, so a quoted column name such as "primary" is
            // never taken for a keyword.
            pieces.push_back({SqlPiece::Kind::Quoted, begin, i, {}});
        } else {
            pieces.push_back({SqlPiece::Kind::Symbol, i, i + 1, std::string(1, static_cast<char>(c))});
            ++i;
        }
    }
    return pieces;
}

bool IsSqlConstraintWord(const std::string& upper) {
    static constexpr std::string_view kWords[] = {"PRIMARY", "UNIQUE", "INDEX", "CONSTRAINT", "CHECK", "FOREIGN", "KEY"};
    return std::find(std::begin(kWords), std::end(kWords), upper) != std::end(kWords);
}

bool IsSqlSymbol(const std::vector<SqlPiece>& p, std::size_t i, char symbol) {
    return i < p.size() && p[i].kind == SqlPiece::Kind::Symbol && p[i].upper[0] == symbol;
}

// The engine's name for the type starting at piece `i`, and the piece after
// the type's own words in `next`; empty when the type stays as written.
std::string EngineTypeName(const std::vector<SqlPiece>& p, std::size_t i, std::size_t& next) {
    const std::string& t = p[i].upper;
    next = i + 1;
    if (t == "INT" || t == "INTEGER") return "INTEGER";
    if (t == "BIGINT") return "LARGEINT";
    if (t == "TINYINT") return "SHORTINT";
    if (t == "REAL" || t == "FLOAT") return "FLOAT";
    if (t == "DOUBLE") {
        if (next < p.size() && p[next].upper == "PRECISION") ++next;
        return "FLOAT";
    }
    if (t == "NUMERIC" || t == "DECIMAL") {
        // The size goes with the type: for DECIMAL(10,2) next ends up after the closing
        // parenthesis, or at the end of the pieces if there is none.
        if (IsSqlSymbol(p, next, '(')) {
            while (next < p.size() && !IsSqlSymbol(p, next, ')')) ++next;
            if (next < p.size()) ++next;
        }
        return "FLOAT";
    }
    if (t == "TEXT" || t == "CLOB") return "VARCHAR(255)";
    if (t == "VARCHAR" && !IsSqlSymbol(p, next, '(')) return "VARCHAR(255)";
    return {};
}

} // namespace

std::string MapCreateTableTypes(std::string_view sql) {
    const std::vector<SqlPiece> p = SplitSql(sql);
    if (p.size() < 2 || p[0].upper != "CREATE" || p[1].upper != "TABLE") return std::string(sql);

    std::string out;
    std::size_t copied = 0;
    int depth = 0;
    bool atColumnStart = false;
    for (std::size_t i = 2; i < p.size(); ++i) {
        if (IsSqlSymbol(p, i, '(')) {
            // Only the outermost parenthesis opens the column list. In b VARCHAR(30) the inner one
            // raises the depth to 2, so nothing inside it starts a column.
            atColumnStart = ++depth == 1;
            continue;
        }
        if (IsSqlSymbol(p, i, ')')) {
            --depth;
            continue;
        }
        if (depth == 1 && IsSqlSymbol(p, i, ',')) {
            atColumnStart = true;
            continue;
        }
        if (!atColumnStart) continue;
        atColumnStart = false;
        // A table constraint has no column type to map. The flag is already cleared, so the rest
        // of the constraint is passed over up to the next comma at depth 1.
        if (p[i].kind == SqlPiece::Kind::Word && IsSqlConstraintWord(p[i].upper)) continue;
        const std::size_t type = i + 1;
        if (type >= p.size() || p[type].kind != SqlPiece::Kind::Word) continue;
        std::size_t next = type;
        const std::string name = EngineTypeName(p, type, next);
        if (name.empty()) continue;
        out.append(sql.substr(copied, p[type].begin - copied));
        out += name;
        // For b DOUBLE PRECISION, next - 1 is the piece PRECISION: copying resumes after that
        // word, and the loop's ++i goes on at next.
        copied = p[next - 1].end;
        i = next - 1;
    }
    out.append(sql.substr(copied));
    return out;
}

} // namespace slt

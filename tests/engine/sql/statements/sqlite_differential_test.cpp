// Differential test of the query engine against SQLite, a test-only
// reference: random queries of the SQL both engines share (projections and
// filters, joins, grouping, set operations, subqueries), generated from
// fixed seeds, run over the same tables in both, and their results compared
// as multisets, and in order where an ORDER BY fixes the order.
//
// The generator writes each query in both dialects where they differ
// (COUNT DISTINCT (x) against COUNT(DISTINCT x), TOP n against LIMIT n, and
// INTERSECT binding tighter than UNION and EXCEPT here, where SQLite takes
// them from left to right), and keeps to what both define alike: lower-case
// texts (whose order both collations agree on), small integers (no 32-bit
// overflow), binary fractions, non-zero literal divisors, no NULL literals in
// comparisons, no simple CASE, and, where this engine's NULL rules differ by
// design (select_query_test.cpp pins them), operands that cannot be NULL:
// under NOT and on both sides of an IN subquery, and no NULL in IN lists.
// Values are compared in one spelling: "2", "2.0" and 2 meet, and reals meet
// to twelve significant digits.
#include "tests/engine/sql/statements/statement_test_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zod::testing {
namespace {

// ---- The tables, made by the same statements in both engines. No text is
// empty (an empty text is NULL here) and no text looks like a number.

const char* const kTableScript[] = {
    "CREATE TABLE t1(a INTEGER, b INTEGER, c VARCHAR(10), e DOUBLE)",
    "INSERT INTO t1 VALUES (1, 10, 'x', 1.5), (2, 20, NULL, 2.0), (3, NULL, 'y', NULL), (4, 40, 'x', -0.25), "
    "(NULL, 7, 'ab', 3.75), (2, 20, NULL, 2.0), (5, -3, 'b', 0.5), (0, 0, 'ab', 0.0), (NULL, NULL, NULL, NULL), "
    "(3, 15, 'y', 1.5)",
    "CREATE TABLE t2(a INTEGER, d INTEGER, c VARCHAR(10), f DOUBLE)",
    "INSERT INTO t2 VALUES (1, 5, 'x', 0.25), (2, 7, 'ab', NULL), (2, NULL, 'b', 2.5), (NULL, 6, NULL, 1.0), "
    "(4, 40, 'x', -1.0), (6, 5, 'ba', 2.5), (3, 15, NULL, 0.0), (1, 5, 'x', 0.25)",
    "CREATE TABLE t3(k INTEGER, s VARCHAR(10))",
    "INSERT INTO t3 VALUES (1, 'x'), (3, NULL), (NULL, 'b'), (7, 'y'), (3, 'ab')",
};

enum class Kind { Integer, Real, Text };

struct ColumnDef {
    const char* Name;
    Kind Type;
};

struct TableDef {
    const char* Name;
    std::vector<ColumnDef> Columns;
};

const std::vector<TableDef>& Tables() {
    static const std::vector<TableDef> tables = {
        {"t1", {{"a", Kind::Integer}, {"b", Kind::Integer}, {"c", Kind::Text}, {"e", Kind::Real}}},
        {"t2", {{"a", Kind::Integer}, {"d", Kind::Integer}, {"c", Kind::Text}, {"f", Kind::Real}}},
        {"t3", {{"k", Kind::Integer}, {"s", Kind::Text}}},
    };
    return tables;
}

const TableDef& TableNamed(std::string_view name) {
    for (const TableDef& table : Tables())
        if (name == table.Name) return table;
    throw std::logic_error("no table " + std::string(name));
}

// ---- Canonical values.

// A number in one spelling for both engines: integral values without a
// fraction (and no negative zero), others to twelve significant digits.
std::string CanonicalNumber(double value) {
    char text[64];
    if (value == 0) return "0";
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) std::snprintf(text, sizeof text, "%.0f", value);
    else std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

std::string CanonicalText(std::string_view text) { return "'" + std::string(text) + "'"; }

// A value that this engine read back as text: NULL, a number, or a text
// (quoted, so that a text never meets a number).
std::string CanonicalCell(const std::string& text) {
    if (text == "NULL") return text;
    const char first = text.empty() ? '\0' : text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.') {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size()) return CanonicalNumber(value);
    }
    return CanonicalText(text);
}

std::string ShowRows(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        out += "    (";
        for (size_t i = 0; i < row.size(); ++i) out += (i > 0 ? ", " : "") + row[i];
        out += ")\n";
    }
    return rows.empty() ? "    (no rows)\n" : out;
}

// ---- The reference engine: one in-memory SQLite database.

class SqliteDatabase {
public:
    SqliteDatabase() {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open(":memory:", &db);
        db_.reset(db);
        if (rc != SQLITE_OK) throw std::runtime_error("sqlite3_open failed");
    }

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return;
        const std::string text = message != nullptr ? message : "error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }

    // The rows of a query, each value canonical.
    Rows Query(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_.get()));
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
        Rows rows;
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(raw); ++i) {
                switch (sqlite3_column_type(raw, i)) {
                case SQLITE_NULL: row.emplace_back("NULL"); break;
                case SQLITE_INTEGER:
                    row.push_back(CanonicalNumber(static_cast<double>(sqlite3_column_int64(raw, i))));
                    break;
                case SQLITE_FLOAT: row.push_back(CanonicalNumber(sqlite3_column_double(raw, i))); break;
                default:
                    row.push_back(CanonicalText(reinterpret_cast<const char*>(sqlite3_column_text(raw, i))));
                    break;
                }
            }
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_.get()));
        return rows;
    }

private:
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db_{nullptr, &sqlite3_close};
};

// ---- SQL text in both dialects.

struct Sql {
    std::string Ours;
    std::string Lite;
};

Sql Same(std::string text) { return {text, text}; }
Sql operator+(Sql left, const Sql& right) {
    left.Ours += right.Ours;
    left.Lite += right.Lite;
    return left;
}
Sql operator+(Sql left, std::string_view right) {
    left.Ours += right;
    left.Lite += right;
    return left;
}
Sql operator+(std::string_view left, const Sql& right) { return Same(std::string(left)) + right; }

Sql JoinSql(const std::vector<Sql>& parts, std::string_view separator) {
    Sql out;
    for (size_t i = 0; i < parts.size(); ++i) out = (i > 0 ? out + separator : out) + parts[i];
    return out;
}

// A generated query: its text, and the result columns (0-based) whose
// sequence its ORDER BY fixes.
struct GeneratedQuery {
    Sql Text;
    std::vector<int> OrderKeys;
};

// ---- The generator.

struct ColumnRef {
    std::string Alias;
    std::string Name;
    Kind Type;
    std::string Text() const { return Alias + "." + Name; }
};

using Scope = std::vector<ColumnRef>;

Scope ScopeOf(const TableDef& table, const std::string& alias) {
    Scope scope;
    for (const ColumnDef& column : table.Columns) scope.push_back({alias, column.Name, column.Type});
    return scope;
}

Scope Concat(Scope left, const Scope& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

struct Expr {
    Sql Text;
    Kind Type;
    bool Nullable;
    bool Constant; // no column in it
};

enum class SetOperator { Union, UnionAll, Except, Intersect };

class QueryGenerator {
public:
    explicit QueryGenerator(uint32_t seed) : random_(seed) {}

    // SELECT [DISTINCT] [TOP] items FROM a table or a derived table
    // [WHERE] [ORDER BY].
    GeneratedQuery ProjectionQuery() {
        Select select;
        Scope scope;
        if (Chance(25)) {
            // A derived table whose columns are named r0, r1, ...
            const TableDef& table = RandomTable();
            const std::string inner = NextAlias();
            const Scope innerScope = ScopeOf(table, inner);
            Select derived;
            const int count = 1 + Below(3);
            for (int i = 0; i < count; ++i) {
                Expr item = Any(innerScope, 1, false, false);
                const std::string name = "r" + std::to_string(i);
                derived.Items.push_back(item.Text + " AS " + name);
                scope.push_back({"o", name, item.Type});
            }
            derived.Distinct = Chance(20);
            derived.From = Same(std::string(table.Name) + " " + inner);
            if (Chance(60)) derived.Where = Predicate(innerScope, 1, false, 0);
            select.From = "(" + Render(derived) + ") o";
        } else {
            const TableDef& table = RandomTable();
            scope = ScopeOf(table, "o");
            select.From = Same(std::string(table.Name) + " o");
        }
        int columns = 0;
        if (Chance(10) && select.From.Ours.front() != '(') {
            select.Items.push_back(Same("*"));
            columns = static_cast<int>(scope.size());
        } else {
            columns = 1 + Below(4);
            for (int i = 0; i < columns; ++i) select.Items.push_back(Any(scope, 2, false, true).Text);
        }
        select.Distinct = Chance(25);
        if (Chance(80)) select.Where = Predicate(scope, 2, false, 0);
        return Finish(select, columns, true);
    }

    // Inner, left, right and cross joins of two or three tables, with
    // equality, inequality or no join condition; `ordered` adds an ORDER BY.
    GeneratedQuery JoinQuery(bool ordered) {
        Select select;
        const Scope x = ScopeOf(TableNamed("t1"), "x");
        const Scope y = ScopeOf(TableNamed("t2"), "y");
        const Scope z = ScopeOf(TableNamed("t3"), "z");
        Scope scope = Concat(x, y);
        Sql where;
        switch (Below(7)) {
        case 0: select.From = Same("t1 x JOIN t2 y ON ") + JoinCondition(x, y); break;
        case 1: select.From = Same("t1 x LEFT JOIN t2 y ON ") + JoinCondition(x, y); break;
        case 2: select.From = Same("t1 x RIGHT JOIN t2 y ON ") + JoinCondition(x, y); break;
        case 3:
            select.From = Same("t1 x, t2 y");
            where = Equality(x, y);
            break;
        case 4:
            select.From = Same("t1 x CROSS JOIN t2 y");
            break;
        case 5:
            select.From = Same("t1 x JOIN t2 y ON ") + JoinCondition(x, y) + " JOIN t3 z ON " + Equality(y, z);
            scope = Concat(scope, z);
            break;
        default:
            select.From = Same("t1 x LEFT JOIN t2 y ON ") + JoinCondition(x, y) + " LEFT JOIN t3 z ON " +
                          Equality(Chance(50) ? x : y, z);
            scope = Concat(scope, z);
            break;
        }
        if (Chance(70)) {
            const Sql filter = Predicate(scope, 2, false, 0);
            where = where.Ours.empty() ? filter : "(" + where + ") AND " + filter;
        }
        select.Where = where;
        const int columns = 1 + Below(4);
        while (static_cast<int>(select.Items.size()) < columns) {
            const Sql item = Any(scope, 1, false, true).Text;
            const bool repeated = std::any_of(select.Items.begin(), select.Items.end(),
                                              [&](const Sql& other) { return other.Ours == item.Ours; });
            if (!repeated) select.Items.push_back(item);
        }
        select.Distinct = Chance(20);
        if (!ordered) return {Render(select), {}};
        GeneratedQuery query;
        const bool all = Chance(50);
        select.OrderBy = OrderBy(columns, all, query.OrderKeys);
        if (all && Chance(50)) select.Top = 1 + Below(5);
        query.Text = Render(select);
        return query;
    }

    // One column name three times in the select list of a join: twice from
    // one input and once from the other.
    GeneratedQuery RepeatedNameQuery() {
        const char* name = OneOf({"a", "c"});
        const std::string twice = Chance(50) ? "x" : "y";
        const std::string once = twice == "x" ? "y" : "x";
        Select select;
        select.Items = {Same(twice + "." + name), Same(once + "." + name), Same(twice + "." + name)};
        std::shuffle(select.Items.begin(), select.Items.end(), random_);
        select.From = Same(OneOf({"t1 x, t2 y", "t1 x JOIN t2 y ON x.a = y.a", "t1 x LEFT JOIN t2 y ON x.c = y.c"}));
        select.Distinct = Chance(30);
        return {Render(select), {}};
    }

    // Aggregates with and without GROUP BY, with HAVING over COUNT(*), the
    // grouping columns and their aggregates (or, with `ungroupedHaving`,
    // over aggregates of the other columns).
    GeneratedQuery GroupQuery(bool ungroupedHaving) {
        Select select;
        Scope scope;
        switch (Below(4)) {
        case 0:
            select.From = Same("t1 x JOIN t2 y ON x.a = y.a");
            scope = Concat(ScopeOf(TableNamed("t1"), "x"), ScopeOf(TableNamed("t2"), "y"));
            break;
        case 1:
            select.From = Same("t1 x LEFT JOIN t2 y ON x.c = y.c");
            scope = Concat(ScopeOf(TableNamed("t1"), "x"), ScopeOf(TableNamed("t2"), "y"));
            break;
        default: {
            const TableDef& table = RandomTable();
            select.From = Same(std::string(table.Name) + " o");
            scope = ScopeOf(table, "o");
            break;
        }
        }
        if (Chance(50)) select.Where = Predicate(scope, 1, false, 0);
        const bool grouped = ungroupedHaving || Chance(80);
        Scope groups;
        if (grouped) {
            Scope candidates = scope;
            std::shuffle(candidates.begin(), candidates.end(), random_);
            groups.assign(candidates.begin(), candidates.begin() + 1 + Below(2));
            std::vector<Sql> names;
            for (const ColumnRef& column : groups) names.push_back(Same(column.Text()));
            select.GroupBy = JoinSql(names, ", ");
            for (const ColumnRef& column : groups)
                if (Chance(80)) select.Items.push_back(Same(column.Text()));
        }
        const int aggregates = 1 + Below(3);
        for (int i = 0; i < aggregates; ++i) select.Items.push_back(AggregateItem(scope).Text);
        std::shuffle(select.Items.begin(), select.Items.end(), random_);
        if (grouped && (ungroupedHaving || Chance(40))) select.Having = Having(scope, groups, ungroupedHaving, 1);
        return Finish(select, static_cast<int>(select.Items.size()), false);
    }

    // Two or three SELECTs joined by UNION [ALL], EXCEPT and INTERSECT. With
    // `ordered` an ORDER BY follows (and the first SELECT may name its
    // columns); with `mixNumbers` an INTEGER column of the first SELECT meets
    // DOUBLE columns of the others.
    GeneratedQuery SetOperationQuery(bool ordered, bool mixNumbers) {
        const bool aliasFirst = ordered && Chance(30);
        const int columns = 1 + Below(2);
        std::vector<Kind> kinds;
        for (int i = 0; i < columns; ++i) kinds.push_back(static_cast<Kind>(Below(3)));
        if (mixNumbers) kinds[0] = Kind::Integer;
        const int members = 2 + Below(2);
        std::vector<Sql> selects;
        for (int m = 0; m < members; ++m) {
            const TableDef& table = RandomTable();
            const Scope scope = ScopeOf(table, "o");
            Select select;
            for (int i = 0; i < columns; ++i) {
                const Kind kind = mixNumbers && i == 0 && m > 0 ? Kind::Real : kinds[static_cast<size_t>(i)];
                Sql item = OfKind(scope, kind, Chance(70) ? 0 : 1, false, false).Text;
                if (aliasFirst && m == 0) item = item + " AS r" + std::to_string(i);
                select.Items.push_back(item);
            }
            select.Distinct = Chance(15);
            select.From = Same(std::string(table.Name) + " o");
            if (Chance(60)) select.Where = Predicate(scope, 1, false, 0);
            selects.push_back(Render(select));
        }
        std::vector<SetOperator> operators;
        for (int m = 1; m < members; ++m) operators.push_back(static_cast<SetOperator>(Below(4)));
        GeneratedQuery query{SetOperation(selects, operators), {}};
        if (ordered) query.Text = query.Text + OrderBy(columns, false, query.OrderKeys);
        return query;
    }

    // A query over t1 or t2 whose WHERE and select list hold subqueries:
    // EXISTS, IN and scalar, correlated or not, nested up to two deep.
    GeneratedQuery SubqueryQuery() {
        const TableDef& table = Chance(70) ? TableNamed("t1") : TableNamed("t2");
        const Scope scope = ScopeOf(table, "o");
        Select select;
        select.From = Same(std::string(table.Name) + " o");
        const int columns = 1 + Below(3);
        for (int i = 0; i < columns; ++i)
            select.Items.push_back(Chance(30) ? ScalarSubquery(scope, 1, false).Text : Any(scope, 1, false, true).Text);
        Sql where = SubqueryAtom(scope, false, 2);
        if (Chance(50))
            where = "(" + where + (Chance(50) ? " AND " : " OR ") + Predicate(scope, 1, false, 1) + ")";
        select.Where = where;
        select.Distinct = Chance(15);
        return Finish(select, columns, true);
    }

    // EXISTS inside EXISTS whose innermost subquery refers to the query one
    // level out or, with `outermost`, to the outermost query.
    GeneratedQuery NestedCorrelationQuery(bool outermost) {
        const Scope o = ScopeOf(TableNamed("t1"), "o");
        const std::string middleAlias = NextAlias();
        const std::string innerAlias = NextAlias();
        const Scope middle = ScopeOf(TableNamed("t2"), middleAlias);
        const Scope inner = ScopeOf(TableNamed("t3"), innerAlias);
        const Sql innermost = "EXISTS (SELECT 1 FROM t3 " + Same(innerAlias) + " WHERE " +
                              Correlation(inner, outermost ? o : middle) + ")";
        const Sql middleWhere = Correlation(middle, o) + " AND " + (Chance(30) ? "NOT " + innermost : innermost);
        Select select;
        select.From = Same("t1 o");
        select.Items.push_back(Same("o.a"));
        select.Items.push_back(Same("o.c"));
        select.Where = "EXISTS (SELECT 1 FROM t2 " + Same(middleAlias) + " WHERE " + middleWhere + ")";
        return Finish(select, 2, false);
    }

    // COUNT(*) as the only item over a join without an equality.
    GeneratedQuery CountOverJoinQuery() {
        const Scope x = ScopeOf(TableNamed("t1"), "x");
        const Scope y = ScopeOf(TableNamed("t2"), "y");
        Select select;
        select.Items.push_back(Same("COUNT(*)"));
        switch (Below(3)) {
        case 0: select.From = Same("t1 x, t2 y"); break;
        case 1: select.From = Same("t1 x CROSS JOIN t2 y"); break;
        default: select.From = Same("t1 x JOIN t2 y ON ") + Comparison(x, y, false); break;
        }
        if (Chance(50)) select.Where = Predicate(Concat(x, y), 1, false, 0);
        return Finish(select, 1, false);
    }

private:
    struct Select {
        bool Distinct = false;
        int Top = -1;
        std::vector<Sql> Items;
        Sql From, Where, GroupBy, Having, OrderBy;
    };

    // ---- Random choices.

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    T OneOf(std::initializer_list<T> items) {
        return items.begin()[Below(static_cast<int>(items.size()))];
    }
    const TableDef& RandomTable() { return Tables()[static_cast<size_t>(Below(static_cast<int>(Tables().size())))]; }
    std::string NextAlias() { return "s" + std::to_string(++aliases_); }

    const ColumnRef* ColumnOf(const Scope& scope, Kind kind) {
        std::vector<const ColumnRef*> matching;
        for (const ColumnRef& column : scope)
            if (column.Type == kind) matching.push_back(&column);
        if (matching.empty()) return nullptr;
        return matching[static_cast<size_t>(Below(static_cast<int>(matching.size())))];
    }

    // ---- Literals (negative numbers in parentheses, as the operand of a
    // minus must be).

    static std::string Unparenthesized(const std::string& literal) {
        return literal.front() == '(' ? literal.substr(1, literal.size() - 2) : literal;
    }

    static Sql Number(int value) {
        const std::string text = std::to_string(value);
        return Same(value < 0 ? "(" + text + ")" : text);
    }
    // Mostly near the data's values, so that comparisons go both ways.
    Sql IntegerLiteral() { return Number(Chance(60) ? Below(12) - 3 : Below(51) - 5); }
    Sql RealLiteral() {
        const int quarters = Below(33) - 8;
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", quarters / 4.0);
        return Same(quarters < 0 ? "(" + std::string(text) + ")" : std::string(text));
    }
    Sql TextLiteral() { return Same("'" + std::string(OneOf({"a", "ab", "b", "ba", "c", "x", "y", "z"})) + "'"); }
    Sql Literal(Kind kind) {
        switch (kind) {
        case Kind::Integer: return IntegerLiteral();
        case Kind::Real: return RealLiteral();
        default: return TextLiteral();
        }
    }

    // ---- Expressions. `nullFree` wraps every column in COALESCE, so that
    // the expression is never NULL.

    static Expr Constant(Sql text, Kind type) { return {std::move(text), type, false, true}; }

    // An expression of `parts` (their text already in `text`): NULL-able
    // when `nullable` says so, constant when every part is.
    static Expr Compound(Sql text, Kind type, bool nullable, std::initializer_list<const Expr*> parts) {
        bool constant = true;
        for (const Expr* part : parts) constant = constant && part->Constant;
        return {std::move(text), type, nullable, constant};
    }

    Expr Column(const ColumnRef& column, bool nullFree) {
        if (!nullFree) return {Same(column.Text()), column.Type, true, false};
        return {"COALESCE(" + Same(column.Text()) + ", " + Literal(column.Type) + ")", column.Type, false, false};
    }

    Expr Any(const Scope& scope, int depth, bool nullFree, bool upper) {
        switch (Below(5)) {
        case 0: case 1: return Integer(scope, depth, nullFree);
        case 2: return Real(scope, depth, nullFree);
        default: return Text(scope, nullFree, upper);
        }
    }

    Expr OfKind(const Scope& scope, Kind kind, int depth, bool nullFree, bool upper) {
        switch (kind) {
        case Kind::Integer: return Integer(scope, depth, nullFree);
        case Kind::Real: return Real(scope, depth, nullFree);
        default: return Text(scope, nullFree, upper);
        }
    }

    Expr Numeric(const Scope& scope, int depth, bool nullFree) {
        return Chance(65) ? Integer(scope, depth, nullFree) : Real(scope, depth, nullFree);
    }

    // A numeric expression over at least one column (when the scope has
    // one), for the tested side of a predicate.
    Expr NumericOverColumns(const Scope& scope, int depth, bool nullFree) {
        Expr e = Numeric(scope, depth, nullFree);
        for (int attempt = 0; attempt < 4 && e.Constant; ++attempt) e = Numeric(scope, depth, nullFree);
        return e;
    }

    // Integers stay far inside 32 bits: literals and columns below 50,
    // at most two levels of products.
    Expr Integer(const Scope& scope, int depth, bool nullFree) {
        const ColumnRef* column = ColumnOf(scope, Kind::Integer);
        switch (depth <= 0 ? Below(4) : Below(12)) {
        case 0: case 1: case 2:
            if (column != nullptr) return Column(*column, nullFree);
            [[fallthrough]];
        case 3: return Constant(IntegerLiteral(), Kind::Integer);
        case 4: case 5: {
            const Expr l = Integer(scope, depth - 1, nullFree);
            const Expr r = Integer(scope, depth - 1, nullFree);
            return Compound("(" + l.Text + OneOf({" + ", " - "}) + r.Text + ")", Kind::Integer,
                            l.Nullable || r.Nullable, {&l, &r});
        }
        case 6: {
            const Expr l = Integer(scope, depth - 1, nullFree);
            const Expr r = Integer(scope, depth - 1, nullFree);
            return Compound("(" + l.Text + " * " + r.Text + ")", Kind::Integer, l.Nullable || r.Nullable, {&l, &r});
        }
        case 7: {
            const Expr l = Integer(scope, depth - 1, nullFree);
            return Compound("(" + l.Text + " / " + Number(OneOf({1, 2, 3, 4, -2})) + ")", Kind::Integer, l.Nullable,
                            {&l});
        }
        case 8: {
            const Expr e = Integer(scope, depth - 1, nullFree);
            return Compound((Chance(50) ? "ABS(" + e.Text + ")" : "(-" + e.Text + ")"), Kind::Integer, e.Nullable,
                            {&e});
        }
        case 9: {
            const Expr l = Integer(scope, depth - 1, false);
            const Expr r = Integer(scope, depth - 1, nullFree);
            return Compound("COALESCE(" + l.Text + ", " + r.Text + ")", Kind::Integer, l.Nullable && r.Nullable,
                            {&l, &r});
        }
        default:
            if (inCase_ > 0) return Constant(IntegerLiteral(), Kind::Integer);
            return Case(scope, Kind::Integer, depth, nullFree);
        }
    }

    // Reals: DOUBLE columns, or integer columns scaled by a binary fraction
    // where the scope has none.
    Expr Real(const Scope& scope, int depth, bool nullFree) {
        switch (depth <= 0 ? Below(4) : Below(10)) {
        case 0: case 1: case 2:
            if (const ColumnRef* column = ColumnOf(scope, Kind::Real)) return Column(*column, nullFree);
            if (const ColumnRef* column = ColumnOf(scope, Kind::Integer)) {
                const Expr e = Column(*column, nullFree);
                return Compound("(" + e.Text + OneOf({" * ", " + "}) + RealLiteral() + ")", Kind::Real, e.Nullable,
                                {&e});
            }
            [[fallthrough]];
        case 3: return Constant(RealLiteral(), Kind::Real);
        case 4: case 5: {
            const Expr l = Real(scope, depth - 1, nullFree);
            const Expr r = Numeric(scope, depth - 1, nullFree);
            const bool swap = Chance(50);
            return Compound("(" + (swap ? r : l).Text + OneOf({" + ", " - ", " * "}) + (swap ? l : r).Text + ")",
                            Kind::Real, l.Nullable || r.Nullable, {&l, &r});
        }
        case 6: {
            const Expr l = Numeric(scope, depth - 1, nullFree);
            const Sql divisor = l.Type == Kind::Real && Chance(50) ? Number(OneOf({2, 4, -2}))
                                                                   : Same(OneOf({"0.5", "2.0", "4.0", "(-0.25)"}));
            return Compound("(" + l.Text + " / " + divisor + ")", Kind::Real, l.Nullable, {&l});
        }
        case 7: {
            const Expr e = Real(scope, depth - 1, nullFree);
            return Compound((Chance(50) ? "ABS(" + e.Text + ")" : "(-" + e.Text + ")"), Kind::Real, e.Nullable, {&e});
        }
        case 8: {
            const Expr l = Real(scope, depth - 1, false);
            const Expr r = Real(scope, depth - 1, nullFree);
            return Compound("COALESCE(" + l.Text + ", " + r.Text + ")", Kind::Real, l.Nullable && r.Nullable,
                            {&l, &r});
        }
        default:
            if (inCase_ > 0) return Constant(RealLiteral(), Kind::Real);
            return Case(scope, Kind::Real, depth, nullFree);
        }
    }

    // Texts: columns, literals, COALESCE, LOWER and (in select lists only,
    // where no comparison meets its upper-case letters) UPPER.
    Expr Text(const Scope& scope, bool nullFree, bool upper) {
        const ColumnRef* column = ColumnOf(scope, Kind::Text);
        if (column == nullptr || Chance(12)) return Constant(TextLiteral(), Kind::Text);
        switch (Below(5)) {
        case 0: case 1: case 2: return Column(*column, nullFree);
        case 3: return {"COALESCE(" + Same(column->Text()) + ", " + TextLiteral() + ")", Kind::Text, false, false};
        default: {
            const Expr e = Column(*column, nullFree);
            return {(upper && Chance(50) ? "UPPER(" : "LOWER(") + e.Text + ")", Kind::Text, e.Nullable, false};
        }
        }
    }

    // A searched CASE (a simple CASE matches NULL to NULL here by design),
    // whose condition holds no CASE of its own.
    Expr Case(const Scope& scope, Kind kind, int depth, bool nullFree) {
        ++inCase_;
        const Sql condition = Predicate(scope, 1, false, 0);
        --inCase_;
        const Expr then = OfKind(scope, kind, depth - 1, nullFree, false);
        if (!nullFree && Chance(25))
            return {"CASE WHEN " + condition + " THEN " + then.Text + " END", kind, true, false};
        const Expr otherwise = OfKind(scope, kind, depth - 1, nullFree, false);
        return {"CASE WHEN " + condition + " THEN " + then.Text + " ELSE " + otherwise.Text + " END", kind,
                then.Nullable || otherwise.Nullable, false};
    }

    // ---- Predicates. Under NOT every operand is made NULL-free: a
    // comparison with a NULL is False here rather than Unknown.

    Sql Predicate(const Scope& scope, int depth, bool nullFree, int subqueryDepth) {
        if (depth > 0 && Chance(45)) {
            switch (Below(5)) {
            case 0: case 1: case 2: case 3: {
                const int count = 2 + Below(2);
                std::vector<Sql> parts;
                for (int i = 0; i < count; ++i) parts.push_back(Predicate(scope, depth - 1, nullFree, subqueryDepth));
                return "(" + JoinSql(parts, Below(4) < 2 ? " AND " : " OR ") + ")";
            }
            default: return "NOT (" + Predicate(scope, depth - 1, true, subqueryDepth) + ")";
            }
        }
        return Atom(scope, nullFree, subqueryDepth);
    }

    Sql Atom(const Scope& scope, bool nullFree, int subqueryDepth) {
        switch (Below(subqueryDepth > 0 ? 8 : 6)) {
        case 0: case 1: return Comparison(scope, scope, nullFree);
        case 2: return IsNull(scope);
        case 3: return Between(scope, nullFree);
        case 4: return InList(scope, nullFree);
        case 5: return ColumnOf(scope, Kind::Text) != nullptr ? TextComparison(scope, nullFree)
                                                             : Comparison(scope, scope, nullFree);
        default: return SubqueryAtom(scope, nullFree, subqueryDepth);
        }
    }

    static Sql ComparisonOperator(int index) {
        static const char* const operators[] = {" = ", " <> ", " < ", " <= ", " > ", " >= "};
        return Same(operators[index]);
    }

    // Numbers compared with numbers: expressions of `left` against a
    // literal or expressions of `right`.
    Sql Comparison(const Scope& left, const Scope& right, bool nullFree) {
        const Expr l = NumericOverColumns(left, 1, nullFree);
        const Sql r = Chance(50) ? Literal(Chance(70) ? l.Type : Kind::Real) : Numeric(right, 1, nullFree).Text;
        return l.Text + ComparisonOperator(Below(6)) + r;
    }

    // A comparison with a text literal ranks NULL below every text here by
    // design, so a NULL-able operand meets a literal only by =, > and >=,
    // where the two readings agree.
    Sql TextComparison(const Scope& scope, bool nullFree) {
        const ColumnRef& column = *ColumnOf(scope, Kind::Text);
        Expr l = Column(column, nullFree);
        if (Chance(30)) l = {"LOWER(" + l.Text + ")", Kind::Text, l.Nullable, false};
        if (Chance(50)) {
            const Expr r = Column(*ColumnOf(scope, Kind::Text), nullFree);
            return l.Text + ComparisonOperator(Below(6)) + r.Text;
        }
        static const int nullSafe[] = {0, 4, 5};
        return l.Text + ComparisonOperator(l.Nullable ? nullSafe[Below(3)] : Below(6)) + TextLiteral();
    }

    // IS NULL is never Unknown, so its operand may be NULL under NOT too.
    Sql IsNull(const Scope& scope) {
        const Expr e = Chance(70) ? Column(scope[static_cast<size_t>(Below(static_cast<int>(scope.size())))], false)
                                  : Any(scope, 1, false, false);
        return e.Text + (Chance(50) ? " IS NULL" : " IS NOT NULL");
    }

    Sql Between(const Scope& scope, bool nullFree) {
        const Sql negation = Same(Chance(30) ? " NOT" : "");
        if (ColumnOf(scope, Kind::Text) != nullptr && Chance(25)) {
            const Expr e = Column(*ColumnOf(scope, Kind::Text), nullFree);
            return e.Text + negation + " BETWEEN " + TextLiteral() + " AND " + TextLiteral();
        }
        const Expr e = NumericOverColumns(scope, 1, nullFree);
        Sql low = Literal(e.Type);
        Sql high = Literal(e.Type);
        if (Chance(80) && std::stod(Unparenthesized(low.Ours)) > std::stod(Unparenthesized(high.Ours)))
            std::swap(low, high);
        return e.Text + negation + " BETWEEN " + low + " AND " + high;
    }

    Sql InList(const Scope& scope, bool nullFree) {
        const Expr e = ColumnOf(scope, Kind::Text) != nullptr && Chance(30)
                           ? Column(*ColumnOf(scope, Kind::Text), nullFree)
                           : NumericOverColumns(scope, 1, nullFree);
        std::vector<Sql> items;
        const int count = 1 + Below(4);
        for (int i = 0; i < count; ++i)
            items.push_back(e.Type == Kind::Text ? TextLiteral() : Literal(Chance(70) ? e.Type : Kind::Integer));
        return e.Text + (Chance(30) ? " NOT IN (" : " IN (") + JoinSql(items, ", ") + ")";
    }

    // ---- Subqueries.

    // A table for a subquery under a fresh alias.
    std::pair<std::string, Scope> SubqueryTable(const TableDef& table) {
        const std::string alias = NextAlias();
        return {std::string(table.Name) + " " + alias, ScopeOf(table, alias)};
    }

    // `inner op outer` over integer or text columns.
    Sql Correlation(const Scope& inner, const Scope& outer) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const ColumnRef& column = inner[static_cast<size_t>(Below(static_cast<int>(inner.size())))];
            if (column.Type == Kind::Real) continue;
            if (const ColumnRef* other = ColumnOf(outer, column.Type))
                return Same(column.Text()) + (Chance(60) ? Same(" = ") : ComparisonOperator(Below(6))) +
                       Same(other->Text());
        }
        return Same(ColumnOf(inner, Kind::Integer)->Text() + " = " + ColumnOf(outer, Kind::Integer)->Text());
    }

    // The WHERE of a subquery: a correlation with `outer` and a local
    // predicate (which may hold subqueries of its own), plus `required`.
    Sql SubqueryWhere(const Scope& inner, const Scope& outer, int subqueryDepth, const Sql& required) {
        std::vector<Sql> parts;
        if (!required.Ours.empty()) parts.push_back(required);
        if (Chance(70)) parts.push_back(Correlation(inner, outer));
        if (Chance(60)) parts.push_back(Predicate(inner, 1, false, subqueryDepth - 1));
        if (parts.empty()) return {};
        return " WHERE " + JoinSql(parts, " AND ");
    }

    Sql SubqueryAtom(const Scope& scope, bool nullFree, int subqueryDepth) {
        switch (Below(3)) {
        case 0: {
            auto [from, inner] = SubqueryTable(RandomTable());
            const Sql body = "SELECT 1 FROM " + Same(from) + SubqueryWhere(inner, scope, subqueryDepth, {});
            return (Chance(40) ? "NOT EXISTS (" : "EXISTS (") + body + ")";
        }
        case 1: {
            // A NULL on either side of IN makes it Unknown in SQL, and
            // differs here by design: neither side is ever NULL.
            const bool text = Chance(25);
            const TableDef& table = text ? RandomTable() : (Chance(50) ? TableNamed("t1") : TableNamed("t2"));
            auto [from, inner] = SubqueryTable(table);
            const ColumnRef& column = *ColumnOf(inner, text ? Kind::Text : (Chance(70) ? Kind::Integer : Kind::Real));
            const Expr tested = text ? Column(*ColumnOf(scope, Kind::Text), true) : Numeric(scope, 1, true);
            const Sql required = Same(column.Text() + " IS NOT NULL");
            const Sql body = "SELECT " + Same(column.Text()) + " FROM " + Same(from) +
                             SubqueryWhere(inner, scope, subqueryDepth, required);
            return tested.Text + (Chance(40) ? " NOT IN (" : " IN (") + body + ")";
        }
        default: {
            // Neither side is a literal, so a NULL on either compares
            // strictly (False) in both readings.
            const Expr value = ScalarSubquery(scope, subqueryDepth, nullFree);
            const Expr operand = value.Type == Kind::Text ? Column(*ColumnOf(scope, Kind::Text), nullFree)
                                                          : Numeric(scope, 1, nullFree);
            return operand.Text + ComparisonOperator(Below(6)) + value.Text;
        }
        }
    }

    // (SELECT aggregate FROM ... WHERE ...): one row always.
    Expr ScalarSubquery(const Scope& scope, int subqueryDepth, bool nullFree) {
        auto [from, inner] = SubqueryTable(RandomTable());
        Expr aggregate;
        const ColumnRef& column = inner[static_cast<size_t>(Below(static_cast<int>(inner.size())))];
        switch (Below(5)) {
        case 0: aggregate = {Same("COUNT(*)"), Kind::Integer, false, false}; break;
        case 1: aggregate = {"COUNT(" + Same(column.Text()) + ")", Kind::Integer, false, false}; break;
        case 2:
            aggregate = {Same(OneOf({"MIN(", "MAX("})) + column.Text() + ")", column.Type, true, false};
            break;
        case 3:
            if (column.Type != Kind::Text) {
                aggregate = {"SUM(" + Same(column.Text()) + ")", column.Type, true, false};
                break;
            }
            [[fallthrough]];
        default: {
            const ColumnRef* number = ColumnOf(inner, Kind::Integer);
            aggregate = {"AVG(" + Same(number->Text()) + ")", Kind::Real, true, false};
            break;
        }
        }
        Expr out{"(SELECT " + aggregate.Text + " FROM " + Same(from) +
                     SubqueryWhere(inner, scope, subqueryDepth, {}) + ")",
                 aggregate.Type, aggregate.Nullable, false};
        if (nullFree && out.Nullable)
            out = {"COALESCE(" + out.Text + ", " + Literal(out.Type) + ")", out.Type, false, false};
        return out;
    }

    // ---- Joins.

    Sql Equality(const Scope& left, const Scope& right) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const ColumnRef& column = left[static_cast<size_t>(Below(static_cast<int>(left.size())))];
            if (column.Type == Kind::Real) continue;
            if (const ColumnRef* other = ColumnOf(right, column.Type))
                return Same(column.Text() + " = " + other->Text());
        }
        return Same(ColumnOf(left, Kind::Integer)->Text() + " = " + ColumnOf(right, Kind::Integer)->Text());
    }

    // An equality, sometimes with a condition on the right input, or an
    // inequality of the two inputs.
    Sql JoinCondition(const Scope& left, const Scope& right) {
        if (Chance(15)) {
            const ColumnRef& l = *ColumnOf(left, Kind::Integer);
            const ColumnRef& r = *ColumnOf(right, Kind::Integer);
            return Same(l.Text()) + ComparisonOperator(2 + Below(4)) + Same(r.Text());
        }
        Sql condition = Equality(left, right);
        if (Chance(30)) {
            const ColumnRef& r = *ColumnOf(right, Kind::Integer);
            condition = condition + " AND " + Same(r.Text()) + ComparisonOperator(Below(6)) + IntegerLiteral();
        }
        return condition;
    }

    // ---- Grouping.

    Expr AggregateItem(const Scope& scope) {
        const ColumnRef& column = scope[static_cast<size_t>(Below(static_cast<int>(scope.size())))];
        Expr out;
        switch (Below(7)) {
        case 0: out = {Same("COUNT(*)"), Kind::Integer, false, false}; break;
        case 1: out = {Aggregate("COUNT", Chance(40), Same(column.Text())), Kind::Integer, false, false}; break;
        case 2: case 3: {
            const Expr argument = Chance(60) ? Numeric(scope, 0, false) : Numeric(scope, 1, false);
            out = {Aggregate("SUM", Chance(20), argument.Text), argument.Type, true, false};
            break;
        }
        case 4: {
            const Expr argument = Numeric(scope, Below(2), false);
            out = {Aggregate("AVG", Chance(20), argument.Text), Kind::Real, true, false};
            break;
        }
        default:
            out = {Same(OneOf({"MIN(", "MAX("})) + column.Text() + ")", column.Type, true, false};
            break;
        }
        if (out.Type != Kind::Text && Chance(20))
            out.Text = "(" + out.Text + OneOf({" + ", " * "}) + IntegerLiteral() + ")";
        return out;
    }

    static Sql Aggregate(const char* function, bool distinct, const Sql& argument) {
        const std::string name = function;
        if (!distinct) return name + "(" + argument + ")";
        return {name + " DISTINCT (" + argument.Ours + ")", name + "(DISTINCT " + argument.Lite + ")"};
    }

    // HAVING over COUNT(*), the grouping columns and their aggregates; with
    // `ungrouped`, over aggregates of any column.
    Sql Having(const Scope& scope, const Scope& groups, bool ungrouped, int depth) {
        if (depth > 0 && Chance(40)) {
            if (Chance(20)) return "NOT (" + HavingAtom(scope, groups, ungrouped, true) + ")";
            return "(" + Having(scope, groups, ungrouped, depth - 1) + (Chance(50) ? " AND " : " OR ") +
                   Having(scope, groups, ungrouped, depth - 1) + ")";
        }
        return HavingAtom(scope, groups, ungrouped, false);
    }

    Sql HavingAtom(const Scope& scope, const Scope& groups, bool ungrouped, bool nullFree) {
        const Scope& source = ungrouped ? scope : groups;
        const ColumnRef& column = source[static_cast<size_t>(Below(static_cast<int>(source.size())))];
        Expr value;
        switch (Below(ungrouped ? 2 : 4)) {
        case 0:
            if (column.Type != Kind::Text) {
                value = {Same(OneOf({"SUM(", "MIN(", "MAX(", "AVG("})) + column.Text() + ")", column.Type, true, false};
                break;
            }
            [[fallthrough]];
        case 1: value = {"COUNT(" + Same(column.Text()) + ")", Kind::Integer, false, false}; break;
        case 2: value = {Same("COUNT(*)"), Kind::Integer, false, false}; break;
        default: value = {Same(column.Text()), column.Type, true, false}; break;
        }
        if (nullFree && value.Nullable) value.Text = "COALESCE(" + value.Text + ", " + Literal(value.Type) + ")";
        if (value.Type == Kind::Text) {
            static const int nullSafe[] = {0, 4, 5};
            return value.Text + ComparisonOperator(nullFree ? Below(6) : nullSafe[Below(3)]) + TextLiteral();
        }
        return value.Text + ComparisonOperator(Below(6)) + Literal(value.Type);
    }

    // ---- Set operations.

    // The chain in this dialect as written; in SQLite's, where compound
    // operators bind from left to right, each INTERSECT run after the first
    // member becomes a derived table, as INTERSECT binds tighter here.
    static Sql SetOperation(const std::vector<Sql>& selects, const std::vector<SetOperator>& operators) {
        static const char* const names[] = {" UNION ", " UNION ALL ", " EXCEPT ", " INTERSECT "};
        std::string ours = selects[0].Ours;
        for (size_t i = 0; i < operators.size(); ++i)
            ours += names[static_cast<int>(operators[i])] + selects[i + 1].Ours;
        std::string lite = selects[0].Lite;
        size_t i = 0;
        while (i < operators.size() && operators[i] == SetOperator::Intersect) {
            lite += names[static_cast<int>(SetOperator::Intersect)] + selects[i + 1].Lite;
            ++i;
        }
        while (i < operators.size()) {
            const SetOperator op = operators[i];
            std::string run = selects[i + 1].Lite;
            size_t j = i + 1;
            while (j < operators.size() && operators[j] == SetOperator::Intersect) {
                run += names[static_cast<int>(SetOperator::Intersect)] + selects[j + 1].Lite;
                ++j;
            }
            lite += names[static_cast<int>(op)] + (j > i + 1 ? "SELECT * FROM (" + run + ")" : run);
            i = j;
        }
        return {ours, lite};
    }

    // ---- Rendering.

    Sql OrderBy(int columns, bool all, std::vector<int>& keys) {
        std::vector<int> positions(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) positions[static_cast<size_t>(i)] = i;
        std::shuffle(positions.begin(), positions.end(), random_);
        if (!all) positions.resize(static_cast<size_t>(1 + Below(columns)));
        std::vector<Sql> terms;
        for (const int position : positions)
            terms.push_back(Same(std::to_string(position + 1) + (Chance(30) ? " DESC" : "")));
        keys = positions;
        return " ORDER BY " + JoinSql(terms, ", ");
    }

    // The query with an ORDER BY now and then and, when it orders by every
    // column (so that the rows it keeps are fixed), a TOP.
    GeneratedQuery Finish(Select& select, int columns, bool allowTop) {
        GeneratedQuery query;
        if (columns > 0 && Chance(35)) {
            const bool all = allowTop && Chance(50);
            select.OrderBy = OrderBy(columns, all, query.OrderKeys);
            if (all && Chance(60)) select.Top = 1 + Below(5);
        }
        query.Text = Render(select);
        return query;
    }

    static Sql Render(const Select& select) {
        Sql head = Same("SELECT ");
        if (select.Distinct) head = head + "DISTINCT ";
        if (select.Top >= 0) head.Ours += "TOP " + std::to_string(select.Top) + " ";
        Sql out = head + JoinSql(select.Items, ", ") + " FROM " + select.From;
        if (!select.Where.Ours.empty()) out = out + " WHERE " + select.Where;
        if (!select.GroupBy.Ours.empty()) out = out + " GROUP BY " + select.GroupBy;
        if (!select.Having.Ours.empty()) out = out + " HAVING " + select.Having;
        out = out + select.OrderBy;
        if (select.Top >= 0) out.Lite += " LIMIT " + std::to_string(select.Top);
        return out;
    }

    std::mt19937 random_;
    int aliases_ = 0;
    int inCase_ = 0;
};

// ---- The test fixture: the tables in both engines, and the comparison.

class SqliteDifferentialTest : public StatementTest {
protected:
    void SetUp() override {
        for (const char* statement : kTableScript) {
            Run(statement);
            sqlite_.Exec(statement);
        }
    }

    // Runs `count` queries that `make` draws from a generator seeded with
    // `seed`; stops after a few mismatches.
    template <typename Make>
    void RunFamily(uint32_t seed, int count, Make make) {
        QueryGenerator generator(seed);
        int mismatches = 0;
        for (int i = 0; i < count && mismatches < kMaxMismatches; ++i)
            if (!SameResult(make(generator))) ++mismatches;
    }

    // Whether both engines give `query` the same rows (as multisets, and
    // the same sequence of ORDER BY keys); a failure shows both.
    bool SameResult(const GeneratedQuery& query) {
        Rows ours, lite;
        std::string oursError, liteError;
        try {
            ours = Query(query.Text.Ours);
            for (auto& row : ours)
                for (auto& cell : row) cell = CanonicalCell(cell);
        } catch (const std::exception& e) {
            oursError = e.what();
        }
        try {
            lite = sqlite_.Query(query.Text.Lite);
        } catch (const std::exception& e) {
            liteError = e.what();
        }
        bool same = oursError.empty() && liteError.empty();
        if (same) same = Keys(ours, query.OrderKeys) == Keys(lite, query.OrderKeys);
        if (same) same = SortedRows(ours) == SortedRows(lite);
        if (!same) {
            ADD_FAILURE() << "query:  " << query.Text.Ours << "\n"
                          << (query.Text.Lite != query.Text.Ours ? "SQLite: " + query.Text.Lite + "\n" : "")
                          << "this engine:\n"
                          << (oursError.empty() ? ShowRows(ours) : "    error: " + oursError + "\n")
                          << "SQLite:\n"
                          << (liteError.empty() ? ShowRows(lite) : "    error: " + liteError + "\n");
        }
        return same;
    }

    static Rows SortedRows(Rows rows) {
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    static Rows Keys(const Rows& rows, const std::vector<int>& keys) {
        Rows out;
        if (keys.empty()) return out;
        for (const auto& row : rows) {
            std::vector<std::string> key;
            for (const int k : keys)
                key.push_back(static_cast<size_t>(k) < row.size() ? row[static_cast<size_t>(k)] : "");
            out.push_back(std::move(key));
        }
        return out;
    }

    static constexpr int kMaxMismatches = 5;
    SqliteDatabase sqlite_;
};

// ---- Families whose results agree.

TEST_F(SqliteDifferentialTest, ProjectionsAndFilters) {
    RunFamily(1001, 300, [](QueryGenerator& g) { return g.ProjectionQuery(); });
}

TEST_F(SqliteDifferentialTest, Joins) {
    RunFamily(1002, 200, [](QueryGenerator& g) { return g.JoinQuery(false); });
}

TEST_F(SqliteDifferentialTest, GroupingAggregatesAndHaving) {
    RunFamily(1003, 250, [](QueryGenerator& g) { return g.GroupQuery(false); });
}

TEST_F(SqliteDifferentialTest, SetOperations) {
    RunFamily(1004, 200, [](QueryGenerator& g) { return g.SetOperationQuery(false, false); });
}

TEST_F(SqliteDifferentialTest, Subqueries) {
    RunFamily(1005, 150, [](QueryGenerator& g) { return g.SubqueryQuery(); });
}

TEST_F(SqliteDifferentialTest, SubqueriesCorrelatedWithTheQueryOneLevelOut) {
    RunFamily(1006, 30, [](QueryGenerator& g) { return g.NestedCorrelationQuery(false); });
}

TEST_F(SqliteDifferentialTest, SubqueriesCorrelatedWithTheOutermostQuery) {
    RunFamily(2007, 40, [](QueryGenerator& g) { return g.NestedCorrelationQuery(true); });
}

// SELECT COUNT(*) alone over joins, with and without an equality: the join
// keeps no column of its inputs and must still count its rows.
TEST_F(SqliteDifferentialTest, CountStarAloneOverJoins) {
    RunFamily(2004, 50, [](QueryGenerator& g) { return g.CountOverJoinQuery(); });
}

// HAVING over aggregates of columns that are not grouping columns.
TEST_F(SqliteDifferentialTest, HavingOverAggregatesOfOtherColumns) {
    RunFamily(2003, 100, [](QueryGenerator& g) { return g.GroupQuery(true); });
}

// Set operations with an ORDER BY of output positions.
TEST_F(SqliteDifferentialTest, SetOperationsWithOrderBy) {
    RunFamily(2005, 100, [](QueryGenerator& g) { return g.SetOperationQuery(true, false); });
}

// Joins with an ORDER BY of output positions, with DISTINCT and TOP.
TEST_F(SqliteDifferentialTest, JoinsWithOrderBy) {
    RunFamily(2008, 200, [](QueryGenerator& g) { return g.JoinQuery(true); });
}

// A join's select list naming one column three times.
TEST_F(SqliteDifferentialTest, JoinsSelectingOneNameThreeTimes) {
    RunFamily(2009, 30, [](QueryGenerator& g) { return g.RepeatedNameQuery(); });
}

// Set operations of an INTEGER column with DOUBLE columns.
TEST_F(SqliteDifferentialTest, SetOperationOfIntegerAndRealColumns) {
    RunFamily(2006, 50, [](QueryGenerator& g) { return g.SetOperationQuery(false, true); });
}

} // namespace
} // namespace zod::testing

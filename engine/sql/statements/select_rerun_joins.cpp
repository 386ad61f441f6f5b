// Running a join query's operator tree again (see select_rerun.cpp): which
// joins keep their tree, and how a kept join tree is made ready for the
// next run. Only statements without parameters qualify: the join keys and
// conditions placed while building then stay what a new build would place.
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/operators/ao_table.h"
#include "engine/sql/statements/sql_select.h"
#include "engine/sql/statements/sql_union.h"
#include "engine/sql/statements/table_reference.h"

#include <vector>

namespace zod {

namespace {

// Whether `reference` is a stored table, or an inner JOIN ... ON (no
// NATURAL, no USING) of such references.
bool SelectRerunJoinsReferenceSuits(const TZODTableReference* reference) {
    if (reference == nullptr) return false;
    if (reference->Kind == TZODTableReference::kStoredTable) return true;
    if (reference->Kind != TZODTableReference::kJoin || reference->JoinType != TZODTableReference::kInnerJoin ||
        reference->Natural || reference->UsingColumns != nullptr || reference->OnCondition == nullptr)
        return false;
    return SelectRerunJoinsReferenceSuits(reference->Left.get()) &&
           SelectRerunJoinsReferenceSuits(reference->Right.get());
}

// Adds the table scans of the tree under `op` to `scans`; false when a leaf
// is not a table scan.
bool SelectRerunJoinsCollectScans(TZODAO& op, std::vector<TZODAOTable*>& scans) {
    if (op.IsTableScan) {
        auto* table = dynamic_cast<TZODAOTable*>(&op);
        if (table == nullptr) return false;
        scans.push_back(table);
        return true;
    }
    if (op.Left == nullptr || op.Right == nullptr) return false;
    return SelectRerunJoinsCollectScans(*op.Left, scans) && SelectRerunJoinsCollectScans(*op.Right, scans);
}

} // namespace

bool TZODSQLSelect::CanKeepJoinTree() const {
    if (FromList.empty()) return false;
    if (FromList.size() == 1 && (FromList[0] == nullptr || FromList[0]->Kind != TZODTableReference::kJoin))
        return false;
    for (const auto& reference : FromList)
        if (!SelectRerunJoinsReferenceSuits(reference.get())) return false;
    if (!SelectAll) {
        for (const TZODSelectListItem& item : SelectList)
            if (item.IsExpression || item.IsDuplicate || item.AllFields) return false;
    }
    const int32_t commandNo = Lexer->CurrentCommandNo();
    if (commandNo < 0 || commandNo >= Lexer->CommandCount()) return false;
    int32_t selects = 0;
    for (const TToken& token : Lexer->Commands(commandNo).Tokens) {
        if (IsKeyword(token, kwSELECT)) ++selects;
        if (token.TokenType == ttParam) return false;
    }
    return selects == 1;
}

bool TZODSQLUnion::IsJoinRoot(const TZODAO& root) { return root.AsJoin() != nullptr; }

bool TZODSQLUnion::IsKeepableJoinTree(const TZODAO& root) {
    // The join materialises its own result (its select list applied), so
    // it is the root: what it keeps aside is the joins and scans below it.
    const TZODAOJoin* join = root.AsJoin();
    return join != nullptr && join->SuitsRerun() && root.TargetTableName.empty();
}

bool TZODSQLUnion::RearmJoinTree(TZODAO& root) {
    if (!IsKeepableJoinTree(root)) return false;
    std::vector<TZODAOTable*> scans;
    if (!SelectRerunJoinsCollectScans(root, scans)) return false;
    for (TZODAOTable* table : scans) {
        // As for one table: positioned after its lock, no record read here.
        table->ResultTable->OpenUnpositioned();
        if (!table->MatchesOpenTable()) return false;
    }
    return true;
}

} // namespace zod

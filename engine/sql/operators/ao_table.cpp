// TZODAOTable: the stored-table scan.
#include "engine/sql/operators/ao_table.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/operator_errors.h"
#include "engine/sql/operators/order_lists.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace zod {

// Serves rows straight from a stored table by turning each query clause into a setting on that
// table's cursor. The constructor opens the table and builds one column link per field,
// SetSelectList narrows what the cursor shows, and Open sets the index and then the filter before
// the base Open runs. These steps share ResultTable, and the links in Fields refer to it by field
// position, which MatchesOpenTable checks against the open cursor.
TZODAOTable::TZODAOTable(std::string tableName, std::unique_ptr<TZODSQLTable> table, TZODScanDatabase* database,
                         std::string tableAlias)
    : TZODAO(std::move(table), std::move(tableAlias), std::move(tableName)), Database(database) {
    DisableTempFiles = database != nullptr && database->DisableTempFiles;
    IsTableScan = true;
    try {
        // The open has to come first, because the column links below are read from the cursor's
        // field definitions.
        ResultTable->Open();
    } catch (const std::exception& error) {
        throw EZODException::CreateFmt(kErrAOTableOpen, "Error on opening table \"%s\" (InMemory = %d) in SQL query: %s",
                                       ResultTable->TableName, ResultTable->InMemory ? 1 : 0, error.what());
    }
    const TZODLocalCursor& cursor = *ResultTable->Cursor();
    for (int32_t i = 0; i < cursor.FieldDefs.Count(); ++i) {
        const TZODFieldDef& def = cursor.FieldDefs.GetFieldDef(i);
        TZODFieldLink link;
        link.Name = def.Name;
        link.DataType = def.AdvancedType;
        link.Size = def.Size;
        link.BlobCompressionAlgorithm = def.BlobCompressionAlgorithm;
        link.BlobCompressionMode = def.BlobCompressionMode;
        link.BlobBlockSize = def.BlobBlockSize;
        link.SourceDataSet = ResultTable.get();
        // Link i refers to table field i; MatchesOpenTable relies on this pairing when it compares
        // by index.
        link.SourceFieldNo = i;
        link.Hidden = true;
        Fields.push_back(std::move(link));
    }
}

bool TZODAOTable::MatchesOpenTable() const {
    const TZODLocalCursor* cursor = ResultTable != nullptr ? ResultTable->Cursor() : nullptr;
    if (cursor == nullptr) return false;
    // When the cursor borrows the very definitions that matched last time, the field-by-field
    // comparison can be skipped.
    if (matchedDefs_ != nullptr && cursor->FieldDefs.IsBorrowing(matchedDefs_)) return true;
    // Dropped before comparing, so a mismatch leaves nothing remembered and the next call compares
    // in full again.
    matchedDefs_.reset();
    // Equal counts also keep the index into Fields within range in the loop below.
    if (cursor->FieldDefs.Count() != FieldCount()) return false;
    for (int32_t i = 0; i < cursor->FieldDefs.Count(); ++i) {
        const TZODFieldDef& def = cursor->FieldDefs.GetFieldDef(i);
        const TZODFieldLink& link = Fields[static_cast<size_t>(i)];
        if (link.SourceDataSet != ResultTable.get() || link.SourceFieldNo != i || link.Name != def.Name ||
            link.DataType != def.AdvancedType || link.Size != def.Size ||
            link.BlobCompressionAlgorithm != def.BlobCompressionAlgorithm ||
            link.BlobCompressionMode != def.BlobCompressionMode || link.BlobBlockSize != def.BlobBlockSize)
            return false;
    }
    matchedDefs_ = cursor->FieldDefs.BorrowedCopy();
    return true;
}

void TZODAOTable::SetSelectList(std::span<TZODSelectListItem> items, bool distinct) {
    if (items.empty()) {
        TZODAO::SetSelectList(items, distinct);
        return;
    }
    const std::string upperName = platform::AnsiUpperCase(TableName);
    const std::string upperAlias = platform::AnsiUpperCase(TableAlias);
    TZODStringList names;
    TZODStringList aliases;
    for (const TZODSelectListItem& item : items) {
        const std::string qualifier = platform::AnsiUpperCase(item.TableName);
        // An unqualified entry passes. For table Orders with alias o, both "orders.id" and "O.id"
        // pass, while "c.id" raises.
        if (!qualifier.empty() && qualifier != upperName && qualifier != upperAlias)
            throw EZODException::CreateFmt(kErrAOInvalidTableReference,
                                           "Invalid table name in reference. Table name = %s, table alias = %s, "
                                           "tname = %s",
                                           upperName, upperAlias, qualifier);
        // Returns before the base or the cursor has been given anything, so names gathered so far
        // are dropped and entries after the "*" are not checked.
        if (item.AllFields) return;
        names.push_back(item.FieldName);
        aliases.push_back(item.Alias);
    }
    TZODAO::SetSelectList(items, distinct);
    ResultTable->SetProjection(names, aliases);
}

void TZODAOTable::Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    if (HasOrderFields()) SetOrderIndex(!IsDistinct);
    if (IsDistinct) {
        TZODStringList fields = OrderFields ? *OrderFields : TZODStringList{};
        TZODStringList directions = OrderDirections ? *OrderDirections : TZODStringList{};
        TZODStringList cases = OrderCase ? *OrderCase : TZODStringList{};
        // ORDER BY fields lead the index and the remaining DISTINCT fields follow: DISTINCT a, b
        // with ORDER BY b DESC gives b DESC, a ASC.
        for (const std::string& name : SplitOperatorNames(DistinctFieldNames)) {
            const bool ordered = std::any_of(fields.begin(), fields.end(), [&](const std::string& field) {
                return platform::AnsiSameText(field, name);
            });
            if (ordered) continue;
            fields.push_back(name);
            directions.emplace_back("ASC");
            cases.emplace_back("CASE");
        }
        ResultTable->SetIndexByFields(fields, directions, cases);
        // The index was built from copies, so the operator's own lists are no longer needed here.
        FreeOrderLists();
    }
    ResultTable->SetWhereExpression(Condition.get(), outerOperator, outerCursor);
    TZODAO::Open(isRoot, outerOperator, outerCursor);
}

} // namespace zod

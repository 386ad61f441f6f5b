// TZODAOUnion: column pairing and the merge of UNION, INTERSECT and EXCEPT.
#include "engine/sql/operators/ao_union.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/sql/operators/ao_union_errors.h"
#include "engine/sql/operators/order_lists.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <utility>

namespace zod {

namespace {

// The definition of shown field `fieldNo` of an open result table.
const TZODFieldDef& UnionShownDef(const TZODSQLTable& table, int32_t fieldNo) {
    return table.Cursor()->VisibleFieldDefs.GetFieldDef(fieldNo);
}

// The stored name of shown field `fieldNo` (the name an index is built on).
std::string UnionStoredName(const TZODSQLTable& table, int32_t fieldNo) {
    const TZODLocalCursor& cursor = *table.Cursor();
    const int32_t tableFieldNo = cursor.VisibleFieldDefs.GetFieldDef(fieldNo).TableFieldNo;
    if (tableFieldNo >= 0 && tableFieldNo < cursor.FieldDefs.Count()) return cursor.FieldDefs.GetFieldDef(tableFieldNo).Name;
    return table.FieldName(fieldNo);
}

// The first shown field of `table` named `name` (ignoring case), or -1.
int32_t UnionFindField(const TZODSQLTable& table, std::string_view name) {
    for (int32_t i = 0; i < table.FieldCount(); ++i)
        if (platform::AnsiSameText(table.FieldName(i), name)) return i;
    return -1;
}

// Whether a column of advanced type `type` can take part in the row
// comparisons: it has an order and can be indexed (BLOB and MEMO columns
// cannot).
bool IsUnionKeyType(uint8_t type) { return IsComparableAdvancedType(type) && !IsBlobAdvancedType(type); }

// The advanced type of a union column: the left column's, unless both are
// numbers and their common type is wider than the left's (an INTEGER
// meeting a FLOAT), so that no right value loses its fraction or range;
// then the plain type of the common base type (never an AUTOINC).
uint8_t UnionColumnType(uint8_t leftType, uint8_t rightType) {
    const uint8_t leftBase = AdvancedTypeToBaseType(leftType);
    const uint8_t rightBase = AdvancedTypeToBaseType(rightType);
    if (!IsNumericBaseType(leftBase) || !IsNumericBaseType(rightBase)) return leftType;
    const uint8_t common = GetTypeCompatibility(leftBase, rightBase, false);
    return common == 0 || common == leftBase ? leftType : BaseTypeToAdvancedType(common);
}

} // namespace

TZODAOUnion::TZODAOUnion(std::unique_ptr<TZODAO> left, const TZODFields* correspondingFields, bool distinct,
                         bool corresponding, TZODCursor* outerCursor, TZODAOColumns* outerOperator,
                         uint8_t unionKind, std::unique_ptr<TZODAO> right)
    : TZODAO(std::move(left), std::move(right), "", ""), UnionKind(unionKind) {
    IsMaterialized = false;
    if (UnionKind > kExcept)
        throw EZODException::CreateFmt(kErrUnionInvalidKind, "Invalid union type = %d", static_cast<int32_t>(UnionKind));
    Left->Open(false, outerOperator, outerCursor);
    Right->Open(false, outerOperator, outerCursor);
    TZODSQLTable& leftTable = *Left->ResultTable;
    TZODSQLTable& rightTable = *Right->ResultTable;
    const int32_t leftCount = leftTable.FieldCount();
    const int32_t rightCount = rightTable.FieldCount();
    if (correspondingFields != nullptr) {
        if (correspondingFields->Count() == 0)
            throw EZODException::CreateFmt(kErrUnionEmptyCorrespondingList, "Empty field list, item count = %d", 0);
        for (const TZODSelectListItem& item : correspondingFields->Items()) {
            const int32_t l = UnionFindField(leftTable, item.FieldName);
            const int32_t r = UnionFindField(rightTable, item.FieldName);
            if (l >= 0 && r >= 0) AddUnionColumn(l, r);
        }
    } else if (corresponding) {
        for (int32_t i = 0; i < leftCount; ++i) {
            const int32_t r = UnionFindField(rightTable, leftTable.FieldName(i));
            if (r >= 0) AddUnionColumn(i, r);
        }
    } else {
        if (leftCount != rightCount)
            throw EZODException::CreateFmt(kErrUnionColumnCounts, "Error - different list lengths. L1 = %d, L2 = %d",
                                           leftCount, rightCount);
        for (int32_t i = 0; i < leftCount; ++i) AddUnionColumn(i, i);
    }
    if (FieldCount() == 0)
        throw EZODException::CreateFmt(kErrUnionNoColumnPairs, "Empty field list, item count = %d", 0);
    const bool compares = UnionKind != kUnion || distinct;
    if (compares && !keyColumns_.empty()) {
        // The inputs take this order when the union's Open opens them again
        // (already materialised, they then only get the index).
        Left->SetOrderBy(JoinOperatorNames(leftKeyNames_), "", "");
        Right->SetOrderBy(JoinOperatorNames(rightKeyNames_), "", "");
    }
    if (distinct) {
        TZODStringList names;
        for (int32_t column : keyColumns_) names.push_back(Fields[static_cast<size_t>(column)].Name);
        SetDistinct(JoinOperatorNames(names));
    }
}

void TZODAOUnion::AddUnionColumn(int32_t leftFieldNo, int32_t rightFieldNo) {
    const TZODFieldDef& leftDef = UnionShownDef(*Left->ResultTable, leftFieldNo);
    const TZODFieldDef& rightDef = UnionShownDef(*Right->ResultTable, rightFieldNo);
    TZODFieldLink link;
    link.Name = leftDef.Name;
    link.DisplayName = leftDef.Name;
    link.DataType = UnionColumnType(leftDef.AdvancedType, rightDef.AdvancedType);
    link.BlobCompressionAlgorithm = leftDef.BlobCompressionAlgorithm;
    link.BlobCompressionMode = leftDef.BlobCompressionMode;
    link.BlobBlockSize = leftDef.BlobBlockSize;
    link.Size = std::max(leftDef.Size, rightDef.Size);
    link.SourceDataSet = Left->ResultTable.get();
    link.SourceFieldNo = leftFieldNo;
    Fields.push_back(std::move(link));
    LeftColumns.Append(leftFieldNo);
    RightColumns.Append(rightFieldNo);
    if (IsUnionKeyType(leftDef.AdvancedType) && IsUnionKeyType(rightDef.AdvancedType)) {
        keyColumns_.push_back(FieldCount() - 1);
        leftKeyNames_.push_back(UnionStoredName(*Left->ResultTable, leftFieldNo));
        rightKeyNames_.push_back(UnionStoredName(*Right->ResultTable, rightFieldNo));
    }
}

void TZODAOUnion::LinkSide(bool left) {
    TZODSQLTable* table = (left ? Left : Right)->ResultTable.get();
    const TZODIntegerArray& numbers = left ? LeftColumns : RightColumns;
    for (int32_t i = 0; i < FieldCount(); ++i) {
        TZODFieldLink& link = Fields[static_cast<size_t>(i)];
        link.SourceDataSet = table;
        link.SourceFieldNo = numbers[i];
    }
}

void TZODAOUnion::CompareRows() {
    KeyCompare = 0;
    for (int32_t column : keyColumns_) {
        const int32_t l = LeftColumns[column];
        const int32_t r = RightColumns[column];
        try {
            Left->ResultTable->GetFieldValue(leftValue_, l, false);
            Right->ResultTable->GetFieldValue(rightValue_, r, false);
            KeyCompare = static_cast<uint8_t>(leftValue_.Compare(rightValue_, false, false, false));
        } catch (const EZODException& error) {
            throw EZODException::CreateFmt(kErrUnionCompare, "Cannot compare values for fields: %s, %s. Error: %s",
                                           Left->ResultTable->FieldName(l), Right->ResultTable->FieldName(r),
                                           error.Message());
        }
        if (KeyCompare != 0) break;
    }
}

// ---- Row source ------------------------------------------------------------

void TZODAOUnion::DoFirst() {
    End = false;
    Left->First();
    Right->First();
    CurrentSide = true;
    LinkSide(true);
    if (UnionKind == kUnion && !IsDistinct && !Left->Eof()) return;
    Started = true;
    DoNext();
}

bool TZODAOUnion::DoEof() {
    if (End) return true;
    if (UnionKind == kIntersect && Right->RecordCount() == 0) return true;
    if (UnionKind != kUnion) return Left->Eof();
    return Left->Eof() && Right->Eof();
}

int64_t TZODAOUnion::DoRecordCount() {
    if (UnionKind == kUnion) return Left->RecordCount() + Right->RecordCount();
    return Left->RecordCount();
}

void TZODAOUnion::DoNext() {
    const bool first = Started;
    Started = false;
    if (DoEof()) return;
    switch (UnionKind) {
    case kUnion:
        if (IsDistinct)
            NextUnion(!first);
        else
            NextUnionAll();
        break;
    case kIntersect: NextIntersect(!first); break;
    case kExcept: NextExcept(!first); break;
    default:
        throw EZODException::CreateFmt(kErrUnionInvalidKind, "Invalid union type = %d", static_cast<int32_t>(UnionKind));
    }
}

void TZODAOUnion::NextUnionAll() {
    // All left rows first, then all right rows.
    if (CurrentSide) {
        if (!Left->Eof()) Left->Next();
        if (Left->Eof() && !Right->Eof()) {
            CurrentSide = false;
            LinkSide(false);
        }
        return;
    }
    Right->Next();
}

void TZODAOUnion::NextUnion(bool advance) {
    // A merge of the two ordered inputs that always produces the lesser
    // row, so that equal rows reach the fill one after the other and its
    // DISTINCT drops them; a right row equal to the left one is passed
    // over here.
    if (advance) {
        if (CurrentSide) {
            if (!Left->Eof()) Left->Next();
        } else if (!Right->Eof()) {
            Right->Next();
        }
    }
    bool side = true;
    if (Left->Eof() || Right->Eof()) {
        side = !Left->Eof();
    } else {
        CompareRows();
        while (KeyCompare == 0) {
            Right->Next();
            if (Right->Eof()) break;
            CompareRows();
        }
        side = KeyCompare == 1 || Right->Eof();
    }
    CurrentSide = side;
    LinkSide(side);
}

void TZODAOUnion::NextIntersect(bool advance) {
    // Left rows that have an equal right row.
    if (advance) Left->Next();
    for (;;) {
        if (Left->Eof()) return;
        if (Right->Eof()) {
            End = true;
            return;
        }
        CompareRows();
        if (KeyCompare == 0) return;
        if (KeyCompare == 1)
            Left->Next();
        else
            Right->Next();
    }
}

void TZODAOUnion::NextExcept(bool advance) {
    // Left rows that have no equal right row.
    if (advance) Left->Next();
    for (;;) {
        if (Left->Eof() || Right->Eof()) return;
        CompareRows();
        if (KeyCompare == 1) return;
        if (KeyCompare == 0)
            Left->Next();
        else
            Right->Next();
    }
}

} // namespace zod

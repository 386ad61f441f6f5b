// TZODAOGroupBy: group formation, aggregate bookkeeping and HAVING.
#include "engine/sql/operators/ao_group_by.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_group_by_errors.h"
#include "engine/sql/operators/operator_errors.h"
#include "platform/text/ansi_case.h"

#include <exception>
#include <utility>

namespace zod {

TZODAOGroupBy::TZODAOGroupBy(std::unique_ptr<TZODAO> input, std::span<const TZODSelectListItem> selectItems,
                             const TZODFields* groupFields)
    : TZODAO(std::move(input), nullptr, "", "") {
    IsMaterialized = false;
    Grouping = true;
    NoGroupList = groupFields == nullptr || groupFields->Count() == 0;
    TZODAO& source = *Left;
    for (int32_t i = 0; i < source.FieldCount(); ++i) {
        const TZODFieldLink& from = source.Fields[static_cast<size_t>(i)];
        TZODFieldLink link;
        link.SourceOperator = &source;
        link.SourceFieldNo = i;
        link.Hidden = true;
        link.Name = from.Name;
        link.DataType = from.DataType;
        link.Size = from.Size;
        link.BlobCompressionAlgorithm = from.BlobCompressionAlgorithm;
        link.BlobCompressionMode = from.BlobCompressionMode;
        link.BlobBlockSize = from.BlobBlockSize;
        Fields.push_back(std::move(link));
    }
    if (NoGroupList) return;
    for (int32_t i = 0; i < groupFields->Count(); ++i) {
        const TZODSelectListItem& entry = (*groupFields)[i];
        int32_t found = FindFields(entry.FieldName, entry.TableName, false, false, &GroupColumns, true);
        int32_t aliasOfAggregate = 0;
        if (found == 0) {
            // A GROUP BY name may be the alias of a select entry; a pass-
            // through node below has made a computed entry a plain column.
            for (const TZODSelectListItem& item : selectItems) {
                if (!platform::AnsiSameText(item.Alias, entry.FieldName)) continue;
                if (item.IsExpression && item.Expression != nullptr && item.Expression->HasAggregate()) {
                    aliasOfAggregate = 1;
                } else {
                    found = FindFields(item.FieldName, item.TableName, false, false, &GroupColumns, true);
                }
                break;
            }
        }
        if (found == 0)
            throw EZODException::CreateFmt(kErrGroupByInvalidField,
                                           "Invalid field for 'GROUP BY.' Table name = '%s', FieldName = '%s', i = %d, "
                                           "FieldExists = %d",
                                           entry.TableName, entry.FieldName, i, aliasOfAggregate);
        if (!GroupFieldNames.empty()) GroupFieldNames += ';';
        GroupFieldNames += Fields[static_cast<size_t>(GroupColumns[GroupColumns.Count() - 1])].Name;
    }
    Left->SetOrderBy(GroupFieldNames, "", "");
}

void TZODAOGroupBy::Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    outerOperator_ = outerOperator;
    outerCursor_ = outerCursor;
    TZODAO::Open(isRoot, outerOperator, outerCursor);
}

void TZODAOGroupBy::SetSelectList(std::span<TZODSelectListItem> items, bool /*distinct*/) {
    // Rows are groups: DISTINCT has nothing to remove here.
    TZODAO::SetSelectList(items, false);
    if (items.empty()) return;
    for (const TZODFieldLink& link : Fields) {
        if (link.Hidden || !link.IsExpression || link.Expression == nullptr) continue;
        if (!link.Expression->UsesOnlyFields(GroupFieldNames))
            throw EZODException::CreateFmt(kErrGroupByExpression,
                                           "Expression (Name=\"%s\", DisplayName=\"%s\") cannot be used with GROUP "
                                           "BY. Possibly expression is not aggregate, but it uses fields not included "
                                           "into group fields",
                                           link.Name, link.DisplayName);
    }
    for (const TZODSelectListItem& item : items) {
        if (item.IsExpression) continue;
        const std::string name = item.AllFields ? std::string("*") : item.FieldName;
        TZODIntegerArray matches(0, 10, 100);
        if (FindFields(name, item.TableName, false, false, &matches, false) == 0)
            throw EZODException::CreateFmt(kErrGroupBySelectFieldMissing, "Cannot find field %s in table %s", name,
                                           item.TableName);
        for (int32_t m = 0; m < matches.Count(); ++m) {
            if (GroupColumns.Contains(matches[m])) continue;
            throw EZODException::CreateFmt(kErrGroupByFieldNotGrouped,
                                           "Field is not included in GROUP BY list. Table name = '%s', Field name = "
                                           "'%s', FieldNo = %d, Found field name = '%s'",
                                           item.TableName, name, matches[m],
                                           Fields[static_cast<size_t>(matches[m])].Name);
        }
    }
}

// ---- Opening and materialisation ---------------------------------------------

void TZODAOGroupBy::AfterInputsOpened() {
    if (NoGroupList || Left == nullptr || LookAhead != nullptr) return;
    const TZODSQLTable& input = *Left->ResultTable;
    auto table = std::make_unique<TZODSQLTable>(input.Catalog());
    if (input.Temporary()) table->SetTemporary(true);
    table->DatabaseName = input.DatabaseName;
    table->SessionName = input.SessionName;
    table->TableName = input.TableName;
    table->InMemory = input.InMemory;
    table->ReadOnly = true;
    try {
        table->Open();
    } catch (const std::exception&) {
        throw EZODException::CreateFmt(kErrAOLookAheadOpen, "Cannot open table %s, InMemory = %d", input.TableName,
                                       input.InMemory ? 1 : 0);
    }
    table->AssignIndex(input);
    // The input's columns read its result table by stored field number
    // (a table scan's fields, or a materialised input's relinked columns).
    lookAheadFieldNos_.clear();
    for (int32_t g = 0; g < GroupColumns.Count(); ++g) {
        const int32_t inputColumn = Fields[static_cast<size_t>(GroupColumns[g])].SourceFieldNo;
        const TZODFieldLink& source = Left->Fields[static_cast<size_t>(inputColumn)];
        lookAheadFieldNos_.push_back(source.SourceDataSet == Left->ResultTable.get() ? source.SourceFieldNo
                                                                                      : inputColumn);
    }
    LookAhead = std::move(table);
}

void TZODAOGroupBy::FillResultTable() {
    // The base fill would evaluate HAVING through the condition's own
    // evaluation state, which the aggregates do not accumulate in; the row
    // source evaluates it over the aggregates' nodes instead.
    having_ = std::move(Condition);
    struct TRestoreHaving {
        TZODAOGroupBy& Op;
        ~TRestoreHaving() { Op.Condition = std::move(Op.having_); }
    } restore{*this};
    TZODAO::FillResultTable();
}

void TZODAOGroupBy::AfterMaterialize() { LookAhead.reset(); }

// ---- Aggregates ----------------------------------------------------------------

void TZODAOGroupBy::ResetAggregates() {
    if (TZODExpression* having = Having()) having->ResetAggregates();
    if (!HasExpressionFields) return;
    for (TZODFieldLink& link : Fields)
        if (link.IsAggregate && link.Expression != nullptr) link.Expression->ResetAggregates();
}

void TZODAOGroupBy::Accumulate() {
    if (TZODExpression* having = Having()) having->AccumulateAggregates();
    if (!HasExpressionFields) return;
    for (TZODFieldLink& link : Fields)
        if (link.IsAggregate && link.Expression != nullptr) link.Expression->AccumulateAggregates();
}

bool TZODAOGroupBy::OnlyCountAll() {
    // HAVING over other aggregates must see the rows.
    if (TZODExpression* having = Having(); having != nullptr && having->HasAggregate()) return false;
    bool any = false;
    for (TZODFieldLink& link : Fields) {
        if (!link.IsAggregate || link.Expression == nullptr) continue;
        if (!link.Expression->IsCountAll()) return false;
        any = true;
    }
    return any;
}

bool TZODAOGroupBy::HavingHolds() {
    TZODExpression* having = Having();
    if (having == nullptr) return true;
    const TZODVariant* value = having->GetValue(false);
    return value != nullptr && !value->IsNull() && value->GetAsBoolean();
}

// ---- Row source -----------------------------------------------------------------

TZODExpression* TZODAOGroupBy::InputFilter() const {
    return Left->IsTableScan && Left->Condition != nullptr ? Left->Condition.get() : nullptr;
}

void TZODAOGroupBy::DoFirst() {
    End = false;
    if (!NoGroupList) {
        if (TZODExpression* filter = InputFilter()) {
            // Both cursors skip the rows the scan's condition refuses; each
            // evaluates it over its own record. Setting it on the look-ahead
            // binds it there, so it is bound back to the input's cursor.
            LookAhead->SetWhereExpression(filter, outerOperator_, outerCursor_);
            Left->ResultTable->SetWhereExpression(filter, outerOperator_, outerCursor_);
        }
    }
    Left->First();
    if (!NoGroupList) {
        LookAhead->First();
        End = LookAhead->Eof();
    }
    FirstCall = true;
    DoNext();
}

void TZODAOGroupBy::DoNext() {
    do {
        NextGroup();
    } while (!End && !HavingHolds());
}

void TZODAOGroupBy::NextGroup() {
    if (NoGroupList) {
        if (!FirstCall) {
            End = true;
            return;
        }
        FirstCall = false;
        if (OnlyCountAll()) {
            const auto count = static_cast<int32_t>(Left->RecordCount());
            for (TZODFieldLink& link : Fields)
                if (link.IsAggregate && link.Expression != nullptr) link.Expression->SetAggregateCount(count);
            return;
        }
        ResetAggregates();
        for (; !Left->Eof(); Left->Next()) Accumulate();
        Left->First();
        return;
    }
    if (!FirstCall) {
        AdvanceGroup(false);
        return;
    }
    FirstCall = false;
    ResetAggregates();
    if (Left->Eof()) {
        if (!HasExpressionFields) End = true;
        return;
    }
    LookAhead->Next();
    if (LookAhead->Eof()) {
        // One input row: one group.
        Accumulate();
        return;
    }
    AdvanceGroup(true);
}

void TZODAOGroupBy::AdvanceInput() {
    Left->Next();
    LookAhead->Next();
}

void TZODAOGroupBy::AdvanceGroup(bool started) {
    if (!started) {
        AdvanceInput();
        ResetAggregates();
        if (Left->Eof()) {
            End = true;
            return;
        }
    }
    do {
        CompareGroup();
        Accumulate();
        if (KeyCompare == 0) AdvanceInput();
    } while (!Left->Eof() && KeyCompare == 0);
}

void TZODAOGroupBy::CompareGroup() {
    KeyCompare = 0;
    for (int32_t g = 0; g < GroupColumns.Count(); ++g) {
        const TZODFieldLink& link = Fields[static_cast<size_t>(GroupColumns[g])];
        try {
            Left->GetFieldValue(inputValue_, link.SourceFieldNo, true);
            LookAhead->GetFieldValue(aheadValue_, lookAheadFieldNos_[static_cast<size_t>(g)], true);
            KeyCompare = static_cast<uint8_t>(inputValue_.Compare(aheadValue_, false, false, false));
        } catch (const EZODException& error) {
            throw EZODException::CreateFmt(kErrGroupByCompare, "Cannot compare values for fields: %s, %s. Error: %s",
                                           link.Name, link.Name, error.Message());
        }
        if (KeyCompare != 0) return;
    }
}

} // namespace zod

// TZODAOJoin: materialising a join's rows into memory instead of a result
// table, for a join whose rows only a join above reads by key look-up.
//
// In a chain of joins every join but the top one is read once in order by
// the join above (as its left input) or kept by it as row positions (as
// its right input), and nothing else ever reads it. Such a join keeps the
// values of its shown columns in memory, one row after another, in the
// order a result table would hold them; the join above moves over them by
// row number. This spares the filling of a temporary table, its reading
// back through the table layer and its emptying between runs. The values
// are the ones the join's columns give (the same field types as a result
// table's), so the join above sees the same rows in the same order.
//
// A join with BLOB columns, DISTINCT, TOP, an order, a select list or
// expression columns materialises as every operator does; so does one
// whose rows outgrow kKeptValueLimit values while filling: its rows so
// far go into a result table, which takes the rest.
//
// A join that looks keys up also keeps the values of the right input's
// columns it passes on, for each right row it keeps (up to kKeptValueLimit
// values), when nothing else reads the right rows: a match then needs no
// return to the right row by its position.
#include "engine/foundation/types/data_types.h"
#include "engine/sql/operators/ao_join.h"

namespace zod {

namespace {

// The most values kept for their buffers while a kept tree waits for its
// next run.
constexpr size_t kMemoryJoinKeptValues = 4096;

// Frees `values` when they are many.
void MemoryJoinTrimValues(std::vector<TZODVariant>& values) {
    if (values.size() > kMemoryJoinKeptValues) std::vector<TZODVariant>().swap(values);
}

} // namespace

TZODAOJoin* TZODAOJoin::InMemoryInput(TZODAO* input) {
    // A table scan is no join (and the cast would search its whole class
    // tree to say so).
    if (input == nullptr || input->IsTableScan) return nullptr;
    auto* join = dynamic_cast<TZODAOJoin*>(input);
    return join != nullptr && join->rowsInMemory_ && join->IsMaterialized ? join : nullptr;
}

int64_t TZODAOJoin::InputRowCount(TZODAO& input) {
    if (TZODAOJoin* join = InMemoryInput(&input); join != nullptr) return static_cast<int64_t>(join->memoryRowCount_);
    return input.ResultTable->RecordCount();
}

bool TZODAOJoin::CanHoldRowsInMemory(bool isRoot) const {
    if (!readByLookup_ || isRoot || !TargetTableName.empty() || IsDistinct || RowLimit >= 0 || FirstRow >= 0 ||
        OrderFields != nullptr || HasExpressionFields || VisibleFields.Count() > 0 || !naturalColumns_.empty())
        return false;
    for (const TZODFieldLink& link : Fields) {
        if (link.Hidden) continue;
        if (link.IsExpression || link.IsAggregate || link.Expression != nullptr) return false;
        // A BLOB value is read through its table, not from a record.
        if (IsBlobBaseType(AdvancedTypeToBaseType(link.DataType))) return false;
    }
    return true;
}

void TZODAOJoin::CreateResultTable() {
    lookupCachesRight_ = false;
    rowsInMemory_ = CanHoldRowsInMemory(IsRoot);
    if (!rowsInMemory_) {
        TZODAO::CreateResultTable();
        return;
    }
    memoryFieldNos_.clear();
    memoryColumnOf_.assign(Fields.size(), -1);
    for (size_t i = 0; i < Fields.size(); ++i) {
        if (Fields[i].Hidden) continue;
        memoryColumnOf_[i] = static_cast<int32_t>(memoryFieldNos_.size());
        memoryFieldNos_.push_back(static_cast<int32_t>(i));
    }
    memoryWidth_ = memoryFieldNos_.size();
    memoryRowCount_ = 0;
    memoryRow_ = 0;
}

void TZODAOJoin::FillResultTable() {
    if (!rowsInMemory_) {
        if (PlanRightKeptColumns())
            FillResultTableKeepingRight();
        else
            TZODAO::FillResultTable();
        return;
    }
    DistinctFieldCount = 0;
    memoryRowCount_ = 0;
    PlanMemoryColumns();
    for (First(); !Eof(); Next()) {
        if (Condition != nullptr && !Condition->GetBooleanResult()) continue;
        const size_t at = memoryRowCount_ * memoryWidth_;
        if (at + memoryWidth_ > kKeptValueLimit) {
            MoveRowsToResultTable();
            lookupCachesRight_ = false;
            MemoryJoinTrimValues(rightValues_);
            return;
        }
        if (memoryValues_.size() < at + memoryWidth_) memoryValues_.resize(at + memoryWidth_);
        ReadMemoryRow(memoryValues_.data() + at);
        ++memoryRowCount_;
    }
    lookupCachesRight_ = false;
    MemoryJoinTrimValues(rightValues_);
}

bool TZODAOJoin::PlanRightKeptColumns() {
    rightKeptFieldNos_.clear();
    rightKeptColumnOf_.assign(Fields.size(), -1);
    // Only the look-up, with nothing that reads a pair of rows but the
    // columns copied.
    if (!LooksUpKeys || Right == nullptr || InMemoryInput(Right.get()) != nullptr || IsDistinct || RowLimit >= 0 ||
        FirstRow >= 0 || Condition != nullptr || OnCondition != nullptr || HasExpressionFields ||
        !naturalColumns_.empty())
        return false;
    for (size_t i = 0; i < Fields.size(); ++i) {
        const TZODFieldLink& link = Fields[i];
        if (link.Hidden || link.SourceOperator == nullptr || link.SourceOperator != Right.get()) continue;
        if (link.IsExpression || link.IsAggregate || link.Expression != nullptr || link.SourceFieldNo < 0 ||
            IsBlobBaseType(AdvancedTypeToBaseType(link.DataType)))
            return false;
        size_t place = 0;
        while (place < rightKeptFieldNos_.size() && rightKeptFieldNos_[place] != link.SourceFieldNo) ++place;
        if (place == rightKeptFieldNos_.size()) rightKeptFieldNos_.push_back(link.SourceFieldNo);
        rightKeptColumnOf_[i] = static_cast<int32_t>(place);
    }
    return true;
}

void TZODAOJoin::FillResultTableKeepingRight() {
    // As the base fill without condition, DISTINCT or TOP; the right
    // input's columns are written from the kept values (a record holds
    // what the value written gives back, as the copy of the field would).
    struct KeepingRight {
        bool& Flag;
        std::vector<TZODVariant>& Values;
        ~KeepingRight() {
            Flag = false;
            MemoryJoinTrimValues(Values);
        }
    } keeping{lookupCachesRight_, rightValues_};
    lookupCachesRight_ = true;
    DistinctFieldCount = 0;
    TZODSQLTable& table = *ResultTable;
    for (First(); !Eof(); Next()) {
        table.Insert();
        int32_t resultFieldNo = 0;
        for (size_t i = 0; i < Fields.size(); ++i) {
            if (Fields[i].Hidden) continue;
            const int32_t kept = rightKeptColumnOf_[i];
            if (kept >= 0 && !RightIsNull && lookupMatchKept_)
                table.SetFieldValue(rightValues_[lookupRows_[lookupMatch_].CacheAt + static_cast<size_t>(kept)],
                                    resultFieldNo);
            else
                CopyColumnToResult(static_cast<int32_t>(i), resultFieldNo);
            ++resultFieldNo;
        }
        table.Post();
    }
}

void TZODAOJoin::PlanMemoryColumns() {
    memoryColumns_.clear();
    rightKeptFieldNos_.clear();
    memoryLeft_ = InMemoryInput(Left.get());
    memoryRight_ = InMemoryInput(Right.get());
    // The right rows' values stand in for the rows themselves when only
    // the memory rows read them: no condition tests a pair of rows.
    lookupCachesRight_ = LooksUpKeys && memoryRight_ == nullptr && OnCondition == nullptr && Condition == nullptr;
    for (const int32_t fieldNo : memoryFieldNos_) {
        MemoryColumn column;
        column.FieldNo = fieldNo;
        const TZODFieldLink& link = Fields[static_cast<size_t>(fieldNo)];
        const bool fromLeft = link.SourceOperator != nullptr && link.SourceOperator == Left.get();
        const bool fromRight = link.SourceOperator != nullptr && link.SourceOperator == Right.get();
        TZODAOJoin* input = fromLeft ? memoryLeft_ : fromRight ? memoryRight_ : nullptr;
        const size_t source = static_cast<size_t>(link.SourceFieldNo);
        if (input != nullptr && link.SourceFieldNo >= 0 && source < input->memoryColumnOf_.size() &&
            input->memoryColumnOf_[source] >= 0) {
            column.Source = fromLeft ? MemorySource::LeftMemory : MemorySource::RightMemory;
            column.Column = static_cast<size_t>(input->memoryColumnOf_[source]);
        } else if (fromRight && lookupCachesRight_) {
            column.Source = MemorySource::RightKept;
            column.Column = rightKeptFieldNos_.size();
            for (size_t k = 0; k < rightKeptFieldNos_.size(); ++k)
                if (rightKeptFieldNos_[k] == link.SourceFieldNo) column.Column = k;
            if (column.Column == rightKeptFieldNos_.size()) rightKeptFieldNos_.push_back(link.SourceFieldNo);
        }
        memoryColumns_.push_back(column);
    }
}

void TZODAOJoin::ReadMemoryRow(TZODVariant* values) {
    for (size_t c = 0; c < memoryColumns_.size(); ++c) {
        const MemoryColumn& column = memoryColumns_[c];
        TZODVariant& value = values[c];
        switch (column.Source) {
        case MemorySource::LeftMemory:
            if (LeftIsNull || memoryLeft_->memoryRow_ >= memoryLeft_->memoryRowCount_)
                value.SetNull();
            else
                value.Assign(memoryLeft_->memoryValues_[memoryLeft_->memoryRow_ * memoryLeft_->memoryWidth_ +
                                                        column.Column],
                             true);
            break;
        case MemorySource::RightMemory:
            if (RightIsNull || memoryRight_->memoryRow_ >= memoryRight_->memoryRowCount_)
                value.SetNull();
            else
                value.Assign(memoryRight_->memoryValues_[memoryRight_->memoryRow_ * memoryRight_->memoryWidth_ +
                                                         column.Column],
                             true);
            break;
        case MemorySource::RightKept:
            if (RightIsNull) {
                value.SetNull();
            } else if (lookupMatchKept_) {
                value.Assign(rightValues_[lookupRows_[lookupMatch_].CacheAt + column.Column], true);
            } else {
                value.SetNull();
                GetFieldValue(value, column.FieldNo, true);
            }
            break;
        case MemorySource::Read:
            value.SetNull();
            GetFieldValue(value, column.FieldNo, true);
            break;
        }
    }
}

void TZODAOJoin::MoveRowsToResultTable() {
    // The result table as a join not held in memory makes it; the rows so
    // far go in first, then the current row and the rest.
    rowsInMemory_ = false;
    TZODAO::CreateResultTable();
    TZODSQLTable& table = *ResultTable;
    // Field n of the result table is the n-th shown column, as in memory.
    for (size_t row = 0; row < memoryRowCount_; ++row) {
        table.Insert();
        for (size_t c = 0; c < memoryWidth_; ++c)
            table.SetFieldValue(memoryValues_[row * memoryWidth_ + c], static_cast<int32_t>(c));
        table.Post();
    }
    memoryRowCount_ = 0;
    // The rest read as the memory rows were (the right input may not stand
    // on the matched row: see lookupCachesRight_).
    std::vector<TZODVariant> row(memoryWidth_);
    std::vector<TZODVariant>().swap(memoryValues_);
    for (; !Eof(); Next()) {
        if (Condition != nullptr && !Condition->GetBooleanResult()) continue;
        ReadMemoryRow(row.data());
        table.Insert();
        for (size_t c = 0; c < memoryWidth_; ++c) table.SetFieldValue(row[c], static_cast<int32_t>(c));
        table.Post();
    }
}

void TZODAOJoin::FinishResultTable() {
    if (!rowsInMemory_) {
        TZODAO::FinishResultTable();
        return;
    }
    const bool keepInputs = KeepInputsForRerun && SaveLinksForRerun();
    // The shown columns now read from the memory rows (GetFieldValue); a
    // column without operator and data set is read from nowhere else.
    int32_t position = 0;
    for (TZODFieldLink& link : Fields) {
        if (link.Hidden) continue;
        link.SourceOperator = nullptr;
        link.Expression.reset();
        link.IsExpression = false;
        link.IsAggregate = false;
        link.SourceDataSet = nullptr;
        link.SourceFieldNo = position++;
    }
    EndMaterialize(keepInputs);
    memoryRow_ = 0;
}

bool TZODAOJoin::ReleaseRowsInMemory() {
    if (!rowsInMemory_) return false;
    memoryRowCount_ = 0;
    memoryRow_ = 0;
    // Small rows stay for their buffers; many are not held between runs.
    MemoryJoinTrimValues(memoryValues_);
    return true;
}

void TZODAOJoin::First() {
    if (rowsInMemory_ && IsMaterialized) {
        memoryRow_ = 0;
        return;
    }
    TZODAO::First();
}

void TZODAOJoin::Next() {
    if (rowsInMemory_ && IsMaterialized) {
        if (memoryRow_ < memoryRowCount_) ++memoryRow_;
        return;
    }
    TZODAO::Next();
}

bool TZODAOJoin::Eof() {
    if (rowsInMemory_ && IsMaterialized) return memoryRow_ >= memoryRowCount_;
    return TZODAO::Eof();
}

int64_t TZODAOJoin::RecordCount() {
    if (rowsInMemory_ && IsMaterialized) return static_cast<int64_t>(memoryRowCount_);
    return TZODAO::RecordCount();
}

bool TZODAOJoin::ReadInMemoryValue(TZODVariant& value, int32_t fieldNo) const {
    if (!rowsInMemory_ || !IsMaterialized || fieldNo < 0 || static_cast<size_t>(fieldNo) >= memoryColumnOf_.size())
        return false;
    const int32_t column = memoryColumnOf_[static_cast<size_t>(fieldNo)];
    if (column < 0) return false;
    if (memoryRow_ < memoryRowCount_)
        value.Assign(memoryValues_[memoryRow_ * memoryWidth_ + static_cast<size_t>(column)], true);
    else
        value.SetNull();
    return true;
}

} // namespace zod

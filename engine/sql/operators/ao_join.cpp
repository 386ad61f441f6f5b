// TZODAOJoin: construction (kind, columns, key pairs, input order), column
// lookup and reading, opening and the input swap.
#include "engine/sql/operators/ao_join.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/expressions/expr_node_field.h"
#include "engine/sql/operators/ao_join_errors.h"
#include "engine/sql/operators/ao_name_hash.h"
#include "engine/sql/operators/order_lists.h"
#include "platform/base/exception.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace zod {

namespace {

int32_t JoinKeyListCount(const TZODFields* list) { return list == nullptr ? 0 : list->Count(); }

// Every column reference of `node` and its operands, subqueries excluded
// (their columns belong to the subquery's own operators).
void CollectJoinFieldNodes(TZODExprNode* node, std::vector<TZODExprNodeField*>& fields) {
    if (node == nullptr) return;
    if (auto* field = dynamic_cast<TZODExprNodeField*>(node); field != nullptr) fields.push_back(field);
    for (int32_t i = 0; i < node->OperandCount(); ++i) CollectJoinFieldNodes(node->Operand(i), fields);
}

// Adds the hashes of the names every operator of the tree under `op` goes
// by.
void CollectJoinNameHashes(const TZODAO& op, std::vector<uint32_t>& hashes) {
    for (const std::string* name : {&op.TableName, &op.TableAlias})
        if (!name->empty()) hashes.push_back(AOUpperNameHash(*name));
    if (op.Left != nullptr) CollectJoinNameHashes(*op.Left, hashes);
    if (op.Right != nullptr) CollectJoinNameHashes(*op.Right, hashes);
}

// The name under which `input` offers column `i`: the alias its select
// list gives, else the column's name.
const std::string& InputColumnName(const TZODAO& input, int32_t i) {
    const TZODFieldLink& link = input.Fields[static_cast<size_t>(i)];
    return input.HasSelectList && !link.DisplayName.empty() ? link.DisplayName : link.Name;
}

} // namespace

TZODAOJoin::TZODAOJoin(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODExpression> onCondition,
                       const TZODFields* rightKeyFields, const TZODFields* leftKeyFields, bool natural,
                       uint8_t joinKind, std::unique_ptr<TZODAO> right)
    : TZODAO(std::move(left), std::move(right), "", ""),
      JoinKind(joinKind),
      Natural(natural),
      OnCondition(std::move(onCondition)) {
    IsMaterialized = false;
    CollectJoinNameHashes(*Left, inputNameHashes_);
    CollectJoinNameHashes(*Right, inputNameHashes_);
    if (JoinKind == kJoinInner && OnCondition == nullptr && !Natural && leftKeyFields != nullptr &&
        rightKeyFields != nullptr && leftKeyFields->Count() == 0 && rightKeyFields->Count() == 0)
        JoinKind = kJoinCross;
    IsCross = JoinKind == kJoinCross;
    IsInner = JoinKind == kJoinInner;
    IsOuter = JoinKind == kJoinLeft || JoinKind == kJoinRight || JoinKind == kJoinFull;
    if (!IsCross && !Natural && JoinKeyListCount(leftKeyFields) != JoinKeyListCount(rightKeyFields))
        throw EZODException::CreateFmt(kErrJoinKeyListLengths, "Error - different list lengths. L1 = %d, L2 = %d",
                                       JoinKeyListCount(leftKeyFields), JoinKeyListCount(rightKeyFields));

    std::vector<bool> rightSkipped(static_cast<size_t>(Right->FieldCount()), false);
    if (Natural && !IsCross) PairNaturalColumns(rightSkipped);
    Fields.reserve(static_cast<size_t>(Left->FieldCount()) + static_cast<size_t>(Right->FieldCount()));
    AddInputColumns(*Left, nullptr);
    AddInputColumns(*Right, &rightSkipped);
    // The merged columns are the left input's columns of the natural pairs.
    for (int32_t leftKey : LeftKeys)
        for (int32_t i = 0; i < FieldCount(); ++i)
            if (Fields[static_cast<size_t>(i)].SourceOperator == Left.get() &&
                Fields[static_cast<size_t>(i)].SourceFieldNo == leftKey) {
                Fields[static_cast<size_t>(i)].Hidden = false;
                naturalColumns_.push_back(i);
            }

    if (!IsCross && !Natural) {
        std::vector<int32_t> leftColumns;
        std::vector<int32_t> rightColumns;
        for (int32_t i = 0; i < JoinKeyListCount(leftKeyFields); ++i)
            leftColumns.push_back(FindKeyColumn((*leftKeyFields)[i], i));
        for (int32_t i = 0; i < JoinKeyListCount(rightKeyFields); ++i)
            rightColumns.push_back(FindKeyColumn((*rightKeyFields)[i], i));
        if (leftColumns.size() != rightColumns.size())
            throw EZODException::CreateFmt(kErrJoinKeyColumnLengths,
                                           "Error - different list lengths. L1 = %d, L2 = %d", leftColumns.size(),
                                           rightColumns.size());
        for (size_t k = 0; k < leftColumns.size(); ++k) {
            int32_t first = leftColumns[k];
            int32_t second = rightColumns[k];
            const TZODFieldLink& a = Fields[static_cast<size_t>(first)];
            const TZODFieldLink& b = Fields[static_cast<size_t>(second)];
            if (a.SourceOperator == b.SourceOperator)
                throw EZODException::CreateFmt(
                    kErrJoinKeysSameInput,
                    "Both join fields are from the same table. Field1 = '%s', Field2 = '%s', No1 = %d, No2 = %d.",
                    a.Name, b.Name, first, second);
            if (a.SourceOperator == Right.get()) std::swap(first, second);
            LeftKeys.push_back(Fields[static_cast<size_t>(first)].SourceFieldNo);
            RightKeys.push_back(Fields[static_cast<size_t>(second)].SourceFieldNo);
        }
    }
    HasKeys = !LeftKeys.empty();
    LooksUpKeys = HasKeys && (JoinKind == kJoinInner || JoinKind == kJoinLeft);
    // A left join reads its right input in key order, through the input's
    // index on the keys when it has one: the rows it keeps in memory then
    // come sorted. An inner join keeps whichever input is smaller, known
    // only once both are open, and orders neither.
    if (HasKeys && !LooksUpKeys) OrderInputsByKeys();
    if (LooksUpKeys && JoinKind == kJoinLeft) OrderInputsByKeys(false);
    MakeFieldNamesUnique();
    IsMaterialized = false;
}

TZODAOJoin::~TZODAOJoin() {
    // The ON condition is bound to this operator's columns: it goes before
    // the base frees the inputs they read.
    runStart_.reset();
    lookupRows_.clear();
    OnCondition.reset();
}

void TZODAOJoin::AddInputColumns(TZODAO& input, const std::vector<bool>* skipped) {
    for (int32_t i = 0; i < input.FieldCount(); ++i) {
        if (skipped != nullptr && (*skipped)[static_cast<size_t>(i)]) continue;
        const TZODFieldLink& source = input.Fields[static_cast<size_t>(i)];
        TZODFieldLink link;
        link.SourceOperator = &input;
        link.SourceFieldNo = i;
        link.Name = InputColumnName(input, i);
        link.DataType = source.DataType;
        link.Size = source.Size;
        link.Precision = source.Precision;
        link.Hidden = source.Hidden;
        link.BlobCompressionAlgorithm = source.BlobCompressionAlgorithm;
        link.BlobCompressionMode = source.BlobCompressionMode;
        link.BlobBlockSize = source.BlobBlockSize;
        Fields.push_back(std::move(link));
    }
}

void TZODAOJoin::PairNaturalColumns(std::vector<bool>& rightSkipped) {
    // An input with a select list offers only its visible columns.
    auto offered = [](const TZODAO& input, int32_t i) {
        return !(input.HasSelectList && input.Fields[static_cast<size_t>(i)].Hidden);
    };
    for (int32_t j = 0; j < Right->FieldCount(); ++j) {
        if (!offered(*Right, j)) continue;
        const std::string& name = InputColumnName(*Right, j);
        for (int32_t i = 0; i < Left->FieldCount(); ++i) {
            if (!offered(*Left, i) || !platform::AnsiSameText(InputColumnName(*Left, i), name))
                continue;
            if (std::find(LeftKeys.begin(), LeftKeys.end(), i) != LeftKeys.end()) continue;
            LeftKeys.push_back(i);
            RightKeys.push_back(j);
            rightSkipped[static_cast<size_t>(j)] = true;
            // Visible down the tree, so that materialised inputs keep it.
            Left->FindFields(name, "", false, false, nullptr, true);
            Right->FindFields(name, "", false, false, nullptr, true);
            break;
        }
    }
}

int32_t TZODAOJoin::FindKeyColumn(const TZODSelectListItem& item, int32_t position) {
    TZODIntegerArray found(0, 10, 100);
    const int32_t count = TZODAO::FindFields(item.FieldName, item.TableName, false, false, &found, true);
    if (count != 1 || found.Count() != 1)
        throw EZODException::CreateFmt(
            kErrJoinInvalidKeyField,
            "Invalid field for join operation. Table name = '%s', FieldName = '%s', i = %d, FieldExists = %d",
            item.TableName, item.FieldName, position, count);
    return found[0];
}

void TZODAOJoin::OrderInputsByKeys(bool both) {
    auto names = [](const TZODAO& input, const std::vector<int32_t>& keys) {
        std::string text;
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k > 0) text += ';';
            text += input.Fields[static_cast<size_t>(keys[k])].Name;
        }
        return text;
    };
    if (both) Left->SetOrderBy(names(*Left, LeftKeys), "", "");
    Right->SetOrderBy(names(*Right, RightKeys), "", "");
}

// ---- Columns ---------------------------------------------------------------------

int32_t TZODAOJoin::NaturalPartner(int32_t fieldNo, bool& fromLeft) const {
    if (std::find(naturalColumns_.begin(), naturalColumns_.end(), fieldNo) == naturalColumns_.end()) return -1;
    const TZODFieldLink& link = Fields[static_cast<size_t>(fieldNo)];
    fromLeft = link.SourceOperator == Left.get();
    const std::vector<int32_t>& own = fromLeft ? LeftKeys : RightKeys;
    const std::vector<int32_t>& other = fromLeft ? RightKeys : LeftKeys;
    for (size_t k = 0; k < own.size(); ++k)
        if (own[k] == link.SourceFieldNo) return other[k];
    return -1;
}

bool TZODAOJoin::TreeGoesBy(std::string_view name) const {
    // A join's own names are mostly empty: the lengths tell them apart first.
    for (const std::string* own : {&TableName, &TableAlias})
        if (own->size() == name.size() && platform::AnsiSameText(name, *own)) return true;
    const uint32_t hash = AOUpperNameHash(name);
    return std::find(inputNameHashes_.begin(), inputNameHashes_.end(), hash) != inputNameHashes_.end();
}

int32_t TZODAOJoin::FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden,
                               bool keepHidden, TZODIntegerArray* found, bool makeVisible) {
    // A column qualified by a name no operator of the tree goes by: the
    // look-up below would walk the whole tree to find nothing (and mark
    // nothing visible). Names equal ignoring case hash alike, so a hash
    // not among the inputs' rules the inputs out.
    if (!tableName.empty() && fieldName != "*" && !TreeGoesBy(tableName)) return 0;
    if (columnsReordered_ && fieldName == "*" && found != nullptr) {
        // The base finds the left input's columns first; a reordered join
        // shows its own order.
        TZODIntegerArray own(0, 10, 100);
        const int32_t count = TZODAO::FindFields(fieldName, tableName, skipHidden, keepHidden, &own, makeVisible);
        std::vector<int32_t> columns;
        for (int32_t i = 0; i < own.Count(); ++i) columns.push_back(own[i]);
        std::sort(columns.begin(), columns.end());
        for (int32_t column : columns)
            if (!found->Contains(column)) found->Append(column);
        return count;
    }
    const int32_t count = TZODAO::FindFields(fieldName, tableName, skipHidden, keepHidden, found, makeVisible);
    if (count > 0 || naturalColumns_.empty() || fieldName == "*" || IsMaterialized || Left == nullptr ||
        Right == nullptr)
        return count;
    int32_t matches = 0;
    for (int32_t column : naturalColumns_) {
        bool fromLeft = true;
        const int32_t partner = NaturalPartner(column, fromLeft);
        TZODAO& other = fromLeft ? *Right : *Left;
        TZODIntegerArray inputFound(0, 10, 100);
        other.FindFields(fieldName, tableName, false, true, &inputFound, false);
        if (partner < 0 || !inputFound.Contains(partner)) continue;
        TZODFieldLink& link = Fields[static_cast<size_t>(column)];
        if (skipHidden && link.Hidden) continue;
        ++matches;
        if (found != nullptr && !found->Contains(column)) found->Append(column);
        if (makeVisible && !keepHidden) link.Hidden = false;
    }
    return matches;
}

void TZODAOJoin::ReorderColumns(const std::vector<size_t>& order) {
    std::vector<TZODFieldLink> fields;
    fields.reserve(order.size());
    for (size_t position : order) fields.push_back(std::move(Fields[position]));
    Fields = std::move(fields);
    MakeFieldNamesUnique();
    columnsReordered_ = true;
}

void TZODAOJoin::GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) {
    if (ReadInMemoryValue(value, fieldNo)) return;
    if (!IsMaterialized && (LeftIsNull || RightIsNull) && !naturalColumns_.empty()) {
        bool fromLeft = true;
        const int32_t partner = NaturalPartner(fieldNo, fromLeft);
        if (partner >= 0 && (fromLeft ? LeftIsNull : RightIsNull)) {
            TZODAO& other = fromLeft ? *Right : *Left;
            value.SetNull();
            other.GetFieldValue(value, partner, true);
            return;
        }
    }
    TZODAO::GetFieldValue(value, fieldNo, allowHidden);
}

void TZODAOJoin::SetDistinct(std::string_view names) {
    TZODAO::SetDistinct(names);
    if (!IsDistinct || Condition != nullptr || OnCondition != nullptr || HasExpressionFields || IsMaterialized)
        return;
    for (TZODAO* input : {Left.get(), Right.get()}) {
        if (input == nullptr || input->IsTableScan) continue;
        TZODStringList list;
        auto add = [&](int32_t inputColumn) {
            const std::string& name = input->Fields[static_cast<size_t>(inputColumn)].Name;
            for (const std::string& present : list)
                if (platform::AnsiSameText(present, name)) return;
            list.push_back(name);
        };
        for (const TZODFieldLink& link : Fields)
            if (link.SourceOperator == input && !link.Hidden) add(link.SourceFieldNo);
        // A natural join's merged column stands for the right input's too.
        for (int32_t key : input == Left.get() ? LeftKeys : RightKeys) add(key);
        if (!list.empty()) input->SetDistinct(JoinOperatorNames(list));
    }
}

// ---- Opening -------------------------------------------------------------------------

void TZODAOJoin::CheckUnambiguous(const TZODExpression* condition) {
    if (condition == nullptr) return;
    std::vector<TZODExprNodeField*> fields;
    CollectJoinFieldNodes(condition->Root(), fields);
    for (const TZODExprNodeField* field : fields) {
        TZODIntegerArray found(0, 10, 100);
        if (FindFields(field->FieldName, field->Qualifier, false, true, &found, false) > 1)
            throw EZODException::CreateFmt(kErrJoinAmbiguousField, "Ambiguous field reference to '%s'",
                                           field->Qualifier.empty() ? field->FieldName
                                                                    : field->Qualifier + "." + field->FieldName);
    }
}

void TZODAOJoin::Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) {
    CheckUnambiguous(OnCondition.get());
    CheckUnambiguous(Condition.get());
    if (OnCondition != nullptr) OnCondition->BindToOperators(this, outerOperator, outerCursor);
    // A join input read only by the key look-up may keep its rows in
    // memory (ao_join_memory.cpp). A TOP with an order would give the left
    // input an index.
    const bool readByLookup = LooksUpKeys && RowLimit < 0;
    for (TZODAO* input : {Left.get(), Right.get()})
        if (input != nullptr && !input->IsTableScan)
            if (auto* join = dynamic_cast<TZODAOJoin*>(input); join != nullptr) join->readByLookup_ = readByLookup;
    TZODAO::Open(isRoot, outerOperator, outerCursor);
}

void TZODAOJoin::AfterInputsOpened() {
    if (!(IsInner || JoinKind == kJoinFull) || Left == nullptr || Right == nullptr) return;
    const int64_t leftCount = InputRowCount(*Left);
    const int64_t rightCount = InputRowCount(*Right);
    // The merge reads the smaller input as the left one; the look-up keeps
    // the smaller one in memory as the right one.
    if (LooksUpKeys ? rightCount <= leftCount : rightCount >= leftCount) return;
    std::swap(Left, Right);
    std::swap(LeftKeys, RightKeys);
    inputsSwapped_ = !inputsSwapped_;
}

int64_t TZODAOJoin::DoRecordCount() {
    if (IsMaterialized) return rowsInMemory_ ? static_cast<int64_t>(memoryRowCount_) : TZODAO::DoRecordCount();
    if (!IsCross) return 0;
    const int64_t left = Left->RecordCount();
    const int64_t right = Right->RecordCount();
    if (left != 0 && right > std::numeric_limits<int64_t>::max() / left) throw platform::EIntOverflow();
    return left * right;
}

} // namespace zod

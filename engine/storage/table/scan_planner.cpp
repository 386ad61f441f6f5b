// Scan planning (see scan_planner.h): FindRecord, the collection, merging
// and costing of scan conditions and the choice of a strategy. The
// strategies themselves are in scan_strategies.cpp.
#include "engine/storage/table/scan_planner.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/storage/table/btree_record_index.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace zod {
namespace {

// How MergePair resolves A against B for one order of their keys.
enum Rule : uint8_t {
    kBoth,          // no merge
    kKeep,          // keep A
    kTake,          // take B
    kShorter,       // whichever has the smaller field count (A on a tie)
    kLonger,        // whichever has the larger field count (A on a tie)
    kEqualLonger,   // equal counts: the longer, then an equality; else both
    kEmpty,         // contradiction
    kKeepIfALonger, // keep A when A's count is the larger one (or equal), else both
    kEmptyIfAShort, // contradiction when A's count is the smaller one (or equal), else both
    kTakeIfBLonger, // take B when B's count is the larger one (or equal), else both
    kEmptyIfBShort, // contradiction when B's count is the smaller one (or equal), else both
};

// kRules[A's type - 1][B's type - 1][a < b, a = b, a > b], a and b being
// the keys of A and B over the smaller field count.
constexpr Rule kRules[5][5][3] = {
    // A: equal
    {{kEmpty, kLonger, kEmpty},
     {kKeep, kEmpty, kEmpty},
     {kEmpty, kEmpty, kKeep},
     {kKeep, kKeepIfALonger, kEmpty},
     {kEmpty, kKeepIfALonger, kKeep}},
    // A: less
    {{kEmpty, kEmpty, kTake},
     {kKeep, kShorter, kTake},
     {kEmpty, kEmpty, kBoth},
     {kKeep, kKeep, kTake},
     {kEmpty, kEmptyIfAShort, kBoth}},
    // A: greater
    {{kTake, kEmpty, kEmpty},
     {kBoth, kEmpty, kEmpty},
     {kTake, kShorter, kKeep},
     {kBoth, kEmptyIfAShort, kEmpty},
     {kTake, kKeep, kKeep}},
    // A: less or equal
    {{kEmpty, kTakeIfBLonger, kTake},
     {kKeep, kBoth, kTake},
     {kEmpty, kEmptyIfBShort, kBoth},
     {kKeep, kLonger, kTake},
     {kEmpty, kEqualLonger, kBoth}},
    // A: greater or equal
    {{kTake, kTakeIfBLonger, kEmpty},
     {kBoth, kEmptyIfBShort, kEmpty},
     {kTake, kTake, kKeep},
     {kBoth, kEqualLonger, kEmpty},
     {kTake, kLonger, kKeep}},
};

bool IsKeyCondition(const TZODScanSearchCondition& condition) { return condition.Expression == nullptr; }

bool IsValidType(uint8_t type) { return type >= ctEqual && type <= ctGreaterOrEqual; }

bool IsAndNode(const TZODScanNode& node) {
    return node.GetScanNodeKind() == TZODScanNodeKind::Logical && node.GetOperator() == kScanOperatorAnd;
}

// Whether `node` of `expression` is one of the nodes the conditions hold
// for that expression.
bool HeldBy(const TZODScanNode* node, const TZODScanExpression* expression,
            std::initializer_list<const TZODScanSearchCondition*> conditions) {
    for (const TZODScanSearchCondition* condition : conditions) {
        if (condition == nullptr) continue;
        const std::size_t pairs = std::min(condition->Expressions.size(), condition->Nodes.size());
        for (std::size_t i = 0; i < pairs; ++i)
            if (condition->Expressions[i] == expression && condition->Nodes[i] == node) return true;
    }
    return false;
}

// Whether the conditions enforce all of `expression`: its root, or every
// operand of a root AND, is one of their nodes. (What the scan would take
// out of the expression while it runs, see DetachFromNodes.)
bool WhollyHeldBy(const TZODScanExpression& expression,
                  std::initializer_list<const TZODScanSearchCondition*> conditions) {
    const TZODScanNode* root = expression.GetScanRoot();
    if (root == nullptr || HeldBy(root, &expression, conditions)) return true;
    if (!IsAndNode(*root)) return false;
    for (int32_t i = 0; i < root->GetOperandCount(); ++i)
        if (!HeldBy(root->GetOperand(i), &expression, conditions)) return false;
    return true;
}

} // namespace

bool CanCombine(const TZODScanSearchCondition& a, const TZODScanSearchCondition& b) {
    auto strictBound = [](uint8_t type) { return type == ctLess || type == ctGreater; };
    if (a.Operator == ctEqual && strictBound(b.Operator) && a.FieldCount < b.FieldCount) return false;
    if (b.Operator == ctEqual && strictBound(a.Operator) && b.FieldCount < a.FieldCount) return false;
    return true;
}

TZODMergeOutcome MergePair(TZODScanSearchCondition& a, const TZODScanSearchCondition& b, TZODIndex& index) {
    if (!IsValidType(a.Operator) || !IsValidType(b.Operator)) return TZODMergeOutcome::Both;
    const int32_t shorter = std::min(a.FieldCount, b.FieldCount);
    const int32_t longer = std::max(a.FieldCount, b.FieldCount);
    const int c = index.CompareRecordKeys(a.KeyBuffer, b.KeyBuffer, shorter);
    const Rule rule = kRules[a.Operator - 1][b.Operator - 1][c < 0 ? 0 : (c == 0 ? 1 : 2)];
    auto take = [&] {
        a.Assign(b);
        return TZODMergeOutcome::MadeA;
    };
    switch (rule) {
    case kBoth: return TZODMergeOutcome::Both;
    case kKeep: return TZODMergeOutcome::KeepA;
    case kTake: return take();
    case kShorter: return a.FieldCount <= b.FieldCount ? TZODMergeOutcome::KeepA : take();
    case kLonger: return a.FieldCount >= b.FieldCount ? TZODMergeOutcome::KeepA : take();
    case kEqualLonger:
        if (a.FieldCount != b.FieldCount) return TZODMergeOutcome::Both;
        a.Operator = ctEqual;
        return TZODMergeOutcome::MadeA;
    case kEmpty: return TZODMergeOutcome::Empty;
    case kKeepIfALonger: return a.FieldCount == longer ? TZODMergeOutcome::KeepA : TZODMergeOutcome::Both;
    case kEmptyIfAShort: return a.FieldCount == shorter ? TZODMergeOutcome::Empty : TZODMergeOutcome::Both;
    case kTakeIfBLonger: return b.FieldCount == longer ? take() : TZODMergeOutcome::Both;
    case kEmptyIfBShort: return b.FieldCount == shorter ? TZODMergeOutcome::Empty : TZODMergeOutcome::Both;
    }
    return TZODMergeOutcome::Both;
}

TZODScanPlanner::TZODScanPlanner(TZODTableData& table, const TZODScanRequest& request)
    : table_(table), request_(request), sessionID_(CursorSessionID(&request.Cursor)) {}

void TZODScanPlanner::AddCursorKeyCondition(uint8_t* key, int32_t keySize, int32_t fieldCount, uint8_t type) {
    TZODCursor& cursor = request_.Cursor;
    TZODIndex& index = table_.IndexManager->GetIndex(cursor.IndexID);
    TZODScanSearchCondition condition(true);
    condition.KeyBuffer = key;
    condition.KeyBufferSize = keySize;
    condition.FieldCount = fieldCount > 0 ? fieldCount : index.IndexDef.GetColumnCount();
    condition.Operator = type;
    condition.IndexID = cursor.IndexID;
    list_.Add(condition);
}

void TZODScanPlanner::CollectConditions() {
    TZODCursor& cursor = request_.Cursor;
    if (const TZODScanSearchCondition* key = request_.KeyCondition) {
        if (key->IndexID == -1)
            throw EZODException(kErrScanKeySearchNoIndex, "No active index is set for Key search. Set "
                                                          "Table.IndexName to the index on search fields.");
        list_.Add(*key);
    }
    if (request_.Expression != nullptr) list_.AddNodeCondition(request_.Expression);
    if (cursor.FilterExpression) list_.AddNodeCondition(cursor.FilterExpression.get());
    if (cursor.WhereExpression != nullptr) list_.AddNodeCondition(cursor.WhereExpression);
    // A range bounds the cursor's index; without an index it restricts
    // nothing (as RecordInRange).
    if (cursor.IndexID != -1) {
        if (cursor.RangeStartKey != nullptr)
            AddCursorKeyCondition(cursor.RangeStartKey, cursor.KeyBufferSize, cursor.RangeStartFieldCount,
                                  cursor.RangeStartExclusive ? ctGreater : ctGreaterOrEqual);
        if (cursor.RangeEndKey != nullptr)
            AddCursorKeyCondition(cursor.RangeEndKey, cursor.KeyBufferSize, cursor.RangeEndFieldCount,
                                  cursor.RangeEndExclusive ? ctLess : ctLessOrEqual);
    }
    // A distinct step skips every record whose leading fields equal the
    // current one's.
    if (cursor.DistinctFieldCount > 0 && cursor.DistinctKeyBuffer != nullptr && !cursor.IsBOF && !cursor.IsEOF &&
        cursor.IndexID != -1)
        AddCursorKeyCondition(cursor.DistinctKeyBuffer, cursor.RecordBufferSize, cursor.DistinctFieldCount,
                              request_.Forward ? ctGreater : ctLess);
}

void TZODScanPlanner::AssignIndexes() {
    for (int32_t i = 0; i < list_.Count(); ++i) {
        if (!IsKeyCondition(list_[i])) {
            list_.AssignIndexes(table_.IndexManager->IndexDefs, sessionID_, true);
            return;
        }
    }
}

bool TZODScanPlanner::MergeConditions() {
    std::vector<int32_t> indexIDs;
    for (int32_t i = 0; i < list_.Count(); ++i) {
        const TZODScanSearchCondition& condition = list_[i];
        if (IsKeyCondition(condition) &&
            std::find(indexIDs.begin(), indexIDs.end(), condition.IndexID) == indexIDs.end())
            indexIDs.push_back(condition.IndexID);
    }
    TZODScanSearchConditionArray merged;
    for (const int32_t indexID : indexIDs) {
        TZODIndex& index = table_.IndexManager->GetIndex(indexID);
        for (int32_t i = 0; i < list_.Count(); ++i) {
            TZODScanSearchCondition& b = list_[i];
            if (!IsKeyCondition(b) || b.IndexID != indexID) continue;
            bool absorbed = false;
            for (int32_t j = 0; j < merged.Count(); ++j) {
                TZODScanSearchCondition& a = merged[j];
                if (a.IndexID != indexID || !CanCombine(a, b)) continue;
                const TZODMergeOutcome outcome = MergePair(a, b, index);
                if (outcome == TZODMergeOutcome::Empty) return false;
                if (outcome != TZODMergeOutcome::Both) absorbed = true;
            }
            // The list is replaced by the merged one: its key conditions
            // move there (their expression, index and place stay).
            if (!absorbed) merged.Add(std::move(b));
        }
    }
    // Duplicates: the same index, type, field count and key.
    for (int32_t i = 0; i < merged.Count() && merged.Count() > 1;) {
        const TZODScanSearchCondition& a = merged[i];
        bool duplicate = false;
        for (int32_t j = 0; j < merged.Count() && !duplicate; ++j) {
            const TZODScanSearchCondition& b = merged[j];
            duplicate = j != i && a.IndexID == b.IndexID && a.Operator != ctNone && a.Operator == b.Operator &&
                        a.FieldCount == b.FieldCount &&
                        table_.IndexManager->GetIndex(a.IndexID).CompareRecordKeys(a.KeyBuffer, b.KeyBuffer,
                                                                                    a.FieldCount) == 0;
        }
        if (duplicate)
            merged.Delete(i);
        else
            ++i;
    }
    for (int32_t i = 0; i < list_.Count(); ++i)
        if (!IsKeyCondition(list_[i])) merged.AddNodeCondition(list_[i].Expression);
    list_ = std::move(merged);
    return true;
}

bool TZODScanPlanner::IndexIsUnique(int32_t indexID) const {
    const TZODIndexDef* def = std::as_const(table_.IndexManager->IndexDefs).GetByID(indexID);
    if (def == nullptr) return false;
    if (def->Unique || def->Primary) return true;
    if (def->Columns.empty() || !table_.FieldManager) return false;
    const TZODFieldDefs& fields = table_.FieldManager->FieldDefs;
    const TZODFieldDef* field = fields.FindByName(def->Columns.front().FieldName);
    return field != nullptr && IsAutoIncAdvancedType(field->AdvancedType);
}

bool TZODScanPlanner::Allowed(int32_t position, TZODScanStrategy override) const {
    const int32_t cursorIndex = request_.Cursor.IndexID;
    switch (override) {
    case TZODScanStrategy::Planner: return true;
    case TZODScanStrategy::OrderedIndexScan: return cursorIndex != -1 && list_[position].IndexID == cursorIndex;
    case TZODScanStrategy::UnorderedIndexScan: return cursorIndex == -1;
    case TZODScanStrategy::ReorderedIndexScan: return cursorIndex != -1;
    default: return false;
    }
}

double TZODScanPlanner::ConditionCost(int32_t start, int32_t end) { return CostFor(start, end, -1); }

double TZODScanPlanner::CostFor(int32_t start, int32_t end, double records) {
    TZODCursor& cursor = request_.Cursor;
    const TZODScanSearchCondition& first = list_[start];
    if (std::as_const(table_.IndexManager->IndexDefs).GetByID(first.IndexID) == nullptr)
        throw EZODException(kErrScanCostNoIndex, "Pointer is nil");
    TZODIndex& index = table_.IndexManager->GetIndex(first.IndexID);
    const TZODScanSearchCondition* second = end >= 0 ? &list_[end] : nullptr;
    const double pageData = table_.PageManager != nullptr && table_.PageManager->DataSize() > 0
                                ? table_.PageManager->DataSize()
                                : static_cast<double>(kDefaultPageSize);
    const double recordData = table_.FieldManager ? table_.FieldManager->RecordDataSize() : cursor.RecordDataSize;
    double keyEntry = recordData;
    if (auto* btree = dynamic_cast<TZODBTreeRecordIndex*>(&index))
        keyEntry = static_cast<double>(btree->KeyRef().KeySize) + btree->KeyRef().DataSize;
    const double n = records >= 0 ? records
                                  : static_cast<double>(index.EstimateRecordCount(
                                        sessionID_, &first, table_.RecordManager->RecordCount,
                                        second != nullptr ? second : &first));

    double cost = n * keyEntry / pageData;
    const bool reordered = cursor.IndexID != -1 && cursor.IndexID != first.IndexID;
    bool residual = cursor.OnFilterRecord != nullptr;
    for (int32_t i = 0; i < list_.Count() && !residual; ++i) {
        if (i == start || i == end) continue;
        const TZODScanSearchCondition& other = list_[i];
        if (other.Redundant) continue;
        residual = IsKeyCondition(other) || !WhollyHeldBy(*other.Expression, {&first, second});
    }
    if (residual || reordered) cost += n * recordData / pageData;
    if (reordered) cost += n * keyEntry / pageData;
    return cost;
}

bool TZODScanPlanner::WinsForAnyCount(int32_t start, int32_t end, double best, bool fullScanCompared) {
    // The cost grows with the number of records matched, and a B-tree's
    // estimate lies between 0 and the table's record count: when the cost
    // at the record count still beats the bound and a full scan, so does
    // the cost at the estimate. Other index kinds (and a tree without a
    // root, whose estimate raises) are estimated as before.
    const TZODScanSearchCondition& first = list_[start];
    if (std::as_const(table_.IndexManager->IndexDefs).GetByID(first.IndexID) == nullptr) return false;
    TZODIndex& index = table_.IndexManager->GetIndex(first.IndexID);
    if (dynamic_cast<TZODBTreeRecordIndex*>(&index) == nullptr || index.IndexDef.RootPageNo == -1) return false;
    const auto records = static_cast<double>(std::max<int64_t>(table_.RecordManager->RecordCount, 0));
    const double most = CostFor(start, end, records);
    return most < best && !(fullScanCompared && FullScanCost() < most);
}

double TZODScanPlanner::FullScanCost() {
    TZODCursor& cursor = request_.Cursor;
    const int64_t count = table_.RecordManager->RecordCount;
    int64_t remaining = count;
    if (!request_.FromStart) {
        // The records still ahead of the cursor in the direction of travel.
        const int64_t at = std::clamp<int64_t>(table_.RecordManager->GetApproxRecNo(sessionID_, cursor.RecordID), 0,
                                               count);
        remaining = request_.Forward ? count - at : at;
    }
    if (cursor.IndexID != -1) return static_cast<double>(remaining);
    const double pageData = table_.PageManager != nullptr ? table_.PageManager->DataSize() : 0;
    const double recordData = table_.FieldManager ? table_.FieldManager->RecordDataSize() : cursor.RecordDataSize;
    return pageData > 0 ? static_cast<double>(remaining) * recordData / pageData : static_cast<double>(remaining);
}

void TZODScanPlanner::OrderPair() {
    if (end_ < 0) return;
    if (std::as_const(table_.IndexManager->IndexDefs).GetByID(list_[start_].IndexID) == nullptr)
        throw EZODException(kErrScanPairNoIndex, "Pointer is nil");
    TZODIndex& index = table_.IndexManager->GetIndex(list_[start_].IndexID);
    const bool startIsLower = index.GetConditionBound(list_[start_]) < 0 ||
                              (index.GetConditionBound(list_[start_]) == 0 && index.GetConditionBound(list_[end_]) > 0);
    // A forward scan begins at the lower bound, a backward one at the upper.
    if (startIsLower != request_.Forward) std::swap(start_, end_);
}

TZODScanStrategy TZODScanPlanner::StrategyFor(TZODScanStrategy override) const {
    const int32_t cursorIndex = request_.Cursor.IndexID;
    if (start_ < 0) return TZODScanStrategy::FullScan;
    if (cursorIndex == -1) return TZODScanStrategy::UnorderedIndexScan;
    if (override == TZODScanStrategy::ReorderedIndexScan) return TZODScanStrategy::ReorderedIndexScan;
    return list_[start_].IndexID == cursorIndex ? TZODScanStrategy::OrderedIndexScan
                                                : TZODScanStrategy::ReorderedIndexScan;
}

void TZODScanPlanner::ChooseScan(TZODScanStrategy override) {
    start_ = end_ = -1;
    strategy_ = TZODScanStrategy::FullScan;
    if (override == TZODScanStrategy::FullScan) return;
    TZODCursor& cursor = request_.Cursor;
    const int32_t count = list_.Count();
    int32_t keyConditions = 0;
    for (int32_t i = 0; i < count; ++i) keyConditions += IsKeyCondition(list_[i]) ? 1 : 0;

    // Quick choice: an equality on a one-column unique index, else the one
    // key condition when it is on the cursor's index.
    for (int32_t i = 0; i < count && start_ < 0; ++i) {
        const TZODScanSearchCondition& condition = list_[i];
        if (IsKeyCondition(condition) && condition.Operator == ctEqual && Allowed(i, override) &&
            IndexIsUnique(condition.IndexID) &&
            table_.IndexManager->GetIndex(condition.IndexID).IndexDef.GetColumnCount() == 1)
            start_ = i;
    }
    if (start_ < 0 && keyConditions == 1) {
        for (int32_t i = 0; i < count; ++i)
            if (IsKeyCondition(list_[i]) && cursor.IndexID != -1 && list_[i].IndexID == cursor.IndexID &&
                Allowed(i, override))
                start_ = i;
    }

    if (start_ < 0) {
        // By cost, in pages read. A forced strategy takes its cheapest
        // condition whatever a full scan would cost.
        const bool forced = override != TZODScanStrategy::Planner;
        double best = forced ? std::numeric_limits<double>::infinity()
                             : static_cast<double>(table_.RecordManager->RecordCount);
        const bool fullScanCompared =
            !forced && table_.PageManager != nullptr && table_.PageManager->DataSize() != 0;
        // The candidates in the order they are weighed (an earlier one wins
        // a tie).
        std::vector<std::pair<int32_t, int32_t>> candidates;
        auto consider = [&](int32_t first, int32_t second) {
            if (Allowed(first, override)) candidates.emplace_back(first, second);
        };
        for (int32_t i = 0; i < count; ++i) {
            if (!IsKeyCondition(list_[i])) continue;
            if (i + 1 < count && IsKeyCondition(list_[i + 1]) && list_[i + 1].IndexID == list_[i].IndexID) {
                // A pair bounds a range only with a lower and an upper
                // bound (an equality serves as either); two bounds on one
                // side are considered one by one.
                TZODIndex& index = table_.IndexManager->GetIndex(list_[i].IndexID);
                const int a = index.GetConditionBound(list_[i]);
                const int b = index.GetConditionBound(list_[i + 1]);
                if ((a < 0 && b >= 0) || (a > 0 && b <= 0) || (a == 0 && b != 0)) {
                    consider(i, i + 1);
                } else {
                    consider(i, -1);
                    consider(i + 1, -1);
                }
                ++i;
            } else {
                consider(i, -1);
            }
        }
        if (candidates.size() == 1 &&
            WinsForAnyCount(candidates[0].first, candidates[0].second, best, fullScanCompared)) {
            // The only candidate wins whatever its estimate would say (an
            // equality on an index that is not unique, typically).
            start_ = candidates[0].first;
            end_ = candidates[0].second;
        } else {
            for (const auto& [first, second] : candidates) {
                const double cost = ConditionCost(first, second);
                if (cost < best) {
                    best = cost;
                    start_ = first;
                    end_ = second;
                }
            }
            if (start_ >= 0 && fullScanCompared && FullScanCost() < best) start_ = end_ = -1;
        }
    }
    OrderPair();
    strategy_ = StrategyFor(override);
}

void TZODScanPlanner::KeepChosen() { list_.KeepChosen(start_, end_); }

// ---- FindRecord.

namespace {

// The record's key path in `index`, read through a buffer of its own;
// false when the record or its entry is gone.
bool FindKeyPathOfRecord(TZODTableData& table, int32_t sessionID, TZODIndex& index, TZODKeyPath& keyPath,
                         const TZODRecordID& recordID) {
    ZODBuffer buffer = AllocZODBuffer(table.RecordManager->RecordBufferSize);
    TZODNavigation read;
    read.RecordID = recordID;
    read.Buffer = buffer.get();
    table.RecordManager->GetRecord(sessionID, read);
    return read.Result == nrFound && index.FindRecordPosition(sessionID, recordID, buffer.get(), keyPath);
}

// The key path of the record a bitmap-driven step of a cursor along its
// index returned, so that the next step needs neither a read nor a seek.
// Valid while the bitmap is the one it was found in and unchanged: the same
// bitmap object, built at the same ChangeCounter (clearing or rebuilding
// the bitmap drops the kept state: ClearBitmap, FindRecord).
class KeptBitmapStep final : public TZODCursorScanState {
public:
    KeptBitmapStep(TZODTableData& table, const TZODCursor& cursor, const TZODRecordBitmap& bitmap, TZODIndex& index,
                   std::unique_ptr<TZODKeyPath> keyPath, const TZODRecordID& returned)
        : KeyPath(std::move(keyPath)), table_(&table), bitmap_(&bitmap), index_(&index),
          rootPageNo_(index.IndexDef.RootPageNo), indexID_(cursor.IndexID), sessionID_(CursorSessionID(&cursor)),
          changeCounter_(table.RecordManager->ChangeCounter), returned_(returned) {}

    // Whether the kept key path is the place of `cursor`'s record in
    // `bitmap` along `index`.
    bool Fits(TZODTableData& table, const TZODCursor& cursor, const TZODRecordBitmap& bitmap,
              const TZODIndex& index) const {
        return &table == table_ && &bitmap == bitmap_ && &index == index_ && cursor.IndexID == indexID_ &&
               index.IndexDef.RootPageNo == rootPageNo_ && !cursor.IsBOF && !cursor.IsEOF &&
               cursor.RecordID.Bytes == returned_.Bytes && table.RecordManager->ChangeCounter == changeCounter_ &&
               CursorSessionID(&cursor) == sessionID_;
    }

    std::unique_ptr<TZODKeyPath> KeyPath;

private:
    const TZODTableData* table_;
    const TZODRecordBitmap* bitmap_;
    const TZODIndex* index_;
    int32_t rootPageNo_;
    int32_t indexID_;
    int32_t sessionID_;
    int32_t changeCounter_;
    TZODRecordID returned_;
};

// The next (prior) visible record of a built bitmap after the cursor's
// current one, or the first (last) one from the start. A step along an
// index starts from the key path `kept` holds when it fits, and leaves the
// key path of the record found in `kept`.
bool NavigateBitmap(TZODTableData& table, TZODCursor& cursor, bool fromStart, TZODRecordBitmap& bitmap,
                    TZODRecordID& recordID, bool forward, std::unique_ptr<TZODCursorScanState>& kept) {
    const int32_t indexID = cursor.IndexID;
    const TZODRecordID current = cursor.RecordID;
    if (indexID == -1) return bitmap.FindNextRecord(fromStart, forward, recordID, current);
    const int32_t sessionID = CursorSessionID(&cursor);
    TZODIndex& index = table.IndexManager->GetIndex(indexID);
    std::unique_ptr<TZODKeyPath> at;
    if (auto* last = dynamic_cast<KeptBitmapStep*>(kept.get());
        !fromStart && last != nullptr && last->Fits(table, cursor, bitmap, index))
        at = std::move(last->KeyPath);
    kept.reset();
    if (at == nullptr) {
        at = index.CreateKeyPath();
        if (!fromStart && !FindKeyPathOfRecord(table, sessionID, index, *at, current)) return false;
    }
    std::unique_ptr<TZODKeyPath> next = index.CreateKeyPath();
    if (!bitmap.FindNextKeyPath(fromStart, forward, indexID, *next, *at)) return false;
    index.GetRecordIDByKeyPath(sessionID, *next, recordID);
    kept = std::make_unique<KeptBitmapStep>(table, cursor, bitmap, index, std::move(next), recordID);
    return true;
}

// A range key as the kept scan compares it: the pointer and its bytes.
struct KeptKey {
    const uint8_t* Key = nullptr;
    std::vector<uint8_t> Bytes;

    void Remember(const uint8_t* key, int32_t size) {
        Key = key;
        Bytes.assign(key, key == nullptr ? key : key + size);
    }
    bool Same(const uint8_t* key, int32_t size) const {
        return key == Key && (key == nullptr || (static_cast<int32_t>(Bytes.size()) == size &&
                                                 std::memcmp(Bytes.data(), key, Bytes.size()) == 0));
    }
};

// The pushed-down condition as a kept plan saw it: the expression, its
// root and the root's operands. A plan holds nodes of the expression (the
// ones its key conditions stand for); it may go on only while the tree
// around them is the one it was planned for. Compared by address only, so
// that nothing of a changed tree is read.
class KeptShape {
public:
    void Remember(const TZODScanExpression* expression) {
        expression_ = expression;
        root_ = expression != nullptr ? expression->GetScanRoot() : nullptr;
        operands_.clear();
        if (root_ != nullptr)
            for (int32_t i = 0; i < root_->GetOperandCount(); ++i) operands_.push_back(root_->GetOperand(i));
    }
    bool Same(const TZODScanExpression* expression) const {
        if (expression != expression_) return false;
        if (expression == nullptr) return true;
        const TZODScanNode* root = expression->GetScanRoot();
        if (root != root_) return false;
        if (root == nullptr) return true;
        if (root->GetOperandCount() != static_cast<int32_t>(operands_.size())) return false;
        for (std::size_t i = 0; i < operands_.size(); ++i)
            if (root->GetOperand(static_cast<int32_t>(i)) != operands_[i]) return false;
        return true;
    }

private:
    const TZODScanExpression* expression_ = nullptr;
    const TZODScanNode* root_ = nullptr;
    std::vector<const TZODScanNode*> operands_;
};

// Whether `index` is one of the table's open index objects, with `indexID`.
bool IsOpenIndex(const TZODTableData& table, const TZODIndex* index, int32_t indexID) {
    for (const auto& open : table.IndexManager->OpenIndexes)
        if (open.get() == index) return index->IndexDef.ObjectID == indexID;
    return false;
}

// The plan and scan position of a restricted cursor's last step (see
// scan_planner.h), and everything that decided them.
class KeptScan final : public TZODCursorScanState {
public:
    // Records what decides the plan of a step of `cursor` on `table` in
    // direction `forward` that scans `index` with `strategy`.
    // `index` is nullptr for a full scan.
    void Remember(TZODTableData& table, const TZODCursor& cursor, bool forward, TZODIndex* index,
                  TZODScanStrategy strategy) {
        table_ = &table;
        index_ = index;
        scanIndexID_ = index != nullptr ? index->IndexDef.ObjectID : -1;
        rootPageNo_ = index != nullptr ? index->IndexDef.RootPageNo : -1;
        Strategy = strategy;
        sessionID_ = CursorSessionID(&cursor);
        changeCounter_ = table.RecordManager->ChangeCounter;
        indexID_ = cursor.IndexID;
        override_ = table.ScanStrategyOverride;
        forward_ = forward;
        onFilter_ = cursor.OnFilterRecord;
        onFilterData_ = cursor.OnFilterRecordData;
        rangeStart_.Remember(cursor.RangeStartKey, cursor.KeyBufferSize);
        rangeEnd_.Remember(cursor.RangeEndKey, cursor.KeyBufferSize);
        rangeStartExclusive_ = cursor.RangeStartExclusive;
        rangeEndExclusive_ = cursor.RangeEndExclusive;
        rangeStartFieldCount_ = cursor.RangeStartFieldCount;
        rangeEndFieldCount_ = cursor.RangeEndFieldCount;
        where_.Remember(cursor.WhereExpression);
    }
    // The pushed-down condition's tree after a step (giving back the nodes
    // a step took out may reorder the root's operands).
    void RememberWhere(const TZODCursor& cursor) { where_.Remember(cursor.WhereExpression); }
    // Whether a step of `cursor` on `table` in direction `forward` may go
    // on from the kept position: the same plan, and the cursor still on the
    // record the last step returned.
    bool Fits(TZODTableData& table, const TZODCursor& cursor, bool forward) const {
        return &table == table_ && cursor.IndexID == indexID_ && !cursor.IsBOF && !cursor.IsEOF &&
               cursor.RecordID.Bytes == Returned.Bytes && forward == forward_ &&
               table.RecordManager->ChangeCounter == changeCounter_ && table.ScanStrategyOverride == override_ &&
               CursorSessionID(&cursor) == sessionID_ &&
               (index_ == nullptr ||
                (IsOpenIndex(table, index_, scanIndexID_) && index_->IndexDef.RootPageNo == rootPageNo_)) &&
               cursor.OnFilterRecord == onFilter_ &&
               cursor.OnFilterRecordData == onFilterData_ && cursor.RangeStartExclusive == rangeStartExclusive_ &&
               cursor.RangeEndExclusive == rangeEndExclusive_ && cursor.RangeStartFieldCount == rangeStartFieldCount_ &&
               cursor.RangeEndFieldCount == rangeEndFieldCount_ &&
               rangeStart_.Same(cursor.RangeStartKey, cursor.KeyBufferSize) &&
               rangeEnd_.Same(cursor.RangeEndKey, cursor.KeyBufferSize) && where_.Same(cursor.WhereExpression);
    }

    // The kept plan: its conditions, the chosen start and end, and the
    // strategy that runs them.
    TZODScanSearchConditionArray Conditions;
    int32_t Start = -1;
    int32_t End = -1;
    TZODScanStrategy Strategy = TZODScanStrategy::OrderedIndexScan;
    // Where the last step ended (nullptr for a full scan, which goes on
    // from the cursor's record), and the record it returned.
    std::unique_ptr<TZODIndexScanPosition> Position;
    TZODRecordID Returned;

private:
    const TZODTableData* table_ = nullptr;
    const TZODIndex* index_ = nullptr;
    int32_t scanIndexID_ = -1;
    int32_t rootPageNo_ = -1;
    int32_t sessionID_ = 0;
    int32_t changeCounter_ = 0;
    int32_t indexID_ = -1;
    TZODScanStrategy override_ = TZODScanStrategy::Planner;
    bool forward_ = true;
    TZODFilterRecordEvent onFilter_ = nullptr;
    void* onFilterData_ = nullptr;
    KeptKey rangeStart_;
    KeptKey rangeEnd_;
    bool rangeStartExclusive_ = false;
    bool rangeEndExclusive_ = false;
    int32_t rangeStartFieldCount_ = 0;
    int32_t rangeEndFieldCount_ = 0;
    KeptShape where_;
};

// Runs `step` with the nodes that conditions `start` and `end` enforce
// taken out of their expressions, and gives them back afterwards, also
// after a failure.
template <class Step>
bool RunDetached(TZODScanSearchConditionArray& conditions, int32_t start, int32_t end, Step&& step) {
    conditions.DetachFromNodes(start, end);
    bool found = false;
    try {
        found = step();
    } catch (...) {
        conditions.ReattachToNodes(start, end);
        throw;
    }
    conditions.ReattachToNodes(start, end);
    return found;
}

} // namespace

bool TZODTableData::FindRecord(TZODCursor& cursor, TZODStorageExpression* expression, bool fillBitmap,
                               TZODRecordBitmap* bitmap, TZODRecordID* recordID, bool forward, bool fromStart,
                               const TZODScanSearchCondition* keyCondition) {
    TZODDatabaseLock lock(DatabaseData);
    // The kept scan of the cursor's last step: dropped unless this search
    // keeps it again.
    std::unique_ptr<TZODCursorScanState> kept = std::move(cursor.ScanState);
    if (RecordManager->RecordCount == 0) return false;
    const int32_t sessionID = CursorSessionID(&cursor);
    bool bitmapSized = false;
    if (bitmap != nullptr && (fillBitmap || bitmap->IsOutdated())) {
        if (!ResetBitmap(*bitmap, cursor.IndexID)) {
            bitmap->SetSize(GetBitmapSize(sessionID));
            bitmapSized = true;
        }
    }
    if (bitmap != nullptr && bitmap->Built) {
        LastScanStrategy = TZODScanStrategy::RecordBitmap;
        TZODRecordID found;
        if (!NavigateBitmap(*this, cursor, fromStart, *bitmap, found, forward, kept)) return false;
        if (recordID != nullptr) *recordID = found;
        cursor.ScanState = std::move(kept);
        return true;
    }

    const TZODScanRequest request{cursor, expression, keyCondition, fillBitmap, bitmap, forward, fromStart,
                                  bitmapSized};
    // A step of the cursor itself (not a search, not filling the bitmap)
    // may be kept, and go on from the kept one. A filter expression is
    // owned by the cursor and may be replaced behind its back, so a plan
    // holding its nodes is not kept.
    const bool keepable = expression == nullptr && keyCondition == nullptr && !fillBitmap &&
                          cursor.DistinctFieldCount == 0 && !cursor.FilterExpression;
    if (auto* last = dynamic_cast<KeptScan*>(kept.get());
        keepable && !fromStart && last != nullptr && last->Fits(*this, cursor, forward)) {
        LastScanStrategy = last->Strategy;
        TZODRecordID found;
        if (!RunDetached(last->Conditions, last->Start, last->End, [&] {
                return RunKeptScan(*this, request, last->Strategy, last->Conditions, last->Start, last->End,
                                   last->Position.get(), &found);
            }))
            return false;
        last->Returned = found;
        last->RememberWhere(cursor);
        if (recordID != nullptr) *recordID = found;
        cursor.ScanState = std::move(kept);
        return true;
    }
    kept.reset();

    TZODScanPlanner planner(*this, request);
    planner.CollectConditions();
    planner.AssignIndexes();
    if (!planner.MergeConditions()) {
        // No record can pass: an empty bitmap is complete.
        LastScanStrategy = TZODScanStrategy::Contradiction;
        if (fillBitmap && bitmap != nullptr) bitmap->Built = true;
        return false;
    }
    planner.ChooseScan(ScanStrategyOverride);
    planner.KeepChosen();
    LastScanStrategy = planner.Strategy();

    // The expression parts the chosen conditions enforce are out of their
    // expressions while the scan runs.
    TZODScanSearchConditionArray& conditions = planner.Conditions();
    const int32_t start = planner.Start();
    const int32_t end = planner.End();
    TZODIndex* scanned = start >= 0 ? &IndexManager->GetIndex(conditions[start].IndexID) : nullptr;
    const TZODScanStrategy strategy = scanned != nullptr ? planner.Strategy() : TZODScanStrategy::FullScan;
    const bool keep =
        keepable && (scanned == nullptr || KeepsPosition(planner.Strategy(), conditions[start], *scanned));
    std::unique_ptr<KeptScan> next;
    const bool found = RunDetached(conditions, start, end, [&] {
        if (!keep) return RunScan(*this, request, planner, recordID);
        next = std::make_unique<KeptScan>();
        if (scanned != nullptr) next->Position = scanned->CreateScanPosition();
        return RunKeptScan(*this, request, strategy, conditions, start, end, next->Position.get(),
                           &next->Returned);
    });
    if (keep && found) {
        if (recordID != nullptr) *recordID = next->Returned;
        next->Remember(*this, cursor, forward, scanned, strategy);
        next->Conditions = std::move(conditions);
        next->Start = start;
        next->End = end;
        cursor.ScanState = std::move(next);
    }

    if (fillBitmap && bitmap != nullptr) bitmap->Built = true;
    if (fromStart && bitmap != nullptr && bitmap->Built && cursor.DistinctFieldCount > 0)
        IndexManager->GetIndex(cursor.IndexID).ApplyDistinct(sessionID, bitmap, cursor.DistinctFieldCount);
    return found;
}

} // namespace zod

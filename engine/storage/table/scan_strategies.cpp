// The four scan strategies of the table layer (see scan_planner.h) and the
// per-record test they share. Each strategy reads records into a buffer of
// its own, tests them against the conditions the chosen index range does
// not enforce, and either stops at the first match in the cursor's order
// or sets the bit of every match in the cursor's record bitmap.
#include "engine/storage/table/scan_planner.h"

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/storage_expression.h"
#include "engine/storage/table/record_bitmap.h"
#include "engine/storage/table/record_manager.h"
#include "engine/storage/table/table_data.h"
#include "engine/storage/table/table_errors.h"

#include <cstring>
#include <vector>

namespace zod {

bool ExpressionHolds(TZODStorageExpression& expression, uint8_t* buffer) {
    return expression.EvaluateCondition(buffer);
}

namespace {

// Whether a record key compared with a condition key (`rc`) satisfies the
// condition type.
bool KeyConditionHolds(uint8_t type, int rc) {
    switch (type) {
    case ctEqual: return rc == 0;
    case ctLess: return rc < 0;
    case ctGreater: return rc > 0;
    case ctLessOrEqual: return rc <= 0;
    case ctGreaterOrEqual: return rc >= 0;
    default: return false;
    }
}

// An expression whose every part the chosen conditions enforce (taken out
// for the scan) needs no evaluation.
bool WhollyEnforced(const TZODScanExpression& expression) {
    const TZODScanNode* root = expression.GetScanRoot();
    return root == nullptr || (root->GetScanNodeKind() == TZODScanNodeKind::Logical &&
                               root->GetOperator() == kScanOperatorAnd && root->GetOperandCount() == 0);
}

// Whether `start` and `end`, the chosen bounds of the scan, are the two
// bounds of one index range that holds exactly the records the node left in
// `expression` accepts (ExactRangeNode), so that the expression, nothing
// but that node, needs no evaluation on the records of the range.
bool ExactlyBounded(const TZODScanExpression& expression, const TZODScanSearchCondition* start,
                    const TZODScanSearchCondition* end) {
    if (start == nullptr || end == nullptr || start == end) return false;
    const TZODScanNode* node = start->ExactRangeNode;
    if (node == nullptr || end->ExactRangeNode != node || start->ExactRangeExpression != &expression ||
        end->ExactRangeExpression != &expression)
        return false;
    // One lower and one upper bound on the same leading column.
    if (start->IndexID != end->IndexID || start->FieldCount != 1 || end->FieldCount != 1 || start->PartialKey ||
        end->PartialKey)
        return false;
    const bool opposite = (start->Operator == ctGreaterOrEqual && end->Operator == ctLessOrEqual) ||
                          (start->Operator == ctLessOrEqual && end->Operator == ctGreaterOrEqual);
    if (!opposite) return false;
    const TZODScanNode* root = expression.GetScanRoot();
    if (root == node) return true;
    return root != nullptr && root->GetScanNodeKind() == TZODScanNodeKind::Logical &&
           root->GetOperator() == kScanOperatorAnd && root->GetOperandCount() == 1 && root->GetOperand(0) == node;
}

// Entries with one equal key on a one-column index lie in record-ID order.
bool IsSingleEquality(const TZODScanSearchCondition& start, const TZODIndex& index) {
    return start.Operator == ctEqual && !start.PartialKey && index.IndexDef.GetColumnCount() == 1;
}

[[noreturn]] void RaiseNoPosition(int32_t code, int32_t indexID, const TZODRecordID& recordID) {
    throw EZODException::CreateFmt(code, "Cannot find record position in index %d, RecordID = %d %d", indexID,
                                   recordID.PageNo(), static_cast<int32_t>(recordID.SlotNo()));
}

// One run of a strategy: the scan buffer and the tests left to do on each
// record once the chosen conditions are skipped.
class ScanRun {
public:
    ScanRun(TZODTableData& table, const TZODScanRequest& request, TZODScanSearchConditionArray& conditions,
            int32_t start, int32_t end)
        : table_(table), request_(request), cursor_(request.Cursor), sessionID_(CursorSessionID(&request.Cursor)),
          conditions_(conditions), start_(start), end_(end) {
        const int32_t size = std::max(table.RecordManager->RecordBufferSize, cursor_.RecordBufferSize);
        buffer_ = AllocZODBuffer(size);
        const TZODScanSearchCondition* chosenStart = start_ >= 0 ? StartCondition() : nullptr;
        for (int32_t i = 0; i < conditions_.Count(); ++i) {
            if (i == start_ || i == end_) continue;
            const TZODScanSearchCondition& condition = conditions_[i];
            if (condition.Expression == nullptr) {
                keyChecks_.push_back({&table.IndexManager->GetIndex(condition.IndexID), &condition});
            } else if (!WhollyEnforced(*condition.Expression) &&
                       !ExactlyBounded(*condition.Expression, chosenStart, EndCondition())) {
                // Expression conditions are the cursor's and the search's
                // own storage expressions (CollectConditions).
                expressionChecks_.push_back({static_cast<TZODStorageExpression*>(condition.Expression), false});
            }
        }
        residual_ = !keyChecks_.empty() || !expressionChecks_.empty() || cursor_.OnFilterRecord != nullptr;
    }
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    bool FullScan(TZODRecordID* recordID);
    // `position` starts afresh, or goes on when it has started.
    bool OrderedIndexScan(TZODRecordID* recordID, TZODIndexScanPosition& position);
    // `kept` (may be nullptr) as OrderedIndexScan's position, for a
    // single-column equality only.
    bool UnorderedIndexScan(TZODRecordID* recordID, TZODIndexScanPosition* kept = nullptr);
    bool ReorderedIndexScan(TZODRecordID* recordID);

private:
    // Reads record `recordID` into the buffer; false when it is gone.
    bool Read(const TZODRecordID& recordID) {
        TZODNavigation read;
        read.RecordID = recordID;
        read.Buffer = buffer_.get();
        table_.RecordManager->GetRecord(sessionID_, read);
        return read.Result == nrFound;
    }
    // Whether the record in the buffer passes every condition but the
    // chosen ones, and then the cursor's record filter.
    bool Matches(const TZODRecordID& recordID);
    const TZODScanSearchCondition* StartCondition() { return &conditions_[start_]; }
    const TZODScanSearchCondition* EndCondition() { return end_ >= 0 ? &conditions_[end_] : nullptr; }
    // The bitmap the scan fills as a by-product of a scan from the start,
    // reset for the cursor's order; nullptr when there is none to fill.
    TZODRecordBitmap* ByProductBitmap(int32_t indexID) {
        TZODRecordBitmap* bitmap = request_.Bitmap;
        if (bitmap == nullptr || !request_.FromStart) return request_.FillBitmap ? bitmap : nullptr;
        // A bitmap in record order FindRecord reset and sized for this
        // search (under the same lock, nothing changed since) is already
        // what the reset would make: the table's size need not be sought
        // again.
        if (request_.FillBitmap || (indexID == -1 && request_.BitmapJustSized)) return bitmap;
        if (!ResetBitmap(*bitmap, indexID)) bitmap->SetSize(table_.GetBitmapSize(sessionID_));
        return bitmap;
    }

    struct KeyCheck {
        TZODIndex* index;
        const TZODScanSearchCondition* condition;
    };

    TZODTableData& table_;
    const TZODScanRequest& request_;
    TZODCursor& cursor_;
    const int32_t sessionID_;
    TZODScanSearchConditionArray& conditions_;
    const int32_t start_;
    const int32_t end_;
    ZODBuffer buffer_;
    std::vector<KeyCheck> keyChecks_;
    // An expression evaluated over the buffer once (`evaluated`) goes on
    // with EvaluateConditionAgain: nothing but this run touches it while the
    // run lasts, unless a record filter (the caller's code) runs between.
    struct ExpressionCheck {
        TZODStorageExpression* expression;
        bool evaluated;
    };
    std::vector<ExpressionCheck> expressionChecks_;
    bool residual_ = false;
};

bool ScanRun::Matches(const TZODRecordID& recordID) {
    uint8_t* buffer = buffer_.get();
    for (const KeyCheck& check : keyChecks_) {
        const TZODScanSearchCondition& condition = *check.condition;
        if (!KeyConditionHolds(condition.Operator,
                               check.index->CompareRecordKeys(buffer, condition.KeyBuffer, condition.FieldCount)))
            return false;
    }
    const bool again = cursor_.OnFilterRecord == nullptr;
    for (ExpressionCheck& check : expressionChecks_) {
        const bool holds = check.evaluated ? check.expression->EvaluateConditionAgain(buffer)
                                           : ExpressionHolds(*check.expression, buffer);
        check.evaluated = again;
        if (!holds) return false;
    }
    if (cursor_.OnFilterRecord == nullptr) return true;
    // The record filter sees a record buffer of the cursor's layout, the
    // record ID behind the data; the BLOB data it reads is released after.
    std::memcpy(buffer + cursor_.RecordDataSize, recordID.Bytes.data(), recordID.Bytes.size());
    struct ReleaseBLOBs {
        TZODTableData& table;
        uint8_t* buffer;
        ~ReleaseBLOBs() { table.FreeRecordBLOBs(buffer); }
    } release{table_, buffer};
    return cursor_.OnFilterRecord(buffer, cursor_.OnFilterRecordData);
}

bool ScanRun::FullScan(TZODRecordID* recordID) {
    TZODRecordBitmap* bitmap = request_.FillBitmap ? request_.Bitmap : nullptr;
    // Nothing restricts a cursor in record order: every bit is set, without
    // reading, when every bit position holds a record (no free slots).
    if (bitmap != nullptr && conditions_.Count() == 0 && cursor_.OnFilterRecord == nullptr && cursor_.IndexID == -1 &&
        table_.GetBitmapSize(sessionID_) == table_.RecordManager->RecordCount) {
        bitmap->SetSize(table_.GetBitmapSize(sessionID_));
        bitmap->SetAll();
        return false;
    }
    // Consecutive records of a page take it from the page cache once; a
    // record filter (the caller's code) runs with no page in use.
    TZODRecordPageHold hold(*table_.RecordManager, cursor_.OnFilterRecord == nullptr);
    TZODIndexPositionCache cache;
    TZODNavigation navigation;
    navigation.Mode = request_.Forward ? nmNext : nmPrior;
    navigation.IndexID = cursor_.IndexID;
    navigation.RecordID = cursor_.RecordID;
    navigation.Buffer = buffer_.get();
    navigation.IsBOF = request_.Forward && request_.FromStart;
    navigation.IsEOF = !request_.Forward && request_.FromStart;
    for (;;) {
        table_.DispatchGetRecord(sessionID_, navigation, &cache, table_.RecordManager->ChangeCounter);
        if (navigation.Result != nrFound) {
            // A scan from the start that found nothing has tested every
            // record: the cursor's bitmap, empty, is complete, so that the
            // next search from the start (a second First) reads nothing.
            if (bitmap == nullptr && request_.FromStart)
                if (TZODRecordBitmap* empty = ByProductBitmap(cursor_.IndexID)) empty->Built = true;
            return false;
        }
        navigation.IsBOF = false;
        navigation.IsEOF = false;
        if (!Matches(navigation.RecordID)) continue;
        if (bitmap == nullptr) {
            if (recordID != nullptr) *recordID = navigation.RecordID;
            return true;
        }
        if (cursor_.IndexID != -1)
            bitmap->SetKeyPath(cursor_.IndexID, *cache.KeyPath);
        else
            bitmap->SetRecord(navigation.RecordID);
    }
}

bool ScanRun::OrderedIndexScan(TZODRecordID* recordID, TZODIndexScanPosition& position) {
    const TZODScanSearchCondition* start = StartCondition();
    TZODIndex& index = table_.IndexManager->GetIndex(start->IndexID);
    TZODRecordBitmap* bitmap = request_.FillBitmap ? request_.Bitmap : nullptr;
    TZODRecordID found = cursor_.RecordID;
    // A started position needs neither the current record nor a seek.
    const bool resume = position.Started;
    if (!request_.FromStart && !resume && !Read(found)) return false;
    for (bool restart = request_.FromStart && !resume;; restart = false) {
        if (!index.ScanStep(sessionID_, restart, request_.Forward, start, EndCondition(), buffer_.get(), found,
                            &position))
            return false;
        if (residual_ && (!Read(found) || !Matches(found))) continue;
        if (bitmap == nullptr) {
            if (recordID != nullptr) *recordID = found;
            return true;
        }
        bitmap->SetKeyPath(start->IndexID, *position.KeyPath);
    }
}

bool ScanRun::UnorderedIndexScan(TZODRecordID* recordID, TZODIndexScanPosition* kept) {
    const TZODScanSearchCondition* start = StartCondition();
    TZODIndex& index = table_.IndexManager->GetIndex(start->IndexID);
    const TZODBaseRecordManager& records = *table_.RecordManager;
    const bool forward = request_.Forward;
    const bool fromStart = request_.FromStart;
    // Entries with one equal key lie in record-ID order: the first match
    // in the direction of travel is the nearest.
    const bool singleEquality = IsSingleEquality(*start, index);
    const TZODRecordID current = cursor_.RecordID;
    // A started kept position goes on with one step. Else, from the current
    // record the scan goes on along the equal keys, when the current record
    // has the key; else it looks at the whole range.
    const bool resume = kept != nullptr && kept->Started;
    bool restart = !resume;
    if (!resume && !fromStart && singleEquality && Read(current) &&
        index.CompareRecordKeys(buffer_.get(), start->KeyBuffer, 1) == 0)
        restart = false;
    TZODRecordBitmap* bitmap = ByProductBitmap(-1);

    std::unique_ptr<TZODIndexScanPosition> own;
    if (kept == nullptr) own = index.CreateScanPosition();
    TZODIndexScanPosition* position = kept != nullptr ? kept : own.get();
    TZODRecordID step = current;
    TZODRecordID best;
    bool found = false;
    for (bool first = true;; first = false) {
        if (!index.ScanStep(sessionID_, first && restart, forward, start, EndCondition(), buffer_.get(), step,
                            position))
            break;
        if (residual_ && (!Read(step) || !Matches(step))) continue;
        if (bitmap != nullptr) bitmap->SetRecord(step);
        if (request_.FillBitmap) continue;
        if (!fromStart) {
            const int c = records.CompareRecordIDs(step, current);
            if (forward ? c <= 0 : c >= 0) continue;
        }
        if (!found || (forward ? records.CompareRecordIDs(step, best) < 0 : records.CompareRecordIDs(step, best) > 0)) {
            best = step;
            found = true;
        }
        if (singleEquality) break;
    }
    if (bitmap != nullptr && !request_.FillBitmap && fromStart && !singleEquality) bitmap->Built = true;
    if (found && recordID != nullptr) *recordID = best;
    return found && !request_.FillBitmap;
}

bool ScanRun::ReorderedIndexScan(TZODRecordID* recordID) {
    const TZODScanSearchCondition* start = StartCondition();
    TZODIndex& index = table_.IndexManager->GetIndex(start->IndexID);
    const int32_t orderID = cursor_.IndexID;
    TZODIndex& order = table_.IndexManager->GetIndex(orderID);
    const bool forward = request_.Forward;
    const bool fromStart = request_.FromStart;

    std::unique_ptr<TZODKeyPath> currentPath = order.CreateKeyPath();
    if (!fromStart) {
        const TZODRecordID& current = cursor_.RecordID;
        if (!Read(current))
            RaiseNoPosition(forward ? kErrScanCurrentNotRead : kErrScanCurrentNotReadBackward, orderID, current);
        if (!order.FindRecordPosition(sessionID_, current, buffer_.get(), *currentPath))
            RaiseNoPosition(forward ? kErrScanCurrentNoPosition : kErrScanCurrentNoPositionBackward, orderID, current);
    }
    TZODRecordBitmap* bitmap = ByProductBitmap(orderID);

    std::unique_ptr<TZODIndexScanPosition> position = index.CreateScanPosition();
    std::unique_ptr<TZODKeyPath> path = order.CreateKeyPath();
    std::unique_ptr<TZODKeyPath> bestPath = order.CreateKeyPath();
    TZODRecordID step = cursor_.RecordID;
    TZODRecordID best;
    bool found = false;
    for (bool first = true;; first = false) {
        if (!index.ScanStep(sessionID_, first, forward, start, EndCondition(), buffer_.get(), step, position.get()))
            break;
        if (!Read(step) || !Matches(step)) continue;
        if (!order.FindRecordPosition(sessionID_, step, buffer_.get(), *path))
            RaiseNoPosition(kErrScanFoundNoPosition, orderID, step);
        if (bitmap != nullptr) bitmap->SetKeyPath(orderID, *path);
        if (request_.FillBitmap) continue;
        if (!fromStart) {
            const int c = order.CompareKeyPaths(path.get(), currentPath.get());
            if (forward ? c <= 0 : c >= 0) continue;
        }
        if (!found || (forward ? order.CompareKeyPaths(path.get(), bestPath.get()) < 0
                               : order.CompareKeyPaths(path.get(), bestPath.get()) > 0)) {
            bestPath->Assign(*path);
            best = step;
            found = true;
        }
    }
    if (bitmap != nullptr && !request_.FillBitmap && fromStart) bitmap->Built = true;
    if (found && recordID != nullptr) *recordID = best;
    return found && !request_.FillBitmap;
}

} // namespace

bool RunScan(TZODTableData& table, const TZODScanRequest& request, TZODScanPlanner& planner,
             TZODRecordID* recordID) {
    const int32_t start = planner.Start();
    const int32_t count = planner.Conditions().Count();
    if (start >= count)
        throw EZODException::CreateFmt(kErrScanInvalidCondition, "Invalid condition number = %d, count = %d", start,
                                       count);
    ScanRun run(table, request, planner.Conditions(), start, planner.End());
    switch (start < 0 ? TZODScanStrategy::FullScan : planner.Strategy()) {
    case TZODScanStrategy::OrderedIndexScan: {
        TZODIndex& index = table.IndexManager->GetIndex(planner.Conditions()[start].IndexID);
        std::unique_ptr<TZODIndexScanPosition> position = index.CreateScanPosition();
        return run.OrderedIndexScan(recordID, *position);
    }
    case TZODScanStrategy::UnorderedIndexScan: return run.UnorderedIndexScan(recordID);
    case TZODScanStrategy::ReorderedIndexScan: return run.ReorderedIndexScan(recordID);
    default: return run.FullScan(recordID);
    }
}

bool KeepsPosition(TZODScanStrategy strategy, const TZODScanSearchCondition& start, const TZODIndex& index) {
    return strategy == TZODScanStrategy::OrderedIndexScan ||
           (strategy == TZODScanStrategy::UnorderedIndexScan && IsSingleEquality(start, index));
}

bool RunKeptScan(TZODTableData& table, const TZODScanRequest& request, TZODScanStrategy strategy,
                 TZODScanSearchConditionArray& conditions, int32_t start, int32_t end,
                 TZODIndexScanPosition* position, TZODRecordID* recordID) {
    if (start >= conditions.Count())
        throw EZODException::CreateFmt(kErrScanInvalidCondition, "Invalid condition number = %d, count = %d", start,
                                       conditions.Count());
    ScanRun run(table, request, conditions, start, end);
    if (start < 0 || position == nullptr) return run.FullScan(recordID);
    if (strategy == TZODScanStrategy::UnorderedIndexScan) return run.UnorderedIndexScan(recordID, position);
    return run.OrderedIndexScan(recordID, *position);
}

} // namespace zod

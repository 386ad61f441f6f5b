// Scan planning and execution of the table layer: how a restricted search
// (restricted navigation, Locate, FindKey, building a record bitmap) is
// turned into one index range scan or a full scan.
//
// TZODTableData::FindRecord is the one entry point. It collects the
// search's scan conditions (a FindKey key, a Locate expression, the
// cursor's filter and pushed-down condition, its range and distinct step),
// lets the expressions add key conditions for the comparisons they hold on
// indexed fields, merges the key conditions of each index (a contradiction
// ends the search at once), picks the cheapest start / end conditions by
// the pages a scan would read, and runs one of four strategies
// (scan_strategy.h):
//   FullScan            every record in the cursor's order, each tested;
//   OrderedIndexScan    the key range of the cursor's own index;
//   UnorderedIndexScan  the key range of an index for a cursor without one
//                       (record-ID order: the nearest match is kept);
//   ReorderedIndexScan  the key range of another index than the cursor's
//                       (the nearest match in the cursor's order is kept).
// Each stops at the first match in the cursor's order or fills the record
// bitmap with every match; the last two fill the bitmap as a by-product of
// a scan from the start.
//
// While a scan runs, the expression nodes a chosen key condition enforces
// are taken out of their expressions (the scan then evaluates only the
// rest) and given back afterwards, also after a failure.
//
// Consecutive steps of a restricted cursor keep the plan and the scan
// position of the last step in the cursor (ScanState) when the step ran an
// ordered scan of the cursor's own index or, for a cursor without index,
// an unordered scan along a single-column equality: the next step in the
// same direction goes on from that position with one step along the
// index. A step that ran a full scan keeps its plan only: the next step
// goes on from the cursor's record in its order without planning again.
// Either goes on as long as the cursor is still on the record the last step
// returned and nothing that decides the plan changed (the table's
// ChangeCounter, the cursor's index, range, record filter callback,
// distinct count, the strategy override, the scanned index, and the
// pushed-down condition: the same expression with the same tree around the
// nodes the plan holds). Setting the pushed-down condition
// (SetWhereExpression) or anything else that calls ClearBitmap drops the
// kept plan, and a step from BOF or EOF plans afresh. The values the
// condition reads from an outer row must not change between two kept
// steps: whoever moves to another outer row binds the condition again or
// starts over (a correlated subquery runs a new statement for each outer
// row). Plans of searches (Locate, FindKey), of bitmap builds and of
// cursors with a filter expression (owned by the cursor, which may replace
// it unseen) are not kept. Likewise a step that follows the built record
// bitmap along an index starts from the key path the last such step kept,
// instead of reading the current record and seeking its key path.
//
// Test hook: TZODTableData::ScanStrategyOverride makes FindRecord run one
// strategy wherever the conditions allow it; LastScanStrategy reports what
// ran.
//
// Thread safety: none; everything runs under the table lock.
#pragma once

#include "engine/foundation/arrays/record_id.h"
#include "engine/foundation/arrays/scan_search_condition.h"
#include "engine/foundation/arrays/scan_search_condition_array.h"
#include "engine/storage/table/scan_strategy.h"

#include <cstdint>

namespace zod {

class TZODCursor;
class TZODIndex;
struct TZODIndexScanPosition;
class TZODRecordBitmap;
class TZODStorageExpression;
class TZODTableData;

// What MergePair makes of two key conditions on one index.
enum class TZODMergeOutcome : uint8_t {
    Both,  // neither covers the other: both stay
    KeepA, // A stays as it is, B is dropped
    MadeA, // A was replaced (by B, or by B's type with the longer key), B is dropped
    Empty, // no key satisfies both
};

// Merges key condition `b` into `a` (both on `index`, whose key order
// compares them over the smaller of their field counts). The caller
// checks CanCombine first.
TZODMergeOutcome MergePair(TZODScanSearchCondition& a, const TZODScanSearchCondition& b, TZODIndex& index);
// Two key conditions may merge unless one is an equality with fewer
// fields than the other, which is a strict bound.
bool CanCombine(const TZODScanSearchCondition& a, const TZODScanSearchCondition& b);

// One search: what FindRecord was asked.
struct TZODScanRequest {
    TZODCursor& Cursor;
    TZODStorageExpression* Expression = nullptr;
    const TZODScanSearchCondition* KeyCondition = nullptr;
    bool FillBitmap = false;
    TZODRecordBitmap* Bitmap = nullptr;
    bool Forward = true;
    bool FromStart = true;
    // FindRecord has just reset Bitmap for a cursor in record order and
    // sized it to the table: a by-product bitmap in record order starts
    // from it as it is.
    bool BitmapJustSized = false;
};

// The conditions of one search and the choice made among them.
class TZODScanPlanner {
public:
    // A planner for `request` on `table` (neither owned; both outlive it).
    TZODScanPlanner(TZODTableData& table, const TZODScanRequest& request);

    // Appends, in order: the FindKey key condition (20258 "No active index
    // is set for Key search. ..." when it names no index), the Locate
    // expression, the filter expression and the pushed-down condition, the
    // range start and end as key conditions on the cursor's index, and the
    // distinct step's key condition (when the cursor is on a record).
    void CollectConditions();
    // Lets the expressions add key conditions for the table's indexes
    // visible to the cursor's session, and the bounding key conditions of
    // the nodes an index cannot answer exactly but can bound (a BETWEEN on
    // text, on an index that minds case).
    void AssignIndexes();
    // Merges the key conditions index by index and drops duplicates; the
    // expression conditions follow in their old order. False (the list
    // unchanged) when two conditions contradict each other.
    bool MergeConditions();
    // Picks Start and End (list positions or -1: a full scan), and the
    // strategy, as `override` allows (Planner: by cost).
    void ChooseScan(TZODScanStrategy override);
    // Drops the redundant conditions other than the chosen ones.
    void KeepChosen();
    // Pages a scan of key condition `start` (to `end`, or -1) would read.
    // Raises 20058 "Pointer is nil" when its index cannot be opened.
    double ConditionCost(int32_t start, int32_t end);
    // Pages a full scan from the cursor's position would read.
    double FullScanCost();

    TZODScanSearchConditionArray& Conditions() { return list_; }
    int32_t Start() const { return start_; }
    int32_t End() const { return end_; }
    TZODScanStrategy Strategy() const { return strategy_; }

private:
    // Whether key condition `position` may serve as the start of a scan
    // under `override`.
    bool Allowed(int32_t position, TZODScanStrategy override) const;
    // Whether the index of the condition is unique or primary or starts
    // with an autoincrement field.
    bool IndexIsUnique(int32_t indexID) const;
    // Orders a chosen pair: Start becomes the bound the scan begins at.
    void OrderPair();
    // ConditionCost for `records` matching records; the index's estimate
    // when `records` is negative.
    double CostFor(int32_t start, int32_t end, double records);
    // Whether the one candidate `start` (to `end`) of a choice by cost wins
    // whatever number of records it matches (see ChooseScan), so that the
    // tree need not be read for an estimate.
    bool WinsForAnyCount(int32_t start, int32_t end, double best, bool fullScanCompared);
    // The strategy that runs Start in the cursor's order.
    TZODScanStrategy StrategyFor(TZODScanStrategy override) const;
    // Appends a key condition on the cursor's index over `key`.
    void AddCursorKeyCondition(uint8_t* key, int32_t keySize, int32_t fieldCount, uint8_t type);

    TZODTableData& table_;
    const TZODScanRequest& request_;
    int32_t sessionID_;
    TZODScanSearchConditionArray list_;
    int32_t start_ = -1;
    int32_t end_ = -1;
    TZODScanStrategy strategy_ = TZODScanStrategy::FullScan;
};

// Whether `expression` holds for the record in `buffer`: a value that is
// not NULL and true.
bool ExpressionHolds(TZODStorageExpression& expression, uint8_t* buffer);

// Runs the chosen strategy of `planner` for `request` and answers whether
// a record was found (into `recordID` when not nullptr); false when
// filling the bitmap. Raises 10382 "Invalid condition number = %d, count
// = %d" for a start beyond the list.
bool RunScan(TZODTableData& table, const TZODScanRequest& request, TZODScanPlanner& planner,
             TZODRecordID* recordID);

// Whether a scan of `strategy` from key condition `start` on `index` can
// go on from where its last step ended: an ordered scan of the cursor's
// own index, or an unordered one along a single-column equality (whose
// entries lie in record-ID order, the order of a cursor without index).
bool KeepsPosition(TZODScanStrategy strategy, const TZODScanSearchCondition& start, const TZODIndex& index);

// Runs a scan that KeepsPosition allows, of key condition `start` (to
// `end`, or -1) of `conditions` for `request` (neither filling a bitmap
// nor from an expression), starting `position` afresh or, when it has
// started, going on from where its last step ended. `position` is left on
// the record found. A full scan (`start` -1, `position` nullptr) keeps no
// position: it starts from the request's start or the cursor's record.
// Raises 10382 "Invalid condition number = %d, count = %d" for a start
// beyond the list.
bool RunKeptScan(TZODTableData& table, const TZODScanRequest& request, TZODScanStrategy strategy,
                 TZODScanSearchConditionArray& conditions, int32_t start, int32_t end,
                 TZODIndexScanPosition* position, TZODRecordID* recordID);

} // namespace zod

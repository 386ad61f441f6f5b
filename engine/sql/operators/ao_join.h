// TZODAOJoin: the operator that joins two inputs of an operator tree:
// cross, inner, left, right and full outer joins, natural joins, with key
// columns compared by value and an optional residual ON condition tested on
// every pair of rows whose keys are equal.
//
// Inner and left joins with key columns look rows up (ao_join_lookup.cpp):
// the right input (for an inner join the smaller input, put on the right
// once both are open; for a left join read in key order) is read once into
// a table of its key values and row positions sorted by key, and each row
// of the left input, read in its own order, finds its matches there by
// binary search, or on one integer key column whose values lie close
// together by a table indexed by key value (by comparing it with every
// kept row when the key columns' types differ, as their values then sort
// differently). No input needs an index on its keys, and no pair of rows
// whose keys differ is ever looked at.
//
// Right and full joins order both inputs ascending by their key columns
// (the input's SetOrderBy: a table scan uses the stored table's index on
// the keys when there is one and has one made otherwise; any other input
// gets an index on its materialised result table) and read them side by
// side like a merge.
// For each left row the run of right rows with the same key is scanned; the
// join remembers where the run starts and goes back to it for the next left
// row with the same key, and remembers which run rows matched so that a
// right or full join can produce the unmatched ones NULL-extended once the
// run is left behind. Without keys the whole right input is one run.
//
// Matching rules (as WHERE filters count them): a key containing NULL never
// matches, not even another NULL; an ON condition that evaluates to NULL
// counts as false. Outer joins produce the rows without match with NULLs on
// the other side.
//
// Natural joins pair the columns of both inputs that have the same name and
// compare them as keys; each common column appears once in the join's
// columns (the left input's, read from the right input on a row that only
// the right input supplies), and a reference qualified by the right input's
// name finds that column as well.
//
// Like every operator with inputs the join materialises its rows into a
// result table when it is opened (ao_materialize.cpp); DoFirst, DoNext and
// DoEof are the row source that the fill reads. A join read only by the
// key look-up of the join above keeps its rows in memory instead
// (ao_join_memory.cpp). Owns its inputs and its ON
// condition. Not thread-safe: a tree is used by one thread at a time.
#pragma once

#include "engine/sql/expressions/select_list_fields.h"
#include "engine/sql/operators/ao_base.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zod {

class TZODAOJoin : public TZODAO {
public:
    // Join kinds (JoinKind).
    static constexpr uint8_t kJoinCross = 0;
    static constexpr uint8_t kJoinInner = 1;
    static constexpr uint8_t kJoinLeft = 2;
    static constexpr uint8_t kJoinRight = 3;
    static constexpr uint8_t kJoinFull = 4;

    // Joins `left` and `right` (both taken over, as is `onCondition`, the
    // residual ON condition or nullptr). `leftKeyFields` and
    // `rightKeyFields` (the caller's; nullptr for none) pair key columns by
    // position; each entry names a column of either input by TableName and
    // FieldName, and a pair given the other way round is swapped. An inner
    // join given two empty key lists and no ON condition is a cross join.
    // With `natural` the key lists are ignored and the same-named columns
    // are the keys. The columns are the left input's, then the right
    // input's (without the right copies of natural common columns); the key
    // columns become visible. Raises:
    //  30730/30731 "Error - different list lengths. L1 = %d, L2 = %d";
    //  30732 "Invalid field for join operation. Table name = '%s',
    //        FieldName = '%s', i = %d, FieldExists = %d" for a key column
    //        that no input or both inputs have;
    //  30733 "Both join fields are from the same table. Field1 = '%s',
    //        Field2 = '%s', No1 = %d, No2 = %d." for a pair from one input.
    TZODAOJoin(std::unique_ptr<TZODAO> left, std::unique_ptr<TZODExpression> onCondition,
               const TZODFields* rightKeyFields, const TZODFields* leftKeyFields, bool natural, uint8_t joinKind,
               std::unique_ptr<TZODAO> right);
    ~TZODAOJoin() override;

    // Checks that no column of the ON condition or of the condition placed
    // on the join is ambiguous (30735 "Ambiguous field reference to '%s'"),
    // binds the ON condition to this operator, then the base Open.
    void Open(bool isRoot, TZODAOColumns* outerOperator, TZODCursor* outerCursor) override;

    void DoFirst() override;
    void DoNext() override;
    bool DoEof() override;
    // The result table's count once materialised; before that the product
    // of the inputs' counts for a cross join (platform::EIntOverflow when it
    // does not fit), else 0.
    int64_t DoRecordCount() override;

    // The base lookup; for a natural join a name the right input has as a
    // common column finds the merged column.
    int32_t FindFields(std::string_view fieldName, std::string_view tableName, bool skipHidden, bool keepHidden,
                       TZODIntegerArray* found, bool makeVisible) override;
    // Puts the columns in the order `order` gives (column numbers, each
    // once) and names them again as MakeFieldNamesUnique does; "*" then
    // finds them in this order. For a join built over its inputs in
    // another order than the statement wrote them. Precondition: not
    // opened, not natural.
    void ReorderColumns(const std::vector<size_t>& order);
    // The base read; a natural common column on a row that only the right
    // input supplies reads the right input's value.
    void GetFieldValue(TZODVariant& value, int32_t fieldNo, bool allowHidden) override;
    // The base row source, or the rows held in memory (ao_join_memory.cpp).
    void First() override;
    void Next() override;
    bool Eof() override;
    int64_t RecordCount() override;
    bool IsOuterJoin() const override { return IsOuter; }
    TZODAOJoin* AsJoin() override { return this; }
    const TZODAOJoin* AsJoin() const override { return this; }
    // The base DISTINCT; then, when the join tests no condition and
    // computes no column, each input that is not a table scan drops its
    // own duplicates on the columns the join passes on from it and on its
    // key columns (duplicates there could only give duplicate joined rows).
    void SetDistinct(std::string_view names) override;

    // ---- State (read by the SELECT builder and the tests).
    uint8_t JoinKind = kJoinInner;
    bool IsCross = false;
    bool IsInner = false;
    bool IsOuter = false;
    bool Natural = false;
    // The key columns, as column numbers of the left and of the right input,
    // paired by position; swapped together with the inputs.
    std::vector<int32_t> LeftKeys;
    std::vector<int32_t> RightKeys;
    bool HasKeys = false;
    std::unique_ptr<TZODExpression> OnCondition;
    // The code of the last key comparison: 0 equal, 1 left less, 2 left
    // greater, 3 left NULL only, 4 right NULL only, 5 both NULL.
    uint8_t KeyCompare = 0;
    // Matches found for the current left row.
    int32_t MatchCount = 0;
    bool End = false;
    // Whether the rows come from key look-ups instead of the merge.
    bool LooksUpKeys = false;
    // Pairs of rows this join has tested (key look-up matches, merge run
    // rows, cross pairs), and the same count summed over every join run on
    // this thread: a measure of a join's work that does not depend on time.
    int64_t PairsTested = 0;
    static int64_t& PairsTestedOnThread();

    // ---- Running again in a kept tree (ao_join_rerun.cpp).

    // Whether this join may stay in a kept operator tree: an inner join
    // that looks its keys up, with no condition, ON remainder, DISTINCT,
    // limit or order of its own, over table scans without condition or
    // over such joins.
    bool SuitsRerun() const;
    // Puts the inputs back in the order they were built in, undoing the
    // swap AfterInputsOpened made for the last run, so that the next run
    // chooses its order from the current row counts as a new tree would.
    void RestoreInputOrder();
    // Sets KeepInputsForRerun on this join and on every join below it
    // (each materialises its result and keeps its inputs aside).
    void KeepTreeForRerun();

protected:
    // Puts the smaller input on the left for merged inner and full joins,
    // on the right for inner joins that look keys up.
    void AfterInputsOpened() override;
    // A join below a join that looks keys up, with nothing of its own to
    // apply but an optional condition, materialises into memory: a row of
    // values per joined row, read back by the join above, instead of a
    // result table filled and read through the table layer. Any other
    // join materialises as every operator does; one that looks keys up
    // then writes the right input's columns from the values its look-up
    // kept when nothing else reads the right rows.
    void CreateResultTable() override;
    void FillResultTable() override;
    void FinishResultTable() override;
    bool ReleaseRowsInMemory() override;

private:
    // Where the merge stands between two produced rows.
    enum class JoinPhase : uint8_t { NewLeftRow, SeekRun, ScanRun, LeftRowDone, FlushRun, DrainRight };

    void AddInputColumns(TZODAO& input, const std::vector<bool>* skipped);
    void PairNaturalColumns(std::vector<bool>& rightSkipped);
    int32_t FindKeyColumn(const TZODSelectListItem& item, int32_t position);
    // Orders the right input by its key columns, and with `both` the left
    // one by its own.
    void OrderInputsByKeys(bool both = true);
    void CheckUnambiguous(const TZODExpression* condition);

    // Orders the current rows' keys: -1 when the left key sorts first, 0
    // when they sort together, 1 when the right key does (NULL before every
    // value); sets KeyCompare. Raises 30734.
    int32_t CompareKeys();
    bool KeyHasNull(TZODAO& input, const std::vector<int32_t>& keys);
    // The ON condition on the current pair; NULL counts as false.
    bool ResidualHolds();
    bool KeepsUnmatchedLeft() const { return JoinKind == kJoinLeft || JoinKind == kJoinFull; }
    bool KeepsUnmatchedRight() const { return JoinKind == kJoinRight || JoinKind == kJoinFull; }
    // The key look-up (ao_join_lookup.cpp): the sorted table of the right
    // input's rows, the range of it matching the current left row, and the
    // row source over them.
    struct LookupRow {
        // Where the row's key values start in lookupKeys_.
        size_t KeyAt = 0;
        TZODSQLTable::Position Where;
        // The row's number when the right input holds its rows in memory
        // (Where is then unused).
        size_t RowNo = 0;
        // Where the row's kept column values start in rightValues_, when
        // the look-up kept them (Kept; lookupCachesRight_).
        size_t CacheAt = 0;
        bool Kept = false;
        // The key as a number, when it is one integer column (lookupByInt_).
        int64_t IntKey = 0;
    };
    void BuildLookupRows();
    // Fills lookupKeyStarts_ when the sorted integer keys are dense enough.
    void BuildLookupKeyStarts();
    void FindLookupMatches();
    void LookupFirst();
    void LookupNext();
    // `left` (a left row's key value) compared with `right` (a right row's),
    // as the merge compares them; raises 30734 naming key `k`.
    int CompareKeyValues(const TZODVariant& left, const TZODVariant& right, size_t k) const;
    void TestedPair() {
        ++PairsTested;
        ++PairsTestedOnThread();
    }

    // Whether an operator of this join's tree, this join included, goes by
    // `name` (its TableName or TableAlias, case ignored). A column looked up
    // under a name that none goes by is found by none of them.
    bool TreeGoesBy(std::string_view name) const;

    // The merged column `fieldNo` of a natural join: the right input's
    // column paired with it, or -1.
    int32_t NaturalPartner(int32_t fieldNo, bool& fromLeft) const;

    JoinPhase phase_ = JoinPhase::NewLeftRow;
    JoinPhase afterFlush_ = JoinPhase::SeekRun;
    // Moves owed to the inputs by the row produced last.
    bool pendingLeftNext_ = false;
    bool pendingRightNext_ = false;
    // The current run of right rows with equal keys.
    bool runActive_ = false;
    std::optional<TZODSQLTable::Position> runStart_;
    // AfterInputsOpened swapped the inputs (RestoreInputOrder swaps back).
    bool inputsSwapped_ = false;
    int64_t runLength_ = 0;
    int64_t runIndex_ = 0;
    int64_t flushIndex_ = 0;
    std::vector<bool> runMatched_;
    // Set by ReorderColumns.
    bool columnsReordered_ = false;
    std::vector<LookupRow> lookupRows_;
    // The key values of the rows of lookupRows_, one run of RightKeys.size()
    // values per row in the order the rows were read; kept between opens so
    // that the values' buffers are reused.
    std::vector<TZODVariant> lookupKeys_;
    std::vector<TZODVariant> probeKey_;
    // Whether lookupRows_ is sorted by key (the key columns' base types
    // agree); the rows of lookupRows_ matching the current left row, and
    // the next of them to test.
    bool lookupSorted_ = true;
    // Whether the key is one column whose kept values are all integers:
    // the rows are then sorted and searched by IntKey, which orders them as
    // the value comparison does, without a comparison of values per step.
    bool lookupByInt_ = false;
    // The IntKey of each row of lookupRows_, in its order, for the search.
    std::vector<int64_t> lookupInts_;
    // When the integer keys lie in a range not much wider than the rows
    // are many: entry v - lookupLowKey_ is the first row of lookupRows_
    // whose key is v or greater (one entry more at the end), so that the
    // rows of a key are found by two reads instead of a search.
    std::vector<uint32_t> lookupKeyStarts_;
    int64_t lookupLowKey_ = 0;
    // The rows of lookupRows_ matching the current left row: positions
    // matchNext_ .. matchEnd_ - 1 of matchRows_ when the rows are unsorted,
    // else of lookupRows_ itself; matchNext_ is the next to test.
    std::vector<size_t> matchRows_;
    size_t matchNext_ = 0;
    size_t matchEnd_ = 0;
    bool newLeftRow_ = true;
    // The case-blind hashes (AOUpperNameHash) of the names the operators of
    // both input trees go by, taken when the join is made: an input's names
    // are set before it becomes an input and do not change afterwards.
    std::vector<uint32_t> inputNameHashes_;
    // Own columns that merge a natural pair (left input column first).
    std::vector<int32_t> naturalColumns_;
    // ---- Rows held in memory (ao_join_memory.cpp).

    // Whether the materialisation about to run may keep the rows in memory.
    bool CanHoldRowsInMemory(bool isRoot) const;

    // The input's row count: its result table's, or its rows in memory.
    static int64_t InputRowCount(TZODAO& input);
    // The input as a join holding its rows in memory, or nullptr.
    static TZODAOJoin* InMemoryInput(TZODAO* input);
    // FillResultTable when the rows outgrow the memory: makes the result
    // table, moves the rows so far into it and fills it with the rest.
    void MoveRowsToResultTable();
    // Column `fieldNo` of the current memory row into `value`; false (and
    // nothing read) when the rows are not in memory or the column is not
    // kept there.
    bool ReadInMemoryValue(TZODVariant& value, int32_t fieldNo) const;
    // The right input holds its rows in memory: the look-up keeps row
    // numbers instead of positions (set by BuildLookupRows).
    TZODAOJoin* lookupRightInMemory_ = nullptr;
    // Where each column kept in memory comes from while filling: a join
    // input's memory rows, the right rows' values kept by the look-up, or
    // (any other) GetFieldValue.
    enum class MemorySource : uint8_t { Read, LeftMemory, RightMemory, RightKept };
    struct MemoryColumn {
        MemorySource Source = MemorySource::Read;
        // The column's number in this join, and its place in the input's
        // memory row or among the right values kept.
        int32_t FieldNo = 0;
        size_t Column = 0;
    };
    std::vector<MemoryColumn> memoryColumns_;
    // The inputs holding their rows in memory, as PlanMemoryColumns found.
    TZODAOJoin* memoryLeft_ = nullptr;
    TZODAOJoin* memoryRight_ = nullptr;
    // Plans memoryColumns_ before a fill into memory.
    void PlanMemoryColumns();
    // The current joined row's kept columns into values[0 .. memoryWidth_).
    void ReadMemoryRow(TZODVariant* values);
    // The look-up keeps the values of the right input's columns that the
    // fill takes (rightKeptFieldNos_, in the order of their places) for
    // each kept right row, instead of going back to the row by its
    // position for each match; lookupMatch_ is the current match, and
    // lookupMatchKept_ whether its values were kept (past
    // kKeptValueLimit values the rows keep their positions, and the right
    // input is positioned on the match instead).
    bool lookupCachesRight_ = false;
    bool lookupMatchKept_ = false;
    // The most values a join keeps in memory, of its own rows or of its
    // right input's.
    static constexpr size_t kKeptValueLimit = size_t{1} << 16;
    std::vector<int32_t> rightKeptFieldNos_;
    // For a fill into a result table: each column's place among
    // rightKeptFieldNos_, or -1 (not read from the right input).
    std::vector<int32_t> rightKeptColumnOf_;
    // Plans rightKeptFieldNos_ and rightKeptColumnOf_ for a fill into a
    // result table; false when that fill must go back to the right rows
    // (a condition, DISTINCT, TOP, a BLOB column, ...).
    bool PlanRightKeptColumns();
    // The base fill, with the right input's columns taken from the values
    // the look-up kept.
    void FillResultTableKeepingRight();
    std::vector<TZODVariant> rightValues_;
    size_t lookupMatch_ = 0;
    // Set by the join above when it opens: it reads this join by key
    // look-up (First, Next, Eof, column values, row numbers) only.
    bool readByLookup_ = false;
    // The last materialisation kept the rows in memory.
    bool rowsInMemory_ = false;
    // The rows: memoryWidth_ values per row, row after row; the values
    // past memoryRowCount_ rows are kept for their buffers.
    std::vector<TZODVariant> memoryValues_;
    size_t memoryWidth_ = 0;
    size_t memoryRowCount_ = 0;
    // The current row (memoryRowCount_ once past the last).
    size_t memoryRow_ = 0;
    // The shown columns in order (the stored columns), and for each column
    // its place among them or -1 (a hidden column).
    std::vector<int32_t> memoryFieldNos_;
    std::vector<int32_t> memoryColumnOf_;

    // The key values read by CompareKeys and KeyHasNull, kept between calls
    // so that their buffers are reused from row to row.
    TZODVariant leftKeyValue_;
    TZODVariant rightKeyValue_;
};

} // namespace zod

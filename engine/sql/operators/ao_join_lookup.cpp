// TZODAOJoin: the row source of inner and left joins with key columns, by
// key look-up.
//
// LookupFirst reads the right input once: each row whose key has no NULL
// (such a key never matches) is kept as its key values and its position in
// the input's result table. When each key column has the same base type in
// both inputs the rows are sorted by key, rows with equal keys staying in
// the input's order, and the rows matching a left row are found by binary
// search. On one integer key column the keys are sorted and searched as
// numbers, which order as the values do; when those numbers lie close
// together (a range at most a few times the rows' count) a table indexed
// by key value gives the first row of each key, so a left row finds its
// matches without a search. Keys of different types (an INTEGER column
// against a text column) order their values differently on the two sides,
// so each left row is then compared with every kept row instead. The left
// input is read in its own order; for each left row the right input is
// moved to each match in turn and the ON condition is tested on the pair.
// A left row without match is produced NULL-extended by a left join. The
// rows come out in the left input's order, and for one left row in the
// right input's order.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/data_types.h"
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/operators/ao_join_errors.h"

#include <algorithm>
#include <limits>

namespace zod {

namespace {

// The value of an integer key as a number; false for a value of any other
// type (which then goes through the value comparison).
bool JoinLookupIntegerKey(const TZODVariant& value, int64_t& number) {
    switch (value.DataType()) {
    case bdtShortInt:
    case bdtSmallInt:
    case bdtInteger:
    case bdtLargeInt:
    case bdtByte:
    case bdtWord:
    case bdtCardinal: number = value.GetAsLargeInt(); return true;
    default: return false;
    }
}

} // namespace

int TZODAOJoin::CompareKeyValues(const TZODVariant& left, const TZODVariant& right, size_t k) const {
    try {
        return left.Compare(right, false, false, false);
    } catch (const EZODException& error) {
        throw EZODException::CreateFmt(kErrJoinKeyCompare, "Cannot compare values for fields: %s, %s. Error: %s",
                                       Left->Fields[static_cast<size_t>(LeftKeys[k])].Name,
                                       Right->Fields[static_cast<size_t>(RightKeys[k])].Name, error.what());
    }
}

void TZODAOJoin::BuildLookupRows() {
    lookupRows_.clear();
    lookupKeyStarts_.clear();
    TZODSQLTable& rightTable = *Right->ResultTable;
    lookupRightInMemory_ = InMemoryInput(Right.get());
    const size_t keyCount = RightKeys.size();
    size_t keysUsed = 0;
    size_t valuesKept = 0;
    for (Right->First(); !Right->Eof(); Right->Next()) {
        if (lookupKeys_.size() < keysUsed + keyCount) lookupKeys_.resize(keysUsed + keyCount);
        bool hasNull = false;
        for (size_t k = 0; k < keyCount && !hasNull; ++k) {
            TZODVariant& value = lookupKeys_[keysUsed + k];
            value.SetNull();
            Right->GetFieldValue(value, RightKeys[k], true);
            hasNull = value.IsNull();
        }
        if (hasNull) continue;
        LookupRow& row = lookupRows_.emplace_back();
        row.KeyAt = keysUsed;
        if (lookupRightInMemory_ != nullptr) {
            row.RowNo = lookupRightInMemory_->memoryRow_;
        } else if (lookupCachesRight_ && valuesKept + rightKeptFieldNos_.size() <= kKeptValueLimit) {
            row.CacheAt = valuesKept;
            row.Kept = true;
            const size_t width = rightKeptFieldNos_.size();
            if (rightValues_.size() < valuesKept + width) rightValues_.resize(valuesKept + width);
            for (size_t c = 0; c < width; ++c) {
                TZODVariant& value = rightValues_[valuesKept + c];
                value.SetNull();
                Right->GetFieldValue(value, rightKeptFieldNos_[c], true);
            }
            valuesKept += width;
        } else {
            row.Where = rightTable.SavePosition();
        }
        keysUsed += keyCount;
    }
    // The values past the kept rows' (a last row with a NULL key) go.
    lookupKeys_.resize(keysUsed);
    lookupSorted_ = true;
    lookupByInt_ = false;
    for (size_t k = 0; k < keyCount; ++k)
        if (AdvancedTypeToBaseType(Left->Fields[static_cast<size_t>(LeftKeys[k])].DataType) !=
            AdvancedTypeToBaseType(Right->Fields[static_cast<size_t>(RightKeys[k])].DataType))
            lookupSorted_ = false;
    if (!lookupSorted_) return;
    lookupByInt_ = keyCount == 1;
    for (size_t i = 0; i < lookupRows_.size() && lookupByInt_; ++i)
        lookupByInt_ = JoinLookupIntegerKey(lookupKeys_[lookupRows_[i].KeyAt], lookupRows_[i].IntKey);
    if (lookupByInt_) {
        auto byKey = [](const LookupRow& a, const LookupRow& b) { return a.IntKey < b.IntKey; };
        // A table read in key order (its primary key) needs no sort.
        if (!std::is_sorted(lookupRows_.begin(), lookupRows_.end(), byKey))
            std::stable_sort(lookupRows_.begin(), lookupRows_.end(), byKey);
        lookupInts_.clear();
        lookupInts_.reserve(lookupRows_.size());
        for (const LookupRow& row : lookupRows_) lookupInts_.push_back(row.IntKey);
        BuildLookupKeyStarts();
        return;
    }
    std::stable_sort(lookupRows_.begin(), lookupRows_.end(), [this, keyCount](const LookupRow& a, const LookupRow& b) {
        for (size_t k = 0; k < keyCount; ++k) {
            int code = 0;
            try {
                code = lookupKeys_[a.KeyAt + k].Compare(lookupKeys_[b.KeyAt + k], false, false, false);
            } catch (const EZODException& error) {
                throw EZODException::CreateFmt(kErrJoinKeyCompare,
                                               "Cannot compare values for fields: %s, %s. Error: %s",
                                               Right->Fields[static_cast<size_t>(RightKeys[k])].Name,
                                               Right->Fields[static_cast<size_t>(RightKeys[k])].Name, error.what());
            }
            if (code != 0) return code == 1;
        }
        return false;
    });
}

void TZODAOJoin::BuildLookupKeyStarts() {
    lookupKeyStarts_.clear();
    if (lookupInts_.empty() || lookupInts_.size() >= std::numeric_limits<uint32_t>::max()) return;
    const int64_t low = lookupInts_.front();
    const int64_t high = lookupInts_.back();
    // The width as unsigned: keys at both ends of the 64-bit range must not
    // overflow. A table at most a few times the rows' count keeps the memory
    // bounded by the rows kept anyway.
    const uint64_t width = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
    if (width > 4 * static_cast<uint64_t>(lookupInts_.size()) + 64) return;
    lookupLowKey_ = low;
    lookupKeyStarts_.resize(static_cast<size_t>(width) + 2);
    size_t row = 0;
    for (size_t v = 0; v < lookupKeyStarts_.size(); ++v) {
        // Keys below low + v come before entry v.
        while (row < lookupInts_.size() &&
               static_cast<uint64_t>(lookupInts_[row]) - static_cast<uint64_t>(low) < v)
            ++row;
        lookupKeyStarts_[v] = static_cast<uint32_t>(row);
    }
}

void TZODAOJoin::FindLookupMatches() {
    matchRows_.clear();
    matchNext_ = 0;
    matchEnd_ = 0;
    const size_t keyCount = LeftKeys.size();
    probeKey_.resize(keyCount);
    for (size_t k = 0; k < keyCount; ++k) {
        probeKey_[k].SetNull();
        Left->GetFieldValue(probeKey_[k], LeftKeys[k], true);
        if (probeKey_[k].IsNull()) return;
    }
    if (lookupRows_.empty()) return;
    int64_t number = 0;
    if (lookupByInt_ && JoinLookupIntegerKey(probeKey_[0], number)) {
        if (!lookupKeyStarts_.empty()) {
            const uint64_t offset = static_cast<uint64_t>(number) - static_cast<uint64_t>(lookupLowKey_);
            if (number < lookupLowKey_ || offset + 1 >= lookupKeyStarts_.size()) return;
            matchNext_ = lookupKeyStarts_[static_cast<size_t>(offset)];
            matchEnd_ = lookupKeyStarts_[static_cast<size_t>(offset) + 1];
            return;
        }
        const auto [first, last] = std::equal_range(lookupInts_.begin(), lookupInts_.end(), number);
        matchNext_ = static_cast<size_t>(first - lookupInts_.begin());
        matchEnd_ = static_cast<size_t>(last - lookupInts_.begin());
        return;
    }
    // -1, 0, 1: the left key sorts before, with, after the row's key.
    auto order = [this, keyCount](const LookupRow& row) {
        for (size_t k = 0; k < keyCount; ++k) {
            const int code = CompareKeyValues(probeKey_[k], lookupKeys_[row.KeyAt + k], k);
            if (code != 0) return code == 1 ? -1 : 1;
        }
        return 0;
    };
    if (!lookupSorted_) {
        for (size_t i = 0; i < lookupRows_.size(); ++i)
            if (order(lookupRows_[i]) == 0) matchRows_.push_back(i);
        matchEnd_ = matchRows_.size();
        return;
    }
    const auto first = std::partition_point(lookupRows_.begin(), lookupRows_.end(),
                                            [&](const LookupRow& row) { return order(row) > 0; });
    const auto last =
        std::partition_point(first, lookupRows_.end(), [&](const LookupRow& row) { return order(row) == 0; });
    matchNext_ = static_cast<size_t>(first - lookupRows_.begin());
    matchEnd_ = static_cast<size_t>(last - lookupRows_.begin());
}

void TZODAOJoin::LookupFirst() {
    pendingLeftNext_ = false;
    pendingRightNext_ = false;
    MatchCount = 0;
    End = false;
    BuildLookupRows();
    Left->First();
    newLeftRow_ = true;
    DoNext();
}

void TZODAOJoin::LookupNext() {
    if (pendingLeftNext_) {
        Left->Next();
        newLeftRow_ = true;
    }
    pendingLeftNext_ = false;
    TZODSQLTable& rightTable = *Right->ResultTable;
    for (;;) {
        if (newLeftRow_) {
            newLeftRow_ = false;
            if (Left->Eof()) {
                End = true;
                return;
            }
            MatchCount = 0;
            FindLookupMatches();
        }
        while (matchNext_ < matchEnd_) {
            const size_t match = lookupSorted_ ? matchNext_ : matchRows_[matchNext_];
            ++matchNext_;
            if (lookupRightInMemory_ != nullptr) {
                lookupRightInMemory_->memoryRow_ = lookupRows_[match].RowNo;
            } else if (lookupRows_[match].Kept) {
                lookupMatch_ = match;
                lookupMatchKept_ = true;
            } else {
                rightTable.RestorePosition(lookupRows_[match].Where);
                lookupMatchKept_ = false;
            }
            TestedPair();
            if (ResidualHolds()) {
                ++MatchCount;
                return;
            }
        }
        if (MatchCount == 0 && KeepsUnmatchedLeft()) {
            RightIsNull = true;
            pendingLeftNext_ = true;
            return;
        }
        Left->Next();
        newLeftRow_ = true;
    }
}

} // namespace zod

// TZODAOJoin: the row source, a merge of the two key-ordered inputs.
//
// Phases between two produced rows (JoinPhase):
//  NewLeftRow  a new left row is current (or the left input has ended): an
//              active run whose key equals it is scanned again from its
//              start; any other active run is flushed first;
//  SeekRun     right rows whose key sorts below the left key are passed
//              (produced NULL-extended for right and full joins); a right
//              row with an equal key starts a run;
//  ScanRun     each run row is tested (ON condition) against the left row;
//              a match is produced;
//  LeftRowDone the left row is produced NULL-extended when nothing matched
//              (left and full joins); then the next left row;
//  FlushRun    the run is left behind: its rows that matched no left row
//              are produced NULL-extended (right and full joins);
//  DrainRight  the left input has ended: the remaining right rows.
// A produced row may owe its input a move (pendingLeftNext_,
// pendingRightNext_), made when the next row is asked for.
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/operators/ao_join.h"
#include "engine/sql/operators/ao_join_errors.h"

namespace zod {

bool TZODAOJoin::KeyHasNull(TZODAO& input, const std::vector<int32_t>& keys) {
    TZODVariant& value = leftKeyValue_;
    for (int32_t key : keys) {
        value.SetNull();
        input.GetFieldValue(value, key, true);
        if (value.IsNull()) return true;
    }
    return false;
}

int64_t& TZODAOJoin::PairsTestedOnThread() {
    thread_local int64_t count = 0;
    return count;
}

int32_t TZODAOJoin::CompareKeys() {
    KeyCompare = 0;
    TZODVariant& left = leftKeyValue_;
    TZODVariant& right = rightKeyValue_;
    for (size_t k = 0; k < LeftKeys.size(); ++k) {
        left.SetNull();
        right.SetNull();
        Left->GetFieldValue(left, LeftKeys[k], true);
        Right->GetFieldValue(right, RightKeys[k], true);
        if (left.IsNull() || right.IsNull()) {
            // Two NULLs sort together but never match.
            if (left.IsNull() && right.IsNull()) {
                KeyCompare = 5;
                continue;
            }
            KeyCompare = left.IsNull() ? 3 : 4;
            return left.IsNull() ? -1 : 1;
        }
        int code = 0;
        try {
            code = left.Compare(right, false, false, false);
        } catch (const EZODException& error) {
            throw EZODException::CreateFmt(kErrJoinKeyCompare, "Cannot compare values for fields: %s, %s. Error: %s",
                                           Left->Fields[static_cast<size_t>(LeftKeys[k])].Name,
                                           Right->Fields[static_cast<size_t>(RightKeys[k])].Name, error.what());
        }
        if (code != 0) {
            KeyCompare = static_cast<uint8_t>(code);
            return code == 1 ? -1 : 1;
        }
    }
    return 0;
}

bool TZODAOJoin::ResidualHolds() {
    if (OnCondition == nullptr) return true;
    const bool leftIsNull = LeftIsNull;
    const bool rightIsNull = RightIsNull;
    LeftIsNull = false;
    RightIsNull = false;
    bool holds = false;
    try {
        // A NULL answer counts as false, as a WHERE filter counts it.
        holds = OnCondition->GetBooleanResult();
    } catch (...) {
        LeftIsNull = leftIsNull;
        RightIsNull = rightIsNull;
        throw;
    }
    LeftIsNull = leftIsNull;
    RightIsNull = rightIsNull;
    return holds;
}

void TZODAOJoin::DoFirst() {
    if (LooksUpKeys) {
        LookupFirst();
        return;
    }
    Left->First();
    Right->First();
    phase_ = JoinPhase::NewLeftRow;
    pendingLeftNext_ = false;
    pendingRightNext_ = false;
    runActive_ = false;
    runStart_.reset();
    runMatched_.clear();
    MatchCount = 0;
    End = false;
    if (IsCross && (Left->Eof() || Right->Eof())) End = true;
    if (!End) DoNext();
}

bool TZODAOJoin::DoEof() { return End; }

void TZODAOJoin::DoNext() {
    if (End) return;
    LeftIsNull = false;
    RightIsNull = false;
    if (LooksUpKeys) {
        LookupNext();
        return;
    }
    if (pendingLeftNext_) Left->Next();
    if (pendingRightNext_) Right->Next();
    pendingLeftNext_ = false;
    pendingRightNext_ = false;
    TZODSQLTable& rightTable = *Right->ResultTable;
    for (;;) {
        switch (phase_) {
        case JoinPhase::NewLeftRow: {
            MatchCount = 0;
            const bool leftEnded = Left->Eof();
            if (runActive_) {
                rightTable.RestorePosition(*runStart_);
                runIndex_ = 0;
                if (!leftEnded && !(HasKeys && KeyHasNull(*Left, LeftKeys)) && (!HasKeys || CompareKeys() == 0)) {
                    phase_ = JoinPhase::ScanRun;
                    continue;
                }
                flushIndex_ = 0;
                afterFlush_ = leftEnded ? JoinPhase::DrainRight : JoinPhase::SeekRun;
                phase_ = JoinPhase::FlushRun;
                continue;
            }
            phase_ = leftEnded ? JoinPhase::DrainRight : JoinPhase::SeekRun;
            continue;
        }
        case JoinPhase::SeekRun: {
            if (HasKeys && KeyHasNull(*Left, LeftKeys)) {
                phase_ = JoinPhase::LeftRowDone;
                continue;
            }
            int32_t order = 0;
            while (!Right->Eof() && HasKeys && (order = CompareKeys()) > 0) {
                if (KeepsUnmatchedRight()) {
                    LeftIsNull = true;
                    pendingRightNext_ = true;
                    return;
                }
                Right->Next();
            }
            if (!Right->Eof() && order == 0) {
                runStart_ = rightTable.SavePosition();
                runActive_ = true;
                runIndex_ = 0;
                runLength_ = 0;
                runMatched_.clear();
                phase_ = JoinPhase::ScanRun;
                continue;
            }
            phase_ = JoinPhase::LeftRowDone;
            continue;
        }
        case JoinPhase::ScanRun: {
            if (Right->Eof() || (HasKeys && CompareKeys() != 0)) {
                runLength_ = runIndex_;
                phase_ = JoinPhase::LeftRowDone;
                continue;
            }
            if (runMatched_.size() <= static_cast<size_t>(runIndex_)) runMatched_.resize(runIndex_ + 1, false);
            TestedPair();
            const bool match = ResidualHolds();
            ++runIndex_;
            if (match) {
                runMatched_[static_cast<size_t>(runIndex_ - 1)] = true;
                ++MatchCount;
                pendingRightNext_ = true;
                return;
            }
            Right->Next();
            continue;
        }
        case JoinPhase::LeftRowDone: {
            phase_ = JoinPhase::NewLeftRow;
            if (MatchCount == 0 && KeepsUnmatchedLeft()) {
                RightIsNull = true;
                pendingLeftNext_ = true;
                return;
            }
            Left->Next();
            continue;
        }
        case JoinPhase::FlushRun: {
            if (flushIndex_ >= runLength_) {
                runActive_ = false;
                runStart_.reset();
                phase_ = afterFlush_;
                continue;
            }
            const bool matched = runMatched_[static_cast<size_t>(flushIndex_)];
            ++flushIndex_;
            if (!matched && KeepsUnmatchedRight()) {
                LeftIsNull = true;
                pendingRightNext_ = true;
                return;
            }
            Right->Next();
            continue;
        }
        case JoinPhase::DrainRight: {
            if (Right->Eof() || !KeepsUnmatchedRight()) {
                End = true;
                return;
            }
            LeftIsNull = true;
            pendingRightNext_ = true;
            return;
        }
        }
    }
}

} // namespace zod

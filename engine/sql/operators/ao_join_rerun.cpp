// TZODAOJoin in a kept operator tree (see ao_rerun.cpp): which joins may be
// run again from the same operators, and how one is made ready for that.
#include "engine/sql/operators/ao_join.h"

#include <utility>

namespace zod {

namespace {

// Whether `input` may stay under a kept join: a table scan with nothing
// placed on it, or a join that suits running again.
bool JoinRerunInputSuits(const TZODAO& input) {
    if (input.IsTableScan)
        return input.Left == nullptr && input.Right == nullptr && input.Condition == nullptr && !input.IsDistinct &&
               input.RowLimit < 0 && input.FirstRow < 0 && input.OrderFields == nullptr;
    const auto* join = dynamic_cast<const TZODAOJoin*>(&input);
    return join != nullptr && join->SuitsRerun();
}

} // namespace

bool TZODAOJoin::SuitsRerun() const {
    if (!IsInner || !LooksUpKeys || Natural || OnCondition != nullptr || Condition != nullptr || IsDistinct ||
        RowLimit >= 0 || FirstRow >= 0 || OrderFields != nullptr || HasExpressionFields || IsMaterialized ||
        !naturalColumns_.empty())
        return false;
    if (Left == nullptr || Right == nullptr) return false;
    for (const TZODFieldLink& link : Fields)
        if (link.IsExpression || link.IsAggregate || link.Expression != nullptr) return false;
    return JoinRerunInputSuits(*Left) && JoinRerunInputSuits(*Right);
}

void TZODAOJoin::RestoreInputOrder() {
    if (inputsSwapped_) {
        std::swap(Left, Right);
        std::swap(LeftKeys, RightKeys);
        inputsSwapped_ = false;
    }
    // The kept rows' positions belong to the run before: the next run reads
    // its right input again.
    lookupRows_.clear();
    lookupKeyStarts_.clear();
    lookupRightInMemory_ = nullptr;
    lookupCachesRight_ = false;
    matchRows_.clear();
    matchNext_ = 0;
    matchEnd_ = 0;
}

void TZODAOJoin::KeepTreeForRerun() {
    KeepInputsForRerun = true;
    for (TZODAO* input : {Left.get(), Right.get()})
        if (auto* join = dynamic_cast<TZODAOJoin*>(input); join != nullptr) join->KeepTreeForRerun();
}

} // namespace zod

// Compute FICA on stored W-2 returns (w2_fica_run.h).
#include "forms/w2/w2_fica_run.h"

#include "formkit/form_hooks.h"
#include "forms/w2/w2_fica.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <cstdint>
#include <string_view>

namespace forms::w2 {

namespace {

bool Editing(const platform::TDataSet& record) {
    return record.State() == platform::dsEdit || record.State() == platform::dsInsert;
}

// Puts a browsing `record` into edit and sets `field` to `value`.
void SetAmount(platform::TDataSet& record, std::string_view field, int64_t value) {
    if (!Editing(record)) record.Edit();
    record.FieldByName(field).SetAsCurrency(value);
}

// Cancels what `returns` holds unposted and rolls the run back; the error
// that ended the run is the one to report, so these two stay quiet.
void Undo(platform::TDataSet& returns, FicaRunTransaction& transaction) noexcept {
    try {
        if (Editing(returns)) returns.Cancel();
    } catch (...) {
        // The rollback below drops the row's change anyway.
    }
    try {
        transaction.Rollback();
    } catch (...) {
        // Nothing of the run was committed.
    }
}

} // namespace

bool FicaOffered(const FicaEmployer& employer) {
    return employer.computeFica && employer.kindOfPayer != kRailroadEmployer &&
           employer.kindOfPayer != kMqgeEmployer;
}

bool ApplyFica(platform::TDataSet& record, const FicaEmployer& employer) {
    if (!FicaOffered(employer)) return false;
    const formkit::DataSetRecordView view(record);
    const FicaResult fica = ComputeFica(FicaInputOf(view, employer.kindOfPayer));
    // Wages and tips are compared as stored, the taxes as stored to the
    // cent: a tax that rounds to the computed one is kept.
    struct Box {
        std::string_view field;
        int64_t value;
        bool tax;
    };
    const Box boxes[] = {{"SSWages", fica.ssWages, false},
                         {"SSTips", fica.ssTips, false},
                         {"MDWages", fica.mdWages, false},
                         {"MDTax", fica.mdTax, true},
                         {"SSTax", fica.ssTax, true}};
    bool changed = false;
    for (const Box& box : boxes) {
        const int64_t stored = view.Amount(box.field);
        if ((box.tax ? RoundTaxToCent(stored) : stored) == box.value) continue;
        SetAmount(record, box.field, box.value);
        changed = true;
    }
    return changed;
}

FicaRunResult ComputeFicaForAll(platform::TDataSet& returns, const FicaEmployer& employer,
                                FicaRunTransaction& transaction, const std::function<bool()>& onReturn) {
    FicaRunResult result;
    if (!FicaOffered(employer)) return result;
    transaction.Start();
    try {
        platform::TField& voidMark = returns.FieldByName("Void");
        for (returns.First(); !returns.Eof(); returns.Next()) {
            if (onReturn && !onReturn()) {
                Undo(returns, transaction);
                return {.walked = result.walked, .computed = 0, .cancelled = true};
            }
            ++result.walked;
            if (!voidMark.IsNull() && voidMark.AsBoolean()) continue;
            returns.Edit();
            ApplyFica(returns, employer);
            returns.Post();
            ++result.computed;
        }
        transaction.Commit();
    } catch (...) {
        Undo(returns, transaction);
        throw;
    }
    return result;
}

} // namespace forms::w2

// Compute FICA on stored W-2 returns (w2_fica_run.h).
#include "forms/w2/w2_fica_run.h"

#include "forms/w2/w2_fica.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace forms::w2 {

namespace {

bool Editing(const platform::TDataSet& record) {
    return record.State() == platform::dsEdit || record.State() == platform::dsInsert;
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

// The columns the computation reads and writes, bound once for a walk.
class FicaColumns {
public:
    explicit FicaColumns(const platform::TDataSet& record)
        : wages_(record.FieldByName("Wages")), nsf_(record.FieldByName("NSF")),
          boxes_{&record.FieldByName("SSWages"), &record.FieldByName("SSTips"), &record.FieldByName("MDWages"),
                 &record.FieldByName("MDTax"), &record.FieldByName("SSTax")} {
        static constexpr std::string_view kCodes[] = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
        static constexpr std::string_view kAmounts[] = {"B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4"};
        for (std::size_t slot = 0; slot < 4; ++slot) {
            codes_[slot] = &record.FieldByName(kCodes[slot]);
            amounts_[slot] = &record.FieldByName(kAmounts[slot]);
        }
    }

    // Computes the current return of `record` and writes the boxes whose
    // value changed (ApplyFica); true when one did.
    bool Apply(platform::TDataSet& record, char kindOfPayer) const {
        FicaInput input;
        input.wages = AmountOf(wages_);
        input.ssTips = AmountOf(*boxes_[kSSTips]);
        input.nsf = !nsf_.IsNull() && nsf_.AsBoolean();
        input.kindOfPayer = kindOfPayer;
        for (std::size_t slot = 0; slot < 4; ++slot) {
            input.box12[slot].amount = AmountOf(*amounts_[slot]);
            if (!codes_[slot]->IsNull()) input.box12[slot].code = codes_[slot]->AsString();
        }
        const FicaResult fica = ComputeFica(input);
        // Wages and tips are compared as stored, the taxes as stored to the
        // cent: a tax that rounds to the computed one is kept.
        const int64_t computed[] = {fica.ssWages, fica.ssTips, fica.mdWages, fica.mdTax, fica.ssTax};
        bool changed = false;
        for (std::size_t box = 0; box < std::size(boxes_); ++box) {
            const int64_t stored = AmountOf(*boxes_[box]);
            if ((box >= kMDTax ? RoundTaxToCent(stored) : stored) == computed[box]) continue;
            if (!Editing(record)) record.Edit();
            boxes_[box]->SetAsCurrency(computed[box]);
            changed = true;
        }
        return changed;
    }

private:
    // The order of boxes_: wages and tips, then the two taxes.
    enum Box : std::size_t { kSSWages, kSSTips, kMDWages, kMDTax, kSSTax };

    static int64_t AmountOf(const platform::TField& field) { return field.IsNull() ? 0 : field.AsCurrency(); }

    platform::TField& wages_;
    platform::TField& nsf_;
    platform::TField* boxes_[5];
    platform::TField* codes_[4] = {};
    platform::TField* amounts_[4] = {};
};

} // namespace

bool FicaOffered(const FicaEmployer& employer) {
    return employer.computeFica && employer.kindOfPayer != kRailroadEmployer &&
           employer.kindOfPayer != kMqgeEmployer;
}

bool ApplyFica(platform::TDataSet& record, const FicaEmployer& employer) {
    if (!FicaOffered(employer)) return false;
    return FicaColumns(record).Apply(record, employer.kindOfPayer);
}

FicaRunResult ComputeFicaForAll(platform::TDataSet& returns, const FicaEmployer& employer,
                                FicaRunTransaction& transaction, const std::function<bool()>& onReturn) {
    FicaRunResult result;
    if (!FicaOffered(employer)) return result;
    transaction.Start();
    try {
        platform::TField& voidMark = returns.FieldByName("Void");
        const FicaColumns columns(returns);
        for (returns.First(); !returns.Eof(); returns.Next()) {
            if (onReturn && !onReturn()) {
                Undo(returns, transaction);
                return {.walked = result.walked, .computed = 0, .cancelled = true};
            }
            ++result.walked;
            if (!voidMark.IsNull() && voidMark.AsBoolean()) continue;
            returns.Edit();
            columns.Apply(returns, employer.kindOfPayer);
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

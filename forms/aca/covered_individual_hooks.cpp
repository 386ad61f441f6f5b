// The covered individuals' hooks of both forms (see aca_hooks.h): a new
// covered individual starts with the return's last name and an SSN type,
// takes its months from the most recently added covered individual of the
// employee (1095-C) or from the responsible individual (1095-B), and a
// self-insured employee's first covered individual is the employee; every
// post stores the months as ALL or single months; the window's post
// refuses a row without names, without SSN and date of birth, or without
// months. Verify checks the employee's self-insured coverage against its
// covered individuals as the filing run does.
#include "forms/aca/aca_hooks.h"

#include "efile/air_1095c_writer.h"
#include "forms/aca/coverage_months.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <cstdint>
#include <optional>
#include <string>

namespace forms::aca {
namespace {

std::string CoveredTrimmed(std::string_view text) { return platform::TrimStr(std::string(text)); }

void CoveredSetText(platform::TDataSet& row, std::string_view column, const std::string& value) {
    if (platform::TField* field = row.FindField(column)) field->SetAsString(value);
}

CoverageMonths CoveredMonthsOfView(const formkit::RecordView& record) {
    CoverageMonths months{};
    for (std::size_t at = 0; at < months.size(); ++at) months[at] = record.Flag(kMonthFlagColumns[at]);
    return months;
}

// Where a new covered individual's months come from.
enum class MonthsFrom { LatestRow, Master };

class CoveredIndividualHooks final : public formkit::DetailHooks {
public:
    explicit constexpr CoveredIndividualHooks(MonthsFrom from) : from_(from) {}

    void NewRow(platform::TDataSet& row, const formkit::RecordView& master,
                const formkit::RecordView* latest) const override {
        CoveredSetText(row, "TINType", "SSN");
        CoveredSetText(row, "LastName", master.Text("LastName"));
        CoverageMonths months{};
        if (from_ == MonthsFrom::Master) months = CoveredMonthsOfView(master);
        else if (latest != nullptr) months = CoveredMonthsOfView(*latest);
        SetMonths(row, months);
        if (from_ == MonthsFrom::LatestRow && latest == nullptr && master.Flag("SelfInsured")) {
            CoveredSetText(row, "FirstName", master.Text("FirstName"));
            CoveredSetText(row, "MiddleInitial", master.Text("MiddleInitial"));
            CoveredSetText(row, "TIN", master.Text("TIN"));
        }
    }

    void BeforePost(platform::TDataSet& row) const override { SetMonths(row, StoredMonths(MonthsOf(row))); }

    std::optional<formkit::DetailCheckFailure> Check(const formkit::RecordView& row) const override {
        return CoveredIndividualFailure(row);
    }

    // The employee's self-insured coverage against its covered individuals,
    // by the rule the filing run enforces (1095-C only).
    std::optional<std::string> ReturnRowsFault(const formkit::RecordView& master, int32_t rows) const override {
        if (from_ != MonthsFrom::LatestRow) return std::nullopt;
        const std::optional<efile::SelfInsuredCoverageFault> fault =
            efile::SelfInsuredCoverageFaultOf(master.Flag("SelfInsured"), rows);
        if (!fault) return std::nullopt;
        return std::string(fault->Headline) + " " + std::string(fault->Reason);
    }

private:
    MonthsFrom from_;
};

const CoveredIndividualHooks k1095CHooksOfRows(MonthsFrom::LatestRow);
const CoveredIndividualHooks k1095BHooksOfRows(MonthsFrom::Master);

} // namespace

const formkit::DetailHooks& k1095CCoveredIndividualHooks = k1095CHooksOfRows;
const formkit::DetailHooks& k1095BCoveredIndividualHooks = k1095BHooksOfRows;

std::optional<formkit::DetailCheckFailure> CoveredIndividualFailure(const formkit::RecordView& row) {
    if (CoveredTrimmed(row.Text("FirstName")).empty()) return formkit::DetailCheckFailure{"First name is required", "FirstName"};
    if (CoveredTrimmed(row.Text("LastName")).empty()) return formkit::DetailCheckFailure{"Last name is required", "LastName"};
    if (CoveredTrimmed(row.Text("TIN")).empty() && CoveredTrimmed(row.Text("BirthDate")).empty())
        return formkit::DetailCheckFailure{"SSN or Date of Birth required", "TIN"};
    if (NoMonths(CoveredMonthsOfView(row))) return formkit::DetailCheckFailure{"Months of Coverage not specified", "JTD"};
    return std::nullopt;
}

} // namespace forms::aca

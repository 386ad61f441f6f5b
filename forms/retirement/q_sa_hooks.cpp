// The 1099-Q and 1099-SA hooks (see q_sa_hooks.h).
#include "forms/retirement/q_sa_hooks.h"

#include "datamodel/text_routines.h"
#include "formkit/description/box_value_rules.h"
#include "formkit/description/form_amounts.h"
#include "formkit/description/form_description.h"
#include "formkit/window/form_host.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/window/tax_child_services.h"
#include "forms/retirement/q_sa_text_import.h"
#include "forms/retirement/retirement_descriptions.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <vector>

namespace forms::retirement {
namespace {

constexpr std::string_view kQFmvPicture = "00000000.00;(0000000.00)";
constexpr std::string_view kQFmvWords = " (FMV)";
constexpr std::string_view kQCodeWords = "DISTRIBUTION CODE ";

// The help topic of the box of `field` opened by a double click.
bool OpenBoxHelp(const formkit::FormCommandContext& context, std::string_view field) {
    for (const formkit::Box& box : context.form.boxes)
        if (box.field == field && box.help > 0) context.services.MainWindow.ShowHelpContext(box.help);
    return true;
}

} // namespace

const QHooks kQHooks;
const SaHooks kSaHooks;

void KeepOneBox5Choice(platform::TDataSet& record, std::string_view field) {
    const std::vector<std::string_view> group = formkit::ExclusiveGroupOf(kQDescription, field);
    if (group.empty()) return;
    const platform::TField* changed = record.FindField(field);
    if (changed == nullptr || changed->IsNull() || !changed->AsBoolean()) return;
    for (const std::string_view other : group) {
        if (other == field) continue;
        // Only a column still set is written, so the change does not come
        // back here without end.
        if (platform::TField* column = record.FindField(other); column != nullptr && column->AsBoolean())
            column->SetAsBoolean(false);
    }
}

std::vector<std::string> SaSourceLines(const formkit::RecordView& record) {
    const auto set = std::count_if(std::begin(kSaBox5Columns), std::end(kSaBox5Columns),
                                   [&record](std::string_view column) { return record.Flag(column); });
    if (set > 1) return {std::string(kSaSeveralSources)};
    if (set == 0) return {std::string(kSaNoSource)};
    return {};
}

std::string RecipientCityLine(const formkit::RecordView& record) {
    if (record.Flag("Foreign")) return platform::TrimStr(record.Text("Street3"));
    return platform::TrimStr(datamodel::FormatCityStateZip40(record.Text("City"), record.Text("State"),
                                                             record.Text("Zip"), record.Text("ZipExt")));
}

std::string QFmvText(const formkit::RecordView& record) {
    const int64_t fmv = record.Amount("FMV");
    if (fmv == 0) return {};
    return formkit::FormatAmount(formkit::AmountZeroRules{}, kQFmvPicture, platform::Currency::FromScaled(fmv)) +
           std::string(kQFmvWords);
}

std::string QDistributionCodeText(const formkit::RecordView& record) {
    const std::string code = platform::TrimStr(record.Text("DistCode"));
    return code.empty() ? std::string() : std::string(kQCodeWords) + code;
}

void QHooks::FieldChanged(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                          std::string_view field) const {
    KeepOneBox5Choice(record, field);
}

std::optional<std::string> QHooks::TokenValue(const formkit::RecordView& record, const formkit::RecordView& /*client*/,
                                              const formkit::FormDescription& /*form*/,
                                              std::string_view token) const {
    if (token == "~S.4") return RecipientCityLine(record);
    if (token == "~FMV") return QFmvText(record);
    if (token == "~DCODE") return QDistributionCodeText(record);
    return std::nullopt;
}

bool QHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    return field == "DistCode" && OpenBoxHelp(context, field);
}

void SaHooks::VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                          std::vector<std::string>& lines) const {
    for (std::string& line : SaSourceLines(record)) lines.push_back(std::move(line));
}

std::optional<std::string> SaHooks::TokenValue(const formkit::RecordView& record, const formkit::RecordView& /*client*/,
                                               const formkit::FormDescription& /*form*/,
                                               std::string_view token) const {
    if (token == "~S.4") return RecipientCityLine(record);
    return std::nullopt;
}

std::optional<formkit::EntryCheckFailure> SaHooks::CheckPost(platform::TDataSet& record,
                                                             const formkit::FormDescription& /*form*/,
                                                             const formkit::PostCheckContext& context) const {
    // A client that is not a correction client had the code asked for
    // among the entry checks, before its state.
    if (!context.ClientText || context.ClientText("CorrectedReturns") != "True") return std::nullopt;
    const platform::TField* code = record.FindField("DistributionCode");
    if (code != nullptr && !platform::TrimStr(code->AsString()).empty()) return std::nullopt;
    formkit::EntryCheckFailure failure;
    failure.Check = formkit::EntryCheck::RequiredText;
    failure.Text = std::string(kSaCodeRequired);
    failure.FocusField = "DistributionCode";
    return failure;
}

bool SaHooks::BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const {
    return field == "DistributionCode" && OpenBoxHelp(context, field);
}

} // namespace forms::retirement

// The 1098 window's hooks (see form_1098_hooks.h).
#include "forms/mortgage/form_1098_hooks.h"

#include "forms/mortgage/apportioned_shares.h"
#include "forms/mortgage/coop_commands.h"
#include "forms/mortgage/coop_entry_checks.h"
#include "forms/mortgage/coop_share.h"
#include "forms/mortgage/form_1098_import_checks.h"
#include "forms/mortgage/owner_button.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/number_text.h"
#include "platform/text/trim.h"
#include "quillory/tax_year.h"

#include <exception>
#include <string>

namespace forms::mortgage {
namespace {

// The first and last day of the tax year `taxYear` ("2024"); nullopt when
// it is no year.
std::optional<std::pair<double, double>> YearDays(std::string_view taxYear) {
    // `stoi` throws on text with no leading digits and on a number too large for int, and the
    // catch turns both into nullopt, which makes CheckPost skip its checks. Leading digits are
    // enough: "2024x" still reads as 2024.
    try {
        const int year = std::stoi(platform::TrimStr(taxYear));
        return std::pair{platform::EncodeDate(year, 1, 1), platform::EncodeDate(year, 12, 31)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// The header's extern declaration gives this const object external linkage; without it, a const at
// namespace scope would be private to this source file. The object holds no data, so the hooks
// work only on their arguments and the program's tax year.
const Form1098Hooks k1098Hooks;

void Form1098Hooks::BeforePost(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                               bool /*stampsOnly*/) const {
    // The null test is needed besides the comparison: a null count is read as 0, so if the stored
    // form of 0 were 0 the comparison alone would leave the field null. A count that is already in
    // its stored form is not written again. `stampsOnly` is ignored, so the count is settled at
    // those posts too.
    platform::TField& count = record.FieldByName("NumProperties");
    const int32_t typed = count.IsNull() ? 0 : count.AsInteger();
    if (count.IsNull() || StoredNumProperties(typed) != typed) count.SetAsInteger(StoredNumProperties(typed));
}

std::optional<formkit::EntryCheckFailure> Form1098Hooks::CheckPost(platform::TDataSet& record,
                                                                   const formkit::FormDescription& /*form*/,
                                                                   const formkit::PostCheckContext& context) const {
    // The client's total of shares decides whether the checks apply. Without a ClientText
    // callback, or with a total of zero or less, the post goes on and the record stays untouched.
    // The negated comparison also stops a NaN, which `<= 0` would let through.
    const double totalShares = context.ClientText ? CoopNumber(context.ClientText("T98TotalShares")) : 0;
    if (!(totalShares > 0)) return std::nullopt;
    const std::optional<std::pair<double, double>> year = YearDays(context.TaxYear);
    if (!year) return std::nullopt;
    // A null field is handed to the checks as "0", so it is treated like a typed zero.
    const auto text = [&record](const char* field) {
        const platform::TField& value = record.FieldByName(field);
        return value.IsNull() ? std::string("0") : value.AsString();
    };
    // The entry is read before the two writes below, so FirstCoopRefusal judges what was typed and
    // not the zeros that replace it.
    const CoopEntry entry{.from = PeriodDate(record, "OwnedFrom"), .to = PeriodDate(record, "OwnedTo"),
                          .shares = text("TotalShares"), .maintenance = text("MntPaidPct")};
    // A text that is no number is stored as 0.
    if (CoopNumber(entry.shares) == 0) record.FieldByName("TotalShares").SetAsFloat(0);
    // Both zero writes come before the refusal test, so they stay in the record even when the post
    // is then refused. A null field passes here as "0" too and ends up holding 0.
    if (CoopNumber(entry.maintenance) == 0) record.FieldByName("MntPaidPct").SetAsFloat(0);
    // Only one refusal is reported per post; its field receives the focus, and a further fault
    // shows at the next attempt.
    const std::optional<CoopRefusal> refusal =
        FirstCoopRefusal(entry, {.yearStart = year->first, .yearEnd = year->second, .totalShares = totalShares});
    if (!refusal) return std::nullopt;
    formkit::EntryCheckFailure failure;
    failure.Text = refusal->message;
    failure.FocusField = refusal->field;
    return failure;
}

void Form1098Hooks::VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                std::vector<std::string>& lines) const {
    // With the indicator set no address is asked for. Otherwise one address line with more than
    // blanks is enough, whichever of the five it is.
    if (record.Flag("PropertyIndicator")) return;
    for (const char* field : {"PropertyAddress1", "PropertyAddress2", "PropertyAddress3", "PropertyAddress4",
                              "PropertyAddress5"})
        if (!platform::TrimStr(record.Text(field)).empty()) return;
    // Verify puts the return's "ID # n: " before each line.
    lines.emplace_back(kPropertyNotSpecified);
}

std::span<const formkit::FormMenuItem> Form1098Hooks::MenuItems() const { return CoopMenuItems(); }

void Form1098Hooks::TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                                const formkit::FormDescription& /*form*/) const {
    double shares = 0;
    // The sum starts at the row `returns` stands on and leaves it at the end, so the caller must
    // place it on the first return beforehand. With no rows the total is worked out from 0.
    // RoundedShareTotal is applied once, to the finished sum.
    for (; !returns.Eof(); returns.Next()) shares += ApportionedShares(returns);
    record.FieldByName("TotalShares").SetAsFloat(RoundedShareTotal(shares));
}

void Form1098Hooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    ApplyOwnerStartValues(window, record);
}

void Form1098Hooks::Created(formkit::TTaxChild& window) const { AddOwnerButton(window); }

void Form1098Hooks::WindowStateChanged(formkit::TTaxChild& window) const { FollowOwnerButton(window); }

bool Form1098Hooks::SaveStartsNext(const formkit::TTaxChild& window) const { return !AddingOwnerRecord(window); }

namespace {
// The program's tax year.
int ProgramYear() { return std::stoi(std::string(quillory::kTaxYear)); }
} // namespace

bool Form1098Hooks::RollForwardSkips(const platform::TDataSet& prior, const formkit::FormDescription& /*form*/) const {
    const std::optional<double> to = PeriodDate(prior, "OwnedTo");
    // The casts drop the time of day, so whole days are compared. With program year 2025, a return
    // ending 12/31/2024 at 18:00 is rolled, while one ending 12/30/2024 or having no end date is
    // skipped.
    return !to || static_cast<int64_t>(*to) != static_cast<int64_t>(platform::EncodeDate(ProgramYear() - 1, 12, 31));
}

void Form1098Hooks::RollForwardRecord(const formkit::RecordView& /*prior*/, platform::TDataSet& record,
                                      const formkit::FormDescription& /*form*/) const {
    // Both dates are overwritten whatever the prior return held. The fields are only set here;
    // posting the record is left to the caller.
    const int year = ProgramYear();
    record.FieldByName("OwnedFrom").SetAsDateTime(platform::EncodeDate(year, 1, 1));
    record.FieldByName("OwnedTo").SetAsDateTime(platform::EncodeDate(year, 12, 31));
}

namespace {
// The tax year of an import: the client's, else the program's.
int32_t Form1098ImportYear(int32_t taxYear) { return taxYear > 0 ? taxYear : ProgramYear(); }
} // namespace

void Form1098Hooks::CheckImportLine(std::span<const std::string> fields, const formkit::FormDescription& /*form*/,
                                    int32_t taxYear) const {
    // A refused line leaves as the EBadImportData exception; a plain return means the line passed.
    Check1098ImportLine(fields, Form1098ImportYear(taxYear));
}

std::vector<std::string> Form1098Hooks::ImportMerge(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                                                    std::span<const std::string> fields,
                                                    const formkit::TextImportMergeContext& context) const {
    // A line merged into an existing return must not reset its period, property count or
    // acquisition date.
    if (!context.NewReturn) return {};
    int32_t clientYear = 0;
    // A missing client, or a tax year text that is no number, ends as 0, which Form1098ImportYear
    // replaces with the program's year. The reset keeps the result from depending on what a failed
    // conversion leaves in the variable.
    if (context.Client != nullptr && !platform::TryStrToInt(platform::TrimStr(context.Client->Text("TaxYear")), clientYear))
        clientYear = 0;
    Complete1098ImportedReturn(record, fields, Form1098ImportYear(clientYear));
    return {};
}

} // namespace forms::mortgage

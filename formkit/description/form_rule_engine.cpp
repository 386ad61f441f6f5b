// The rule engine: each kind of row read once for the post and for Verify
// (see form_rule_engine.h).
#include "formkit/description/form_rule_engine.h"

#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "platform/base/format.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

namespace formkit {
namespace {

// Used wherever a missing text fails a row or stands for a missing date. The rows that need the
// text itself, such as duplicate texts and listed codes, trim it and test for empty instead.
bool RuleBlank(std::string_view text) { return !datamodel::HasText(text); }

// Half a cent in ten-thousandths: two amounts closer than that agree.
constexpr int64_t kRuleBalanceTolerance = 50;

// Whether `column` is one of the form's signed amounts, by its name in
// upper case.
bool RuleSignedAmount(const FormDescription& form, std::string_view column) {
    // Both sides are put in upper case, so the case in which a form spells a signed amount does
    // not matter here. The NegativeAmounts row's own `among` list is matched exactly as written.
    const std::string name = platform::AnsiUpperCase(column);
    return std::any_of(form.totals.signedAmounts.begin(), form.totals.signedAmounts.end(),
                       [&name](std::string_view signedAmount) { return platform::AnsiUpperCase(signedAmount) == name; });
}

// RuleRuns is a bit mask: Both (3) shares a bit with Post (1) and with Verify (2), while Post &
// Verify gives 0. A new place to run needs its own bit.
bool RuleRunsAt(const FormRule& rule, RuleRuns where) {
    return (static_cast<uint8_t>(rule.runs) & static_cast<uint8_t>(where)) != 0;
}

// What one return offers the rules, whichever side reads it.
struct RuleRecord {
    // These functions hold references to the view or source they were built from, so a record must
    // not outlive it. Both callers build one on the stack for a single pass over the rules.
    std::function<std::string(std::string_view)> Text;
    std::function<bool(std::string_view)> Flag;
    // Amounts are whole numbers in ten-thousandths, the unit of kRuleBalanceTolerance, so
    // comparisons and sums are exact: 12.34 is 123400.
    std::function<int64_t(std::string_view)> Amount;
    std::function<bool(std::string_view)> HasDate;
};

int64_t RuleAmountOfText(std::string_view text) {
    try {
        return datamodel::TextToAmount(text, false).Scaled();
    } catch (const std::exception&) {
        // A text that cannot be read as an amount counts as 0 instead of ending the post with an
        // exception. The amount rows then treat it like an empty box.
        return 0;
    }
}

// Whether a whole-number column's text is a number below zero.
bool RuleCountBelowZero(std::string_view text) {
    // A minus sign alone is not enough; some digit from 1 to 9 must follow. "-3" is below zero,
    // while "-0" and "-" are not.
    const std::string trimmed = platform::TrimStr(text);
    return trimmed.size() > 1 && trimmed[0] == '-' &&
           std::any_of(trimmed.begin() + 1, trimmed.end(), [](char c) { return c >= '1' && c <= '9'; });
}

// The entry side may leave out any of its functions: a missing Text reads empty, a missing Flag
// false, and Amount and HasDate are then worked out from the column's text.
RuleRecord RuleRecordOf(const EntryRecordView& view) {
    RuleRecord record;
    record.Text = [&view](std::string_view field) { return view.Text ? view.Text(field) : std::string(); };
    record.Flag = [&view](std::string_view field) { return view.Flag ? view.Flag(field) : false; };
    // The text function is copied into the lambda because `record` is a local that is returned; a
    // reference to it could dangle. The copy still refers to `view`.
    record.Amount = [&view, text = record.Text](std::string_view field) {
        return view.Amount ? view.Amount(field) : RuleAmountOfText(text(field));
    };
    record.HasDate = [&view, text = record.Text](std::string_view field) {
        return view.HasDate ? view.HasDate(field) : !RuleBlank(text(field));
    };
    return record;
}

// The four functions are given by position, so their order must follow the members of RuleRecord.
// Flag and HasDate have the same type, and the compiler would not notice if they were exchanged.
RuleRecord RuleRecordOf(const VerifyReturnSource& returns) {
    return {[&returns](std::string_view field) { return returns.Text(field); },
            [&returns](std::string_view field) { return returns.Flag(field); },
            [&returns](std::string_view field) { return returns.AmountOf(field); },
            [&returns](std::string_view field) { return returns.HasDate(field); }};
}

// Whether the return fails a row whose reading is the same at the post and
// in Verify. The correction rows hold only on a form with both correction
// columns (`roles`).
bool RuleFails(const FormRule& rule, const RuleRecord& record, bool correctionClient, const RoleColumns& roles) {
    switch (rule.kind) {
    case RuleKind::CorrectionMissing:
        return HasCorrections(roles) && correctionClient && !record.Flag(roles.correctedG) &&
               !record.Flag(roles.correctedC);
    case RuleKind::CorrectionMarked:
        return HasCorrections(roles) && !correctionClient &&
               (record.Flag(roles.correctedG) || record.Flag(roles.correctedC));
    case RuleKind::RequiredText:
        return !(rule.domesticOnly && record.Flag("Foreign")) && RuleBlank(record.Text(rule.columns[0]));
    case RuleKind::RequiredDate:
        return !(rule.domesticOnly && record.Flag("Foreign")) && !record.HasDate(rule.columns[0]);
    case RuleKind::DetailNotAboveTotal:
        return record.Amount(rule.columns[0]) > record.Amount(rule.columns[1]);
    case RuleKind::RequiredAnyText:
        // One column with text is enough to pass; the row fails only when all of them are blank.
        return std::all_of(rule.among.begin(), rule.among.end(),
                           [&record](std::string_view column) { return RuleBlank(record.Text(column)); });
    case RuleKind::DistinctTexts: {
        std::vector<std::string> texts;
        for (const std::string_view column : rule.among)
            if (std::string text = platform::TrimStr(record.Text(column)); !text.empty())
                texts.push_back(std::move(text));
        // Sorting brings equal texts together, so comparing neighbours finds every duplicate: "A",
        // "B", "A" becomes "A", "A", "B". The comparison is by exact case.
        std::sort(texts.begin(), texts.end());
        return std::adjacent_find(texts.begin(), texts.end()) != texts.end();
    }
    case RuleKind::TextForAmount:
        // This is Verify's reading, where a negative amount also needs its text. The post tests
        // the amount itself in RuleAtPost and asks only above zero.
        return record.Amount(rule.columns[1]) != 0 && RuleBlank(record.Text(rule.columns[0]));
    case RuleKind::SumBalance: {
        int64_t sum = 0;
        for (const std::string_view column : rule.among) sum += record.Amount(column);
        const int64_t difference = sum - record.Amount(rule.columns[0]);
        // The tolerance works in both directions and its limit still passes: a difference of 50 or
        // -50 balances, 51 or -51 fails.
        return difference > kRuleBalanceTolerance || difference < -kRuleBalanceTolerance;
    }
    case RuleKind::CodeInList: {
        const std::string code = platform::TrimStr(record.Text(rule.columns[0]));
        return !code.empty() && std::find(rule.among.begin(), rule.among.end(), code) == rule.among.end();
    }
    // The kinds that end here read the TIN, the client or a whole list of columns. Their callers
    // handle them directly, so a new kind needs a case here or in both callers.
    default:
        return false;
    }
}

std::string RulePostText(const FormRule& rule) {
    return std::string(rule.postResource != 0 ? datamodel::LoadStr(rule.postResource) : rule.postText);
}

// The failure takes its own copies of the text and the field name. A row whose `postResource` is 0
// passes that 0 on as Resource, and its Text comes from `postText`.
EntryCheckFailure RuleFailure(EntryCheck check, const FormRule& rule, std::string_view focusField) {
    EntryCheckFailure failure;
    failure.Check = check;
    failure.Resource = rule.postResource;
    failure.Text = RulePostText(rule);
    failure.FocusField = std::string(focusField);
    return failure;
}

EntryCheckFailure RuleTaxpayerIdFailure(EntryCheck check, const FormRule& rule, std::string_view focusField,
                                        bool dropDown) {
    EntryCheckFailure failure = RuleFailure(check, rule, focusField);
    failure.Message = EntryMessage::TaxpayerIdBox;
    failure.Caption = std::string(datamodel::LoadStr(datamodel::kStrTaxpayerIdError));
    failure.DropDown = dropDown;
    return failure;
}

// Stops at the first blank column, so the order of `form.required` decides which one the user is
// asked for. The test needs Text only, and a column of blanks counts as empty.
std::optional<EntryCheckFailure> RuleRequiredTexts(const FormDescription& form, const RuleRecord& record,
                                                   const EntryCheckContext& context) {
    const bool foreign = record.Flag("Foreign");
    for (const RequiredText& required : form.required) {
        if (required.domesticOnly && foreign) continue;
        // A client flag named by the entry waives the column while it is set. Without a ClientFlag
        // function nothing is waived and the text stays required.
        if (!required.unlessClientFlag.empty() && context.ClientFlag && context.ClientFlag(required.unlessClientFlag))
            continue;
        if (!platform::TrimStr(record.Text(required.field)).empty()) continue;
        EntryCheckFailure failure;
        failure.Check = EntryCheck::RequiredText;
        failure.Resource = datamodel::kStrFieldRequiresInput;
        failure.Text = platform::Format(datamodel::LoadStr(failure.Resource), required.caption);
        failure.FocusField = std::string(required.field);
        return failure;
    }
    return std::nullopt;
}

std::optional<EntryCheckFailure> RuleAtPost(const FormDescription& form, const FormRule& rule,
                                            const RuleRecord& record, const EntryCheckContext& context) {
    // The TIN and its type come from the context, not from the record's columns, so these rows
    // judge what the edit boxes hold.
    const std::string tin = platform::TrimStr(context.TinText);
    const bool notAvailable = context.TinTypeText == "N/A";
    switch (rule.kind) {
    case RuleKind::CorrectionMissing:
        if (!RuleFails(rule, record, context.CorrectionClient, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::CorrectionType, rule, form.roles.correctedG);
    case RuleKind::CorrectionMarked:
        if (!RuleFails(rule, record, context.CorrectionClient, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::CorrectionType, rule, form.roles.correctedG);
    case RuleKind::TinMissing:
        if (!tin.empty() || notAvailable) return std::nullopt;
        return RuleTaxpayerIdFailure(EntryCheck::TinMissing, rule, "TIN", false);
    case RuleKind::TinTypeNeeded:
        if (tin.empty() || !notAvailable) return std::nullopt;
        return RuleTaxpayerIdFailure(EntryCheck::TinTypeNeeded, rule, "TINType", true);
    case RuleKind::TinInvalid: {
        // Only digits count, so dashes do no harm: "12-3456789" has nine and passes, "12-345678"
        // has eight and fails. An empty TIN is left to the TinMissing row, which lets it pass for
        // type "N/A".
        const auto digits = std::count_if(tin.begin(), tin.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (tin.empty() || digits >= 9) return std::nullopt;
        return RuleTaxpayerIdFailure(EntryCheck::TinTooShort, rule, "TIN", false);
    }
    case RuleKind::RequiredTexts:
        if (context.CorrectionClient) return std::nullopt;
        return RuleRequiredTexts(form, record, context);
    case RuleKind::RequiredText:
        // The `false` stands for the correction client, which RuleFails reads only for the two
        // correction kinds. The exemption of correction clients is therefore tested here, before
        // the call.
        if (context.CorrectionClient || !RuleFails(rule, record, false, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::RequiredText, rule, rule.columns[0]);
    case RuleKind::RequiredDate:
        if (!RuleFails(rule, record, false, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::RequiredDate, rule, rule.columns[0]);
    case RuleKind::DetailNotAboveTotal:
        if (!RuleFails(rule, record, false, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::DetailAboveTotal, rule, rule.columns[0]);
    case RuleKind::RequiredAnyText:
        // `front()` below needs at least one column, so a row with an empty `among` passes at the
        // post.
        if (context.CorrectionClient || rule.among.empty() || !RuleFails(rule, record, false, form.roles))
            return std::nullopt;
        return RuleFailure(EntryCheck::RequiredText, rule, rule.among.front());
    case RuleKind::DistinctTexts:
        if (rule.among.empty() || !RuleFails(rule, record, false, form.roles)) return std::nullopt;
        return RuleFailure(EntryCheck::DuplicateText, rule, rule.among.front());
    case RuleKind::TextForAmount:
        if (record.Amount(rule.columns[1]) <= 0 || !RuleBlank(record.Text(rule.columns[0]))) return std::nullopt;
        return RuleFailure(EntryCheck::RequiredText, rule, rule.columns[0]);
    // These kinds never stop a post, even in a row whose `runs` is left at Both.
    // ClearTextForZeroAmount acts through PostClearedTexts instead.
    case RuleKind::CfspCode:
    case RuleKind::NegativeAmounts:
    case RuleKind::SumBalance:
    case RuleKind::ClearTextForZeroAmount:
    case RuleKind::NegativeCounts:
    case RuleKind::CodeInList:
    case RuleKind::FormLines:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<EntryCheckFailure> FirstFailingRule(const FormDescription& form, const EntryRecordView& view,
                                                  const EntryCheckContext& context) {
    const RuleRecord record = RuleRecordOf(view);
    for (const FormRule& rule : form.rules) {
        if (!RuleRunsAt(rule, RuleRuns::Post)) continue;
        // The first failure ends the walk, so the order of the rows decides which message appears
        // when several fail.
        if (std::optional<EntryCheckFailure> failure = RuleAtPost(form, rule, record, context)) return failure;
    }
    return std::nullopt;
}

// The views returned point at the names in the form's rows, not into the record, so they stay
// valid while the description does. `runs` is not consulted, and a text of only blanks is cleared
// too, since the test is for empty.
std::vector<std::string_view> PostClearedTexts(const FormDescription& form, const EntryRecordView& view) {
    const RuleRecord record = RuleRecordOf(view);
    std::vector<std::string_view> cleared;
    for (const FormRule& rule : form.rules)
        if (rule.kind == RuleKind::ClearTextForZeroAmount && record.Amount(rule.columns[1]) == 0 &&
            !record.Text(rule.columns[0]).empty())
            cleared.push_back(rule.columns[0]);
    return cleared;
}

bool RulesPlaceFormLines(const FormDescription& form) {
    return std::any_of(form.rules.begin(), form.rules.end(),
                       [](const FormRule& rule) { return rule.kind == RuleKind::FormLines; });
}

void VerifyRuleLines(const FormDescription& form, const VerifyClient& client, const VerifyReturnSource& returns,
                     std::span<const std::string_view> currencyColumns, int32_t& missingTins,
                     const std::function<void(std::string_view text)>& line,
                     const std::function<void()>& formLines) {
    const RuleRecord record = RuleRecordOf(returns);
    for (const FormRule& rule : form.rules) {
        // Handled before the filter below because a FormLines row has no `verifyText` and would be
        // skipped there.
        if (rule.kind == RuleKind::FormLines) {
            if (formLines) formLines();
            continue;
        }
        if (!RuleRunsAt(rule, RuleRuns::Verify) || rule.verifyText.empty()) continue;
        switch (rule.kind) {
        case RuleKind::TinMissing:
            // `break` leaves only the switch; the walk goes on, because Verify reports every
            // failing row and not just the first.
            if (!RuleBlank(returns.Tin())) break;
            ++missingTins;
            line(rule.verifyText);
            break;
        case RuleKind::TinInvalid: {
            // A TIN of fewer than nine digits, or with other characters, is
            // named as it is stored.
            const std::string tin = returns.Tin();
            if (datamodel::IsInvalidTIN(tin)) line(platform::Format(rule.verifyText, tin));
            break;
        }
        case RuleKind::CfspCode:
            if (client.CFSP && HasCfspBox(form) && RuleBlank(returns.Text("CFSP"))) line(rule.verifyText);
            break;
        case RuleKind::NegativeAmounts: {
            // The columns of `among` first, in its order, then the others in
            // the table's order.
            const auto listed = [&rule](std::string_view column) {
                return std::find(rule.among.begin(), rule.among.end(), column) != rule.among.end();
            };
            // `i` is both the position in `currencyColumns` and the index of the stored amount, so
            // the two must keep the same order. Signed amounts may be negative and are passed
            // over.
            const auto check = [&](std::size_t i) {
                if (returns.Amount(i) < 0 && !RuleSignedAmount(form, currencyColumns[i]))
                    line(platform::Format(rule.verifyText, currencyColumns[i]));
            };
            // With `among` {C} and the columns A, B, C, all negative, the lines come out as C, A,
            // B. The second loop skips listed columns so that none is reported again.
            for (const std::string_view column : rule.among)
                for (std::size_t i = 0; i < currencyColumns.size(); ++i)
                    if (currencyColumns[i] == column) check(i);
            for (std::size_t i = 0; i < currencyColumns.size(); ++i)
                if (!listed(currencyColumns[i])) check(i);
            break;
        }
        case RuleKind::NegativeCounts:
            for (const std::string_view column : rule.among)
                if (RuleCountBelowZero(record.Text(column)))
                    line(platform::Format(rule.verifyText, "\"" + std::string(column) + "\""));
            break;
        case RuleKind::CodeInList:
            if (RuleFails(rule, record, client.CorrectedReturns, form.roles))
                line(platform::Format(rule.verifyText, platform::TrimStr(returns.Text(rule.columns[0]))));
            break;
        // These kinds concern only the post and write no line here, even with a `verifyText` and
        // `runs` at Both.
        case RuleKind::TinTypeNeeded:
        case RuleKind::RequiredTexts:
        case RuleKind::ClearTextForZeroAmount:
            break;
        default:
            // The correction client matters here only to the two correction kinds. Required texts
            // are reported for such a client as well, although the post does not ask for them.
            if (RuleFails(rule, record, client.CorrectedReturns, form.roles)) line(rule.verifyText);
            break;
        }
    }
}

} // namespace formkit

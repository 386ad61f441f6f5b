// The rules a return is held to, as rows of its form's description: what
// the post refuses and what Verify reports, each rule with its kind, the
// columns it reads and its messages. One engine (form_rule_engine.h) runs a
// form's list for the post's checks and for Verify alike, so that a rule
// written once is checked at entry and reported for the stored returns.
//
// The 1099 forms share their first rows: the correction rows
// (k1099CorrectionRules) and the payee rows (k1099PayeeRules), together
// k1099Rules. A form that adds its own rows joins the lists in the order
// its checks run, for example
//   constexpr auto kARules = JoinRules(k1099CorrectionRules, kADateRule, k1099PayeeRules);
//
// Constant data; any thread.
#pragma once

#include "datamodel/string_resources.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace formkit {

// What a rule checks. Where the post and Verify read a rule differently,
// the kind says so.
enum class RuleKind : uint8_t {
    // A correction client's return with neither correction indicator.
    CorrectionMissing,
    // A return marked corrected while the client is not a correction
    // client.
    CorrectionMarked,
    // Post: the TIN edit blank while the TIN type is not "N/A". Verify: a
    // blank TIN, counted among the missing TINs of the summary.
    TinMissing,
    // Post: a TIN typed with the TIN type "N/A".
    TinTypeNeeded,
    // Post: a TIN of fewer than nine digits. Verify: a TIN that is not
    // valid, named in the line ("%s").
    TinInvalid,
    // Post: the description's `required` texts in their order, not for a
    // correction client.
    RequiredTexts,
    // `columns[0]` blank (with `domesticOnly`, only for a domestic
    // address); at the post not for a correction client.
    RequiredText,
    // Verify: a blank CFSP code of a client in the combined program, on a
    // form with a CFSP box.
    CfspCode,
    // Verify: each stored currency column below zero, named in the line;
    // the columns of `among` first, in that order, then the others in the
    // table's order.
    NegativeAmounts,
    // `columns[0]` holds no date (empty or the zero date); also for a
    // correction client.
    RequiredDate,
    // The amount of `columns[0]` (a detail box) above that of `columns[1]`
    // (its total); equal amounts pass, negative ones compare as they are.
    DetailNotAboveTotal,
    // Every column of `among` blank (the lines of a description); at the
    // post not for a correction client.
    RequiredAnyText,
    // Two columns of `among` hold the same non-blank text (trimmed, case
    // as typed): the codes of a list of coded amounts, each code once.
    DistinctTexts,
    // The text `columns[0]` blank while the amount of `columns[1]` is above
    // zero (at the post) or not zero (in Verify): the tax year an amount is
    // for.
    TextForAmount,
    // Verify: the amounts of `among` added up differ from the amount of
    // `columns[0]` by more than half a cent (the months of a yearly total).
    SumBalance,
    // Post: `columns[0]` (a code kept with an amount) emptied while the
    // amount of `columns[1]` is zero. It runs at every post that stamps the
    // return, those of imports and printing included, so that a code never
    // stays without its amount.
    ClearTextForZeroAmount,
    // Verify: each whole-number column of `among` below zero, named in the
    // line ("%s" the column's name in double quotation marks).
    NegativeCounts,
    // Verify: `columns[0]` holds a code (trimmed, not blank) that is not
    // one of `among`, named in the line ("%s"); a blank code passes. The
    // post leaves it to the box, whose editor takes only the listed codes.
    CodeInList,
    // Verify: the form's own lines (its hooks' VerifyExtra) at this place
    // in the order; a form without this row has them after every rule.
    FormLines,
};

// Where a rule runs: at the post, in Verify, or both.
enum class RuleRuns : uint8_t { Post = 1, Verify = 2, Both = 3 };

struct FormRule {
    RuleKind kind = RuleKind::RequiredText;
    RuleRuns runs = RuleRuns::Both;
    // The columns the rule reads; the post focuses the control of the
    // first.
    std::array<std::string_view, 2> columns = {};
    // The post's message: the string resource's text, or with resource 0
    // `postText` (the error box adds the final period).
    int32_t postResource = 0;
    std::string_view postText = {};
    // Verify's line after "ID # %d: ".
    std::string_view verifyText = {};
    // Only for a return whose address is not foreign.
    bool domesticOnly = false;
    // RequiredAnyText: the columns of which one must hold a text;
    // DistinctTexts: the columns whose texts differ; SumBalance: the
    // columns added up; CodeInList: the codes allowed; NegativeAmounts:
    // the columns reported first, in their order.
    std::span<const std::string_view> among = {};
};

// Our own text for a TIN of fewer than nine digits.
inline constexpr std::string_view kEntryTinTooShortText = "A taxpayer id must have nine digits.";

// The correction rows of every 1099 form.
inline constexpr FormRule k1099CorrectionRules[] = {
    {.kind = RuleKind::CorrectionMissing, .postResource = datamodel::kStrSpecifyCorrectionType,
     .verifyText = "Client is marked for corrections but return is not"},
    {.kind = RuleKind::CorrectionMarked, .runs = RuleRuns::Verify,
     .verifyText = "Return is marked CORRECTED but client is not a correction client"},
};

// The payee rows of every 1099 form: the TIN, the required texts, the
// payee's name and address, the CFSP code and the negative amounts.
inline constexpr FormRule k1099PayeeRules[] = {
    {.kind = RuleKind::TinMissing, .postResource = datamodel::kStrTinNotAvailable,
     .verifyText = "Taxpayer ID (TIN) not specified"},
    {.kind = RuleKind::TinTypeNeeded, .runs = RuleRuns::Post, .postResource = datamodel::kStrTinTypeRequired},
    {.kind = RuleKind::TinInvalid, .postText = kEntryTinTooShortText,
     .verifyText = "Taxpayer ID (TIN) \"%s\" is not valid"},
    {.kind = RuleKind::RequiredTexts, .runs = RuleRuns::Post},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"Name1"},
     .verifyText = "Name line 1 required"},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"Street"},
     .verifyText = "Street address line 1 required"},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"City"}, .verifyText = "City required",
     .domesticOnly = true},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"State"}, .verifyText = "State required",
     .domesticOnly = true},
    {.kind = RuleKind::RequiredText, .runs = RuleRuns::Verify, .columns = {"Zip"}, .verifyText = "Zip Code required",
     .domesticOnly = true},
    {.kind = RuleKind::CfspCode, .runs = RuleRuns::Verify,
     .verifyText = "A Combined Federal State Code (CFSP) may be required"},
    {.kind = RuleKind::NegativeAmounts, .runs = RuleRuns::Verify, .verifyText = "Field \"%s\" must not be negative"},
};

namespace rules_internal {
template <class List>
struct RuleCount;
template <std::size_t N>
struct RuleCount<FormRule[N]> : std::integral_constant<std::size_t, N> {};
template <std::size_t N>
struct RuleCount<std::array<FormRule, N>> : std::integral_constant<std::size_t, N> {};
} // namespace rules_internal

// The rows of `lists` one list after the other (C arrays or std::arrays of
// rules), as one constant list.
template <class... Lists>
constexpr auto JoinRules(const Lists&... lists) {
    std::array<FormRule, (rules_internal::RuleCount<Lists>::value + ...)> joined{};
    std::size_t at = 0;
    (
        [&] {
            for (const FormRule& rule : lists) joined[at++] = rule;
        }(),
        ...);
    return joined;
}

// `Count` rows of `list` from row `First`, as one constant list to join.
template <std::size_t First, std::size_t Count, class List>
constexpr auto RuleRows(const List& list) {
    static_assert(First + Count <= rules_internal::RuleCount<List>::value, "rows beyond the list");
    std::array<FormRule, Count> rows{};
    for (std::size_t i = 0; i < Count; ++i) rows[i] = list[First + i];
    return rows;
}

// The row that places the form's own Verify lines.
inline constexpr FormRule kFormLinesRule[] = {{.kind = RuleKind::FormLines, .runs = RuleRuns::Verify}};

// The rules every 1099 form starts with.
inline constexpr auto k1099Rules = JoinRules(k1099CorrectionRules, k1099PayeeRules);

} // namespace formkit

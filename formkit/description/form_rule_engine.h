// The one engine that runs a form's rules (form_rules.h): at the post,
// the first row that the record being posted fails, with its message and
// the control to correct; in Verify, the line of each row that a stored
// return fails. Both read the same rows, so a rule and its Verify twin
// cannot drift apart.
//
// Pure functions; any thread.
#pragma once

#include "formkit/description/form_description.h"
#include "formkit/description/form_verify.h"
#include "formkit/description/return_entry_checks.h"

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace formkit {

// The first row of `form.rules` that runs at the post and that `record`
// fails in `context`, as the failure the window shows; std::nullopt when
// all pass. Runs whatever BeforePostWork says (the caller decides).
std::optional<EntryCheckFailure> FirstFailingRule(const FormDescription& form, const EntryRecordView& record,
                                                  const EntryCheckContext& context);

// The columns that the post of `record` empties (the rows of kind
// ClearTextForZeroAmount whose amount is zero and whose text is not empty),
// in the rows' order. The post runs them whenever it stamps the return,
// under an import or printing too.
std::vector<std::string_view> PostClearedTexts(const FormDescription& form, const EntryRecordView& record);

// The lines (without "ID # %d: ") of the rows of `form.rules` that run in
// Verify and that the current return of `returns` fails, in their order;
// `currencyColumns` are those bound by the walk (NegativeAmounts reads
// them by position), `missingTins` counts a return without a TIN. At a
// row of kind FormLines it calls `formLines` (when given), which writes the
// form's own lines there.
void VerifyRuleLines(const FormDescription& form, const VerifyClient& client, const VerifyReturnSource& returns,
                     std::span<const std::string_view> currencyColumns, int32_t& missingTins,
                     const std::function<void(std::string_view text)>& line,
                     const std::function<void()>& formLines = {});

// Whether `form.rules` places the form's own Verify lines (a FormLines row).
bool RulesPlaceFormLines(const FormDescription& form);

} // namespace formkit

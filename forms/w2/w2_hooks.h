// What the W-2 does that its description cannot say: the box 12 rules
// while a return is edited, the New Jersey box 14 defaults, box 1 copied
// into box 16, a cleared state line's amounts, and the Compute FICA items
// of the File and Tools menus.
//
// Constant; user-interface thread only, as the hooks' callers.
#pragma once

#include "formkit/description/form_hooks.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::w2 {

class W2Hooks final : public formkit::FormHooks {
public:
    // A box 12 code cleared zeroes its amount and an amount of 0 empties its
    // code; the address state "NJ" fills box 14; box 1 goes into the box 16
    // of the only state line; a state line cleared has its amounts cleared.
    void FieldChanged(platform::TDataSet& record, const formkit::FormDescription& form,
                      std::string_view field) const override;
    // The retirement plan reminder: a box 12 amount above 0 of a code that
    // needs the RET box while it is clear; RET ticked hides it.
    std::optional<formkit::FormBalloon> FieldBalloon(const formkit::RecordView& record,
                                                     const formkit::FormDescription& form,
                                                     std::string_view field) const override;
    // Totals' record: the box 14 lines' totals as currency text, and no
    // state on the first line.
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    // The W-3's totals record (w3_totals_record.h) over the returns marked
    // for the W-3.
    std::unique_ptr<formkit::RecordView> TransmittalRecord(const formkit::FormCommandContext& context) const override;
    // The State/Local Reporting Filter (state_local_dialog.h), a child of
    // the window kept from one session to the next: shown when `ask` and
    // the employer has state ids, else cleared; its Cancel cancels.
    std::optional<std::function<bool(const formkit::RecordView&)>> PrintFilter(
        const formkit::FormCommandContext& context, bool ask) const override;
    // The W-2 image tokens the list leaves to the hooks (w2_image_tokens.h).
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    // The W-2 image tokens that follow the program's settings.
    std::optional<std::string> SettingsTokenValue(const formkit::RecordView& record,
                                                  const datamodel::ProgramValues& program,
                                                  std::string_view token) const override;
    // Computer-drawn forms ("G" or any method the form prints by images)
    // are refused for an employer of the Northern Mariana Islands or Puerto
    // Rico: "GDI: " + "Employer's tax jurisdiction is not supported".
    bool PrintFormsReady(const formkit::FormCommandContext& context) const override;
    // File > Compute FICA (F6) and Tools > Compute FICA for All Employees...
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    // The box 11 button beside the box (nq_plans_command.h).
    void Created(formkit::TTaxChild& window) const override;
    // A roll forward's own step (w2_roll_forward.cpp): the "DE " and "DS "
    // box 14 lines always, box 12 codes the list still has, "applied for"
    // only without an SSN, nothing printed.
    void RollForwardRecord(const formkit::RecordView& prior, platform::TDataSet& record,
                           const formkit::FormDescription& form) const override;
    // The text import's merge of a line (w2_text_import_merge.cpp).
    std::vector<std::string> ImportMerge(platform::TDataSet& record, const formkit::FormDescription& form,
                                         std::span<const std::string> fields,
                                         const formkit::TextImportMergeContext& context) const override;
};

extern const W2Hooks kW2Hooks;

} // namespace forms::w2

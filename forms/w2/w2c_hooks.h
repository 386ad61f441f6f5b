// What the W-2c does that its description cannot say: its File and Tools
// items (the import of the filed W-2s, the swap of the previously reported
// and corrected columns, the W-3c options dialog kept with the window), a
// new return's year and first-return hint, the one-year check of Totals,
// the state ids of the state lines, the trimmed long last name and the
// marks of the boxes a return corrects.
//
// Constant; user-interface thread only, as the hooks' callers.
#pragma once

#include "formkit/description/form_hooks.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace forms::w2 {

inline constexpr std::string_view kW2cFetchHint =
    "You can retrieve an employee's W-2 by double clicking in the name or address area!";
inline constexpr std::string_view kW2cFetchHintCaption = "Did you know?";

class W2cHooks final : public formkit::FormHooks {
public:
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    // The W-3c options dialog (TfmW3COptions), made once with the window
    // and shown by File > W-3c Additional Information; the marks of the
    // boxes the return corrects (w2c_correction_marks.h).
    void Created(formkit::TTaxChild& window) const override;
    // The marks again over the window's own fills of its editors.
    void WindowStateChanged(formkit::TTaxChild& window) const override;
    // A last name longer than 16 characters once trimmed is stored
    // trimmed.
    void BeforePost(platform::TDataSet& record, const formkit::FormDescription& form,
                    bool stampsOnly) const override;
    // A box 14 correct line emptied while its previously reported line
    // remains keeps a blank (efile::kW2cBlankedLine), no longer no value:
    // the correction of the line to blank (efile/w2c_corrections.h). A
    // previously reported line emptied takes such a blank of its correct
    // line with it: both sides emptied, the line is one never typed in.
    void FieldChanged(platform::TDataSet& record, const formkit::FormDescription& form,
                      std::string_view field) const override;
    // Year: the year of the last W-2c of the table, or the client's tax
    // year in an empty table, where (outside imports) the hint tells how
    // to start from a filed W-2 when the client has W-2s.
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    // Refuses returns that correct more than one year (kW3cMixedYears).
    void BeforeTotals(const formkit::FormCommandContext& context, bool forSummary) const override;
    // The totals record shows the W-3c's sums (w3c_totals.h): each box
    // added over the returns that report it.
    void TotalsShown(platform::TDataSet& returns, platform::TDataSet& record,
                     const formkit::FormDescription& form) const override;
    // Leaving a state of a state line: a blank state empties its state id;
    // an empty state id takes the client's id for the state, when it has
    // one. A state id already typed is kept.
    void BoxLeft(const formkit::FormCommandContext& context, std::string_view field) const override;
    // A double click in the employee's name or address: the fetch of a
    // filed W-2 (w2c_fetch.h).
    bool BoxDoubleClicked(const formkit::FormCommandContext& context, std::string_view field) const override;
    // No print-and-mail file (w2c_file_offers.cpp).
    bool FileCommandOffered(const formkit::FormDescription& form, formkit::FileItem item) const override;
    // The text import's merge of a line (w2_text_import_merge.cpp).
    std::vector<std::string> ImportMerge(platform::TDataSet& record, const formkit::FormDescription& form,
                                         std::span<const std::string> fields,
                                         const formkit::TextImportMergeContext& context) const override;
    // The W-2c image tokens the list leaves to the hooks
    // (w2c_image_tokens.h).
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    // Print Forms: the W-3c options offer the states of the W-2c file,
    // first appearance first, as their reporting states.
    bool PrintFormsReady(const formkit::FormCommandContext& context) const override;
    // The W-3c: its options dialog first; anything but OK ends the run.
    bool BeforeSummaryPrint(const formkit::FormCommandContext& context) const override;
    // The W-3c's totals record (w3c_totals_record.h): the returns marked
    // for the W-3c of the options' reporting state, with the options.
    std::unique_ptr<formkit::RecordView> TransmittalRecord(const formkit::FormCommandContext& context) const override;
};

// The states of the previously reported and correct state lines of the
// returns of `returns` that are not void, each once, in order of first
// appearance; the cursor is put back where it stood.
std::vector<std::string> W2cReportingStates(platform::TDataSet& returns);

extern const W2cHooks kW2cHooks;

} // namespace forms::w2

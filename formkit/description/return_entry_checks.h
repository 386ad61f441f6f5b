// The checks a return passes before it is posted, as pure functions over a
// form's description, a read-only view of the record and what the window
// knows at that moment (the TIN and TIN-type controls' texts, the client,
// the busy flags). They decide; TTaxChild's entry (tax_child_entry.cpp)
// shows the message, moves the focus and ends the post. Also the small
// values the entry computes from a record: the TIN-match key, the padded
// delivery point and the display forms of the calculated fields.
//
// Pure functions; any thread.
#pragma once

#include "formkit/description/form_description.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

// What the checks read of the record being posted: a column's text as
// stored (untrimmed), whether a Boolean column is set, an amount column in
// ten-thousandths and whether a date column holds a date other than the
// zero date. A column the table lacks reads "", false, 0 and false. Without
// Amount the amount is read from the column's text (0 when it is no
// number); without HasDate a date is a text that is not blank.
struct EntryRecordView {
    std::function<std::string(std::string_view field)> Text;
    std::function<bool(std::string_view field)> Flag;
    std::function<int64_t(std::string_view field)> Amount = {};
    std::function<bool(std::string_view field)> HasDate = {};
};

// What the window knows when the post starts.
struct EntryCheckContext {
    // The TIN edit's and the TIN-type combo's texts as shown.
    std::string_view TinText = {};
    std::string_view TinTypeText = {};
    // The client's CorrectedReturns.
    bool CorrectionClient = false;
    // A Boolean column of the client row; none: every column reads false.
    std::function<bool(std::string_view column)> ClientFlag = {};
    // The record is being inserted (not edited).
    bool Inserting = false;
    // The busy flags of the window and the open search dialog.
    bool Locating = false;
    bool Updating = false;
    bool Importing = false;
    bool Printing = false;
};

// How much of the before-post work runs: none of it (search dialog open,
// indicator update), the stamps only (import, printing), or everything.
enum class PostWork : uint8_t { Nothing, StampsOnly, Everything };
PostWork BeforePostWork(const EntryCheckContext& context);

// The checks, in the order they run.
enum class EntryCheck : uint8_t {
    CorrectionType, // a correction client's return without CORR (G) or (C)
    TinMissing,     // no TIN and a TIN type other than "N/A"
    TinTypeNeeded,  // a TIN with the TIN type "N/A"
    TinTooShort,    // a TIN of fewer than nine digits
    RequiredText,   // a text of the description's `required` left blank,
                    // or a required text row of the form's rules
    RequiredDate,   // a required date left empty
    DetailAboveTotal, // a detail amount above its total
    DuplicateText,  // a text given twice where each must differ
};

// How the failure is told: the error box followed by the silent abort, or
// the message box under the "Taxpayer ID Error!" caption (error icon, OK)
// followed by the silent abort.
enum class EntryMessage : uint8_t { ErrorAbort, TaxpayerIdBox };


struct EntryCheckFailure {
    EntryCheck Check = EntryCheck::CorrectionType;
    EntryMessage Message = EntryMessage::ErrorAbort;
    // The string resource of the text (0: our own text), and the text as
    // shown (the error box adds the final period).
    int32_t Resource = 0;
    std::string Text;
    // The caption of the taxpayer-id box; empty for the error box.
    std::string Caption;
    // The column whose control takes the focus.
    std::string FocusField;
    // Whether that control's list drops down.
    bool DropDown = false;
};

// What a form's own post checks (FormHooks::CheckPost) may use: the
// dialogs to ask through, the client's tax year and any other column of
// the client's row as text (empty for a column it lacks; none when empty).
struct PostCheckContext {
    platform::ui::Dialogs& Dialogs;
    std::string_view TaxYear = {};
    std::function<std::string(std::string_view column)> ClientText = {};
};

// The first check of the before-post pipeline that `record` fails, after
// the stamps and the delivery point: the rows of the form's rules that run
// at the post, in their order (form_rule_engine.h; for the 1099 list the
// correction type of correction clients, the TIN against its type, the
// TIN's length, then the description's required texts, not for a
// correction client and those marked domestic only when `Foreign` is not
// set). std::nullopt when all pass or when BeforePostWork is not
// Everything.
std::optional<EntryCheckFailure> FirstFailingCheck(const FormDescription& form, const EntryRecordView& record,
                                                   const EntryCheckContext& context);

// Whether the post asks the duplicate-TIN question before it looks the TIN
// up: PrefDupTINAlert set (`dupTinAlert`), the record inserted and not a
// CORR (C) correction (on a form with that column), and a TIN typed.
bool AsksDuplicateTin(const FormDescription& form, const EntryRecordView& record, const EntryCheckContext& context,
                      bool dupTinAlert);

// Trimmed TINType + trimmed TIN + trimmed Name1.
std::string TinMatchKey(const EntryRecordView& record);

// A delivery point as stored: a blank one stays as it is; otherwise padded
// with zeros on the left to two characters, of a longer one only the
// rightmost two.
std::string StoredDeliveryPoint(std::string_view deliveryPoint);

// The calculated TaxpayerID: TruncateTIN when the window truncates TINs,
// else FormatTIN with `suppressDashes`.
std::string TaxpayerIdText(std::string_view tinType, std::string_view tin, bool truncate, bool suppressDashes);

// The text of a Computed box (Box::compute over Box::from) for `record`;
// `truncate` and `suppressDashes` as for TaxpayerIdText. Empty for a box
// of no computation.
std::string ComputedText(const Box& box, const EntryRecordView& record, bool truncate, bool suppressDashes);

// A random BulkTinId from 1 to 9,999,999 drawn from `random` (any integer;
// the remainder of its magnitude below 9,999,999, plus 1).
int32_t BulkTinIdFrom(uint64_t random);

} // namespace formkit

// The preprinted drawer: the values of one return, alone, at the positions
// of its form's preprinted copy A (preprinted_layout.h), for the copy of
// the computer-drawn job whose overlay list is empty.
//
// Two steps: PreprintedPlacements, a pure function, turns a return's
// values, the filer and the copy's choices into the texts to draw and
// their places; DrawPreprintedPlacements draws them in a form slot through
// the window's FormPrinter (which adds the Copy A nudges and the slot's
// offset). DrawPreprintedReturn does both for the current return of a form
// window.
//
// PreprintedPlacements is safe from any thread; the drawing and the
// window's return only from Qt's user-interface thread.
#pragma once

#include "formkit/description/form_amounts.h"
#include "formkit/description/form_description.h"
#include "formkit/printing/preprinted_layout.h"
#include "platform/base/currency.h"
#include "platform/datetime/date_time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {

class FormPrinter;
class TGDIDlg;
class TTaxChild;

// The columns of the return being drawn.
class PreprintedReturnValues {
public:
    virtual ~PreprintedReturnValues() = default;
    // The trimmed text of `field`; empty for a column the return lacks.
    virtual std::string Text(std::string_view field) const = 0;
    // Whether the Boolean `field` is set (a missing column or a null is not).
    virtual bool Flag(std::string_view field) const = 0;
    // The amount of `field`; 0 for a missing column or a null.
    virtual platform::Currency Amount(std::string_view field) const = 0;
    // The date of `field`; 0 for no date, a missing column or a null.
    virtual platform::TDateTime Date(std::string_view /*field*/) const { return 0; }
};

// What the drawer reads besides the return's columns.
struct PreprintedContext {
    // The filer's block in the form's shape (a four-line block leaves line
    // 5 empty) and its telephone line.
    std::array<std::string, 5> Filer;
    std::string FilerTelephone;
    // The client's TIN type and TIN, as stored.
    std::string ClientTINType;
    std::string ClientTIN;
    // The recipient's address block of the return.
    std::array<std::string, 6> Recipient;
    // "Fed Copy A" ticked; the copy prints recipient TINs truncated.
    bool FedCopyA = false;
    bool TruncateTINs = false;
    // PrefSuppressDashes: formatted TINs without their dashes.
    bool SuppressDashes = false;
    std::string TaxYearText;
    // PrefSuppressZero and PrintCorrected.
    AmountZeroRules ZeroRules;
    // The form's state lines, which StateId items name by number.
    std::span<const StateLineColumns> StateLines;
    // The trimmed text of the active client's column (ClientText items);
    // none: empty.
    std::function<std::string(std::string_view)> ClientText;
    // The value of one of the form's image tokens for the return, as the
    // copy's form images would print it (Token items); none, or
    // std::nullopt: nothing is drawn.
    std::function<std::optional<std::string>(std::string_view)> Token;
    // Whether the active client's Boolean column is set (items drawn
    // unless a client flag says otherwise); none: no flag is set.
    std::function<bool(std::string_view)> ClientFlag;
};

// One text to draw: where (column, line of the form's slot) and in which
// font size.
struct PreprintedPlacement {
    std::string Text;
    float Column = 0;
    float Line = 0;
    int32_t FontSize = 0;
    bool operator==(const PreprintedPlacement&) const = default;
};

// The text of `item` for the return and context given; empty when the item
// draws nothing (a blank value, a clear mark, a suppressed zero, an item
// of the other copy A, a state line without its state).
std::string PreprintedItemText(const PreprintedItem& item, const PreprintedReturnValues& values,
                               const PreprintedContext& context);

// The texts `form` draws for the return, in the order of its items, with
// their places and font sizes; items that draw nothing are left out. A
// state line whose payer number is exactly 15 characters long moves to the
// item's long-ID column.
std::vector<PreprintedPlacement> PreprintedPlacements(const PreprintedForm& form, const PreprintedReturnValues& values,
                                                      const PreprintedContext& context);

// Draws `placements` in form slot `slot` (0-based) of the sheet: the
// printer's font becomes the form's size (and each placement's own while
// it is drawn), its slot `slot` and its slot height the form's, then each
// text goes through FormPrinter::PrintTextAt.
void DrawPreprintedPlacements(FormPrinter& printer, const PreprintedForm& form,
                              std::span<const PreprintedPlacement> placements, int32_t slot);

// The drawer of a form window: the current return of `window` with the
// preprinted form of its description, for the copy `dialog` prints (Fed
// Copy A, TIN truncation, tax-year text), in form slot `slot`. It builds the
// window's recipient address block (no-apartment and apartment-on-street
// both off) and reads the filer's block the job built (a four-line form
// reads its own four-line block, leaving the job's as it was). A form
// without a preprinted copy, or a return with nothing to draw, draws
// nothing and gives false; otherwise `beforeDrawing` (when set) runs
// before the first text and the result is true. Raises the data set's
// error when the return cannot be read.
bool DrawPreprintedReturn(TTaxChild& window, FormPrinter& printer, const TGDIDlg& dialog, int32_t slot,
                          const std::function<void()>& beforeDrawing = {});

} // namespace formkit

// IndicatorCommands: the bulk indicator commands of a form window's Tools
// menu (indicator_statements.h lists them), as a service the window calls:
// the ask step, which shows the range dialog with the command's title, and
// the run, which builds the command's UPDATE statement and runs it on the
// data module's work query inside one transaction of the current-year
// database, so that other users see all of its changes or none.
//
// The range dialog reaches the service through a RangeAsker, and what the
// run does to the window around the statement through IndicatorWindow; the
// window hands both in when it makes the service. Everything else comes
// from the window's FormWindowContext, borrowed for the service's life.
//
// User-interface thread only.
#pragma once

#include "formkit/window/indicator_statements.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace formkit {

struct FormWindowContext;

// What the range dialog is given before it shows.
struct RangeRequest {
    // The dialog's caption: the command's title.
    std::string Caption;
    // The window's form name, the return table and the field the dialog
    // preselects.
    std::string FormType;
    std::string TableName;
    std::string FilterField;
};

// Shows the range dialog modally for `request`: its range condition
// (empty, or " AND (" ... ")") when it closed with OK, none for anything
// else.
using RangeAsker = std::function<std::optional<std::string>(const RangeRequest& request)>;

// The form window as the run sees it. The window implements it; it must
// outlive the service.
class IndicatorWindow {
public:
    virtual ~IndicatorWindow() = default;
    // The name of the first field of the window's current index.
    virtual std::string FilterField() = 0;
    // The window's Updating flag; while it is set the window's data-aware
    // controls are disabled.
    virtual void SetUpdating(bool updating) = 0;
    // Reads the window's return table again.
    virtual void RefreshReturns() = 0;
    // Puts the focus on the window's TIN edit.
    virtual void FocusTin() = 0;
};

class IndicatorCommands {
public:
    // `context` and `window` are borrowed and must outlive the service.
    IndicatorCommands(FormWindowContext& context, IndicatorWindow& window, RangeAsker askRange);

    // The ask step of `command`: shows the range dialog titled
    // IndicatorCommandTitle(command, window caption) for the window's form,
    // return table and filter field, lets pending events run once it
    // closes, and answers true when it closed with OK (RangeFilter() is
    // then the dialog's condition). A service without a range asker
    // answers false.
    bool Ask(IndicatorCommand command);
    // The range condition of the last confirmed ask step.
    const std::string& RangeFilter() const noexcept { return rangeFilter_; }

    // The Tools menu command: the ask step, then the command's statement
    // over the chosen range (kept as SqlText()) run by RunStatement.
    // Answers false when the user cancelled or the window has no client
    // (nothing runs then), true when the statement was committed. The
    // engine's error passes on after the rollback; no row is changed then.
    bool Run(IndicatorCommand command);

    // Runs `sql` (the filter dialog's statements too): nothing, and false,
    // for an empty text. Otherwise it becomes the only line of the work
    // query; with the busy cursor and the window's Updating flag set it
    // runs between StartTransaction and Commit of the data module; then,
    // also when it failed: Rollback (nothing after a commit), Updating
    // cleared, the default cursor, the window's returns read again and the
    // focus on the TIN edit. Answers true when committed; the engine's
    // error passes on (errors of the closing steps are dropped then).
    bool RunStatement(std::string_view sql);
    // The same for several statements in one transaction (the filter
    // command's two): all of them are committed, or none; the empty texts
    // are left out, and nothing at all runs when every text is empty.
    bool RunStatements(std::span<const std::string> statements);

    // The statement last built (or set) for the window.
    const std::string& SqlText() const noexcept { return sqlText_; }
    void SetSqlText(std::string_view text) { sqlText_.assign(text); }

private:
    // The closing steps of RunStatement, each run also when one before it
    // failed; the first failure passes on unless `quietly`.
    void FinishRun(bool quietly);

    FormWindowContext& context_;
    IndicatorWindow& window_;
    RangeAsker askRange_;
    std::string rangeFilter_;
    std::string sqlText_;
};

} // namespace formkit

// FormHooks: what one form does that its description cannot say. Each hook
// works on a return (the row of the form's return table the caller stands
// on, or a read-only view of it) and the form's description, never on a
// window, so that the outputs and imports that run without a window run
// the form's hooks too. Every default does nothing, so that most forms need
// no hooks object at all and the few that do override only what they
// need. A hooks object is constant and shared by every run of its form.
//
// Where each hook is called (one place each):
//   BeforePost         the return table's before-post step, after the stamps
//                      (tax_child_entry.cpp): the post, the imports and
//                      printing's stamps-only pass
//   FieldChanged       a column of the return edited (tax_child.cpp)
//   FieldBalloon       right after FieldChanged (tax_child.cpp)
//   RecordShown        the window moved to another return (tax_child.cpp)
//   VerifyExtra        after the Verify lines of a return (form_verify.cpp)
//   TokenValue         a print token the form's list lacks
//                      (form_record_tokens.cpp)
//   FireExtras         after the form's payee fields are filled
//                      (efile_return_walk.cpp)
//   FileCommandOffered each time the File menu's state is worked out
//                      (tax_child_menus.cpp)
//   MenuItems          when the window's menus are built (tax_child_menus.cpp)
//   TotalsShown        Totals shows its sums on a record (tax_child_totals.cpp)
//   RollForwardRecord  each return a roll forward adds (roll_forward_run.cpp)
//   ReportHeader       when a listing's page header is made (the register
//                      listings, the control report and the state income
//                      report alike; form_report_header.cpp)
//   ImportLine         each line a text import posts (text_import_pass.cpp)
//   ImportMerge        each line a text import writes, after ImportLine:
//                      the merged columns and the line's conflicts
//                      (text_import_pass.cpp)
//   RirideStored       each payee record an IRS FIRE file import stored,
//                      before its post (riride_import_step.cpp)
//   CheckPost          the return table's before-post step, after the entry
//                      checks passed and before the duplicate-TIN question
//                      (tax_child_entry.cpp): the user's post only
//   ComputedText       a Computed box of Computation::Hook, at every record
//                      fetch (tax_child_entry.cpp)
//   Created            the form window made, its table open (tax_child.cpp)
//   WindowStateChanged the window's data source changed state (tax_child.cpp)
//   NewRecord          a return inserted in the window got its start values
//                      (tax_child_entry.cpp)
//   Posted             the window posted a return the user entered
//                      (tax_child_entry.cpp)
//   SaveStartsNext     Save of a new return with PrefAutoInsert set
//                      (tax_child_record_commands.cpp)
//   BeforeTotals       before Totals walks the returns (tax_child_totals.cpp)
//   BoxLeft            the focus left a box of the return being typed
//                      (tax_child_boxes.cpp)
//   BoxDoubleClicked   a double click on a box's editor or its caption
//                      (tax_child_boxes.cpp)
//   RecordChanged      the window's data source shows another return, or
//                      the same one afresh (tax_child.cpp)
//   BeforeSummaryPrint Print Forms' summary drawn from form images, before
//                      it prints (tax_child_print_forms.cpp)
//   SettingsTokenValue a print token, before TokenValue
//                      (return_print_step.cpp)
//
// The window hooks (Created to SaveStartsNext, and RecordChanged) are the only ones handed the window: a
// form's own controls and the state they keep between returns live there.
// DetailHooks are the detail rows' own (detail_grid.cpp).
//
// User-interface thread only, as their callers.
#pragma once

#include "formkit/description/file_menu_rules.h"
#include "formkit/description/name_parser.h"
#include "formkit/description/return_entry_checks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TDataSet;
} // namespace platform
namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace datamodel {
struct ProgramValues;
} // namespace datamodel
namespace efile {
class TMagBase;
} // namespace efile

namespace formkit {

class DetailReturnPrinter;
struct DetailPrintContext;

class TTaxChild;
struct FormDescription;
struct RollForwardChoices;
struct FormTotals;
struct TaxChildServices;

// A form's own texts of the Totals command: its message, and the record
// line that stands above the window's screen print.
struct TotalsTexts {
    std::string message;
    std::string recordLine;
};

// What a hook reads of a return: a column's text as stored (untrimmed), a
// Boolean column, an amount column in ten-thousandths, and whether a column
// holds a value at all. A column the return lacks reads "", false and 0
// and holds none.
class RecordView {
public:
    virtual ~RecordView() = default;
    virtual std::string Text(std::string_view field) const = 0;
    virtual bool Flag(std::string_view field) const = 0;
    virtual int64_t Amount(std::string_view field) const = 0;
    // Whether the column holds a value: false while it is empty (null); an
    // amount of 0 holds one. The default reads the column's text, which
    // suits a view whose texts stand for all its columns; a view that keeps
    // its amounts apart answers for them itself.
    virtual bool Filled(std::string_view field) const { return !Text(field).empty(); }
};

// A RecordView of the current row of a data set; the data set outlives it.
class DataSetRecordView final : public RecordView {
public:
    explicit DataSetRecordView(const platform::TDataSet& row) noexcept : row_(row) {}
    std::string Text(std::string_view field) const override;
    bool Flag(std::string_view field) const override;
    int64_t Amount(std::string_view field) const override;
    bool Filled(std::string_view field) const override;

private:
    const platform::TDataSet& row_;
};

// What a form-declared menu item runs on: the form window's return table
// on its current return, the description and the window's services.
struct FormCommandContext {
    platform::TDataSet& returns;
    const FormDescription& form;
    const TaxChildServices& services;
    // The window's Importing flag: a command that adds or rewrites returns
    // sets it for its run, which suspends the entry checks and the
    // new-return prompts; nullptr: no window.
    bool* importing = nullptr;
    // The window's caption ("W-2 - C001").
    std::string caption = {};
    // Keeps the TIN-change warning quiet for the edit that begins next (a
    // command that puts the return into edit itself).
    std::function<void()> quietEdit = {};
    // Sets or clears the window's updating state, under which a bulk
    // update's posts skip the entry checks and the after-post steps.
    std::function<void(bool on)> updating = {};
    // The window the command runs in, whose children keep the form's own
    // dialogs (FormHooks::Created); nullptr: no window.
    TTaxChild* window = nullptr;
};

// A menu item the form adds to the window's File menu (above Exit), to
// its Tools menu (last) or to the File menu's Import submenu (last); an
// item may open a submenu of its own (`children`).
enum class FormMenu : uint8_t { File, Tools, Import };
struct FormMenuItem {
    FormMenu menu = FormMenu::Tools;
    std::string_view caption = {};
    // The item's object name ("muMainTools...").
    std::string_view name = {};
    void (*run)(const FormCommandContext& context) = nullptr;
    // The item's key as a key sequence's text ("F6"); empty: none.
    std::string_view shortcut = {};
    // Whether the item is enabled each time its menu's state is worked out;
    // nullptr: always.
    bool (*enabled)(const FormCommandContext& context) = nullptr;
    // The box whose editor takes the focus after a run that leaves the
    // return being typed (edited or inserted); empty: the focus stays.
    std::string_view focusAfter = {};
    // Whether the item is shown each time its menu's state is worked out;
    // nullptr: always.
    bool (*visible)(const FormCommandContext& context) = nullptr;
    // The items of the submenu the item opens (constant data, as the list
    // itself); empty: a plain item. A child's `menu` is not read; a child
    // is enabled only while its submenu's item is. An item named as one of
    // the window's own File or Import items ("muMainFileExport",
    // "muMainFileImportText" ...) stands in its place, and a child without
    // `run` runs that item's command.
    std::span<const FormMenuItem> children = {};
    // A File item that stands right after the File item of this object
    // name ("muMainFileUserInformation"), not above Exit; empty: above
    // Exit.
    std::string_view after = {};
    // The item's hint; empty: none.
    std::string_view hint = {};
};

// What a form's ImportMerge hook knows of the line it merges.
struct TextImportMergeContext {
    // The return was inserted for the line (else it is the return of the
    // line's rollup key, being edited).
    bool NewReturn = true;
    // The line's number in its file, from 1.
    uint32_t LineNumber = 0;
    // The active client's row; nullptr when the import has none.
    const RecordView* Client = nullptr;
    // The import's split of a person's full name given without its first
    // or last name: in, the line's parts and its full name; out, the parts
    // the user settled on (TextImportOptions::SplitName). nullptr or empty:
    // the import has no one to ask.
    const std::function<void(NameParts&)>* SplitName = nullptr;
};

// A tray balloon's title and text.
struct FormBalloon {
    std::string title;
    std::string text;
};

class FormHooks {
public:
    virtual ~FormHooks() = default;

    // Before `record` (inserted or edited) is posted, after its stamps;
    // `stampsOnly` when the post is an import's or printing's, which run
    // none of the entry checks. May set columns; an exception stops the
    // post.
    virtual void BeforePost(platform::TDataSet& /*record*/, const FormDescription& /*form*/,
                            bool /*stampsOnly*/) const {}
    // The user changed `field` of `record`, which is being edited.
    virtual void FieldChanged(platform::TDataSet& /*record*/, const FormDescription& /*form*/,
                              std::string_view /*field*/) const {}
    // After FieldChanged: the tray balloon the window shows for the change
    // of `field`; std::nullopt: none, one with empty texts hides the balloon
    // shown.
    virtual std::optional<FormBalloon> FieldBalloon(const RecordView& /*record*/, const FormDescription& /*form*/,
                                                    std::string_view /*field*/) const {
        return std::nullopt;
    }
    // The window shows `record`, another return than before.
    virtual void RecordShown(const RecordView& /*record*/, const FormDescription& /*form*/) const {}
    // Verify's own lines of `record` (a return that is not void), after the
    // rules' lines; each line goes to `lines`.
    virtual void VerifyExtra(const RecordView& /*record*/, const FormDescription& /*form*/,
                             std::vector<std::string>& /*lines*/) const {}
    // The value of the print token `token` of `record` (of the active
    // client `client`) that the form's token list does not name or names
    // as a Hook token; std::nullopt: not the form's.
    virtual std::optional<std::string> TokenValue(const RecordView& /*record*/, const RecordView& /*client*/,
                                                  const FormDescription& /*form*/,
                                                  std::string_view /*token*/) const {
        return std::nullopt;
    }
    // The FIRE payee record of `record` as the writer `payee` holds it once
    // the form's fields are filled: the form writes what its fields cannot.
    virtual void FireExtras(const RecordView& /*record*/, const FormDescription& /*form*/,
                            efile::TMagBase& /*payee*/) const {}
    // Whether the shared File command `item` is offered at all for the
    // form; false switches it off whatever the menu's rules say.
    virtual bool FileCommandOffered(const FormDescription& /*form*/, FileItem /*item*/) const { return true; }
    // ---- The client's header and the commands that print or file.
    // ShowClientHeader read the client row `client`: the form adds to the
    // filer's TIN text `payerTin` and sets its own boxes of `window`.
    virtual void ClientHeader(TTaxChild& /*window*/, const RecordView& /*client*/, std::string& /*payerTin*/) const {}
    // Asked before the control report, Print Forms, Print Selected Record,
    // Electronic Reporting and Print and Mail (`item`) run for the client
    // row `client`: the refusal the window shows in an error box, ending
    // the command before anything of it runs; std::nullopt: it runs.
    virtual std::optional<std::string> CommandRefusal(const RecordView& /*client*/, FileItem /*item*/) const {
        return std::nullopt;
    }
    // The lines the form prints in the page header of its listings, each
    // centred below the client's lines, in the order given.
    virtual void ReportHeader(const FormDescription& /*form*/, std::vector<std::string>& /*lines*/) const {}
    // The form's own File and Tools items.
    virtual std::span<const FormMenuItem> MenuItems() const { return {}; }
    // Totals put its sums on `record` (inserted, never posted); `returns` is
    // a cursor of its own on the return table's first row: the form writes
    // the totals its summed amounts cannot hold (text boxes read as
    // numbers, columns the new return filled in).
    virtual void TotalsShown(platform::TDataSet& /*returns*/, platform::TDataSet& /*record*/,
                             const FormDescription& /*form*/) const {}
    // A roll forward copied `prior` (the prior year's return) into
    // `record`, not yet posted: the form's own carrying step.
    virtual void RollForwardRecord(const RecordView& /*prior*/, platform::TDataSet& /*record*/,
                                   const FormDescription& /*form*/) const {}
    // A text import filled `record`, not yet posted, from the line of
    // `fields` (the line's fields, in the layout's column order).
    virtual void ImportLine(platform::TDataSet& /*record*/, const FormDescription& /*form*/,
                            std::span<const std::string> /*fields*/) const {}

    // ---- The window hooks.
    // `window` was made and its table opened: the form adds its own
    // controls (children of the window, which keep the form's state).
    virtual void Created(TTaxChild& /*window*/) const {}
    // The data source of `window` changed state (browse, edit, insert) or
    // the table was opened again.
    virtual void WindowStateChanged(TTaxChild& /*window*/) const {}
    // `record`, inserted in `window`, holds the shared and described start
    // values: the form's own (not while Totals sums the returns).
    virtual void NewRecord(TTaxChild& /*window*/, platform::TDataSet& /*record*/) const {}
    // `window` posted `record`, a return the user entered or edited (not an
    // import's, printing's or indicator update's post).
    virtual void Posted(TTaxChild& /*window*/, const RecordView& /*record*/) const {}
    // The data source of `window` shows `record`: another return, a new
    // one, or the same return after a post or a cancel (not for a change
    // of one column). The form marks its boxes after the return's values.
    virtual void RecordChanged(TTaxChild& /*window*/, const RecordView& /*record*/) const {}
    // Whether saving the new return of `window` starts a further one when
    // the user's PrefAutoInsert asks for it.
    virtual bool SaveStartsNext(const TTaxChild& /*window*/) const { return true; }

    // ---- Totals.
    // Before Totals adds up the returns: `context.returns` is the run's own
    // cursor over them (the walk starts again from the first after it);
    // `forSummary` for the transmittal's run. An exception stops the run
    // with nothing shown.
    virtual void BeforeTotals(const FormCommandContext& /*context*/, bool /*forSummary*/) const {}
    // The totals record the form's own transmittal (the W-3) prints from:
    // the count and box totals of the returns of `context.returns` marked
    // for it (the walk leaves the cursor past the last), the filer's
    // columns beside them; nullptr: the form is summed up on the 1096.
    virtual std::unique_ptr<RecordView> TransmittalRecord(const FormCommandContext& /*context*/) const {
        return nullptr;
    }

    // ---- Print sessions.
    // Before a print session walks the returns of `context.window`: the
    // form's own choice of the returns it prints, asked of the user when
    // `ask` (no single return was chosen); std::nullopt when the user
    // cancelled the session; an empty function lets every return through.
    virtual std::optional<std::function<bool(const RecordView&)>> PrintFilter(
        const FormCommandContext& /*context*/, bool /*ask*/) const {
        return std::function<bool(const RecordView&)>();
    }

    // ---- Leaving a box.
    // The focus left the editor of `field` while the user types into the
    // return `context.returns` (edited or inserted, no run busy).
    virtual void BoxLeft(const FormCommandContext& /*context*/, std::string_view /*field*/) const {}
    // A double click on the editor of `field` or on its box's caption;
    // true: the form answered it (the window's own double click does not
    // run).
    virtual bool BoxDoubleClicked(const FormCommandContext& /*context*/, std::string_view /*field*/) const {
        return false;
    }

    // ---- Checks the post runs after the entry checks, and texts the form
    // computes.
    // The user posts `record` (inserted or edited) and it passed the
    // entry checks: the form's own checks in their order, answering the
    // first that fails (shown, focused and ending the post as the entry
    // checks' failures are). May ask through `context.Dialogs` and set
    // columns on the way.
    virtual std::optional<EntryCheckFailure> CheckPost(platform::TDataSet& /*record*/,
                                                       const FormDescription& /*form*/,
                                                       const PostCheckContext& /*context*/) const {
        return std::nullopt;
    }
    // The text of the Computed box whose column is `field` and whose
    // computation is Computation::Hook, for `record`.
    virtual std::string ComputedText(const RecordView& /*record*/, const FormDescription& /*form*/,
                                     std::string_view /*field*/) const {
        return {};
    }

    // ---- Text import.
    // A text import wrote the shared columns of the line `fields` into
    // `record` (not yet posted): the form places the layout's merged columns
    // (text_import_layout.h) on the new or rolled-up return. Answers the
    // warning-log lines of a line that cannot be merged into its return,
    // which the import then keeps out (TextImportLayout::rejectsConflicts);
    // empty: the line is posted.
    virtual std::vector<std::string> ImportMerge(platform::TDataSet& /*record*/, const FormDescription& /*form*/,
                                                 std::span<const std::string> /*fields*/,
                                                 const TextImportMergeContext& /*context*/) const {
        return {};
    }

    // ---- A roll forward's say over each prior-year return `prior` (the
    // current row), asked before a return is made of it: true leaves it
    // behind, counted as excluded.
    virtual bool RollForwardSkips(const platform::TDataSet& /*prior*/, const FormDescription& /*form*/) const {
        return false;
    }

    // ---- An import of an IRS FIRE file stored the payee record `record`
    // (as read, 750 characters) into `returns` (inserted, not yet posted),
    // its amounts with it when `includeAmounts`: the form's own step
    // (`clientState` the active client's state).
    virtual void RirideStored(platform::TDataSet& /*returns*/, std::string_view /*record*/,
                              std::string_view /*clientState*/, bool /*includeAmounts*/) const {}
    // ---- Pages by detail rows (FormPrinting::detailPages): what loads
    // and fills the returns of one print run of `context.Returns`
    // (detail_return_printer.h); nullptr: the form has none.
    // (Defined beside the printer's interface, detail_return_printer.cpp.)
    virtual std::unique_ptr<DetailReturnPrinter> DetailPrinter(const DetailPrintContext& context) const;
    // Print Forms of `context.window` passed the tax-year check: false
    // ends the command without a further word (the form asked the user
    // for what it lacks).
    virtual bool PrintFormsReady(const FormCommandContext& /*context*/) const { return true; }
    // ---- The shared File command `item` (Backup, Restore, Print and
    // Mail) chosen in `window`: true when the form ran its own in its
    // place (a form whose returns come with rows of a second table).
    virtual bool RunFileCommand(TTaxChild& /*window*/, FileItem /*item*/) const { return false; }
    // ---- A roll forward of `window` carried its returns and detail rows
    // from the prior-year database `priorDatabase` with `choices`: the
    // form's own rows beside them, inside the same transaction (an
    // exception rolls the whole run back).
    virtual void RollForwardBeside(TTaxChild& /*window*/, const std::string& /*priorDatabase*/,
                                   const RollForwardChoices& /*choices*/) const {}
    // ---- Totals: the texts Totals shows for `totals` (the returns of the
    // window's table that are not void; `context.returns` is that table,
    // which shows the totals record then); std::nullopt: the shared ones.
    virtual std::optional<TotalsTexts> TotalsMessage(const FormCommandContext& /*context*/,
                                                     const FormTotals& /*totals*/) const {
        return std::nullopt;
    }
    // ---- Print Forms of `context.window` with the summary drawn from
    // form images checked: the form's own step before it (the W-3c's
    // options); false ends the run without a further word.
    virtual bool BeforeSummaryPrint(const FormCommandContext& /*context*/) const { return true; }
    // ---- The value of the print token `token` of `record` that follows
    // the program's settings `program` (its zero rules, the suppressed
    // control number), asked before TokenValue for every token the form's
    // list names as a Hook token or does not name; std::nullopt:
    // TokenValue answers.
    virtual std::optional<std::string> SettingsTokenValue(const RecordView& /*record*/,
                                                          const datamodel::ProgramValues& /*program*/,
                                                          std::string_view /*token*/) const {
        return std::nullopt;
    }
    // ---- The focus entered (`entered`) or left the editor of the box of
    // column `field` (a state line's box too): the form's own aid for the
    // box (the W-2G's Indiana county message).
    virtual void BoxFocusChanged(const FormCommandContext& /*context*/, std::string_view /*field*/,
                                 bool /*entered*/) const {}
    // ---- A text import's checking pass read the line `fields` (the
    // layout's columns as split), which passed the TIN rules: the form's
    // own checks of the line, before the columns' own. Raises
    // datamodel::EBadImportData to refuse it, so that nothing of the file is
    // written; `taxYear` is the import's.
    virtual void CheckImportLine(std::span<const std::string> /*fields*/, const FormDescription& /*form*/,
                                 int32_t /*taxYear*/) const {}
    // ---- The FIRE payee record of `record` as FireExtras left it, with the
    // filing client's row `client`: the form writes what the client's own
    // choices change (the 1098's street without the apartment).
    virtual void FireClientExtras(const RecordView& /*record*/, const RecordView& /*client*/,
                                  const FormDescription& /*form*/, efile::TMagBase& /*payee*/) const {}
};

// ---- The detail rows' hooks (form_detail.h): what a form's detail rows do
// that the block cannot say. Called by the detail grid (detail_grid.cpp).
// The first check a detail row fails: the message as shown (the error box
// adds the final period) and the column whose cell takes the focus.
struct DetailCheckFailure {
    std::string Text;
    std::string FocusField;
};
class DetailHooks {
public:
    virtual ~DetailHooks() = default;
    // A new row of the return `master`, just appended: its start values
    // beyond the link. `latest` is the return's most recently added row
    // (the highest Counter), nullptr when it has none yet.
    virtual void NewRow(platform::TDataSet& /*row*/, const RecordView& /*master*/,
                        const RecordView* /*latest*/) const {}
    // Before every post of a row: may set columns.
    virtual void BeforePost(platform::TDataSet& /*row*/) const {}
    // The row's checks, after the block's required texts.
    virtual std::optional<DetailCheckFailure> Check(const RecordView& /*row*/) const { return std::nullopt; }
    // Verify's line of the return `master` (not void), which has `rows`
    // detail rows, when the return and its rows disagree; std::nullopt:
    // they agree.
    virtual std::optional<std::string> ReturnRowsFault(const RecordView& /*master*/, int32_t /*rows*/) const {
        return std::nullopt;
    }
};

} // namespace formkit

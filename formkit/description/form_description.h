// One tax form as constant data: what the shared form window TTaxChild needs
// to run a form (its identity, its row of the form registry, its boxes with
// their captions, columns, kinds, grid cells, help, hints and tab stops) and
// the named room that the form's printing, e-filing, importing and reports
// fill in later. No Qt and no engine headers: a description is read by the
// window, by the catalog checks (one executable without windows) and by the
// output code alike.
//
// How a description is laid out: the form's identity (type, class, record
// noun, return type code), its boxes and the roles of their columns, its
// frame, entry texts and rules, and the few blocks every part reads (a
// second address, computed columns, hooks, containers, detail rows) come
// first; then one group per output or side of the window, each its own
// struct declared below: `window` (FormWindowChoices: the window's answers
// to the shared commands, its keys and boxes), `totals` (FormTotalsChoices:
// what is added up, the 1096's amounts), `printing` (FormPrinting: tokens,
// copies and the layouts of each print path, the summary, PDF names),
// `efile` (FormFiling: the FIRE record, the Pennsylvania line, AIR and the
// filing choices), `files` (FormDataFiles: imports, backup and restore,
// Print and Mail, exports, roll forward) and `reporting` (FormReports: the
// control report, register listing and the form's own reports). A form
// names only the members it has.
//
// Adding a form: write its description in its family's library under
// forms/ (identity first, then the boxes in tab order), list it in the
// program's catalog (forms/catalog/program_form_catalog.cpp), and run the
// catalog test; the few things that cannot be data go into a FormHooks
// object (form_hooks.h) that the description points at.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/box_containers.h"
#include "formkit/description/efile_kind.h"
#include "formkit/description/form_rules.h"
#include "formkit/description/range_field_lists.h"
#include "formkit/description/summary_print_texts.h"
#include "shell/client_page_requests.h"
#include "shell/pdf_naming_choices.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace formkit {

struct AirFilingSteps;

class ControlReport;
class FormHooks;
class RecordView;
struct ControlReportSources;
struct DetailBlock;
struct DetailPrintPages;
struct DotMatrixForm;
struct DotMatrixLinesForm;
struct FormSheetLayout;
struct GdiFormCopies;
struct LaserFormCopies;
struct PclForm;
struct PreprintedForm;
struct RegisterSources;
struct RestoreWords;
struct ReportFilterForm;
struct TextImportLayout;
class TrptRegister;
struct SummaryToken;
class TTaxChild;

// What a box holds, which decides the editor the window gives it.
enum class BoxKind : uint8_t {
    Amount, // a currency column: right-aligned amount edit
    Name,   // a string column: edit that capitalises words after the preference
    Code,   // a string column: edit that upper-cases what is typed
    Text,   // a string column: plain one-line edit
    Masked, // a string column typed through a picture mask (`Box::accept`)
    List,   // a string column chosen from `Box::items` ("SSN|EIN|N/A")
    State,  // a string column chosen from the look-up table `Box::items`
            // ("States", "CFSPPS", "Country", "Sponsor"): upper case, at
            // most the column's size, no button
    Flag,   // a Boolean column: a check box
    Label,  // a read-only label on a calculated column
    // Further kinds of boxes; see "Further box vocabulary" in Box.
    Date,         // a date column: a date edit with a calendar picker
    Integer,      // a whole-number column: right-aligned digits
    Float,        // a floating column: right-aligned number with decimals
    YearRange,    // a whole-number column holding a year of a range
    ClientColumn, // a read-only label showing a column of the client row
    Computed,     // a read-only label on a column the window computes
    Empty,  // a box of the paper form that this program leaves blank (light
            // red, a click does nothing)
    // The frame's boxes, filled from the client and the form's identity.
    Payer,    // the payer's name, address and telephone (a click edits the
              // client)
    PayerTin, // the payer's TIN under `FormFrame::filerTinCaption`
    Omb,      // the OMB box: OMB number, tax year, form name and title
    DueDates, // an empty box holding the two due-date labels
};

// Where a box sits on the form: its row of the form's rows (`FormFrame::
// rows`, from 0 at the top) and how many rows it spans, and its left edge
// and width in pixels of the form's panel.
struct Cell {
    uint8_t row = 0;
    uint8_t rows = 1;
    uint16_t x = 0;
    uint16_t width = 0;
};

// A colour as 0xRRGGBB.
using Rgb = uint32_t;
inline constexpr Rgb kBoxWhite = 0xFFFFFF;
inline constexpr Rgb kBoxLightRed = 0xFF8080;
inline constexpr Rgb kBoxYellow = 0xFFFF00;
inline constexpr Rgb kBoxCream = 0xFFFBF0;

// The latest date a Date box accepts: any, or December 31 of the year
// after the program's tax year; PickerThroughTaxYear takes any date typed
// while its calendar offers no year after the program's tax year.
enum class LatestDate : uint8_t { Any, EndOfNextYear, PickerThroughTaxYear };

// The closed set of computations of a Computed box, each over the box's
// `from` columns:
enum class Computation : uint8_t {
    None,
    // from[0] as an SSN ("123-45-6789", truncated or without dashes as the
    // window shows TINs).
    SsnText,
    // "1" when the Boolean from[0] is set, "2" when from[1] is (the second
    // wins), else empty.
    FlagCode,
    // The trimmed texts of from[0] and from[1], joined by a blank.
    Joined,
    // ---- Computed by the form's hooks (FormHooks::ComputedText), for the
    // texts derived from other tables (a 1095-B's plan sponsor).
    Hook,
    // The amounts of from[0] and from[1] added whole, as "1,234.50" (a
    // box that shows two stored parts as one).
    AmountSum,
    // ---- Texts computed from a code: the text `Box::codeTexts` gives the
    // code in from[0] (compared exactly), empty for a code the table lacks.
    CodeText,
};

// A code and the text a CodeText box shows for it.
struct CodeText {
    std::string_view code;
    std::string_view text;
};

// The texts a Code box's drop-down offers: none, or the StateID of each
// of the active client's state-id rows (CSID), read each time it drops
// down, or the box's own `items` ("A|B|C").
enum class BoxChoices : uint8_t { None, ClientStateIds, Items };

struct Box {
    // The box caption, letter for letter as the form prints it; further
    // caption lines follow after "\n".
    std::string_view caption = {};
    // The column of the return table; empty: the box holds no data. A
    // two-line box (name, street) has its second line's column in `field2`.
    std::string_view field = {};
    BoxKind kind = BoxKind::Empty;
    Cell at;
    std::string_view field2 = {};
    // The help context of the box.
    uint16_t help = 0;
    // The hint of the box's editor ("short|long"; a Payer box without one
    // says "Click here to edit PAYER information"); the list items
    // ("SSN|EIN|N/A") or the look-up table of a State box; the picture
    // mask ("{*9#}") of a Masked box.
    std::string_view hint = {};
    std::string_view items = {};
    std::string_view accept = {};
    // The client tax years that show the box; boxes of disjoint years may
    // share a place.
    int16_t fromYear = 0;
    int16_t toYear = 9999;
    // Whether the box's editor is a tab stop before the user changes it;
    // Tab takes the boxes in the order they read on screen (see
    // FormWindowChoices::readingPanes).
    bool tabStop = true;
    // Whether the user may take the box out of the tab order (a right
    // click); the boxes that must always be filled in are not offered.
    bool releasable = true;
    // The box's background.
    Rgb color = kBoxWhite;

    // ---- Further box vocabulary.
    // Date: the first year of the calendar, as years before the program's
    // tax year, and the latest date the box accepts.
    int8_t firstYearBack = 1;
    LatestDate latest = LatestDate::Any;
    // Integer, Float, YearRange: the lowest and highest value typed (a
    // YearRange's as years after the program's tax year, negative before);
    // both 0: no bound. Float: the decimals shown.
    int32_t low = 0;
    int32_t high = 0;
    uint8_t decimals = 2;
    // Flag: the next check box of the box's exclusive group, of which at
    // most one is checked: checking one clears the others. Each box of a
    // group names the next and the last names the first back (a pair names
    // each other); an import refuses a return with two of a group checked
    // (box_value_rules.h).
    std::string_view exclusiveWith = {};
    // ClientColumn: the client row's column shown.
    std::string_view clientColumn = {};
    // Computed: how the window computes the box's column (`field`, a
    // calculated text column) from the columns `from`.
    Computation compute = Computation::None;
    std::array<std::string_view, 2> from = {};
    // The last value typed (posted) becomes a new return's start value; it
    // is kept in the form's settings.
    bool remembered = false;
    // The box is shown only while this column of the client row holds: a
    // Boolean column set, or a number column above zero; empty: always.
    std::string_view shownWhenClient = {};

    // ---- Dated returns: what the caption's first line gains while the
    // box's editor has the focus (" (F1 for Codes)").
    std::string_view focusCaption = {};

    // ---- Containers (box_containers.h): the container the box belongs
    // to, 1 for the first; 0: the box is always shown.
    uint8_t container = 0;

    // ---- List: the rows its list shows when it drops down; 0: the
    // toolkit's own count.
    uint8_t dropDownRows = 0;
    // ---- Code: the texts its drop-down offers (Alt+Down shows it); the
    // box stays free text.
    BoxChoices choices = BoxChoices::None;
    // Code: the only codes the box takes (upper case, compared exactly);
    // the editor refuses a key that leads to none of them and a text left
    // short of one. Empty: any text.
    std::span<const std::string_view> codes = {};

    // ---- Codes and client columns.
    // Computed with CodeText: the text of each code of from[0]. Code: what
    // each of its codes means, shown beside the code as it is typed.
    std::span<const CodeText> codeTexts = {};
    // Flag: the check box carries the caption as its own text, in place of
    // a caption over it (the check boxes that share one box of the paper
    // form).
    bool checkText = false;
    // Date: a two-digit year typed is read in the 100 years from this year
    // (1950); 0: in the program's window around the current year.
    int16_t yearEpoch = 0;
    // Name: the first letter of each word of the first line is capitalised
    // as it is typed, whatever the capitalisation preference; words part
    // at blanks and at . , ; : [ ] ( ).
    bool capitalizeWords = false;
    // An edit of a box takes at most this many characters (a count of
    // shares of eight digits); 0: as many as its column holds.
    uint8_t maxLength = 0;
    // The box comes after every other box in the tab order, the state
    // lines too (the 1099-R's e-mail line below them), not in its place in
    // the reading order.
    bool tabAfterStateLines = false;
    // Code with choices: F1 drops the choices down (a box captioned
    // "(F1 for List)"), in place of the box's help topic.
    bool choicesOnF1 = false;
    // Code, Text: the texts the edit takes, as a regular expression over
    // the whole text ("[A-Za-z]{0,5}": five letters at most); a key that
    // leads outside it is refused. Empty: any text.
    std::string_view pattern = {};
    // The caption's first line while the box's editor has the focus, in
    // place of it (where `focusCaption` adds to it): "F1 for Distribution
    // Codes" over "Distribution Code". Empty: none.
    std::string_view focusCaptionWhole = {};
    // A click on the box's caption (any of its lines) gives its editor the
    // focus.
    bool captionFocusesEditor = false;
    // The caption's first line once the focus has been in the box's editor
    // and left it, where that differs from the caption the box starts with
    // ("3 Distribution Code" after "3 Distribution code "). Empty: the
    // caption's own first line.
    std::string_view focusLeftCaption = {};
    // Code, Text, Name: the box's lines hold one text that runs on from
    // line to line: typing past the end of a line carries the word being
    // typed on to the box's next line (its `field2`, else the first line
    // of the next box of the description, which runs on too); the last
    // line full refuses a further key with a beep and a word beside it.
    bool linesRunOn = false;
};

// One of the form's rows: its top and height in pixels of the panel.
struct Row {
    uint16_t top = 0;
    uint16_t height = 0;
};

// ---- State lines

// The columns of one state line. Each part is optional (an empty name: the
// line has no such part), so a line has four parts (state, tax withheld,
// the payer's state ID number, state income), two, or any of them; a
// local line beside it names the locality, the local tax and the local
// income. `payerStateId` is not a stored column but a calculated field of
// the window's data set: the StateID of the client's state ids (CSID) for
// the state in the line's `state` column, empty while that is blank.
struct StateLineColumns {
    std::string_view state = {};
    std::string_view withheld = {};
    std::string_view payerStateId = {};
    std::string_view income = {};
    std::string_view locality = {};
    std::string_view localTax = {};
    std::string_view localIncome = {};
    // The locality's type, chosen from `StateLines::localityTypes`.
    std::string_view localityType = {};
    // A calculated Boolean of the window's data set: the client's state-id
    // row for the line's state is marked taxable (its StateIndicator);
    // false while there is none.
    std::string_view taxable = {};
};

// The captions of the boxes of a state line (see StateLines::captions),
// in which this text stands for the line's number ("15 ST #{n}").
inline constexpr std::string_view kStateLineNumber = "{n}";
struct StateLineCaptions {
    std::string_view state = {};
    std::string_view withheld = {};
    std::string_view payerStateId = {};
    std::string_view income = {};
    std::string_view localTax = {};
    std::string_view localIncome = {};
    std::string_view locality = {};
};

// The hint of a locality box for the lines of one state ("short|long"),
// and the published list of the state's locality codes a double click on
// the box opens (a web page without its scheme; empty: none).
struct LocalityHint {
    std::string_view state;
    std::string_view hint;
    std::string_view codeList = {};
};

// The state lines at the bottom of a form: per line a state combo over
// "States", the state tax withheld, the payer's state ID number (a label)
// and the state income, and where the line has one, its locality, local
// tax and local income. The form gives the box numbers of its captions
// ("16", "17", "18"), the columns of each line (`columns`, one entry per
// line, top to bottom) and where the lines sit; the window makes the
// boxes of the named parts after the form's own.
struct StateLines {
    std::string_view withheldBox = {};
    std::string_view idBox = {};
    std::string_view incomeBox = {};
    // The row of the first line (each further line the next row).
    uint8_t row = 0;
    // Left edges and widths of the parts of a line.
    uint16_t stateX = 0, stateWidth = 0;
    uint16_t withheldX = 0, withheldWidth = 0;
    uint16_t idX = 0, idWidth = 0;
    uint16_t incomeX = 0, incomeWidth = 0;
    // The columns of each line.
    std::span<const StateLineColumns> columns = {};
    // The box numbers and places of the local line's parts.
    std::string_view localTaxBox = {};
    std::string_view localIncomeBox = {};
    std::string_view localityBox = {};
    uint16_t localTaxX = 0, localTaxWidth = 0;
    uint16_t localIncomeX = 0, localIncomeWidth = 0;
    uint16_t localityX = 0, localityWidth = 0;
    // The locality type's caption, place and list ("C|D|E|F"), and the
    // type a new return's lines start with.
    std::string_view localityTypeBox = {};
    uint16_t localityTypeX = 0, localityTypeWidth = 0;
    std::string_view localityTypes = {};
    std::string_view startLocalityType = {};
    // A pseudo state of the state list whose payer state ID number is shown
    // behind a prefix (the plan number of a state's private plan, "99"
    // shown as "FLI PP# " + the number); empty: none.
    std::string_view pseudoState = {};
    std::string_view pseudoStatePrefix = {};
    // A new return's first line starts with the client's own state when the
    // client's state-id row for it is taxable (see `taxable`).
    bool startWithTaxableClientState = false;

    // ---- The captions of a line's boxes as the form prints them;
    // kStateLineNumber stands for the line's number. An empty caption: the
    // shared wording ("16 State #1 income") after the box number above.
    StateLineCaptions captions = {};
    // The column whose change by the user the form's hooks copy into a
    // line's income: the income box then turns yellow, until the return
    // leaves edit or insert. Empty: none.
    std::string_view incomeCopiedFrom = {};
    // The box that takes the focus when the user leaves the state box of
    // the last line empty; empty: the focus moves on as typed.
    std::string_view emptyLastStateFocus = {};
    // The hint of the locality box of a line whose state is `code`.
    std::span<const LocalityHint> localityHints = {};
    // The main window's status line while a locality type list has the
    // focus; empty: none.
    std::string_view localityTypeStatus = {};
    // The help topic F1 opens in a locality type list; 0: none.
    uint16_t localityTypeHelp = 0;
    // The captions of every line after the first where they differ (the
    // 1099-R's second line without box numbers); an empty one: `captions`'s.
    StateLineCaptions laterCaptions = {};
    // ---- A state whose payer number a FIRE record's special data carries
    // behind the county number that begins the line's locality (its first
    // two characters, trimmed, in two places): Indiana's on a W-2G. Empty:
    // none.
    std::string_view countyPrefixState = {};
};

// The size of the payer's state ID number field of a state line.
inline constexpr int kPayerStateIdSize = 15;

// A code of a client column and the caption it shows.
struct CodeCaption {
    std::string_view code;
    std::string_view caption;
};

// What the window shows around the boxes.
struct FormFrame {
    // The window's client area in pixels.
    uint16_t width = 0;
    uint16_t height = 0;
    // The OMB box's texts: "OMB No. 1545-0116", "(Rev. 1-2024)", the title
    // lines ("Nonemployee", "Compensation").
    std::string_view ombCaption = {};
    std::string_view revision = {};
    std::span<const std::string_view> title = {};
    // The caption of the payer's TIN box ("PAYER'S TIN").
    std::string_view filerTinCaption = {};
    // The form's rows, top to bottom.
    std::span<const Row> rows = {};
    // The state lines; nullptr: none.
    const StateLines* stateLines = nullptr;
    // The form box reads the tax year and the form's name on one line
    // ("2024 - Form W-2") in place of the year beside the name.
    bool yearBeforeFormName = false;
    // The payer's TIN is followed by a caption chosen by a client column
    // (the kind of payer): the column, and the caption of each code; a code
    // the list lacks shows none.
    std::string_view payerKindColumn = {};
    std::span<const CodeCaption> payerKindCaptions = {};

    // ---- The title lines stand beside the OMB lines, right-aligned, in
    // place of under them (a low OMB box).
    bool titleBeside = false;
    // ---- No W-9 button although the roles name a W-9 date column.
    bool withoutW9Button = false;
    // ---- No "TIN Matching Error Register" on the File menu.
    bool withoutTinMatchingRegister = false;
};

// A text the post requires (`caption` names it in the message); with
// `domesticOnly`, only for a return whose address is not foreign; with
// `unlessClientFlag`, not while that Boolean column of the client row is
// set (a third-party sick pay payer posts returns without names).
struct RequiredText {
    std::string_view field;
    std::string_view caption;
    bool domesticOnly = false;
    std::string_view unlessClientFlag = {};
};

// The value a column of a new return starts with, beyond what every return
// starts with (its client, indicators, TIN type, GUID, TIN-matching id and
// B-notice dates, which the window sets): a closed set, not a script.
// ClientFlag copies the client row's Boolean column `from`.
enum class StartValue : uint8_t { Zero, False, True, DateZero, ClientFlag };
struct FieldDefault {
    std::string_view field;
    StartValue value = StartValue::Zero;
    std::string_view from = {};
};

// ---- Room for what the output and import code adds to a form. Each is a
// span that stays empty until that code describes the form.

// A "~" token of the form image and the column that fills it. A StateId
// token names its state line in `field` ("1", "2") and reads that line's
// state + "/" + payer state ID number (see StateLineColumns), empty while
// the state is blank.
//
// Amount, Amount9 and Amount10: the 8-, 9- and 10-digit pictures
// ("00000000.00;(0000000.00)" ...) with the zero rules of the print paths.
// Date: "mm/dd/yyyy", empty for a column without a date (0 or null).
// Joined: the description lines named in `field`, separated by commas
// ("Description1,Description2"), joined into one 39-character text
// (description_join.h). Blank: a place of the image the form leaves empty
// whatever the return holds (`field` empty). AsWritten: a token the form
// does not fill although other forms do; the image shows it as written.
// Count: a number column in decimal, empty while it is 0. AmountIfAny: an
// amount in the 8-digit picture, empty while it is 0 whatever the zero
// rules say (a box the form prints only when used). TitleIfAny: `text`
// while the amount column `field` is not 0, else empty (the caption of
// such a box). Hook: the form's hooks give the value
// (FormHooks::TokenValue), from the return and the client. ClientColumn:
// the active client's column `field` as stored (trimmed); ClientYear: the
// last two characters of it (the form carries its year).
enum class TokenFormat : uint8_t {
    Amount, Amount9, Amount10, CheckBox, Text, StateId, Date, Joined, Blank, AsWritten,
    Count, AmountIfAny, TitleIfAny, Hook, ClientColumn, ClientYear,
    // A whole-number percentage written as the amounts are, with the
    // picture "000": leading zeros blanked, a zero under the zero rules.
    Percent,
    // The value of the token every form knows named in `field`
    // (form_image_tokens.h) under this form's own name ("~A" of the W-2
    // prints what "~RTIN" does).
    Common,
    // The TIN column `field` as a TIN of type `text` ("SSN"), with dashes
    // unless PrefSuppressDashes; CopyTin truncates it when the copy being
    // printed truncates the recipients' TINs.
    Tin,
    CopyTin
};
struct Token {
    std::string_view name;
    std::string_view field;
    TokenFormat format = TokenFormat::Text;
    // The caption a TitleIfAny token prints.
    std::string_view text = {};
    // A Text token prints no more than this many characters (0: whole).
    uint8_t maxLength = 0;
    // An amount token whose zero is written, whatever the zero preference, while this says so of the return.
    bool (*showZero)(const RecordView& record) = nullptr;
};
// A copy of the printed form and its image id.
struct CopyLayout {
    std::string_view label;
    std::string_view imageId;
};
// A column and line of the preprinted or dot-matrix form.
struct PrintPosition {
    std::string_view field;
    uint16_t column = 0;
    uint16_t line = 0;
};
// An amount code of the IRS FIRE payee record ("1".."9", "A".."J") and the
// column it carries; the code carries the column only for the client's tax
// years fromYear..toYear (0: no bound) and is zero otherwise.
struct FireAmount {
    char code = ' ';
    std::string_view field;
    int16_t fromYear = 0;
    int16_t toYear = 0;
    // ---- Dated returns: the RIRIDE import reads the amount only from a
    // payee record whose own payment year (2-5) is the program's tax year or
    // the year before; an older record's amount is left as the new return
    // has it.
    bool recentYearsOnly = false;
    // ---- Codes that changed meaning: the RIRIDE import reads the amount
    // only from a payee record whose own payment year (2-5) lies in
    // fromYear..toYear, as the writer writes it for that year.
    bool byRecordYear = false;
};
// What a form's own field of the payee record (positions 544-748) holds.
enum class FireFieldKind : uint8_t {
    Text,      // a string column, upper case, cut to `width` (the writer
               // may right-justify or blank-fill it); a writer field that
               // is a number takes the column's digits (0 for none)
    Date,      // a date column, "YYYYMMDD", blank for none
    Count,     // a number column, zero-filled to `width`
    Indicator, // one to three Boolean columns: one character of `choices`
    Amount,    // a currency column in the 12-wide money format (local tax)
};
// One character an indicator writes: `character` when exactly the columns
// of the bits of `columnsSet` are set (bit 0 the first column); a
// combination no choice names writes a blank. A choice with no bits is
// the character written when every column is clear.
struct FireChoice {
    char character = ' ';
    uint8_t columnsSet = 0;
};
// Which payees a field is written for: every one, or only the domestic or
// only the foreign ones (a block whose place holds a domestic city, state
// and ZIP code or a foreign address line).
enum class FireWhen : uint8_t { Always, Domestic, Foreign };
// A form's own field of the payee record: what it holds, its 1-based
// position and width, the column or columns that feed it (the Boolean
// columns of an indicator in the writer's order), the characters of an
// indicator. `withAmounts`: the field belongs to the payment block, which
// an import of the file reads only when it takes the amounts.
struct FireField {
    FireFieldKind kind = FireFieldKind::Text;
    uint16_t at = 0;
    uint8_t width = 1;
    std::array<std::string_view, 3> columns = {};
    std::span<const FireChoice> choices = {};
    FireWhen when = FireWhen::Always;
    bool withAmounts = false;
    // ---- Dated returns: a text the import keeps as read, trailing blanks
    // and all; and a place the import reads although the writer writes it
    // as part of the field before (one long description the import splits
    // into two columns), so that the writer is handed no field there.
    bool untrimmed = false;
    bool importOnly = false;
    // A text the writer is handed as the form's description lines joined
    // into one (description_join.h) instead of `columns`' first; the import
    // still reads the record back by `columns`. Empty: the first column.
    std::span<const std::string_view> joined = {};
    // ---- Fields of the filer and of a payment settlement entity.
    // The columns are the client row's (the filer's role): the writer is
    // handed them; the import never reads the field back (a client
    // setting). An indicator whose writer field is a text receives the
    // character, or nothing when no choice names the columns set.
    bool ofClient = false;
    // Text: the first `nameWidth` characters of the first column, a blank
    // and the digits of the second (a name and its telephone); the import
    // reads the whole place, trimmed, into the first column.
    uint8_t nameWidth = 0;
    // The client's columns that stand for the return's blank ones (the
    // name trimmed, the telephone as stored), and the client's flag under
    // which the field is written empty (the filer is that entity itself).
    std::array<std::string_view, 2> clientDefaults = {};
    std::string_view noneWhenClient = {};
    // Count: a place that holds no number leaves the column as the new
    // return has it (instead of 0).
    bool numberOnly = false;
    // Count: a place that is neither blank (0) nor a number stops the
    // import (the count of shares a writer zero-fills).
    bool refusesText = false;
    // Indicator: the columns (bits as in FireChoice) an import sets for a
    // character that is neither blank nor one of `choices`; 0: none.
    uint8_t otherCharacterSets = 0;
};
// The characters of the common indicators: "1" or "2" when the one column
// is set.
inline constexpr FireChoice kFireSetIs1[] = {{'1', 1}};
inline constexpr FireChoice kFireSetIs2[] = {{'2', 1}};
// A one-column indicator at `at` writing `choices` (kFireSetIs1 ...).
constexpr FireField FireIndicator(uint16_t at, std::string_view column,
                                  std::span<const FireChoice> choices = kFireSetIs1, bool withAmounts = false) {
    return {.kind = FireFieldKind::Indicator, .at = at, .width = 1, .columns = {column}, .choices = choices,
            .withAmounts = withAmounts};
}
// A column of the text import and of the export, 1-based.
struct ImportColumn {
    uint8_t column = 0;
    std::string_view field;
};
// A report the form offers, by its layout id.
struct ReportLayout {
    std::string_view name;
    std::string_view layoutId;
};

// ---- Columns by role

// The columns the shared window and its runs read on every form, named by
// the form since the return tables name them differently (the W-2 and
// 1095 tables have no correction columns G and C, no account and no W-9
// date). An empty name: the form has no such column, and whatever reads
// the role does without it: the frame shows no check box for it, its
// Tools items and checks are off, its counts are zero and the reports
// leave its text out. Mag, Summary, Counter and the recipient's columns
// are common to every return table and are not roles.
struct RoleColumns {
    std::string_view correctedG = {}; // CORR (G): a corrected return
    std::string_view correctedC = {}; // CORR (C): a corrected TIN or name
    std::string_view account = {};    // the recipient's account number
    std::string_view w9Date = {};     // the date the W-9 came in
    std::string_view printed = {};    // the return's form was printed
    std::string_view voided = {};     // the return is VOID
};

// Whether the form has both correction columns (CORR (G) and (C)).
constexpr bool HasCorrections(const RoleColumns& roles) {
    return !roles.correctedG.empty() && !roles.correctedC.empty();
}

// ---- What the shared window's commands ask of each form, answered once in
// its description.

// A column of the locate dialog's grid a form names itself: its field,
// width in characters and title.
struct LocateColumn {
    std::string_view field;
    uint8_t width = 10;
    std::string_view title;
};

// The grid of the locate dialog (locate_return_dialog.h): the title and
// width in characters of its name column, the width of its Account column,
// and whether it shows the CFSP column. Every form names its own title:
// an empty title fails the start check (form_catalog_checks.h). A form
// whose grid shows other columns names them in `columns`, in their order:
// they stand in for the name, Taxpayer ID, ID #, Account, Zip, Ext and
// CFSP columns, the indicators following.
struct LocateGrid {
    std::string_view nameTitle = {};
    uint8_t nameWidth = 22;
    uint8_t accountWidth = 15;
    bool cfsp = false;
    std::span<const LocateColumn> columns = {};
};

// An item of the Order By menu: its caption, object name and the index of
// the return table it sets.
struct OrderByItem {
    std::string_view caption;
    std::string_view name;
    std::string_view index;
};

// A shared menu item (by its object name) the form captions otherwise.
struct OwnMenuCaption {
    std::string_view name;
    std::string_view caption;
};

// What a form's register listing (register_report.h) changes of the
// information returns' listing. Captions carry the blanks they are
// centred in (the column header is underlined across them).
struct RegisterListingTexts {
    std::string_view NameCaption = "Recipient's Name";
    std::string_view StreetCaption = "Street Address";
    std::string_view AccountCaption = "Account";
    // "Sorted by Natural Order" under the index IX_DEFAULT.
    bool NaturalOrderSubtitle = false;
    // Row 2 shows "2nd Notice" in place of the TIN-matching text when the
    // return's SecondTINNotice is set, in every variant.
    bool SecondTinNotice = false;
    // The caption of the summary's count of returns.
    std::string_view TotalCaption = "Total recipients recorded:";
    // The subtitle under the index IX_NAME1; empty: the shared
    // "Sorted by Recipient Name".
    std::string_view NameSubtitle = {};
    // A code column the last column shows in place of the account, zero
    // filled on the left to four characters and right-aligned (the
    // merchant category code); the delivery point then goes under "Apt.".
    // Empty: the account.
    std::string_view CodeColumn = {};
    // The left edge of the count in the totals, in inches; 0: the shared
    // column of the count and the hash.
    double CountLeft = 0;
    // Row 1's name control column width and the left edge of its name, in
    // inches; 0: the shared ones.
    double NameControlWidth = 0;
    double NameLeft = 0;
    // The column the Account column lists in place of the account role's
    // (the 1098-C's vehicle number); empty: the role's.
    std::string_view AccountColumn = {};
    // An index of the form's own and its subtitle ("IX_VIN", "Sorted by
    // Vehicle Identification Number"); empty: none.
    std::string_view OwnIndex = {};
    std::string_view OwnSubtitle = {};
    // The type sizes of the listing's lines (rows and summary) and of its
    // column heads, in points; 0: the shared 8 and 9.
    double LineFontSize = 0;
    double HeaderFontSize = 0;
    // The last column prints a text longer than `AccountShrinkAfter`
    // characters in `AccountShrinkFontSize` points (the 1098-F's long case
    // numbers); 0: always in the lines' size.
    std::size_t AccountShrinkAfter = 0;
    double AccountShrinkFontSize = 0;
};

// The form's own columns a roll forward carries (roll_forward_run.h)
// beside the recipient's, which every form carries: `own` after the
// TIN-matching columns, `amounts` (the amounts and state lines) last,
// unless the user asks for zero amounts.
struct RollForwardColumns {
    std::span<const std::string_view> own = {};
    std::span<const std::string_view> amounts = {};
    // ---- Dated returns: the date columns a new return starts at January 1
    // of the program's tax year, before the carried fields (the amounts, when
    // carried, bring the prior-year date over it).
    std::span<const std::string_view> startOfYear = {};
    // ---- The columns carried unless the dialog's "Other" box is ticked
    // (the 1098's box 10).
    std::span<const std::string_view> unlessOther = {};
};

// A second name and address block of the form: its columns. With the
// return's Foreign set, the city box edits `foreignLine` and the state and
// ZIP boxes are hidden, as for the payee's own address.
//
// While foreign, the block's city box takes the caption and hint of the
// payee's foreign line and the width of the block's street box; back to
// domestic, it shows `cityCaption` again. F6 in either city box switches
// the one Foreign flag of the return.
struct AddressBlock {
    std::string_view name1 = {};
    std::string_view street = {};
    std::string_view city = {};
    std::string_view state = {};
    std::string_view zip = {};
    std::string_view foreignLine = {};
    std::string_view cityCaption = {};
};

// The three rows of type boxes on the preprinted 1096, top to bottom.
enum class TransmittalTypeBoxRow : uint8_t { First, Second, Third };

// What the dot-matrix print dialog (dot_matrix_print_dialog.h) and the
// printer do for the form.
struct DotMatrixChoices {
    // The Form check box's caption; empty: "&Form " and the form's name.
    std::string_view formCaption = {};
    // The Summary check box's caption (the form's summary form).
    std::string_view summaryCaption = {};
    // The preprinted form's tax year is read from the settings; false: the
    // dialog keeps none.
    bool preprintedTaxYear = true;
    // The printer's left margin is the W-2 column offset preference, and
    // the dialog shows the W-2 width and that offset.
    bool w2ColumnOffset = false;
};

// File > Import's rollup question (two_pass_dialog.h) for the form.
struct ImportRollupChoices {
    // The vehicle (VIN) texts of the options.
    bool vinOptions = false;
    // The rollup option cannot be chosen.
    bool rollupLocked = false;
};

// The roll-forward dialog (roll_forward_dialog.h) for the form.
struct RollForwardDialogChoices {
    // The form has no void returns to exclude and its amounts are not
    // zeroed by default (the ACA forms).
    bool withoutVoids = false;
    // The Other box is the transmittal's roll forward, checked (the
    // 1095-C's 1094-C).
    bool transmittalOption = false;
    // The Other box can be chosen: the form's "Other" box stays behind.
    bool otherBox = false;
    // The amounts are not initialized by default.
    bool keepNumerics = false;
    // The roll forward is offered only while the client has no returns of
    // the form, and starts by emptying the detail table (whose rows can
    // then belong to no return).
    bool emptyTableOnly = false;
};

// A value of the client's row that the form's print-and-mail lines carry
// after the filer's (print_and_mail_file.h): its header, and the client
// column it writes as stored; for a flag, "X" when `column` or `orColumn`
// is set.
struct PrintAndMailClientColumn {
    std::string_view header = {};
    std::string_view column = {};
    bool flag = false;
    std::string_view orColumn = {};
};

// File > Print and Mail for the form.
struct PrintAndMailChoices {
    std::span<const PrintAndMailClientColumn> clientColumns = {};
    // The filer's telephone is the client's TelephoneForQuestions as
    // stored rather than the data module's telephone line.
    bool plainTelephone = false;
    // A form with detail rows: each return's own line before its details.
    bool returnLineBeforeDetails = false;
    // The file is written only for a client of the program's tax year, as
    // the forms are printed.
    bool programYearOnly = false;
};

// The indicator commands of the Tools menu (formkit/window/indicator_statements.h).
enum class IndicatorCommand : uint8_t;

// The Tools menu's pair of transmittal indicator items of a form summarised
// on another transmittal than the 1096: their captions, object names and
// commands.
struct TransmittalIndicatorItems {
    std::string_view clearCaption;
    std::string_view clearName;
    IndicatorCommand clear;
    std::string_view setCaption;
    std::string_view setName;
    IndicatorCommand set;
};

// How the form is filed, for the shared window's filing commands.
struct FilingChoices {
    // The electronic file its returns go into: the e-file command asks the
    // options of that file's run.
    EfileKind efileKind = EfileKind::IrsFire;
    // The caption of the frame's Summary indicator: the transmittal form
    // the return is summarised on ("&1096", "&W-3", "&W-3C", "&1094").
    // Every form names its own (the start check fails on an empty one).
    std::string_view summaryCaption = {};
    // The Tools menu's transmittal indicator items in place of the 1096
    // pair; nullptr keeps the 1096 pair.
    const TransmittalIndicatorItems* indicatorItems = nullptr;
    // The first tax year the form is filed electronically; the e-file run
    // refuses a client of an earlier year. 0: every year.
    int16_t firstEfileYear = 0;
    // The form takes part in the Combined Federal/State Filing Program:
    // the e-file options show a combined filer as such.
    bool combinedFederalState = false;
    // The TIN request of the bulk TIN notices is the W-9S (a student's)
    // in place of the W-9.
    bool w9s = false;
    // ---- The states whose state-only FIRE file marks the payer combined
    // federal/state (payer record position 6) and gives each return whose
    // first state line names that state the state's CF/SF code, whatever
    // the client's own choice; the federal file and the files of other
    // states are then never combined. Empty: the client's choice (CFSP) as
    // the 1099s have it.
    std::span<const std::string_view> combinedStateFiles = {};
};

// A form's own column of the Pennsylvania e-file line: the return's
// column `field`, an amount (two decimals) or, with `text`, its text
// trimmed.
struct PaCsvColumn {
    std::string_view field;
    bool text = false;
};

// ---- The groups of a description. Each holds the optional answers of one
// output or one side of the window; a form leaves out what it has none of.

// The form's answers to the shared commands of its window (see LocateGrid
// and the structs beside it), and its keys and boxes.
// The columns of a foreign address's state or province, postal code and
// country, where a window shows them as boxes of their own.
inline constexpr std::string_view kForeignAddressBoxes[] = {"ForeignState", "ForeignPostalCode", "CountryCode"};

struct FormWindowChoices {
    // The box the search dialog's Edit button puts the cursor in; empty:
    // the TIN box.
    std::string_view searchEditBox = {};
    // The client-window page File > Customize... opens; none: the client
    // window opens as it would.
    std::optional<shell::ClientPage> customizePage = {};
    LocateGrid locateGrid = {};
    // The Order By items of a form whose table has indexes of its own;
    // empty: the shared items and the record noun's name item.
    std::span<const OrderByItem> orderBy = {};
    // Home and End move to the first and last return while browsing also
    // with Shift held (elsewhere Shift+Home and Shift+End are the box's).
    bool shiftHomeEndMoves = false;
    // The payer-state boxes of the state lines drop their list from their
    // button alone: a double-click in them does not (elsewhere it does).
    bool payerStateButtons = false;
    // The boxes of a foreign address beside its city line (its state or
    // province, postal code and country): tab stops only while the
    // return's address is foreign. The shared columns unless a form names
    // its own; a form without them has nothing to change.
    std::span<const std::string_view> foreignBoxes = kForeignAddressBoxes;
    // Shared menu items the form's window captions otherwise.
    std::span<const OwnMenuCaption> menuCaptions = {};
    // Totals: the boxes whose editors hide while the totals record shows
    // (a count that adds up to nothing).
    std::span<const std::string_view> hiddenWhileTotals = {};
    // Totals: the number of returns from which the run is announced as a
    // tray balloon; 0: the shared 500.
    int32_t totalsAnnounceFrom = 0;
    // Tab reads the boxes on screen row by row, left to right. A form read
    // in side-by-side panes (the recipient's block before the amounts
    // beside it) names the left edges of the panes after the first, in
    // pixels, ascending: each pane is read whole, row by row, before the
    // next; a box belongs to the pane its left edge falls in. Empty: one
    // pane. The panes end above the row `readingPanesEnd` (the state
    // lines'), from which the form reads right across again; 0: they run
    // to the bottom.
    std::span<const uint16_t> readingPanes = {};
    uint8_t readingPanesEnd = 0;
    // The fields the range selection dialog offers after "ID Number", in
    // the order of its list (range_field_lists.h); every form has some.
    std::span<const RangeField> rangeFields = {};
};

// What the form adds up: its totals and the 1096's amounts.
struct FormTotalsChoices {
    // The amount columns added up and shown in the form's own boxes; the
    // columns whose sums make the 1096 "total reported" amount; the column
    // whose sum is the 1096 "tax withheld" amount (empty: zero).
    std::span<const std::string_view> summedAmounts = {};
    std::span<const std::string_view> reported1096 = {};
    std::string_view withheld1096 = {};
    // The whole-number columns added up beside the amounts (a count of
    // transactions) and shown in their own boxes.
    std::span<const std::string_view> summedCounts = {};
    // Signed amounts: the currency columns Verify lets be negative (the
    // profit or loss boxes); every other stored amount below zero is named.
    std::span<const std::string_view> signedAmounts = {};
    // The row of the preprinted 1096's type boxes that holds the form's box.
    TransmittalTypeBoxRow transmittalTypeBoxRow = TransmittalTypeBoxRow::First;
};

// What the form prints: its print tokens and copies, each print path's
// layouts, its summary (the 1096 or its own) and how its PDFs are named.
struct FormPrinting {
    std::span<const Token> tokens = {};
    std::span<const CopyLayout> copies = {};
    std::span<const PrintPosition> positions = {};
    // The form on continuous stationery for dot-matrix printers
    // (dot_matrix_layout.h); nullptr: the form has no dot-matrix path.
    const DotMatrixForm* dotMatrix = nullptr;
    // The values of the preprinted copy A (preprinted_layout.h); nullptr:
    // none.
    const PreprintedForm* preprinted = nullptr;
    // How the computer-drawn copies lie on a sheet (form_sheet_layout.h);
    // every form names one (the start check fails on nullptr).
    const FormSheetLayout* sheetLayout = nullptr;
    // ---- The copies of the print dialogs, each with the sheet it is
    // printed on.
    // The GDI print dialog's copies (gdi_copy_layouts.h); every form names
    // them (the start check fails on nullptr).
    const GdiFormCopies* gdiCopies = nullptr;
    // The PCL print dialog's copies (laser_copy_layouts.h); nullptr: the
    // form has no PCL path.
    const LaserFormCopies* laserCopies = nullptr;
    // Where the PCL path places the values (pcl_form_layout.h); nullptr:
    // the form's PCL copies print no values.
    const PclForm* pcl = nullptr;
    DotMatrixChoices dotMatrixChoices = {};
    // The dot-matrix forms placed by items (dot_matrix_lines.h), printed in
    // place of `dotMatrix`; nullptr: none.
    const DotMatrixLinesForm* dotMatrixLines = nullptr;
    // The pages of each copy by the return's detail rows
    // (detail_page_sequence.h), loaded and filled by the hooks'
    // DetailPrinter; nullptr: the overlay lists' panels.
    const DetailPrintPages* detailPages = nullptr;
    // ---- A summary drawn from form images (the W-3): the tokens of its
    // images, read from the hooks' TransmittalRecord
    // (summary_record_tokens.h), and the summary's name in the run's
    // messages and job title ("W-3"); empty: the 1096's.
    std::span<const SummaryToken> summaryTokens = {};
    std::string_view summaryName = {};
    // The summary's values on its preprinted form (not drawn from images),
    // read from the hooks' TransmittalRecord in form slot 0 with the
    // summary offsets; nullptr: the 1096's.
    const PreprintedForm* summaryPreprinted = nullptr;
    // A summary drawn from form images with a step of its own first
    // (FormHooks::BeforeSummaryPrint) and its own status texts; nullptr:
    // the shared texts of the transmittal.
    const SummaryPrintTexts* summaryTexts = nullptr;
    // How the form's PDF output is named (shell/pdf_naming_choices.h).
    shell::PdfNamingChoices pdfNaming = {};
    // The form carries its tax year (a ClientYear token), so Print Forms
    // prints it for a client of another tax year too.
    bool printsAnyTaxYear = false;
};

// How the form is filed: its FIRE payee record, its Pennsylvania line, its
// filing choices (see FilingChoices) and its AIR steps.
struct FormFiling {
    std::span<const FireAmount> fireAmounts = {};
    // The form's own fields of the payee record, each at its own place;
    // the form's writer (efile/fire_writer_table.h) has a field at each.
    std::span<const FireField> fireFields = {};
    // The six amount columns 19 to 24 of the Pennsylvania e-file line, in
    // order; an empty name writes "0.00". Empty: the form has no
    // Pennsylvania file.
    std::span<const std::string_view> paCsvAmounts = {};
    // The form's own columns of the Pennsylvania line from column 19 when
    // they are not the six amounts of paCsvAmounts (the 1099-R's gross,
    // taxable amount and code); either list gives the form its file.
    std::span<const PaCsvColumn> paCsvColumns = {};
    FilingChoices filing = {};
    // Filing through the IRS AIR system (EfileKind::IrsAir): the form's
    // steps of the shared AIR run; nullptr: not filed yet.
    const AirFilingSteps* airFiling = nullptr;
    // A return marked corrected by a flag of its own (the ACA forms, which
    // have no CORR (G) and (C) roles): the Boolean column the frame shows
    // as "&CORRECTED" where CORR (G) and (C) stand on other forms; empty:
    // none.
    std::string_view correctedIndicator = {};
};

// The files the form reads and writes besides its e-file: imports,
// backup and restore, Print and Mail, exports and the roll forward (see
// ImportRollupChoices and the structs beside it).
struct FormDataFiles {
    std::span<const ImportColumn> importColumns = {};
    // The columns of File > Import > ASCII Text File... (text_import_layout.h);
    // nullptr: the form has no text import.
    const TextImportLayout* textImport = nullptr;
    // The columns of the detail rows' text import (a detail layout of
    // text_import_layout.h: each line a row of the return its key names);
    // nullptr: the form has none.
    const TextImportLayout* detailTextImport = nullptr;
    ImportRollupChoices importRollup = {};
    // The per-form backup's columns in file order (form_backup_file.h);
    // empty: every stored column in the table's field order.
    std::span<const std::string_view> backupColumns = {};
    // The backup writes an amount column that holds no value as an empty
    // value and File > Restore leaves it without one
    // (BackupEmptyAmounts::Empty): a form whose empty amounts mean
    // something else than 0. Otherwise both read it as 0.
    bool backupKeepsEmptyAmounts = false;
    // File > Restore asks "Do you want to restore currency values?" after
    // the question of deleting the client's returns: No restores every
    // currency column as 0 (floats such as share counts as written).
    bool asksRestoreCurrency = false;
    // File > Restore... in the form's own words (restore_words.h);
    // nullptr: the shared ones ("Restore " + form name, the file and "Okay
    // to restore?", then whether to delete the client's returns).
    const RestoreWords* restoreWords = nullptr;
    // File > Import > W2REPORT (EFW2) File...: reads an SSA wage file into
    // the window's returns; nullptr: the form offers no such import.
    void (*wageFileImport)(TTaxChild& window) = nullptr;
    // File > Print and Mail's return columns after the filer's, in file
    // order; empty: the export's first selection (return_export.h).
    std::span<const std::string_view> printAndMailColumns = {};
    PrintAndMailChoices printAndMail = {};
    // File > Export's first selection, in order, and the columns offered
    // beside it (in the table's field order); empty: the defaults of
    // return_export.h.
    std::span<const std::string_view> exportSelected = {};
    std::span<const std::string_view> exportAvailable = {};
    RollForwardColumns rollForward = {};
    RollForwardDialogChoices rollForwardDialog = {};
};

// The form's reports: its layouts, its control report and register
// listing, and its own state report.
struct FormReports {
    std::span<const ReportLayout> reports = {};
    // Makes the form's control report over `sources` (control_report.h);
    // nullptr: the form has none.
    std::unique_ptr<ControlReport> (*controlReport)(const ControlReportSources& sources) = nullptr;
    // Makes the form's own register listing and its Missing TIN variant
    // (register_report.h) over `sources`; nullptr: the information
    // returns' listing (Trpt1099Register).
    std::unique_ptr<TrptRegister> (*registerReport)(const RegisterSources& sources) = nullptr;
    RegisterListingTexts registerListing = {};
    // The filter dialog asked before the control report (report_filter.h),
    // applied to the report's own cursor; nullptr: the report lists every
    // return.
    const ReportFilterForm* controlReportFilter = nullptr;
    // A form without a control report of its own: the Control Report
    // command shows this hint (captioned "To Print a Control Report...")
    // telling how the printed copies serve as one; empty: none.
    std::string_view controlReportHint = {};
    // The form's own state report (a File item of its hooks) stands in
    // for "State Income/Withholding Report", which the File menu then
    // leaves out.
    bool ownStateReport = false;
};

struct FormDescription {
    // The row of datamodel::FormTypes; also the window's "Tag".
    int formType = 0;
    // The window class ("TqlNEC"): its settings are kept under this name.
    std::string_view className = {};
    // What one record is called ("recipient", "borrower" ...).
    std::string_view recordNoun = {};
    // The IRS type-of-return code ("NE", "A", "4" ...).
    std::string_view returnTypeCode = {};
    // The boxes, in the order they read on screen.
    std::span<const Box> boxes = {};
    // The columns the shared code reads by their role.
    RoleColumns roles = {};
    // What surrounds the boxes; a form without frame shows its boxes only.
    FormFrame frame = {};
    // Entry: the texts the post requires, and the start values of a new
    // return's own columns.
    std::span<const RequiredText> required = {};
    std::span<const FieldDefault> defaults = {};
    // ---- Rules and further blocks.
    // The rules the post and Verify run (form_rules.h), in their order.
    std::span<const FormRule> rules = k1099Rules;
    // The column the city box edits while the return's address is foreign:
    // the foreign address line; a form whose foreign address keeps its city
    // (and has boxes of its own for the province, postal code and country)
    // names "City".
    std::string_view foreignCityField = "Street3";
    // A second name and address block (an insured's, a lender's); nullptr:
    // none.
    const AddressBlock* secondAddress = nullptr;
    // Computed columns of the return that no box shows (Box::compute over
    // Box::from into Box::field), kept for the form's printing and reports.
    std::span<const Box> calculated = {};
    // What cannot be data; nullptr for a form that needs nothing of its own.
    const FormHooks* hooks = nullptr;
    // ---- Containers of boxes (box_containers.h); nullptr: every box of
    // the form is shown at once.
    const BoxContainers* containers = nullptr;
    // The column of the return's TIN, whose values Totals hashes (the W-2c
    // keeps the employee's in SSN).
    std::string_view tinColumn = "TIN";
    // The taxpayer master the window's posts copy the person to and the
    // taxpayer lookup fills from: the employee master (keyed by SSN) in
    // place of the recipient master.
    bool employeeMaster = false;
    // ---- Detail rows (form_detail.h): the rows of a second table that
    // belong to each return; nullptr: the form's returns have none.
    const DetailBlock* detail = nullptr;
    // ---- The account column of the return table has no box (the 1098-C):
    // the e-file run files no account, the RIRIDE import reads none back
    // and the roll forward carries none.
    bool accountUnused = false;

    // ---- The groups, one per output or side of the window.
    FormWindowChoices window = {};
    FormTotalsChoices totals = {};
    FormPrinting printing = {};
    FormFiling efile = {};
    FormDataFiles files = {};
    FormReports reporting = {};
};

// The columns of the form's state lines, top to bottom; none for a form
// without state lines.
constexpr std::span<const StateLineColumns> StateLineColumnsOf(const FormDescription& form) {
    return form.frame.stateLines != nullptr ? form.frame.stateLines->columns : std::span<const StateLineColumns>{};
}

// Whether two boxes share some pixels of the panel in some tax year, both
// shown at once (boxes of two different containers never are).
constexpr bool CellsOverlap(const Box& a, const Box& b) {
    if (a.container != 0 && b.container != 0 && a.container != b.container) return false;
    const bool sameYears = a.fromYear <= b.toYear && b.fromYear <= a.toYear;
    const bool rows = a.at.row < b.at.row + b.at.rows && b.at.row < a.at.row + a.at.rows;
    const bool cols = a.at.x < b.at.x + b.at.width && b.at.x < a.at.x + a.at.width;
    return sameYears && rows && cols;
}
// Whether no two boxes of `boxes` overlap (see CellsOverlap).
constexpr bool CellsAreDistinct(std::span<const Box> boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (CellsOverlap(boxes[i], boxes[j])) return false;
    return true;
}

} // namespace formkit

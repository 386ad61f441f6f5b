// The column layout of a form's text import (File > Import > ASCII Text
// File...): one comma-separated line per return (or, for a detail layout,
// per detail row of a return), a fixed number of columns, each column
// naming the field it fills and how its text becomes that field's value.
// The forms describe their layouts as constant data
// (FormDataFiles::textImport); the import reads nothing else of a form,
// so a new layout needs no code as long as its columns are of these kinds.
// text_import_layout_check.h lists what makes a layout malformed.
//
// Constant data; any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace formkit {

// How a column's text becomes its field's value.
enum class TextImportKind : uint8_t {
    Text,    // stored as read (trimmed by the splitter; cut to the field's width)
    TinType, // "SSN", "EIN" or "N/A", exactly so; anything else refuses the line
    Tin,     // blanks and dashes removed, zero-padded on the left to nine
             // digits; anything but nine digits refuses the line (an empty
             // TIN only with "N/A", which takes no other)
    Zip,     // the ZIP code and its extension (`field` and "ZipExt"); a short
             // domestic code gains leading zeros
    Flag,    // set exactly when the column holds "X"
    Cfsp,    // stored only when it is a state of the combined federal/state
             // filing program
    State,   // a state's postal code
    Amount,  // a number with "." as its decimal point, added to the field
             // (never empty)
    Email,   // set on a new return; replaces a different one on rollup
    Client,  // the client id the line belongs to: never stored
    Date,    // six digits MMDDYY (century 20), eight MMDDYYYY, or a
             // month/day/year text with "/"; empty leaves the field as the new
             // record has it unless `required`; a text that is no date refuses
             // the line with `message`; `years`, when set, bounds its year
    Integer, // a whole number; empty as Date; anything else refuses the line
             // with `message`
    Float,   // a number with "." as its decimal point, stored (not added);
             // empty as Date; anything else refuses the line with `message`
    YearRange,   // a year from `years.first` to `years.last`; empty passes and
                 // leaves the field; "0" passes when `zeroPasses`; no whole
                 // number: `message`; out of range: `rangeMessage`
    CodeToFlags, // `codes`: each code sets its own Boolean field, all of them
                 // cleared first; a code not listed refuses the line with
                 // `message` when there is one, else leaves all cleared
    Code,        // one of `codes` (their `code`, compared without regard to
                 // case), stored upper-cased; empty passes and stores
                 // nothing; any other text refuses the line with `message`
                 // followed by the text
    Digits,      // at most `width` digits, or empty; any other text refuses
                 // the line with `message`, its "%s" the text; set on a
                 // new return, replaces a different one on rollup
    Ssn,           // an employee's SSN without a TIN type column: blanks and
                   // dashes removed, zero-padded on the left to nine digits;
                   // empty passes; anything but nine digits refuses the line
                   // with "Invalid Social Security # " and the SSN as cleaned
    ReportingYear, // the year a correction reports: exactly four characters,
                   // a whole number, from 1990 to the program's tax year,
                   // each refused with its own text (text_import_line.h)
    AnyFlag,       // set when the column holds any text, cleared when empty
    Unread,        // a column the import does not read (no field)
    Identifier,    // at most `width` characters, each (upper-cased) a digit or
                   // a letter A-Z, or empty; stored upper-cased. Too long:
                   // `message` with the text and the line's number; another
                   // character: `charsMessage` with the same, which stops the
                   // import in a box of its own (ETextImportRefused)
};

// A bound of a year: `year` itself, or, with `fromTaxYear`, the tax year of
// the import plus `year`.
struct TextImportYear {
    int32_t year = 0;
    bool fromTaxYear = false;
};
constexpr TextImportYear TaxYearPlus(int32_t years) { return {years, true}; }

struct TextImportYears {
    TextImportYear first = {};
    TextImportYear last = {};
    // Whether the bounds apply (a Date column without them takes any date).
    bool bounded = false;
};

// One code of a CodeToFlags column and the field it sets.
struct TextImportCode {
    std::string_view code = {};
    std::string_view field = {};
};

struct TextImportColumn {
    std::string_view field = {};
    TextImportKind kind = TextImportKind::Text;
    // Date, Integer, Float: an empty column refuses the line (with `message`).
    bool required = false;
    // The refusal of a column's text: "%s" takes the text as read. Empty:
    // the kind's own text (text_import_line.h).
    std::string_view message = {};
    // YearRange, and Date when `years.bounded`: "%s" the text, then the
    // first and last year ("%d").
    std::string_view rangeMessage = {};
    TextImportYears years = {};
    bool zeroPasses = false;
    std::span<const TextImportCode> codes = {};
    // ---- Dated returns. Date: a date after December 31 of the year after
    // the program's tax year (the latest the form's date box takes) stops
    // the checking pass (ETextImportDateTooLate).
    bool endsNextYear = false;
    // TinType: any text passes and is stored cut to the field's width; it
    // still decides whether the TIN may be empty ("N/A" only).
    bool anyTinType = false;
    // TinType: "N/A" takes a TIN as well (which must then be one of nine
    // digits, as with any other type) or none.
    bool notAvailableTakesTin = false;
    // ---- Columns of kinds of payment.
    // Digits: the most digits the column holds.
    uint8_t width = 0;
    // Flag: the field of another Flag column; both "X" refuses the line
    // with `message`.
    std::string_view exclusiveWith = {};
    // Integer: a text that is no whole number passes and leaves the field
    // as the new return has it.
    bool ignoreBad = false;
    // YearRange: the amount field that asks for the year: a new return
    // whose `defaultAfter` is not zero once the line's amounts are added and
    // whose year is still blank takes the range's last year.
    std::string_view defaultAfter = {};
    // Read by the form's ImportMerge hook alone (form_hooks.h): the checking
    // pass checks it as its kind says, the shared pass neither stores nor
    // adds it; `field` names the field it goes to on a new return.
    bool merged = false;
    // Text: stored upper-cased (a code typed in either case).
    bool upperCase = false;
    // ---- Codes refused in the form's own words. Code: the text after the
    // refused code (the line's refusal is `message`, the code, then this),
    // and the refusal of an empty code (empty: an empty code passes).
    std::string_view messageAfter = {};
    std::string_view emptyMessage = {};
    // ---- Columns of the person and monthly forms.
    // Written on a return that rollup meets as well (Text, Code, Float,
    // Flag, Identifier), not only on a new one.
    bool everyRow = false;
    // Text: an empty column leaves the field as it is.
    bool keepWhenEmpty = false;
    // Text: a non-empty text zero-filled on the left to this width.
    uint8_t zeroFill = 0;
    // Code: the code must be one of `codes` exactly as written (letter
    // case included); "1a" is no "1A".
    bool exactCase = false;
    // Float: a value of zero leaves the field as it is; a currency field
    // takes the value rounded to ten-thousandths.
    bool zeroLeaves = false;
    // Date: six digits MMDDYY are stored in 19YY when 20YY would be after
    // the program's tax year (checked as 20YY); a text that is no date stops
    // the import with "'<date text>' is not a valid date" in a box of its
    // own (ETextImportRefused).
    bool centuryPivot = false;
    // Ssn: only blanks removed, then zero-filled on the left to nine
    // characters (a longer text keeps its rightmost nine), and refused when
    // it is no TIN that is ever issued (IsInvalidTIN). An empty SSN is
    // refused with `emptyMessage` when that is set, unless the column
    // filling `orField` holds a text.
    bool blanksOnly = false;
    std::string_view orField = {};
    // Identifier: the refusal of a character other than a digit or letter.
    std::string_view charsMessage = {};
    // When a line's columns are checked: every column of rank 0 in file
    // order, then those of rank 1, and so on (a layout checks all its offer
    // codes before any cost).
    uint8_t checkRank = 0;
    // Date: the text is cut by its length alone, whatever its characters:
    // exactly six as MMDDYY (20YY), exactly eight as MMDDYYYY (characters
    // 1-2 "/" 3-4 "/" 5-8), so "01/15/24" becomes "01//1/5/24", no date.
    // Without it only six or eight digits are cut.
    bool cutsEveryEightCharacters = false;
};

// What a line does with a return already on file (or imported earlier in
// the run) whose key is the line's.
enum class TextImportMatch : uint8_t {
    AddInto, // the line's amounts added into that return ("rollup")
    Skip,    // the line left out and counted as a duplicate
};

// A further rollup key: the fields of `index`, in its order, each filled by
// a column of the layout (compared as the columns' texts trimmed and cut to
// the field's width).
struct TextImportRollupKey {
    std::span<const std::string_view> fields = {};
    std::string_view index = {};
};

// How lines meet returns of the same key when the user asks for it (the
// second item of "Rollup Option"). The key is the stored value of the
// column that fills `keyField` (a TIN as TextImportTin makes it); a line
// with an empty key is always imported.
struct TextImportRollup {
    std::string_view keyField = {}; // empty: no rollup, every line appended
    std::string_view index = {};    // the table's index on `keyField`
    TextImportMatch onMatch = TextImportMatch::AddInto;
    // Where the line's key is empty: the further keys tried in order, each
    // the first of them whose columns are not all empty.
    std::span<const TextImportRollupKey> thenBy = {};
};

// The rollup of the 1099 layouts: lines of one TIN added into one return.
inline constexpr TextImportRollup kTextImportRollupByTin{
    .keyField = "TIN", .index = "IX_TIN", .onMatch = TextImportMatch::AddInto};

// A link from a detail row to its return: `masterField` of the return
// copied into `detailField` of the row.
struct TextImportLink {
    std::string_view masterField = {};
    std::string_view detailField = {};
};

// The return a detail line belongs to: the return whose `index` (on the
// field of the same name) holds the text of the column filling `keyField`;
// the detail row then receives the return's `links`.
struct TextImportMaster {
    std::string_view keyField = {}; // empty: the layout is of returns
    std::string_view index = {};
    std::span<const TextImportLink> links = {};
};

// A text a new row takes whatever the line says.
struct TextImportFixedText {
    std::string_view field = {};
    std::string_view text = {};
};

// The columns in file order: column 1 first. A layout of returns holds
// exactly one TinType and one Tin column, or one Ssn column, and one Client
// column, the Client column the last (none when `withoutClient`); a detail layout (`master.keyField` set) may go without any of them,
// holds at most one of each, and has no rollup.
struct TextImportLayout {
    std::span<const TextImportColumn> columns = {};
    TextImportRollup rollup = {};
    TextImportMaster master = {};
    // A layout of returns whose lines carry no client id (no Client column,
    // no client filter).
    bool withoutClient = false;
    // The open dialog's filters and the one it starts on (1-based); empty:
    // the RIRIDE, text and all-files filters, the text files first.
    std::string_view openFilter = {};
    int32_t openFilterIndex = 0;
    // A line the form's ImportMerge hook finds in conflict with its return
    // is kept in "~APPEND~.TXT" beside the file and logged; the rest of the
    // file is imported (see text_import.h).
    bool rejectsConflicts = false;
    // Every line a new return: no "Rollup Option" question, nothing erased.
    bool appendsOnly = false;
    // The warning log's footer after lines kept out for their conflicts; a
    // line "%s" stands for the path of "~APPEND~.TXT" in capitals.
    std::span<const std::string_view> rejectedFooter = {};
    // The tray's message after an import that kept no line out, the file
    // as its title ("File Successfully Imported"); empty: none.
    std::string_view importedTray = {};
    // ---- Lines left out because a return of their key is on file
    // (TextImportMatch::Skip): after an import that left any out, an
    // information box titled `duplicatesTitle` gives "Records Imported = "
    // and the lines confirmed less those left out, then a line of
    // `duplicatesCaption` and their count. Empty title: no box.
    std::string_view duplicatesTitle = {};
    std::string_view duplicatesCaption = {};
    // ---- Layouts of persons with months and of their detail rows.
    // The Flag fields of which a line must set at least one; none set
    // refuses the line with `oneFlagMessage`. Empty: no such check.
    std::span<const std::string_view> oneFlagOf = {};
    std::string_view oneFlagMessage = {};
    // Fixed texts every new row takes (TINType "SSN" of a layout without a
    // TIN type column).
    std::span<const TextImportFixedText> newRowTexts = {};
    // The open dialog's title ("%s" the active client); empty: the text
    // import's own.
    std::string_view openTitle = {};
    // What message 1010 calls the file ("Covered Individual"); empty: the
    // form's name.
    std::string_view fileKind = {};
    // Detail import, a line without its return, for the warning log: a key
    // naming no return ("%s" the key, then the client), and an empty key
    // ("%s" the texts of `noKeyColumns`, in order).
    std::string_view unknownKeyWarning = {};
    std::string_view noKeyWarning = {};
    std::span<const uint8_t> noKeyColumns = {};
};

} // namespace formkit

// The form registry: the constant table of the tax forms the program knows,
// under their form-type numbers (the row index, kept by every form window in
// its Tag), names and table prefixes; beside it the detail tables of the two
// ACA forms, the TIN-matching result texts and the words that title-casing
// keeps in lower case. All of it is constant data built at compile time:
// nothing is allocated, written or freed at run time, and any thread may read
// it at any time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace datamodel {

// One form of the registry. Flags are the texts "1" and "0".
struct TFormTypeInfo {
    std::string_view FormName;        // display name, also the look-up key by name ("1099-MISC")
    std::string_view PriorYearPrefix; // table prefix in the prior-year database; empty: no table
    std::string_view TablePrefix;     // four characters; a client's table is TablePrefix + client id; empty: no table
    std::string_view TinMatching;     // "1": IRS TIN matching applies
    std::string_view EDelivery;       // e-delivery flag handed to the form window's EDelivers field
    std::string_view Family;          // "1" IRS return, "2" SSA wage statement, "3" ACA return, "0" summary without table
    std::string_view IrsPageCode;     // IRS page name; a leading "^" means the address goes without "form"
    std::string_view BNotice;         // "1": backup-withholding notices apply
};

// A detail table of an ACA master form (the covered individuals).
struct TFormDetailTypeInfo {
    std::string_view FormName;
    std::string_view PriorYearPrefix;
    std::string_view TablePrefix;
    std::string_view TinMatching;
};

inline constexpr int kFormTypeCount = 34;

// Rows whose position the code relies on.
inline constexpr int kFormTypeW3 = 30;    // summary form, no table
inline constexpr int kFormType1096 = 31;  // summary form, no table
inline constexpr int kFormType1095B = 32; // ACA; detail table FormDetailTypes[0]
inline constexpr int kFormType1095C = 33; // ACA; detail table FormDetailTypes[1]

// The registry, indexed by form-type number. The order is fixed and is not
// alphabetical: a row's position plus one is its character in a client's
// lock string.
inline constexpr std::array<TFormTypeInfo, kFormTypeCount> FormTypes{{
    {"1099-MISC", "T00A", "T00A", "1", "1", "1", "1099MISC", "1"},
    {"1099-NEC", "T0NE", "T0NE", "1", "1", "1", "1099NEC", "1"},
    {"1099-DIV", "T001", "T001", "1", "1", "1", "1099DIV", "1"},
    {"1099-INT", "T006", "T006", "1", "1", "1", "1099INT", "1"},
    {"1099-K", "T0MC", "T0MC", "1", "1", "1", "1099K", "1"},
    {"1099-OID", "T00D", "T00D", "1", "1", "1", "1099OID", "1"},
    {"1099-PATR", "T007", "T007", "1", "1", "1", "1099PATR", "1"},
    {"1099-A", "T004", "T004", "1", "1", "1", "1099A", "0"},
    {"1099-B", "T00B", "T00B", "1", "1", "1", "1099B", "1"},
    {"1099-C", "T005", "T005", "1", "1", "1", "1099C", "0"},
    {"1099-CAP", "T00P", "T00P", "1", "1", "1", "1099CAP", "0"},
    {"1099-G", "T00F", "T00F", "1", "1", "1", "1099G", "1"},
    {"1099-Q", "T00Q", "T00Q", "1", "1", "1", "1099Q", "0"},
    {"1099-R", "T009", "T009", "1", "1", "1", "1099R", "0"},
    {"1099-S", "T00S", "T00S", "1", "1", "1", "1099S", "0"},
    {"1099-LTC", "T00T", "T00T", "1", "1", "1", "1099LTC", "0"},
    {"1099-SA", "T00M", "T00M", "1", "1", "1", "1099SA", "0"},
    {"1098", "T003", "T003", "1", "1", "1", "1098", "0"},
    {"1098-C", "T00X", "T00X", "1", "1", "1", "1098C", "0"},
    {"1098-E", "T002", "T002", "1", "1", "1", "1098E", "0"},
    {"1098-F", "T0FP", "T0FP", "1", "1", "1", "1098F", "0"},
    {"1098-T", "T008", "T008", "1", "1", "1", "1098T", "0"},
    {"3921", "T00N", "T00N", "1", "1", "1", "3921", "0"},
    {"3922", "T00Z", "T00Z", "1", "1", "1", "3922", "0"},
    {"5498", "T00L", "T00L", "1", "1", "1", "5498", "0"},
    {"5498-ESA", "T00V", "T00V", "1", "1", "1", "5498ESA", "0"},
    {"5498-SA", "T00K", "T00K", "1", "1", "1", "5498SA", "0"},
    {"W-2", "T0W2", "T0W2", "0", "1", "2", "^w2", "0"},
    {"W-2C", "TW2C", "TW2C", "0", "1", "2", "^w2C", "0"},
    {"W-2G", "T00W", "T00W", "1", "0", "1", "^w2G", "1"},
    {"W3", "", "", "0", "0", "0", "", "0"},
    {"1096", "", "", "0", "0", "0", "", "0"},
    {"1095-B", "T5BM", "T5BM", "0", "1", "3", "1095B", "0"},
    {"1095-C", "T5CM", "T5CM", "0", "1", "3", "1095C", "0"},
}};

// The detail tables of the 1095-B (row 0) and 1095-C (row 1) forms.
inline constexpr std::array<TFormDetailTypeInfo, 2> FormDetailTypes{{
    {"1095-B", "T5BD", "T5BD", "1"},
    {"1095-C", "T5CD", "T5CD", "1"},
}};

// The texts of the TIN-matching result codes 0 to 8.
inline constexpr std::array<std::string_view, 9> TinMatchResults{{
    "TIN and Name combination matches IRS records",
    "Missing TIN or TIN not 9-digit numeric",
    "TIN entered is not currently issued",
    "TIN and Name combination does not match IRS records",
    "Invalid TIN Matching request",
    "Duplicate TIN Matching request",
    "TIN and Name combination matches IRS SSN records",
    "TIN and Name combination matches IRS EIN records",
    "TIN and Name combination matches IRS SSN and EIN records",
}};

// Words that title-casing writes with a lower-case first letter when they
// stand between blanks, in this order.
inline constexpr std::array<std::string_view, 9> TitleCaseWords{{
    "An", "And", "For", "In", "Of", "Or", "The", "To", "With"}};

// The row of form-type number `formType`; nullptr outside 0..33.
const TFormTypeInfo* FormTypeByNumber(int formType) noexcept;

// The number of the row whose FormName equals `formName` exactly (letter
// case counts: "W3" is found, "w3" and "W-3" are not); -1 when none. Names
// are unique; the scan answers the last match.
int FindFormTypeByName(std::string_view formName) noexcept;

// The number of the row whose TablePrefix equals the first four characters
// of `tableName` (the whole name when shorter); -1 when none. Rows without a
// prefix (W3, 1096) never match, so neither does a name of under four
// characters.
int FindFormTypeByTableName(std::string_view tableName) noexcept;

// True when the form named `formName` is locked in a client's lock string:
// the character at the form's row number (0-based) is "1". A form missing
// from the registry, or beyond the end of the string, is not locked.
bool IsFormLocked(std::string_view lockedForms, std::string_view formName) noexcept;

// True when backup-withholding notices apply to the form named `formName`;
// false for a name missing from the registry.
bool FormHasBNotice(std::string_view formName) noexcept;

// The registry's "1"/"0" flags of a row, read as what they say.
enum class FormFlag : uint8_t {
    TinMatching, // IRS TIN matching applies
    EDelivery,   // the form window's e-delivery flag
    BNotice,     // backup-withholding notices apply
};
// Whether `flag` is set ("1") in `form`'s row.
bool HasFormFlag(const TFormTypeInfo& form, FormFlag flag) noexcept;

// Who a form goes to, as the row's Family text says.
enum class FormFamily : uint8_t {
    Summary, // "0": a summary form without a table (W3, 1096)
    Irs,     // "1": an IRS information return
    Ssa,     // "2": an SSA wage statement (W-2, W-2C)
    Aca,     // "3": an ACA return (1095-B, 1095-C)
};
// The family of `form`'s row.
FormFamily FamilyOf(const TFormTypeInfo& form) noexcept;
// Whether the form's returns are people by first and last name (wage
// statements and ACA returns) rather than a recipient's name line.
bool FamilyNamesPeople(FormFamily family) noexcept;
// The agency the form's electronic file goes to: "SSA" or "IRS".
std::string_view FamilyAgency(FormFamily family) noexcept;

// The text of TIN-matching result `code`; none unless the code is 0..8.
std::optional<std::string_view> TinMatchResultText(int code) noexcept;
// The same for a code as stored in a return table: only an integer text of
// 0..8 (decimal digits, an optional sign) has a text; "9", "-1", "" or "x"
// have none.
std::optional<std::string_view> TinMatchResultText(std::string_view code) noexcept;

} // namespace datamodel

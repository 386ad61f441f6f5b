// The detail rows of a return (the covered individuals of a coverage
// statement) as "~" tokens of a form image: row r of the image is "~" + r
// + a suffix, the rows numbered from the form's first line. A row holds a
// name (on one line, or on two when the full name is long), the name's
// parts, a TIN, a birth date and thirteen coverage boxes (all 12 months,
// then January to December):
//
//   ".1", ".2"  the name lines (known only where the image has them)
//   ".F", ".M", ".L"  first name (cut to the form's length), middle
//               initial, last name (cut likewise)
//   ".B"        the SSN, with dashes, or masked on a truncating copy
//   ".C"        the birth date
//   ".D"        the all-12-months box
//   "J" "F" "M" "A" "Y" "U" "L" "G" "S" "O" "N" "D"  January to December
//
// A box prints the copy's checked or unchecked mark; a row no detail fills
// prints no text and unchecked marks. Also the warning-log line of a
// return whose rows do not all fit on the form.
//
// Pure functions; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit {

// A full name longer than this prints on two lines.
inline constexpr std::size_t kDetailNameLineLength = 24;

// One detail row as printed.
struct DetailRowValues {
    std::string NameLine1, NameLine2;
    std::string FirstName, MiddleInitial, LastName, Suffix, NameControl;
    std::string TIN;
    // "YYYY-MM-DD", or empty.
    std::string BirthDate;
    // All 12 months, then January to December.
    std::array<bool, 13> Months{};
};

// The name lines of a row: the full name alone when it has at most
// kDetailNameLineLength characters, else the trimmed first name and
// middle initial on the first line and the trimmed last name and suffix
// on the second (each pair joined by a blank).
std::pair<std::string, std::string> DetailNameLines(std::string_view fullName, std::string_view first,
                                                    std::string_view middle, std::string_view last,
                                                    std::string_view suffix);

// The texts of a checked and an unchecked box on the copy being printed.
struct DetailRowMarks {
    std::string Checked = "+";
    std::string Unchecked = ",";
};

// How an image numbers and cuts its rows.
struct DetailRowTokenRules {
    // The number of the image's first row, and its rows.
    int32_t FirstLine = 0;
    int32_t Lines = 0;
    // ".F" and ".L" print at most this many characters.
    std::size_t FirstNameLength = 0;
    std::size_t LastNameLength = 0;
    // The image knows ".1" and ".2".
    bool NameLines = true;
};

// The value of `token` (upper case, "~" included) for the rows `rows`
// (row 0 on the rules' first line; rows beyond the image are not
// printed); std::nullopt for a token that is no row token of the image.
std::optional<std::string> DetailRowTokenValue(const DetailRowTokenRules& rules, std::span<const DetailRowValues> rows,
                                               const DetailRowMarks& marks, bool truncateTINs,
                                               std::string_view token);

// Every row token of the image, row by row (for the checks of the shipped
// images).
std::vector<std::string> DetailRowTokenNames(const DetailRowTokenRules& rules);

// The rows of a return that its form has no room for.
constexpr int32_t DetailRowsLeftOff(int32_t rows, int32_t rowsOnForm) noexcept {
    return rows > rowsOnForm ? rows - rowsOnForm : 0;
}

// The warning-log line of a return whose `leftOff` rows (of `noun`:
// "covered individual") did not fit on its form of `rowsOnForm` rows:
// "<name>: <n> <noun>(s) not printed; the form has room for <m>".
std::string DetailRowsLeftOffText(std::string_view returnName, int32_t leftOff, std::string_view noun,
                                  int32_t rowsOnForm);

} // namespace formkit

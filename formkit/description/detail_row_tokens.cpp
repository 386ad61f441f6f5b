// Detail rows as image tokens (see detail_row_tokens.h).
#include "formkit/description/detail_row_tokens.h"

#include "datamodel/tin_routines.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <charconv>

namespace formkit {
namespace {

// The box letters of January to December.
constexpr std::string_view kDetailMonthLetters = "JFMAYULGSOND";

// A text shorter than `length` comes back whole, and a length of 0 gives an empty text.
std::string DetailCut(std::string_view text, std::size_t length) {
    return std::string(text.substr(0, std::min(text.size(), length)));
}

// The blank between the parts stays even when one is empty: "Ann" with no middle initial gives
// "Ann " with the blank at its end.
std::string DetailJoin(std::string_view a, std::string_view b) {
    return std::string(platform::TrimView(a)) + " " + std::string(platform::TrimView(b));
}

} // namespace

std::pair<std::string, std::string> DetailNameLines(std::string_view fullName, std::string_view first,
                                                    std::string_view middle, std::string_view last,
                                                    std::string_view suffix) {
    // Exactly 24 characters still fit on one line; the 25th causes the split. The two lines are
    // then built from the separate name parts, not cut out of `fullName`, and are not shortened
    // here.
    if (fullName.size() <= kDetailNameLineLength) return {std::string(fullName), std::string()};
    return {DetailJoin(first, middle), DetailJoin(last, suffix)};
}

std::optional<std::string> DetailRowTokenValue(const DetailRowTokenRules& rules, std::span<const DetailRowValues> rows,
                                               const DetailRowMarks& marks, bool truncateTINs,
                                               std::string_view token) {
    // The shortest row token has three characters: "~", one digit and a one-letter suffix. The
    // size test also makes the read of `*begin` below valid.
    if (token.size() < 3 || token[0] != '~') return std::nullopt;
    const char* begin = token.data() + 1;
    const char* end = token.data() + token.size();
    int32_t line = 0;
    const auto [digitsEnd, error] = std::from_chars(begin, end, line);
    // from_chars takes a minus sign, so a signed number has to be refused separately. A number too
    // large for int32_t is refused through `error`.
    if (error != std::errc() || digitsEnd == begin || *begin == '+' || *begin == '-') return std::nullopt;
    const int32_t index = line - rules.FirstLine;
    if (index < 0 || index >= rules.Lines) return std::nullopt;
    const std::string_view suffix(digitsEnd, static_cast<std::size_t>(end - digitsEnd));
    // A line of the image without a detail is still a known token: it reads from this empty row,
    // whereas std::nullopt is kept for tokens the image does not have.
    static const DetailRowValues kEmpty{};
    const DetailRowValues& row = static_cast<std::size_t>(index) < rows.size() ? rows[static_cast<std::size_t>(index)]
                                                                               : kEmpty;
    const auto mark = [&marks](bool checked) { return checked ? marks.Checked : marks.Unchecked; };
    if (suffix.size() == 1) {
        const std::size_t month = kDetailMonthLetters.find(suffix[0]);
        if (month == std::string_view::npos) return std::nullopt;
        // Months[0] is the all-12-months box, hence the shift by one: "G" is found at 7 and reads
        // Months[8], August.
        return mark(row.Months[month + 1]);
    }
    // Without NameLines these two suffixes fall through to the std::nullopt at the end.
    if (suffix == ".1" && rules.NameLines) return row.NameLine1;
    if (suffix == ".2" && rules.NameLines) return row.NameLine2;
    if (suffix == ".F") return DetailCut(row.FirstName, rules.FirstNameLength);
    if (suffix == ".M") return row.MiddleInitial;
    if (suffix == ".L") return DetailCut(row.LastName, rules.LastNameLength);
    if (suffix == ".B") return truncateTINs ? datamodel::TruncateTIN("SSN", row.TIN) : datamodel::FormatTIN("SSN", row.TIN);
    if (suffix == ".C") return row.BirthDate;
    if (suffix == ".D") return mark(row.Months[0]);
    return std::nullopt;
}

// Gives 20 names a row with the name lines and 18 without. A suffix added to DetailRowTokenValue
// has to be added here too, or the list no longer covers every token.
std::vector<std::string> DetailRowTokenNames(const DetailRowTokenRules& rules) {
    std::vector<std::string> names;
    for (int32_t line = rules.FirstLine; line < rules.FirstLine + rules.Lines; ++line) {
        const std::string stem = "~" + std::to_string(line);
        if (rules.NameLines) {
            names.push_back(stem + ".1");
            names.push_back(stem + ".2");
        }
        for (const std::string_view suffix : {".F", ".M", ".L", ".B", ".C", ".D"}) names.push_back(stem + std::string(suffix));
        for (const char letter : kDetailMonthLetters) names.push_back(stem + letter);
    }
    return names;
}

// The plural is made by adding "s", so `noun` must be a singular that allows it: 1 gives "1
// covered individual", 3 gives "3 covered individuals".
std::string DetailRowsLeftOffText(std::string_view returnName, int32_t leftOff, std::string_view noun,
                                  int32_t rowsOnForm) {
    return std::string(platform::TrimView(returnName)) + ": " + std::to_string(leftOff) + " " + std::string(noun) +
           (leftOff == 1 ? "" : "s") + " not printed; the form has room for " + std::to_string(rowsOnForm);
}

} // namespace formkit

// The W-2c's correction rules (see w2c_corrections.h).
#include "efile/w2c_corrections.h"

#include "platform/text/trim.h"

#include <algorithm>
#include <string>

namespace efile {
namespace {

constexpr std::string_view kBox12Amount = "B12Amt";
constexpr std::string_view kBox12Code = "B12Code";
constexpr std::string_view kBox14Line = "B14Line";
constexpr std::string_view kBox13Marks[] = {"STA", "RET", "TPS"};
constexpr char kSlots[] = {'1', '2', '3', '4'};

std::string Column(char side, std::string_view name) { return side + std::string(name); }

bool IsAmountBox(std::string_view box) {
    return std::find(kW2cAmountBoxes.begin(), kW2cAmountBoxes.end(), box) != kW2cAmountBoxes.end();
}

bool Written(const W2cValues& w2c, const std::string& column) { return !platform::TrimView(w2c.Text(column)).empty(); }

// `name` is `prefix` followed by one of `digits`; the digit, else '\0'.
char NumberedAfter(std::string_view name, std::string_view prefix, std::string_view digits) {
    if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return '\0';
    return digits.find(name.back()) != std::string_view::npos ? name.back() : '\0';
}

bool Box13Corrected(const W2cValues& w2c) {
    return std::any_of(std::begin(kBox13Marks), std::end(kBox13Marks), [&w2c](std::string_view mark) {
        return w2c.Flag(Column('P', mark)) != w2c.Flag(Column('C', mark));
    });
}

// A line is corrected when its correct side holds a value whose text, read
// trimmed, is not the previously reported one: a text written that differs
// from it, or blanks (the line emptied) while the previous text remains, a
// correction to blank. A correct line typed as previously reported, and
// one emptied beside an empty previous line, correct nothing.
bool Box14Corrected(const W2cValues& w2c) {
    return std::any_of(std::begin(kSlots), std::end(kSlots), [&w2c](char line) {
        const std::string correct = Column('C', std::string(kBox14Line) + line);
        if (!w2c.Filled(correct)) return false;
        return platform::TrimView(w2c.Text(correct)) !=
               platform::TrimView(w2c.Text(Column('P', std::string(kBox14Line) + line)));
    });
}

// Whether state line `line` ('1' or '2') belongs to the correction.
bool StateLineCorrected(const W2cValues& w2c, char line) {
    const std::string n(1, line);
    for (const std::string& amount : {"State" + n + "Wages", "State" + n + "Tax", "Local" + n + "Wages",
                                      "Local" + n + "Tax"})
        if (W2cReportedPair(w2c, amount)) return true;
    for (const std::string& text : {"State" + n, "State" + n + "ID", "Local" + n})
        if (Written(w2c, Column('C', text))) return true;
    return false;
}

} // namespace

bool W2cBoxCorrected(const W2cValues& w2c, std::string_view box) {
    if (!IsAmountBox(box)) return false;
    if (w2c.Filled(Column('C', box))) return true;
    const char slot = NumberedAfter(box, kBox12Amount, "1234");
    return slot != '\0' && Written(w2c, Column('C', std::string(kBox12Code) + slot));
}

bool W2cIsBox14Line(std::string_view column) {
    return !column.empty() && (column.front() == 'P' || column.front() == 'C') &&
           NumberedAfter(column.substr(1), kBox14Line, "1234") != '\0';
}

bool W2cSocialSecurityChanged(const W2cValues& w2c) {
    for (const std::string_view box : {"SSWages", "SSTips"})
        if (W2cBoxCorrected(w2c, box) && w2c.Amount(Column('P', box)) != w2c.Amount(Column('C', box))) return true;
    return false;
}

std::optional<W2cAmount> W2cReportedPair(const W2cValues& w2c, std::string_view box) {
    if (W2cBoxCorrected(w2c, box)) return W2cAmount{w2c.Amount(Column('P', box)), w2c.Amount(Column('C', box))};
    if (box == "MDWages" && W2cSocialSecurityChanged(w2c)) {
        const platform::Currency previous = w2c.Amount(Column('P', box));
        return W2cAmount{previous, previous};
    }
    return std::nullopt;
}

std::optional<W2cAmount> W2cReportedBox12(const W2cValues& w2c, std::string_view code) {
    std::optional<W2cAmount> pair;
    for (const char slot : kSlots) {
        const std::string amount = std::string(kBox12Amount) + slot;
        if (!W2cBoxCorrected(w2c, amount)) continue;
        const std::string codeColumn = std::string(kBox12Code) + slot;
        if (platform::TrimView(w2c.Text(Column('P', codeColumn))) == code) {
            if (!pair) pair.emplace();
            pair->Orig = w2c.Amount(Column('P', amount));
        }
        if (platform::TrimView(w2c.Text(Column('C', codeColumn))) == code) {
            if (!pair) pair.emplace();
            pair->Correct = w2c.Amount(Column('C', amount));
        }
    }
    return pair;
}

std::optional<platform::Currency> W2cReportedAmount(const W2cValues& w2c, std::string_view column) {
    if (column.empty() || (column.front() != 'P' && column.front() != 'C')) return std::nullopt;
    const std::optional<W2cAmount> pair = W2cReportedPair(w2c, column.substr(1));
    if (!pair) return std::nullopt;
    return column.front() == 'P' ? pair->Orig : pair->Correct;
}

bool W2cColumnReported(const W2cValues& w2c, std::string_view column) {
    if (column.empty() || (column.front() != 'P' && column.front() != 'C')) return false;
    const std::string_view name = column.substr(1);
    if (IsAmountBox(name)) return W2cReportedPair(w2c, name).has_value();
    if (const char slot = NumberedAfter(name, kBox12Code, "1234"); slot != '\0')
        return W2cBoxCorrected(w2c, std::string(kBox12Amount) + slot);
    if (std::find(std::begin(kBox13Marks), std::end(kBox13Marks), name) != std::end(kBox13Marks))
        return Box13Corrected(w2c);
    if (NumberedAfter(name, kBox14Line, "1234") != '\0') return Box14Corrected(w2c);
    for (const std::string_view prefix : {"State", "Local"}) {
        if (const char line = NumberedAfter(name, prefix, "12"); line != '\0') return StateLineCorrected(w2c, line);
    }
    if (name.size() == 8 && name.starts_with("State") && name.ends_with("ID")) {
        const char line = name[5];
        if (line == '1' || line == '2') return StateLineCorrected(w2c, line);
    }
    return false;
}

} // namespace efile

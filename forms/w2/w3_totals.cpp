// The W-3 totals of an employer's W-2s (w3_totals.h).
#include "forms/w2/w3_totals.h"

#include "datamodel/money_cents.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_totals.h"
#include "forms/w2/w2_fica.h"
#include "platform/base/currency.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/trim.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstddef>
#include <string>

namespace forms::w2 {

namespace {

// The amount columns a return adds, in the order of Row::amounts.
enum AmountColumn : std::size_t {
    kWages, kFederal, kSSWages, kSSTax, kMDWages, kMDTax, kSSTips, kAllTips, kDepCare, kNonqual, kNonqualNot457,
    kB12Amt1, kB12Amt2, kB12Amt3, kB12Amt4,
    kState1Wages, kState1Tax, kLocal1Wages, kLocal1Tax,
    kState2Wages, kState2Tax, kLocal2Wages, kLocal2Tax,
    kAmountColumns
};
constexpr std::string_view kAmountNames[kAmountColumns] = {
    "Wages", "Federal", "SSWages", "SSTax", "MDWages", "MDTax", "SSTips", "AllTips", "DepCare", "Nonqual",
    "NonqualNot457", "B12Amt1", "B12Amt2", "B12Amt3", "B12Amt4", "State1Wages", "State1Tax", "Local1Wages",
    "Local1Tax", "State2Wages", "State2Tax", "Local2Wages", "Local2Tax"};
constexpr std::string_view kCodeNames[4] = {"B12Code1", "B12Code2", "B12Code3", "B12Code4"};
constexpr std::string_view kBox14Names[4] = {"B14Line1", "B14Line2", "B14Line3", "B14Line4"};
constexpr std::string_view kStateNames[2] = {"State1", "State2"};

// One return's values as the totals read them.
struct Row {
    std::string tin;
    int64_t amounts[kAmountColumns] = {};
    std::string codes[4];
    std::string box14[4];
    std::string states[2];
};

// `sum` + `amount` into `sum`; raises platform::ECurrencyOverflow naming
// the box and the return.
void AddTo(int64_t& sum, int64_t amount, std::string_view box, const Row& row) {
    platform::Currency total;
    if (!platform::Currency::TryAdd(platform::Currency::FromScaled(sum), platform::Currency::FromScaled(amount), total))
        throw platform::ECurrencyOverflow("The total of " + std::string(box) +
                                          " goes beyond the range of an amount at the return of SSN " +
                                          std::string(platform::TrimView(row.tin)) + "; no totals are given");
    sum = total.Scaled();
}

bool SameState(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

void AddRow(W3Values& values, const Row& row) {
    // Each box as the W-2 prints it, to the cent: the W-3 adds up the W-2s
    // as they were written.
    int64_t amounts[kAmountColumns];
    for (std::size_t i = 0; i < kAmountColumns; ++i)
        amounts[i] = datamodel::RoundToCents(platform::Currency::FromScaled(row.amounts[i])).Scaled();
    AddTo(values.wages, amounts[kWages], "Wages", row);
    AddTo(values.federal, amounts[kFederal], "Federal", row);
    AddTo(values.ssWages, amounts[kSSWages], "SSWages", row);
    AddTo(values.ssTax, amounts[kSSTax], "SSTax", row);
    AddTo(values.mdWages, amounts[kMDWages], "MDWages", row);
    AddTo(values.mdTax, amounts[kMDTax], "MDTax", row);
    AddTo(values.ssTips, amounts[kSSTips], "SSTips", row);
    AddTo(values.allTips, amounts[kAllTips], "AllTips", row);
    AddTo(values.depCare, amounts[kDepCare], "DepCare", row);
    AddTo(values.nonqual, amounts[kNonqual], "Nonqual", row);
    AddTo(values.nonqualNot457, amounts[kNonqualNot457], "NonqualNot457", row);
    AddTo(values.nonqualPlans, amounts[kNonqual], "box 11", row);
    AddTo(values.nonqualPlans, amounts[kNonqualNot457], "box 11", row);

    Box12Slots slots;
    for (std::size_t slot = 0; slot < 4; ++slot) {
        slots[slot] = {row.codes[slot], amounts[kB12Amt1 + slot]};
        AddTo(values.box12Slots[slot], amounts[kB12Amt1 + slot], kAmountNames[kB12Amt1 + slot], row);
    }
    AddTo(values.deferredComp, SumDeferredCompensation(slots).total, "box 12a", row);

    for (std::size_t line = 0; line < 4; ++line)
        AddTo(values.box14Lines[line], Box14LineAmount(row.box14[line]), kBox14Names[line], row);

    for (std::size_t line = 0; line < 2; ++line) {
        const std::size_t first = line == 0 ? kState1Wages : kState2Wages;
        AddTo(values.stateWages[line], amounts[first], kAmountNames[first], row);
        AddTo(values.stateTax[line], amounts[first + 1], kAmountNames[first + 1], row);
        AddTo(values.localWages[line], amounts[first + 2], kAmountNames[first + 2], row);
        AddTo(values.localTax[line], amounts[first + 3], kAmountNames[first + 3], row);
        AddTo(values.stateWagesTotal, amounts[first], "box 16", row);
        AddTo(values.stateTaxTotal, amounts[first + 1], "box 17", row);
        AddTo(values.localWagesTotal, amounts[first + 2], "box 18", row);
        AddTo(values.localTaxTotal, amounts[first + 3], "box 19", row);
    }

    for (const std::string& stateText : row.states) {
        const std::string_view state = platform::TrimView(stateText);
        if (state.empty()) continue;
        if (std::none_of(values.states.begin(), values.states.end(),
                         [&](const std::string& known) { return SameState(known, state); }))
            values.states.emplace_back(state);
    }

    values.tinHash += formkit::TinHashValue(row.tin);
    ++values.formCount;
}

// A data set's columns bound once for a walk.
class BoundColumns {
public:
    explicit BoundColumns(const platform::TDataSet& returns)
        : void_(returns.FindField("Void")), summary_(returns.FindField("Summary")), tin_(returns.FindField("TIN")) {
        for (std::size_t i = 0; i < kAmountColumns; ++i) amounts_[i] = returns.FindField(kAmountNames[i]);
        for (std::size_t i = 0; i < 4; ++i) {
            codes_[i] = returns.FindField(kCodeNames[i]);
            box14_[i] = returns.FindField(kBox14Names[i]);
        }
        for (std::size_t i = 0; i < 2; ++i) states_[i] = returns.FindField(kStateNames[i]);
    }

    bool Flag(bool summary) const { return ReadFlag(summary ? summary_ : void_); }

    void Read(Row& row) const {
        row.tin = ReadText(tin_);
        for (std::size_t i = 0; i < kAmountColumns; ++i)
            row.amounts[i] = amounts_[i] != nullptr && !amounts_[i]->IsNull() ? amounts_[i]->AsCurrency() : 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // A slot without an amount adds nothing whatever its code.
            if (row.amounts[kB12Amt1 + i] != 0)
                row.codes[i] = ReadText(codes_[i]);
            else
                row.codes[i].clear();
            row.box14[i] = ReadText(box14_[i]);
        }
        for (std::size_t i = 0; i < 2; ++i) row.states[i] = ReadText(states_[i]);
    }

private:
    static bool ReadFlag(const platform::TField* field) {
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    }
    static std::string ReadText(const platform::TField* field) {
        return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
    }

    const platform::TField* void_;
    const platform::TField* summary_;
    const platform::TField* tin_;
    const platform::TField* amounts_[kAmountColumns] = {};
    const platform::TField* codes_[4] = {};
    const platform::TField* box14_[4] = {};
    const platform::TField* states_[2] = {};
};

} // namespace

bool W3Accumulator::Add(const formkit::RecordView& record) {
    if (record.Flag("Void") || (forW3_ && !record.Flag("Summary"))) return false;
    Row row;
    row.tin = record.Text("TIN");
    for (std::size_t i = 0; i < kAmountColumns; ++i) row.amounts[i] = record.Amount(kAmountNames[i]);
    for (std::size_t i = 0; i < 4; ++i) {
        row.codes[i] = record.Text(kCodeNames[i]);
        row.box14[i] = record.Text(kBox14Names[i]);
    }
    for (std::size_t i = 0; i < 2; ++i) row.states[i] = record.Text(kStateNames[i]);
    AddRow(values_, row);
    return true;
}

int64_t Box14LineAmount(std::string_view line) {
    // The digits and "." that CleanNumberText keeps, read as an exact
    // decimal in ten-thousandths (halves to the even one, as an amount
    // read from text is); the signs it flips do not matter to an absolute
    // amount. A line of words, one with two points, and one beyond the
    // range of an amount hold no number.
    // Room is left for the decimals and the rounding.
    constexpr int64_t kMaxWhole = INT64_MAX / platform::Currency::kScale - 1;
    int64_t whole = 0;
    int64_t fraction = 0;
    int fractionDigits = 0;
    int firstDropped = -1; // the fifth decimal
    bool droppedMore = false;
    bool point = false;
    bool digits = false;
    for (const char c : line) {
        if (c == '.') {
            if (point) return 0;
            point = true;
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            digits = true;
            if (!point) {
                if (whole > (kMaxWhole - digit) / 10) return 0;
                whole = whole * 10 + digit;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (firstDropped < 0) {
                firstDropped = digit;
            } else {
                droppedMore = droppedMore || digit != 0;
            }
        }
    }
    if (!digits) return 0;
    for (int i = fractionDigits; i < 4; ++i) fraction *= 10;
    int64_t amount = whole * platform::Currency::kScale + fraction;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedMore || amount % 2 != 0))) ++amount;
    return amount;
}

W3Box15 ComputeBox15(std::span<const std::string> states, std::string_view taxJurisdiction,
                     const StateIdLookup& stateIds) {
    W3Box15 box;
    const auto idOf = [&](std::string_view state) {
        std::optional<std::string> id = stateIds ? stateIds(state) : std::nullopt;
        return id;
    };
    if (states.size() > 1) {
        box.state = "X";
    } else if (states.size() == 1) {
        box.state = states.front();
        box.stateId = idOf(Upper(states.front())).value_or(std::string());
    }
    const char jurisdiction = taxJurisdiction.empty() ? ' ' : taxJurisdiction.front();
    std::string_view territory;
    switch (jurisdiction) {
    case 'V': territory = "VI"; break;
    case 'S': territory = "AS"; break;
    case 'G': territory = "GU"; break;
    case 'N':
    case 'P': break;
    default: return box;
    }
    box.stateId.clear();
    if (!territory.empty())
        if (const std::optional<std::string> id = idOf(territory)) box.stateId = std::string(territory) + "/" + *id;
    return box;
}

W3Values TotalW3Returns(platform::TDataSet& returns, bool forW3, const std::function<void()>& onReturn) {
    W3Values values;
    const BoundColumns columns(returns);
    Row row;
    for (returns.First(); !returns.Eof(); returns.Next()) {
        if (onReturn) onReturn();
        if (columns.Flag(false) || (forW3 && !columns.Flag(true))) continue;
        columns.Read(row);
        AddRow(values, row);
    }
    return values;
}

} // namespace forms::w2

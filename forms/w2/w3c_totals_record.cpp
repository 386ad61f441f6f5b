// The W-3c totals record (see w3c_totals_record.h).
#include "forms/w2/w3c_totals_record.h"

#include "platform/text/trim.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace forms::w2 {
namespace {

// The columns of the W-3c's sums, without their side's letter.
constexpr std::pair<W3cSum, std::string_view> kW3cColumns[] = {
    {W3cSum::Wages, "Wages"},     {W3cSum::Federal, "Federal"}, {W3cSum::SSWages, "SSWages"},
    {W3cSum::SSTax, "SSTax"},     {W3cSum::MDWages, "MDWages"}, {W3cSum::MDTax, "MDTax"},
    {W3cSum::SSTips, "SSTips"},   {W3cSum::AllTips, "AllTips"}, {W3cSum::DepCare, "DepCare"},
    {W3cSum::Nonqual, "Nonqual"}, {W3cSum::Deferred, "Deferred"},
};
// Boxes 16 to 19: the sums of both state lines.
constexpr std::pair<std::pair<W3cSum, W3cSum>, std::string_view> kW3cStateColumns[] = {
    {{W3cSum::State1Wages, W3cSum::State2Wages}, "StateWages"},
    {{W3cSum::State1Tax, W3cSum::State2Tax}, "StateTax"},
    {{W3cSum::Local1Wages, W3cSum::Local2Wages}, "LocalWages"},
    {{W3cSum::Local1Tax, W3cSum::Local2Tax}, "LocalTax"},
};

class W3cRecord final : public formkit::RecordView {
public:
    W3cRecord(const W3cTotals& totals, const W3cPrintOptions& options, std::string yearCorrected,
              std::unique_ptr<const formkit::RecordView> client)
        : client_(std::move(client)) {
        texts_ = {
            {"FormCount", std::to_string(totals.formsTallied)},
            {"YearCorrected", std::move(yearCorrected)},
            {"StateLabel", options.StateLabel},
            {"IncorrectEIN", options.IncorrectEin},
            {"IncorrectEstablishment", options.IncorrectEstablishment},
            {"Decreases", W3cDecreasesText(options)},
            {"DateFiled", options.DateFiled},
        };
        flags_ = {{"Adjustment", options.Adjustment}, {"NoAdjustment", !options.Adjustment}};
        constexpr W3cSide kSides[] = {W3cSide::Previous, W3cSide::Corrected};
        for (const W3cSide side : kSides) {
            const std::string letter = side == W3cSide::Previous ? "P" : "C";
            for (const auto& [sum, name] : kW3cColumns) amounts_[letter + std::string(name)] = totals.Sum(sum, side);
            for (const auto& [lines, name] : kW3cStateColumns)
                amounts_[letter + std::string(name)] = totals.Sum(lines.first, side) + totals.Sum(lines.second, side);
        }
        amounts_["PSickPayTax"] = options.PreviousSickPayTax;
        amounts_["CSickPayTax"] = options.CorrectedSickPayTax;
        // Box 5's partners: the other side's box 5 and every box 3 and 7.
        int64_t socialSecurity = 0;
        for (const W3cSide side : kSides)
            socialSecurity += totals.Sum(W3cSum::SSWages, side) + totals.Sum(W3cSum::SSTips, side);
        amounts_["PMDWagesPartner"] = totals.Sum(W3cSum::MDWages, W3cSide::Corrected) + socialSecurity;
        amounts_["CMDWagesPartner"] = totals.Sum(W3cSum::MDWages, W3cSide::Previous) + socialSecurity;
    }

    std::string Text(std::string_view field) const override {
        if (const auto found = texts_.find(field); found != texts_.end()) return found->second;
        return client_ != nullptr ? client_->Text(field) : std::string();
    }
    bool Flag(std::string_view field) const override {
        if (const auto found = flags_.find(field); found != flags_.end()) return found->second;
        return client_ != nullptr && client_->Flag(field);
    }
    int64_t Amount(std::string_view field) const override {
        if (const auto found = amounts_.find(field); found != amounts_.end()) return found->second;
        return client_ != nullptr ? client_->Amount(field) : 0;
    }

private:
    std::unique_ptr<const formkit::RecordView> client_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, int64_t, std::less<>> amounts_;
};

} // namespace

std::string W3cDecreasesText(const W3cPrintOptions& options) {
    return platform::TrimStr(platform::TrimStr(options.Decreases1) + " " + platform::TrimStr(options.Decreases2));
}

std::unique_ptr<formkit::RecordView> W3cTotalsRecord(const W3cTotals& totals, const W3cPrintOptions& options,
                                                     std::string yearCorrected,
                                                     std::unique_ptr<const formkit::RecordView> client) {
    return std::make_unique<W3cRecord>(totals, options, std::move(yearCorrected), std::move(client));
}

} // namespace forms::w2

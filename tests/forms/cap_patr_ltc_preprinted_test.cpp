// The 1099-PATR preprinted copy A as the drawer places it, a pure function
// of the return: every box at its column and line, the marks of the
// corrected return, the second notice and the specified cooperative; the
// box 12 amount two columns further left while a type follows it, and the
// type drawn after "/ " (1 to 7 characters), "/" (8) or alone (9), read
// through the form's own hook as the window's drawer reads it.
#include "formkit/printing/preprinted_drawer.h"

#include "formkit/description/form_description.h"
#include "formkit/description/form_hooks.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_preprinted.h"
#include "forms/common/form1099_roles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {
namespace {

using forms::cap_patr_ltc::kPatrDescription;
using forms::cap_patr_ltc::kPatrPreprinted;

// A return held in memory: texts, set flags and amounts in cents.
class PatrReturn final : public PreprintedReturnValues {
public:
    PatrReturn(std::map<std::string, std::string, std::less<>> texts, std::map<std::string, int64_t, std::less<>> cents,
               std::vector<std::string> flags)
        : texts_(std::move(texts)), cents_(std::move(cents)), flags_(std::move(flags)) {}
    std::string Text(std::string_view field) const override {
        const auto found = texts_.find(field);
        return found == texts_.end() ? std::string() : found->second;
    }
    bool Flag(std::string_view field) const override {
        return std::find(flags_.begin(), flags_.end(), field) != flags_.end();
    }
    platform::Currency Amount(std::string_view field) const override {
        const auto found = cents_.find(field);
        return platform::Currency::FromCents(found == cents_.end() ? 0 : found->second);
    }

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, int64_t, std::less<>> cents_;
    std::vector<std::string> flags_;
};

// The same return as the form's hooks read it.
class PatrRecord final : public RecordView {
public:
    explicit PatrRecord(const PatrReturn& values) : values_(values) {}
    std::string Text(std::string_view field) const override { return values_.Text(field); }
    bool Flag(std::string_view field) const override { return values_.Flag(field); }
    int64_t Amount(std::string_view field) const override { return values_.Amount(field).Scaled(); }

private:
    const PatrReturn& values_;
};

// The drawer's context: zeros suppressed, the hook tokens of the form.
PreprintedContext ContextFor(const PatrReturn& values) {
    PreprintedContext context;
    context.StateLines = forms::kForm1099StateLineColumns;
    context.ZeroRules.SuppressZero = true;
    context.ClientTINType = "EIN";
    context.ClientTIN = "361234567";
    context.Token = [record = std::make_shared<PatrRecord>(values)](std::string_view token) {
        return kPatrDescription.hooks->TokenValue(*record, *record, kPatrDescription, token);
    };
    return context;
}

std::optional<std::string> DrawnAt(const std::vector<PreprintedPlacement>& placements, float column, float line) {
    const auto found = std::find_if(placements.begin(), placements.end(), [column, line](const PreprintedPlacement& p) {
        return std::abs(p.Column - column) < 0.001F && std::abs(p.Line - line) < 0.001F;
    });
    return found != placements.end() ? std::optional<std::string>(found->Text) : std::nullopt;
}

TEST(PatrPreprintedTest, EveryBoxAndMarkIsDrawnAtItsPlace) {
    const PatrReturn values({{"Account", "AC-1"}},
                            {{"Patronage", 100}, {"NonPatronage", 200}, {"PerUnitRetain", 300}, {"Federal", 400},
                             {"Redemption", 500}, {"DomesticDeduction", 600}, {"QualifiedPayments", 700},
                             {"QualifiedItems", 800}, {"SSTBItems", 900}, {"InvestmentCredit", 1000},
                             {"WorkOpportunityCredit", 1100}},
                            {"CorrectedG", "SecondTINNotice", "SpecCoop"});
    const std::vector<PreprintedPlacement> placements =
        PreprintedPlacements(kPatrPreprinted, values, ContextFor(values));
    const struct {
        float column;
        float line;
        const char* text;
    } cases[] = {
        {33, 2.8F, "X"},           {42, 4.8F, "1.00"},   {42, 6.8F, "2.00"},   {42, 8.8F, "3.00"},
        {42, 10.8F, "4.00"},       {56, 10.8F, "5.00"},  {42, 13.8F, "6.00"},  {56, 13.8F, "7.00"},
        {42, 15.8F, "8.00"},       {56, 15.8F, "9.00"},  {42, 17.8F, "10.00"}, {56, 17.8F, "11.00"},
        {10, 10.75F, "36-1234567"}, {7, 19.75F, "AC-1"}, {36, 19.8F, "X"},     {63, 19.8F, "X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> drawn = DrawnAt(placements, c.column, c.line);
        ASSERT_TRUE(drawn.has_value()) << c.column << ", " << c.line;
        // Amounts in the 9-digit picture, their leading zeros blank.
        if (std::string(c.text).find('.') != std::string::npos) {
            EXPECT_EQ(drawn->size(), 12U);
        }
        EXPECT_EQ(drawn->substr(drawn->find_first_not_of(' ')), c.text);
    }
    // A zero box 12 draws nothing, nor its type.
    for (const float column : {40.0F, 42.0F, 50.5F}) EXPECT_FALSE(DrawnAt(placements, column, 19.8F)) << column;
}

TEST(PatrPreprintedTest, BoxTwelveMovesLeftBeforeItsTypeAndTheTypeTakesItsPrefix) {
    const struct {
        const char* type;
        float amountColumn;
        const char* drawnType; // nullptr: none
    } cases[] = {
        {"", 42, nullptr},
        {"X", 40, "/ X"},
        {"FORM 88", 40, "/ FORM 88"},
        {"FORM8835", 40, "/FORM8835"},
        {" FORM 8835 ", 40, "FORM 8835"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const PatrReturn values({{"Box12Type", c.type}}, {{"Box12", 123456}}, {});
        const std::vector<PreprintedPlacement> placements =
            PreprintedPlacements(kPatrPreprinted, values, ContextFor(values));
        const std::optional<std::string> amount = DrawnAt(placements, c.amountColumn, 19.8F);
        ASSERT_TRUE(amount.has_value());
        EXPECT_EQ(*amount, "     1234.56");
        EXPECT_FALSE(DrawnAt(placements, c.amountColumn == 42 ? 40 : 42, 19.8F)) << "one place only";
        const std::optional<std::string> type = DrawnAt(placements, 50.5F, 19.8F);
        if (c.drawnType == nullptr) {
            EXPECT_FALSE(type.has_value());
        } else {
            EXPECT_EQ(type.value_or("<none>"), c.drawnType);
        }
    }
}

} // namespace
} // namespace formkit::testing

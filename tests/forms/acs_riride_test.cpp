// Reading 1099-A, 1099-C and 1099-S payee records of an IRS FIRE file. The
// records are written here at the positions of the 2024 Publication 1220
// payee ("B") record layouts of the three forms, not from the forms'
// descriptions: 547 the liability, event-code or property indicator,
// 548-555 the date YYYYMMDD, 556-594 the description, 595 the 1099-C
// liability or the 1099-S foreign-transferor indicator, and the payment
// amounts at 55 + 12 per amount code. Each table row is one record and what
// the import takes from it.
#include "formkit/files/riride_import.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "quillory/tax_year.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace acs_riride_test {
namespace {

using Positions = std::vector<std::pair<int, std::string>>;
using forms::acs::kADescription;
using forms::acs::kCDescription;
using forms::acs::kSDescription;

const std::string kYear(quillory::kTaxYear);

// A payee record of payment year `year` with `fields` at their 1-based
// positions.
std::string Payee(const std::string& year, const Positions& fields) {
    std::string record(kRirideRecordLength, ' ');
    record[0] = 'B';
    record.replace(1, 4, year);
    record.replace(10, 1, "2");
    record.replace(11, 9, "412345678");
    record.replace(287, 4, "JANE");
    for (const auto& [at, text] : fields) record.replace(static_cast<size_t>(at - 1), text.size(), text);
    return record;
}

// The amount of `cents` in the 12-digit payment amount field of amount code
// `code` (1 at 55-66, 2 at 67-78, ... 7 at 127-138).
std::pair<int, std::string> AmountCode(int code, int64_t cents) {
    const std::string digits = std::to_string(cents);
    return {55 + 12 * (code - 1), std::string(12 - digits.size(), '0') + digits};
}

// The description of Publication 1220 at 556-594: 39 characters.
constexpr const char* kDescription39 = "LOT 7 BLOCK 12 MAPLE  SUBDIVISION EAST ";

std::optional<std::string> TextOf(const RiridePayee& payee, std::string_view field) {
    for (const RiridePayee::Text& text : payee.Texts)
        if (text.Field == field) return text.Value;
    return std::nullopt;
}
std::optional<double> DateOf(const RiridePayee& payee, std::string_view field) {
    for (const RiridePayee::Date& date : payee.Dates)
        if (date.Field == field) return date.Value;
    return std::nullopt;
}
std::optional<bool> FlagOf(const RiridePayee& payee, std::string_view field) {
    for (const RiridePayee::Flag& flag : payee.Flags)
        if (flag.Field == field) return flag.Set;
    return std::nullopt;
}
std::optional<int64_t> AmountOf(const RiridePayee& payee, std::string_view field) {
    for (const RiridePayee::Amount& amount : payee.Amounts)
        if (amount.Field == field) return amount.Value.Scaled() / 10000;
    return std::nullopt;
}

TEST(AcsRirideTest, EachFormReadsItsOwnPositions) {
    const double december31 = platform::EncodeDate(2024, 12, 31);
    const Positions a = {{547, "1"}, {548, "20241231"}, {556, kDescription39},
                         AmountCode(2, 150000), AmountCode(4, 99900)};
    const Positions c = {{547, "B"}, {548, "20241231"}, {556, kDescription39}, {595, "1"},
                         AmountCode(2, 500000), AmountCode(3, 1200), AmountCode(7, 80000)};
    const Positions s = {{547, "1"}, {548, "20241231"}, {556, kDescription39}, {595, "1"},
                         AmountCode(2, 30000000), AmountCode(5, 45000)};
    struct Expected {
        std::optional<std::string> description1, description2, code;
        std::optional<double> date;
        std::optional<bool> indicator547, indicator595;
        std::optional<int64_t> firstAmount, secondAmount;
    };
    const struct {
        const char* name;
        const FormDescription& form;
        std::string record;
        bool amounts;
        // The columns of 547, the date, 595 and two amount codes.
        const char *flag547, *date, *flag595, *amount1, *amount2;
        Expected expected;
    } cases[] = {
        // 1099-A keeps its descriptions as written, with or without the
        // payment block; its amounts only of the recent payment years.
        {"1099-A", kADescription, Payee(kYear, a), true, "Responsible", "Acquired", "", "Balance", "FairMarket",
         {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST ", {}, december31, true, {}, 1500, 999}},
        {"1099-A of 2022", kADescription, Payee("2022", a), true, "Responsible", "Acquired", "", "Balance",
         "FairMarket", {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST ", {}, december31, true, {}, {}, {}}},
        {"1099-A without amounts", kADescription, Payee(kYear, a), false, "Responsible", "Acquired", "", "Balance",
         "FairMarket", {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST ", {}, december31, true, {}, {}, {}}},
        // 1099-C: everything of its own in the payment block, trimmed; its
        // amounts of any year.
        {"1099-C", kCDescription, Payee(kYear, c), true, "", "Canceled", "Liable", "Amount", "FairMarket",
         {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST", "B", december31, {}, true, 5000, 800}},
        {"1099-C of 2022", kCDescription, Payee("2022", c), true, "", "Canceled", "Liable", "Amount", "FairMarket",
         {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST", "B", december31, {}, true, 5000, 800}},
        {"1099-C without amounts", kCDescription, Payee(kYear, c), false, "", "Canceled", "Liable", "Amount",
         "FairMarket", {{}, {}, {}, {}, {}, {}, {}, {}}},
        // 1099-S: the foreign transferor always, the rest with the block.
        {"1099-S", kSDescription, Payee(kYear, s), true, "Receive", "Closing", "ForeignTransferor", "Gross", "Tax",
         {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST", {}, december31, true, true, 300000, 450}},
        {"1099-S of 2022", kSDescription, Payee("2022", s), true, "Receive", "Closing", "ForeignTransferor", "Gross",
         "Tax", {"LOT 7 BLOCK 12 MAPLE  SUBD", "IVISION EAST", {}, december31, true, true, {}, {}}},
        {"1099-S without amounts", kSDescription, Payee(kYear, s), false, "Receive", "Closing", "ForeignTransferor",
         "Gross", "Tax", {{}, {}, {}, {}, {}, true, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RiridePayee payee = ReadRiridePayee(c.record, c.form, c.amounts);
        EXPECT_EQ(TextOf(payee, "Description1"), c.expected.description1);
        EXPECT_EQ(TextOf(payee, "Description2"), c.expected.description2);
        EXPECT_EQ(TextOf(payee, "ECode"), c.expected.code);
        EXPECT_EQ(DateOf(payee, c.date), c.expected.date);
        if (*c.flag547 != '\0') {
            EXPECT_EQ(FlagOf(payee, c.flag547), c.expected.indicator547);
        }
        if (*c.flag595 != '\0') {
            EXPECT_EQ(FlagOf(payee, c.flag595), c.expected.indicator595);
        }
        EXPECT_EQ(AmountOf(payee, c.amount1), c.expected.firstAmount);
        EXPECT_EQ(AmountOf(payee, c.amount2), c.expected.secondAmount);
    }
}

// A blank date is no date (the writer leaves 548-555 blank for a return
// without one); any other text that is no date stops the import.
TEST(AcsRirideTest, ABlankDateIsNoneAndAnUnreadableOneRefuses) {
    const RiridePayee blank = ReadRiridePayee(Payee(kYear, {{547, "1"}}), kADescription, true);
    EXPECT_EQ(DateOf(blank, "Acquired"), 0.0);
    for (const char* written : {"20241345", "2024AB31", "00000000"}) {
        SCOPED_TRACE(written);
        EXPECT_THROW(ReadRiridePayee(Payee(kYear, {{548, written}}), kADescription, true), platform::EConvertError);
    }
    // Outside the payment block a 1099-C date is not read at all.
    EXPECT_NO_THROW(ReadRiridePayee(Payee(kYear, {{548, "20241345"}}), kCDescription, false));
}

} // namespace
} // namespace acs_riride_test
} // namespace formkit

// Reading 1099-Q and 1099-SA payee records of an IRS FIRE file. The records
// are written here at the positions of the 2024 Publication 1220 payee
// ("B") record layouts of the two forms, not from the forms' descriptions:
// the 1099-Q's 547 trustee-to-trustee transfer, 548 type of tuition
// payment ("1" private, "2" state, "3" Coverdell ESA), 549 designated
// beneficiary; the 1099-SA's 545 distribution code, 547 Medicare
// Advantage MSA, 548 HSA, 549 Archer MSA; the payment amounts at 55 + 12
// per amount code. Each table row is one record and what the import takes
// from it.
#include "formkit/files/riride_import.h"
#include "forms/retirement/retirement_descriptions.h"
#include "quillory/tax_year.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace q_sa_riride_test {
namespace {

using Positions = std::vector<std::pair<int, std::string>>;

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

std::pair<int, std::string> AmountCode(int code, int64_t cents) {
    const std::string digits = std::to_string(cents);
    return {55 + 12 * (code - 1), std::string(12 - digits.size(), '0') + digits};
}

// What the import takes of a record: each flag, text and amount (in cents)
// by its column.
std::map<std::string, std::string> Taken(const RiridePayee& payee) {
    std::map<std::string, std::string> taken;
    for (const RiridePayee::Flag& flag : payee.Flags) taken[std::string(flag.Field)] = flag.Set ? "X" : "-";
    for (const RiridePayee::Text& text : payee.Texts) taken[std::string(text.Field)] = text.Value;
    for (const RiridePayee::Amount& amount : payee.Amounts)
        taken[std::string(amount.Field)] = std::to_string(amount.Value.Scaled() / 100);
    return taken;
}

TEST(QSaRirideTest, EachFormReadsItsOwnPositions) {
    using forms::retirement::kQDescription;
    using forms::retirement::kSaDescription;
    const Positions qAmounts = {AmountCode(1, 100000), AmountCode(2, 30000), AmountCode(3, 70000)};
    const auto with = [](Positions positions, const Positions& more) {
        positions.insert(positions.end(), more.begin(), more.end());
        return positions;
    };
    const Positions saAmounts = {AmountCode(1, 200000), AmountCode(2, 1000), AmountCode(4, 50000)};
    const struct {
        const char* name;
        const FormDescription& form;
        std::string record;
        bool amounts;
        std::map<std::string, std::string> taken;
    } cases[] = {
        {"1099-Q private", kQDescription, Payee(kYear, with(qAmounts, {{547, "1"}, {548, "1"}, {549, "1"}})), true,
         {{"Box1", "100000"}, {"Box2", "30000"}, {"Box3", "70000"}, {"Box4", "X"}, {"Box5P", "X"}, {"Box5S", "-"},
          {"Box5C", "-"}, {"Box6", "X"}}},
        {"1099-Q state", kQDescription, Payee(kYear, with(qAmounts, {{548, "2"}})), true,
         {{"Box1", "100000"}, {"Box2", "30000"}, {"Box3", "70000"}, {"Box4", "-"}, {"Box5P", "-"}, {"Box5S", "X"},
          {"Box5C", "-"}, {"Box6", "-"}}},
        {"1099-Q Coverdell ESA", kQDescription, Payee(kYear, with(qAmounts, {{548, "3"}})), true,
         {{"Box1", "100000"}, {"Box2", "30000"}, {"Box3", "70000"}, {"Box4", "-"}, {"Box5P", "-"}, {"Box5S", "-"},
          {"Box5C", "X"}, {"Box6", "-"}}},
        {"1099-Q without the amounts", kQDescription, Payee(kYear, with(qAmounts, {{548, "3"}})), false, {}},
        {"1099-SA", kSaDescription,
         Payee(kYear, with(saAmounts, {{545, "1"}, {547, "1"}, {548, "1"}, {549, " "}})), true,
         {{"DistributionCode", "1"}, {"Box1", "200000"}, {"Box2", "1000"}, {"Box4", "50000"}, {"Box5MSA", "X"},
          {"Box5HSA", "X"}, {"Box5Archer", "-"}}},
        {"1099-SA without the amounts", kSaDescription, Payee(kYear, with(saAmounts, {{545, "5"}, {549, "1"}})),
         false, {{"DistributionCode", "5"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> taken = Taken(ReadRiridePayee(c.record, c.form, c.amounts));
        EXPECT_EQ(taken, c.taken);
    }
}

} // namespace
} // namespace q_sa_riride_test
} // namespace formkit

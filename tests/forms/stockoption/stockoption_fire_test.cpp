// The FIRE files of the 3921 and 3922 returns: a whole file (transmitter,
// payer, the payees, end of payer, end of transmission) written through
// the e-file walk from a table of returns, checked by the layout checker;
// the payer record's type of return and amount codes and each payee
// record's amounts and positions 544-748 byte for byte against the
// positions of IRS Publication 1220 (2024) kept here apart from the
// writers; the share count rounded to a whole number; box 6's lines joined
// and cut at 40 and read back into two lines; a negative price that stops
// the run naming the return and its box; a share count with letters that
// stops the import.
#include "efile/fire_writer.h"
#include "formkit/efile/efile_return_walk.h"
#include "formkit/files/riride_import.h"
#include "forms/stockoption/stockoption_descriptions.h"
#include "platform/base/exception.h"
#include "platform/datetime/date_time.h"
#include "tests/efile/fire_layout_checker.h"
#include "tests/efile/fire_test_support.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace formkit::testing {
namespace {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;
using forms::stockoption::k3921Description;
using forms::stockoption::k3922Description;

// ---- IRS Publication 1220 (2024) -------------------------------------------------------

struct PubField {
    int start;
    int length;
    const char* name;
};

// Payer record "A".
constexpr PubField kPubTypeOfReturn{26, 2, "type of return"};
constexpr PubField kPubAmountCodes{28, 18, "amount codes"};

// Payee record "B": the payment amounts by code, twelve positions each.
constexpr int PubAmountStart(char code) {
    constexpr std::string_view kCodes = "123456789ABCDEFGHJ";
    return 55 + 12 * static_cast<int>(kCodes.find(code));
}

// Payee record "B", 544-748, Form 3921.
constexpr PubField kPub3921[] = {
    {544, 3, "blank"},
    {547, 8, "date option granted"},
    {555, 8, "date option exercised"},
    {563, 8, "number of shares transferred"},
    {571, 4, "blank"},
    {575, 40, "if other than transferor information"},
    {615, 48, "blank"},
    {663, 60, "special data entries"},
    {723, 26, "blank"},
};
// Form 3922.
constexpr PubField kPub3922[] = {
    {544, 3, "blank"},
    {547, 8, "date option granted"},
    {555, 8, "date option exercised"},
    {563, 8, "number of shares transferred"},
    {571, 8, "date legal title transferred"},
    {579, 84, "blank"},
    {663, 60, "special data entries"},
    {723, 26, "blank"},
};

constexpr int kOwnFirst = 544;
constexpr int kOwnLast = 748;

// Positions 544-748 as the publication lays them out with `texts` by field
// name (every field not named blank), checking that the table covers the
// span without a gap.
std::string PubTail(std::span<const PubField> layout, const std::map<std::string, std::string>& texts) {
    std::string tail;
    int next = kOwnFirst;
    for (const PubField& field : layout) {
        EXPECT_EQ(field.start, next) << "gap before " << field.name;
        std::string text(static_cast<std::size_t>(field.length), ' ');
        if (const auto found = texts.find(field.name); found != texts.end()) {
            EXPECT_EQ(found->second.size(), text.size()) << field.name;
            text = found->second;
        }
        tail += text;
        next = field.start + field.length;
    }
    EXPECT_EQ(next, kOwnLast + 1);
    return tail;
}

std::string Left(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Twelve digits of cents.
std::string Cents(int64_t cents) {
    std::string digits = std::to_string(cents);
    return std::string(12 - digits.size(), '0') + digits;
}

// ---- Returns and the walk -----------------------------------------------------------

using Return = std::map<std::string, Variant>;

Variant Text(const char* value) { return Variant::FromString(value); }
Variant Day(int year, int month, int day) { return Variant::FromDate(platform::EncodeDate(year, month, day)); }
Variant Shares(double value) { return Variant::FromDouble(value); }
Variant Money(int64_t cents) { return Variant::FromCurrency(cents * 100); }

// A table with the columns of both forms' records, holding `returns`
// (each e-filed, numbered from 1).
std::unique_ptr<VectorDataSet> StockTable(const std::vector<Return>& returns) {
    const std::vector<ColumnSpec> columns = {
        {"Mag", platform::ftBoolean},        {"Foreign", platform::ftBoolean},
        {"Counter", platform::ftInteger},    {"Name1", platform::ftString, 40},
        {"State", platform::ftString, 2},    {"OptionGranted", platform::ftDate},
        {"OptionExercised", platform::ftDate}, {"TransferDate", platform::ftDate},
        {"SharesTransferred", platform::ftFloat}, {"Other1", platform::ftString, 25},
        {"Other2", platform::ftString, 25},  {"Other3", platform::ftString, 25},
        {"Other4", platform::ftString, 25},  {"SharePrice", platform::ftCurrency},
        {"FMV", platform::ftCurrency},       {"FMVG", platform::ftCurrency},
        {"FMVE", platform::ftCurrency},      {"SharePriceDetermined", platform::ftCurrency},
    };
    auto table = std::make_unique<VectorDataSet>(columns);
    std::vector<std::vector<Variant>> rows;
    int32_t counter = 0;
    for (const Return& values : returns) {
        std::vector<Variant> row(columns.size());
        row[0] = Variant::FromBoolean(true);
        row[2] = Variant::FromInteger(++counter);
        for (std::size_t i = 3; i < columns.size(); ++i)
            if (const auto found = values.find(columns[i].name); found != values.end()) row[i] = found->second;
        rows.push_back(row);
    }
    table->Load(rows);
    return table;
}

class StockFireTest : public efile::testing::FireWriterTest {
protected:
    // Writes a whole file of one payer with `returns` of `form` through the
    // e-file walk and returns its records; the layout checker must find the
    // file sound.
    std::vector<std::string> WriteFile(const FormDescription& form, const std::vector<Return>& returns) {
        const std::unique_ptr<VectorDataSet> table = StockTable(returns);
        const std::unique_ptr<FireFormWriter> made = FireFormWriter::Make(form.returnTypeCode, Services());
        if (!made) throw std::logic_error("no writer");
        efile::TMagBase& writer = made->Writer();
        // Each file a new transmission.
        std::filesystem::remove(OutputPath());
        Prepare(writer);
        EfileWalkSettings settings;
        settings.TaxYear = "2024";
        settings.TaxYearNumber = 2024;
        EfileReturnWalk walk(form, *table, *made, dialogs_, std::move(settings));
        writer.Open();
        writer.WriteARecord();
        walk.Run({}, [&] {
            writer.PayeePaymentYear = "2024";
            writer.PayeeTINType = "SSN";
            writer.PayeeTIN = "412345678";
            writer.PayeeNameControl = "DOE";
            writer.PayeeName1 = "JANE DOE";
            writer.PayeeAddress = "1 MAIN ST";
            writer.PayeeCity = "ALBANY";
            writer.PayeeState = "NY";
            writer.PayeeZip = "12207";
            writer.WriteBRecord();
        });
        writer.WriteCRecord();
        writer.WriteKRecords();
        writer.WriteFRecord();
        writer.CloseFile();
        EXPECT_EQ(efile::testing::CheckFireFile(FileText()), std::vector<std::string>{});
        return Records();
    }

    // The records of type `type` of `records`.
    static std::vector<std::string> OfType(const std::vector<std::string>& records, char type) {
        std::vector<std::string> found;
        for (const std::string& record : records)
            if (!record.empty() && record[0] == type) found.push_back(record);
        return found;
    }
    static std::string Mid(const std::string& record, const PubField& field) {
        return record.substr(static_cast<std::size_t>(field.start - 1), static_cast<std::size_t>(field.length));
    }
    static std::string Tail(const std::string& record) {
        return record.substr(kOwnFirst - 1, kOwnLast - kOwnFirst + 1);
    }
};

struct FireCase {
    const char* name;
    Return values;
    std::map<char, int64_t> amounts;          // code -> cents
    std::map<std::string, std::string> tail;  // publication field -> text
};

// Checks each payee record of `records` against its case: every amount
// field (zero where the case names none) and 544-748.
void CheckPayees(const std::vector<std::string>& payees, const std::vector<FireCase>& cases,
                 std::span<const PubField> layout) {
    ASSERT_EQ(payees.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (const char code : std::string_view("123456789ABCDEFGHJ")) {
            const auto found = cases[i].amounts.find(code);
            EXPECT_EQ(payees[i].substr(static_cast<std::size_t>(PubAmountStart(code) - 1), 12),
                      Cents(found != cases[i].amounts.end() ? found->second : 0))
                << "amount code " << code;
        }
        EXPECT_EQ(payees[i].substr(kOwnFirst - 1, kOwnLast - kOwnFirst + 1), PubTail(layout, cases[i].tail));
    }
}

TEST_F(StockFireTest, Form3921RecordsHoldEveryBoxInItsPlace) {
    const std::vector<FireCase> cases = {
        {"every box; a half share rounds up",
         {{"OptionGranted", Day(2020, 3, 15)}, {"OptionExercised", Day(2024, 6, 1)}, {"SharesTransferred", Shares(100.5)},
          {"Other1", Text("ACME HOLDINGS INC")}, {"Other2", Text("1 MAIN ST")}, {"Other4", Text("12-3456789")},
          {"SharePrice", Money(1000)}, {"FMV", Money(2500)}},
         {{'3', 1000}, {'4', 2500}},
         {{"date option granted", "20200315"},
          {"date option exercised", "20240601"},
          {"number of shares transferred", "00000101"},
          {"if other than transferor information", Left("ACME HOLDINGS INC 1 MAIN ST  12-3456789", 40)}}},
        {"less than half a share rounds down; no dates, no box 6",
         {{"SharesTransferred", Shares(100.4)}, {"SharePrice", Money(1)}},
         {{'3', 1}},
         {{"number of shares transferred", "00000100"}}},
        {"box 6 joined beyond 40 characters is cut at 40",
         {{"SharesTransferred", Shares(12)}, {"Other1", Text("AAAAAAAAAAAAAAAAAAAAAAAAA")},
          {"Other2", Text("BBBBBBBBBBBBBBBBBBBBBBBBB")}},
         {},
         {{"number of shares transferred", "00000012"},
          {"if other than transferor information", "AAAAAAAAAAAAAAAAAAAAAAAAA BBBBBBBBBBBBBB"}}},
        {"only box 6's last line",
         {{"Other4", Text("  ZETA CORP  ")}},
         {},
         {{"number of shares transferred", "00000000"},
          {"if other than transferor information", Left("ZETA CORP", 40)}}},
    };
    std::vector<Return> returns;
    for (const FireCase& c : cases) returns.push_back(c.values);
    const std::vector<std::string> records = WriteFile(k3921Description, returns);
    const std::vector<std::string> payers = OfType(records, 'A');
    ASSERT_EQ(payers.size(), 1u);
    EXPECT_EQ(Mid(payers[0], kPubTypeOfReturn), "N ");
    EXPECT_EQ(Mid(payers[0], kPubAmountCodes), Left("34", 18));
    CheckPayees(OfType(records, 'B'), cases, kPub3921);
}

TEST_F(StockFireTest, Form3922RecordsHoldEveryBoxInItsPlace) {
    const std::vector<FireCase> cases = {
        {"every box",
         {{"OptionGranted", Day(2023, 1, 3)}, {"OptionExercised", Day(2024, 6, 28)}, {"TransferDate", Day(2024, 7, 1)},
          {"SharesTransferred", Shares(250.5)}, {"FMVG", Money(1000)}, {"FMVE", Money(1200)},
          {"SharePrice", Money(850)}, {"SharePriceDetermined", Money(800)}},
         {{'3', 1000}, {'4', 1200}, {'5', 850}, {'8', 800}},
         {{"date option granted", "20230103"},
          {"date option exercised", "20240628"},
          {"number of shares transferred", "00000251"},
          {"date legal title transferred", "20240701"}}},
        {"no transfer date", {{"SharesTransferred", Shares(3)}, {"FMVG", Money(5)}}, {{'3', 5}},
         {{"number of shares transferred", "00000003"}}},
    };
    std::vector<Return> returns;
    for (const FireCase& c : cases) returns.push_back(c.values);
    const std::vector<std::string> records = WriteFile(k3922Description, returns);
    const std::vector<std::string> payers = OfType(records, 'A');
    ASSERT_EQ(payers.size(), 1u);
    EXPECT_EQ(Mid(payers[0], kPubTypeOfReturn), "Z ");
    EXPECT_EQ(Mid(payers[0], kPubAmountCodes), Left("3458", 18));
    CheckPayees(OfType(records, 'B'), cases, kPub3922);
}

// Reads `record` back as the RIRIDE import does, amounts included.
RiridePayee ReadBack(const std::string& record, const FormDescription& form) {
    return ReadRiridePayee(record, form, true);
}
template <class Items>
auto Named(const Items& items, std::string_view field) -> std::optional<typename Items::value_type> {
    for (const auto& item : items)
        if (item.Field == field) return item;
    return std::nullopt;
}

TEST_F(StockFireTest, RecordsReadBackIntoTheirColumnsAndBox6IntoTwoLines) {
    const std::vector<std::string> written = OfType(
        WriteFile(k3921Description,
                  {{{"OptionGranted", Day(2020, 3, 15)}, {"SharesTransferred", Shares(100.5)},
                    {"Other1", Text("ACME HOLDINGS INC")}, {"Other2", Text("1 MAIN STREET SPRINGFIELD")},
                    {"SharePrice", Money(1000)}, {"FMV", Money(2500)}}}),
        'B');
    ASSERT_EQ(written.size(), 1u);
    const RiridePayee back = ReadBack(written[0], k3921Description);
    // "ACME HOLDINGS INC 1 MAIN STREET SPRINGFI" is filed: its first 25
    // characters go to line 1, the next 15 to line 2, each trimmed.
    ASSERT_TRUE(Named(back.Texts, "Other1"));
    EXPECT_EQ(Named(back.Texts, "Other1")->Value, "ACME HOLDINGS INC 1 MAIN");
    ASSERT_TRUE(Named(back.Texts, "Other2"));
    EXPECT_EQ(Named(back.Texts, "Other2")->Value, "STREET SPRINGFI");
    EXPECT_FALSE(Named(back.Texts, "Other3"));
    ASSERT_TRUE(Named(back.Counts, "SharesTransferred"));
    EXPECT_EQ(Named(back.Counts, "SharesTransferred")->Value, 101);
    ASSERT_TRUE(Named(back.Dates, "OptionGranted"));
    EXPECT_EQ(Named(back.Dates, "OptionGranted")->Value, platform::EncodeDate(2020, 3, 15));
    ASSERT_TRUE(Named(back.Dates, "OptionExercised"));
    EXPECT_EQ(Named(back.Dates, "OptionExercised")->Value, 0);
    ASSERT_TRUE(Named(back.Amounts, "FMV"));
    EXPECT_EQ(Named(back.Amounts, "FMV")->Value, platform::Currency::FromCents(2500));

    const std::vector<std::string> transfer = OfType(
        WriteFile(k3922Description, {{{"TransferDate", Day(2024, 7, 1)}, {"SharesTransferred", Shares(250.5)}}}), 'B');
    ASSERT_EQ(transfer.size(), 1u);
    const RiridePayee stock = ReadBack(transfer[0], k3922Description);
    ASSERT_TRUE(Named(stock.Counts, "SharesTransferred"));
    EXPECT_EQ(Named(stock.Counts, "SharesTransferred")->Value, 251);
    ASSERT_TRUE(Named(stock.Dates, "TransferDate"));
    EXPECT_EQ(Named(stock.Dates, "TransferDate")->Value, platform::EncodeDate(2024, 7, 1));
}

TEST_F(StockFireTest, AShareCountWithLettersOrABadDateStopsTheImport) {
    const std::vector<std::string> written =
        OfType(WriteFile(k3921Description, {{{"SharesTransferred", Shares(7)}, {"OptionGranted", Day(2024, 1, 2)}}}),
               'B');
    ASSERT_EQ(written.size(), 1u);
    std::string letters = written[0];
    letters.replace(562, 8, "00001X00");
    EXPECT_THROW(ReadBack(letters, k3921Description), platform::EConvertError);
    std::string badDate = written[0];
    badDate.replace(546, 8, "20240230");
    EXPECT_THROW(ReadBack(badDate, k3921Description), platform::EConvertError);
}

TEST_F(StockFireTest, ANegativePriceStopsTheRunNamingTheReturnAndItsBox) {
    for (const auto& [form, column, box] :
         {std::tuple{&k3921Description, "SharePrice", "3 Exercise price per share"},
          std::tuple{&k3922Description, "SharePriceDetermined",
                     "8 Exercise price per share determined as if the option was"}}) {
        SCOPED_TRACE(column);
        dialogs_.ExpectMessageBox(std::string("ID # 2: the amount in \"") + box +
                                      "\" is negative.\r\n\r\nNegative amounts cannot be reported. Correct the "
                                      "return and run Electronic Reporting again.",
                                  "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
        EXPECT_THROW(WriteFile(*form, {{{column, Money(100)}}, {{column, Money(-100)}}}), platform::EAbort);
        EXPECT_NO_THROW(dialogs_.Verify());
    }
}

} // namespace
} // namespace formkit::testing

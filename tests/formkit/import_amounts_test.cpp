// The imports' amounts at their limits: an amount's text to ten-thousandths
// (the range of an amount, ±922,337,203,685,477.5807, and just past it), a
// fixed-width money field read as digits only (a "-" first only where the
// layout takes one), and the checked sum into a currency field of the
// record being written (the range, and what the field's double gives
// back): each refusal naming its line and column, the field left as it was.
#include "formkit/files/import_amounts.h"

#include "platform/base/currency.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace formkit {
namespace import_amounts_test {
namespace {

// The largest amount in ten-thousandths, as int64_t holds it: 9223372036854775807 stands for
// 922,337,203,685,477.5807.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// What a call gave: "= <ten-thousandths>", or the class and message of
// its refusal.
template <typename Call>
std::string Outcome(Call call) {
    // Turns a result or a refusal into one string, so a table can hold both kinds side by side.
    // Exceptions of other classes are not caught and fail the test. The call must return an
    // integer of ten-thousandths.
    try {
        return "= " + std::to_string(call());
    } catch (const platform::ECurrencyOverflow& beyond) {
        return "ECurrencyOverflow: " + beyond.Message();
    } catch (const platform::EConvertError& bad) {
        return "EConvertError: " + bad.Message();
    }
}

// LineWord replaces the word "line" where it is given, and a place without a Line is named by its
// column alone.
TEST(ImportAmountsTest, PlacesAreNamedByLineAndColumn) {
    EXPECT_EQ(ImportPlaceText({.Line = 3, .Column = 17}), "line 3, column 17");
    EXPECT_EQ(ImportPlaceText({.Line = 4, .Column = 188, .LineWord = "record"}), "record 4, column 188");
    EXPECT_EQ(ImportPlaceText({.Column = 55}), "column 55");
}

// The last digit is rounded with halves going away from zero: 12.34565 is 123456.5 ten-thousandths
// and gives 123457, while -0.00005 is -0.5 and gives -1. A well-formed number that is too large is
// an overflow; text that is no number, such as an empty one or one with a comma, is a conversion
// error.
TEST(ImportAmountsTest, AnAmountsTextIsReadWithinTheRangeOfAnAmount) {
    const struct {
        // Blanks around the number are accepted, and the overflow message quotes the text without
        // them.
        const char* text;
        std::string outcome;
    } cases[] = {
        {"922337203685477.5807", "= " + std::to_string(kMax)},
        {"-922337203685477.5808", "= " + std::to_string(kMin)},
        {"922337203685477.5808", "ECurrencyOverflow: The amount 922337203685477.5808 of line 4, column 9 is beyond "
                                 "the range of an amount"},
        {"-922337203685477.5809", "ECurrencyOverflow: The amount -922337203685477.5809 of line 4, column 9 is "
                                  "beyond the range of an amount"},
        {"1e20", "ECurrencyOverflow: The amount 1e20 of line 4, column 9 is beyond the range of an amount"},
        {" -1E15 ", "ECurrencyOverflow: The amount -1E15 of line 4, column 9 is beyond the range of an amount"},
        {"9.22337203685477e14", "= 9223372036854770000"},
        {"12.34565", "= 123457"},
        {"-0.00005", "= -1"},
        {" 7 ", "= 70000"},
        {"1e-9", "= 0"},
        {"12.3.4", "EConvertError: '12.3.4' is not a valid floating point value"},
        {"", "EConvertError: '' is not a valid floating point value"},
        {"1,000", "EConvertError: '1,000' is not a valid floating point value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] { return ImportAmountOfText(c.text, {.Line = 4, .Column = 9}); }), c.outcome)
            << c.text;
}

TEST(ImportAmountsTest, AFixedWidthMoneyFieldIsDigitsOnly) {
    // The letters on both sides belong to neighbouring fields. A read that began or ended one
    // character off would take in an X or a Y and be refused, so the cases also check column and
    // width.
    const auto field = [](const std::string& text) { return "XX" + text + "YY"; };
    // The common end of the refusals. The text quoted before it is the whole field at its full
    // width, blanks included.
    const std::string notCents = "\" of record 5, column 3 is not a whole number of cents";
    const struct {
        const char* name;
        // A record may end before the field does. If nothing of the field is there, it counts as
        // blank and gives 0; "0000012" of 11 characters is filled up with blanks and refused, so a
        // cut amount is not taken for a smaller one.
        std::string record;
        // Seventeen digits reach the limit of the range: 92233720368547758 cents times 100 is
        // 9223372036854775800, which still fits below 9223372036854775807. One cent more gives
        // 9223372036854775900 and is refused.
        int width;
        ImportFieldSign sign;
        std::string outcome;
    } cases[] = {
        {"whole cents", field("00000012345"), 11, ImportFieldSign::Unsigned, "= 1234500"},
        {"the widest field", field("99999999999"), 11, ImportFieldSign::Unsigned, "= 9999999999900"},
        {"blanks", field("           "), 11, ImportFieldSign::Unsigned, "= 0"},
        {"past the record's end", "XX", 11, ImportFieldSign::Unsigned, "= 0"},
        {"an exponent", field("9e14       "), 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"9e14       " + notCents},
        {"a point", field("000001234.5"), 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"000001234.5" + notCents},
        {"a plus sign", field("+0000012345"), 11, ImportFieldSign::MinusFirst,
         "EConvertError: The amount \"+0000012345" + notCents},
        {"a minus sign where none is taken", field("-0000012345"), 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"-0000012345" + notCents},
        {"a minus sign where one is taken", field("-0000012345"), 11, ImportFieldSign::MinusFirst, "= -1234500"},
        {"a minus sign not first", field("0000-012345"), 11, ImportFieldSign::MinusFirst,
         "EConvertError: The amount \"0000-012345" + notCents},
        {"a minus sign alone", field("-          "), 11, ImportFieldSign::MinusFirst,
         "EConvertError: The amount \"-          " + notCents},
        {"blank-filled on the left", field("   00012345"), 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"   00012345" + notCents},
        {"cut short", "XX0000012", 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"0000012    " + notCents},
        {"a letter", field("0000012345X"), 11, ImportFieldSign::Unsigned,
         "EConvertError: The amount \"0000012345X" + notCents},
        {"the most cents an amount holds", field("92233720368547758"), 17, ImportFieldSign::Unsigned,
         "= 9223372036854775800"},
        {"one cent more", field("92233720368547759"), 17, ImportFieldSign::Unsigned,
         "ECurrencyOverflow: The amount \"92233720368547759\" of record 5, column 3 is beyond the range of an "
         "amount"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Outcome([&] {
                      // Scaled gives ten-thousandths, so a field in cents comes out a hundred
                      // times as large: 12345 becomes 1234500.
                      return ImportFixedCents(c.record, c.width, c.sign,
                                              {.Line = 5, .Column = 3, .LineWord = "record"})
                          .Scaled();
                  }),
                  c.outcome)
            << c.name;
}

// A return being written: its name, TIN and one amount.
class ImportAmountFieldTest : public ::testing::Test {
protected:
    // Insert opens a new row so that the fields can be set. Name1 and TIN are filled because a
    // refused sum names the return by them.
    void SetUp() override {
        record_.Open();
        record_.Insert();
        record_.FieldByName("Name1").SetAsString("JANE DOE");
        record_.FieldByName("TIN").SetAsString("412345678");
    }
    // Drops the row without posting it; the tests look at the field of the row being written and
    // not at stored rows.
    void TearDown() override { record_.Cancel(); }

    platform::TField& Box() { return record_.FieldByName("Box1"); }

    platform::testing::VectorDataSet record_{{{"Name1", platform::ftString, 40},
                                              {"TIN", platform::ftString, 9},
                                              {"Box1", platform::ftCurrency}}};
};

TEST_F(ImportAmountFieldTest, SumsStayWithinTheRangeAndWhatTheFieldGivesBack) {
    // The part of the message shared by the range refusals. It names the field and the return as
    // well as the place in the file, where a text that is no number gives just the plain
    // conversion message.
    const std::string beyond = " of line 7, column 3 takes Box1 of the return of JANE DOE (TIN 412345678) beyond "
                               "the range of an amount; nothing was imported";
    const struct {
        const char* name;
        // In ten-thousandths, like the outcomes: 50000 is 5.00, and adding -3 leaves 2.00, written
        // 20000. Two amounts of 9000000000000000000 would add up to more than int64_t holds, so
        // the sum has to be checked before it is stored.
        int64_t start;
        // Near the top of the range a double moves in steps of 0.125, so 922337203685477.5807
        // would come back as 922337203685477.625, which is past the limit. That is why this amount
        // is refused here although ImportAmountOfText accepts it.
        const char* text;
        bool add;
        std::string outcome;
    } cases[] = {
        {"a sum", 50000, "-3", true, "= 20000"},
        {"a replaced value", 50000, "2", false, "= 20000"},
        {"a large amount", 0, "900000000000000", true, "= 9000000000000000000"},
        {"the top of the range, past what the field's double gives back", 0, "922337203685477.5807", true,
         "ECurrencyOverflow: The amount 922337203685477.5807" + beyond},
        {"two large amounts", 9000000000000000000, "900000000000000", true,
         "ECurrencyOverflow: The amount 900000000000000" + beyond},
        {"two large negative amounts", -9000000000000000000, "-900000000000000", true,
         "ECurrencyOverflow: The amount -900000000000000" + beyond},
        {"an amount beyond the range added", 0, "1e20", true, "ECurrencyOverflow: The amount 1e20" + beyond},
        {"an amount beyond the range put", 50000, "-1e20", false, "ECurrencyOverflow: The amount -1e20" + beyond},
        {"no number", 50000, "x", true, "EConvertError: 'x' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the field anew for each case, as all cases share one row.
        Box().SetAsCurrency(c.start);
        const std::string outcome = Outcome([&] {
            const ImportAmountPlace place{.Line = 7, .Column = 3};
            c.add ? AddImportAmount(Box(), c.text, place) : SetImportAmount(Box(), c.text, place);
            // Reads the field back after the call, so a success reports what the field gives and
            // not what was handed to it.
            return Box().AsCurrency();
        });
        EXPECT_EQ(outcome, c.outcome);
        // Both refusal texts begin with the E of their class name, and a success begins with "=",
        // so this picks out the refusals.
        if (outcome.starts_with("E")) {
            EXPECT_EQ(Box().AsCurrency(), c.start) << "a refusal leaves the field";
        }
    }
}

} // namespace
} // namespace import_amounts_test
} // namespace formkit

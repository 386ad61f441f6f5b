// The lines of the per-form backup and of the 1095 detail backup, built in
// one buffer, against the values the backup's value routine gives for each
// column (BackupValueText, joined as comma text) and against lines written
// out by hand: amounts (rounded to cents or exact, null, negative, half
// cents, large), texts (no-break spaces, blanks to trim, quotes, commas,
// one longer than the stack read), flags, dates, a missing column, and a
// line of one empty value.
#include "formkit/files/form_backup_file.h"

#include "datamodel/comma_text.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/variant/variant.h"
#include "tests/platform/dataset/vector_data_set.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace formkit {
namespace form_backup_line_test {
namespace {

using platform::Variant;
using platform::testing::VectorDataSet;
using Texts = std::vector<std::string>;

// The fixture writes a data set to a real file in a temporary folder and compares the data lines
// with what BackupValueText gives for the same rows, so that the one-buffer line building and the
// value routine cannot drift apart unnoticed.
class FormBackupLineTest : public ::testing::Test {
protected:
    // No test here scripts a dialog. Verify reports by throwing, and the wrapper turns that into a
    // test failure instead of an exception leaving TearDown.
    void TearDown() override { EXPECT_NO_THROW(dialogs_.Verify()); }

    // The data lines of the backup file (the header dropped), each ended by
    // CR LF.
    static Texts DataLines(const std::string& bytes) {
        Texts lines;
        // The first CR LF ends the header, so the loop starts with the first data line. A file of
        // only a header gives no lines, because at + 2 is then the file's size.
        size_t at = bytes.find("\r\n");
        while (at != std::string::npos && at + 2 < bytes.size()) {
            // The split is a plain search for CR LF and knows nothing of quotes, so a stored value
            // with a line break inside would break the count. None of the rows in these tests
            // holds one.
            const size_t end = bytes.find("\r\n", at + 2);
            lines.push_back(bytes.substr(at + 2, end - at - 2));
            at = end;
        }
        return lines;
    }

    // The lines the value routine gives, row by row.
    static Texts RoutineLines(VectorDataSet& rows, const Texts& columns, BackupCurrency currency) {
        Texts lines;
        // The walk moves the cursor of the caller's data set and leaves it at the end, so a test
        // must not count on the current row afterwards.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            datamodel::CommaTextLine line;
            for (const std::string& column : columns) {
                const platform::TField* field = rows.FindField(column);
                // A column the rows do not have gives a question mark, as the backup writes it, so
                // the later values keep their places under the header.
                line.Add(field != nullptr ? BackupValueText(*field, currency) : std::string("?"));
            }
            lines.emplace_back(line.Text());
        }
        return lines;
    }

    Texts Written(VectorDataSet& rows, const Texts& columns, BackupCurrency currency) {
        // Each call writes the same file name, so a second call in a test replaces the first
        // backup; the lines must be read before the next call.
        const std::string file = folder_.File("backup.0NE");
        // The rounded writer takes a void column and gets an empty one here, so no row is left
        // out. The 1095 writer has no such parameter and keeps the fraction.
        if (currency == BackupCurrency::Rounded)
            WriteBackupFile(rows, file, columns, {}, dialogs_);
        else
            WriteBackupFileACA(rows, file, columns, dialogs_);
        return DataLines(qytest::ReadFileBytes(file));
    }

    platform::testing::TempDir folder_;
    platform::ui::ScriptedDialogs dialogs_;
};

TEST_F(FormBackupLineTest, AmountsAsTheValueRoutineWritesThem) {
    struct Case {
        const char* what;
        // FromCurrency takes ten-thousandths: 12345600 is 1234.56.
        Variant stored;
        const char* rounded;
        const char* exact;
    };
    // The rounding goes to the even cent at an exact half: 1250 is 0.125 and becomes 0.12, while
    // 1350 is 0.135 and becomes 0.14. One ten-thousandth over the half, as in -1351, rounds away
    // to -0.14, and 49 (0.0049) drops to 0.
    const Case cases[] = {
        {"null", Variant::Null(), "0", "0"},
        {"zero", Variant::FromCurrency(0), "0", "0"},
        {"whole", Variant::FromCurrency(1000000), "100", "100"},
        {"cents", Variant::FromCurrency(12345600), "1234.56", "1234.56"},
        {"negative", Variant::FromCurrency(-12345600), "-1234.56", "-1234.56"},
        {"half cent to even, down", Variant::FromCurrency(1250), "0.12", "0.125"},
        {"half cent to even, up", Variant::FromCurrency(1350), "0.14", "0.135"},
        {"negative half cent", Variant::FromCurrency(-1250), "-0.12", "-0.125"},
        {"over half a cent", Variant::FromCurrency(-1351), "-0.14", "-0.1351"},
        {"under half a cent", Variant::FromCurrency(49), "0", "0.0049"},
        {"large", Variant::FromCurrency(9876543210987654), "987654321098.77", "987654321098.7654"},
        {"a double between ten-thousandths", Variant::FromDouble(0.30000000000000004), "0.3", "0.3"},
    };
    // The Name column holds the case's label and is not among the columns written; the backup
    // lines here consist of the amount alone.
    VectorDataSet rows({{"Name", platform::ftString, 20}, {"Amount", platform::ftCurrency}});
    std::vector<std::vector<Variant>> stored;
    for (const Case& c : cases) stored.push_back({Variant::FromString(c.what), c.stored});
    rows.Load(stored);
    const Texts columns = {"Amount"};
    for (const BackupCurrency currency : {BackupCurrency::Rounded, BackupCurrency::Exact}) {
        const Texts written = Written(rows, columns, currency);
        // The count is asserted, not just expected, because the loop below indexes the cases by
        // the line's number.
        ASSERT_EQ(written.size(), std::size(cases));
        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_EQ(written[i], currency == BackupCurrency::Rounded ? cases[i].rounded : cases[i].exact)
                << cases[i].what;
        // The hand-written values check the rules, and this comparison checks that the file writer
        // and the value routine agree on them.
        EXPECT_EQ(written, RoutineLines(rows, columns, currency));
    }
}

TEST_F(FormBackupLineTest, TextsAsTheValueRoutineWritesThem) {
    struct Case {
        std::string stored;
        std::string written;
    };
    // The literals with \xA0 are split in two because a hex escape takes in every hex digit that
    // follows: B and e would otherwise become part of the character. A value with an inner blank,
    // comma or quote is put in quotes, with inner quotes doubled.
    const Case cases[] = {
        {"Plain", "Plain"},
        {"", "\"\""},
        {"  padded  ", "padded"},
        {"A\xA0" "B", "\"A B\""},
        {"\xA0" "edge\xA0", "edge"},
        {"Doe, Jane", "\"Doe, Jane\""},
        {"Al \"Ace\" Smith", "\"Al \"\"Ace\"\" Smith\""},
        {"caf\xE9", "caf\xE9"},
    };
    VectorDataSet rows({{"Name1", platform::ftString, 40}});
    std::vector<std::vector<Variant>> stored;
    for (const Case& c : cases) stored.push_back({Variant::FromString(c.stored)});
    rows.Load(stored);
    const Texts columns = {"Name1"};
    const Texts written = Written(rows, columns, BackupCurrency::Rounded);
    ASSERT_EQ(written.size(), std::size(cases));
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], cases[i].written) << cases[i].stored;
    EXPECT_EQ(written, RoutineLines(rows, columns, BackupCurrency::Rounded));
}

TEST_F(FormBackupLineTest, EveryKindOfColumnAsTheValueRoutineWritesIt) {
    // The columns cover the kinds of value a line can hold. TIN is among them because its text is
    // shift-coded, and LongText holds 302 characters, to pass the length that is read on the
    // stack.
    VectorDataSet rows({{"TIN", platform::ftString, 11},
                        {"Name1", platform::ftString, 40},
                        {"LongText", platform::ftString, 400},
                        {"Amount", platform::ftCurrency},
                        {"Rate", platform::ftFloat},
                        {"Count", platform::ftInteger},
                        {"Flag", platform::ftBoolean},
                        {"Signed", platform::ftDate}});
    rows.Load({
        {Variant::FromString("123456789"), Variant::FromString(" Doe, Jane "),
         Variant::FromString(std::string(300, 'L') + " x"), Variant::FromCurrency(12345678), Variant::FromDouble(2.5),
         Variant::FromInteger(-12), Variant::FromBoolean(true), Variant::FromDate(platform::EncodeDate(2024, 12, 31))},
        {Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
         Variant::Null(), Variant::Null()},
    });
    const Texts columns = {"TIN", "Name1", "LongText", "Amount", "Rate", "Count", "Flag", "Signed", "NoSuchColumn"};
    for (const BackupCurrency currency : {BackupCurrency::Rounded, BackupCurrency::Exact}) {
        const Texts written = Written(rows, columns, currency);
        EXPECT_EQ(written, RoutineLines(rows, columns, currency));
        ASSERT_EQ(written.size(), 2u);
        // The row without values: three empty texts, then 0 for the amount, the float and the
        // integer, nothing for the flag and the date, and the question mark of the column that
        // does not exist.
        EXPECT_EQ(written[1], ",,,0,0,0,,,?");
    }
}

// A lone empty value would leave a blank line, which a restore skips, and the return would be
// lost. With a second column the comma already marks the line, so the empty name is written as
// nothing, as in ",0.5" for 5000 ten-thousandths.
TEST_F(FormBackupLineTest, ALineOfOneEmptyValueIsTwoQuotes) {
    VectorDataSet rows({{"Name1", platform::ftString, 40}, {"Amount", platform::ftCurrency}});
    rows.Load({{Variant::Null(), Variant::FromCurrency(5000)}, {Variant::FromString("B"), Variant::Null()}});
    EXPECT_EQ(Written(rows, {"Name1"}, BackupCurrency::Rounded), (Texts{"\"\"", "B"}));
    EXPECT_EQ(Written(rows, {"Name1", "Amount"}, BackupCurrency::Rounded), (Texts{",0.5", "B,0"}));
}

} // namespace
} // namespace form_backup_line_test
} // namespace formkit

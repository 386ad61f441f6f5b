// The 1098-E, 1098-F and 1098-T returns leaving and entering the database:
// each form's backup file holds its columns in the order its files have
// always had (39, 45 and 46) and restores into another client's table row
// for row; the text import layouts' lines checked (the column count of the
// first and of a later line, the TIN type, the 1098-F's order date that is
// no date or is too late) and written (the order date read from MMDDYY,
// rollup adding the amounts of one TIN, the 1098-T's flags).
#include "datamodel/bad_import_errors.h"
#include "datamodel/string_resources.h"
#include "datamodel/table_writers.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/files/text_import_line.h"
#include "formkit/files/text_import_pass.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace formkit {
namespace f1098eft_exchange_test {
namespace {

using forms::mortgage::k1098EDescription;
using forms::mortgage::k1098FDescription;
using forms::mortgage::k1098TDescription;
using Texts = std::vector<std::string>;

// Gives each test the three forms' tables for two clients, so that a backup taken from C001 has an
// empty table of C002 to be restored into. A table's name is its form's prefix and the client:
// T002C001 holds the 1098-E returns of C001, T0FPC001 its 1098-F and T008C001 its 1098-T returns.
class F1098EftExchangeTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* client : {"C001", "C002"}) {
            datamodel::CreateT002Table(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT0FPTable(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT008Table(datamodel::kCurrentYearDatabaseName, client);
        }
    }
    void TearDown() override {
        // Verify reports by throwing. Catching that here turns it into a test failure and still
        // lets the base class take its database down.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
    // Imports `lines` of `form` into `table` of client C001.
    zod::TZODTable& Import(const FormDescription& form, const char* table, const Texts& lines, bool rollup = false) {
        // The lines go through a real file with CR LF ends, because the import reads from a path.
        // The file is named after the table, so imports into different tables within one test do
        // not share a file.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        TextImportHooks hooks;
        // Runs for each record the import adds and puts it under client C001.
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        TextImportOptions options;
        // With rollup on, lines of one TIN are added together into one record; otherwise each line
        // is expected to give its own.
        options.Rollup = rollup;
        ImportTextReturns(file, target, *form.files.textImport, options, hooks);
        // The table is handed back open, in its default order and on its first record, so a caller
        // can read fields at once.
        target.SetIndexName("IX_DEFAULT");
        target.First();
        return target;
    }
};

// The lines of `file`.
Texts Lines(const std::string& file) {
    const std::string bytes = qytest::ReadFileBytes(file);
    Texts lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        // When the last line has no line end, `end` is npos and the count is huge; substr cuts it
        // to the rest of the bytes.
        lines.push_back(bytes.substr(at, end - at));
        // Has to come before the step forward: npos + 2 wraps round to 1 and the loop would start
        // over near the beginning. A file that ends in a line end leaves the loop by its condition
        // and gives no empty last line.
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

// Plain splitting at commas, with no regard for quotes. Empty fields count, also at the end:
// "a,,b" gives three fields, "a," gives two and an empty line gives one. The column counts checked
// below depend on that.
Texts Split(const std::string& line) {
    Texts fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        fields.push_back(line.substr(at, comma - at));
    fields.push_back(line.substr(at));
    return fields;
}
// The inverse of Split, as long as no field holds a comma.
std::string Joined(const Texts& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

// JANE DOE's columns 1 to 12 (to the TIN).
Texts Payee(const std::string& tinType = "SSN", const std::string& tin = "412345678") {
    // Exactly twelve fields, empty ones included; the line builders below append the form's own
    // columns after them, so one field more or less here would shift every column that follows.
    return {"JANE DOE", "", "12 MAIN ST", "", "HARTFORD", "CT", "06103", "", "", "", tinType, tin};
}
// `first` is taken by value, so the caller's list stays as it was.
Texts Then(Texts first, const Texts& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}
// A 1098-E line of 19 columns: the payee's 12 and 7 of its own. Cutting it to 18 drops just the
// client at the end, the smallest error in the column count.
std::string ELine(const std::string& box1, const std::string& tinType = "SSN") {
    return Joined(Then(Payee(tinType), {"DOE", "LN-1", box1, "X", "", "", "C001"}));
}
// A 1098-F line of 25 columns. The code is in lower case by default, and the date is passed
// through as given, so the checking test can send dates in either form, no date at all or
// nonsense.
std::string FLine(const std::string& date, const std::string& code = "cab", const std::string& tinType = "SSN") {
    return Joined(Then(Payee(tinType),
                       {"DOE", "500.00", "200.00", "150.00", "150.00", date, "SUPERIOR COURT", "CV-17", "STATE V DOE",
                        code, "", "", "C001"}));
}
// A 1098-T line of 26 columns. The adjustment is negative, which the text import takes, and one of
// the student's flags is left blank so that an unset flag is seen as well as the set ones.
std::string TLine(const std::string& tinType = "SSN") {
    return Joined(Then(Payee(tinType), {"X", "DOE", "ST-9", "9000.00", "-150.00", "2500.00", "0", "X", "X", "",
                                        "75.00", "", "", "C001"}));
}

// For each form: two returns are stored, written to a backup file, the file's header and one
// record looked at, and the file restored into the other client's table, which is then compared
// with the source column by column.
TEST_F(F1098EftExchangeTest, EachFormBacksUpItsColumnsAndRestoresIntoAnotherClientRowForRow) {
    const struct {
        const char* form;
        const FormDescription& description;
        const char *source, *target;
        std::size_t columns;
        std::vector<std::pair<const char*, const char*>> values;
        const char* fileName;
    } cases[] = {
        {"1098-E", k1098EDescription, "T002C001", "T002C002", 39,
         {{"Account", "LN-1"}, {"Box1", "1234.56"}, {"Box2", "True"}},
         "RA2024_C001_1098-E.002"},
        {"1098-F", k1098FDescription, "T0FPC001", "T0FPC002", 45,
         {{"Total", "500.00"}, {"Violation", "200.00"}, {"OrderDate", "01/05/2024"}, {"Court", "SUPERIOR COURT"},
          {"CaseName", "STATE V DOE"}, {"Code", "CAB"}},
         "RA2024_C001_1098-F.0FP"},
        {"1098-T", k1098TDescription, "T008C001", "T008C002", 46,
         {{"TINIndicator", "True"}, {"Box1", "9000.00"}, {"Box4", "-150.00"}, {"Halftime", "True"},
          {"Box10", "75.00"}},
         "RA2024_C001_1098-T.008"},
    };
    // The backup file holds the TIN shifted, not as typed. The expected text is made with the same
    // routine and seed, then looked for in the first record.
    const std::string shiftedTin = datamodel::ShiftEncode("412345678", kBackupSeed);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        zod::TZODTable& source = Table(c.source);
        source.Open();
        // Both returns have one TIN and differ in the name alone, so two restored rows also show
        // that the restore does not merge returns by TIN.
        for (const char* name : {"JANE DOE", "JOHN ROE"}) {
            source.Append();
            source.FieldByName("Id").SetAsString("C001");
            source.FieldByName("TINType").SetAsString("SSN");
            source.FieldByName("TIN").SetAsString("412345678");
            source.FieldByName("Name1").SetAsString(name);
            for (const auto& [column, text] : c.values) {
                platform::TField& field = source.FieldByName(column);
                switch (field.DataType()) {
                case platform::ftBoolean: field.SetAsBoolean(std::string_view(text) == "True"); break;
                // Currency fields count ten-thousandths: "500.00" is stored as 5000000.
                case platform::ftCurrency: field.SetAsCurrency(static_cast<int64_t>(std::stod(text) * 10000)); break;
                case platform::ftDate:
                    // The text is MM/DD/YYYY: from "01/05/2024" the year is taken at offset 6, the
                    // month at 0 and the day at 3, giving EncodeDate(2024, 1, 5).
                    field.SetAsDateTime(platform::EncodeDate(std::stoi(std::string(text).substr(6)),
                                                             std::stoi(std::string(text).substr(0, 2)),
                                                             std::stoi(std::string(text).substr(3, 2))));
                    break;
                default: field.SetAsString(text);
                }
            }
            source.Post();
        }
        source.First();
        // The prefix the main window gives the active client's files.
        program_.ClientFilePrefix = "RA2024_C001_";
        const std::string name =
            BackupFileName(program_, c.form, BackupFileExtension(c.description.returnTypeCode));
        EXPECT_EQ(name, c.fileName);
        const std::string file = folder_.File(name);
        const FormFileTotals written =
            WriteBackupFile(source, file, BackupColumns(source, c.description.files.backupColumns), "Void", dialogs_);
        EXPECT_EQ(written.Processed, 2);
        const Texts lines = Lines(file);
        // The header and two records. It must be an ASSERT, since lines[0] and lines[1] are read
        // next.
        ASSERT_GE(lines.size(), 3U);
        Texts upper;
        for (std::string_view column : c.description.files.backupColumns) {
            std::string name(column);
            for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            upper.push_back(name);
        }
        // The header line is the description's column list in capitals and in the same order.
        EXPECT_EQ(Split(lines[0]), upper);
        // The number is written out in the case, so a column added to the description or dropped
        // from it fails here even though the header still agrees with the description.
        EXPECT_EQ(Split(lines[0]).size(), c.columns);
        EXPECT_NE(lines[1].find(shiftedTin), std::string::npos);

        // The restore names its own table and client, which differ from those the file was written
        // from; the Id check below shows that the request's client wins over the one in the file.
        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = c.target;
        request.ClientId = "C002";
        const RestoreTotals restored = RestoreBackupFile(
            request, {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }},
            dialogs_, [](std::string_view) {});
        EXPECT_EQ(restored.Restored, 2);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        source.First();
        target.First();
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(target.FieldByName("Id").AsString(), "C002");
            for (std::string_view column : c.description.files.backupColumns) {
                // A column the source never set restores as its type's empty value.
                if (column == "Id" || source.FieldByName(column).IsNull()) continue;
                // Compared as text, so one line serves strings, flags, dates and amounts alike.
                EXPECT_EQ(target.FieldByName(column).AsString(), source.FieldByName(column).AsString())
                    << column << " of row " << row;
            }
            source.Next();
            target.Next();
        }
        target.Close();
        source.Close();
    }
}

TEST_F(F1098EftExchangeTest, TheCheckingPassRefusesLinesAsTheLayoutsSay) {
    const std::string unknownSsn = "Unknown TIN Type \"ssn\"\r(SSN, EIN, or N/A required)";
    // Cuts a line to its first `keep` fields to get a wrong column count.
    const auto columns = [](const std::string& line, std::size_t keep) {
        Texts fields = Split(line);
        fields.resize(keep);
        return fields;
    };
    const TextImportContext context{.TaxYear = 2024};
    // The possible outcomes: accepted, the whole file refused, the line's data refused, or an
    // order date past the latest one allowed, which has an exception type of its own.
    enum class Refusal { None, File, Data, TooLate };
    const struct Case {
        const char* name;
        const TextImportLayout& layout;
        Texts fields;
        uint32_t lineNumber;
        Refusal refusal;
        std::string message;
    } cases[] = {
        {"1098-E line", *k1098EDescription.files.textImport, Split(ELine("100.00")), 1, Refusal::None, ""},
        {"1098-E first line of 18", *k1098EDescription.files.textImport, columns(ELine("1.00"), 18), 1, Refusal::File,
         ""},
        {"1098-E later line of 18", *k1098EDescription.files.textImport, columns(ELine("1.00"), 18), 2, Refusal::Data,
         "Bad schema"},
        {"1098-E ssn", *k1098EDescription.files.textImport, Split(ELine("1.00", "ssn")), 1, Refusal::Data, unknownSsn},
        {"1098-F ssn", *k1098FDescription.files.textImport, Split(FLine("010524", "A", "ssn")), 1, Refusal::Data,
         unknownSsn},
        {"1098-T ssn", *k1098TDescription.files.textImport, Split(TLine("ssn")), 1, Refusal::Data, unknownSsn},
        {"1098-T of 25 columns", *k1098TDescription.files.textImport, columns(TLine(), 25), 1, Refusal::File, ""},
        {"1098-F order date", *k1098FDescription.files.textImport, Split(FLine("010524")), 1, Refusal::None, ""},
        {"1098-F order date that is no date", *k1098FDescription.files.textImport, Split(FLine("13/45/2024")), 1,
         Refusal::Data, ""},
        {"1098-F without order date", *k1098FDescription.files.textImport, Split(FLine("")), 1, Refusal::Data, ""},
        {"1098-F order date too late", *k1098FDescription.files.textImport, Split(FLine("01/01/2026")), 1,
         Refusal::TooLate, ""},
        {"1098-F last order date", *k1098FDescription.files.textImport, Split(FLine("12/31/2025")), 1, Refusal::None,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wrapped in a lambda so that each branch of the switch can run the same call under its
        // own expectation.
        const auto check = [&] { CheckTextImportLine(c.layout, c.fields, c.lineNumber, context); };
        switch (c.refusal) {
        case Refusal::None: EXPECT_NO_THROW(check()); break;
        case Refusal::File: EXPECT_THROW(check(), datamodel::EBadImportFile); break;
        case Refusal::Data:
            // A try block in place of EXPECT_THROW, because the exception's text has to be read.
            try {
                check();
                // Without this a check that threw nothing would pass unnoticed.
                ADD_FAILURE() << "not refused";
            } catch (const datamodel::EBadImportData& error) {
                if (!c.message.empty()) {
                    EXPECT_EQ(std::string(error.what()), c.message);
                }
            }
            break;
        case Refusal::TooLate:
            try {
                check();
                ADD_FAILURE() << "not refused";
            } catch (const ETextImportDateTooLate& error) {
                // The exception carries the refused date and the limit separately, both as
                // MM/DD/YYYY.
                EXPECT_EQ(error.Date, "01/01/2026");
                EXPECT_EQ(error.Latest, "12/31/2025");
            }
            break;
        }
    }
}

TEST_F(F1098EftExchangeTest, TheImportStoresTheOrderDateRollsUpAmountsAndSetsTheStudentsFlags) {
    // The order date arrives as 010524, in MMDDYY, and has to be stored as January 5, 2024.
    zod::TZODTable& payers = Import(k1098FDescription, "T0FPC001", {FLine("010524")});
    ASSERT_EQ(payers.RecordCount(), 1);
    EXPECT_EQ(payers.FieldByName("OrderDate").AsDateTime(), platform::EncodeDate(2024, 1, 5));
    EXPECT_EQ(payers.FieldByName("Court").AsString(), "SUPERIOR COURT");
    // 200.00 in ten-thousandths.
    EXPECT_EQ(payers.FieldByName("Violation").AsCurrency(), 2000000);

    // Two lines of the same TIN with 100.00 and 50.00, rolled up: one record with 150.00, which is
    // 1500000 in ten-thousandths. The flag and the account, equal on both lines, are kept.
    zod::TZODTable& borrowers = Import(k1098EDescription, "T002C001", {ELine("100.00"), ELine("50.00")}, true);
    ASSERT_EQ(borrowers.RecordCount(), 1);
    EXPECT_EQ(borrowers.FieldByName("Box1").AsCurrency(), 1500000);
    EXPECT_TRUE(borrowers.FieldByName("Box2").AsBoolean());
    EXPECT_EQ(borrowers.FieldByName("Account").AsString(), "LN-1");

    zod::TZODTable& students = Import(k1098TDescription, "T008C001", {TLine()});
    ASSERT_EQ(students.RecordCount(), 1);
    EXPECT_TRUE(students.FieldByName("TINIndicator").AsBoolean());
    EXPECT_TRUE(students.FieldByName("Box7").AsBoolean());
    EXPECT_TRUE(students.FieldByName("Halftime").AsBoolean());
    // The blank column gives False, while each "X" gives True.
    EXPECT_FALSE(students.FieldByName("Graduate").AsBoolean());
    // The sign survives the import: -150.00 is stored as -1500000.
    EXPECT_EQ(students.FieldByName("Box4").AsCurrency(), -1500000);
    EXPECT_EQ(students.FieldByName("Box10").AsCurrency(), 750000);
}

} // namespace
} // namespace f1098eft_exchange_test
} // namespace formkit

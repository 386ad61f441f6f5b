// The per-form backup and its restore: a backup worked out by hand (TINs
// shift-coded, notes joined, amounts rounded to cents, voids left out),
// the 1095 detail backup without rounding, a cancelled or failed write
// leaving the old file, the restore dialog by PrefRealTimeMode, the
// restore rules (an empty file refused, blank lines skipped, values that
// cannot be stored logged, all or nothing), round trips into the same and
// into another client, and the 1099-NEC window's Backup and Restore
// commands driven as a person does.
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/description/form_detail.h"
#include "formkit/commands/form_file_commands.h"
#include "forms/misc_nec/misc_nec_backup_columns.h"
#include "forms/mortgage/mortgage_descriptions.h"
#include "forms/retirement/retirement_descriptions.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/warning_log_window.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/formkit/progress_window_watch.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/formkit/table_moves.h"
#include "tests/platform/dataset/vector_data_set.h"
#include "tests/shell/window_screenshot.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace formkit {
namespace form_backup_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::testing::VectorDataSet;
using Texts = std::vector<std::string>;

// The table of an empty client name, and the one of client OTHER that stands for another client's
// returns.
constexpr const char* kTable = "T0NE";
constexpr const char* kOtherTable = "T0NEOTHER";

using qytest::FolderEntries;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// One stored 1099-NEC return; amounts in ten-thousandths.
struct StoredReturn {
    std::string tin;
    std::string tinType;
    std::string name;
    // No value leaves the column null, which is not the same as a stored 0: the tests of empty
    // amounts depend on the difference. 12345000 stands for 1234.50.
    std::optional<int64_t> nonemployee;
    std::optional<int64_t> federal;
    bool isVoid = false;
    bool printed = false;
    bool directSales = false;
    std::optional<int32_t> bulkTinId;
    std::optional<platform::TDateTime> w9Date;
    std::optional<std::string> notes;
};

// The fixture keeps 1099-NEC tables for two clients in the year database and a folder of its own
// for the backup files. The helpers store returns, run a restore in the data module's transaction
// and read tables back as text for comparing.
class FormBackupTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        // The base makes the year database, so it has to run before the tables are created in it.
        YearDatabaseTest::SetUp();
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "");
        datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "OTHER");
        // The backups get a folder of their own, so that a test can list it and see that no
        // temporary file was left behind.
        backupFolder_ = folder_.File("BACKUP");
        std::filesystem::create_directories(backupFolder_);
    }
    void TearDown() override {
        // Scripted dialogs that were not shown are reported here, before the base takes the
        // database down.
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Appends the returns to the table, which is not emptied first, and hands it back open on its
    // first return. A second call therefore adds to what is there.
    zod::TZODTable& Returns(const std::vector<StoredReturn>& returns, const char* name = kTable) {
        zod::TZODTable& table = Table(name);
        table.Open();
        for (const StoredReturn& r : returns) {
            table.Append();
            // The client id is C1 whatever the table, the same as the default client of Request.
            table.FieldByName("Id").SetAsString("C1");
            table.FieldByName("TIN").SetAsString(r.tin);
            table.FieldByName("TINType").SetAsString(r.tinType);
            table.FieldByName("Name1").SetAsString(r.name);
            // An amount that is not given is not set at all, so the column stays null instead of
            // 0.
            if (r.nonemployee) table.FieldByName("Nonemployee").SetAsCurrency(*r.nonemployee);
            if (r.federal) table.FieldByName("Federal").SetAsCurrency(*r.federal);
            table.FieldByName("Void").SetAsBoolean(r.isVoid);
            table.FieldByName("Printed").SetAsBoolean(r.printed);
            table.FieldByName("DirectSalesIndicator").SetAsBoolean(r.directSales);
            if (r.bulkTinId) table.FieldByName("BulkTinId").SetAsInteger(*r.bulkTinId);
            if (r.w9Date) table.FieldByName("W9Date").SetAsDateTime(*r.w9Date);
            if (r.notes) table.FieldByName("Notes").SetAsString(*r.notes);
            table.Post();
        }
        table.First();
        return table;
    }

    // A printed return with every kind of value, a void one, and one with
    // amounts that round and empty columns.
    zod::TZODTable& ThreeReturns() {
        // The first return has blanks to trim, a no-break space, a comma and notes with all three
        // kinds of line break. The amounts of the last, 0.125 and 0.135, are half cents that round
        // to 0.12 and 0.14.
        return Returns({
            {"987654321", "EIN", "  Doe,\xA0Jane ", 12345000, 0, false, true, false, std::nullopt,
             platform::EncodeDate(2024, 3, 5), "first\r\nsecond\rthird\nfourth"},
            {"123456789", "SSN", "Void Return", 10000, 0, true, false, false, 3, std::nullopt, std::nullopt},
            {"", "", "Plain", 1250, 1350, false, false, true, 7, std::nullopt, std::nullopt},
        });
    }

    // A plain return: a TIN, a name and box 1.
    static StoredReturn Simple(std::string tin, std::string name, int64_t nonemployee) {
        // The federal amount, W-9 date, notes and bulk TIN id keep no value, and the flags stay
        // clear, so the return is not void and goes into a backup.
        StoredReturn simple;
        simple.tin = std::move(tin);
        simple.tinType = "EIN";
        simple.name = std::move(name);
        simple.nonemployee = nonemployee;
        return simple;
    }

    RestoreTransaction Transaction() {
        // The order is start, commit, roll back, matching the members by position. The functions
        // hold the fixture's pointer and so work only while the fixture lives.
        return {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }};
    }
    RestoreRequest Request(const std::string& file, const char* table = kTable, const char* client = "C1") {
        // The options not set here (emptying first, zeroing amounts, keeping empty amounts) keep
        // the request's defaults; a test sets the ones it needs afterwards.
        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = table;
        request.ClientId = client;
        return request;
    }
    RestoreTotals Restore(const RestoreRequest& request, Texts* warnings = nullptr, const RestoreStep& step = {}) {
        // The restore reports its warnings through a function, line by line. With a null list they
        // are dropped, so a test that cares about them must pass one.
        return RestoreBackupFile(request, Transaction(), dialogs_,
                                 [warnings](std::string_view line) {
                                     if (warnings != nullptr) warnings->emplace_back(line);
                                 },
                                 step);
    }
    // Every stored column of every return of `table` as text, without the
    // client id and the counter, in table order; an empty flag, number or
    // amount reads as false or 0, as a restore stores it.
    std::vector<Texts> Rows(const char* table) {
        // A table object of its own reads the rows, so the cursor of the table a test holds open
        // is not moved.
        zod::TZODTable rows;
        rows.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        rows.SetTableName(table);
        rows.Open();
        std::vector<Texts> all;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            Texts values;
            for (const std::string& column : BackupColumns(rows)) {
                // The id is left out because a restore writes the current client's, and two
                // clients' rows could otherwise not be equal. The counter is already missing from
                // BackupColumns.
                if (column == "Id") continue;
                const platform::TField& field = rows.FieldByName(column);
                std::string text;
                // Null and 0, or null and false, come out as the same text here. A test that must
                // tell them apart has to ask the field with IsNull.
                switch (field.DataType()) {
                case platform::ftBoolean:
                    text = field.AsBoolean() ? "True" : "False";
                    break;
                case platform::ftInteger:
                case platform::ftSmallint:
                    text = std::to_string(field.AsInteger());
                    break;
                case platform::ftCurrency:
                    // The amount is compared in whole ten-thousandths, so a lost fraction of a
                    // cent shows up as a difference.
                    text = std::to_string(field.AsCurrency());
                    break;
                default:
                    text = field.AsString();
                }
                // The column name goes in front of the value, so that a failed comparison names
                // the column and a test can search a row for text such as "Name1=Kept A".
                values.push_back(column + "=" + text);
            }
            all.push_back(values);
        }
        return all;
    }

    // Stores `stored` (column and text; "True" sets a flag) as returns of
    // client C001 in the open table `tableName`, and answers it on its first
    // return.
    zod::TZODTable& StoreTexts(const char* tableName,
                               const std::vector<std::vector<std::pair<std::string, std::string>>>& stored) {
        zod::TZODTable& returns = Table(tableName);
        returns.Open();
        for (const auto& values : stored) {
            returns.Append();
            returns.FieldByName("Id").SetAsString("C001");
            for (const auto& [column, text] : values) {
                platform::TField& field = returns.FieldByName(column);
                // A flag is set only by the exact text "True"; other text clears it. The other
                // columns convert the text themselves, so dates and amounts are given as a person
                // would type them.
                if (field.DataType() == platform::ftBoolean) field.SetAsBoolean(text == "True");
                else field.SetAsString(text);
            }
            returns.Post();
        }
        // The cursor stood on the last return appended; the callers get the table on the first.
        returns.First();
        return returns;
    }
    // Restores `file` into `tableName` of client C003: its `restored`
    // returns equal `before` column for column.
    void ExpectRestoredRowForRow(const std::string& file, const char* tableName, const std::vector<Texts>& before,
                                 int32_t restored) {
        // The rows are matched by position: the first restored returns must equal the first of
        // `before`, and later entries of `before` are not looked at. A test with a void return
        // therefore stores it last.
        EXPECT_EQ(Restore(Request(file, tableName, "C003")).Restored, restored);
        const std::vector<Texts> after = Rows(tableName);
        // The loop below indexes `before` by the restored row, so a wrong count has to stop the
        // helper first.
        ASSERT_EQ(after.size(), static_cast<std::size_t>(restored));
        for (std::size_t row = 0; row < after.size(); ++row)
            for (std::size_t column = 0; column < after[row].size(); ++column)
                EXPECT_EQ(after[row][column], before[row].at(column)) << "return " << row + 1;
    }

    std::string backupFolder_;
};

// The void role of the 1099 tables.
constexpr std::string_view kVoid = "Void";

// The order here is the order in the file and differs from the table's. NoSuch is not a column of
// the table and stands for a value the backup cannot find.
const Texts kHandColumns = {"TIN",      "TINType",   "Name1", "Nonemployee", "Federal", "DirectSalesIndicator",
                            "BulkTinId", "W9Date", "Notes", "Printed",     "NoSuch"};

TEST_F(FormBackupTest, WritesTheBackupWorkedOutByHand) {
    zod::TZODTable& returns = ThreeReturns();
    // The cursor is put on the void return, which the backup leaves out, to check that the
    // position comes back even to a row that is not written.
    returns.Next();
    const std::string file = backupFolder_ + "/RA2024_C1_1099-NEC.0NE";
    const FormFileTotals totals = WriteBackupFile(returns, file, kHandColumns, kVoid, dialogs_);
    // "987654321": each code + 18 + position gives "K"; "EIN" gives "W\b".
    EXPECT_EQ(ReadFileBytes(file),
              "TIN,TINTYPE,NAME1,NONEMPLOYEE,FEDERAL,DIRECTSALESINDICATOR,BULKTINID,W9DATE,NOTES,PRINTED,NOSUCH\r\n"
              "KKKKKKKKK,W\\b,\"Doe, Jane\",1234.5,0,,0,03/05/2024,first^~^~second^~^~third^~^~fourth,X,?\r\n"
              ",,Plain,0.12,0.14,X,7,,,,?\r\n");
    // Processed counts the returns written and Excluded those left out as void; together they are
    // the three stored.
    EXPECT_EQ(totals.Processed, 2);
    EXPECT_EQ(totals.Excluded, 1) << "the void return";
    EXPECT_FALSE(totals.Cancelled);
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "Void Return") << "back on the return it stood on";
}

// An amount column without a value: written as 0, or as an empty value
// for a form whose empty amounts differ from 0; an empty value restored
// without a value only when the restore keeps empty amounts (an older
// reading stores 0). An amount of 0 stays 0 every way.
TEST_F(FormBackupTest, AnAmountWithoutAValueIsKeptEmptyOnlyForAFormThatAsks) {
    // Two returns that differ in what Federal holds: "Empty" has no value there and "Zero" has a
    // stored 0. The 100 in box 1 is 0.01.
    StoredReturn zero = Simple("123456789", "Zero", 100);
    zero.federal = 0;
    zod::TZODTable& returns = Returns({Simple("987654321", "Empty", 12345000), zero});
    const Texts columns = {"Name1", "Nonemployee", "Federal"};
    struct Case {
        const char* name;
        BackupEmptyAmounts written;
        const char* bytes;
        bool keptOnRestore;
        bool restoredEmpty;
    };
    // In the first case the null is lost when the file is written: it holds 0 for both returns,
    // and keeping empty amounts on restore cannot bring it back. In the third the file still tells
    // them apart and the restore's setting drops the difference.
    const Case cases[] = {
        {"zero", BackupEmptyAmounts::Zero, "NAME1,NONEMPLOYEE,FEDERAL\r\nEmpty,1234.5,0\r\nZero,0.01,0\r\n", true,
         false},
        {"empty", BackupEmptyAmounts::Empty, "NAME1,NONEMPLOYEE,FEDERAL\r\nEmpty,1234.5,\r\nZero,0.01,0\r\n", true,
         true},
        {"empty read as 0", BackupEmptyAmounts::Empty,
         "NAME1,NONEMPLOYEE,FEDERAL\r\nEmpty,1234.5,\r\nZero,0.01,0\r\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's name is the file's name, so each case reads the file it wrote itself.
        const std::string file = backupFolder_ + "/" + c.name + ".0NE";
        WriteBackupFile(returns, file, columns, kVoid, dialogs_, {}, c.written);
        EXPECT_EQ(ReadFileBytes(file), c.bytes);
        RestoreRequest request = Request(file, kOtherTable, "OTHER");
        // The cases share the second client's table, so the rows of the previous case have to go
        // before the new ones come in.
        request.EmptyFirst = true;
        // This setting belongs to the restore and is independent of how the file was written,
        // which is why the cases can combine the two.
        request.KeepEmptyAmounts = c.keptOnRestore;
        EXPECT_EQ(Restore(request).Restored, 2);
        zod::TZODTable& restored = Table(kOtherTable);
        restored.Open();
        // The pair of name and null flag is collected because AsCurrency would not show whether a
        // value is a real 0 or missing.
        std::vector<std::pair<std::string, bool>> empties;
        for (restored.First(); !restored.Eof(); restored.Next())
            empties.emplace_back(restored.FieldByName("Name1").AsString(), restored.FieldByName("Federal").IsNull());
        restored.Close();
        EXPECT_EQ(empties, (std::vector<std::pair<std::string, bool>>{{"Empty", c.restoredEmpty}, {"Zero", false}}));
    }
}

// A form whose empty amounts differ from 0 tells an emptied text (blanks,
// where a text never written holds no value) too: written as one blank in
// quotes and restored as that blank, while a text without a value is
// written as nothing and restored without a value. Other forms write both
// as nothing.
TEST_F(FormBackupTest, AnEmptiedTextIsKeptApartFromNoneOnlyForAFormThatAsks) {
    // The first return stores a single blank in Name2; the second does not set the column, which
    // leaves it null.
    zod::TZODTable& returns = StoreTexts(kTable, {{{"Name1", "Emptied"}, {"Name2", " "}}, {{"Name1", "None"}}});
    const Texts columns = {"Name1", "Name2"};
    struct Case {
        const char* name;
        BackupEmptyAmounts written;
        const char* bytes;
    };
    // The blank is quoted because an unquoted one could not be told from padding. Under the zero
    // setting the text is trimmed to nothing, and both returns write the same empty value.
    const Case cases[] = {
        {"zero", BackupEmptyAmounts::Zero, "NAME1,NAME2\r\nEmptied,\r\nNone,\r\n"},
        {"empty", BackupEmptyAmounts::Empty, "NAME1,NAME2\r\nEmptied,\" \"\r\nNone,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = backupFolder_ + "/" + c.name + ".0NE";
        WriteBackupFile(returns, file, columns, kVoid, dialogs_, {}, c.written);
        EXPECT_EQ(ReadFileBytes(file), c.bytes);
    }
    // The file is the one the loop's second case has just written, so this part depends on that
    // case's name.
    RestoreRequest request = Request(backupFolder_ + "/empty.0NE", kOtherTable, "OTHER");
    request.EmptyFirst = true;
    request.KeepEmptyAmounts = true;
    EXPECT_EQ(Restore(request).Restored, 2);
    zod::TZODTable& restored = Table(kOtherTable);
    restored.Open();
    std::vector<std::pair<std::string, bool>> empties;
    for (restored.First(); !restored.Eof(); restored.Next()) {
        // Both returns read as empty text after trimming; the null flag below is what separates
        // the emptied text from the one without a value.
        EXPECT_EQ(platform::TrimStr(restored.FieldByName("Name2").AsString()), "");
        empties.emplace_back(restored.FieldByName("Name1").AsString(), restored.FieldByName("Name2").IsNull());
    }
    restored.Close();
    EXPECT_EQ(empties, (std::vector<std::pair<std::string, bool>>{{"Emptied", false}, {"None", true}}));
}

// The returns left out are those of the form's void role: a form without
// one keeps every return, one naming another column leaves out its returns.
TEST_F(FormBackupTest, TheVoidReturnsAreThoseOfTheFormsVoidRole) {
    // Of the three returns the second has Void set and the third DirectSalesIndicator, so the two
    // flags pick out different returns.
    zod::TZODTable& returns = ThreeReturns();
    const struct {
        std::string_view voidColumn;
        // The names expected in the file, in table order. The third case keeps "Void Return",
        // since the Void column has no meaning for a form whose role names another column.
        Texts names;
    } cases[] = {
        {kVoid, {"Doe, Jane", "Plain"}},
        {"", {"Doe, Jane", "Void Return", "Plain"}},
        {"DirectSalesIndicator", {"Doe, Jane", "Void Return"}},
    };
    const Texts nameOnly = {"Name1"};
    for (const auto& c : cases) {
        const std::string file = backupFolder_ + "/RA2024_C1_1099-NEC.0NE";
        const FormFileTotals totals = WriteBackupFile(returns, file, nameOnly, c.voidColumn, dialogs_);
        Texts names;
        // With Name1 as the only column a line is one value, and no name holds a line break, so
        // reading line by line is enough here.
        std::istringstream lines(ReadFileBytes(file));
        std::string line;
        std::getline(lines, line); // the header
        while (std::getline(lines, line)) {
            // The stream splits at LF, which leaves the CR on the line, and names with a blank or
            // comma are in quotes. Both are taken off to compare the bare names.
            std::erase_if(line, [](char ch) { return ch == '"' || ch == '\r'; });
            names.push_back(line);
        }
        EXPECT_EQ(names, c.names) << c.voidColumn;
        // Three returns are stored, so those missing from the file must be counted as excluded:
        // one for each flag column and none without a role.
        EXPECT_EQ(totals.Excluded, 3 - static_cast<int32_t>(c.names.size())) << c.voidColumn;
    }
}

TEST_F(FormBackupTest, TheTinOfNineDigitsIsNineLettersKAndReadsBack) {
    // The code grows by 18 plus the position while the digits fall by one, so the sums stay 75:
    // "9" is 57 + 18 + 0 and the final "1" is 49 + 18 + 8. Decoding must give the digits back.
    EXPECT_EQ(datamodel::ShiftEncode("987654321", kBackupSeed), "KKKKKKKKK");
    EXPECT_EQ(datamodel::ShiftDecode("KKKKKKKKK", kBackupSeed), "987654321");
    // The name is compared as a whole and without regard to case. TINS and RecipientTIN contain
    // the letters TIN and are still written in clear.
    for (const char* name : {"TIN", "tin", "TinType", "SSN", "InsTin"}) EXPECT_TRUE(IsShiftCodedColumn(name)) << name;
    for (const char* name : {"Name1", "TINS", "RecipientTIN", ""}) EXPECT_FALSE(IsShiftCodedColumn(name)) << name;
}

// The value routine is asked directly here, without a file, so a failure points at the conversion
// and not at the quoting or the line.
TEST_F(FormBackupTest, ValuesByTypeAndRounding) {
    struct Case {
        const char* what;
        platform::Variant value;
        platform::TFieldType type;
        BackupCurrency currency;
        const char* expected;
    };
    using platform::Variant;
    // What stands for no value depends on the type: numbers and amounts give 0, while dates and
    // clear flags give an empty text. A set flag is X, and the float is not rounded to cents.
    const Case cases[] = {
        {"currency 1234.5", Variant::FromCurrency(12345000), platform::ftCurrency, BackupCurrency::Rounded, "1234.5"},
        {"currency zero", Variant::FromCurrency(0), platform::ftCurrency, BackupCurrency::Rounded, "0"},
        {"empty currency", Variant::Null(), platform::ftCurrency, BackupCurrency::Rounded, "0"},
        {"half cent to even, down", Variant::FromCurrency(1250), platform::ftCurrency, BackupCurrency::Rounded, "0.12"},
        {"half cent to even, up", Variant::FromCurrency(1350), platform::ftCurrency, BackupCurrency::Rounded, "0.14"},
        {"negative half cent", Variant::FromCurrency(-1250), platform::ftCurrency, BackupCurrency::Rounded, "-0.12"},
        {"over half a cent", Variant::FromCurrency(-1351), platform::ftCurrency, BackupCurrency::Rounded, "-0.14"},
        {"under half a cent", Variant::FromCurrency(49), platform::ftCurrency, BackupCurrency::Rounded, "0"},
        {"detail backup keeps the fraction", Variant::FromCurrency(1250), platform::ftCurrency,
         BackupCurrency::Exact, "0.125"},
        {"float", Variant::FromDouble(2.5), platform::ftFloat, BackupCurrency::Rounded, "2.5"},
        {"empty integer", Variant::Null(), platform::ftInteger, BackupCurrency::Rounded, "0"},
        {"integer", Variant::FromInteger(-12), platform::ftInteger, BackupCurrency::Rounded, "-12"},
        {"Boolean set", Variant::FromBoolean(true), platform::ftBoolean, BackupCurrency::Rounded, "X"},
        {"Boolean clear", Variant::FromBoolean(false), platform::ftBoolean, BackupCurrency::Rounded, ""},
        {"empty date", Variant::Null(), platform::ftDate, BackupCurrency::Rounded, ""},
        {"date", Variant::FromDate(platform::EncodeDate(2024, 12, 31)), platform::ftDate, BackupCurrency::Rounded,
         "12/31/2024"},
        {"text", Variant::FromString("  A\xA0" "B  "), platform::ftString, BackupCurrency::Rounded, "A B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text column gets a size of 20 characters; the other types take none. The column's
        // name is not one of the shift-coded ones, so the text comes out in clear.
        VectorDataSet rows({{"Value", c.type, c.type == platform::ftString ? 20 : 0}});
        rows.Load({{c.value}});
        EXPECT_EQ(BackupValueText(rows.FieldByName("Value"), c.currency), c.expected);
    }
}

// A CR LF pair counts as one break, and a CR or LF alone as one as well. This keeps a memo on a
// single line of the file; a restore turns the mark back into CR LF.
TEST_F(FormBackupTest, MemoLineBreaksOfEveryKindBecomeOneMark) {
    EXPECT_EQ(JoinMemoLines("one\r\ntwo"), "one^~^~two");
    // A break at the end keeps its mark, so the memo does not lose its last line end.
    EXPECT_EQ(JoinMemoLines("a\rb\nc\r\n"), "a^~^~b^~^~c^~^~");
    EXPECT_EQ(JoinMemoLines("\n\r"), "^~^~^~^~") << "LF then CR is two breaks";
    EXPECT_EQ(JoinMemoLines("plain"), "plain");
}

TEST_F(FormBackupTest, TheWindowListsEveryStoredColumnButTheCounter) {
    // No returns are needed, since the column list comes from the table's fields.
    zod::TZODTable& returns = Returns({});
    const Texts columns = BackupColumns(returns);
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front(), "Id");
    EXPECT_EQ(std::count(columns.begin(), columns.end(), "Counter"), 0);
    EXPECT_EQ(std::count(columns.begin(), columns.end(), "Notes"), 1);
    // One less than the field count: together with the check above, the counter is the one field
    // left out.
    EXPECT_EQ(static_cast<int>(columns.size()), returns.FieldCount() - 1);
    program_.ClientFilePrefix = "RA2024_ACME_";
    // A short extension is filled with zeros in front to three characters: NE gives 0NE and A
    // gives 00A. The details' 5BD is handed over as it is.
    EXPECT_EQ(BackupFileName(program_, "1099-NEC", BackupFileExtension("NE")), "RA2024_ACME_1099-NEC.0NE");
    EXPECT_EQ(BackupFileName(program_, "1099-MISC", BackupFileExtension("A")), "RA2024_ACME_1099-MISC.00A");
    EXPECT_EQ(BackupFileName(program_, "1095-B", "5BD"), "RA2024_ACME_1095-B.5BD");
}

TEST_F(FormBackupTest, TheDetailBackupWritesEveryRowAndDoesNotRound) {
    // The rows have a Void column on purpose: the detail writer gets no void role, and the second
    // row must be in the file although its flag is set.
    VectorDataSet details({{"RGuid", platform::ftString, 38},
                           {"TIN", platform::ftString, 9},
                           {"Void", platform::ftBoolean},
                           {"Premium", platform::ftCurrency}});
    using platform::Variant;
    // 1250 is 0.125 and 12345678 is 1234.5678. Both need more than two decimals and would change
    // if the detail backup rounded to cents.
    details.Load({{Variant::FromString("{A}"), Variant::FromString("987654321"), Variant::FromBoolean(false),
                   Variant::FromCurrency(1250)},
                  {Variant::FromString("{B}"), Variant::FromString("1"), Variant::FromBoolean(true),
                   Variant::FromCurrency(12345678)}});
    const std::string file = backupFolder_ + "/RA2024_C1_1095-B.5BD";
    const FormFileTotals totals = WriteBackupFileACA(details, file, BackupColumns(details), dialogs_);
    // "1" shifts to code 49 + 18 = "C".
    EXPECT_EQ(ReadFileBytes(file), "RGUID,TIN,VOID,PREMIUM\r\n{A},KKKKKKKKK,,0.125\r\n{B},C,X,1234.5678\r\n");
    EXPECT_EQ(totals.Processed, 2);
    EXPECT_EQ(totals.Excluded, 0);
}

// Both cases write over a file that is already there. The backup may replace it only once it is
// complete, since the old file could be the client's one usable backup.
TEST_F(FormBackupTest, ACancelledOrFailedBackupLeavesTheOldFile) {
    zod::TZODTable& returns = ThreeReturns();
    const std::string file = backupFolder_ + "/RA2024_C1_1099-NEC.0NE";
    const std::string old = "TIN\r\nKKKKKKKKK\r\n";
    {
        SCOPED_TRACE("cancelled after the first return");
        WriteFileBytes(file, old);
        int steps = 0;
        // The step function answers true the first time and false the second, and a false answer
        // cancels the backup.
        const FormFileTotals totals = WriteBackupFile(returns, file, kHandColumns, kVoid, dialogs_,
                                                      [&steps](const FormFileTotals&) { return ++steps < 2; });
        EXPECT_TRUE(totals.Cancelled);
        EXPECT_EQ(ReadFileBytes(file), old);
        // The folder must hold the old file alone, which shows that the partly written one was
        // removed.
        EXPECT_EQ(FolderEntries(backupFolder_), Texts{"RA2024_C1_1099-NEC.0NE"}) << "no temporary file left";
    }
    {
        SCOPED_TRACE("the disk is full");
        qytest::ExpectDiskFullError(dialogs_);
        // The limit of 20 bytes is shorter than the header, so the write fails whatever the
        // returns hold. The call answers true when the backup ended in an abort.
        EXPECT_TRUE(qytest::AbortsWithFileSizeLimit(20, [&] { WriteBackupFile(returns, file, kHandColumns, kVoid, dialogs_); }));
        EXPECT_EQ(ReadFileBytes(file), old);
        EXPECT_EQ(FolderEntries(backupFolder_), Texts{"RA2024_C1_1099-NEC.0NE"}) << "no temporary file left";
    }
}

TEST_F(FormBackupTest, TheRestoreDialogFollowsTheRealTimeMode) {
    program_.PrefClientBackupFolder = "/data/BACKUP";
    program_.PMailFolder = "/data/PMAIL";
    // The two backup entries are the same in both modes: one narrowed to the program's year by the
    // file name and one for files of the form from any year.
    const std::string backups = "2024 1099-NEC Backup files (*.0NE) |RA2024*.0NE|"
                                "Any 1099-NEC Backup file (*.0NE) |*.0NE";
    struct Case {
        bool realTime;
        std::string filter;
        int32_t index;
        std::string folder;
    };
    // The filter index counts from 1. Outside real-time mode a third entry is added and chosen at
    // once, and the dialog opens in the print-and-mail folder instead of the backup folder.
    const Case cases[] = {
        {true, backups, 1, "/data/BACKUP"},
        {false, backups + "|1099-NEC Print and Mail file (0NE_*.txt) |0NE_*.txt", 3, "/data/PMAIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realTime ? "real-time mode" : "print-and-mail mode");
        program_.PrefRealTimeMode = c.realTime;
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
        EXPECT_EQ(setup.Filter, c.filter);
        EXPECT_EQ(setup.FilterIndex, c.index);
        EXPECT_EQ(setup.Folder, c.folder);
    }
}

TEST_F(FormBackupTest, AFileWithoutReturnsIsRefusedAsEmpty) {
    // One stored return shows whether a refused file changes anything.
    Returns({Simple("111111111", "Kept", 100)});
    const std::string file = backupFolder_ + "/empty.0NE";
    // Four ways of having no return: no bytes, a header with and without its line end, and line
    // breaks alone.
    for (const char* bytes : {"", "TIN,NAME1\r\n", "TIN,NAME1", "\r\n\r\n"}) {
        SCOPED_TRACE(bytes);
        WriteFileBytes(file, bytes);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nFile is empty.", "Error", DialogButtons::Ok, DialogIcon::Error,
                                  DialogResult::Ok);
        RestoreRequest request = Request(file);
        // The restore is told to empty the table, so a refusal that came after the delete would
        // show as a missing row.
        request.EmptyFirst = true;
        // The user has already seen the error in the dialog expected above; EAbort ends the
        // command without a second message.
        EXPECT_THROW(Restore(request), platform::EAbort);
        EXPECT_EQ(Rows(kTable).size(), 1u) << "nothing emptied";
    }
}

TEST_F(FormBackupTest, TheRestoreRulesForEachKindOfValue) {
    const std::string file = backupFolder_ + "/rules.0NE";
    WriteFileBytes(file,
              "TIN,TINTYPE,NAME1,NONEMPLOYEE,FEDERAL,DIRECTSALESINDICATOR,BULKTINID,W9DATE,NOTES,ID,STATE,NOSUCH\r\n"
              "KKKKKKKKK,W\\b,\"Doe, Jane\",\"1,234.50\",0,X,7,03/05/2024,first^~^~second,OLD,CA,1\r\n"
              "\r\n"
              "   \r\n"
              ",,Plain,abc,,maybe,x7,13/45/2024,,,CAL,2,extra\r\n");
    Texts warnings;
    const RestoreTotals totals = Restore(Request(file, kOtherTable, "OTHER"), &warnings);
    EXPECT_EQ(totals.Restored, 2);
    EXPECT_EQ(totals.Skipped, 2) << "blank lines make no returns";
    EXPECT_FALSE(totals.Cancelled);
    EXPECT_EQ(warnings, (Texts{
                            "Column NOSUCH is not in the table; its values were not restored",
                            "Line 5: the value \"abc\" of NONEMPLOYEE could not be restored",
                            "Line 5: the value \"maybe\" of DIRECTSALESINDICATOR could not be restored",
                            "Line 5: the value \"x7\" of BULKTINID could not be restored",
                            "Line 5: the value \"13/45/2024\" of W9DATE could not be restored",
                            "Line 5: the value \"CAL\" of STATE was cut to 2 characters",
                            "Line 5 holds 13 values; the file has 12 columns",
                        }));
    // The count in the totals must match the lines that were reported.
    EXPECT_EQ(totals.Warnings, 7);

    zod::TZODTable& other = Table(kOtherTable);
    other.Open();
    other.First();
    // The file says OLD, which must not get into the table: a return stored under another client's
    // id would not belong to the client being restored.
    EXPECT_EQ(other.FieldByName("Id").AsString(), "OTHER") << "the current client, not the file's";
    EXPECT_EQ(other.FieldByName("TIN").AsString(), "987654321");
    EXPECT_EQ(other.FieldByName("TINType").AsString(), "EIN");
    EXPECT_EQ(other.FieldByName("Name1").AsString(), "Doe, Jane");
    // The file holds "1,234.50": the quotes keep the comma from splitting the value, and the
    // restore reads it as the thousands separator.
    EXPECT_EQ(other.FieldByName("Nonemployee").AsCurrency(), 12345000);
    EXPECT_TRUE(other.FieldByName("DirectSalesIndicator").AsBoolean());
    EXPECT_EQ(other.FieldByName("BulkTinId").AsInteger(), 7);
    EXPECT_EQ(other.FieldByName("W9Date").AsDateTime(), platform::EncodeDate(2024, 3, 5));
    EXPECT_EQ(other.FieldByName("Notes").AsString(), "first\r\nsecond");
    // The second return is stored in spite of its bad values. The amount and the number become 0,
    // the flag is clear and the date has no value, while the state keeps its first two characters.
    other.Next();
    EXPECT_EQ(other.FieldByName("TIN").AsString(), "");
    EXPECT_EQ(other.FieldByName("Nonemployee").AsCurrency(), 0);
    EXPECT_FALSE(other.FieldByName("DirectSalesIndicator").AsBoolean());
    EXPECT_EQ(other.FieldByName("BulkTinId").AsInteger(), 0);
    EXPECT_TRUE(other.FieldByName("W9Date").IsNull());
    EXPECT_EQ(other.FieldByName("State").AsString(), "CA");
}

// The request has no setting for this kind of file, so the restore must tell it from the file.
// Decoding the TIN here, as for a backup, would store wrong characters.
TEST_F(FormBackupTest, APrintAndMailFileRestoresItsTinsInClear) {
    const std::string file = backupFolder_ + "/0NE_QY_C1.txt";
    // The columns of the form type and the filer are not in the returns' table. In a backup such
    // columns are logged; here they belong to the format and must pass without a warning.
    WriteFileBytes(file, "FormType,FilerName1,FilerTaxpayerID,TIN,Name1,Nonemployee\r\n"
                    "1099-NEC,ACME,12-3456789,987654321,DOE,\"1,234.50\"\r\n");
    Texts warnings;
    EXPECT_EQ(Restore(Request(file), &warnings).Restored, 1);
    // The first warning is named only when the check fails, so an empty list is not read.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    zod::TZODTable& table = Table(kTable);
    table.Open();
    EXPECT_EQ(table.FieldByName("TIN").AsString(), "987654321");
    EXPECT_EQ(table.FieldByName("Nonemployee").AsCurrency(), 12345000);
}

// The first step of a restore that empties the table comes before the
// delete (the progress shows while the returns are still there); a cancel
// or a failure at any step rolls the delete and the rows inserted back.
TEST_F(FormBackupTest, ARestoreIsAllOrNothing) {
    const std::string file = backupFolder_ + "/two.0NE";
    // Three returns, the last without a TIN.
    WriteFileBytes(file, "TIN,NAME1\r\nKKKKKKKKK,One\r\nKKKKKKKKK,Two\r\n,Three\r\n");
    struct Case {
        const char* what;
        bool emptyFirst;
        // The steps count from 1, so 0 stands for a step that does not come.
        int cancelAt;  // the step that answers false (0: none)
        int failAt;    // the step that throws (0: none)
        size_t rows;
    };
    // Two returns are stored and the file has three: appended makes 5, emptied first leaves 3, and
    // a cancel or failure must give back the 2 that were there.
    const Case cases[] = {
        {"appended", false, 0, 0, 5},
        {"emptied first", true, 0, 0, 3},
        {"cancelled before emptying", true, 1, 0, 2},
        {"cancelled after emptying", true, 3, 0, 2},
        {"failing after emptying", true, 0, 3, 2},
        {"failing at the last line", true, 0, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table still holds the result of the previous case, and Returns would only add to it.
        Exec("DELETE FROM T0NE");
        Returns({Simple("111111111", "Kept A", 100), Simple("222222222", "Kept B", 200)});
        RestoreRequest request = Request(file);
        request.EmptyFirst = c.emptyFirst;
        int steps = 0;
        int heldAtFirstStep = -1;
        const auto step = [&](const RestoreTotals&) {
            // The count is taken inside the first step, which is the one moment that shows whether
            // the delete has already begun.
            if (++steps == 1) heldAtFirstStep = formkit::testing::StoredReturnCount(kTable);
            // The thrown error stands for a failure in the middle of the work. It comes before the
            // answer, so the step that fails does not answer at all.
            if (steps == c.failAt) throw std::runtime_error("the disk went away");
            return steps != c.cancelAt;
        };
        if (c.failAt != 0) {
            // The restore rolls back and lets the error through as it was, with its own type.
            EXPECT_THROW(Restore(request, nullptr, step), std::runtime_error);
        } else {
            const RestoreTotals totals = Restore(request, nullptr, step);
            EXPECT_EQ(totals.Cancelled, c.cancelAt != 0);
        }
        // This holds for the appending case too, where nothing is deleted.
        EXPECT_EQ(heldAtFirstStep, 2) << "the first step before anything changed";
        const std::vector<Texts> rows = Rows(kTable);
        EXPECT_EQ(rows.size(), c.rows);
        if (c.cancelAt != 0 || c.failAt != 0) {
            ASSERT_EQ(rows.size(), 2u);
            // A count of two is not enough, as the file's returns could have taken their place;
            // the names show that the old rows are back, in their order.
            EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), "Name1=Kept A"), rows[0].end())
                << "the table as it was";
            EXPECT_NE(std::find(rows[1].begin(), rows[1].end(), "Name1=Kept B"), rows[1].end());
        }
    }
}

// A table of more rows than one step deletes is emptied in steps: the
// second step comes with the first block deleted, and Cancel there brings
// every row back.
TEST_F(FormBackupTest, EmptyingABigTableStepsThroughTheDeleteAndCancelThereKeepsEveryRow) {
    const std::string file = backupFolder_ + "/one.0NE";
    WriteFileBytes(file, "TIN,NAME1\r\nKKKKKKKKK,One\r\n");
    // One full block and 44 rows more, so the delete needs a second step and the count left after
    // the first block is known.
    const int stored = kRestoreEmptyStepRows + 44;
    std::vector<StoredReturn> returns;
    for (int i = 0; i < stored; ++i) returns.push_back(Simple("111111111", "Kept " + std::to_string(i), 100));
    Exec("DELETE FROM T0NE");
    Returns(returns);
    RestoreRequest request = Request(file);
    request.EmptyFirst = true;
    std::vector<int> held;
    const RestoreTotals totals = Restore(request, nullptr, [&held](const RestoreTotals&) {
        held.push_back(formkit::testing::StoredReturnCount(kTable));
        // The first step comes before the delete and is answered with true; the second, after the
        // first block, with false.
        return held.size() < 2;
    });
    EXPECT_TRUE(totals.Cancelled);
    // The second count is 44 because the deleted block is already gone inside the transaction,
    // although it is not committed.
    EXPECT_EQ(held, (std::vector<int>{stored, 44}));
    // The roll back must return the block that was deleted, not just spare the rows still to go.
    EXPECT_EQ(formkit::testing::StoredReturnCount(kTable), stored) << "every row back";
}

TEST_F(FormBackupTest, BackupThenRestoreIntoTheSameAndIntoAnotherClient) {
    // The amounts are whole cents (1200 is 0.12), so the rounding of the backup loses nothing and
    // the rows can be compared exactly. The quoted name and the notes with a line break must
    // survive the way through the file.
    zod::TZODTable& returns =
        Returns({{"987654321", "EIN", "Doe, Jane", 12345000, 0, false, true, false, std::nullopt,
                  platform::EncodeDate(2024, 3, 5), "first\r\nsecond"},
                 {"123456789", "SSN", "Void Return", 10000, 0, true, false, false, 3, std::nullopt, std::nullopt},
                 {"", "N/A", "Plain \"Ace\"", 1200, 1300, false, false, true, 7, std::nullopt, std::nullopt}});
    // The rows are taken before the backup and the restore, since the second restore empties the
    // very table they come from.
    const std::vector<Texts> before = Rows(kTable);
    const std::string file = backupFolder_ + "/RA2024_C1_1099-NEC.0NE";
    WriteBackupFile(returns, file, BackupColumns(returns), kVoid, dialogs_);
    returns.Close();
    // The void return in the middle is not in the file, so the expected rows are the first and the
    // third.
    const std::vector<Texts> expected = {before[0], before[2]};

    // Into another client: the two returns that are not void, as they were.
    EXPECT_EQ(Restore(Request(file, kOtherTable, "OTHER")).Restored, 2);
    EXPECT_EQ(Rows(kOtherTable), expected);

    // Into the same client, emptied first.
    RestoreRequest same = Request(file);
    // Without emptying, the file's returns would be added to the three already stored, the void
    // one included.
    same.EmptyFirst = true;
    EXPECT_EQ(Restore(same).Restored, 2);
    EXPECT_EQ(Rows(kTable), expected);
}

// The 1099-R backup: its 68 columns in the file's order, and a restore
// into another client bringing every column of the two returns that are
// not void back, row for row.
TEST_F(FormBackupTest, TheRetirementBackupWritesItsColumnsAndRestoresRowForRow) {
    // Two tables of the same layout: the backup is read from C001 and restored into the empty one
    // of C003.
    datamodel::CreateT009Table(datamodel::kCurrentYearDatabaseName, "C001");
    datamodel::CreateT009Table(datamodel::kCurrentYearDatabaseName, "C003");
    // The first return fills many columns of different kinds, the second a few with two flags, and
    // the void one comes last so that the two before it line up with the restored rows.
    const std::vector<std::vector<std::pair<std::string, std::string>>> stored = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
         {"City", "SACRAMENTO"}, {"State", "CA"}, {"Zip", "95814"}, {"ZipExt", "1234"}, {"CFSP", "CA"},
         {"Gross", "10000.00"}, {"Taxable", "8000.00"}, {"Federal", "1600.00"}, {"DistCode", "7"},
         {"State1", "CA"}, {"State1Tax", "400.00"}, {"State1Dist", "8000.00"}, {"Local1", "SACRAMENTO CY"},
         {"Local1Tax", "12.50"}, {"Local2Dist", "3.00"}, {"OtherPct", "50"}, {"RothDate", "2019"},
         {"FATCA", "True"}, {"DateOfPayment", "03/05/2024"}, {"Notes", "first\r\nsecond"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"City", "DAVIS"},
         {"Gross", "1000.00"}, {"DistCode", "G"}, {"IRASEP", "True"}, {"TaxableNotDetermined", "True"}},
        {{"TINType", "EIN"}, {"TIN", "999999999"}, {"Name1", "VOID ONE"}, {"Void", "True"}},
    };
    zod::TZODTable& returns = StoreTexts("T009C001", stored);
    // Read before the backup, so that the comparison rests on what was stored and not on what the
    // file says.
    const std::vector<Texts> before = Rows("T009C001");
    const std::string file = backupFolder_ + "/RA2024_C001_1099-R.009";
    // The description's column list sets which columns are written and in what order; without it
    // BackupColumns follows the table's fields.
    WriteBackupFile(returns, file, BackupColumns(returns, forms::retirement::kRDescription.files.backupColumns), kVoid,
                    dialogs_);
    returns.Close();
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              "ID,CORRECTEDG,CORRECTEDC,VOID,PRINTED,SUMMARY,MAG,FOREIGN,CFSP,TINTYPE,TIN,NAME1,NAME2,NAMECONTROL,"
              "STREET,STREET2,STREET3,APARTMENT,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,ACCOUNT,ROTHDATE,GROSS,TAXABLE,"
              "TAXABLENOTDETERMINED,TOTALDIST,CAPITAL,FEDERAL,EMPLOYEE,NETUNREAL,DISTCODE,IRASEP,OTHER,OTHERPCT,"
              "YOURPCT,TOTALEMPLOYEE,STATE1,STATE1TAX,STATE1DIST,LOCAL1,LOCAL1TAX,LOCAL1DIST,STATE2,STATE2TAX,"
              "STATE2DIST,LOCAL2,LOCAL2TAX,LOCAL2DIST,CREATEDATE,CREATEUSER,UPDATEDATE,UPDATEUSER,BULKTINRESULT,"
              "BULKTINID,INROTHROLLOVER,EMAIL,W9DATE,NOTES,CREATEDAY,UPDATEDAY,RGUID,B1DATE,B2DATE,FATCA,"
              "DATEOFPAYMENT");
    // The header and two returns. The line break in the first return's notes adds no line, because
    // it is written as a mark.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);

    // Two returns come back, and all columns but the client id are compared, also those that the
    // test left empty.
    ExpectRestoredRowForRow(file, "T009C003", before, 2);
}

// The 1098's 60 columns in the backup's own order (not the table's), the
// co-operative's period, shares and percentage among them, read back row
// for row into another client's table.
TEST_F(FormBackupTest, The1098BackupWritesItsColumnsAndRestoresRowForRow) {
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "C001");
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "C003");
    // The values include a leap day, shares with a fraction, and a percentage that is stored as a
    // float and not as an amount. The void return is last, as the comparison by position needs.
    const std::vector<std::vector<std::pair<std::string, std::string>>> stored = {
        {{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"Street", "1 MAIN ST"},
         {"Apartment", "4B"}, {"City", "ALBANY"}, {"State", "NY"}, {"Zip", "12207"}, {"OwnedFrom", "07/01/2024"},
         {"OwnedTo", "12/31/2024"}, {"TotalShares", "250.5"}, {"MntPaidPct", "75"}, {"Interest", "502.73"},
         {"PointsPaid", "10.00"}, {"RETax", "1234.56"}, {"Principal", "0.02"}, {"Origination", "06/01/2019"},
         {"PropertyAddress1", "12 OAK ST"}, {"PropertyAddress5", "LOT 5"}, {"NumProperties", "2"},
         {"Desc1", "ESCROW"}, {"Acquisition", "02/29/2024"}, {"Notes", "first\r\nsecond"}},
        {{"TINType", "SSN"}, {"TIN", "512345679"}, {"Name1", "JOHN ROE"}, {"PropertyIndicator", "True"},
         {"NumProperties", "1"}, {"Insurance", "40.00"}, {"TotalShares", "0"}, {"MntPaidPct", "100"}},
        {{"TINType", "EIN"}, {"TIN", "999999999"}, {"Name1", "VOID ONE"}, {"Void", "True"}},
    };
    zod::TZODTable& returns = StoreTexts("T003C001", stored);
    const std::vector<Texts> before = Rows("T003C001");
    const std::string file = backupFolder_ + "/RA2024_C001_1098.003";
    // The order of the columns comes from the description. A restore finds its columns by the
    // header's names, so an order that differs from the table's does no harm.
    WriteBackupFile(returns, file, BackupColumns(returns, forms::mortgage::k1098Description.files.backupColumns), kVoid,
                    dialogs_);
    returns.Close();
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              "NAME1,APARTMENT,OWNEDFROM,OWNEDTO,TIN,ACCOUNT,VOID,MAG,SUMMARY,PRINTED,ID,CORRECTEDG,CORRECTEDC,"
              "FOREIGN,TINTYPE,NAME2,NAMECONTROL,STREET,STREET2,STREET3,CITY,STATE,ZIP,ZIPEXT,DELIVERYPOINT,"
              "TOTALSHARES,MNTPAIDPCT,INTEREST,POINTSPAID,REFUND,RETAX,AMORTIZATION,DESC1,DESC2,CREATEDATE,"
              "CREATEUSER,UPDATEDATE,UPDATEUSER,CAPITALRESERVE,BULKTINRESULT,BULKTINID,EMAIL,W9DATE,NOTES,RGUID,"
              "CREATEDAY,UPDATEDAY,B1DATE,B2DATE,INSURANCE,PRINCIPAL,ORIGINATION,PROPERTYINDICATOR,"
              "PROPERTYADDRESS1,PROPERTYADDRESS2,NUMPROPERTIES,PROPERTYADDRESS3,PROPERTYADDRESS4,"
              "PROPERTYADDRESS5,ACQUISITION");
    // Three lines for the header and the two returns that are not void, with the notes kept on
    // their line.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 3);

    ExpectRestoredRowForRow(file, "T003C003", before, 2);
}

// A restore told not to restore currency values: every amount 0, the
// co-operative's shares and percentage (floats), the dates and texts as
// written; told to, the amounts as written.
TEST_F(FormBackupTest, A1098RestoreWithoutCurrencyValuesZeroesTheAmountsAndKeepsTheShares) {
    datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, "C001");
    zod::TZODTable& returns = StoreTexts(
        "T003C001", {{{"TINType", "SSN"}, {"TIN", "412345678"}, {"Name1", "JANE DOE"}, {"TotalShares", "250.5"},
                      {"MntPaidPct", "75"}, {"Interest", "502.73"}, {"RETax", "1234.56"}, {"PointsPaid", "10.00"},
                      {"Principal", "0.02"}, {"Origination", "06/01/2019"}, {"PropertyAddress1", "12 OAK ST"}}});
    const std::string file = backupFolder_ + "/RA2024_C001_1098.003";
    // One file serves both cases and holds the real amounts; whether they are restored is decided
    // by the request.
    WriteBackupFile(returns, file, BackupColumns(returns, forms::mortgage::k1098Description.files.backupColumns), kVoid,
                    dialogs_);
    returns.Close();
    const struct {
        const char* client;
        bool zero;
        // Ten-thousandths again: 502.73 is 5027300, 1234.56 is 12345600, 10.00 is 100000 and 0.02
        // is 200.
        int64_t interest, taxes, points, principal;
    } cases[] = {
        {"C003", true, 0, 0, 0, 0},
        {"C004", false, 5027300, 12345600, 100000, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        const std::string table = std::string("T003") + c.client;
        // Each case has a client and a table of its own, so neither sees the other's return.
        datamodel::CreateT003Table(datamodel::kCurrentYearDatabaseName, c.client);
        RestoreRequest request = Request(file, table.c_str(), c.client);
        // The switch goes by the column's type. The amounts are currency fields and become 0; the
        // shares and the percentage are floats and keep their values.
        request.ZeroCurrency = c.zero;
        EXPECT_EQ(Restore(request).Restored, 1);
        zod::TZODTable& restored = Table(table.c_str());
        restored.Open();
        restored.First();
        EXPECT_EQ(restored.FieldByName("Interest").AsCurrency(), c.interest);
        EXPECT_EQ(restored.FieldByName("RETax").AsCurrency(), c.taxes);
        EXPECT_EQ(restored.FieldByName("PointsPaid").AsCurrency(), c.points);
        EXPECT_EQ(restored.FieldByName("Principal").AsCurrency(), c.principal);
        // The shares are not money, and zeroing them would change the return although the user
        // only turned down the amounts.
        EXPECT_DOUBLE_EQ(restored.FieldByName("TotalShares").AsFloat(), 250.5);
        EXPECT_DOUBLE_EQ(restored.FieldByName("MntPaidPct").AsFloat(), 75);
        EXPECT_EQ(restored.FieldByName("Origination").AsDateTime(), platform::EncodeDate(2019, 6, 1));
        EXPECT_EQ(restored.FieldByName("PropertyAddress1").AsString(), "12 OAK ST");
        EXPECT_EQ(restored.FieldByName("Id").AsString(), c.client);
        restored.Close();
    }
}

} // namespace
} // namespace form_backup_test
} // namespace formkit

namespace formkit::testing {
namespace form_backup_window_test {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// The table's name is the form's prefix followed by the client's name, here ACME.
constexpr const char* kNecTable = "T0NEACME";
// The Form 3921 window in the program's catalog.
constexpr int kForm3921 = 22;

// The 1099-NEC window of client ACME over Jane, John and a void return,
// with the client's file prefix and a backup folder of its own.
class FormBackupWindowTest : public TaxChildTest {
protected:
    // Prepares the window, its returns and the program settings the commands read. It must be
    // called first in a test, because the prompt helpers use the folder and the settings it makes.
    TTaxChild& OpenNec() {
        Start();
        TTaxChild* form = Open(kFormNEC);
        // A test assertion that ends the function needs a void return type, so a missing window is
        // reported by an exception here.
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        InsertStoredReturns(kNecTable, kClient,
                            {{{"TINType", "SSN"}, {"TIN", "987654321"}, {"Name1", "JANE DOE"},
                              {"Nonemployee", "1234.50"}, {"Notes", "first\r\nsecond"}, {"RGuid", "{G1}"}},
                             {{"TINType", "EIN"}, {"TIN", "123456780"}, {"Name1", "JOHN ROE"}, {"Federal", "10.00"}},
                             {{"TINType", "EIN"}, {"TIN", "111111112"}, {"Name1", "VOID CO"}, {"Void", "True"}}});
        // The returns were stored directly in the table and not through the window, so the window
        // has to read it again before it shows them.
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        program_.ClientFilePrefix = "RA2024_ACME_";
        backupFolder_ = AppFolder() + "/CLIENTBACKUP";
        std::filesystem::create_directories(backupFolder_);
        program_.PrefClientBackupFolder = backupFolder_;
        // In this mode the restore dialog opens in the backup folder with the backup filters. In
        // the other it would open on the print-and-mail files, and the expected prompts would not
        // match.
        program_.PrefRealTimeMode = true;
        return *form;
    }

    // The names of the window's returns, in table order.
    static std::vector<std::string> Names(TTaxChild& form) {
        std::vector<std::string> names;
        platform::TDataSet& returns = form.GetDataSet();
        // The loop leaves the window past its last return; a test that reads fields afterwards has
        // to go to a return first.
        for (returns.First(); !returns.Eof(); returns.Next()) names.push_back(returns.FieldByName("Name1").AsString());
        return names;
    }

    // Takes the picture of the progress window the first time it shows.
    static std::unique_ptr<ProgressWindowWatch> PictureOfProgress(const char* name) {
        // The watch works as long as the object lives, so the caller must keep it until the
        // command has ended. The name is held as a pointer and has to stay valid as long.
        return std::make_unique<ProgressWindowWatch>([name](clients::TRollForwardAvi& progress) {
            EXPECT_EQ(platform::ui::FromQString(progress.windowTitle()),
                      clients::TRollForwardAvi::KindCaption(progress.ResultKind()));
            EXPECT_TRUE(progress.CancelButton().isVisible());
            shell::testing::ExpectWindowLooksRight(progress, name);
        });
    }

    std::string BackupFile() const { return backupFolder_ + "/RA2024_ACME_1099-NEC.0NE"; }
    // Scripts a restore that runs to its end: file, confirmation, the question of deleting and the
    // closing message. It does not fit a restore that is cancelled, where the closing message
    // would stay unused.
    void ExpectRestorePrompts(const std::string& file, DialogResult emptyFirst, int32_t restored) {
        // The filter is taken from the same routine the command uses, so this test is about the
        // order of the prompts and not about the filter's wording.
        const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
        dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
        dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, DialogResult::Yes);
        dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                                  DialogButtons::YesNoCancel, DialogIcon::Question, emptyFirst);
        ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, restored, 0);
    }

    std::string backupFolder_;
};

TEST_F(FormBackupWindowTest, BackupAndRestoreOfTheNecWindow) {
    TTaxChild& form = OpenNec();
    // The window is moved off its first return, so that a backup that ended on the first one would
    // be noticed.
    form.GetDataSet().Next();

    // The folder dialog cancelled: nothing is written.
    dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, std::nullopt);
    BackupReturnsCommand(form);
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));

    const std::unique_ptr<ProgressWindowWatch> picture = PictureOfProgress("form_backup_progress");
    dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, backupFolder_);
    // Two returns written and one left out as void.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 2, 1);
    {
        // The counter watches the window's data set while the command runs. Moves there would make
        // the window jump through the returns on the screen.
        const TableMoves moves(form.GetDataSet());
        BackupReturnsCommand(form);
        EXPECT_EQ(moves.Count(), 0) << "the backup reads a cursor of its own";
    }
    EXPECT_TRUE(picture->Seen());
    EXPECT_EQ(form.GetDataSet().FieldByName("Name1").AsString(), "JOHN ROE") << "still on the return it was on";
    const std::string backup = ReadFileBytes(BackupFile());
    // The header: the form's 48 columns in the backup's own order, which
    // is not the table's field order.
    std::string header;
    // The names are joined as they stand in the form's list, which must therefore be spelled in
    // the header's capitals.
    for (std::string_view column : forms::misc_nec::kNecBackupColumns)
        header.append(header.empty() ? "" : ",").append(column);
    EXPECT_EQ(backup.substr(0, backup.find("\r\n")), header);
    // The type "SSN" is coded as "efb": 83 + 18 = 101, 83 + 19 = 102 and 78 + 20 = 98. The name is
    // in quotes because of its blank.
    EXPECT_NE(backup.find("\r\nACME,,,,,,,,,efb,KKKKKKKKK,\"JANE DOE\",,"), std::string::npos) << backup;
    EXPECT_NE(backup.find(",first^~^~second,"), std::string::npos);
    EXPECT_EQ(backup.find("VOID CO"), std::string::npos);

    // Restored over an emptied table: the two returns, the void one gone.
    ExpectRestorePrompts(BackupFile(), DialogResult::Yes, 2);
    RestoreReturnsCommand(form);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"JANE DOE", "JOHN ROE"}));
    platform::TDataSet& returns = form.GetDataSet();
    // Names left the window at the end of the returns, so it has to go back to the first before
    // the fields are read.
    returns.First();
    EXPECT_EQ(returns.FieldByName("TIN").AsString(), "987654321");
    EXPECT_EQ(returns.FieldByName("Nonemployee").AsCurrency(), 12345000);
    EXPECT_EQ(returns.FieldByName("Notes").AsString(), "first\r\nsecond");
    EXPECT_FALSE(form.ErrorLog().isVisible()) << "nothing to warn about";
    // The count in the table shows that the result was stored and is not just what the window
    // displays.
    EXPECT_EQ(StoredReturnCount(kNecTable), 2);
}

TEST_F(FormBackupWindowTest, ARestoreThatLogsShowsTheWarningLog) {
    TTaxChild& form = OpenNec();
    const std::string file = backupFolder_ + "/RA2024_OTHER_1099-NEC.0NE";
    // The amount is a word, so it cannot be stored; the return itself is restored with its name
    // and TIN.
    WriteFileBytes(file, "TIN,NAME1,NONEMPLOYEE\r\nKKKKKKKKK,\"ANN ARBOR\",ten\r\n");
    // With No the existing returns stay, and the one from the file is added behind them.
    ExpectRestorePrompts(file, DialogResult::No, 1);
    RestoreReturnsCommand(form);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"JANE DOE", "JOHN ROE", "VOID CO", "ANN ARBOR"}));
    shell::TfmErrorLog& log = form.ErrorLog();
    ASSERT_TRUE(log.isVisible());
    EXPECT_EQ(log.Lines().front(), "Line 2: the value \"ten\" of NONEMPLOYEE could not be restored");
    shell::testing::ExpectWindowLooksRight(log, "form_restore_warning_log");
    // The log is a window of its own and stays open until it is closed.
    log.ClearAndClose();
}

// Deleting the client's returns first: the progress window shows while
// they are still there, and its Cancel, pressed as soon as it shows, leaves
// them as they were.
TEST_F(FormBackupWindowTest, ARestoreThatDeletesFirstShowsItsProgressBeforeAndCancelKeepsTheReturns) {
    TTaxChild& form = OpenNec();
    const std::string file = backupFolder_ + "/RA2024_OTHER_1099-NEC.0NE";
    WriteFileBytes(file, "TIN,NAME1\r\nKKKKKKKKK,\"ANN ARBOR\"\r\nKKKKKKKKK,\"BO BELL\"\r\n");
    int heldWhenShown = -1;
    // The count is taken before the click, while the window has just appeared. The watch must live
    // until the command returns, or Cancel would not be pressed.
    const ProgressWindowWatch clicker([&heldWhenShown](clients::TRollForwardAvi& progress) {
        heldWhenShown = StoredReturnCount(kNecTable);
        QTest::mouseClick(&progress.CancelButton(), Qt::LeftButton);
    });
    // The prompts are written out here because a cancelled restore shows no closing message, which
    // the helper would expect.
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
    dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
    dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Yes);
    // Cancel in the progress window asks back, and the restore ends only when the question is
    // answered with Yes.
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    RestoreReturnsCommand(form);
    EXPECT_TRUE(clicker.Seen());
    EXPECT_EQ(heldWhenShown, 3) << "the progress shows before the returns are deleted";
    // This shows that the question of cancelling really came and was not skipped.
    EXPECT_TRUE(dialogs_.UnusedExpectations().empty());
    EXPECT_EQ(Names(form), (std::vector<std::string>{"JANE DOE", "JOHN ROE", "VOID CO"}));
    EXPECT_EQ(StoredReturnCount(kNecTable), 3);
}

TEST_F(FormBackupWindowTest, CancelledPromptsRestoreNothing) {
    TTaxChild& form = OpenNec();
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "1099-NEC", "NE");
    // No file chosen: the command must end here, without asking for a confirmation.
    dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, std::nullopt);
    RestoreReturnsCommand(form);
    const std::string file = backupFolder_ + "/x.0NE";
    WriteFileBytes(file, "TIN,NAME1\r\n,NEW\r\n");
    dialogs_.ExpectOpenFile("Restore 1099-NEC", backupFolder_, "", setup.Filter, file);
    dialogs_.ExpectMessageBox(file + "\r\n\r\nOkay to restore?", "Confirm", DialogButtons::YesNo,
                              DialogIcon::Question, DialogResult::Yes);
    // Cancel is different from No: No keeps the returns and restores the file, Cancel gives up the
    // restore altogether.
    dialogs_.ExpectMessageBox("Delete the 1099-NEC returns of this client before restoring?", "Confirm",
                              DialogButtons::YesNoCancel, DialogIcon::Question, DialogResult::Cancel);
    RestoreReturnsCommand(form);
    // The three returns of the window, the void one included, and nothing from the file.
    EXPECT_EQ(StoredReturnCount(kNecTable), 3);
}

// The 3921 window (as the other stock option, mortgage and gambling
// windows) restores in its own words: the dialog names the client, a file
// without a return is refused before anything is asked, the confirmation
// counts the file's returns, the question of erasing the window's returns
// (under the dialog's title, Cancel the default) comes only while it holds
// some, and the currency question follows.
TEST_F(FormBackupWindowTest, The3921WindowRestoresInItsOwnWords) {
    Start();
    TTaxChild* form = Open(kForm3921);
    ASSERT_NE(form, nullptr);
    backupFolder_ = AppFolder() + "/CLIENTBACKUP";
    std::filesystem::create_directories(backupFolder_);
    program_.PrefClientBackupFolder = backupFolder_;
    program_.PrefRealTimeMode = true;
    const std::string title = "Restore 3921 Backup for Client \"ACME\"";
    // The extension code N is filled to 00N, which is the ending of the files written below.
    const RestoreDialogSetup setup = PrepareRestoreDialog(program_, "3921", "N");
    const auto expectConfirmation = [&](const std::string& file, int returns) {
        dialogs_.ExpectOpenFile(title, backupFolder_, "", setup.Filter, file);
        // The count in the text comes from the file, so the command must have read it before this
        // question is asked.
        dialogs_.ExpectMessageBox("The selected file,\r\n\r\n" + file + "\r\n\r\ncontains " +
                                      std::to_string(returns) + " return(s).\r\n\r\nOkay to restore?",
                                  "Confirm", DialogButtons::YesNo, DialogIcon::Question, DialogResult::Yes);
    };
    const auto expectCurrency = [&](DialogResult answer) {
        dialogs_.ExpectMessageBox("Do you want to restore currency values?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    };

    const std::string empty = backupFolder_ + "/empty.00N";
    WriteFileBytes(empty, "TIN,NAME1\r\n");
    dialogs_.ExpectOpenFile(title, backupFolder_, "", setup.Filter, empty);
    dialogs_.ExpectMessageBox(empty + "\r\n\r\nFile is empty.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    // The command passes the abort on to its caller. No confirmation is scripted, so asking one
    // before the refusal would fail the test.
    EXPECT_THROW(RestoreReturnsCommand(*form), platform::EAbort);
    // The dialogs are checked after each part and not just at the end, so that a prompt missing in
    // one part is not met by the next.
    EXPECT_NO_THROW(dialogs_.Verify());

    // Into the empty window: no erase question; amounts not restored.
    const std::string file = backupFolder_ + "/RA2024_OTHER_3921.00N";
    // SharePrice is an amount and SharesTransferred a float, so one file shows both what is zeroed
    // and what is kept.
    WriteFileBytes(file, "TIN,NAME1,SHAREPRICE,SHARESTRANSFERRED\r\n,\"ANN ARBOR\",12.5,10.5\r\n,\"BO BELL\",3,2\r\n");
    expectConfirmation(file, 2);
    // No means that the amounts are stored as 0; the returns themselves are still restored.
    expectCurrency(DialogResult::No);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
    RestoreReturnsCommand(*form);
    EXPECT_NO_THROW(dialogs_.Verify());
    EXPECT_EQ(Names(*form), (std::vector<std::string>{"ANN ARBOR", "BO BELL"}));
    form->GetDataSet().First();
    EXPECT_EQ(form->GetDataSet().FieldByName("SharePrice").AsCurrency(), 0);
    EXPECT_DOUBLE_EQ(form->GetDataSet().FieldByName("SharesTransferred").AsFloat(), 10.5);

    // With returns in the window: Cancel (the default) restores nothing,
    // Yes erases them first.
    const struct {
        DialogResult erase;
        std::vector<std::string> names;
    } cases[] = {
        {DialogResult::Cancel, {"ANN ARBOR", "BO BELL"}},
        {DialogResult::Yes, {"ANN ARBOR", "BO BELL"}},
        {DialogResult::No, {"ANN ARBOR", "BO BELL", "ANN ARBOR", "BO BELL"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.erase));
        expectConfirmation(file, 2);
        dialogs_.ExpectMessageBox("Do you want to erase the existing returns prior to restoring?", title,
                                  DialogButtons::YesNoCancel, DialogIcon::Question, c.erase);
        // After Cancel neither the currency question nor the closing message may come, so they are
        // scripted only for the other two answers.
        if (c.erase != DialogResult::Cancel) {
            expectCurrency(DialogResult::Yes);
            ExpectClosingMessage(dialogs_, clients::RollForwardKind::Import, 2, 0);
        }
        RestoreReturnsCommand(*form);
        EXPECT_NO_THROW(dialogs_.Verify());
        EXPECT_EQ(Names(*form), c.names);
    }
    form->GetDataSet().First();
    // 12.5 is 125000 ten-thousandths. The returns stored with an amount of 0 are gone, so this
    // also shows that Yes erased them: the names alone look the same after Cancel and after Yes.
    EXPECT_EQ(form->GetDataSet().FieldByName("SharePrice").AsCurrency(), 125000) << "restored with its amounts";
}

TEST_F(FormBackupWindowTest, The1095CommandsSeeEveryDetailRowAndLinkItAgain) {
    // The 1099-NEC window stands in for a 1095 window here: the commands take the detail table and
    // its block as arguments.
    TTaxChild& form = OpenNec();
    datamodel::CreateT5BDTable(datamodel::kCurrentYearDatabaseName, kClient);
    zod::TZODTable details;
    details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    details.SetTableName("T5BDACME");
    details.SetIndexName("IX_GUID");
    details.Open();
    // Two rows belong to JANE DOE by her return's id. The third has an id that no return in the
    // window has, so a linked table does not show it.
    for (const auto& [guid, name] : std::vector<std::pair<std::string, std::string>>{
             {"{G1}", "KID ONE"}, {"{G1}", "KID TWO"}, {"{G9}", "STRAY"}}) {
        details.Append();
        details.FieldByName("RGuid").SetAsString(guid);
        details.FieldByName("TIN").SetAsString("111223333");
        details.FieldByName("LastName").SetAsString(name);
        details.Post();
    }
    // From here on the detail table shows only the rows of the window's current return. The link
    // is set after the rows are stored, which needs no master.
    details.SetMasterFields("RGuid");
    details.SetMasterSource(&form.DataSource());
    form.GetDataSet().First();
    ASSERT_EQ(details.RecordCount(), 2) << "the covered individuals of JANE DOE";

    dialogs_.ExpectFolder("Backup 1099-NEC", backupFolder_, backupFolder_);
    // One choice of folder serves both files, and each file has its closing message: two returns
    // with the void one left out, then three detail rows with none left out.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 2, 1);
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::ClientBackup, 3, 0);
    constexpr DetailBlock kCoveredIndividuals{.backupExtension = "5BD"};
    BackupReturnsCommandACA(form, kCoveredIndividuals, details);
    EXPECT_TRUE(std::filesystem::exists(backupFolder_ + "/RA2024_ACME_1099-NEC.0NE"));
    const std::string detailBackup = ReadFileBytes(backupFolder_ + "/RA2024_ACME_1099-NEC.5BD");
    // The header and three rows. With the link still in force while the file is written, the stray
    // row would be missing.
    EXPECT_EQ(std::count(detailBackup.begin(), detailBackup.end(), '\n'), 4) << detailBackup;
    EXPECT_NE(detailBackup.find("STRAY"), std::string::npos) << "rows of every return";
    // The command takes the link off for its work and must set it again; the count below shows
    // that the rows are narrowed to the current return once more.
    EXPECT_EQ(details.GetMasterSource(), &form.DataSource()) << "linked again";
    EXPECT_EQ(details.RecordCount(), 2);

    // The print-and-mail file: the covered individuals of the returns that
    // are neither void nor printed.
    const std::string mailFolder = AppFolder() + "/PMAILACA";
    std::filesystem::create_directories(mailFolder);
    program_.PMailFolder = mailFolder;
    // The suggested name is built from the form's code, this prefix and the ending:
    // 0NE_QY_ACME.txt.
    program_.PrintMailFilePrefix = "QY_ACME";
    const std::string mailFile = mailFolder + "/0NE_QY_ACME.txt";
    dialogs_.ExpectSaveFile("1099-NEC Print and Mail File", mailFolder, "0NE_QY_ACME.txt",
                            "1099-NEC Print and Mail file (0NE_*.txt)|0NE_*.txt", mailFile);
    // Two returns are taken and the void one is left out. The message counts returns, not lines:
    // JOHN ROE is counted although he has no detail rows and adds no line.
    ExpectClosingMessage(dialogs_, clients::RollForwardKind::PrintAndMail, 2, 1);
    PrintAndMailCommandACA(form, details);
    const std::string mail = ReadFileBytes(mailFile);
    EXPECT_EQ(std::count(mail.begin(), mail.end(), '\n'), 3) << "the header and JANE DOE's two: " << mail;
    // The detail's TIN is written in clear here, unlike in the backup, where it is shift-coded.
    EXPECT_NE(mail.find("\r\n1099-NEC,111223333,?,"), std::string::npos) << mail;
    EXPECT_EQ(details.GetMasterSource(), &form.DataSource());
    // The setting for shortened TINs must be off once the command has ended, or it would carry
    // over to later work in this window.
    EXPECT_FALSE(form.Fields().TruncateTINs);
}

} // namespace
} // namespace form_backup_window_test
} // namespace formkit::testing

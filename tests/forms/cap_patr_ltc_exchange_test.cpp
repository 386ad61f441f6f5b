// The 1099-CAP, 1099-PATR and 1099-LTC returns leaving and entering the
// database: each form's backup file holds its columns in the order its
// files have always had (41, 53 and 54), the 1099-LTC file shift-codes the
// insured's TIN beside the recipient's, and each file restores into
// another client's table as written; the text import pass stores the
// 1099-LTC codes as one flag of each pair, the insured's TIN as written and
// an insured ZIP code cut to its column, and a 1099-CAP line without a
// date leaves the date empty; every list of a form names fields of its
// table, and only the 1099-PATR export offers the B-notice dates.
#include "datamodel/table_writers.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "formkit/files/return_export.h"
#include "formkit/files/text_import_pass.h"
#include "forms/cap_patr_ltc/cap_patr_ltc_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace formkit {
namespace cap_patr_ltc_exchange_test {
namespace {

using forms::cap_patr_ltc::kCapDescription;
using forms::cap_patr_ltc::kLtcDescription;
using forms::cap_patr_ltc::kPatrDescription;
using Texts = std::vector<std::string>;

// Both clients get an empty table of each form in the year database, so a test can write as C001
// and read back as C002 without either seeing the other's rows.
class CapPatrLtcExchangeTest : public datamodel::testing::YearDatabaseTest {
protected:
    // The base sets up first because the tables are created in its year database. A table is named
    // by its form's prefix and the client, so "T00P" and "C001" give the "T00PC001" the tests
    // open.
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* client : {"C001", "C002"}) {
            datamodel::CreateT00PTable(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT007Table(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT00TTable(datamodel::kCurrentYearDatabaseName, client);
        }
    }
    // Verify runs before the base takes the fixture down, and inside EXPECT_NO_THROW, so that an
    // exception from it is reported as a failure and the base's own TearDown still runs.
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
    // Imports `lines` of `form` into `table` of client C001.
    zod::TZODTable& Import(const FormDescription& form, const char* table, const Texts& lines) {
        // Each line gets a CR LF, the last one too.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + "\r\n";
        const std::string file = folder_.File(std::string(table) + ".TXT");
        qytest::WriteFileBytes(file, bytes);
        zod::TZODTable& target = Table(table);
        target.Open();
        // The pass calls this hook for new rows, and the test uses it to stamp the client's id.
        TextImportHooks hooks;
        hooks.OnNewRecord = [](platform::TDataSet& row) { row.FieldByName("Id").SetAsString("C001"); };
        // Dereferences the form's text import description, so only a form that has one may be
        // passed in.
        ImportTextReturns(file, target, *form.files.textImport, TextImportOptions{}, hooks);
        // Moves to the first row so that callers can read fields at once. The table is handed back
        // open, and later rows are reached with Next.
        target.First();
        return target;
    }
};

// The lines of `file`.
Texts Lines(const std::string& file) {
    // "a\r\nb\r\n" gives "a" and "b": after the last line end `at` equals the size and the loop
    // stops without an empty element. A last line without CR LF is still taken, since substr
    // limits the length, and the break then keeps npos + 2 from wrapping round to the start of the
    // file.
    const std::string bytes = qytest::ReadFileBytes(file);
    Texts lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        lines.push_back(bytes.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

// The comma-separated fields of `line` (the test's values hold no comma
// or quote).
Texts Fields(const std::string& line) {
    // An empty field keeps its place, and the text after the last comma is always added: "a,,b,"
    // gives "a", "", "b" and "". An index in the header therefore fits the same index in a row.
    Texts fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        fields.push_back(line.substr(at, comma - at));
    fields.push_back(line.substr(at));
    return fields;
}

// Throws for an unknown name instead of returning the size, which would make the caller read past
// the end of a row. The match is exact in case, so the insured's column has to be asked for as
// "INSTIN", the way the backup header spells it.
std::size_t IndexOf(const Texts& header, const std::string& name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return i;
    throw std::logic_error("no column " + name);
}

// Takes one return the full way for each form: stored for C001, written to a backup file, checked
// as raw text, restored into C002's table and read back through its fields.
TEST_F(CapPatrLtcExchangeTest, EachFormBacksUpItsColumnsAndRestoresIntoAnotherClient) {
    // Worked out with the seed the backup uses, so the test follows the coding instead of holding
    // a copy of its result.
    const std::string shiftedTin = datamodel::ShiftEncode("412345678", kBackupSeed);
    const std::string shiftedInsured = datamodel::ShiftEncode("512345679", kBackupSeed);
    const struct {
        const char* form;
        const FormDescription& description;
        const char *source, *target, *amount;
        std::size_t columns;
        bool insured;
    } cases[] = {
        {"1099-CAP", kCapDescription, "T00PC001", "T00PC002", "Receipts", 41, false},
        {"1099-PATR", kPatrDescription, "T007C001", "T007C002", "Box12", 53, false},
        {"1099-LTC", kLtcDescription, "T00TC001", "T00TC002", "Box2", 54, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        zod::TZODTable& source = Table(c.source);
        source.Open();
        source.Append();
        source.FieldByName("Id").SetAsString("C001");
        source.FieldByName("TINType").SetAsString("SSN");
        source.FieldByName("TIN").SetAsString("412345678");
        source.FieldByName("Name1").SetAsString("JANE DOE");
        // Currency fields take ten-thousandths, so 12345000 is 1234.50; the import test below
        // likewise reads "1200.00" back as 12000000.
        source.FieldByName(c.amount).SetAsCurrency(12345000);
        if (c.insured) source.FieldByName("InsTIN").SetAsString("512345679");
        source.Post();
        // Puts the cursor on the posted row before the table is handed to the backup.
        source.First();
        const std::string file = folder_.File(std::string("RA2024_C001_") + c.form + ".bak");
        const FormFileTotals written =
            WriteBackupFile(source, file, BackupColumns(source, c.description.files.backupColumns), "Void", dialogs_);
        EXPECT_EQ(written.Processed, 1);
        const Texts lines = Lines(file);
        ASSERT_GE(lines.size(), 2U);
        const Texts header = Fields(lines[0]);
        EXPECT_EQ(header, (Texts{c.description.files.backupColumns.begin(), c.description.files.backupColumns.end()}));
        // The comparison above would follow any change to the description's list. The fixed count
        // does not, so a column added or dropped fails here, before files in the old layout stop
        // matching.
        EXPECT_EQ(header.size(), c.columns);
        const Texts row = Fields(lines[1]);
        // Searches inside the field instead of comparing it whole, so the check rests on the coded
        // digits and not on what may surround them. A TIN written in plain digits would fail.
        EXPECT_NE(row[IndexOf(header, "TIN")].find(shiftedTin), std::string::npos) << row[IndexOf(header, "TIN")];
        if (c.insured) {
            EXPECT_NE(row[IndexOf(header, "INSTIN")].find(shiftedInsured), std::string::npos)
                << row[IndexOf(header, "INSTIN")];
        }

        // The request names another client than the one the file was written for, so the checks
        // below can tell which of the two ids ends up in the row.
        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = c.target;
        request.ClientId = "C002";
        // The restore gets its start, commit and rollback as callbacks, here tied to the test's
        // own data module.
        const RestoreTotals restored = RestoreBackupFile(
            request, {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }},
            dialogs_, [](std::string_view) {});
        EXPECT_EQ(restored.Restored, 1);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        target.First();
        // The row was saved with "C001", so the id has to come from the request and not from the
        // file.
        EXPECT_EQ(target.FieldByName("Id").AsString(), "C002");
        // Plain digits again: the coding found in the file was undone on the way in.
        EXPECT_EQ(target.FieldByName("TIN").AsString(), "412345678");
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), 12345000);
        if (c.insured) {
            EXPECT_EQ(target.FieldByName("InsTIN").AsString(), "512345679");
        }
        target.Close();
        source.Close();
    }
}

// A 1099-LTC line of the tests: recipient, box 1, then the given codes,
// the insured's TIN and ZIP code and the date certified.
std::string LtcLine(const std::string& payment, const std::string& illness, const std::string& insuredTin,
                    const std::string& insuredZip, const std::string& certified) {
    // The import goes by position, so each value has to stay where it is; one more or one fewer
    // moves all that follow into the wrong columns.
    Texts fields = {"JANE DOE", "", "1 MAIN ST", "", "ALBANY", "NY", "12207", "", "", "", "SSN", "412345678", "",
                    "", "1200.00", "0", payment, "X", insuredTin, "JOHN DOE", "", "2 ELM ST", "", "TROY", "NY",
                    insuredZip, "", illness, certified, "", "", "C001"};
    std::string line;
    // Empty values get their comma too, which keeps the later fields in place when a code or date
    // is left out.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : ",") + fields[i];
    return line;
}

TEST_F(CapPatrLtcExchangeTest, TheImportPassStoresTheLtcCodesTheInsuredAsWrittenAndTheDates) {
    // The first line has payment code 1 and illness code 2, the second payment code 2 and no
    // illness code, so each payment flag is seen both set and clear.
    zod::TZODTable& returns = Import(kLtcDescription, "T00TC001",
                                     {LtcLine("1", "2", "51 234 567", "1218000012", "070424"),
                                      LtcLine("2", "", "512345679", "12180", "")});
    ASSERT_EQ(returns.RecordCount(), 2);
    EXPECT_TRUE(returns.FieldByName("PerDiem").AsBoolean());
    EXPECT_FALSE(returns.FieldByName("Reimbursed").AsBoolean());
    EXPECT_FALSE(returns.FieldByName("Chronic").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Terminal").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Qualified").AsBoolean());
    // "51 234 567" has ten characters and is stored as its first nine. The blanks count and are
    // kept, so the last digit is the one lost.
    EXPECT_EQ(returns.FieldByName("InsTIN").AsString(), "51 234 56");
    // The ten digits "1218000012" are cut to nine in the same way.
    EXPECT_EQ(returns.FieldByName("InsZip").AsString(), "121800001");
    // "070424" is read as month, day and two-digit year, giving July 4, 2024.
    EXPECT_EQ(returns.FieldByName("Certified").AsDateTime(), platform::EncodeDate(2024, 7, 4));
    EXPECT_EQ(returns.FieldByName("Box1").AsCurrency(), 12000000);
    returns.Next();
    EXPECT_FALSE(returns.FieldByName("PerDiem").AsBoolean());
    EXPECT_TRUE(returns.FieldByName("Reimbursed").AsBoolean());
    // An empty illness code sets neither flag of the pair; there is no default.
    EXPECT_FALSE(returns.FieldByName("Chronic").AsBoolean());
    EXPECT_FALSE(returns.FieldByName("Terminal").AsBoolean());
    // Either form of an empty date will do, null or 0; what must not appear is a real day.
    EXPECT_TRUE(returns.FieldByName("Certified").IsNull() || returns.FieldByName("Certified").AsDateTime() == 0);

    // A 1099-CAP line without a date: stored without one, the shares as
    // written.
    zod::TZODTable& shares = Import(
        kCapDescription, "T00PC001",
        {"JANE DOE,,1 MAIN ST,,ALBANY,NY,12207,,,,N/A,412345678,,,,5000.00,250,COMMON,,,C001"});
    ASSERT_EQ(shares.RecordCount(), 1);
    EXPECT_TRUE(shares.FieldByName("TransactionDate").IsNull() ||
                shares.FieldByName("TransactionDate").AsDateTime() == 0);
    // Read as a plain integer, so the 250 of the line is stored unscaled, unlike the amounts.
    EXPECT_EQ(shares.FieldByName("Shares").AsInteger(), 250);
    EXPECT_EQ(shares.FieldByName("TINType").AsString(), "N/A");
    EXPECT_EQ(shares.FieldByName("Classes").AsString(), "COMMON");
}

TEST_F(CapPatrLtcExchangeTest, EveryListNamesFieldsOfItsTableAndOnlyThePatrExportOffersTheNoticeDates) {
    const struct {
        const FormDescription& form;
        const char* table;
        bool notices;
    } cases[] = {{kCapDescription, "T00PC001", false},
                 {kPatrDescription, "T007C001", true},
                 {kLtcDescription, "T00TC001", false}};
    // These two names may stand in a list without being fields of the table, so the search below
    // passes over them.
    const std::set<std::string_view> calculated = {"TaxpayerID", "InsuredSSN"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        zod::TZODTable& returns = Table(c.table);
        returns.Open();
        for (const auto& list : {c.form.files.printAndMailColumns, c.form.files.exportAvailable,
                                 c.form.totals.summedAmounts, c.form.totals.reported1096, c.form.totals.summedCounts})
            for (const std::string_view name : list) {
                if (calculated.contains(name)) continue;
                EXPECT_NE(returns.FindField(name), nullptr) << name;
            }
        for (const FireAmount& amount : c.form.efile.fireAmounts) EXPECT_NE(returns.FindField(amount.field), nullptr);
        for (const FireField& field : c.form.efile.fireFields)
            for (const std::string_view name : field.columns) {
                // The columns of a FIRE field may hold empty names, which stand for no field and
                // are not looked up.
                if (!name.empty()) {
                    EXPECT_NE(returns.FindField(name), nullptr) << name;
                }
            }
        const ReturnExportLists lists = ReturnExportDefaultLists(returns, c.form);
        // All three forms start with the same twelve name and address columns, and the comparison
        // covers their order as well.
        EXPECT_EQ(lists.Selected, (Texts{"Name1", "Name2", "Street", "Street2", "Foreign", "Street3", "Apartment",
                                         "City", "State", "Zip", "ZipExt", "DeliveryPoint"}));
        // Looks only in the available list. A column already among the selected ones counts as not
        // offered.
        const auto offers = [&lists](const char* name) {
            return std::find(lists.Available.begin(), lists.Available.end(), name) != lists.Available.end();
        };
        EXPECT_EQ(offers("B1Date"), c.notices);
        EXPECT_EQ(offers("B2Date"), c.notices);
        // These must stay out of the available list for every form, even though the restore above
        // shows that TIN, for one, is a real field of each table.
        for (const char* never : {"TIN", "TINType", "Notes", "RGuid", "Counter", "Void", "CorrectedG"})
            EXPECT_FALSE(offers(never)) << never;
        returns.Close();
    }
}

} // namespace
} // namespace cap_patr_ltc_exchange_test
} // namespace formkit

// The 1099-A, 1099-C and 1099-S per-form backups: the file's header holds
// the columns of each form in the order its backup files have always had
// (43, 46 and 46 columns), and a backup restored into another client's
// table brings each return with its date, amounts, descriptions and
// indicators as written.
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/table.h"
#include "formkit/files/form_backup_file.h"
#include "formkit/files/form_backup_restore.h"
#include "forms/acs/acs_descriptions.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/support/written_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace formkit {
namespace acs_backup_test {
namespace {

using Texts = std::vector<std::string>;

class AcsBackupTest : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        for (const char* client : {"C001", "C002"}) {
            datamodel::CreateT004Table(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT005Table(datamodel::kCurrentYearDatabaseName, client);
            datamodel::CreateT00STable(datamodel::kCurrentYearDatabaseName, client);
        }
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }
};

// The first line of `file`.
std::string Header(const std::string& file) {
    const std::string bytes = qytest::ReadFileBytes(file);
    return bytes.substr(0, bytes.find("\r\n"));
}

std::string Joined(const Texts& names) {
    std::string line;
    for (const std::string& name : names) line += (line.empty() ? "" : ",") + name;
    return line;
}

TEST_F(AcsBackupTest, EachFormBacksUpItsColumnsInOrderAndRestoresIntoAnotherClient) {
    const struct {
        const char* form;
        const FormDescription& description;
        const char *source, *target, *date, *amount, *flag;
        Texts header;
    } cases[] = {
        {"1099-A", forms::acs::kADescription, "T004C001", "T004C002", "Acquired", "Balance", "Responsible",
         {"ID", "CORRECTEDG", "CORRECTEDC", "VOID", "PRINTED", "SUMMARY", "MAG", "FOREIGN", "TINTYPE", "TIN",
          "NAME1", "NAME2", "NAMECONTROL", "STREET", "STREET2", "STREET3", "APARTMENT", "CITY", "STATE", "ZIP",
          "ZIPEXT", "DELIVERYPOINT", "ACCOUNT", "ACQUIRED", "RESPONSIBLE", "BALANCE", "FAIRMARKET", "DESCRIPTION1",
          "DESCRIPTION2", "CREATEDATE", "CREATEUSER", "UPDATEDATE", "UPDATEUSER", "BULKTINRESULT", "BULKTINID",
          "EMAIL", "W9DATE", "NOTES", "CREATEDAY", "UPDATEDAY", "RGUID", "B1DATE", "B2DATE"}},
        {"1099-C", forms::acs::kCDescription, "T005C001", "T005C002", "Canceled", "Amount", "Liable",
         {"ID", "CORRECTEDG", "CORRECTEDC", "VOID", "PRINTED", "SUMMARY", "MAG", "FOREIGN", "TINTYPE", "TIN",
          "NAME1", "NAME2", "NAMECONTROL", "STREET", "STREET2", "STREET3", "APARTMENT", "CITY", "STATE", "ZIP",
          "ZIPEXT", "DELIVERYPOINT", "ACCOUNT", "CANCELED", "AMOUNT", "INTEREST", "FAIRMARKET", "DESCRIPTION1",
          "DESCRIPTION2", "CREATEDATE", "CREATEUSER", "UPDATEDATE", "UPDATEUSER", "DESCRIPTION3", "LIABLE",
          "BULKTINRESULT", "BULKTINID", "EMAIL", "ECODE", "W9DATE", "NOTES", "CREATEDAY", "UPDATEDAY", "RGUID",
          "B1DATE", "B2DATE"}},
        {"1099-S", forms::acs::kSDescription, "T00SC001", "T00SC002", "Closing", "Gross", "ForeignTransferor",
         {"ID", "CORRECTEDG", "CORRECTEDC", "VOID", "PRINTED", "SUMMARY", "MAG", "FOREIGN", "TINTYPE", "TIN",
          "NAME1", "NAME2", "NAMECONTROL", "STREET", "STREET2", "STREET3", "APARTMENT", "CITY", "STATE", "ZIP",
          "ZIPEXT", "DELIVERYPOINT", "ACCOUNT", "CLOSING", "GROSS", "DESCRIPTION1", "DESCRIPTION2", "DESCRIPTION3",
          "DESCRIPTION4", "RECEIVE", "TAX", "CREATEDATE", "CREATEUSER", "UPDATEDATE", "UPDATEUSER", "BULKTINRESULT",
          "BULKTINID", "EMAIL", "W9DATE", "NOTES", "CREATEDAY", "UPDATEDAY", "RGUID", "B1DATE", "B2DATE",
          "FOREIGNTRANSFEROR"}},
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
        source.FieldByName(c.date).SetAsDateTime(platform::EncodeDate(2024, 6, 30));
        source.FieldByName(c.amount).SetAsCurrency(12345000);
        source.FieldByName(c.flag).SetAsBoolean(true);
        source.FieldByName("Description1").SetAsString("LOT 7");
        source.FieldByName("Description2").SetAsString("BLOCK 12");
        source.Post();
        source.First();
        const std::string file = folder_.File(std::string("RA2024_C001_") + c.form + ".bak");
        const FormFileTotals written =
            WriteBackupFile(source, file, BackupColumns(source, c.description.files.backupColumns), "Void", dialogs_);
        EXPECT_EQ(written.Processed, 1);
        EXPECT_EQ(Header(file), Joined(c.header));

        RestoreRequest request;
        request.FileName = file;
        request.DatabaseName = std::string(datamodel::kCurrentYearDatabaseName);
        request.TableName = c.target;
        request.ClientId = "C002";
        const RestoreTotals restored = RestoreBackupFile(
            request, {[this] { dm_->StartTransaction(); }, [this] { dm_->Commit(); }, [this] { dm_->Rollback(); }},
            dialogs_, [](std::string_view) {});
        EXPECT_EQ(restored.Restored, 1);
        zod::TZODTable& target = Table(c.target);
        target.Open();
        target.First();
        EXPECT_EQ(target.FieldByName("Id").AsString(), "C002");
        EXPECT_EQ(target.FieldByName("Name1").AsString(), "JANE DOE");
        EXPECT_EQ(target.FieldByName(c.date).AsDateTime(), platform::EncodeDate(2024, 6, 30));
        EXPECT_EQ(target.FieldByName(c.amount).AsCurrency(), 12345000);
        EXPECT_TRUE(target.FieldByName(c.flag).AsBoolean());
        EXPECT_EQ(target.FieldByName("Description1").AsString(), "LOT 7");
        EXPECT_EQ(target.FieldByName("Description2").AsString(), "BLOCK 12");
        target.Close();
        source.Close();
    }
}

} // namespace
} // namespace acs_backup_test
} // namespace formkit

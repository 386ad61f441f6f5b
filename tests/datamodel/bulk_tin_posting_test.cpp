// Tests of posting bulk TIN matching result codes into the returns of a
// small year database: codes reach the return with the row's BULKTINID,
// TIN type and TIN (and RECIPIENT in real-time mode), code 5 is left for
// the next request, accounts whose form or client is not on file are
// reported without any SQL, and a return another user holds is reported
// while everything else is committed. The W-9 look-up and the date stamps
// read and write the same returns. Lock waits run on a manual clock.
#include "datamodel/bulk_tin_posting.h"
#include "datamodel/bulk_tin_response_notices.h"
#include "datamodel/bulk_tin_response_return_table.h"
#include "datamodel/bulk_tin_response_table.h"

#include "engine/access/database_data_list.h"
#include "engine/access/session.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "tests/datamodel/shared_tables_fixture.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datamodel::testing::bulk_tin_posting_test {
namespace {

class BulkTinPosting : public SharedTablesTest {
protected:
    void SetUp() override {
        zod::DatabaseDataList().SetClock(&clock_);
        SharedTablesTest::SetUp();
        const std::string_view year = kCurrentYearDatabaseName;
        CreateRecipientTable(year);
        CreateT00ATable(year, "BRIX01");
        CreateT0NETable(year, "acme");
        CreateT0W2Table(year, "ACME");
        zod::TZODTable& client = Table("Client");
        client.Open();
        AddRow(client, {{"Id", "BRIX01"}, {"Name1", "BRIX"}});
        AddRow(client, {{"Id", "acme"}, {"Name1", "ACME"}});
        client.Close();
        AddReturn("T00ABRIX01", 4711, "EIN", "482913706", "JOHN SMITH");
        AddReturn("T00ABRIX01", 4712, "SSN", "123456780", "MARY");
        AddReturn("T00ABRIX01", 4713, "SSN", "223456780", "ANN");
        AddReturn("T00ABRIX01", 4714, "SSN", "000000000", "NO TIN");
        AddReturn("T0NEacme", 12, "SSN", "323456780", "PAT");
        AddReturn("T0NEacme", 13, "SSN", "423456780", "LEE");
        zod::TZODTable& recipient = Table("Recipient");
        recipient.Open();
        AddRow(recipient, {{"TIN", "482913706"}, {"TINType", "EIN"}, {"Name1", "JOHN SMITH"}});
        AddRow(recipient, {{"TIN", "323456780"}, {"TINType", "SSN"}, {"Name1", "PAT"}});
        recipient.Close();
    }
    void TearDown() override {
        if (other_) other_->Close();
        if (otherDatabase_) otherDatabase_->Close();
        SharedTablesTest::TearDown();
        zod::DatabaseDataList().SetClock(nullptr);
    }

    void AddReturn(const std::string& tableName, int id, const std::string& type, const std::string& tin,
                   const std::string& name) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        table.Append();
        table.FieldByName("BulkTinId").SetAsInteger(id);
        table.FieldByName("TINType").SetAsString(type);
        table.FieldByName("TIN").SetAsString(tin);
        table.FieldByName("Name1").SetAsString(name);
        table.FieldByName("Street").SetAsString("1 MAIN ST");
        table.FieldByName("City").SetAsString("SPRINGFIELD");
        table.FieldByName("State").SetAsString("IL");
        table.FieldByName("Zip").SetAsString("62701");
        table.FieldByName("Account").SetAsString("ACCT-" + std::to_string(id));
        table.Post();
        table.Close();
    }

    // BULKTINRESULT of each return of `tableName` by its BULKTINID, read
    // through `database` (the module's or the other user's).
    std::map<int, std::string> Results(const std::string& tableName, const std::string& database = "") {
        zod::TZODTable table;
        if (!database.empty()) table.SetSessionName("Other");
        table.SetDatabaseName(database.empty() ? std::string(kCurrentYearDatabaseName) : database);
        table.SetTableName(tableName);
        table.Open();
        std::map<int, std::string> results;
        for (table.First(); !table.Eof(); table.Next())
            results[table.FieldByName("BulkTinId").AsInteger()] = table.FieldByName("BulkTinResult").AsString();
        table.Close();
        return results;
    }

    // A second user of the year database holding return 13 of client
    // acme in edit.
    void OtherUserEditsReturn13() {
        otherSession_.SetSessionName("Other");
        otherDatabase_ = std::make_unique<zod::TZODDatabase>(&otherSession_);
        otherDatabase_->SetDatabaseName("OtherUser");
        otherDatabase_->SetDatabaseFileName(file_);
        otherDatabase_->MultiUser = true;
        otherDatabase_->SilentMode = true;
        otherDatabase_->Open();
        other_ = std::make_unique<zod::TZODTable>();
        other_->SetSessionName("Other");
        other_->SetDatabaseName("OtherUser");
        other_->SetTableName("T0NEacme");
        other_->Open();
        ASSERT_TRUE(other_->Locate("BulkTinId", platform::Variant::FromInteger(13), 0));
        other_->Edit();
    }

    static BulkTinPostingRow Posting(int counter, std::string form, std::string client, int id, std::string type,
                                     std::string tin, std::string code) {
        return {counter, "NAME " + std::to_string(counter), std::move(form), std::move(client), id,
                std::move(type), std::move(tin), std::move(code)};
    }

    platform::ManualClock clock_;
    zod::TZODSession otherSession_;
    std::unique_ptr<zod::TZODDatabase> otherDatabase_;
    std::unique_ptr<zod::TZODTable> other_;
};

TEST_F(BulkTinPosting, CodesReachTheReturnsOfTheirAccountsAndCode5IsLeftAlone) {
    // Read from a loaded response, as the window posts it.
    BulkTinResponseTable response;
    response.Load(std::vector<std::string>{
        "1;482913706;JOHN SMITH;0004711T00ABRIX01;3",
        "2;123456780;MARY;0004712T00ABRIX01;5",
        "1;223456780;ANN;0004713T00ABRIX01;0", // sent as an EIN: no return has it so
        "2;323456780;PAT;0000012T0NEACME;0",
    });
    response.Table().SetIndexName("IX_PRIMARY");
    const std::vector<BulkTinPostingRow> rows = BulkTinPostingRows(response.Table());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].ClientId, "ACME");
    std::vector<int32_t> progress;
    const BulkTinPostingResult result =
        PostBulkTinResults(*dm_, rows, false, [&](int32_t done) { progress.push_back(done); });
    EXPECT_EQ(result.Posted, 3);
    EXPECT_EQ(result.NoReturnFound, 1);
    EXPECT_EQ(result.LeftForResend, 1);
    EXPECT_TRUE(result.Failures.empty());
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(Results("T00ABRIX01"), (std::map<int, std::string>{{4711, "3"}, {4712, ""}, {4713, ""}, {4714, ""}}));
    EXPECT_EQ(Results("T0NEacme"), (std::map<int, std::string>{{12, "0"}, {13, ""}}));
    zod::TZODTable& recipient = Table("Recipient");
    recipient.Open();
    EXPECT_EQ(Column(recipient, "BulkTinResult"), (std::vector<std::string>{"", ""}))
        << "RECIPIENT untouched outside real-time mode";
}

TEST_F(BulkTinPosting, ALoadedResponseIsPostedOnlyWithAllItsRowsShown) {
    BulkTinResponseTable response;
    response.Load(std::vector<std::string>{"1;482913706;JOHN SMITH;0004711T00ABRIX01;3",
                                           "2;323456780;PAT;0000012T0NEACME;0"});
    response.SetSuppressMatches(true);
    ExpectErrorDialog("Cannot post while \"IRS matches are suppressed\".");
    EXPECT_TRUE(Aborts([&] { PostBulkTinResponse(*dm_, response); }));
    EXPECT_EQ(Results("T00ABRIX01").at(4711), "");

    response.SetSuppressMatches(false);
    program_.PrefRealTimeMode = true;
    const BulkTinPostingResult result = PostBulkTinResponse(*dm_, response);
    EXPECT_EQ(result.Posted, 2);
    EXPECT_EQ(BulkTinPostingMessage(result), "Posting complete");
    EXPECT_EQ(Results("T00ABRIX01").at(4711), "3");
    zod::TZODTable& recipient = Table("Recipient");
    recipient.Open();
    EXPECT_EQ(Column(recipient, "BulkTinResult"), (std::vector<std::string>{"3", "0"}));
}

TEST(BulkTinPostingMessage, ListsTheFailedRows) {
    BulkTinPostingResult result;
    result.Failures.push_back({4, "ANN", "T0NEACME", "Record locked by another user"});
    result.Failures.push_back({9, "BOB", "TXXXACME", "Tax form \"TXXX\" not found"});
    EXPECT_EQ(BulkTinPostingMessage(result),
              "Posting complete\r\n\r\n2 response(s) could not be posted:\r\n"
              "Record 4 (ANN) T0NEACME: Record locked by another user\r\n"
              "Record 9 (BOB) TXXXACME: Tax form \"TXXX\" not found");
    result.Failures.assign(23, {1, "X", "T", "R"});
    const std::string many = BulkTinPostingMessage(result);
    EXPECT_TRUE(many.ends_with("\r\nRecord 1 (X) T: R\r\n... and 3 more")) << many;
}

TEST_F(BulkTinPosting, RealTimeModeAlsoPostsIntoRecipient) {
    const BulkTinPostingRow rows[] = {Posting(1, "T00A", "BRIX01", 4711, "1", "482913706", "7"),
                                      Posting(2, "T0NE", "ACME", 12, "2", "323456780", "5")};
    const BulkTinPostingResult result = PostBulkTinResults(*dm_, rows, true);
    EXPECT_EQ(result.Posted, 1);
    EXPECT_TRUE(result.Failures.empty());
    zod::TZODTable& recipient = Table("Recipient");
    recipient.Open();
    EXPECT_EQ(Column(recipient, "BulkTinResult"), (std::vector<std::string>{"7", ""}));
}

TEST_F(BulkTinPosting, AccountsNotOnFileAreReportedWithoutTouchingAnyTable) {
    const BulkTinPostingRow rows[] = {
        Posting(1, "TXXX", "ACME", 12, "2", "323456780", "3"),
        Posting(2, "T00A", "NOBODY", 4711, "1", "482913706", "3"),
        Posting(3, "T0W2", "ACME", 1, "2", "323456780", "3"), // W-2: no TIN matching
        Posting(4, "T0NE", "ACME\" SET TIN=\"1", 12, "2", "323456780", "3"),
        Posting(5, "", "", 0, "2", "323456780", "3"),
        Posting(6, "T0NE", "ACME", 12, "2", "323456780", "4"),
    };
    const BulkTinPostingResult result = PostBulkTinResults(*dm_, rows, true);
    EXPECT_EQ(result.Posted, 1);
    struct Expected {
        int32_t counter;
        const char* table;
        const char* reason;
    };
    const Expected expected[] = {
        {1, "TXXXACME", "Tax form \"TXXX\" not found"},
        {2, "T00ANOBODY", "Client ID \"NOBODY\" not found"},
        {3, "T0W2ACME", "Tax form \"T0W2\" not found"},
        {4, "T0NEACME\" SET TIN=\"1", "Client ID \"ACME\" SET TIN=\"1\" not found"},
        {5, "", "Tax form \"\" not found"},
    };
    ASSERT_EQ(result.Failures.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.Failures[i].Counter, expected[i].counter);
        EXPECT_EQ(result.Failures[i].Recipient, "NAME " + std::to_string(expected[i].counter));
        EXPECT_EQ(result.Failures[i].TableName, expected[i].table);
        EXPECT_EQ(result.Failures[i].Reason, expected[i].reason);
    }
    EXPECT_EQ(Results("T0NEacme"), (std::map<int, std::string>{{12, "4"}, {13, ""}}));
}

TEST_F(BulkTinPosting, AReturnAnotherUserHoldsIsReportedAndTheRestCommitted) {
    OtherUserEditsReturn13();
    const BulkTinPostingRow rows[] = {
        Posting(1, "T0NE", "ACME", 12, "2", "323456780", "0"),
        Posting(2, "T0NE", "ACME", 13, "2", "423456780", "6"),
        Posting(3, "T00A", "BRIX01", 4711, "1", "482913706", "3"),
    };
    const BulkTinPostingResult result = PostBulkTinResults(*dm_, rows, false);
    EXPECT_EQ(result.Posted, 2);
    ASSERT_EQ(result.Failures.size(), 1u);
    EXPECT_EQ(result.Failures[0].Counter, 2);
    EXPECT_EQ(result.Failures[0].TableName, "T0NEacme");
    EXPECT_FALSE(result.Failures[0].Reason.empty());
    EXPECT_FALSE(Database().InTransaction());
    other_->Cancel();
    // The other user sees what was committed.
    EXPECT_EQ(Results("T0NEacme", "OtherUser"), (std::map<int, std::string>{{12, "0"}, {13, ""}}));
    EXPECT_EQ(Results("T00ABRIX01", "OtherUser").at(4711), "3");
}

TEST_F(BulkTinPosting, AnErrorBesideTheStatementsCommitsWhatWasPostedAndPassesOn) {
    const BulkTinPostingRow rows[] = {
        Posting(1, "T0NE", "ACME", 12, "2", "323456780", "0"),
        Posting(2, "T0NE", "ACME", 13, "2", "423456780", "6"),
    };
    EXPECT_THROW(PostBulkTinResults(*dm_, rows, false,
                                    [](int32_t done) {
                                        if (done == 1) throw platform::EAbort();
                                    }),
                 platform::EAbort);
    EXPECT_FALSE(Database().InTransaction());
    EXPECT_EQ(Results("T0NEacme"), (std::map<int, std::string>{{12, "0"}, {13, ""}}));
}

TEST_F(BulkTinPosting, TheNoticeLookUpFindsTheReturnAndItsAddress) {
    BulkTinReturnTables tables(*dm_);
    struct Case {
        const char* what;
        BulkTinNoticeKey key;
        std::optional<std::string> account;
    };
    const Case cases[] = {
        {"TIN and id", {"T00A", "BRIX01", 4711, "482913706"}, "ACCT-4711"},
        {"TIN of another return", {"T00A", "BRIX01", 4711, "123456780"}, std::nullopt},
        {"a placeholder TIN takes the id alone", {"T00A", "BRIX01", 4714, "123456789"}, "ACCT-4714"},
        {"client not on file", {"T00A", "NOBODY", 4711, "482913706"}, std::nullopt},
        {"form not known", {"TXXX", "BRIX01", 4711, "482913706"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<BulkTinNoticeReturn> found = LookUpBulkTinNoticeReturn(*dm_, tables, c.key);
        ASSERT_EQ(found.has_value(), c.account.has_value());
        if (!found) continue;
        EXPECT_EQ(found->Account, *c.account);
        EXPECT_EQ(found->TableName, "T00ABRIX01");
        EXPECT_EQ(found->BulkTinId, c.key.BulkTinId);
        EXPECT_FALSE(found->B1Date.has_value());
        EXPECT_EQ(found->RecipientLines[0], c.key.BulkTinId == 4711 ? "JOHN SMITH" : "NO TIN");
        EXPECT_EQ(found->RecipientLines[1], "1 MAIN ST") << "empty Name2 and Street2 left out";
        EXPECT_EQ(found->RecipientLines[2], "SPRINGFIELD IL 62701");
        EXPECT_EQ(found->RecipientLines[3], "");
    }
}

TEST_F(BulkTinPosting, StampsSetTheNoticeDatesOfTheReturnOnly) {
    BulkTinReturnTables tables(*dm_);
    const BulkTinNoticeKey key{"T00A", "BRIX01", 4711, "482913706"};
    EXPECT_TRUE(StampBulkTinNoticeDates(*dm_, tables, key, BulkTinNoticeStamp::W9AndBNotice));
    EXPECT_FALSE(StampBulkTinNoticeDates(*dm_, tables, {"T00A", "NOBODY", 4711, "482913706"},
                                         BulkTinNoticeStamp::W9));
    EXPECT_FALSE(Database().InTransaction());
    zod::TZODTable& table = Table("T00ABRIX01");
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        const bool stamped = table.FieldByName("BulkTinId").AsInteger() == 4711;
        EXPECT_EQ(!table.FieldByName("W9Date").IsNull(), stamped);
        EXPECT_EQ(!table.FieldByName("B1Date").IsNull(), stamped);
    }
    table.Close();
    const std::optional<BulkTinNoticeReturn> found = LookUpBulkTinNoticeReturn(*dm_, tables, key);
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->B1Date.has_value());
}

} // namespace
} // namespace datamodel::testing::bulk_tin_posting_test

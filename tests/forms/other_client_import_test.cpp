// The import of another client's returns into the 1099-NEC window of a
// real main window: the client choice as a person uses it (its picture,
// the active client left out, a name typed, OK), the errors that end the
// command before anything changes, the singular and plural confirmation,
// rows the target refuses excluded and counted, a Cancel in the progress
// window rolling everything back, the source client's form password, and
// the detail rows of a master/detail form (a 1095-B detail table made in
// the test beside the 1099-NEC returns, whose RGuid they reference): no
// orphan details, new GUIDs, and a second import of the same client giving
// distinct GUIDs again.
#include "formkit/files/other_client_import.h"

#include "clients/roll_forward/roll_forward_avi.h"
#include "datamodel/data_module.h"
#include "datamodel/table_writers.h"
#include "engine/access/query.h"
#include "formkit/description/form_detail.h"
#include "formkit/window/fetch_dialog.h"
#include "formkit/files/import_value_check.h"
#include "formkit/window/tax_child_entry.h"
#include "platform/base/exception.h"
#include "platform/dataset/field.h"
#include "tests/formkit/stored_returns.h"
#include "tests/formkit/tax_child_fixture.h"
#include "tests/shell/window_screenshot.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

constexpr const char* kTarget = "T0NEACME";
// A form whose returns own covered individuals in the 1095-B detail table.
constexpr DetailBlock kCoveredIndividuals{.tablePrefix = "T5BD", .link = "RGuid", .masterKey = "RGuid"};
constexpr FormDescription kWithCoveredIndividuals{.formType = datamodel::kFormType1095B,
                                                  .detail = &kCoveredIndividuals};

// A return of the source client: name, TIN, void flag and GUID.
ReturnValues SourceReturn(const std::string& name, const std::string& tin, bool isVoid = false,
                          const std::string& guid = {}) {
    ReturnValues values = {{"TINType", "EIN"}, {"TIN", tin},        {"Name1", name},
                           {"Street", "9 SOURCE RD"}, {"State", "TX"}, {"Nonemployee", "10.00"},
                           {"Void", isVoid ? "True" : "False"}};
    if (!guid.empty()) values["RGuid"] = guid;
    return values;
}

class OtherClientImportTest : public TaxChildTest {
protected:
    OtherClientImportTest() {
        findForm_ = [this](std::string_view name) -> QWidget* { return name == "RollForwardAvi" ? avi_.get() : nullptr; };
    }
    ~OtherClientImportTest() override { avi_.reset(); }

    // Client ACME's 1099-NEC window beside the clients `others` (each with
    // its 1099-NEC table holding its returns; a client without returns
    // listed gets no table).
    TTaxChild& OpenWithClients(const std::map<std::string, std::vector<ReturnValues>>& others,
                               const std::vector<std::string>& withoutTable = {}) {
        Start();
        avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
        zod::TZODTable& client = dm_->Client();
        for (const auto& [id, returns] : others) AddClient(id);
        for (const std::string& id : withoutTable) AddClient(id);
        for (const auto& [id, returns] : others) {
            datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, id);
            InsertStoredReturns("T0NE" + id, id, returns);
        }
        client.First();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        return *form;
    }

    void AddClient(const std::string& id, const std::string& password = {}) {
        zod::TZODTable& client = dm_->Client();
        client.Insert();
        client.FieldByName("Id").SetAsString(id);
        client.FieldByName("Name1").SetAsString(id + " COMPANY");
        client.FieldByName("TINType").SetAsString("EIN");
        client.FieldByName("TIN").SetAsString("990000001");
        client.FieldByName("TaxYear").SetAsString("2024");
        if (!password.empty()) client.FieldByName("PasswordNE").SetAsString(password);
        client.Post();
    }

    void ExpectConfirm(const std::string& countText, DialogResult answer) {
        dialogs_.ExpectMessageBox(countText + "\r\n\r\nOkay to import?", "Confirm", DialogButtons::YesNo,
                                  DialogIcon::Question, answer);
    }
    void ExpectClosing(int imported, int excluded) {
        dialogs_.ExpectMessageBox(
            clients::TRollForwardAvi::ClosingMessage(clients::RollForwardKind::Import, imported, excluded),
            "Information", DialogButtons::Ok, DialogIcon::Information, DialogResult::Ok);
    }

    // A run of the client choice that types `typed` into its search box
    // and clicks OK, keeping its picture as `picture`.
    static FetchDialogRun ChooseByTyping(const QString& typed, std::string picture = {}) {
        return [typed, picture](TFetchDialog& dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClicks(&dialog.SearchEdit(), typed);
            if (!picture.empty()) shell::testing::ExpectWindowLooksRight(dialog, picture);
            QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
            return dialog.result();
        };
    }

    // Column `field` of every row of `table`, in stored order.
    static std::vector<std::string> Column(const std::string& table, const char* field) {
        zod::TZODTable reader;
        reader.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        reader.SetTableName(table);
        reader.Open();
        std::vector<std::string> values;
        for (reader.First(); !reader.Eof(); reader.Next()) values.push_back(reader.FieldByName(field).AsString());
        reader.Close();
        return values;
    }

    static void Exec(const std::string& sql) {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        query.SetSQL(sql);
        query.ExecSQL();
    }

    std::unique_ptr<clients::TRollForwardAvi> avi_;
};

TEST_F(OtherClientImportTest, TheChosenClientsNonVoidReturnIsImportedWithTheSingularConfirmation) {
    TTaxChild& form = OpenWithClients({
        {"OTHER", {SourceReturn("KEPT ONE", "123456789"), SourceReturn("VOIDED", "123456780", true)}},
        {"ZULU", {SourceReturn("NOT CHOSEN", "555555555")}},
    });
    ExpectConfirm("Client \"OTHER\" contains 1 non-void return.", DialogResult::Yes);
    ExpectClosing(1, 0);
    const std::optional<OtherClientImportResult> result = ImportFromOtherClient(
        form, [](TFetchDialog& dialog) {
            // The active client is not offered.
            EXPECT_EQ(dialog.Model().rowCount(), 2);
            EXPECT_EQ(platform::ui::FromQString(dialog.windowTitle()),
                      "Select the client whose 1099-NECs you want to import");
            EXPECT_FALSE(dialog.OkButton().isHidden());
            EXPECT_FALSE(dialog.CancelButton().isHidden());
            EXPECT_TRUE(dialog.UserButton1().isHidden());
            EXPECT_TRUE(dialog.UserButton2().isHidden());
            return ChooseByTyping(QStringLiteral("ot"), "other_client_choice")(dialog);
        });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Imported, 1);
    EXPECT_EQ(result->Excluded, 0);
    EXPECT_EQ(Column(kTarget, "Name1"), std::vector<std::string>{"KEPT ONE"});
    EXPECT_EQ(Column(kTarget, "Id"), std::vector<std::string>{"ACME"});
    // The window is back in browse state on the first return.
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.FieldByName("Name1").AsString(), "KEPT ONE");
    EXPECT_FALSE(form.Busy().Importing);
    EXPECT_EQ(form.EditState(), kEditStateBrowse);
    EXPECT_FALSE(avi_->isVisible());
}

TEST_F(OtherClientImportTest, EachRefusalEndsTheCommandBeforeAnythingChanges) {
    struct Case {
        const char* name;
        const char* client;
        std::function<void()> script;
    };
    const Case cases[] = {
        {"no table", "NOTAB",
         [this] {
             dialogs_.ExpectMessageBox("There aren't any 1099-NEC returns on file for client \"NOTAB\".", "Error",
                                         DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
         }},
        {"only void returns", "VOIDS",
         [this] {
             dialogs_.ExpectMessageBox("There aren't any non-void returns on file for client \"VOIDS\".", "Error",
                                         DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
         }},
        {"confirmation answered No", "TWO",
         [this] {
             ExpectConfirm("Client \"TWO\" contains 2 non-void returns.", DialogResult::No);
         }},
        {"password prompt cancelled", "LOCKED",
         [this] {
             dialogs_.ExpectPassword("Client LOCKED: 1099-NEC", "", "", std::nullopt);
         }},
        {"wrong password", "LOCKED",
         [this] {
             dialogs_.ExpectPassword("Client LOCKED: 1099-NEC", "", "", std::string("GUESS"));
         }},
    };
    TTaxChild& form = OpenWithClients({{"VOIDS", {SourceReturn("GONE", "111111111", true)}},
                                       {"TWO", {SourceReturn("A", "111111112"), SourceReturn("B", "111111113")}},
                                       {"LOCKED", {SourceReturn("SECRET", "111111114")}}},
                                      {"NOTAB"});
    zod::TZODTable& client = dm_->Client();
    ASSERT_TRUE(client.Locate("Id", platform::Variant::FromString("LOCKED"), {}));
    client.Edit();
    client.FieldByName("PasswordNE").SetAsString("OPEN SESAME");
    client.Post();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        const auto choose = [&c](TFetchDialog& dialog) {
            return ChooseByTyping(QString::fromLatin1(c.client))(dialog);
        };
        try {
            EXPECT_FALSE(ImportFromOtherClient(form, choose).has_value());
        } catch (const platform::EAbort&) {
            // The refusals after an error box end silently.
        } catch (const std::exception& error) {
            // A wrong password is an error of its own, which the menu
            // command's handler shows.
            EXPECT_EQ(std::string(error.what()), "Access denied!");
        }
        EXPECT_EQ(StoredReturnCount(kTarget), 0);
        EXPECT_FALSE(form.Busy().Importing);
        EXPECT_FALSE(avi_->isVisible());
    }
}

TEST_F(OtherClientImportTest, NoOtherClientEndsWithItsError) {
    TTaxChild& form = OpenWithClients({});
    dialogs_.ExpectMessageBox("There are no other clients recorded.", "Error", DialogButtons::Ok, DialogIcon::Error,
                              DialogResult::Ok);
    EXPECT_THROW(ImportFromOtherClient(form, [](TFetchDialog&) -> int {
                     ADD_FAILURE() << "no client choice expected";
                     return 0;
                 }),
                 platform::EAbort);
}

TEST_F(OtherClientImportTest, TheRightPasswordLetsTheImportGoOn) {
    TTaxChild& form = OpenWithClients({{"LOCKED", {SourceReturn("SECRET", "111111114")}}});
    zod::TZODTable& client = dm_->Client();
    ASSERT_TRUE(client.Locate("Id", platform::Variant::FromString("LOCKED"), {}));
    client.Edit();
    client.FieldByName("PasswordNE").SetAsString("OPEN SESAME");
    client.Post();
    dialogs_.ExpectPassword("Client LOCKED: 1099-NEC", "", "", std::string("OPEN SESAME"));
    ExpectConfirm("Client \"LOCKED\" contains 1 non-void return.", DialogResult::Yes);
    ExpectClosing(1, 0);
    ASSERT_TRUE(ImportFromOtherClient(form, ChooseByTyping(QStringLiteral("LOC"))).has_value());
    EXPECT_EQ(Column(kTarget, "Name1"), std::vector<std::string>{"SECRET"});
}

TEST_F(OtherClientImportTest, ARowTheTargetRefusesIsExcludedAndTheRestImported) {
    // The target holds TIN 333333333 already and takes no second one.
    Start();
    datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "ACME");
    Exec("CREATE UNIQUE INDEX IX_UNIQUETIN ON T0NEACME (TIN)");
    InsertStoredReturns(kTarget, "ACME", {SourceReturn("ALREADY HERE", "333333333")});
    AddClient("OTHER");
    datamodel::CreateT0NETable(datamodel::kCurrentYearDatabaseName, "OTHER");
    InsertStoredReturns("T0NEOTHER", "OTHER",
                        {SourceReturn("FIRST", "333333331"), SourceReturn("CLASH", "333333333"),
                         SourceReturn("THIRD", "333333332")});
    avi_ = std::make_unique<clients::TRollForwardAvi>(dialogs_);
    TTaxChild* form = Open(kFormNEC);
    ASSERT_NE(form, nullptr);

    ExpectConfirm("Client \"OTHER\" contains 3 non-void returns.", DialogResult::Yes);
    ExpectClosing(2, 1);
    const std::optional<OtherClientImportResult> result =
        ImportFromOtherClient(*form, ChooseByTyping(QStringLiteral("OTHER")));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Imported, 2);
    EXPECT_EQ(result->Excluded, 1);
    const std::vector<std::string> names = Column(kTarget, "Name1");
    EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
              (std::multiset<std::string>{"ALREADY HERE", "FIRST", "THIRD"}));
    EXPECT_EQ(form->GetDataSet().RecordCount(), 3);
}

// A return whose value a box of the window would not take when typed (a
// TIN with a letter among its digits) is no row the target refuses: it
// stops the whole import naming the return, the box and what it takes,
// and none of the returns copied before it stays.
TEST_F(OtherClientImportTest, AValueABoxWouldNotTakeStopsTheWholeImport) {
    TTaxChild& form = OpenWithClients(
        {{"OTHER", {SourceReturn("GOOD ONE", "123456789"), SourceReturn("LETTER", "1234X6789")}}});
    AddReturn(form, "MINE BEFORE");
    const std::vector<std::string> before = Column(kTarget, "Name1");
    const std::vector<std::string> counters = Column("T0NEOTHER", "Counter");
    ASSERT_EQ(counters.size(), 2u);
    ExpectConfirm("Client \"OTHER\" contains 2 non-void returns.", DialogResult::Yes);
    try {
        ImportFromOtherClient(form, ChooseByTyping(QStringLiteral("OTHER")));
        ADD_FAILURE() << "the import went through";
    } catch (const EImportValueRefused& refused) {
        EXPECT_EQ(refused.Message(), "Return ID # " + counters[1] +
                                         " of client OTHER: box \"RECIPIENT'S TIN\" takes at most 9 digits, not "
                                         "\"1234X6789\"; nothing was imported");
    }
    EXPECT_EQ(Column(kTarget, "Name1"), before);
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.RecordCount(), 1);
    EXPECT_FALSE(form.Busy().Importing);
    EXPECT_FALSE(avi_->isVisible());
}

TEST_F(OtherClientImportTest, ACancelInTheProgressWindowLeavesTheTableAsItWas) {
    std::vector<ReturnValues> five;
    for (int i = 0; i < 5; ++i) five.push_back(SourceReturn("ROW " + std::to_string(i), std::to_string(444444440 + i)));
    TTaxChild& form = OpenWithClients({{"OTHER", five}});
    AddReturn(form, "MINE BEFORE");
    const std::vector<std::string> before = Column(kTarget, "Name1");

    // The user clicks Cancel once two rows are done, and confirms it.
    QObject::connect(&avi_->ProgressBar(), &QProgressBar::valueChanged, avi_.get(), [this](int value) {
        if (value == 3 && !avi_->Cancelled()) QTest::mouseClick(&avi_->CancelButton(), Qt::LeftButton);
    });
    ExpectConfirm("Client \"OTHER\" contains 5 non-void returns.", DialogResult::Yes);
    dialogs_.ExpectMessageBox("Okay to cancel this process?", "Confirm", DialogButtons::YesNo, DialogIcon::Question,
                              DialogResult::Yes);
    EXPECT_THROW(ImportFromOtherClient(form, ChooseByTyping(QStringLiteral("OTHER"))), platform::EAbort);

    EXPECT_EQ(Column(kTarget, "Name1"), before);
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_EQ(returns.RecordCount(), 1);
    EXPECT_FALSE(form.Busy().Importing);
    EXPECT_FALSE(avi_->isVisible());
    // The window goes on working: a new return posts.
    AddReturn(form, "MINE AFTER");
    EXPECT_EQ(StoredReturnCount(kTarget), 2);
}

TEST_F(OtherClientImportTest, DetailRowsFollowTheirMastersNewGuidAndNeverTheSkippedOnes) {
    TTaxChild& form = OpenWithClients({{"OTHER",
                                        {SourceReturn("MASTER A", "555000001", false, "GUID-A"),
                                         SourceReturn("MASTER B", "555000002", false, "GUID-B"),
                                         SourceReturn("VOID MASTER", "555000003", true, "GUID-V")}}});
    datamodel::CreateT5BDTable(datamodel::kCurrentYearDatabaseName, "OTHER");
    datamodel::CreateT5BDTable(datamodel::kCurrentYearDatabaseName, "ACME");
    {
        zod::TZODTable details;
        details.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        details.SetTableName("T5BDOTHER");
        details.Open();
        const std::pair<const char*, const char*> rows[] = {
            {"GUID-A", "ANN"}, {"GUID-A", "ABE"}, {"GUID-B", "BOB"},
            {"GUID-V", "VERA"}, {"GUID-V", "VIC"}, {"GUID-NONE", "ORPHAN"},
        };
        for (const auto& [guid, name] : rows) {
            details.Append();
            details.FieldByName("RGuid").SetAsString(guid);
            details.FieldByName("FirstName").SetAsString(name);
            details.FieldByName("LastName").SetAsString("PERSON");
            details.Post();
        }
        details.Close();
    }
    const ImportDetailTables tables{DetailTableOf(kWithCoveredIndividuals, "OTHER"),
                                    DetailTableOf(kWithCoveredIndividuals, "ACME")};
    EXPECT_EQ(tables.Source, "T5BDOTHER");
    EXPECT_EQ(tables.Target, "T5BDACME");

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("import " + std::to_string(run));
        ExpectConfirm("Client \"OTHER\" contains 2 non-void returns.", DialogResult::Yes);
        ExpectClosing(2, 0);
        const std::optional<OtherClientImportResult> result = ImportOtherClientReturns(form, "OTHER", "", tables);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->Imported, 2);
        EXPECT_EQ(result->DetailsImported, 3);

        // Every master has a GUID of its own, none the source's.
        const std::vector<std::string> names = Column(kTarget, "Name1");
        const std::vector<std::string> guids = Column(kTarget, "RGuid");
        ASSERT_EQ(guids.size(), static_cast<std::size_t>(2 * run));
        const std::set<std::string> distinct(guids.begin(), guids.end());
        EXPECT_EQ(distinct.size(), guids.size());
        for (const std::string& guid : guids) EXPECT_EQ(guid.rfind("GUID-", 0), std::string::npos) << guid;

        // Each detail belongs to exactly one imported master, and each
        // master has its own details: A two, B one; the void master's and
        // the orphan were not copied.
        std::map<std::string, std::string> masterOf;
        for (std::size_t i = 0; i < guids.size(); ++i) masterOf[guids[i]] = names[i];
        const std::vector<std::string> detailGuids = Column("T5BDACME", "RGuid");
        const std::vector<std::string> detailNames = Column("T5BDACME", "FirstName");
        ASSERT_EQ(detailGuids.size(), static_cast<std::size_t>(3 * run));
        std::map<std::string, std::multiset<std::string>> detailsOf;
        for (std::size_t i = 0; i < detailGuids.size(); ++i) {
            ASSERT_EQ(masterOf.count(detailGuids[i]), 1u) << "orphan detail " << detailNames[i];
            detailsOf[detailGuids[i]].insert(detailNames[i]);
        }
        for (const auto& [guid, name] : masterOf) {
            const std::multiset<std::string> expected =
                name == "MASTER A" ? std::multiset<std::string>{"ABE", "ANN"} : std::multiset<std::string>{"BOB"};
            EXPECT_EQ(detailsOf[guid], expected) << name;
        }
    }
}

TEST_F(OtherClientImportTest, AnErrorAfterTheReturnsWereCopiedRollsTheWholeImportBack) {
    TTaxChild& form = OpenWithClients({{"OTHER", {SourceReturn("MASTER A", "666000001", false, "GUID-A")}}});
    datamodel::CreateT5BDTable(datamodel::kCurrentYearDatabaseName, "OTHER");
    ExpectConfirm("Client \"OTHER\" contains 1 non-void return.", DialogResult::Yes);
    // The detail rows have nowhere to go: the engine's error ends the run.
    EXPECT_ANY_THROW(ImportOtherClientReturns(form, "OTHER", "", ImportDetailTables{"T5BDOTHER", "T5BDNOWHERE"}));
    EXPECT_EQ(StoredReturnCount(kTarget), 0);
    platform::TDataSet& returns = form.GetDataSet();
    EXPECT_EQ(returns.State(), platform::dsBrowse);
    EXPECT_TRUE(returns.IsEmpty());
    EXPECT_FALSE(form.Busy().Importing);
    // No closing message: the progress window closed quietly.
    EXPECT_FALSE(avi_->isVisible());
}

// The copies keep the TIN-matching ids they carry while no other return
// holds them: one held by a return on file, or by a copy the same import
// made before, is drawn anew (the window's draws scripted to meet both).
TEST_F(OtherClientImportTest, ACarriedIdAnotherReturnHoldsIsDrawnAnew) {
    const auto carrying = [](const std::string& name, const std::string& tin, const std::string& id) {
        ReturnValues values = SourceReturn(name, tin);
        values["BulkTinId"] = id;
        return values;
    };
    TTaxChild& form = OpenWithClients({{"OTHER",
                                        {carrying("A ON FILE'S ID", "123456701", "7001"),
                                         carrying("B FREE ID", "123456702", "7500"),
                                         carrying("C B'S ID", "123456703", "7500")}}});
    InsertStoredReturns(kTarget, kClient,
                        {{{"TINType", "EIN"}, {"TIN", "123456700"}, {"Name1", "ON FILE"}, {"BulkTinId", "7001"}}});
    form.ReturnTable().Refresh();
    // The ids drawn, in turn (a draw of n gives the id n + 1): each copy
    // draws one as it is inserted, then what its carried id needs.
    std::deque<uint64_t> draws;
    for (const int32_t id : {
             8101, 8001,       // A: 7001 is on file
             8102,             // B: 7500 is free
             8001, 8103, 8001, // C: A's 8001 met as it is inserted; 7500 is B's, 8001 A's
             8002,
         })
        draws.push_back(static_cast<uint64_t>(id - 1));
    form.Entry().Source = [&draws]() -> uint64_t {
        if (draws.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        const uint64_t next = draws.front();
        draws.pop_front();
        return next;
    };
    ExpectConfirm("Client \"OTHER\" contains 3 non-void returns.", DialogResult::Yes);
    ExpectClosing(3, 0);
    const std::optional<OtherClientImportResult> result =
        ImportFromOtherClient(form, ChooseByTyping(QStringLiteral("OTHER")));
    form.Entry().Source = nullptr;
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Imported, 3);
    EXPECT_TRUE(draws.empty()) << draws.size() << " draws left";
    std::map<std::string, std::string> ids;
    const std::vector<std::string> names = Column(kTarget, "Name1");
    const std::vector<std::string> stored = Column(kTarget, "BulkTinId");
    for (std::size_t i = 0; i < names.size() && i < stored.size(); ++i) ids[names[i]] = stored[i];
    EXPECT_EQ(ids, (std::map<std::string, std::string>{
                       {"ON FILE", "7001"}, {"A ON FILE'S ID", "8001"}, {"B FREE ID", "7500"}, {"C B'S ID", "8002"}}));
}

} // namespace
} // namespace formkit::testing

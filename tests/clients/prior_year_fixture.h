// Fixture of the client roll-forward tests: a current-year database opened
// as the program start opens it (shared tables made, the prior-year
// connection bound to RollForwardTable), a prior-year database file the
// test fills with Client, CSID and ALEGroup rows at PriorYearDatabaseFile,
// filers stored in the current year, and readers of what a run left in
// the current year. The progress window and the warning log are the real
// ones over the fixture's scripted dialogs.
// Qt's user-interface thread only.
#pragma once

#include "clients/roll_forward/client_roll_forward.h"
#include "clients/roll_forward/roll_forward_avi.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "shell/warning_log_window.h"
#include "tests/datamodel/year_database_fixture.h"
#include "tests/shell/test_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace clients::testing {

// The DatabaseName under which the tests write the prior-year file.
inline constexpr std::string_view kPriorWriterName = "RollForwardTestPrior";

// A filer of the prior year: its Client row (Id, Name1, TaxYear, the flags
// and any other columns by name), its state ids (state, number) and the
// number of its ALE group members.
struct PriorFiler {
    std::string Id;
    std::string Name;
    std::string TaxYear = "2023";
    bool Inactive = false;
    bool Terminated = false;
    bool FinalReturn = false;
    bool Corrected = false;
    std::vector<std::pair<std::string, std::string>> StateIds = {};
    int Members = 0;
    std::map<std::string, std::string> Columns = {};
    // T98AcqDate; 0 leaves it empty.
    double AcquisitionDate = 0;
};

class PriorYearFixture : public datamodel::testing::YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        program_.CurrentDatabaseFile = file_;
        program_.SessionGuid = "{0B2E4C6A-8D1F-4E3A-9B5C-7D6E5F4A3B21}";
        dm_->OpenCurrentYearDatabase();
        ASSERT_TRUE(dm_->ZEVIRezuZaduBase().GetConnected());
        program_.PriorYearDatabaseFile = folder_.File("RA2023.zod");
        services_.dialogsInUse = &dialogs_;
        warningLog_ = std::make_unique<shell::TfmErrorLog>(services_.Services(), folder_.File("PDF"));
    }
    void TearDown() override {
        warningLog_.reset();
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // What a run of the client management window is handed.
    ClientRollForwardServices RollServices() {
        return ClientRollForwardServices{
            .DataModule = *dm_,
            .Program = program_,
            .MainWindow = mainWindow_,
            .Dialogs = dialogs_,
            .Progress = progress_,
            .WarningLog = *warningLog_,
            .ClientList = nullptr,
            .ShowHelp = [this](int32_t topic) { helpTopics_.push_back(topic); },
            .DialogParent = nullptr,
        };
    }

    // Makes the prior-year file with the Client, CSID and ALEGroup tables
    // and `filers` in them, through a connection of the test's own that is
    // closed again.
    void CreatePriorYear(std::span<const PriorFiler> filers) {
        zod::TZODDatabase prior;
        prior.SetDatabaseName(std::string(kPriorWriterName));
        prior.SetDatabaseFileName(program_.PriorYearDatabaseFile);
        prior.Password = std::string(datamodel::kPriorYearPassword);
        prior.MultiUser = true;
        prior.SilentMode = true;
        prior.CreateDatabase();
        prior.Open();
        datamodel::CreateClientTable(kPriorWriterName);
        datamodel::CreateCSIDTable(kPriorWriterName);
        datamodel::CreateALEGroupTable(kPriorWriterName);
        StoreFilers(kPriorWriterName, filers);
        prior.Close();
    }
    void CreatePriorYear(std::initializer_list<PriorFiler> filers) {
        CreatePriorYear(std::span<const PriorFiler>(filers.begin(), filers.size()));
    }

    // Stores `filers` in the current year (TaxYear 2024) through tables
    // of the test's own.
    void StoreCurrentFilers(std::span<const PriorFiler> filers) {
        std::vector<PriorFiler> current(filers.begin(), filers.end());
        for (PriorFiler& filer : current) filer.TaxYear = "2024";
        StoreFilers(datamodel::kCurrentYearDatabaseName, current);
        RefreshDataModule();
    }
    void StoreCurrentFilers(std::initializer_list<PriorFiler> filers) {
        StoreCurrentFilers(std::span<const PriorFiler>(filers.begin(), filers.size()));
    }

    // The current year's client Ids, sorted.
    std::vector<std::string> CurrentIds() { return Sorted(ReadColumn("Client", "Id", "")); }
    // "State=Number" of each state id of `id` in the current year, sorted.
    std::vector<std::string> StateIdsOf(const std::string& id) {
        std::vector<std::string> pairs;
        zod::TZODTable& table = Reader("CSID");
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName("ClientID").AsString() == id)
                pairs.push_back(table.FieldByName("State").AsString() + "=" + table.FieldByName("StateID").AsString());
        table.Close();
        return Sorted(pairs);
    }
    // The Name1 of each ALE group member of `id` in the current year,
    // sorted.
    std::vector<std::string> MembersOf(const std::string& id) {
        return Sorted(ReadColumn("ALEGroup", "Name1", id));
    }
    // Every CSID and ALEGroup row of the current year whose client is not
    // on file: "CSID:<client>" or "ALEGroup:<client>".
    std::vector<std::string> OrphanRows() {
        const std::vector<std::string> ids = CurrentIds();
        std::vector<std::string> orphans;
        for (const char* tableName : {"CSID", "ALEGroup"}) {
            zod::TZODTable& table = Reader(tableName);
            for (table.First(); !table.Eof(); table.Next()) {
                const std::string client = table.FieldByName("ClientID").AsString();
                if (!std::binary_search(ids.begin(), ids.end(), client))
                    orphans.push_back(std::string(tableName) + ":" + client);
            }
            table.Close();
        }
        return orphans;
    }
    // The value of `column` of the current-year client `id`.
    std::string ClientValue(const std::string& id, std::string_view column) {
        zod::TZODTable& table = Reader("Client");
        std::string value = "<no client " + id + ">";
        for (table.First(); !table.Eof(); table.Next())
            if (table.FieldByName("Id").AsString() == id) value = table.FieldByName(column).AsString();
        table.Close();
        return value;
    }

    // The closing message of a run with these totals, answered OK.
    void ExpectImportComplete(int imported, int excluded) {
        dialogs_.ExpectMessageBox("Import complete!\r\n\r\nTotal records imported = " + std::to_string(imported) +
                                      "\r\nTotal records excluded = " + std::to_string(excluded),
                                  "Information", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Information,
                                  platform::ui::DialogResult::Ok);
    }
    void ExpectErrorBox(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
    }

    shell::testing::TestServices services_;
    TRollForwardAvi progress_{dialogs_};
    std::unique_ptr<shell::TfmErrorLog> warningLog_;
    std::vector<int32_t> helpTopics_;

private:
    static std::vector<std::string> Sorted(std::vector<std::string> values) {
        std::sort(values.begin(), values.end());
        return values;
    }

    // A table of the current year of the test's own, open.
    zod::TZODTable& Reader(const std::string& tableName) {
        zod::TZODTable& table = Table(tableName);
        table.Open();
        return table;
    }
    // The values of `column` of every row (of the client `id` when given).
    std::vector<std::string> ReadColumn(const std::string& tableName, std::string_view column,
                                        const std::string& id) {
        std::vector<std::string> values;
        zod::TZODTable& table = Reader(tableName);
        for (table.First(); !table.Eof(); table.Next())
            if (id.empty() || table.FieldByName("ClientID").AsString() == id)
                values.push_back(table.FieldByName(column).AsString());
        table.Close();
        return values;
    }

    static void StoreFilers(std::string_view database, std::span<const PriorFiler> filers) {
        zod::TZODTable clients;
        clients.SetDatabaseName(std::string(database));
        clients.SetTableName("Client");
        clients.Open();
        zod::TZODTable stateIds;
        stateIds.SetDatabaseName(std::string(database));
        stateIds.SetTableName("CSID");
        stateIds.Open();
        zod::TZODTable members;
        members.SetDatabaseName(std::string(database));
        members.SetTableName("ALEGroup");
        members.Open();
        for (const PriorFiler& filer : filers) {
            clients.Append();
            clients.FieldByName("Id").SetAsString(filer.Id);
            clients.FieldByName("Name1").SetAsString(filer.Name);
            clients.FieldByName("TaxYear").SetAsString(filer.TaxYear);
            clients.FieldByName("InActive").SetAsBoolean(filer.Inactive);
            clients.FieldByName("MMREFTermBusiness").SetAsBoolean(filer.Terminated);
            clients.FieldByName("FinalReturn").SetAsBoolean(filer.FinalReturn);
            clients.FieldByName("CorrectedReturns").SetAsBoolean(filer.Corrected);
            for (const auto& [column, value] : filer.Columns) clients.FieldByName(column).SetAsString(value);
            if (filer.AcquisitionDate != 0) clients.FieldByName("T98AcqDate").SetAsDateTime(filer.AcquisitionDate);
            clients.Post();
            for (const auto& [state, number] : filer.StateIds) {
                stateIds.Append();
                stateIds.FieldByName("ClientID").SetAsString(filer.Id);
                stateIds.FieldByName("State").SetAsString(state);
                stateIds.FieldByName("StateID").SetAsString(number);
                stateIds.Post();
            }
            for (int i = 1; i <= filer.Members; ++i) {
                members.Append();
                members.FieldByName("ClientID").SetAsString(filer.Id);
                members.FieldByName("Name1").SetAsString(filer.Id + " member " + (i < 10 ? "0" : "") +
                                                         std::to_string(i));
                members.FieldByName("TIN").SetAsString(std::to_string(100000000 + i));
                members.FieldByName("MFTE").SetAsInteger(i);
                members.Post();
            }
        }
        members.Close();
        stateIds.Close();
        clients.Close();
    }

    // The data module's tables read the rows stored beside them.
    void RefreshDataModule() {
        for (zod::TZODTable* table : {&dm_->Client(), &dm_->Csid(), &dm_->ALEGroup()})
            if (table->Active()) table->Refresh();
    }
};

} // namespace clients::testing

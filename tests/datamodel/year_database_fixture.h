// Fixture of the data-module, table-writer and record-routine tests: a
// fresh year database file in a private folder, the run's values, a
// recording main window, scripted dialogs and a recording application
// service of the fixture's own, a data module made over them and connected
// to the file, and table components over it. A fixture whose module needs
// the masters' lookups hands them in by overriding Collaborators.
#pragma once

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/database.h"
#include "engine/access/engine_error.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "engine/foundation/core/ezod_exception.h"
#include "platform/ui/recording_application.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace datamodel::testing {

class YearDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = folder_.File("RA2024.zod");
        {
            zod::TZODDatabase creator;
            creator.SetDatabaseName("Creator");
            creator.SetDatabaseFileName(file_);
            creator.CreateDatabase();
        }
        dm_ = std::make_unique<TQLDM>(Collaborators());
        dm_->ZEVIRezuZaduBase().SilentMode = true;
        dm_->SetCurrentYearDatabaseFile(file_);
        dm_->ConnectCurrentYearDatabase();
    }
    void TearDown() override {
        tables_.clear();
        dm_.reset();
    }

    // What the data module is made with: the fixture's services, no
    // lookups.
    virtual TQLDMCollaborators Collaborators() { return {program_, mainWindow_, dialogs_, application_, {}, {}}; }

    zod::TZODDatabase& Database() { return dm_->ZEVIRezuZaduBase(); }
    const std::string& DatabaseName() { return Database().GetDatabaseName(); }

    // A closed table component over `tableName` of the year database.
    zod::TZODTable& Table(const std::string& tableName) {
        auto table = std::make_unique<zod::TZODTable>();
        table->SetDatabaseName(std::string(kCurrentYearDatabaseName));
        table->SetTableName(tableName);
        tables_.push_back(std::move(table));
        return *tables_.back();
    }

    // Runs a statement on the year database outside the data module.
    static void Exec(const std::string& sql) {
        zod::TZODQuery query;
        query.SetDatabaseName(std::string(kCurrentYearDatabaseName));
        query.SetSQL(sql);
        query.ExecSQL();
    }

    // The table names of the database, sorted.
    std::vector<std::string> TableNames() {
        zod::TZODStringList list;
        Database().GetTablesList(list);
        std::sort(list.begin(), list.end());
        return list;
    }

    // The values of `field` in the order of the open table, from the first
    // record.
    static std::vector<std::string> Column(zod::TZODTable& table, const std::string& field) {
        std::vector<std::string> values;
        table.First();
        while (!table.Eof()) {
            values.push_back(table.FieldByName(field).AsString());
            table.Next();
        }
        return values;
    }

    platform::testing::TempDir folder_;
    std::string file_;
    ProgramValues program_;
    RecordingMainWindow mainWindow_;
    platform::ui::ScriptedDialogs dialogs_;
    platform::ui::RecordingApplication application_;
    std::unique_ptr<TQLDM> dm_;
    std::vector<std::unique_ptr<zod::TZODTable>> tables_;
};

// The result code of the record-level engine error `call` raises; 0 for
// none, 1 for another exception.
inline int32_t RecordRefusalOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const zod::EZODEngineError& error) {
        return error.ErrorCode();
    } catch (...) {
        return 1;
    }
    return 0;
}

// The native code of the engine exception `call` raises; 0 for none, -1 for
// another exception.
inline int32_t NativeCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const zod::EZODException& error) {
        return error.NativeError();
    } catch (...) {
        return -1;
    }
    return 0;
}

inline platform::Variant TextValue(std::string text) { return platform::Variant::FromString(std::move(text)); }

} // namespace datamodel::testing

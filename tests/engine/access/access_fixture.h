// Fixture of the access component tests: a private folder of real files
// (two processes can share it), a scripted password prompt that answers
// from a list and records what it was asked, a SQL processor whose queries
// run against one database component, and helpers that read an engine
// error's native code and the message of a component or data-access error.
#pragma once

#include "engine/access/database.h"
#include "engine/access/database_catalog.h"
#include "engine/access/database_data_list.h"
#include "engine/access/database_errors.h"
#include "engine/access/local_session.h"
#include "engine/access/session.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/sql/processor/sql_processor.h"
#include "engine/sql/statements/sql_statements_factory.h"
#include "engine/sql/statements/statement_context.h"
#include "engine/storage/cursor/zod_cursor.h"
#include "engine/foundation/types/zod_variant.h"
#include "platform/dataset/database_error.h"
#include "platform/ui/dialogs.h"
#include "tests/platform/files/temp_dir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zod::testing {

// A password prompt that answers from a script (std::nullopt = Cancel) and
// fails the test when asked more often than scripted. Message boxes and
// the wait window are not expected.
class PasswordScript final : public platform::ui::Dialogs {
public:
    explicit PasswordScript(std::deque<std::optional<std::string>> answers) : answers_(std::move(answers)) {}

    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        ADD_FAILURE() << "unexpected message box: " << request.Text;
        return platform::ui::DialogResult::Cancel;
    }
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override {
        Requests.push_back(request);
        if (answers_.empty()) {
            ADD_FAILURE() << "password prompt not scripted";
            return std::nullopt;
        }
        std::optional<std::string> answer = std::move(answers_.front());
        answers_.pop_front();
        return answer;
    }
    void ShowWait(std::string_view) override { ADD_FAILURE() << "unexpected wait window"; }
    void HideWait() override {}

    bool Exhausted() const { return answers_.empty(); }
    std::vector<platform::ui::PasswordRequest> Requests;

private:
    std::deque<std::optional<std::string>> answers_;
};

// The native code of the engine error `call` raises; -1 for another
// exception, 0 for none.
inline int32_t NativeErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODException& error) {
        return error.NativeError();
    } catch (...) {
        return -1;
    }
    return 0;
}

// The message of the component error `call` raises; empty for none.
inline std::string ComponentErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EZODDatabaseError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return std::string("other: ") + error.what();
    }
    return {};
}

// The message of the data-access error `call` raises, without a component's
// name before it; empty for none.
inline std::string DataSetErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::EDatabaseError& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return std::string("other: ") + error.what();
    }
    return {};
}

// The SQL a query runs against one database component.
struct ComponentQuery final : TZODSQLQuery {
    explicit ComponentQuery(TZODDatabase& database) : Database(database) {}
    std::string GetDatabaseName() const override { return Database.GetDatabaseName(); }
    std::string GetSessionName() const override { return Database.GetSessionName(); }
    bool GetInMemory() const override { return false; }
    bool GetRequestLive() const override { return false; }
    TZODSQLDatabase* GetDatabase() override { return &Database; }
    TZODDatabase& Database;
};

// Runs SQL text against a database component through the catalog.
class ComponentSQL {
public:
    explicit ComponentSQL(TZODDatabase& database) : query_(database) {}

    void Run(std::string_view sql) {
        processor_.SetSQLText(sql);
        processor_.ExecSQL();
    }
    // The first column of every row, as text.
    std::vector<std::string> Column(std::string_view sql) {
        processor_.SetSQLText(sql);
        TZODCursor* cursor = processor_.Execute();
        std::vector<std::string> values;
        while (cursor != nullptr && cursor->GetRecord(1) == 0) {
            TZODVariant value;
            cursor->GetFieldValue(value, 0, false);
            values.push_back(value.IsNull() ? std::string("NULL") : value.GetAsString());
        }
        return values;
    }

private:
    TZODDatabaseCatalog catalog_;
    TZODSQLStatementContext context_{catalog_};
    TZODSQLStatementsFactory factory_{context_};
    ComponentQuery query_;
    TZODLocalSQLProcessor processor_{&query_, factory_};
};

// A folder of database files and components over them.
class AccessTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseConnections();
        // Every test leaves only "MEMORY" and "TEMP" behind.
        EXPECT_EQ(DatabaseDataList().Count(), 2u);
    }

    std::string File(const std::string& name) const { return folder_.File(name); }

    // A disconnected component named `name` over `file`, whose windows go
    // through `dialogs` (none when nullptr).
    std::unique_ptr<TZODDatabase> Component(const std::string& name, const std::string& file,
                                            TZODSession* session = nullptr,
                                            platform::ui::Dialogs* dialogs = nullptr) {
        auto database = dialogs != nullptr ? std::make_unique<TZODDatabase>(*dialogs, session)
                                           : std::make_unique<TZODDatabase>(session);
        database->SetDatabaseName(name);
        database->SetDatabaseFileName(file);
        return database;
    }
    // Creates `file` with `password` (unencrypted when empty).
    void CreateFile(const std::string& file, const std::string& password = {}, int32_t maxConnections = 500) {
        auto creator = Component("Creator", file);
        creator->Password = password;
        creator->MaxConnections = maxConnections;
        creator->CreateDatabase();
    }

    // A connected multi-user, silent component of `session` (default when
    // nullptr) over `file`, kept until ReleaseConnections.
    TZODDatabase* ConnectMultiUser(const std::string& name, const std::string& file, TZODSession* session) {
        auto database = Component(name, file, session);
        database->MultiUser = true;
        database->SilentMode = true;
        database->Open();
        components_.push_back(std::move(database));
        return components_.back().get();
    }
    // Frees the components ConnectMultiUser made (their data sets first).
    void ReleaseConnections() { components_.clear(); }

    platform::testing::TempDir folder_;
    std::vector<std::unique_ptr<TZODDatabase>> components_;
};

} // namespace zod::testing

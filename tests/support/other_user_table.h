// Another user of a year database file, as the tests of conflicts need one:
// a session and a multi-user database of its own on the same file, and one
// table of it open on its first record. The user lets go (cancels any edit
// and closes) when the object ends, or earlier through LetGo.
#pragma once

#include "engine/access/database.h"
#include "engine/access/session.h"
#include "engine/access/table.h"

#include <memory>
#include <string>
#include <string_view>

namespace zod::testing {

class OtherUserTable {
public:
    // Opens `table` of the database file `file` (with `password`, when it
    // has one), in index `index` when one is given.
    OtherUserTable(const std::string& file, std::string_view table, std::string_view password = {},
                   std::string_view index = {}) {
        session_.SetSessionName("Other");
        // The database joins its session under the name the session has now.
        database_ = std::make_unique<TZODDatabase>(&session_);
        database_->SetDatabaseName("OtherUser");
        database_->SetDatabaseFileName(file);
        if (!password.empty()) database_->Password = std::string(password);
        database_->MultiUser = true;
        database_->SilentMode = true;
        database_->Open();
        table_.SetSessionName("Other");
        table_.SetDatabaseName("OtherUser");
        table_.SetTableName(std::string(table));
        if (!index.empty()) table_.SetIndexName(index);
        table_.Open();
        table_.First();
    }
    ~OtherUserTable() { LetGo(); }
    OtherUserTable(const OtherUserTable&) = delete;
    OtherUserTable& operator=(const OtherUserTable&) = delete;

    TZODTable& Table() { return table_; }
    TZODTable* operator->() { return &table_; }

    // Drops any edit and closes the table and the database.
    void LetGo() {
        if (table_.Active()) {
            table_.Cancel();
            table_.Close();
        }
        if (database_) database_->Close();
    }

private:
    TZODSession session_;
    std::unique_ptr<TZODDatabase> database_;
    TZODTable table_;
};

} // namespace zod::testing

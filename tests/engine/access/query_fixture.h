// Fixture of the query component tests: a database file reached through a
// connected component "Main" of the default session, with a table of
// filers and one of their payments, filled and checked through SQL text
// run directly against the component (independent of the query under
// test), and helpers that read a query's rows.
#pragma once

#include "engine/access/query.h"
#include "platform/dataset/database_error.h"
#include "tests/engine/access/access_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zod::testing {

class QueryTest : public AccessTest {
protected:
    void SetUp() override {
        CreateFile(File("query.zod"));
        main_ = Component("Main", File("query.zod"));
        main_->SilentMode = true;
        main_->Open();
        sql_ = std::make_unique<ComponentSQL>(*main_);
        sql_->Run("CREATE TABLE filers(id INTEGER, name VARCHAR(30), born DATE, amount MONEY, state VARCHAR(2))");
        sql_->Run("INSERT INTO filers VALUES (1, 'Ames', '1970-01-15', 100.25, 'NY'), "
                  "(2, 'O''Neil', '1981-06-30', 2500.10, 'NY'), (3, 'Bell', '1990-12-31', 0.05, 'CA'), "
                  "(4, 'Cole', NULL, NULL, 'CA'), (5, 'Dunn', '1975-03-01', 75.00, 'TX')");
        sql_->Run("CREATE TABLE payments(filer INTEGER, paid MONEY)");
        sql_->Run("INSERT INTO payments VALUES (1, 10.10), (1, 20.20), (2, 5.00), (3, 1.11), (3, 2.22), (3, 3.33)");
    }
    void TearDown() override {
        queries_.clear();
        sql_.reset();
        main_.reset();
        AccessTest::TearDown();
    }

    // A closed query on "Main" with `text`.
    TZODQuery& Query(std::string_view text) {
        auto query = std::make_unique<TZODQuery>();
        query->SetDatabaseName("Main");
        query->SetSQL(text);
        queries_.push_back(std::move(query));
        return *queries_.back();
    }

    // The first column of `select`, read directly from the file.
    std::vector<std::string> Stored(std::string_view select) { return sql_->Column(select); }

    // Field `name` of every record from the first, as text ("NULL" for null).
    static std::vector<std::string> Column(TZODQuery& query, std::string_view name) {
        std::vector<std::string> values;
        query.First();
        while (!query.Eof()) {
            const platform::TField& field = query.FieldByName(name);
            values.push_back(field.IsNull() ? std::string("NULL") : field.AsString());
            query.Next();
        }
        return values;
    }

    std::unique_ptr<TZODDatabase> main_;
    std::unique_ptr<ComponentSQL> sql_;
    std::vector<std::unique_ptr<TZODQuery>> queries_;
};

} // namespace zod::testing

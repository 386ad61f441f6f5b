// Fixture of the shared-table event tests: a year database with the shared
// tables the events work on (made by their writers), the data module over
// it with its components still closed, and the fixture's scripted dialogs
// (which must all be answered), recording main window and program values.
#pragma once

#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/table_writers.h"
#include "platform/base/exception.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/datamodel/year_database_fixture.h"

#include <functional>
#include <map>
#include <string>

namespace datamodel::testing {

class SharedTablesTest : public YearDatabaseTest {
protected:
    void SetUp() override {
        YearDatabaseTest::SetUp();
        const std::string_view year = kCurrentYearDatabaseName;
        CreateClientTable(year);
        CreateCSIDTable(year);
        CreateALEGroupTable(year);
        CreateSponsorTable(year);
        CreateTransmitterTable(year);
        CreateTransmissionsTable(year);
        CreatePA1667Table(year);
    }
    void TearDown() override {
        EXPECT_NO_THROW(dialogs_.Verify());
        YearDatabaseTest::TearDown();
    }

    // Expects the error dialog of the raise helpers with `text`.
    void ExpectErrorDialog(std::string_view text) {
        dialogs_.ExpectMessageBox(text, "Error", platform::ui::DialogButtons::Ok, platform::ui::DialogIcon::Error,
                                  platform::ui::DialogResult::Ok);
    }

    // Appends a row with `values` (field name to text) to the open `table`
    // and posts it.
    static void AddRow(platform::TDataSet& table, const std::map<std::string, std::string>& values) {
        table.Append();
        for (const auto& [field, value] : values) table.FieldByName(field).SetAsString(value);
        table.Post();
    }

    // True when `call` ends with the silent abort.
    static bool Aborts(const std::function<void()>& call) {
        try {
            call();
        } catch (const platform::EAbort&) {
            return true;
        }
        return false;
    }
};

} // namespace datamodel::testing
